#pragma once
// A parameter value and the host's 0-to-1 float, for parameters of `count` values from `minimum`.
#include <cstdint>

// (value - minimum) / (count - 1), the difference clamped to 0 .. count - 1.
float ValueToNormalized(int32_t value, int32_t count, int32_t minimum);
// minimum + trunc(count * x - 1 / (2 * count)), clamped to 0 .. count - 1; NaN reads as 0.
int32_t NormalizedToValue(int32_t count, int32_t minimum, float x);
