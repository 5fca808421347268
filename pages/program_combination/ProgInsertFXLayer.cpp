/*
 * Lays out the insert effects page and keeps its effect edit pages and send bars in step with the
 * model. Attach builds the routing slots, the bus and send box and the lower tabs, and only then
 * lets the base class attach. Afterwards a new effect type or sound asks the edit pages held in
 * effects_ to rebuild, while parameter changes, section events and showing the page work out again
 * which send bars are enabled. The program flag must be set before Attach, since it decides
 * whether the bus and send controls are created.
 */
#include "pages/program_combination/ProgInsertFXLayer.h"

#include <string>

#include "controls/CTabControl.h"
#include "controls/graphs/CXBCtrlFxRoutingGraph.h"
#include "editor/GraphBinders.h"
#include "editor/XEControlContainer.h"
#include "pages/program_combination/EffectEditBoxes.h"
#include "pages/program_combination/EffectEditLayer.h"
#include "pages/program_combination/LayoutSubPages.h"
#include "pages/program_combination/ProgEditLayer.h"
#include "pages/program_combination/ProgPageMenu.h"
#include "toolkit/GsvControl.h"

namespace {

constexpr int32_t kFirstOn = 0x0A05;
constexpr int32_t kFxControlBus = 0x0104;
constexpr int32_t kRoutingLayout = 1070;
constexpr int kEffectSelectorKind = 2;
constexpr int kEffectSelectorStyle = 9;  // "SoundSelector_LCD_139X13"
constexpr int kSmallDropdown = 8;        // "DropdownList_40X13"

// The routing graph's lists, in the binder's order; -1 ends a list the binder reads to its end.
std::vector<XEIdList> RoutingLists() {
  std::vector<XEIdList> lists = {
      {0x0A00, 0x0A01, 0x0A02, 0x0A03, 0x0A04},  // types
      {0x0A05, 0x0A06, 0x0A07, 0x0A08, 0x0A09},  // on/off
      {0x0A2C, 0x0A2D, 0x0A2E},                  // chain to
      {0x0A28, 0x0A29, 0x0A2A, 0x0A2B},          // chain
      {0x0A0F, 0x0A10, 0x0A11, 0x0A12, 0x0A13},  // buses
      {0x0105},                                  // use the drum kit's setting
      {0x0103},                                  // bus select
      {0x0000},                                  // the oscillator mode (section 3)
  };
  // One list per effect slot, closed by -1: k = 2 gives 0xFFFF0005, 0x080A, 0x090A, -1. The order
  // of the lists is their only label, so a new one must not be put between them.
  for (int32_t k = 0; k < ProgInsertFXLayer::kEffects; ++k)
    lists.push_back({static_cast<int32_t>(0xFFFF0003u) + k, 0x0808 + k, 0x0908 + k, -1});
  lists.push_back({0x0804});
  lists.push_back({0x0904});
  return lists;
}

}  // namespace

ProgInsertFXLayer::ProgInsertFXLayer(Q52730::IRemoteSynth* model) : EditTabPageLayerBase(model, kSectionType) {}

// Destroy runs here, while the object is still a ProgInsertFXLayer, so virtual calls made under it
// reach this class's overrides. From the base destructor they no longer would.
ProgInsertFXLayer::~ProgInsertFXLayer() { Destroy(); }

bool ProgInsertFXLayer::Attach() {
  BuildRouting();
  BuildBusSend();
  BuildLowerTabs();
  return EditTabPageLayerBase::Attach();
}

bool ProgInsertFXLayer::Detach() {
  // Cleared first, so GetEffectPage answers null from here on. The binder was given this page and
  // the graph, so it is deleted before the base class detaches.
  effects_ = {};
  DeleteBinders(kFxRoutingBinders);
  return EditTabPageLayerBase::Detach();
}

// Null both for k outside 0..4 and for a slot whose page could not be placed, so callers must test
// the result.
EffectEditLayer* ProgInsertFXLayer::GetEffectPage(int k) const {
  return k >= 0 && k < kEffects ? effects_[static_cast<size_t>(k)] : nullptr;
}

void ProgInsertFXLayer::BuildRouting() {
  pagebox::AddHeader(*this, "IFX Routing", 9, 5, 518);
  XEControlContainer* body = pagebox::AddBox(*this, "Container_Base", 9, 25, 518, 101);
  // The binder drives the graph: it names no parameter and is not bound.
  auto* graph = static_cast<CXBCtrlFxRoutingGraph*>(
      pagebox::Place(*this, pagebox::In(body).CreateFxRoutingGraph(25, 2, 480, 0, kRoutingGraphId)));
  // Slots are 17 high and 18 apart: k = 4 starts at y 99 and ends at 116, inside the body box,
  // which ends at 126.
  for (int32_t k = 0; k < kEffects; ++k) {
    XEControlContainer* slot = pagebox::AddBox(*this, "Container_FxSel", 194, 27 + 18 * k, 200, 17);
    const XEControlCreater make = pagebox::In(slot);
    const std::string title = "IFX" + std::to_string(k + 1);
    pagebox::Place(*this, make.CreateLabel(6, 3, title.c_str(), 70, 13, 2, 0, 1, kFirstOn + k + kCompanionIdOffset));
    pagebox::Place(*this, make.CreateCheckBox(36, 2, kFirstOn + k, 0), kSectionType, kFirstOn + k);
    pagebox::Place(*this, make.CreateSoundSelector(51, 2, kEffectSelectorKind, kEffectSelectorStyle, kFirstType + k, 0),
                   kSectionType, kFirstType + k);
  }
  if (graph) AddGraphBinder(kFxRoutingBinders, new CFxRoutingGraphBinder(this, graph, RoutingLists()));
}

void ProgInsertFXLayer::BuildBusSend() {
  pagebox::AddHeader(*this, "BUS / SEND", 529, 5, 278);
  // Without the program flag only the header is shown. UpdateSendControls returns early on the
  // same flag.
  if (!program_) return;
  XEControlContainer* bus = pagebox::AddBox(*this, "Container_Base", 529, 25, 278, 42);
  XEControlCreater make = pagebox::In(bus);
  pagebox::Place(*this, make.CreateCheckBox(165, 6, kUseDrumKitSetting, 0), kSectionType, kUseDrumKitSetting);
  pagebox::Label(*this, make, 183, 7, "Use Drum Kit Setting", 95);
  pagebox::Label(*this, make, 10, 7, "Bus Select", 85);
  pagebox::Place(*this, make.CreateDropdownList(100, 6, kSmallDropdown, kBusSelect), kSectionType, kBusSelect);
  pagebox::Label(*this, make, 10, 25, "FX Control Bus", 85);
  pagebox::Place(*this, make.CreateDropdownList(100, 24, kSmallDropdown, kFxControlBus), kSectionType, kFxControlBus);

  XEControlContainer* sends = pagebox::AddBox(*this, "Container_Base", 529, 68, 278, 58);
  make = pagebox::In(sends);
  pagebox::Label(*this, make, 45, 7, "Send to MFX1", 100);
  pagebox::Label(*this, make, 165, 7, "Send to MFX2", 100);
  pagebox::Label(*this, make, 10, 23, "OSC1", 34);
  pagebox::Label(*this, make, 10, 41, "OSC2", 34);
  for (int c = 0; c < 2; ++c)
    for (int r = 0; r < 2; ++r) {
      // Columns are master effects and rows are oscillators. Row 1, column 0 gives index 2, which
      // is 0x1F03, placed at x 45, y 38. Unlike the bus controls above, these are bound to
      // kEditSection.
      const int32_t id = kSends[static_cast<size_t>(2 * r + c)];
      pagebox::Place(*this, make.CreateValueBar(45 + 120 * c, 20 + 18 * r, 0, 127, 0, id, false), kEditSection, id);
    }
}

void ProgInsertFXLayer::BuildLowerTabs() {
  // The effect pages go into the strip made here, so without it none are created and their entries
  // stay null.
  if (!BuildLayoutSubPages(*this, "Tab_Low_InsertFX_Prog", {{kRoutingLayout, kSectionType, MakePlainSubPage}}))
    return;
  CTabControl* strip = GetLowerTabStrip();
  for (int32_t k = 0; k < kEffects; ++k) {
    auto* page = new EffectEditLayer(GetModel(), kSectionType, k);
    // A page without a frame has not been handed to the strip yet, so it is deleted here. The loop
    // goes on, and the other effects still get their pages.
    if (!page->PlaceSubTabFrame(GetWindow())) {
      delete page;
      continue;
    }
    effects_[static_cast<size_t>(k)] = page;
    page->RequestRebuild();
    strip->AddPage(GetWindow(), page);
    page->RequestRebuild();
  }
}

bool ProgInsertFXLayer::Show(bool now) {
  const bool shown = EditTabPageLayerBase::Show(now);
  UpdateSendControls();
  return shown;
}

void ProgInsertFXLayer::OnSynthEvent13(Q52730::ISection* section) {
  EditTabPageLayerBase::OnSynthEvent13(section);
  UpdateSendControls();
}

// Walks kSends in order with one flag that can only go from true to false. With bus 0 and the
// drum-kit setting off, double mode enables all four bars, and any other mode only the first two.
void ProgInsertFXLayer::UpdateSendControls() {
  if (!program_) return;
  const int32_t bus = GetParamValue(kSectionType, kBusSelect);
  const int32_t mode = GetParamValue(kEditSection, ProgEditLayer::kOscillatorModeId);
  bool on = bus == 0 || bus == 6;
  // The drum-kit setting matters only in drums mode, where it disables all the sends whatever the
  // bus.
  if (GetParamValue(kSectionType, kUseDrumKitSetting) != 0) on = on && mode != ProgEditLayer::kDrums;
  for (size_t i = 0; i < kSends.size(); ++i) {
    // Index 2 is the first OSC2 bar, and the flag stays false for index 3 too. The test stands
    // before the lookup so that a missing bar 2 still switches bar 3 off.
    if (i == 2 && mode != ProgEditLayer::kDouble) on = false;
    CGsvControl* bar = FindControl(kSends[i], 0);
    if (!bar) continue;
    if (on)
      bar->Enable(true);
    else
      bar->Disable(true);
  }
}

void ProgInsertFXLayer::OnParamValueChanged(Q52730::ISection* section, int32_t id) {
  // Called whatever the id, because the bus, the drum-kit setting and the oscillator mode all feed
  // the result, and the mode lies in another section.
  UpdateSendControls();
  const int32_t k = id - kFirstType;
  // Comparing the section keeps an equal id from another section out. Id 0x0A02 gives k = 2 and
  // rebuilds pages 2 and 3; k = 4 rebuilds only page 4. The effect's size is not tested, so the
  // neighbour is also refreshed when a double-size effect is replaced by a smaller one.
  if (section && k >= 0 && k < kEffects && section == GetSection(kSectionType, id)) {
    // A double-size effect in slot k also takes slot k + 1, whose page then shows nothing.
    for (int32_t j = k; j <= k + 1 && j < kEffects; ++j)
      if (EffectEditLayer* page = GetEffectPage(j)) page->RequestRebuild();
    SetRedraw(true);
  }
  EditTabPageLayerBase::OnParamValueChanged(section, id);
}

void ProgInsertFXLayer::OnCurrentSoundChanged(Q52730::IRemoteSynth* model, const uint8_t* bankNumber) {
  // A new sound can change all the effect types at once, so each existing page is asked, before
  // the base class handles the notice.
  for (EffectEditLayer* page : effects_)
    if (page) page->RequestRebuild();
  EditTabPageLayerBase::OnCurrentSoundChanged(model, bankNumber);
}

void ProgInsertFXLayer::GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) {
  progmenu::Fill(out, GetModel(), {1033, 1034});
}
