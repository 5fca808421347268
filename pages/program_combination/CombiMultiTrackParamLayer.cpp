#include "pages/program_combination/CombiMultiTrackParamLayer.h"

#include "controls/CTabControl.h"
#include "controls/XEDropdownList.h"
#include "controls/XEStaticControls.h"
#include "controls/factory/XEControlCreater.h"
#include "editor/XEControlContainer.h"
#include "pages/program_combination/CombiPageMenu.h"
#include "pages/program_combination/LayoutSubPages.h"
#include "pages/program_combination/MultiTrackParamTabPage.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/LayoutTable.h"

namespace {

constexpr const char* kStripImage = "Tab_Low_Combi_TimbreParam";
constexpr const char* kSubPageBackground = "Background_SubTab_Middle";
constexpr int32_t kStripY = 63;
constexpr int32_t kTabWidth = 76;
constexpr int kBodyHeight = 34;
// Drop-down styles: "DropdownList_154X13", "DropdownList_40X13".
constexpr int kWideList = 1;
constexpr int kNarrowList = 8;

CGsvBmp* Bitmap(const char* name) {
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  return repository ? repository->GetBitmap(name) : nullptr;
}

}  // namespace

const CombiMultiTrackParamLayer::Variant CombiMultiTrackParamLayer::kCombination = {
    0, {0x0103, 0x0104, 0x0105}, {1083, 1079, 1080, 1081}};
const CombiMultiTrackParamLayer::Variant CombiMultiTrackParamLayer::kMulti = {
    4, {0x0000, 0x0001, 0x0002}, {1101, 1097, 1098, 1099}};

CombiMultiTrackParamLayer::CombiMultiTrackParamLayer(Q52730::IRemoteSynth* model, const Variant& variant)
    : CombiMultiLayerBase(model, variant.sectionType, variant.sectionType == kMultiSection), variant_(variant) {}

int32_t CombiMultiTrackParamLayer::GetParamId(int item) const {
  return item >= 0 && item < 3 ? variant_.scaleIds[static_cast<size_t>(item)] : -1;
}

bool CombiMultiTrackParamLayer::Attach() {
  BuildScaleGroup();
  BuildLowerTabs();
  return CombiMultiLayerBase::Attach();
}

void CombiMultiTrackParamLayer::BuildScaleGroup() {
  auto* title = new XEControlContainer;
  title->layer = this;
  title->background = Bitmap("Container_Horizontal_1");
  const int w = title->background ? title->background->GetWidth() : 0;
  const int h = title->background ? title->background->GetHeight() : 0;
  title->rect.Set(9, 5, 9 + w, 5 + h);
  AddContainer(title);
  auto* body = new XEControlContainer;
  body->layer = this;
  body->background = Bitmap("Container_Base");
  body->rect.Set(9, 5 + h, 9 + w, 5 + h + kBodyHeight);
  AddContainer(body);

  const auto place = [this](CGsvControl* control, XEControlContainer* box, int32_t id) {
    if (!control) return;
    if (!AddControl(control, false)) {
      control->Destroy();
      delete control;
      return;
    }
    control->SetListener(this);
    control->Show(false);
    box->AddControl(control);
    if (id != -1) {
      BindControlToParam(control, GetSectionType(), id);
      RefreshControl(control, true);
    }
  };
  const XEControlCreater onTitle(title->background, title->rect.left, title->rect.top);
  place(onTitle.CreateLabel(5, 5, "Scale", 50, 13, 1, 0, 1, -1), title, -1);
  const XEControlCreater onBody(body->background, body->rect.left, body->rect.top);
  const struct {
    const char* label;
    int labelX, labelWidth, listX, style;
  } rows[] = {{"Type", 8, 40, 48, kWideList}, {"Key", 258, 30, 288, kNarrowList}, {"Random", 378, 40, 418, kNarrowList}};
  for (int i = 0; i < 3; ++i) {
    place(onBody.CreateLabel(rows[i].labelX, 9, rows[i].label, rows[i].labelWidth, 13, 0, 0, 1, -1), body, -1);
    place(onBody.CreateDropdownList(rows[i].listX, 9, rows[i].style, GetParamId(i)), body, GetParamId(i));
  }
}

void CombiMultiTrackParamLayer::BuildLowerTabs() {
  if (!CreateLowerTabStrip(kStripImage, kStripY, kTabWidth)) return;
  CTabControl* strip = GetLowerTabStrip();
  const CLayoutTable* table = CLayoutTable::GetInstance();
  const bool multi = GetSectionType() == kMultiSection;
  for (int32_t code : variant_.subPageLayouts) {
    const CLayoutItem* layout = table ? table->FindLayer(code) : nullptr;
    if (!layout || !strip) continue;
    CTabPageLayer* sub = multi ? MakeMultiTrackParamPage(GetModel()) : MakePlainSubPage(GetModel());
    sub->SetSectionType(GetSectionType());
    if (!sub->CreateFromLayout(layout, GetWindow(), kSubPageBackground)) {
      delete sub;
      continue;
    }
    strip->AddPage(GetWindow(), sub);
  }
}

void CombiMultiTrackParamLayer::GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) {
  const bool multi = GetSectionType() == kMultiSection;
  combimenu::Fill(out, GetModel(), multi,
                  multi ? std::vector<int32_t>{kPageMenuSeparatorId, 1075, 1078, 1020, 1039} : std::vector<int32_t>{});
}
