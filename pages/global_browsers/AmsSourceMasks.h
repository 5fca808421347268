#pragma once
// Which alternate-modulation sources (0-50) each program AMS parameter accepts.
#include <cstdint>

constexpr int kAmsSourceCount = 51;

struct AmsSourceRow {
  int32_t section;  // always 3
  int32_t paramId;
  uint8_t mask[kAmsSourceCount];  // 1: accepted
};

// The first row of the parameter; null for another section or an id without a row.
const AmsSourceRow* FindAmsSourceMask(int32_t section, int32_t paramId);
// How many rows the table holds, and row i of them (null outside).
int AmsSourceRowCount();
const AmsSourceRow* AmsSourceRowAt(int index);
