// Host parameter floats and parameter values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plugin/ParameterMapping.h"

namespace {

// A value halfway between two steps goes down: 0.5 of 127 is 63.5 and gives 63. With two values
// the change to 1 comes at 0.625. Inputs outside 0 to 1, infinities included, end at the nearer
// bound, and NaN gives 0.
TEST(ParameterMapping, NormalizedToValueCases) {
  struct Case {
    int32_t count, minimum;
    float x;
    int32_t value;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {128, 0, 0.5f, 63},   {128, 0, 1.0f, 127}, {128, 0, 0.0f, 0},     {2, 0, 0.5f, 0},
      {2, 0, 0.62f, 0},     {2, 0, 0.625f, 1},   {2, 0, 1.0f, 1},       {128, 0, -1.0f, 0},
      {128, 0, 2.0f, 127},  {128, 0, inf, 127},  {128, 0, -inf, 0},     {13, -6, 0.0f, -6},
      {13, -6, 1.0f, 6},    {128, 0, std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalizedToValue(c.count, c.minimum, c.x), c.value) << c.x;
}

// The divisor is count - 1, so 0 in the 13 values from -6 to 6 is 6 / 12 = 0.5. Values out of
// range are clamped.
TEST(ParameterMapping, ValueToNormalizedCases) {
  EXPECT_FLOAT_EQ(ValueToNormalized(64, 128, 0), 64.0f / 127.0f);
  EXPECT_FLOAT_EQ(ValueToNormalized(0, 2, 0), 0.0f);
  EXPECT_FLOAT_EQ(ValueToNormalized(1, 2, 0), 1.0f);
  EXPECT_FLOAT_EQ(ValueToNormalized(-100, 128, 0), 0.0f);
  EXPECT_FLOAT_EQ(ValueToNormalized(500, 128, 0), 1.0f);
  EXPECT_FLOAT_EQ(ValueToNormalized(0, 13, -6), 0.5f);
  EXPECT_FLOAT_EQ(ValueToNormalized(5, 1, 5), 0.0f);  // a single value: no division by zero
}

TEST(ParameterMapping, EveryValueSurvivesTheRoundTrip) {
  for (int32_t count : {2, 3, 7, 100, 128, 1024}) {
    for (int32_t d = 0; d < count; ++d) {
      // The minimum of -5 brings in negative values: a count of 7 runs from -5 to 1.
      float x = ValueToNormalized(d - 5, count, -5);
      ASSERT_EQ(NormalizedToValue(count, -5, x), d - 5) << count << " " << d;
    }
  }
}

}  // namespace
