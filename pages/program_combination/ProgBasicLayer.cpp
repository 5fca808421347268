#include "pages/program_combination/ProgBasicLayer.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "controls/CTabControl.h"
#include "controls/XEDropdownList.h"
#include "controls/factory/XEControlCreater.h"
#include "controls/graphs/Q87ZoneSlopeBar.h"
#include "editor/XEControlContainer.h"
#include "pages/program_combination/LayoutSubPages.h"
#include "pages/program_combination/ProgBasicDrumTrack.h"
#include "pages/program_combination/ProgBoxBuilder.h"
#include "model/StringConverter.h"
#include "model/ValueText.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvCharEditText.h"
#include "toolkit/GsvOffscreenContext.h"
#include "toolkit/GsvSwitches.h"

namespace progbasic {

constexpr int32_t kPlaySection = 2;

const std::array<Zone, kZoneCount> kZones = {{
    {"OSC1", ProgEditLayer::kSectionType, 0x0012, 0x0013, 0x40000},
    {"OSC2", ProgEditLayer::kSectionType, 0x0014, 0x0015, 0x40001},
    {"Hold", ProgEditLayer::kSectionType, 0x000D, 0x000E, 0x40002},
    {"ARP", kPlaySection, 0x070C, 0x070B, 0x40003},
    {"DrTrk", kPlaySection, 0x0205, 0x0206, 0x40004},
}};

int FindZone(int32_t id, bool* isTop) {
  for (int r = 0; r < kZoneCount; ++r) {
    if (kZones[r].bottom == id || kZones[r].top == id) {
      if (isTop) *isTop = kZones[r].top == id;
      return r;
    }
  }
  return -1;
}

int32_t ClampZoneEdge(bool isTop, int32_t value, int32_t otherEdge) {
  return isTop ? std::max(value, otherEdge) : std::min(value, otherEdge);
}

}  // namespace progbasic

using progbasic::kZones;

namespace {

constexpr int kRowHeight = 13;
constexpr int kZoneBarWidth = 525;
constexpr int kKeyboardX = 273, kKeyboardY = 97;
// A typed number within the keys is a key; the row's other edge limits it.
constexpr int64_t kLowestKey = 0, kHighestKey = 127;

// Equal ignoring case and the blanks around typed.
bool SameText(std::string_view shown, const char* typed) {
  std::string t(typed);
  const size_t first = t.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  t = t.substr(first, t.find_last_not_of(' ') - first + 1);
  return shown.size() == t.size() && std::equal(shown.begin(), shown.end(), t.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

void SetBarEnabled(Q87ZoneSlopeBar* bar, bool enabled) {
  if (!bar) return;
  if (enabled)
    bar->Enable(true);
  else
    bar->Disable(true);
}

}  // namespace

bool ProgBasicLayer::Attach() {
  BuildModeAndScale();
  bars_ = {};
  BuildKeyZones();
  BuildLowerTabs();
  UpdateControlStates();
  return ProgEditLayer::Attach();
}

bool ProgBasicLayer::Detach() {
  bars_ = {};
  return ProgEditLayer::Detach();
}

void ProgBasicLayer::BuildModeAndScale() {
  progboxes::Builder b(*this);
  const int h = progboxes::ImageHeight("Container_Horizontal_1");
  b.Header(9, 5, 94, "OSC Mode", 89);
  XEControlContainer* box = b.Box("Container_Base", 9, h + 5, 94, 101);
  b.Place(b.Factory(box).CreateSlideSwitch(11, 6, "Switch_OscillatorMode", 3, kOscModeSwitchId), -1, kOscillatorModeId);

  b.Header(105, 5, 130, "Scale", 125);
  box = b.Box("Container_Base", 105, h + 5, 130, 101);
  b.Label(box, 10, 4, "Type", 48);
  b.Place(b.Factory(box).CreateDropdownList(10, 20, 3, 0x000F), -1, 0x000F);
  b.Label(box, 10, 40, "Key", 48);
  b.Place(b.Factory(box).CreateDropdownList(58, 40, 7, 0x0010), -1, 0x0010);
  b.Label(box, 10, 58, "Random", 48);
  b.Place(b.Factory(box).CreateDropdownList(58, 58, 7, 0x0011), -1, 0x0011);
}

void ProgBasicLayer::BuildKeyZones() {
  progboxes::Builder b(*this);
  b.Header(237, 5, 570, "Key Zone / Scan Zone / Trigger Zone", 565);
  XEControlContainer* box = b.Box("Container_Base", 237, 25, 570, 101);
  const XEControlCreater make = b.Factory(box);
  for (int r = 0; r < progbasic::kZoneCount; ++r) {
    const int y = 5 + kRowHeight * r;
    b.Label(box, 7, y, kZones[r].label, 40);
    Q87ZoneSlopeBar* bar = make.CreateZoneSlopeBar(37, y + 3, kZones[r].barId, kZoneBarWidth);
    if (bar) {
      bar->SetMin(0);
      bar->SetMax(127);
    }
    bars_[static_cast<size_t>(r)] = static_cast<Q87ZoneSlopeBar*>(b.Place(bar));
  }
  // The bars follow their parameters through these (OnControlUpdated).
  for (const progbasic::Zone& zone : kZones)
    for (int32_t id : {zone.bottom, zone.top})
      b.Driver(make.CreateEditTextBySize(0, 0, 40, 13, id, false), zone.sectionType, id);
  RefreshAllControls(true);
}

void ProgBasicLayer::BuildLowerTabs() {
  BuildLayoutSubPages(*this, "Tab_Low_Prog_Basic",
                      {{1042, kSectionType, MakePlainSubPage},
                       {1043, kSectionType, MakePlainSubPage},
                       {1039, progbasic::kPlaySection, MakePlainSubPage},
                       {1040, progbasic::kPlaySection, MakeProgBasicDrumTrackPage}});
}

Q87ZoneSlopeBar* ProgBasicLayer::GetZoneBar(int row) const {
  return row >= 0 && row < progbasic::kZoneCount ? bars_[static_cast<size_t>(row)] : nullptr;
}

void ProgBasicLayer::DrawOverlay(CGsvOffscreenContext* offscreen) {
  CGsvBmp* keyboard = progboxes::Bitmap("Image_Keyboard");
  if (!offscreen || !keyboard) return;
  offscreen->DrawBitmap(kKeyboardX, kKeyboardY, keyboard->GetWidth(), keyboard->GetHeight(), keyboard, 0, 0);
}

void ProgBasicLayer::OnControlValueChanged(CGsvControl* control, int value) {
  ProgEditLayer::OnControlValueChanged(control, value);
  if (control && control->GetId() == kOscModeSwitchId) SetRedraw(true);
}

bool ProgBasicLayer::SetZoneEdge(int32_t id, int32_t value) {
  bool isTop = false;
  const int r = progbasic::FindZone(id, &isTop);
  if (r < 0) return false;
  const progbasic::Zone& zone = kZones[static_cast<size_t>(r)];
  const int32_t other = GetParamValue(zone.sectionType, isTop ? zone.bottom : zone.top);
  SetParamValue(zone.sectionType, id, progbasic::ClampZoneEdge(isTop, value, other));
  return true;
}

void ProgBasicLayer::OnControlTextEntered(CGsvControl* control, const void* data) {
  if (!control || !data) return;
  const int32_t cid = control->GetId();
  for (const progbasic::Zone& zone : kZones) {
    if (cid != zone.barId) continue;
    const auto* report = static_cast<const CZoneSlopeReport*>(data);
    if (report->part == 0) SetZoneEdge(zone.bottom, report->value);
    if (report->part == 1) SetZoneEdge(zone.top, report->value);
    return;
  }
  bool isTop = false;
  const int r = progbasic::FindZone(cid, &isTop);
  if (r < 0 || FindControlBinding(control).section == nullptr) {
    ProgEditLayer::OnControlTextEntered(control, data);
    return;
  }
  // A typed key: a whole number in the parameter's range, else the parameter's own reading
  // (a note name).
  const progbasic::Zone& zone = kZones[static_cast<size_t>(r)];
  CParamRow row;
  if (!GetParamInfo(row, zone.sectionType, cid)) return;
  const char* text = static_cast<const char*>(data);
  int64_t n = 0;
  int32_t value;
  if (ParseWholeNumber(text, &n) && n >= kLowestKey && n <= kHighestKey) {
    value = static_cast<int32_t>(n);
  } else {
    // Only a text the converter writes back the same way names a key.
    if (!row.converter) return;
    value = row.converter->TextToValue(text);
    if (value < row.minimum || value > row.maximum) return;
    if (!SameText(ValueTextLong(row.converter->ValueToText(value)), text)) return;
  }
  SetZoneEdge(cid, value);
}

void ProgBasicLayer::OnControlUpdated(CGsvControl*, Q52730::ISection* section, int32_t id) {
  bool isTop = false;
  const int r = progbasic::FindZone(id, &isTop);
  Q87ZoneSlopeBar* bar = GetZoneBar(r);
  if (!bar || !section) return;
  const int32_t v = section->GetValue(id);
  bar->SetEdge(isTop, v, true);
}

void ProgBasicLayer::OnSynthEvent15(Q52730::ISection* section, int32_t id) {
  ProgEditLayer::OnSynthEvent15(section, id);
  if (id == kDrumTriggerModeId) UpdateDrumTrackZone();
}

void ProgBasicLayer::UpdateControlStates() {
  UpdateOscillatorZones();
  UpdateDrumTrackZone();
}

void ProgBasicLayer::UpdateOscillatorZones() {
  SetBarEnabled(GetZoneBar(1), GetOscillatorMode() == kDouble);
}

void ProgBasicLayer::UpdateDrumTrackZone() {
  SetBarEnabled(GetZoneBar(4), GetParamValue(progbasic::kPlaySection, kDrumTriggerModeId) != 0);
}

std::vector<int32_t> ProgBasicLayer::UtilityMenuEntries() {
  std::vector<int32_t> entries = {1002, 1003};
  // The arpeggiator and drum-track tabs add their copy entries.
  const CTabControl* lower = GetLowerTabStrip();
  const int tab = lower ? lower->GetCurrentIndex() : -1;
  if (tab == 2) entries.push_back(1039);
  if (tab == 3) entries.push_back(1040);
  return entries;
}
