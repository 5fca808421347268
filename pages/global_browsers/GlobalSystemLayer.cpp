/*
 * Builds the basic setup page of the global section: four group boxes side by side under one
 * heading, and a lower strip with two sub-pages made from layouts. The controls are bound to
 * global parameters by Place, so their values need no code here. The exception is the Master Tune
 * label, which is worked out from the tuning parameter whenever a control of the page is updated.
 */
#include "pages/global_browsers/GlobalSystemLayer.h"

#include <algorithm>
#include <cmath>

#include "controls/XEDropdownList.h"
#include "controls/XEStaticControls.h"
#include "controls/graphs/CXBCtrlHorizontalValueBar.h"
#include "toolkit/GsvSwitches.h"
#include "editor/PageMenuCommands.h"
#include "editor/XEControlContainer.h"

namespace globalsystem {

// Works in hundredths of a hertz around 440 Hz, with 1200 cents to the octave: 50 cents gives
// 45289 and so "452.89Hz".
std::string MasterTuneLabel(int32_t cents) {
  const int32_t v = std::clamp(cents, -50, 50);
  const long centiHz = std::lround(44000.0 * std::exp2(v / 1200.0));
  // The remainder loses its leading zero and needs it back: 4 cents gives 44102, whose remainder 2
  // must read "02", not "2".
  const std::string decimals = std::to_string(centiHz % 100);
  return "Master Tune [" + std::to_string(centiHz / 100) + "." + (decimals.size() < 2 ? "0" : "") + decimals + "Hz]";
}

// Splits the heading's width h into four boxes of unequal width with one pixel between neighbours.
// For h = 400 the first covers 9 to 138 and the second starts at 139. Changing one offset or width
// means adjusting the next box too.
std::array<GroupBox, 4> GroupBoxes(int h) {
  const int q = h / 4;
  return {{{9, q + 29}, {q + 39, q - 11}, {2 * q + 29, q - 1}, {3 * q + 29, q - 18}}};
}

}  // namespace globalsystem

namespace {

constexpr const char* kHeading = "Container_Horizontal_1";
constexpr const char* kBase = "Container_Base";
constexpr int kTitleStyle = 2;
constexpr int kDropdown96 = 5;  // "DropdownList_96X13"
constexpr int kDropdown65 = 7;  // "DropdownList_65X13"
constexpr int32_t kGlobal = GlobalPageLayerBase::kGlobalSection;

// The parameter ids have the top bit set and do not fit a positive int32_t, while the control and
// binding calls take signed ids.
constexpr int32_t G(uint32_t id) { return static_cast<int32_t>(id); }

constexpr int32_t kMenu[] = {1064, kPageMenuSeparatorId, 1066, kPageMenuSeparatorId, 1008, 1009,
                             kPageMenuSeparatorId, 1010, 1011, kPageMenuSeparatorId, 1012, 1013, 1045, 1046};

// A plain CTabPageLayer is enough, as the sub-page's controls come from its layout.
CTabPageLayer* MakeSubPage(GlobalPageLayerBase* page) { return new CTabPageLayer(page->GetModel(), std::string()); }

}  // namespace

bool GlobalSystemLayer::Attach() {
  BuildBasicGroups();
  CreateSubTabs();
  return GlobalPageLayerBase::Attach();
}

void GlobalSystemLayer::BuildBasicGroups() {
  const int h = ImageWidth(kHeading);
  const std::array<globalsystem::GroupBox, 4> groups = globalsystem::GroupBoxes(h);
  // The boxes end at y 126, just above the lower tab strip at 130; a taller box would run into it.
  const auto group = [&](int n) { return AddBox(kBase, groups[n].x, 25, groups[n].width, 101); };
  Label(AddBox(kHeading, 9, 5), 5, 5, "Basic Setup", 100, 1);

  XEControlContainer* basic = group(0);
  const XEControlCreater make = FactoryFor(basic);
  Label(basic, 10, 4, "Basic", 100, kTitleStyle);
  // The text fits a tuning of 0 and stands until OnControlUpdated replaces it. The label has an id
  // so that it can be found there.
  Label(basic, 10, 20, "Master Tune [440.00Hz]", 110, 0, kMasterTuneLabelId);
  Place(make.CreateValueBar(120, 20, -50, 50, 0, kMasterTuneId, false), kGlobal, kMasterTuneId);
  Label(basic, 10, 36, "Key Transpose", 110);
  Place(make.CreateValueBar(120, 36, -12, 12, 0, G(0x80000101), false), kGlobal, G(0x80000101));
  const struct {
    const char* label;
    uint32_t id;
    int y;
  } dropdowns[] = {{"Velocity Curve", 0x80000102, 52},
                   {"MIDI AfterTouch Curve", 0x80000103, 68},
                   {"Octave SW On-Value", 0x8000010E, 85}};
  for (const auto& d : dropdowns) {
    Label(basic, 10, d.y, d.label, 110);
    Place(make.CreateDropdownList(120, d.y, kDropdown96, G(d.id)), kGlobal, G(d.id));
  }

  const auto check = [this](XEControlContainer* box, int x, int y, uint32_t id, const char* label, int width) {
    Place(FactoryFor(box).CreateCheckBox(x, y, G(id), 0), kGlobal, G(id));
    Label(box, x + 18, y, label, width);
  };
  XEControlContainer* arp = group(1);
  Label(arp, 10, 4, "ARP/SS/DT", 100, kTitleStyle);
  check(arp, 15, 22, 0x80000109, "All Off", 100);
  Label(arp, 10, 40, "Load ARP when changing:", 150, kTitleStyle);
  check(arp, 15, 58, 0x80000107, "Program", 100);
  check(arp, 15, 76, 0x80000108, "Combination", 100);

  XEControlContainer* protect = group(2);
  Label(protect, 10, 4, "Memory Protect", 100, kTitleStyle);
  const struct {
    const char* label;
    uint32_t id;
  } protects[] = {{"Program", 0x80000205}, {"Combination", 0x80000206}, {"Song", 0x80000209},
                  {"Drum Kit", 0x80000207}, {"ARP Pattern", 0x80000208}};
  const int s = h / 8 - 5;
  // Four rows to a column: "Drum Kit" (k = 3) is at y 76, and "ARP Pattern" (k = 4) starts the
  // second column at y 22, shifted right by s.
  for (int k = 0; k < 5; ++k) check(protect, 10 + (k / 4) * s, 22 + 18 * (k % 4), protects[k].id, protects[k].label, 60);

  XEControlContainer* preference = group(3);
  Label(preference, 10, 4, "Preference", 120, kTitleStyle);
  Label(preference, 10, 22, "Bank Map", 100);
  Place(FactoryFor(preference).CreateDropdownList(110, 22, kDropdown65, G(0x80000200)), kGlobal, G(0x80000200));
  check(preference, 10, 40, 0x8000010F, "Battery Auto Save", 100);
  Label(preference, 10, 58, "Logo Light Brightness", 100);
  Place(FactoryFor(preference).CreateDropdownList(110, 58, kDropdown65, G(0x80000110)), kGlobal, G(0x80000110));
}

void GlobalSystemLayer::CreateSubTabs() {
  BuildLayoutSubPages("Tab_Low_Global_Basic", {1110, 1109}, kGlobal, MakeSubPage);
}

// Runs for any updated control and ignores which one, reading the tuning afresh each time. The
// label is looked up by id, so no pointer has to be cleared when the page is detached.
void GlobalSystemLayer::OnControlUpdated(CGsvControl*, Q52730::ISection*, int32_t) {
  auto* label = dynamic_cast<XEStaticText*>(FindControl(kMasterTuneLabelId, 0));
  if (!label) return;
  const std::string text = globalsystem::MasterTuneLabel(GetParamValue(GetSectionType(), kMasterTuneId));
  // Most updates leave the tuning alone; an unchanged text is not set again.
  if (label->GetData() && text == label->GetData()) return;
  label->SetData(text.c_str(), true);
}

void GlobalSystemLayer::GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) {
  if (!out) return;
  for (int32_t id : kMenu) out->push_back(FindPageMenuCommand(id));
}
