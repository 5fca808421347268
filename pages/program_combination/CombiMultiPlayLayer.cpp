/*
 * Builds the play page's controls and turns clicks on its boxes into edit pages. Attach creates
 * the timbre rows, the arpeggiator boxes, the effect box and the lower tabs before the base
 * attaches; selectors, bars, switches and labels go through Place, which adds them to the page and
 * binds those that have a parameter. The combination and the multi share this code, and their ids,
 * section type and modes come from the Variant. Afterwards OnSynthEvent15 applies the program
 * clamp as parameters change, and OnLButtonDown asks BoxTarget where a click leads.
 */
#include "pages/program_combination/CombiMultiPlayLayer.h"

#include <string>

#include "controls/CTabControl.h"
#include "controls/XESoundSelector.h"
#include "controls/XEStaticControls.h"
#include "controls/graphs/CXBCtrlHorizontalValueBar.h"
#include "controls/factory/XEControlCreater.h"
#include "editor/BackgroundLayer.h"
#include "editor/XEControlContainer.h"
#include "pages/program_combination/CombiPageMenu.h"
#include "pages/program_combination/LayoutSubPages.h"
#include "pages/program_combination/MultiTrackParamTabPage.h"
#include "pages/program_combination/PlaySubPages.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControl.h"
#include "toolkit/GsvSwitches.h"

namespace {

constexpr const char* kTextFont = "FontGeneva9";
constexpr uint32_t kTextColour = 0xFF000000;
constexpr int32_t kSystemRtcSection = 11;
// Must match the place of the arpeggiator sub-page in BuildLowerTabs, since GetPageMenuEntries
// compares it with the lower strip's current index.
constexpr int kArpSubTab = 1;

// Selector kinds and styles.
constexpr int kProgramKind = 4;
constexpr int kEffectKind = 2;
constexpr int kPatternKind = 8;
constexpr int kParameterKind = 13;
constexpr int kBoxStyle = 15;
constexpr int kTinyStyle = 16;
constexpr int kEffectStyle = 17;

CGsvBmp* Bitmap(const char* name) {
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  return repository ? repository->GetBitmap(name) : nullptr;
}

// Positions given to the creator count from the box's top left corner: (26, 17) in a box at (550,
// 6) lands at (576, 23).
XEControlCreater FactoryFor(const XEControlContainer* box) {
  return XEControlCreater(box->background, box->rect.left, box->rect.top);
}

}  // namespace

// Two groups are requested for the multi alone, in step with BuildTimbreRows, which fills the
// groups only there. The variant is kept by reference and must outlive the layer, as the two
// global ones do.
CombiMultiPlayLayer::CombiMultiPlayLayer(Q52730::IRemoteSynth* model, const combiplay::Variant& variant)
    : CombiMultiLayerBase(model, variant.sectionType, variant.sectionType == kMultiSection), variant_(variant) {}

bool CombiMultiPlayLayer::Attach() {
  BuildTimbreRows();
  BuildArpeggiatorBoxes();
  BuildEffectBox();
  BuildLowerTabs();
  // Comes last because in the multi it highlights the current track's container, which has to
  // exist by then.
  return CombiMultiLayerBase::Attach();
}

// A width or height of 0 takes the bitmap's size, and stays 0 without a bitmap. The id is what
// OnLButtonDown passes to BoxTarget; -1, used for the timbre rows, leads nowhere.
XEControlContainer* CombiMultiPlayLayer::AddBox(const char* image, int x, int y, int w, int h, int id) {
  auto* box = new XEControlContainer;
  box->layer = this;
  box->id = id;
  box->background = Bitmap(image);
  if (box->background && w == 0) w = box->background->GetWidth();
  if (box->background && h == 0) h = box->background->GetHeight();
  box->rect.Set(x, y, x + w, y + h);
  AddContainer(box);
  return box;
}

// Null is accepted, so a creator's result can be passed straight in. With id -1 the control stays
// unbound, as labels do, and without a box it belongs to no container.
CGsvControl* CombiMultiPlayLayer::Place(CGsvControl* control, int32_t id, XEControlContainer* box) {
  if (!control) return nullptr;
  if (!AddControl(control, false)) {
    control->Destroy();
    delete control;
    return nullptr;
  }
  control->SetListener(this);
  control->Show(false);
  if (box) box->AddControl(control);
  if (id != -1) {
    BindControlToParam(control, GetSectionType(), id);
    // Needs the binding made just before, from which the control learns which parameter to show.
    RefreshControl(control, true);
  }
  return control;
}

void CombiMultiPlayLayer::BuildTimbreRows() {
  const bool multi = GetSectionType() == kMultiSection;
  for (int n = 0; n < combiplay::kTimbres; ++n) {
    const int c = n / kGroupSize, r = n % kGroupSize;
    // Two columns of eight: n = 10 gives c = 1 and r = 2, so the box stands at (279, 36).
    XEControlContainer* box = AddBox("Container_Base", 9 + 270 * c, 6 + 15 * r, 13, 13, -1);
    box->highlightable = multi;
    if (multi) AddToGroup(c, box);
    XEControlCreater make = FactoryFor(box);
    AddTimbreIndicator(make, box, n, 1, 1);
    // No box is passed here or for the bars, so the container holds only the indicator, though
    // positions still count from its corner.
    Place(make.CreateSoundSelector(16, 0, kProgramKind, kBoxStyle, GetParamId(0, n), 0), GetParamId(0, n));
    Place(make.CreateHorizontalValueBar(127, 0, 67, 0, 100, 0, GetParamId(1, n), true), GetParamId(1, n));
    Place(make.CreateHorizontalValueBar(196, 0, 67, 0, 100, 0, GetParamId(2, n), false), GetParamId(2, n));
  }
}

void CombiMultiPlayLayer::BuildArpeggiatorBoxes() {
  const struct {
    const char* label;
    int kind;
  } rows[] = {{"Pat", kPatternKind}, {"Res", kParameterKind}, {"Oct", kParameterKind}};
  for (int k = 0; k < 2; ++k) {
    // The id k doubles as the sub-tab that BoxTarget returns for this box.
    XEControlContainer* box = AddBox("Container_ProgPlay_Overview_ARP", 550, 6 + 60 * k, 0, 0, k);
    const XEControlCreater make = FactoryFor(box);
    const std::string title = std::string("ARP-") + static_cast<char>('A' + k);
    Place(make.CreateStaticTextNamedFont(4, 1, 40, 13, title.c_str(), kTextFont, kTextColour, 0, 0, -1), -1, box);
    const int32_t base = variant_.arpBlocks[k];
    // The rows edit consecutive ids: the combination's second arpeggiator uses 0x0400, 0x0401 and
    // 0x0402.
    for (int i = 0; i < 3; ++i) {
      Place(make.CreateStaticTextNamedFont(4, 18 + 13 * i, 22, 13, rows[i].label, kTextFont, kTextColour, 0, 0, -1));
      Place(make.CreateSoundSelector(26, 17 + 13 * i, rows[i].kind, kTinyStyle, base + i, 0), base + i);
    }
  }
}

void CombiMultiPlayLayer::BuildEffectBox() {
  XEControlContainer* box = AddBox("Container_CombiPlay_FX", 677, 6, 0, 0, 2);
  const XEControlCreater make = FactoryFor(box);
  const auto row = [&](int b, int32_t on, int32_t type) {
    Place(make.CreateSwitch(3, b + 1, "Switch_CheckBox_Medium", 2, on, 0), on);
    Place(make.CreateSoundSelector(14, b, kEffectKind, kEffectStyle, type, 0), type);
  };
  // Insert rows start at 2, 19, 36, 53 and 70, master rows at 89 and 105. BoxTarget divides click
  // heights by the same pitches of 17 and 16, so the two must change together.
  for (int i = 0; i < 5; ++i) row(2 + 17 * i, GetParamId(5, i), GetParamId(3, i));
  for (int i = 0; i < 2; ++i) row(89 + 16 * i, GetParamId(6, i), GetParamId(4, i));
}

void CombiMultiPlayLayer::BuildLowerTabs() {
  const int32_t type = GetSectionType();
  const std::array<int32_t, 4>& codes = variant_.subPageLayouts;
  // Each entry carries its own section type because the fourth sub-page edits section 11, not the
  // page's section.
  BuildLayoutSubPages(*this, variant_.lowerTabImage,
                      {{codes[0], type, type == kMultiSection ? MakeMultiTrackParamPage : MakePlainSubPage},
                       {codes[1], type, MakePlainSubPage},
                       {codes[2], type, MakeAutomationPage},
                       {codes[3], kSystemRtcSection, MakeSystemRTCPage}});
}

// --- clicks, the clamp and the menu ---

bool CombiMultiPlayLayer::OnLButtonDown(CGsvMouse*, int x, int y, uint32_t) {
  KillKeyFocus(nullptr);
  Q52730::IRemoteSynth* model = GetModel();
  if (model && model->GetMode() == variant_.navigationMode) {
    for (XEControlContainer* box : GetContainers()) {
      const CGsvRect& r = box->rect;
      if (x < r.left || x > r.right || y < r.top || y > r.bottom) continue;
      // A click at y = 100 on the effect box, whose top is 6, gives a dy of 94 and so the first
      // master effect. The first box under the point settles the matter, even if it has no target.
      const combiplay::Target t = combiplay::BoxTarget(box->id, y - r.top);
      CTabControl* strip = GetOwningTabControl();
      auto* root = strip ? dynamic_cast<BackgroundLayer*>(strip->GetLayer()) : nullptr;
      if (t.page >= 0 && root) root->ShowPage(variant_.targetMode, t.page, t.subTab);
      break;
    }
  }
  KillKeyFocus(nullptr);
  return true;
}

void CombiMultiPlayLayer::OnSynthEvent15(Q52730::ISection* section, int32_t id) {
  const int32_t type = GetSectionType();
  // Programs sit at the first id of a block and the Status three ids on: for 0x0B00 it is read
  // from 0x0B03. Other blocks also pass this test, and ClampProgram sorts them out.
  if ((id & 0xFF) == 0) {
    const std::optional<int32_t> clamped =
        combiplay::ClampProgram(variant_, id, GetParamValue(type, id), GetParamValue(type, (id & ~0xFF) + 3),
                                GetParamValue(type, variant_.stepSeqSwitch));
    // Written before the base handles the event. A further event caused by this write would find
    // 127, which is not clamped again.
    if (clamped) SetParamValue(type, id, *clamped);
  }
  CombiMultiLayerBase::OnSynthEvent15(section, id);
}

void CombiMultiPlayLayer::GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) {
  const bool multi = GetSectionType() == kMultiSection;
  std::vector<int32_t> entries = {kPageMenuSeparatorId};
  if (multi)
    entries.insert(entries.end(), {1078, 1075, 1020, 1080, 1079});
  else
    entries.push_back(1080);
  // "Copy Arpeggiator..." while the arpeggiator sub-page is shown.
  if (CTabControl* lower = GetLowerTabStrip(); lower && lower->GetCurrentIndex() == kArpSubTab) entries.push_back(1039);
  // The ids are collected first and handed over in one call, so their order above is the order
  // Fill receives.
  combimenu::Fill(out, GetModel(), multi, entries);
}
