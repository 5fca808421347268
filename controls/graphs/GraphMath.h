#pragma once
#include <cstdint>

// Integer helpers of the graphs' geometry: nothing here divides by zero.
namespace graph_math {

// v limited to lo .. hi; hi below lo gives lo.
inline int Clamp(int v, int lo, int hi) {
  if (v > hi) v = hi;
  return v < lo ? lo : v;
}

// a / b, or fallback when b is 0.
inline int64_t Div(int64_t a, int64_t b, int64_t fallback = 0) { return b != 0 ? a / b : fallback; }

// A float to int by truncation, limited to the int range (a float beyond it has no int value).
inline int Truncate(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

// A positive divisor: d itself, else 1.
inline float Positive(float d) { return d > 0.0f ? d : 1.0f; }

}  // namespace graph_math
