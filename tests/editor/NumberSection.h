#pragma once
// A small section of the section framework for the binding's edge cases: a number read from
// typed text first (minimum 1), the same with one added, a plain number, a range of 2..5 for a
// dropdown ("Two" to "Five"; "Two" and "Three" while narrowed), a name, and a number whose row the test hides.
#include <array>
#include <cstring>
#include <iterator>
#include <vector>

#include "model/AccessorFactory.h"
#include "model/ParamTable.h"
#include "model/SectionImplBase.h"

namespace editor_test {

constexpr int32_t kTyped = 0, kTypedPlusOne = 1, kPlain = 2, kChoice = 3, kName = 4, kHideable = 5, kToggle = 6;
// An envelope's six levels (-99..99) and six times (0..99).
constexpr int32_t kLevel0 = 0x10, kTime0 = 0x20;
// The program play section's tempo (x 100) and its drum track's program (a flat index).
constexpr int32_t kProgramTempo = 0x600, kDrumTrackProgram = 2304;

inline const ParamTableDesc& NumberTable() {
  static const CParamRow rows[] = {
      {.label = "Typed", .id = kTyped, .kind = kParamNumber, .type = kAccUBF8, .offset = 0, .defaultValue = 1,
       .minimum = 1, .maximum = 127, .flags = kFlagNumberFirst, .rule = "%.0f,v"},
      {.label = "Typed+1", .id = kTypedPlusOne, .kind = kParamNumber, .type = kAccUBF8, .offset = 1, .minimum = 0,
       .maximum = 9, .flags = kFlagNumberFirst | kFlagNumberPlusOne, .rule = "%.0f,v"},
      {.label = "Plain", .id = kPlain, .kind = kParamNumber, .type = kAccUBF8, .offset = 2, .minimum = 0,
       .maximum = 127, .rule = "%.0f,v"},
      {.label = "Choice", .id = kChoice, .kind = kParamEnum, .type = kAccUBF8, .offset = 3, .defaultValue = 2,
       .minimum = 2, .maximum = 5, .rule = "2\tTwo\n3\tThree\n4\tFour\n5\tFive"},
      {.label = "Name", .id = kName, .kind = kParamString, .type = kAccStr24, .offset = 4},
      {.label = "Hideable", .id = kHideable, .kind = kParamNumber, .type = kAccUBF8, .offset = 28, .minimum = 0,
       .maximum = 127, .rule = "%.0f,v"},
  };
  static const std::vector<CParamRow> all = [] {
    std::vector<CParamRow> r(std::begin(rows), std::end(rows));
    for (int32_t p = 0; p < 6; ++p) {
      r.push_back({.id = kLevel0 + p, .kind = kParamNumber, .type = kAccSBF8, .offset = 32 + p, .minimum = -99,
                   .maximum = 99, .rule = "%.0f,v"});
      r.push_back({.id = kTime0 + p, .kind = kParamNumber, .type = kAccUBF8, .offset = 40 + p, .minimum = 0,
                   .maximum = 99, .rule = "%.0f,v"});
    }
    r.push_back({.id = kToggle, .kind = kParamEnumSwitch, .type = kAccUBF8, .offset = 52, .firstBit = 0,
                 .lastBit = 0, .minimum = 0, .maximum = 1, .rule = "0\tOff\n1\tOn"});
    r.push_back({.id = kProgramTempo, .kind = kParamNumber, .type = kAccUBF16L, .offset = 48, .firstBit = 0,
                 .lastBit = 15, .minimum = 4000, .maximum = 30000, .rule = "%.0f,v"});
    r.push_back({.id = kDrumTrackProgram, .kind = kParamNumber, .type = kAccUBF16L, .offset = 50, .firstBit = 0,
                 .lastBit = 15, .minimum = 0, .maximum = 2815, .rule = "%.0f,v"});
    return r;
  }();
  static const ParamTableDesc desc{all.data(), all.size()};
  return desc;
}

class CNumberSection : public CSectionImplBaseT<CNumberSection, Q52730::ISection> {
 public:
  explicit CNumberSection(IHostProxy* proxy) {
    block[0] = 1;
    block[3] = 2;
    Bind(proxy, GetParamTable(&NumberTable(), 0), 3, 0, block.data(), static_cast<int32_t>(block.size()), nullptr);
  }
  bool GetParamInfoByIndex(int32_t index, CParamRow& out) override {
    if (!DescribeRow(index, out)) return false;
    if (out.id == kHideable && hidden) out.flags |= kFlagHidden;
    if (out.id == kPlain && readOnly) out.flags |= kFlagReadOnly;
    if (out.id == kChoice && narrowed) out.maximum = 1;  // as another value narrows a real row
    return true;
  }
  std::array<uint8_t, 64> block{};
  bool hidden = false;
  bool readOnly = false;
  bool narrowed = false;
};

}  // namespace editor_test
