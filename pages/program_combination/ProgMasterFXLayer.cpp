/*
 * Lays out the master effects page and keeps its path picture and the two effect edit pages
 * current. Attach places the controls and the lower tabs before the base class attaches, and
 * Detach drops the page pointers. The picture is not stored: DrawOverlay asks ChainPicture for it
 * on each draw, which chooses from the current effect type and chain switch. A change of type,
 * chain or sound therefore only has to request a redraw or a page rebuild, and does so before
 * passing the notice to the base class.
 */
#include "pages/program_combination/ProgMasterFXLayer.h"

#include <string>

#include "controls/CTabControl.h"
#include "editor/XEControlContainer.h"
#include "model/effects/EffectTables.h"
#include "pages/program_combination/EffectEditBoxes.h"
#include "pages/program_combination/EffectEditLayer.h"
#include "pages/program_combination/ProgPageMenu.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {

constexpr int32_t kFirstOn = 0x1002;
constexpr int32_t kFirstReturn = 0x1004;
constexpr int32_t kChainLevel = 0x1008;
constexpr int kEffectSelectorKind = 2;
constexpr int kEffectSelectorStyle = 9;  // "SoundSelector_LCD_139X13"

}  // namespace

ProgMasterFXLayer::ProgMasterFXLayer(Q52730::IRemoteSynth* model) : EditTabPageLayerBase(model, kSectionType) {}

// Called here and not left to the base destructor, where virtual calls would no longer reach this
// class's Detach.
ProgMasterFXLayer::~ProgMasterFXLayer() { Destroy(); }

bool ProgMasterFXLayer::Attach() {
  BuildPage();
  BuildLowerTabs();
  return EditTabPageLayerBase::Attach();
}

bool ProgMasterFXLayer::Detach() {
  effects_ = {};
  return EditTabPageLayerBase::Detach();
}

void ProgMasterFXLayer::BuildPage() {
  const int wh = pagebox::ImageWidth("Container_Horizontal_1");
  // The layout follows the header picture's width. A width of 798, for example, gives a quarter of
  // 199: the setup box runs from 9 to 606, and the chain box from 607 to 807, level with the
  // header's right edge.
  const int quarter = wh / 4;
  XEControlContainer* header = pagebox::AddBox(*this, "Container_Horizontal_1", 9, 5, wh);
  pagebox::Place(*this, pagebox::In(header).CreateLabel(5, 5, "MFX SETUP", 150, 13, 1, 0, 1, -1));
  pagebox::AddBox(*this, "Container_Base", 9, 25, 3 * quarter, 101);
  for (int32_t m = 0; m < 2; ++m) {
    XEControlContainer* slot = pagebox::AddBox(*this, "Container_FxSel", 102, m == 0 ? 28 : 57, 200, 17);
    const XEControlCreater make = pagebox::In(slot);
    const std::string title = "MFX" + std::to_string(m + 1);
    const int32_t on = kFirstOn + m, type = kMfx1Type + m;
    pagebox::Place(*this, make.CreateLabel(6, 3, title.c_str(), 70, 13, 2, 0, 1, m == 1 ? on + kCompanionIdOffset : -1));
    pagebox::Place(*this, make.CreateCheckBox(36, 2, on, 0), kSectionType, on);
    pagebox::Place(*this, make.CreateSoundSelector(51, 2, kEffectSelectorKind, kEffectSelectorStyle, type, 0),
                   kSectionType, type);
  }
  for (int32_t r = 0; r < 2; ++r) {
    XEControlContainer* box = pagebox::AddBox(*this, "Container_FxKnob", r == 0 ? 323 : 374, 74);
    const XEControlCreater make = pagebox::In(box);
    // The box is placed without a given size, so its width is read back to centre the label and
    // the knob. A width of 50 would put the knob at x = 7.
    const int w = box->rect.Width();
    const int32_t id = kFirstReturn + r;
    const std::string title = "Return " + std::to_string(r + 1);
    pagebox::Place(*this, make.CreateLabel(0, 2, title.c_str(), w, 13, 2, 1, 1, r == 1 ? id + kCompanionIdOffset : -1));
    pagebox::Place(*this, make.CreateKnob((w - 36) / 2, 13, 0, 127, 0, 0, 2, id, false), kSectionType, id);
  }
  // The routing frame around the slots, drawn over them: an outline that leaves the header clear.
  pagebox::AddBox(*this, "Container_MasterFX_Routing", 49, 17);
  XEControlContainer* chain = pagebox::AddBox(*this, "Container_Base", 3 * quarter + 10, 25, quarter + 1, 101);
  const XEControlCreater make = pagebox::In(chain);
  pagebox::Label(*this, make, 28, 9, "Master FX Chain", 120);
  pagebox::Place(*this, make.CreateCheckBox(10, 7, kChain, 0), kSectionType, kChain);
  pagebox::Label(*this, make, 10, 27, "Chain Level", 100);
  pagebox::Place(*this, make.CreateValueBar(80, 25, 0, 127, 0, kChainLevel, false), kSectionType, kChainLevel);
}

void ProgMasterFXLayer::BuildLowerTabs() {
  if (!CreateLowerTabStrip("Tab_Low_MasterFX", 130, 76)) return;
  CTabControl* strip = GetLowerTabStrip();
  for (int32_t m = 0; m < 2; ++m) {
    // The edit page is numbered from kFirstMasterEffect, while effects_ is indexed from 0.
    auto* page = new EffectEditLayer(GetModel(), kSectionType, EffectEditLayer::kFirstMasterEffect + m);
    // A page that gets no frame never reaches the strip, so it is deleted here and its entry stays
    // null. The other page is still tried.
    if (!page->PlaceSubTabFrame(GetWindow())) {
      delete page;
      continue;
    }
    effects_[static_cast<size_t>(m)] = page;
    page->RequestRebuild();
    strip->AddPage(GetWindow(), page);
  }
}

// The double-size test comes first, so with such an effect in slot 1 the line is returned even
// when the chain is on. With neither case the result is null and the position 0, 0. Either pointer
// may be null.
const char* ProgMasterFXLayer::ChainPicture(int* x, int* y) {
  int px = 0, py = 0;
  const char* image = nullptr;
  if (IsDoubleSizeEffect(GetParamValue(kSectionType, kMfx1Type))) {
    image = kDoubleLine, px = 49, py = 55;  // master effect 1 takes master effect 2's place too
  } else if (GetParamValue(kSectionType, kChain) > 0) {
    image = kChainArrow, px = 91, py = 35;
  }
  if (x) *x = px;
  if (y) *y = py;
  return image;
}

void ProgMasterFXLayer::DrawOverlay(CGsvOffscreenContext* offscreen) {
  int x = 0, y = 0;
  const char* name = ChainPicture(&x, &y);
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  CGsvBmp* image = name && repository ? repository->GetBitmap(name) : nullptr;
  // Drawn at the picture's own size. Nothing is drawn when there is no picture for the current
  // values or its bitmap can't be found or has no pixels.
  if (offscreen && image && image->HasPixels())
    offscreen->DrawBitmap(x, y, image->GetWidth(), image->GetHeight(), image, 0, 0);
}

void ProgMasterFXLayer::OnParamValueChanged(Q52730::ISection* section, int32_t id) {
  // Changes from another section with an equal id skip this block but still reach the base class.
  if (section && section == GetSection(kSectionType, id)) {
    if (id == kChain) SetRedraw(true);
    // The type of effect 2 has no part in ChainPicture, so its own page is rebuilt without a
    // redraw here.
    if (id == kMfx2Type && effects_[1]) effects_[1]->RequestRebuild();
    if (id == kMfx1Type) {
      // Effect 1 may gain or lose its double size, which changes what slot 2 holds as well as the
      // picture. Both pages are rebuilt and the page is redrawn.
      for (EffectEditLayer* page : effects_)
        if (page) page->RequestRebuild();
      SetRedraw(true);
    }
  }
  EditTabPageLayerBase::OnParamValueChanged(section, id);
}

void ProgMasterFXLayer::OnCurrentSoundChanged(Q52730::IRemoteSynth* model, const uint8_t* bankNumber) {
  // A new sound can change both types and the chain switch together, so both pages and the picture
  // are refreshed without comparing values.
  for (EffectEditLayer* page : effects_)
    if (page) page->RequestRebuild();
  SetRedraw(true);
  EditTabPageLayerBase::OnCurrentSoundChanged(model, bankNumber);
}

void ProgMasterFXLayer::GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) {
  progmenu::Fill(out, GetModel(), {1035, 1036});
}
