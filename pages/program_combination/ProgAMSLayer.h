#pragma once
// The program AMS mixer and keyboard track page: the types of each oscillator's two AMS mixers
// with a picture of each, over the mixer sub-pages of OSC1 and OSC2 (their heading named by the
// mixer's type) and the keyboard tracks.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "editor/CTabPageLayer.h"
#include "pages/program_combination/ProgEditLayer.h"

namespace progams {

inline constexpr int32_t kOsc2 = 0x1000;
// The type parameters of OSC1 mixer 1, OSC1 mixer 2, OSC2 mixer 1, OSC2 mixer 2, and the ids of
// their pictures.
inline constexpr std::array<int32_t, 4> kTypeIds = {0x1000, 0x1100, 0x2000, 0x2100};
inline constexpr std::array<int32_t, 4> kPictureIds = {0x10840, 0x10841, 0x10842, 0x10843};
inline constexpr int32_t kGateHeadingOffset = 0x1000000;
inline constexpr int kGateOutput = 6;
inline constexpr std::array<int32_t, 2> kKeyTrackBases = {0x1200, 0x2200};
// The picture of a type parameter, -1 for another id.
int32_t PictureOf(int32_t typeId);
// A mixer type's name; a type outside 0..6 is named by its number.
std::string MixerTypeName(int32_t type);

}  // namespace progams

class ProgAMSMixKTrkLayer : public ProgEditLayer {
 public:
  using ProgEditLayer::ProgEditLayer;

  bool Attach() override;
  void OnControlValueChanged(CGsvControl* control, int value) override;
  void OnParamValueChanged(Q52730::ISection* section, int32_t id) override;
  void UpdateControlStates() override;
  void UpdateMixerTypeImage(int32_t id);

 protected:
  // The keyboard tracks' break keys kept in order.
  void OnSynthEvent15(Q52730::ISection* section, int32_t id) override;

 private:
  void BuildMixerBoxes(int o);
  void BuildLowerTabs();
};

// A mixer sub-page: its heading shows the mixer's type, and the gate heading only for the gate
// output type.
class CProgAMSMixerTabPageLayer : public CTabPageLayer {
 public:
  using CTabPageLayer::CTabPageLayer;

  bool Attach() override { return CTabPageLayer::Attach(); }
  // The layout places the type dropdowns below the page, since the type is chosen on the page
  // above: they are kept as drivers (bound, never shown), so no refresh shows a control no press
  // can reach.
  bool CreateFromLayout(const CLayoutItem* layout, CGsvWindow* window, const std::string& backgroundName) override;
  // The headings follow the types whenever the page is shown (the layout's controls come after
  // Attach).
  bool Show(bool now) override;
  void ShowMixerType(int32_t typeId, int32_t type);
  void ShowAllMixerTypes();

 protected:
  void OnSynthEvent13(Q52730::ISection* section) override;
  void OnSynthEvent15(Q52730::ISection* section, int32_t id) override;
};

CTabPageLayer* MakeProgAMSMixerPage(Q52730::IRemoteSynth* model);
