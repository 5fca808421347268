#pragma once
#include <cstdint>

// The built-in GM variation table: one row of 128 bytes for each of the banks g(1) to g(9)
// (rows 0 to 8) and g(d) (row 9). 0xFF marks a number without a sound; any other byte is the
// sound's index (GM variation sounds 0 to 127 for g(1) to g(9), drum kits 0 to 8 for g(d)).
constexpr int32_t kGmVariationRows = 10;
constexpr uint8_t kGmAbsent = 0xFF;

// The row of g(n) (n = 1 to 9) or of g(d) (n = 10); null otherwise.
const uint8_t* GmVariationRow(int32_t n);

// True when a stored program reference {bank index, number} names an empty slot of g(1) to
// g(9) (bank indexes 11 to 19) or g(d) (20). False for every other bank, GM included.
bool IsGmSoundRef(const uint8_t ref[2]);
