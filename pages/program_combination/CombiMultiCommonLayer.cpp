#include "pages/program_combination/CombiMultiCommonLayer.h"

#include <typeinfo>

#include "controls/CTabControl.h"
#include "controls/XEDropdownList.h"
#include "controls/XEStaticControls.h"
#include "controls/factory/XEControlCreater.h"
#include "controls/graphs/Q87ZoneSlopeBar.h"
#include "editor/XEControlContainer.h"
#include "model/StringConverter.h"
#include "pages/program_combination/CombiPageMenu.h"
#include "pages/program_combination/LayoutSubPages.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvCharEditText.h"
#include "toolkit/GsvOffscreenContext.h"
#include "toolkit/GsvSwitches.h"

namespace {

constexpr int kTitleStyle = 1;
constexpr int kLabelStyle = 0;
constexpr int kNarrowList = 8;  // "DropdownList_40X13"
constexpr int kBarWidth = 525;
constexpr int kBarY[combicommon::kBars] = {9, 19, 54, 64};
constexpr const char* kBarLabels[combicommon::kBars] = {"A", "B", "A", "B"};
// The offset of each zone item in its arpeggiator's block, and the arpeggiator (0 A, 1 B).
constexpr int32_t kZoneOffsets[combicommon::kZoneItems] = {0x0B, 0x0C, 0x0B, 0x0C, 0x0D, 0x0E, 0x0D, 0x0E};
constexpr int kZoneArp[combicommon::kZoneItems] = {0, 0, 1, 1, 0, 0, 1, 1};
// The hidden fields, bottom before top of each bar.
constexpr int kHiddenOrder[combicommon::kZoneItems] = {32, 31, 34, 33, 36, 35, 38, 37};

CGsvBmp* Bitmap(const char* name) {
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  return repository ? repository->GetBitmap(name) : nullptr;
}

int ImageHeight(const char* name) {
  CGsvBmp* bmp = Bitmap(name);
  return bmp ? bmp->GetHeight() : 0;
}

XEControlCreater FactoryFor(const XEControlContainer* box) {
  return XEControlCreater(box->background, box->rect.left, box->rect.top);
}

}  // namespace

CombiMultiCommonLayer::CombiMultiCommonLayer(Q52730::IRemoteSynth* model, int32_t sectionType)
    : CombiMultiLayerBase(model, sectionType, false),
      firstBlock_(sectionType == kMultiSection ? 0x0800 : 0x0900),
      arpBlocks_(sectionType == kMultiSection ? std::array<int32_t, 2>{0x0200, 0x0300}
                                              : std::array<int32_t, 2>{0x0300, 0x0400}) {
  for (int i = 0; i < combicommon::kZoneItems; ++i)
    zoneIds_[static_cast<size_t>(i)] = arpBlocks_[static_cast<size_t>(kZoneArp[i])] + kZoneOffsets[i];
  // The current track is chosen here, never shown.
  SetFollowsCurrentTrack(false);
}

int32_t CombiMultiCommonLayer::GetParamId(int item, int index) const {
  if (item == 0) return index >= 0 && index < kTimbres ? firstBlock_ + 0x100 * index + 0x09 : -1;
  if (item == 1) return index == 0 || index == 1 ? arpBlocks_[0] + 0x0A + 0x100 * index : -1;
  const int zone = item - combicommon::kFirstZoneItem;
  return zone >= 0 && zone < combicommon::kZoneItems ? zoneIds_[static_cast<size_t>(zone)] : -1;
}

// --- building ---

bool CombiMultiCommonLayer::Attach() {
  BuildAssignGroup();
  BuildScanZoneGroup();
  BuildLowerTabs();
  return CombiMultiLayerBase::Attach();
}

bool CombiMultiCommonLayer::Detach() {
  bars_ = {};
  return CombiMultiLayerBase::Detach();
}

XEControlContainer* CombiMultiCommonLayer::AddBox(const char* image, int x, int y, int w, int h) {
  auto* box = new XEControlContainer;
  box->layer = this;
  box->background = Bitmap(image);
  box->rect.Set(x, y, x + w, y + h);
  AddContainer(box);
  return box;
}

CGsvControl* CombiMultiCommonLayer::Place(CGsvControl* control, XEControlContainer* box, int32_t id, bool bind) {
  if (!control) return nullptr;
  if (!AddControl(control, false)) {
    control->Destroy();
    delete control;
    return nullptr;
  }
  control->SetListener(this);
  control->Show(false);
  if (box) box->AddControl(control);
  if (bind && id != -1) {
    BindControlToParam(control, GetSectionType(), id);
    RefreshControl(control, true);
  }
  return control;
}

void CombiMultiCommonLayer::BuildAssignGroup() {
  const int h = ImageHeight("Container_Horizontal_1");
  XEControlContainer* title = AddBox("Container_Horizontal_1", 9, 5, 242, h);
  Place(FactoryFor(title).CreateLabel(5, 5, "ARP Assign", 150, 13, kTitleStyle, 0, 1, -1), title, -1);
  XEControlContainer* run = AddBox("Container_Base", 9, h + 5, 242, 18);
  const XEControlCreater onRun = FactoryFor(run);
  Place(onRun.CreateLabel(5, 2, "Arpeggiator Run", 150, 13, kLabelStyle, 0, 1, -1), run, -1);
  for (int k = 0; k < 2; ++k) {
    Place(onRun.CreateLabel(141 + 61 * k, 3, k == 0 ? "A" : "B", 20, 13, kLabelStyle, 0, 1, -1), run, -1);
    Place(onRun.CreateCheckBox(121 + 61 * k, 3, GetParamId(1, k), 0), run, GetParamId(1, k));
  }
  AddBox("Container_Base", 9, h + 24, 242, 82);
  for (int t = 0; t < kTimbres; ++t) {
    XEControlContainer* cell = AddBox("Container_Base", 12 + 60 * (t / 4), h + 31 + 18 * (t % 4), 14, 16);
    XEControlCreater make = FactoryFor(cell);
    AddTimbreIndicator(make, cell, t, 0, 2);
    Place(make.CreateDropdownList(14, 0, kNarrowList, GetParamId(0, t)), cell, GetParamId(0, t));
  }
}

void CombiMultiCommonLayer::BuildScanZoneGroup() {
  const int h = ImageHeight("Container_Horizontal_1");
  XEControlContainer* title = AddBox("Container_Horizontal_1", 254, 5, 553, h);
  Place(FactoryFor(title).CreateLabel(5, 5, "ARP Scan Zone", 548, 13, kTitleStyle, 0, 1, -1), title, -1);
  XEControlContainer* body = AddBox("Container_Base", 254, 25, 553, 101);
  const XEControlCreater make = FactoryFor(body);
  for (int k = 0; k < combicommon::kBars; ++k) {
    Place(make.CreateLabel(7, kBarY[k] - 4, kBarLabels[k], 10, 13, kLabelStyle, 0, 0, -1), body, -1);
    Q87ZoneSlopeBar* bar = make.CreateZoneSlopeBar(17, kBarY[k], kFirstBarId + k, kBarWidth);
    if (!bar) continue;
    // Keys run from 0, velocities from 1.
    bar->SetMin(k < 2 ? 0 : 1);
    bar->SetMax(127);
    bars_[static_cast<size_t>(k)] = static_cast<Q87ZoneSlopeBar*>(Place(bar, body, -1, false));
  }
  // Hidden fields off the page carry the zone parameters to OnControlUpdated: drivers, which no
  // refresh shows, so no click or key focus reaches them.
  for (int item : kHiddenOrder) {
    const int32_t id = GetParamId(item);
    CGsvControl* field = make.CreateEditTextBySize(1000, 1000, 40, 13, id, false);
    if (!field) continue;
    field->MoveTo(1000, 1000, false);
    if (!Place(field, nullptr, id)) continue;
    MarkDriver(field);
    field->Hide(false);
  }
}

void CombiMultiCommonLayer::BuildLowerTabs() {
  const int32_t type = GetSectionType();
  if (type == kMultiSection)
    BuildLayoutSubPages(*this, "Tab_Low_Combi_Common", {{1102, type, MakePlainSubPage}, {1103, type, MakePlainSubPage}});
  else
    BuildLayoutSubPages(*this, "Tab_Low_Combi_Common", {{1084, type, MakePlainSubPage}, {1085, type, MakePlainSubPage}});
}

void CombiMultiCommonLayer::DrawOverlay(CGsvOffscreenContext* offscreen) {
  if (!offscreen) return;
  const struct {
    const char* name;
    int x, y;
  } images[] = {{"Image_Keyboard", 270, 54}, {"Image_VelocityScale_mini", 270, 109}};
  for (const auto& image : images) {
    CGsvBmp* bmp = Bitmap(image.name);
    if (!bmp) continue;
    const CGsvRect r{image.x, image.y, image.x + bmp->GetWidth(), image.y + bmp->GetHeight()};
    offscreen->DrawBitmap(r, bmp, 0, 0);
  }
}

// --- the scan zones ---

void CombiMultiCommonLayer::SetScanZoneValue(int32_t id, int32_t value) {
  const int index = ZoneIndex(id);
  if (index < 0) return;
  std::array<int32_t, combicommon::kZoneItems> values{};
  for (size_t i = 0; i < values.size(); ++i) values[i] = GetParamValue(GetSectionType(), zoneIds_[i]);
  SetParamValue(GetSectionType(), id, combicommon::OrderedZoneValue(index, value, values));
}

void CombiMultiCommonLayer::OnControlUpdated(CGsvControl* control, Q52730::ISection* section, int32_t id) {
  CombiMultiLayerBase::OnControlUpdated(control, section, id);
  const int index = ZoneIndex(id);
  Q87ZoneSlopeBar* bar = index < 0 ? nullptr : bars_[static_cast<size_t>(index / 2)];
  if (!bar) return;
  // The fields show text; the value is the parameter's.
  const int32_t v = section ? section->GetValue(id) : GetParamValue(GetSectionType(), id);
  bar->SetEdge(index % 2 == 0, v, true);
}

void CombiMultiCommonLayer::OnControlTextEntered(CGsvControl* control, const void* data) {
  if (!control) return;
  const int32_t cid = control->GetId();
  if (typeid(*control) == typeid(Q87ZoneSlopeBar)) {
    const int k = cid - kFirstBarId;
    if (k < 0 || k >= combicommon::kBars || !data) return;
    const auto* report = static_cast<const CZoneSlopeReport*>(data);
    // Only the zone's own ends move; the slopes follow them.
    if (report->part == 1) SetScanZoneValue(zoneIds_[static_cast<size_t>(2 * k)], report->value);
    if (report->part == 0) SetScanZoneValue(zoneIds_[static_cast<size_t>(2 * k + 1)], report->value);
    return;
  }
  if (typeid(*control) != typeid(CGsvCtrlCharEditText)) {
    CombiMultiLayerBase::OnControlTextEntered(control, data);
    return;
  }
  const Binding binding = FindControlBinding(control);
  CParamRow row;
  if (ZoneIndex(binding.id) < 0 || !data || !binding.section || !binding.section->GetParamInfo(binding.id, row)) return;
  const char* text = static_cast<const char*>(data);
  // A number as it is, held to the parameter's range (key 0 is C-1), else the value whose text
  // it is (a note name); other text writes nothing.
  const std::optional<int32_t> n = combicommon::TypedValue(text, row.minimum, row.maximum, row.converter);
  if (n) SetScanZoneValue(binding.id, *n);
  RefreshControl(control, true);
}

void CombiMultiCommonLayer::OnControlValueChanged(CGsvControl* control, int value) {
  const Binding binding = FindControlBinding(control);
  if (control && ZoneIndex(binding.id) >= 0 && binding.section) {
    SetScanZoneValue(binding.id, value);
    return;
  }
  CombiMultiLayerBase::OnControlValueChanged(control, value);
}

void CombiMultiCommonLayer::GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) {
  const bool multi = GetSectionType() == kMultiSection;
  combimenu::Fill(out, GetModel(), multi,
                  multi ? std::vector<int32_t>{kPageMenuSeparatorId, 1075, 1078, 1020, 1039} : std::vector<int32_t>{1039});
}
