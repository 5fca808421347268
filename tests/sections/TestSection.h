#pragma once
#include <array>
#include <cstring>

#include "model/AccessorFactory.h"
#include "model/SectionImplBase.h"

// A small section over a 32-byte block: a number, a switch, a number that the switch makes
// read-only, a row that the class turns into a label row, a 24-character name, a number kept by
// the editor (its initial value is the default) and a label row.
namespace testsection {

constexpr int32_t kLevel = 0x00, kSwitch = 0x01, kGuarded = 0x02, kHidden = 0x03, kName = 0x04,
                  kLocal = 0x05;
constexpr int32_t kCode = 3;

inline const ParamTableDesc& TestTable() {
  static const CParamRow rows[] = {
      {.label = "Level", .id = kLevel, .kind = kParamNumber, .type = kAccUBF8, .offset = 0,
       .defaultValue = 64, .minimum = 0, .maximum = 127, .rule = "%.0f,v"},
      {.label = "Switch", .id = kSwitch, .kind = kParamEnum, .type = kAccUBF8, .offset = 1,
       .firstBit = 0, .lastBit = 0, .rule = "0\tOff\n1\tOn"},
      {.label = "Guarded", .id = kGuarded, .kind = kParamNumber, .type = kAccUBF8, .offset = 2,
       .minimum = 0, .maximum = 127, .rule = "%.0f,v"},
      {.label = "Hidden", .id = kHidden, .kind = kParamNumber, .type = kAccUBF8, .offset = 3,
       .minimum = 0, .maximum = 127, .rule = "%.0f,v"},
      {.label = "Name", .id = kName, .kind = kParamString, .type = kAccStr24, .offset = 4},
      {.label = "Local", .id = kLocal, .kind = kParamNumber, .type = kAccUBF8, .offset = 28,
       .defaultValue = 5, .minimum = 0, .maximum = 127, .flags = kFlagLocalByte,
       .rule = "%.0f,v"},
      {.label = "Caption"},
  };
  static const ParamTableDesc desc{rows, sizeof rows / sizeof rows[0]};
  return desc;
}

class CTestSection : public CSectionImplBaseT<CTestSection, Q52730::ISection> {
 public:
  void Init(IHostProxy* proxy, int32_t idBase, int32_t code = kCode) {
    std::memset(block.data(), 0, block.size());
    initTemplate.fill(0);
    initTemplate[0] = 10;
    initTemplate[28] = 99;
    Bind(proxy, GetParamTable(&TestTable(), 0), code, idBase, block.data(),
         static_cast<int32_t>(block.size()), initTemplate.data());
  }
  bool GetParamInfoByIndex(int32_t index, CParamRow& out) override {
    if (!DescribeRow(index, out)) return false;
    if (out.id == IdBase() + kGuarded && (block[1] & 1)) out.flags |= kFlagReadOnly;
    if (out.id == IdBase() + kHidden) out.kind = kParamPlaceholder;
    return true;
  }
  void OnParamChanged(int32_t id, int32_t source) override {
    hookCalls.push_back({id, source});
    CSectionImplBaseT::OnParamChanged(id, source);
  }

  std::array<uint8_t, 32> block{};
  std::array<uint8_t, 32> initTemplate{};
  std::vector<std::pair<int32_t, int32_t>> hookCalls;
};

}  // namespace testsection
