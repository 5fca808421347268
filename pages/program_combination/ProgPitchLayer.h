#pragma once
// The program Pitch page: the four multisample slots of each oscillator and the pitch envelope
// graph, over the multisample-setup, pitch and pitch-envelope sub-pages.
//
// Main thread only.
#include <cstdint>

#include "pages/program_combination/ProgEditLayer.h"

class CXBCtrlEnvelopeGraph;

namespace progpitch {

inline constexpr int32_t kOsc2 = 0x1000;
inline constexpr int32_t kEnvelopeGraphId = 0x10000;
// The switch, bank and multisample parameters of slot k (0..3) of oscillator o (0, 1).
inline int32_t SlotSwitchId(int o, int k) { return 0x0300 + 6 * k + kOsc2 * o; }
inline int32_t SlotBankId(int o, int k) { return SlotSwitchId(o, k) + 1; }
inline int32_t SlotMultisampleId(int o, int k) { return SlotSwitchId(o, k) + 2; }
// The multisample selectors' browser: the drum kits for a drum program, else the multisamples;
// it follows the oscillator mode while the page is built.
inline constexpr int kMultisampleSelector = 3;
inline constexpr int kDrumKitSelector = 0;
int SelectorKindFor(int32_t oscillatorMode);

}  // namespace progpitch

class ProgPitchLayer : public ProgEditLayer {
 public:
  using ProgEditLayer::ProgEditLayer;

  bool Attach() override;
  bool Detach() override;
  // The multisample selectors open the browser of the oscillator mode they find now.
  void UpdateControlStates() override;
  CXBCtrlEnvelopeGraph* GetEnvelopeGraph() const { return envelope_; }

 protected:
  std::vector<int32_t> UtilityMenuEntries() override { return {1002, 1003, 1004}; }

 private:
  void BuildMultisamples();
  void BuildLowerTabs();

  CXBCtrlEnvelopeGraph* envelope_ = nullptr;  // owned by the page's control list
};
