#include "pages/program_combination/ProgAmpLayer.h"

#include "controls/XESoundSelector.h"
#include "controls/factory/XEControlCreater.h"
#include "controls/graphs/CXBCtrlEnvelopeGraph.h"
#include "controls/graphs/CXBCtrlHorizontalValueBar.h"
#include "editor/GraphBinders.h"
#include "editor/XEControlContainer.h"
#include "pages/program_combination/LayoutSubPages.h"
#include "pages/program_combination/ProgBoxBuilder.h"
#include "toolkit/GsvSwitches.h"

using namespace progamp;

namespace {

// The parameter browser's selector in the LCD style of 96 pixels.
constexpr int kParameterSelector = 14;
constexpr int kSelectorStyle = 3;

}  // namespace

bool ProgAmpLayer::Attach() {
  BuildAmpBoxes(0);
  BuildAmpBoxes(1);
  BuildLowerTabs();
  // A full refresh enables what its parameter allows; the mode's rule comes after it.
  RefreshAllControls(true);
  UpdateControlStates();
  return ProgEditLayer::Attach();
}

void ProgAmpLayer::BuildAmpBoxes(int o) {
  progboxes::Builder b(*this);
  const int wh = progboxes::ImageWidth("Container_Horizontal_1");
  const int h = progboxes::ImageHeight("Container_Horizontal_1");
  const int wb = progboxes::ImageWidth("Container_Base");
  const int32_t d = kOsc2 * o;
  b.Header(o == 0 ? 9 : wh / 2 + 10, 5, wh / 2 - (o == 0 ? 2 : 1), o == 0 ? "Amp1" : "Amp2", 60);

  XEControlContainer* box = b.Box("Container_Base", o == 0 ? 9 : wb / 2 + 10, h + 5, wb / 2 - (o == 0 ? 183 : 182), 101);
  const XEControlCreater make = b.Factory(box);
  b.Label(box, 10, 8, "Level", 70);
  b.Place(make.CreateValueBar(80, 8, 0, 100, 0, kLevelId + d, false), -1, kLevelId + d);
  b.Label(box, 10, 26, "Pan", 70);
  b.Place(make.CreateValueBar(80, 26, 0, 100, 0, kPanId + d, true), -1, kPanId + d);
  b.Label(box, 10, 44, "PanAMS Src", 70);
  b.Place(make.CreateSoundSelector(80, 44, kParameterSelector, kSelectorStyle, kPanSourceId + d, 0), -1,
          kPanSourceId + d);
  b.Label(box, 10, 62, "PanAMS Int", 70);
  b.Place(make.CreateValueBar(80, 62, 0, 100, 0, kPanIntensityId + d, false), -1, kPanIntensityId + d);
  if (o == 0) {
    b.Place(make.CreateCheckBox(10, 80, kDrumKitSettingId, 0), -1, kDrumKitSettingId);
    b.Label(box, 30, 80, "Use Drum Kit Setting", 95);
  }

  box = b.Box("Container_Base", o == 0 ? wb / 2 - 173 : wb - 171, h + 5, 180, 101);
  auto* envelope = static_cast<CXBCtrlEnvelopeGraph*>(
      b.Place(b.Factory(box).CreateEnvelopeGraph(21, 15, 2, kEnvelopeGraphId + o)));
  if (envelope)
    AddGraphBinder(kEnvelopeBinders,
                   new CEnvelopeGraphBinder(this, envelope, {0x0D00 + d, 0x0D02 + d, 0x0D04 + d, 0x0D06 + d, -1, -1},
                                            {-1, 0x0D01 + d, 0x0D03 + d, 0x0D05 + d, -1, 0x0D07 + d}));
}

void ProgAmpLayer::BuildLowerTabs() {
  BuildLayoutSubPages(*this, "Tab_Low_Prog_Amp",
                      {{1065, kSectionType, MakePlainSubPage},
                       {1066, kSectionType, MakePlainSubPage},
                       {1067, kSectionType, MakePlainSubPage},
                       {1068, kSectionType, MakePlainSubPage}});
}

void ProgAmpLayer::UpdateControlStates() {
  const bool on = GetOscillatorMode() == kDouble;
  for (int32_t id : {kEnvelopeGraphId + 1, kLevelId + kOsc2, kPanId + kOsc2}) progboxes::SetEnabled(*this, id, on);
}

void ProgAmpLayer::OnSynthEvent15(Q52730::ISection* section, int32_t id) {
  ProgEditLayer::OnSynthEvent15(section, id);
  progboxes::OrderKeyTrack(*this, kSectionType, kKeyTrackBase, id);
  progboxes::OrderKeyTrack(*this, kSectionType, kKeyTrackBase + kOsc2, id);
}
