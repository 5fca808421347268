#pragma once
#include <cstdint>

// A point of the envelope and filter graphs, in the graph's value units; also the record those
// graphs report with OnControlTextEntered (the listener may correct level and time in place).
struct CGraphPoint {
  int32_t index = 0;
  int32_t level = 0;
  int32_t time = 0;
};

// No point grabbed or selected.
inline constexpr int32_t kGraphNoPoint = -2;
