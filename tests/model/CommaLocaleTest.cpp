// The engine's number texts under a host's comma locale: the same as in the "C" locale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/ConverterFactory.h"
#include "model/Expression.h"
#include "model/ParamRow.h"
#include "model/RuleText.h"
#include "model/StringConverterCont.h"
#include "model/StringConverterStr.h"
#include "model/ValueFormat.h"
#include "model/ValueText.h"
#include "tests/model/CommaLocale.h"

namespace {

// Checks that number texts are written and read with a decimal point while the process runs under
// a comma locale. The fixture switches both the C and the C++ locale before each test and restores
// them afterwards. Converters, expressions, formats and rule numbers are then created and used
// under that locale, and their results compared with point-separated texts. This helper keeps only
// the long part of a converter's text.
std::string Long(const std::string& text) { return std::string(ValueTextLong(text)); }

// The pitch and EG intensity rows of the oscillator table.
const char* const kIntensityRule =
    "-115~-61\t-12~-1.2\t%+06.2f,v\n-60~-51\t-1~-0.55\t%+06.2f,v\n-50~50\t-0.5~0.5\t%+06.2f,v\n"
    "51~60\t0.55~1\t%+06.2f,v\n61~115\t1.2~12\t%+06.2f,v";
// Above 3999, a hundred raw steps make one unit: 12000 shows as 40 + 8000 / 100 = 120.00.
const char* const kBpmRule = "3999\tMIDI\n4000~30000\t40~300\t%.02f,v";

std::vector<std::string> AllTexts(const IStringConverter& converter, int32_t low, int32_t high) {
  std::vector<std::string> texts;
  for (int32_t v = low; v <= high; ++v) texts.push_back(Long(converter.ValueToText(v)));
  return texts;
}

class CommaLocaleEngine : public CommaLocaleTest {};

// SetUp has already switched to the comma locale, so the test first goes back to "C" for the
// reference texts and then switches again. The C and the C++ locale must change together both
// times. If the assertion in between fails, TearDown still restores them.
TEST_F(CommaLocaleEngine, ConvertersBuiltUnderItShowAndReadAsInTheCLocale) {
  // What the "C" locale shows, from a converter built before the switch.
  std::setlocale(LC_ALL, "C");
  std::locale::global(std::locale::classic());
  const std::vector<std::string> expected =
      AllTexts(CStringConverterCont(-115, 115, kIntensityRule), -115, 115);
  // Index 0 belongs to -115, so this is value 25: a quarter on the line that maps -50 to 50 onto
  // -0.5 to 0.5.
  ASSERT_EQ(expected[115 + 25], "+00.25");
  std::setlocale(LC_ALL, kName);
  std::locale::global(CommaCppLocale());

  const CStringConverterCont intensity(-115, 115, kIntensityRule);
  EXPECT_EQ(AllTexts(intensity, -115, 115), expected);
  int failures = 0;
  for (int32_t v = -115; v <= 115; ++v)
    if (intensity.TextToValue(expected[static_cast<size_t>(v + 115)].c_str()) != v) ++failures;
  EXPECT_EQ(failures, 0);

  const CStringConverterCont bpm(3999, 30000, kBpmRule);
  EXPECT_EQ(Long(bpm.ValueToText(12000)), "120.00");
  EXPECT_EQ(bpm.TextToValue("120.5"), 12050);
  EXPECT_EQ(bpm.TextToValue("120.00"), 12000);
  // A cached converter made under the comma locale (a rule no other test asks for).
  IStringConverter* cached = CreateConverter(0, kParamNumber, 0, 100, "0~100\t0~1\t%.3f,v");
  EXPECT_EQ(Long(cached->ValueToText(25)), "0.250");
  EXPECT_EQ(cached->TextToValue("0.5"), 50);
}

TEST_F(CommaLocaleEngine, ExpressionsFormatsAndRuleNumbers) {
  const CExpression half("v*0.5");
  ASSERT_TRUE(half.Valid());
  float f = 0;
  EXPECT_TRUE(half.Evaluate(10.0f, f));
  EXPECT_FLOAT_EQ(f, 5.0f);
  double d = 0;
  EXPECT_TRUE(CExpression("(v+0.25)*2").Evaluate(1.0, d));
  EXPECT_DOUBLE_EQ(d, 2.5);
  EXPECT_TRUE(CExpression("0x1.8p1+v").Evaluate(0.0, d));  // hexadecimal floating form
  EXPECT_DOUBLE_EQ(d, 3.0);

  const double values[] = {1234.5, -0.25};
  EXPECT_EQ(CValueFormat("%.1f / %+.2e").Format(values, 2), "1234.5 / -2.50e-01");
  EXPECT_EQ(CValueFormat("%g|%a").Format(values, 2), "1234.5|-0x1p-2");

  size_t used = 0;
  // The prefix selects the base, as in C: 0x is hexadecimal and a leading 0 octal, so "010" below
  // is 8. The count in used includes the prefix.
  EXPECT_EQ(ParseRuleInt("0x10", &used), 16);
  EXPECT_EQ(used, 4u);
  EXPECT_EQ(ParseRuleUnsigned("010", &used), 8u);
  EXPECT_EQ(CStringConverterStr().TextToValue("-42"), -42);
}

}  // namespace
