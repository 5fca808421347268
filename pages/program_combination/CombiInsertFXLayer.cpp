#include "pages/program_combination/CombiInsertFXLayer.h"

#include <string>

#include "controls/CTabControl.h"
#include "controls/graphs/CXBCtrlFxRoutingGraph.h"
#include "editor/GraphBinders.h"
#include "editor/XEControlContainer.h"
#include "pages/program_combination/CombiPageMenu.h"
#include "pages/program_combination/CombiRoutingGraphLists.h"
#include "pages/program_combination/CombiTrackRoutingPage.h"
#include "pages/program_combination/EffectEditBoxes.h"
#include "pages/program_combination/EffectEditLayer.h"
#include "pages/program_combination/LayoutSubPages.h"

namespace {

using Variant = CombiMultiInsertFXLayerBase::Variant;

constexpr Variant kCombination = {0x1900, 0x0900, 0x14831, 1086, 1087};
constexpr Variant kMulti = {0x1800, 0x0800, 0x14832, 1104, 1105};

// Offsets from the insert effects' block.
constexpr int32_t kOn = 0x05;

constexpr int kEffectSelectorKind = 2;
constexpr int kEffectSelectorStyle = 9;  // "SoundSelector_LCD_139X13"
constexpr int kGraphKind = 1;            // sixteen timbres or tracks
constexpr int kGraphWidth = 695;

}  // namespace

const Variant& CombiMultiInsertFXLayerBase::VariantOf(int32_t sectionType) {
  return sectionType == kMultiSection ? kMulti : kCombination;
}

CombiMultiInsertFXLayerBase::CombiMultiInsertFXLayerBase(Q52730::IRemoteSynth* model, int32_t sectionType)
    : CombiMultiLayerBase(model, sectionType, sectionType == kMultiSection), variant_(VariantOf(sectionType)) {
  // No box of the page stands for a track.
  SetFollowsCurrentTrack(false);
}

CombiMultiInsertFXLayerBase::~CombiMultiInsertFXLayerBase() { Destroy(); }

bool CombiMultiInsertFXLayerBase::Attach() {
  BuildRouting();
  BuildLowerTabs();
  return CombiMultiLayerBase::Attach();
}

bool CombiMultiInsertFXLayerBase::Detach() {
  effects_ = {};
  DeleteBinders(kFxRoutingBinders);
  return CombiMultiLayerBase::Detach();
}

EffectEditLayer* CombiMultiInsertFXLayerBase::GetEffectPage(int k) const {
  return k >= 0 && k < kEffects ? effects_[static_cast<size_t>(k)] : nullptr;
}

std::vector<std::vector<int32_t>> CombiMultiInsertFXLayerBase::RoutingLists() const {
  return CombiRoutingGraphLists(GetSectionType());
}

void CombiMultiInsertFXLayerBase::BuildRouting() {
  const int32_t type = GetSectionType();
  XEControlContainer* header = pagebox::AddBox(*this, "Container_Horizontal_1", 9, 5);
  pagebox::Place(*this, pagebox::In(header).CreateLabel(5, 5, "IFX Routing", 100, 13, 1, 0, 1, -1));
  XEControlContainer* body = pagebox::AddBox(*this, "Container_Base", 9, 25, pagebox::ImageWidth("Container_Base"), 101);
  // The binder drives the graph: it names no parameter and is not bound.
  auto* graph = static_cast<CXBCtrlFxRoutingGraph*>(pagebox::Place(
      *this, pagebox::In(body).CreateFxRoutingGraph(50, 2, kGraphWidth, kGraphKind, variant_.routingGraphId)));
  for (int32_t k = 0; k < kEffects; ++k) {
    XEControlContainer* slot = pagebox::AddBox(*this, "Container_FxSel", 434, 27 + 18 * k, 200, 17);
    const XEControlCreater make = pagebox::In(slot);
    const std::string title = "IFX" + std::to_string(k + 1);
    const int32_t on = variant_.effects + kOn + k, effect = variant_.effects + k;
    pagebox::Place(*this, make.CreateLabel(6, 3, title.c_str(), 70, 13, 2, 0, 1, on + kCompanionIdOffset));
    pagebox::Place(*this, make.CreateCheckBox(36, 2, on, 0), type, on);
    pagebox::Place(*this, make.CreateSoundSelector(51, 2, kEffectSelectorKind, kEffectSelectorStyle, effect, 0), type,
                   effect);
  }
  if (graph) AddGraphBinder(kFxRoutingBinders, new CFxRoutingGraphBinder(this, graph, RoutingLists()));
}

void CombiMultiInsertFXLayerBase::BuildLowerTabs() {
  const int32_t type = GetSectionType();
  if (!BuildLayoutSubPages(*this, "Tab_Low_InsertFX",
                           {{variant_.routingLayout, type, MakeCombiTrackRoutingPage}, {variant_.chainLayout, type, MakePlainSubPage}}))
    return;
  CTabControl* strip = GetLowerTabStrip();
  for (int32_t k = 0; k < kEffects; ++k) {
    auto* page = new EffectEditLayer(GetModel(), type, k);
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

void CombiMultiInsertFXLayerBase::OnParamValueChanged(Q52730::ISection* section, int32_t id) {
  const int32_t k = id - variant_.effects;
  if (section && k >= 0 && k < kEffects && section == GetSection(GetSectionType(), id)) {
    // A double-size effect in slot k also takes slot k + 1, whose page then shows nothing.
    for (int32_t j = k; j <= k + 1 && j < kEffects; ++j)
      if (EffectEditLayer* page = GetEffectPage(j)) page->RequestRebuild();
    SetRedraw(true);
  }
  CombiMultiLayerBase::OnParamValueChanged(section, id);
}

void CombiMultiInsertFXLayerBase::OnCurrentSoundChanged(Q52730::IRemoteSynth* model, const uint8_t* bankNumber) {
  for (EffectEditLayer* page : effects_)
    if (page) page->RequestRebuild();
  CombiMultiLayerBase::OnCurrentSoundChanged(model, bankNumber);
}

void CombiMultiInsertFXLayerBase::OnSectionChanged(Q52730::ISection* section) {
  SetRedraw(true);
  CombiMultiLayerBase::OnSectionChanged(section);
}

void CombiMultiInsertFXLayerBase::GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) {
  combimenu::Fill(out, GetModel(), GetSectionType() == kMultiSection, {1033, 1034});
}
