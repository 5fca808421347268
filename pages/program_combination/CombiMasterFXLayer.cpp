#include "pages/program_combination/CombiMasterFXLayer.h"

#include <string>

#include "controls/CTabControl.h"
#include "editor/XEControlContainer.h"
#include "model/effects/EffectTables.h"
#include "pages/program_combination/CombiPageMenu.h"
#include "pages/program_combination/EffectEditBoxes.h"
#include "pages/program_combination/EffectEditLayer.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {

constexpr int32_t kCombinationBlock = 0x1F00;
constexpr int32_t kMultiBlock = 0x1E00;
constexpr int kEffectSelectorKind = 2;
constexpr int kEffectSelectorStyle = 9;  // "SoundSelector_LCD_139X13"
constexpr int kChannelDropdown = 5;      // "DropdownList_96X13"

}  // namespace

CombiMultiMasterFXLayer::CombiMultiMasterFXLayer(Q52730::IRemoteSynth* model, int32_t sectionType)
    : EditTabPageLayerBase(model, sectionType),
      block_(sectionType == kMultiSection ? kMultiBlock : kCombinationBlock) {}

CombiMultiMasterFXLayer::~CombiMultiMasterFXLayer() { Destroy(); }

int32_t CombiMultiMasterFXLayer::GetParamId(int item) const {
  if (item == 11) return block_ + kOn2 + kCompanionIdOffset;
  if (item == 12) return block_ + kReturn2 + kCompanionIdOffset;
  if (item < 0 || item > kChannel2 || item == kChainOrder) return -1;
  return block_ + item;
}

bool CombiMultiMasterFXLayer::Attach() {
  BuildSetup();
  BuildChain();
  BuildLowerTabs();
  return EditTabPageLayerBase::Attach();
}

bool CombiMultiMasterFXLayer::Detach() {
  effects_ = {};
  return EditTabPageLayerBase::Detach();
}

void CombiMultiMasterFXLayer::BuildSetup() {
  const int32_t type = GetSectionType();
  quarter_ = pagebox::ImageWidth("Container_Horizontal_1") / 4;
  XEControlContainer* header = pagebox::AddBox(*this, "Container_Horizontal_1", 9, 5);
  pagebox::Place(*this, pagebox::In(header).CreateLabel(5, 5, "MFX SETUP", 150, 13, 1, 0, 1, -1));
  pagebox::AddBox(*this, "Container_Base", 9, 25, 3 * quarter_, 101);
  for (int32_t m = 0; m < 2; ++m) {
    XEControlContainer* slot = pagebox::AddBox(*this, "Container_FxSel", 82, m == 0 ? 28 : 57, 200, 17);
    const XEControlCreater make = pagebox::In(slot);
    const std::string title = "MFX" + std::to_string(m + 1);
    const int32_t on = block_ + kOn1 + m, effect = block_ + kType1 + m;
    pagebox::Place(*this, make.CreateLabel(5, 4, title.c_str(), 70, 13, 2, 0, 1, m == 1 ? GetParamId(11) : -1));
    pagebox::Place(*this, make.CreateCheckBox(36, 2, on, 0), type, on);
    pagebox::Place(*this, make.CreateSoundSelector(51, 2, kEffectSelectorKind, kEffectSelectorStyle, effect, 0), type,
                   effect);
  }
  for (int32_t r = 0; r < 2; ++r) {
    XEControlContainer* box = pagebox::AddBox(*this, "Container_FxKnob", r == 0 ? 303 : 354, 74);
    const XEControlCreater make = pagebox::In(box);
    const int w = box->rect.Width();
    const int32_t id = block_ + kReturn1 + r;
    const std::string title = "Return " + std::to_string(r + 1);
    pagebox::Place(*this, make.CreateLabel(0, 2, title.c_str(), w, 13, 2, 1, 1, r == 1 ? GetParamId(12) : -1));
    pagebox::Place(*this, make.CreateKnob((w - 36) / 2, 13, 0, 127, 0, 0, 2, id, false), type, id);
  }
  // The routing frame around the slots, drawn over them: an outline that leaves the header clear.
  pagebox::AddBox(*this, "Container_MasterFX_Routing", 29, 17);
}

void CombiMultiMasterFXLayer::BuildChain() {
  const int32_t type = GetSectionType();
  XEControlContainer* chain = pagebox::AddBox(*this, "Container_Base", 3 * quarter_ + 10, 25, quarter_ + 1, 101);
  const XEControlCreater make = pagebox::In(chain);
  pagebox::Place(*this, make.CreateLabel(28, 9, "Master FX Chain", 120, 13, 0, 0, 1, -1));
  pagebox::Place(*this, make.CreateCheckBox(10, 7, block_ + kChain, 0), type, block_ + kChain);
  pagebox::Label(*this, make, 10, 27, "Chain Level", 100);
  pagebox::Place(*this, make.CreateValueBar(80, 25, 0, 100, 0, block_ + kChainLevel, false), type,
                 block_ + kChainLevel);
  pagebox::Place(*this, make.CreateLabel(10, 45, "Control Channel", 100, 13, 2, 0, 1, -1));
  pagebox::Label(*this, make, 10, 63, "MFX1", 100);
  pagebox::Place(*this, make.CreateDropdownList(80, 61, kChannelDropdown, block_ + kChannel1), type,
                 block_ + kChannel1);
  pagebox::Label(*this, make, 10, 81, "MFX2", 100);
  pagebox::Place(*this, make.CreateDropdownList(80, 79, kChannelDropdown, block_ + kChannel2), type,
                 block_ + kChannel2);
}

void CombiMultiMasterFXLayer::BuildLowerTabs() {
  if (!CreateLowerTabStrip("Tab_Low_MasterFX", 130, 76)) return;
  CTabControl* strip = GetLowerTabStrip();
  for (int32_t m = 0; m < 2; ++m) {
    auto* page = new EffectEditLayer(GetModel(), GetSectionType(), EffectEditLayer::kFirstMasterEffect + m);
    if (!page->PlaceSubTabFrame(GetWindow())) {
      delete page;
      continue;
    }
    effects_[static_cast<size_t>(m)] = page;
    page->RequestRebuild();
    strip->AddPage(GetWindow(), page);
  }
}

const char* CombiMultiMasterFXLayer::ChainPicture(int* x, int* y) {
  int px = 0, py = 0;
  const char* image = nullptr;
  if (IsDoubleSizeEffect(Value(kType1))) {
    image = kDoubleLine, px = 29, py = 55;  // master effect 1 takes master effect 2's place too
  } else if (Value(kChain) > 0) {
    image = kChainArrow, px = 71, py = 35;
  }
  if (x) *x = px;
  if (y) *y = py;
  return image;
}

void CombiMultiMasterFXLayer::DrawOverlay(CGsvOffscreenContext* offscreen) {
  int x = 0, y = 0;
  const char* name = ChainPicture(&x, &y);
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  CGsvBmp* image = name && repository ? repository->GetBitmap(name) : nullptr;
  if (offscreen && image && image->HasPixels())
    offscreen->DrawBitmap(x, y, image->GetWidth(), image->GetHeight(), image, 0, 0);
}

void CombiMultiMasterFXLayer::OnParamValueChanged(Q52730::ISection* section, int32_t id) {
  if (section && section == GetSection(GetSectionType(), id)) {
    if (id == block_ + kChain) SetRedraw(true);
    if (id == block_ + kType2 && effects_[1]) effects_[1]->RequestRebuild();
    if (id == block_ + kType1) {
      for (EffectEditLayer* page : effects_)
        if (page) page->RequestRebuild();
      SetRedraw(true);
    }
  }
  EditTabPageLayerBase::OnParamValueChanged(section, id);
}

void CombiMultiMasterFXLayer::OnCurrentSoundChanged(Q52730::IRemoteSynth* model, const uint8_t* bankNumber) {
  for (EffectEditLayer* page : effects_)
    if (page) page->RequestRebuild();
  SetRedraw(true);
  EditTabPageLayerBase::OnCurrentSoundChanged(model, bankNumber);
}

void CombiMultiMasterFXLayer::GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) {
  combimenu::Fill(out, GetModel(), GetSectionType() == kMultiSection, {1035, 1036});
}
