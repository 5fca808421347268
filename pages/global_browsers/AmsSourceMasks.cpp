/*
 * Expands a compact list of parameter groups, each a set of ids with the value ranges they accept,
 * into one row with a byte mask per id. Rows builds the table on first use, and the lookups then
 * search or index that one table. It is not changed after that, so the row pointers handed out
 * stay valid until the program ends.
 */
#include "pages/global_browsers/AmsSourceMasks.h"

#include <cstddef>
#include <vector>

namespace {

// Both ends are inclusive: {0, 2} accepts 0, 1 and 2. The fill loop in BuildRows writes without a
// bounds check, so last must stay below kAmsSourceCount, at most 50.
struct Range {
  int first, last;
};
struct Group {
  std::vector<int32_t> ids;
  std::vector<Range> accepted;
};

std::vector<AmsSourceRow> BuildRows() {
  const Group groups[] = {
      {{0x108, 0x10C, 0x110, 0x607, 0xA09, 0xA0D, 0xA12, 0xA17, 0xD08, 0xD0C, 0xD11, 0xD16, 0x1607, 0x1A09, 0x1A0D,
        0x1A12, 0x1A17, 0x1D08, 0x1D0C, 0x1D11, 0x1D16},
       {{0, 2}, {8, 46}}},
      {{0x118, 0x808, 0x908, 0x804, 0x904, 0xA1C, 0xF01, 0xD1B, 0x1808, 0x1908, 0x1804, 0x1904, 0x1A1C, 0x1F01,
        0x1D1B},
       {{0, 46}}},
      {{0x205, 0x209, 0x20B}, {{0, 0}, {11, 46}}},
      {{0x208}, {{0, 0}, {13, 50}}},
      {{0x603, 0x1603}, {{0, 2}, {4, 5}, {8, 8}, {14, 46}}},
      {{0x615, 0x617, 0x702, 0x703, 0xC06, 0xC08, 0x506, 0x50B, 0x50D, 0x50F, 0x1615, 0x1617, 0x1702, 0x1703,
        0x1C06, 0x1C08, 0x1506, 0x150B, 0x150D, 0x150F},
       {{0, 5}, {8, 46}}},
      {{0x701, 0x1701}, {{0, 2}, {8, 8}, {11, 12}, {14, 46}}},
      {{0x80B, 0x80D, 0x90B, 0x90D, 0x180B, 0x180D, 0x190B, 0x190D}, {{0, 3}, {5, 5}, {11, 12}, {14, 46}}},
      {{0x704, 0x1704}, {{0, 7}, {9, 46}}},
      {{0xC02, 0x1C02}, {{0, 4}, {8, 8}, {15, 46}}},
      {{0x406, 0x40B, 0x40D, 0x40F, 0x1406, 0x140B, 0x140D, 0x140F}, {{0, 5}, {7, 46}}},
      {{0x1001, 0x1003, 0x100C, 0x1013, 0x1014, 0x2001, 0x2003, 0x200C, 0x2013, 0x2014}, {{0, 0}, {2, 46}}},
      {{0x1101, 0x1103, 0x110C, 0x1113, 0x1114, 0x2101, 0x2103, 0x210C, 0x2113, 0x2114}, {{0, 1}, {3, 46}}},
  };
  std::vector<AmsSourceRow> rows;
  for (const Group& group : groups)
    for (int32_t id : group.ids) {
      // The empty braces zero the mask, so values between ranges stay refused: {0, 2} with {8, 46}
      // leaves 3 to 7 and 47 to 50 at 0.
      AmsSourceRow row{3, id, {}};
      for (const Range& range : group.accepted)
        for (int v = range.first; v <= range.last; ++v) row.mask[v] = 1;
      rows.push_back(row);
    }
  return rows;
}

const std::vector<AmsSourceRow>& Rows() {
  // A local static is initialized once, even when several threads make the first call together.
  static const std::vector<AmsSourceRow> rows = BuildRows();
  return rows;
}

}  // namespace

const AmsSourceRow* FindAmsSourceMask(int32_t section, int32_t paramId) {
  if (section != 3) return nullptr;
  for (const AmsSourceRow& row : Rows())
    if (row.paramId == paramId) return &row;
  return nullptr;
}

int AmsSourceRowCount() { return static_cast<int>(Rows().size()); }

const AmsSourceRow* AmsSourceRowAt(int index) {
  return index >= 0 && index < AmsSourceRowCount() ? &Rows()[static_cast<size_t>(index)] : nullptr;
}
