// Checked formats of continuous rules.
#include <gtest/gtest.h>

#include "model/ValueFormat.h"

namespace {

// Tests CValueFormat from both sides: an accepted format is filled in with the values, a refused
// one reports a problem and comes back unchanged. Each side is a parameterised suite, so a new
// case needs only an entry in its list. A last test covers the length limit.
struct FormatCase {
  const char* format;
  std::vector<double> values;
  const char* expected;
  // googletest finds this by argument lookup and names the case by its format instead of dumping
  // the struct's bytes.
  friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.format; }
};

class ValueFormatOk : public testing::TestWithParam<FormatCase> {};

TEST_P(ValueFormatOk, FormatsLikePrintf) {
  const FormatCase& c = GetParam();
  CValueFormat format(c.format);
  ASSERT_TRUE(format.Safe()) << format.Problem();
  EXPECT_EQ(format.Format(c.values.data(), c.values.size()), c.expected);
}

// A lone % at the very end is accepted and printed as it stands. -0.4 rounds to -0 and keeps its
// sign, which zero padding to width 3 turns into "-00".
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueFormatOk,
    testing::Values(FormatCase{"%.0f", {16}, "16"}, FormatCase{"%+04.0f", {5}, "+005"},
                    FormatCase{"%2.0f:%2.0f", {30, 70}, "30:70"},
                    FormatCase{"%03.0f%%", {50}, "050%"}, FormatCase{"%+04.0f%", {5}, "+005%"},
                    FormatCase{"U%03.0f(INT)", {0}, "U000(INT)"},
                    FormatCase{"%.02f", {120}, "120.00"}, FormatCase{"%-6.1e|", {1500}, "1.5e+03|"},
                    FormatCase{"%#g", {1}, "1.00000"}, FormatCase{"no value", {}, "no value"},
                    FormatCase{"%.0f and %.0f", {1}, "1 and 0"},  // values run out: 0
                    FormatCase{"L%03.0f", {-0.4}, "L-00"}, FormatCase{"", {1}, ""}));

class ValueFormatUnsafe : public testing::TestWithParam<const char*> {};

TEST_P(ValueFormatUnsafe, IsShownAsItStands) {
  CValueFormat format(GetParam());
  EXPECT_FALSE(format.Safe());
  EXPECT_FALSE(format.Problem().empty());
  const double v = 1;
  EXPECT_EQ(format.Format(&v, 1), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, ValueFormatUnsafe,
                         testing::Values("%d", "%s", "%n", "%x", "%p", "%5", "%*f", "%.*f",
                                         "%100f", "%.100f", "%lf", "%Lf", "%f%c", "% %f",
                                         "%-"));

TEST(ValueFormat, ResultIsCutTo127Characters) {
  // 1e300 has 301 digits before the point, so the first conversion alone overruns the limit.
  const double v = 1e300;
  const std::string text = CValueFormat("%99.99f%99.99f").Format(&v, 1);
  EXPECT_EQ(text.size(), CValueFormat::kMaxLength);
}

}  // namespace
