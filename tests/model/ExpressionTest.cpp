// The left-to-right expression language of continuous rules.
#include <gtest/gtest.h>

#include <cmath>

#include "model/Expression.h"

namespace {

// Checks an expression language in the variable v that applies binary operators from left to
// right, without precedence, unless parentheses regroup them. A CExpression is built from text,
// Valid() tells whether the text parsed, and Evaluate() computes it for a given v in double or
// float.
struct EvalCase {
  const char* text;
  double v;
  double expected;
  friend void PrintTo(const EvalCase& c, std::ostream* os) { *os << c.text << " v=" << c.v; }
};

class ExpressionEval : public testing::TestWithParam<EvalCase> {};

TEST_P(ExpressionEval, InBothPrecisions) {
  const EvalCase& c = GetParam();
  CExpression e(c.text);
  ASSERT_TRUE(e.Valid()) << c.text;
  double d = 0;
  EXPECT_TRUE(e.Evaluate(c.v, d));
  EXPECT_DOUBLE_EQ(d, c.expected) << c.text;
  float f = 0;
  EXPECT_TRUE(e.Evaluate(static_cast<float>(c.v), f));
  EXPECT_FLOAT_EQ(f, static_cast<float>(c.expected)) << c.text;
}

// 1+2*3 is (1+2)*3 = 9. With v = 4, the inner 1-v/2 is (1-4)/2 = -1.5, so the whole is 2*(4-1.5) =
// 5. & and | are logical: v&3 is 1 for v = 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExpressionEval,
    testing::Values(EvalCase{"100-v", 30, 70}, EvalCase{"-v*2+100", 10, 80},
                    EvalCase{"1+2*3", 0, 9}, EvalCase{"v>=64", 64, 1}, EvalCase{"v>=64", 63, 0},
                    EvalCase{"(100+v)", -40, 60}, EvalCase{" v", 5, 5}, EvalCase{"-(v)", 5, -5},
                    EvalCase{"!v", 0, 1}, EvalCase{"!v", 3, 0}, EvalCase{"v&0", 2, 0},
                    EvalCase{"v&3", 2, 1}, EvalCase{"v|0", 0, 0}, EvalCase{"0|v", -1, 1},
                    EvalCase{"v!=2", 2, 0}, EvalCase{"v=2", 2, 1}, EvalCase{"v<=2", 3, 0},
                    EvalCase{"v<3", 2, 1}, EvalCase{"v>3", 2, 0},
                    EvalCase{"2*(v+(1-v/2))", 4, 5}, EvalCase{"0x10+v", 1, 17},
                    EvalCase{"1e2 / v", 4, 25}, EvalCase{"\tv \r\n* 2", 3, 6},
                    EvalCase{"v*-1", 4, -4}, EvalCase{"v-!0", 4, 3}));

TEST(ExpressionEval, DivisionByZeroFollowsFloatingPoint) {
  double d = 0;
  // An infinite or NaN result still counts as success.
  ASSERT_TRUE(CExpression("1/v").Evaluate(0.0, d));
  EXPECT_TRUE(std::isinf(d));
  ASSERT_TRUE(CExpression("nan+v").Evaluate(0.0, d));
  EXPECT_TRUE(std::isnan(d));
}

class ExpressionFails : public testing::TestWithParam<const char*> {};

TEST_P(ExpressionFails, AndGivesZero) {
  CExpression e(GetParam());
  EXPECT_FALSE(e.Valid()) << GetParam();
  // Starts nonzero to show that a failed Evaluate overwrites it with 0.
  double d = 5;
  EXPECT_FALSE(e.Evaluate(1.0, d));
  EXPECT_EQ(d, 0);
}

// Blanks may precede an operand or operator, but not a closing parenthesis or the end. An operand
// takes one sign at most.
INSTANTIATE_TEST_SUITE_P(Cases, ExpressionFails,
                         testing::Values("", " ", "v ", "--v", "!-v", "+v", "v+", "v v", "v!2",
                                         "(v", "v)", "()", "( v )", "V", "x", "1 2", "v**2",
                                         "v<", "v,", "(v+(1)", "v+ ", "-"));

TEST(ExpressionNesting, DeepParenthesesFailInsteadOfRecursingWithoutBound) {
  std::string ok = "v";
  for (int i = 0; i < CExpression::kMaxNesting; ++i) ok = "(" + ok + ")";
  EXPECT_TRUE(CExpression(ok).Valid());
  // The parentheses balance, so depth alone makes this text invalid.
  std::string deep(100000, '(');
  deep += "v" + std::string(100000, ')');
  EXPECT_FALSE(CExpression(deep).Valid());
}

}  // namespace
