// Dual value texts, splitting and the choice of a rule per model variant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/RuleText.h"
#include "model/ValueText.h"

namespace {

using namespace std::string_literals;

// A value text packs a long and a short form into one string, each closed by a NUL. A missing or
// empty short form repeats the long one, and a null long form counts as empty.
TEST(ValueText, LongNulShortNul) {
  EXPECT_EQ(MakeValueText("Program", "PRG"), "Program\0PRG\0"s);
  EXPECT_EQ(MakeValueText("Poly"), "Poly\0Poly\0"s);
  EXPECT_EQ(MakeValueText("Poly", ""), "Poly\0Poly\0"s);
  EXPECT_EQ(MakeValueText(nullptr, nullptr), "\0\0"s);
  const std::string text = MakeValueText("Mono Legato", "LGT");
  EXPECT_STREQ(text.c_str(), "Mono Legato");
  EXPECT_EQ(ValueTextLong(text), "Mono Legato");
  EXPECT_EQ(ValueTextShort(text), "LGT");
  // A text with no NUL inside serves as both forms.
  EXPECT_EQ(ValueTextShort("Plain"), "Plain");
}

// A leading or doubled separator yields an empty piece, but one at the end does not open another:
// "a\n" is one piece, and "\n" is one empty piece.
TEST(SplitText, PiecesBetweenSeparators) {
  using Pieces = std::vector<std::string_view>;
  EXPECT_EQ(SplitText("", '\n'), Pieces{});
  EXPECT_EQ(SplitText("a", '\n'), Pieces{"a"});
  EXPECT_EQ(SplitText("a\nb", '\n'), (Pieces{"a", "b"}));
  EXPECT_EQ(SplitText("a\n", '\n'), Pieces{"a"});
  EXPECT_EQ(SplitText("\na", '\n'), (Pieces{"", "a"}));
  EXPECT_EQ(SplitText("a\n\nb\n", '\n'), (Pieces{"a", "", "b"}));
  EXPECT_EQ(SplitText("\n", '\n'), Pieces{""});
}

TEST(SplitLabel, LongAndShortForms) {
  CLabel l = SplitLabel("Mono Legato|LGT");
  EXPECT_EQ(l.longForm, "Mono Legato");
  EXPECT_EQ(l.shortForm, "LGT");
  l = SplitLabel("A|B|C");
  EXPECT_EQ(l.shortForm, "B");
  l = SplitLabel("Plain");
  EXPECT_EQ(l.shortForm, "");
}

// Form feeds separate variant numbers from their rules. A variant that is not listed gets an empty
// rule, whereas a text without form feeds applies to whichever variant is asked for.
TEST(RuleVariant, PairsSelectByVariantNumber) {
  const std::string rule = "1\fA\f2\fB";
  EXPECT_EQ(SelectRuleForVariant(rule, 2), "B");
  EXPECT_EQ(SelectRuleForVariant(rule, 1), "A");
  EXPECT_EQ(SelectRuleForVariant(rule, 0), "");
  for (uint32_t v : {0u, 1u, 2u}) EXPECT_EQ(SelectRuleForVariant("0\tOff\n1\tOn", v), "0\tOff\n1\tOn");
  EXPECT_EQ(SelectRuleForVariant("", 0), "");
  // Variant numbers are read with C prefixes, so 0x10 is 16 and 010 is octal 8.
  EXPECT_EQ(SelectRuleForVariant("0x10\fhex\f010\foct", 16), "hex");
  EXPECT_EQ(SelectRuleForVariant("0x10\fhex\f010\foct", 8), "oct");
  EXPECT_EQ(SelectRuleForVariant("1\fA\f2\f", 2), "");  // last number without text
  EXPECT_EQ(SelectRuleForVariant("1\fA\f2", 2), "");
  EXPECT_EQ(SelectRuleForVariant("\fA", 0), "A");  // an empty number reads as 0
}

}  // namespace
