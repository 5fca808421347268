#include "pages/program_combination/ProgAMSLayer.h"

#include <algorithm>

#include "controls/XEDropdownList.h"
#include "controls/XEStaticControls.h"
#include "controls/factory/XEControlCreater.h"
#include "editor/XEControlContainer.h"
#include "pages/program_combination/LayoutSubPages.h"
#include "pages/program_combination/ProgBoxBuilder.h"
#include "toolkit/GsvSwitches.h"

using namespace progams;

namespace {

constexpr int kTypeFrames = 7;
constexpr const char* kTypeNames[kTypeFrames] = {"A + B",    "Amt A x B", "Offset",     "Smoothing",
                                                 "Shape",    "Quantize",  "Gate Output"};

int IndexOfType(int32_t id) {
  const auto found = std::find(kTypeIds.begin(), kTypeIds.end(), id);
  return found == kTypeIds.end() ? -1 : static_cast<int>(found - kTypeIds.begin());
}

}  // namespace

int32_t progams::PictureOf(int32_t typeId) {
  const int i = IndexOfType(typeId);
  return i < 0 ? -1 : kPictureIds[static_cast<size_t>(i)];
}

std::string progams::MixerTypeName(int32_t type) {
  return type >= 0 && type < kTypeFrames ? kTypeNames[type] : "Type " + std::to_string(type);
}

// --- the page ---

bool ProgAMSMixKTrkLayer::Attach() {
  BuildMixerBoxes(0);
  BuildMixerBoxes(1);
  BuildLowerTabs();
  UpdateControlStates();
  return ProgEditLayer::Attach();
}

void ProgAMSMixKTrkLayer::BuildMixerBoxes(int o) {
  progboxes::Builder b(*this);
  const int wh = progboxes::ImageWidth("Container_Horizontal_1");
  const int x0 = (wh / 2 + 1) * o + 9;
  const int w = wh / 2 + o - 2;
  b.Header(x0, 5, w, o == 0 ? "OSC1" : "OSC2", 80);
  const int e = (w + 1) / 2;
  for (int m = 1; m <= 2; ++m) {
    const int i = 2 * o + (m - 1);
    XEControlContainer* box = b.Box("Container_Base", x0 + e * (m - 1), 25, e - 1 + (o == 1 && m == 2 ? 1 : 0), 101);
    const XEControlCreater make = b.Factory(box);
    b.Label(box, 10, 4, m == 1 ? "AMS Mixer1" : "AMS Mixer2", 65, 2);
    const int32_t type = 0x1000 + 0x100 * (m - 1) + kOsc2 * o;
    b.Place(make.CreateDropdownList(90, 4, 6, type), -1, type);
    b.Place(make.CreateSwitch(28, 22, "Image_AMSMixerType", kTypeFrames, kPictureIds[static_cast<size_t>(i)], 0));
  }
}

void ProgAMSMixKTrkLayer::BuildLowerTabs() {
  BuildLayoutSubPages(*this, "Tab_Low_Prog_AMS",
                      {{1062, kSectionType, MakeProgAMSMixerPage},
                       {1063, kSectionType, MakeProgAMSMixerPage},
                       {1064, kSectionType, MakePlainSubPage}});
}

void ProgAMSMixKTrkLayer::UpdateMixerTypeImage(int32_t id) {
  const int32_t picture = PictureOf(id);
  if (picture < 0) return;
  CGsvControl* control = FindControl(picture, 0);
  if (!control) return;
  // An unknown type shows the first picture.
  const int32_t type = GetParamValue(kSectionType, id);
  control->SetValue(type >= 0 && type < kTypeFrames ? type : 0, true);
}

void ProgAMSMixKTrkLayer::UpdateControlStates() {
  const bool on = GetOscillatorMode() == kDouble;
  progboxes::SetEnabled(*this, kPictureIds[2], on);
  progboxes::SetEnabled(*this, kPictureIds[3], on);
  for (int32_t id : kTypeIds) UpdateMixerTypeImage(id);
}

void ProgAMSMixKTrkLayer::OnControlValueChanged(CGsvControl* control, int value) {
  ProgEditLayer::OnControlValueChanged(control, value);
  if (control) UpdateMixerTypeImage(control->GetId());
}

void ProgAMSMixKTrkLayer::OnParamValueChanged(Q52730::ISection* section, int32_t id) {
  UpdateMixerTypeImage(id);
  ProgEditLayer::OnParamValueChanged(section, id);
}

void ProgAMSMixKTrkLayer::OnSynthEvent15(Q52730::ISection* section, int32_t id) {
  ProgEditLayer::OnSynthEvent15(section, id);
  for (int32_t base : kKeyTrackBases) progboxes::OrderKeyTrack(*this, kSectionType, base, id);
}

// --- the mixer sub-page ---

CTabPageLayer* MakeProgAMSMixerPage(Q52730::IRemoteSynth* model) {
  return new CProgAMSMixerTabPageLayer(model, std::string());
}

void CProgAMSMixerTabPageLayer::ShowMixerType(int32_t typeId, int32_t type) {
  if (auto* heading = dynamic_cast<XEStaticText*>(FindControl(typeId + kCompanionIdOffset, 0)))
    heading->SetData(MixerTypeName(type).c_str(), true);
  if (CGsvControl* gate = FindControl(typeId + kCompanionIdOffset + kGateHeadingOffset, 0)) {
    if (type == kGateOutput)
      gate->Show(true);
    else
      gate->Hide(true);
  }
}

bool CProgAMSMixerTabPageLayer::CreateFromLayout(const CLayoutItem* layout, CGsvWindow* window,
                                                  const std::string& backgroundName) {
  if (!CTabPageLayer::CreateFromLayout(layout, window, backgroundName)) return false;
  for (int32_t id : kTypeIds) {
    CGsvControl* type = FindControl(id, 0);
    if (!type) continue;  // the other oscillator's
    MarkDriver(type);
    type->Hide(false);
  }
  return true;
}

bool CProgAMSMixerTabPageLayer::Show(bool now) {
  const bool shown = CTabPageLayer::Show(now);
  ShowAllMixerTypes();
  return shown;
}

void CProgAMSMixerTabPageLayer::ShowAllMixerTypes() {
  for (int32_t id : kTypeIds) ShowMixerType(id, GetParamValue(GetSectionType(), id));
}

void CProgAMSMixerTabPageLayer::OnSynthEvent13(Q52730::ISection* section) {
  CTabPageLayer::OnSynthEvent13(section);
  ShowAllMixerTypes();
}

void CProgAMSMixerTabPageLayer::OnSynthEvent15(Q52730::ISection* section, int32_t id) {
  CTabPageLayer::OnSynthEvent15(section, id);
  if (IndexOfType(id) >= 0) ShowMixerType(id, GetParamValue(GetSectionType(), id));
}
