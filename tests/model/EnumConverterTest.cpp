// Enumeration rules: items, codes, texts and the scoring of typed text.
#include <gtest/gtest.h>

#include "model/StringConverterEnum.h"
#include "model/StringConverterStr.h"
#include "model/ValueText.h"

namespace {

using namespace std::string_literals;

// Checks how a rule with one item per line is parsed, and how a converter built from it turns
// values into texts and typed text back into values. A text result is the long form and the short
// form, each ended by a null character. The decimal converter at the end needs no rule.
const char* const kModes = "0\tProgram|PRG\n1\tPoly\n2\tMono\n3\tMono Legato|LGT";

TEST(EnumRule, CodesFromNumbersOrCounting) {
  const auto items = ParseEnumRule(kModes);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[3].code, 3);
  EXPECT_EQ(items[0].shortForm, "PRG");
  // The text before a tab is the code; when it is empty the code is 0, not the previous one plus
  // one.
  EXPECT_EQ(ParseEnumCodes("0\tA\n0x10\tB\n\tC"), (std::vector<int32_t>{0, 16, 0}));
  EXPECT_EQ(ParseEnumCodes("0\n1 (Semi tone)|1\n2\n3"), (std::vector<int32_t>{0, 1, 2, 3}));
  // Lines without a tab count on from the line before: B is 6, and D is 9 because 010 is octal 8.
  EXPECT_EQ(ParseEnumCodes("5\tA\nB\n010\tC\nD"), (std::vector<int32_t>{5, 6, 8, 9}));
  EXPECT_EQ(ParseEnumCodes(""), std::vector<int32_t>{});
}

TEST(EnumConverter, TextsOfIndexes) {
  CStringConverterEnum conv(kModes);
  EXPECT_EQ(conv.GetRange(), (CValueRange{0, 3}));
  EXPECT_EQ(conv.ValueToText(0), "Program\0PRG\0"s);
  EXPECT_EQ(conv.ValueToText(1), "Poly\0Poly\0"s);
  EXPECT_EQ(conv.ValueToText(3), "Mono Legato\0LGT\0"s);
  EXPECT_EQ(conv.ValueToText(4), "\0\0"s);
  EXPECT_EQ(conv.ValueToText(-1), "\0\0"s);
  CStringConverterEnum labelsOnly("0\n1 (Semi tone)|1\n2\n3\n4\n6 (0.5 Oct)|6\n8");
  // \000 uses up three octal digits, which keeps the 6 a character of its own.
  EXPECT_EQ(labelsOnly.ValueToText(5), "6 (0.5 Oct)\0006\0"s);
  EXPECT_EQ(CStringConverterEnum("").GetRange(), (CValueRange{0, -1}));
}

struct TypedCase {
  const char* text;
  int32_t expected;
  friend void PrintTo(const TypedCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class EnumTyped : public testing::TestWithParam<TypedCase> {};

TEST_P(EnumTyped, BestScoreFirstItemWins) {
  // Equality ignoring case beats an exact prefix: "on" picks On at 5, not the empty label at 4. A
  // prefix counts in either direction, so "O" finds Off.
  CStringConverterEnum conv("Off\nMono\nmono\nMono Legato\n\nOn");
  EXPECT_EQ(conv.TextToValue(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, EnumTyped,
                         testing::Values(TypedCase{"Mono", 1}, TypedCase{"mono", 2},
                                         TypedCase{"MONO", 1},      // equal ignoring case
                                         TypedCase{"Mono Leg", 1},  // prefix: first best
                                         TypedCase{"mono leg", 2},  // exact prefix beats ignoring case
                                         TypedCase{"", 4},          // the empty label
                                         TypedCase{"O", 0}, TypedCase{"on", 5},
                                         TypedCase{"xyz", 4}));     // the empty label prefixes all

TEST(EnumTyped, NullAndNoEmptyLabel) {
  CStringConverterEnum conv("A\nB");
  EXPECT_EQ(conv.TextToValue(nullptr), 0);
  EXPECT_EQ(conv.TextToValue("b"), 1);
  // Without a match the result is 0, the same as for the first item.
  EXPECT_EQ(conv.TextToValue("xyz"), 0);
}

TEST(StrConverter, DecimalBothWays) {
  CStringConverterStr conv;
  EXPECT_EQ(conv.ValueToText(-42), "-42\0-42\0"s);
  EXPECT_EQ(conv.TextToValue("0x10"), 16);
  EXPECT_EQ(conv.TextToValue(nullptr), 0);
  EXPECT_EQ(conv.TextToValue("99999999999"), INT32_MAX);
  EXPECT_EQ(conv.GetRange(), (CValueRange{0, 0}));
}

}  // namespace
