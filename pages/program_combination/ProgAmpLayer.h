#pragma once
// The program Amp page: each oscillator's level, pan and pan modulation and its amp envelope
// graph, over the keyboard-track and amp-envelope sub-pages of each oscillator.
//
// Main thread only.
#include <cstdint>

#include "pages/program_combination/ProgEditLayer.h"

namespace progamp {

inline constexpr int32_t kOsc2 = 0x1000;
inline constexpr int32_t kLevelId = 0x0C00, kPanId = 0x0F00, kPanSourceId = 0x0F01, kPanIntensityId = 0x0F02;
inline constexpr int32_t kDrumKitSettingId = 0x0F05;
inline constexpr int32_t kEnvelopeGraphId = 0x19200;  // + o
inline constexpr int32_t kKeyTrackBase = 0x0E00;

}  // namespace progamp

class ProgAmpLayer : public ProgEditLayer {
 public:
  using ProgEditLayer::ProgEditLayer;

  bool Attach() override;
  void UpdateControlStates() override;

 protected:
  std::vector<int32_t> UtilityMenuEntries() override { return {1002, 1003, 1004}; }
  // The keyboard track's break keys kept in order.
  void OnSynthEvent15(Q52730::ISection* section, int32_t id) override;

 private:
  void BuildAmpBoxes(int o);
  void BuildLowerTabs();
};
