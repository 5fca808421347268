/*
 * Builds the lookup from bank and program number to a variation sound's or drum kit's index, and
 * answers queries on it. The ranges in kPresent say which numbers are occupied; MakeTable turns
 * them into consecutive indexes, and both public functions read the one table that TheTable keeps.
 */
#include "model/GmSoundTable.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <utility>

namespace {

// The numbers that hold a sound, as ranges {first, last}, for g(1) to g(9) and g(d).
using Ranges = std::initializer_list<std::pair<int, int>>;
const Ranges kPresent[kGmVariationRows] = {
    {{0, 7}, {11, 12}, {14, 14}, {16, 17}, {19, 21}, {24, 31}, {33, 33}, {38, 40}, {46, 46},
     {48, 48}, {50, 50}, {52, 57}, {59, 63}, {80, 81}, {84, 84}, {87, 87}, {89, 89}, {91, 91},
     {98, 98}, {102, 102}, {104, 104}, {107, 107}, {115, 118}, {120, 127}},
    {{0, 0}, {4, 6}, {14, 14}, {16, 17}, {19, 19}, {24, 25}, {27, 28}, {30, 30}, {38, 39},
     {48, 48}, {55, 55}, {57, 57}, {62, 63}, {80, 81}, {102, 102}, {118, 118}, {120, 120},
     {122, 127}},
    {{4, 6}, {16, 16}, {24, 25}, {28, 28}, {38, 39}, {55, 55}, {62, 62}, {81, 81}, {122, 127}},
    {{5, 5}, {38, 38}, {81, 81}, {122, 122}, {124, 126}},
    {{122, 122}, {124, 126}},
    {{125, 125}},
    {{125, 125}},
    {{125, 125}},
    {{125, 125}},
    {{0, 0}, {8, 8}, {16, 16}, {24, 25}, {32, 32}, {40, 40}, {48, 48}, {56, 56}},
};

using Table = std::array<std::array<uint8_t, 128>, kGmVariationRows>;

Table MakeTable() {
  Table table;
  for (auto& row : table) row.fill(kGmAbsent);
  // Zero only marks a slot as occupied here; the passes below replace it with the real index.
  for (int r = 0; r < kGmVariationRows; ++r)
    for (auto [first, last] : kPresent[r])
      for (int n = first; n <= last; ++n) table[static_cast<size_t>(r)][static_cast<size_t>(n)] = 0;
  // Variation sounds are numbered by number, then by bank from g(1) to g(9); g(d)'s kits by
  // number.
  uint8_t next = 0;
  // Number 0 exists in g(1) and g(2), which get 0 and 1, so number 1 of g(1) gets 2. The ranges
  // hold 128 sounds, so no index reaches kGmAbsent.
  for (size_t n = 0; n < 128; ++n)
    for (size_t r = 0; r < 9; ++r)
      if (table[r][n] != kGmAbsent) table[r][n] = next++;
  next = 0;
  for (size_t n = 0; n < 128; ++n)
    if (table[9][n] != kGmAbsent) table[9][n] = next++;
  return table;
}

// Built on the first call and kept until the program ends, so row pointers handed out stay valid.
const Table& TheTable() {
  static const Table table = MakeTable();
  return table;
}

}  // namespace

const uint8_t* GmVariationRow(int32_t n) {
  if (n < 1 || n > kGmVariationRows) return nullptr;
  return TheTable()[static_cast<size_t>(n - 1)].data();
}

bool IsGmSoundRef(const uint8_t ref[2]) {
  if (!ref || ref[1] > 127) return false;
  // The range check keeps the row pointer non-null. {11, 8} gives true because g(1) has no number
  // 8; {11, 0} gives false.
  if (ref[0] >= 11 && ref[0] <= 20) return GmVariationRow(ref[0] - 10)[ref[1]] == kGmAbsent;
  return false;
}
