#pragma once
#include <cstdint>

// What the model tells a sound section when it replaces the section's data after a mode change
// or a received sound: the synthesizer mode before and after, and whether only the mode changed.
// Sections given none (null) had their data written (WriteData, a loaded file).
struct CSoundDataInfo {
  int32_t previousMode = 0;
  int32_t newMode = 0;
  int32_t modeChange = 0;  // not 0: a mode change, the data itself is unchanged
};
