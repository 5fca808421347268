/*
 * Converts integer parameter values to the host's 0-to-1 float and back, clamping out-of-range
 * input both ways.
 */
#include "plugin/ParameterMapping.h"

#include <cmath>

float ValueToNormalized(int32_t value, int32_t count, int32_t minimum) {
  if (count <= 1) return 0.0f;
  // Widened first, so the subtraction cannot overflow.
  int64_t d = static_cast<int64_t>(value) - minimum;
  if (d < 0) d = 0;
  if (d > count - 1) d = count - 1;
  return static_cast<float>(d) / static_cast<float>(count - 1);
}

int32_t NormalizedToValue(int32_t count, int32_t minimum, float x) {
  if (count <= 1) return minimum;
  if (std::isnan(x)) x = 0.0f;
  // With count 5 and minimum 0, value 1 goes out as 0.25 and returns as 1.25 - 0.1 = 1.15,
  // truncated to 1.
  float f = static_cast<float>(count) * x - 1.0f / (2.0f * static_cast<float>(count));
  // Compare before converting: a float outside the int range has no defined conversion.
  int32_t i;
  if (!(f > 0.0f))
    i = 0;
  else if (f >= static_cast<float>(count - 1))
    i = count - 1;
  else
    i = static_cast<int32_t>(f);
  return minimum + i;
}
