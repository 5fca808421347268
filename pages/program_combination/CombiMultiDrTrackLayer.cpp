#include "pages/program_combination/CombiMultiDrTrackLayer.h"

#include <typeinfo>

#include "controls/XEDropdownList.h"
#include "controls/XESoundSelector.h"
#include "controls/XEStaticControls.h"
#include "controls/factory/XEControlCreater.h"
#include "controls/graphs/CXBCtrlHorizontalValueBar.h"
#include "controls/graphs/Q87ZoneSlopeBar.h"
#include "editor/XEControlContainer.h"
#include "model/StringConverter.h"
#include "pages/program_combination/CombiMultiCommonRules.h"
#include "pages/program_combination/CombiPageMenu.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvCharEditText.h"
#include "toolkit/GsvOffscreenContext.h"
#include "toolkit/GsvSwitches.h"

namespace {

// Item offsets in the drum track's block (0x0500 combination, 0x0400 multi); -1 for none.
constexpr int32_t kCombinationItems[CombiMultiDrTrackLayer::kItems] = {0x06, 0x05, 0x08, 0x07, 0x00, 0x01,
                                                                       0x09, -1,   0x0B, 0x02, 0x04, 0x03};
constexpr int32_t kMultiItems[CombiMultiDrTrackLayer::kItems] = {0x06, 0x05, 0x08, 0x07, 0x00, 0x01,
                                                                 0x09, 0x0C, 0x0B, 0x02, 0x04, 0x03};
constexpr int kZoneItems = 4;  // items 0-3: top, bottom of the keyboard, then of the velocity zone
constexpr int kTriggerItem = 9;
constexpr int kPatternKind = 10;
constexpr int kPatternStyle = 11;  // "SoundSelector_LCD_154X13"
constexpr int kListStyle = 5;      // "DropdownList_96X13"

CGsvBmp* Bitmap(const char* name) {
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  return repository ? repository->GetBitmap(name) : nullptr;
}

}  // namespace

CombiMultiDrTrackLayer::CombiMultiDrTrackLayer(Q52730::IRemoteSynth* model, int32_t sectionType)
    : CombiMultiLayerBase(model, sectionType, false), base_(sectionType == kMultiSection ? 0x0400 : 0x0500) {
  SetFollowsCurrentTrack(false);
}

int32_t CombiMultiDrTrackLayer::GetParamId(int item) const {
  if (item < 0 || item >= kItems) return -1;
  const int32_t offset = (GetSectionType() == kMultiSection ? kMultiItems : kCombinationItems)[item];
  return offset < 0 ? -1 : base_ + offset;
}

int CombiMultiDrTrackLayer::ZoneIndex(int32_t id) const {
  for (int item = 0; item < kZoneItems; ++item)
    if (id != -1 && GetParamId(item) == id) return item;
  return -1;
}

bool CombiMultiDrTrackLayer::Attach() {
  bars_ = {};
  Build();
  return CombiMultiLayerBase::Attach();
}

bool CombiMultiDrTrackLayer::Detach() {
  bars_ = {};
  return CombiMultiLayerBase::Detach();
}

void CombiMultiDrTrackLayer::Build() {
  const auto place = [this](CGsvControl* control, XEControlContainer* box, int item) -> CGsvControl* {
    if (!control) return nullptr;
    if (!AddControl(control, false)) {
      control->Destroy();
      delete control;
      return nullptr;
    }
    control->SetListener(this);
    control->Show(false);
    if (box) box->AddControl(control);
    if (item >= 0) {
      BindControlToParam(control, GetSectionType(), GetParamId(item));
      RefreshControl(control, true);
    }
    return control;
  };
  const auto box = [this](const char* image, int x, int y, int w, int h) {
    auto* c = new XEControlContainer;
    c->layer = this;
    c->background = Bitmap(image);
    c->rect.Set(x, y, x + w, y + h);
    AddContainer(c);
    return c;
  };
  CGsvBmp* header = Bitmap("Container_Horizontal_1");
  CGsvBmp* base = Bitmap("Container_Base");
  const int hw = header ? header->GetWidth() : 0, hh = header ? header->GetHeight() : 0;
  const int m = (base ? base->GetWidth() : 0) / 4;
  XEControlContainer* title = box("Container_Horizontal_1", 9, 5, hw, hh);
  place(XEControlCreater(header, 9, 5).CreateLabel(5, 5, "Drum Track", 150, 13, 1, 0, 1, -1), title, -1);
  XEControlContainer* body1 = box("Container_Base", 9, 5 + hh, m, 369);
  XEControlContainer* body2 = box("Container_Base", m + 10, 5 + hh, 3 * m + 1, 369);
  const XEControlCreater b1(base, body1->rect.left, body1->rect.top);
  const XEControlCreater b2(base, body2->rect.left, body2->rect.top);
  const auto label = [&](const XEControlCreater& make, XEControlContainer* in, int x, int y, const char* text,
                         int style = 0, int w = 70) { place(make.CreateLabel(x, y, text, w, 13, style, 0, 1, -1), in, -1); };

  label(b1, body1, 10, 5, "Drum Pattern", 2, 100);
  label(b1, body1, 15, 23, "Pattern No");
  place(b1.CreateSoundSelector(28, 38, kPatternKind, kPatternStyle, GetParamId(5), 0), body1, 5);
  label(b1, body1, 15, 59, "Shift");
  place(b1.CreateValueBar(85, 59, -24, 24, 0, GetParamId(6), false), body1, 6);
  if (GetSectionType() == kMultiSection) {
    label(b1, body1, 15, 77, "MIDI In Ch.");
    place(b1.CreateDropdownList(85, 77, kListStyle, GetParamId(7)), body1, 7);
  }
  label(b1, body1, 15, 95, "MIDI Out Ch.");
  place(b1.CreateDropdownList(85, 95, kListStyle, GetParamId(8)), body1, 8);

  label(b2, body2, 10, 5, "Trigger", 2);
  label(b2, body2, 15, 23, "Mode");
  place(b2.CreateDropdownList(85, 23, kListStyle, GetParamId(9)), body2, 9);
  label(b2, body2, 243, 23, "Sync");
  place(b2.CreateSwitch(225, 23, "Switch_CheckBox", 2, GetParamId(10), 0), body2, 10);
  label(b2, body2, 313, 23, "Latch");
  place(b2.CreateSwitch(295, 23, "Switch_CheckBox", 2, GetParamId(11), 0), body2, 11);
  label(b2, body2, 15, 59, "Zone", 2, 100);
  const struct {
    const char* name;
    int y, bottomItem, topItem;
  } zones[] = {{"Keyboard", 77, 1, 0}, {"Velocity", 149, 3, 2}};
  for (const auto& z : zones) {
    label(b2, body2, 15, z.y, z.name);
    label(b2, body2, 85, z.y, "Bottom", 0, 40);
    place(b2.CreateEditTextBySize(125, z.y, 40, 13, GetParamId(z.bottomItem), false), body2, z.bottomItem);
    label(b2, body2, 205, z.y, "Top", 0, 40);
    place(b2.CreateEditTextBySize(245, z.y, 40, 13, GetParamId(z.topItem), false), body2, z.topItem);
  }
  for (int i = 0; i < 2; ++i) {
    Q87ZoneSlopeBar* bar = b2.CreateZoneSlopeBar(240 - m, 100 + 72 * i, kFirstBarId + i, 525);
    if (!bar) continue;
    bar->SetMin(i == 0 ? 0 : 1);
    bar->SetMax(127);
    bars_[static_cast<size_t>(i)] = static_cast<Q87ZoneSlopeBar*>(place(bar, nullptr, -1));
  }
  RefreshAllControls(true);
  UpdateControlStates();
}

void CombiMultiDrTrackLayer::DrawOverlay(CGsvOffscreenContext* offscreen) {
  if (!offscreen) return;
  const struct {
    const char* name;
    int x, y;
  } images[] = {{"Image_Keyboard", 249, 135}, {"Image_VelocityScale_mini", 249, 207}};
  for (const auto& image : images)
    if (CGsvBmp* bmp = Bitmap(image.name))
      offscreen->DrawBitmap({image.x, image.y, image.x + bmp->GetWidth(), image.y + bmp->GetHeight()}, bmp, 0, 0);
}

void CombiMultiDrTrackLayer::UpdateControlStates() {
  const bool waits = GetParamValue(GetSectionType(), GetParamId(kTriggerItem)) > 0;
  for (Q87ZoneSlopeBar* bar : bars_) {
    if (!bar) continue;
    if (waits)
      bar->Enable(true);
    else
      bar->Disable(true);
  }
}

void CombiMultiDrTrackLayer::SetZoneEdge(int32_t id, int32_t value) {
  const int index = ZoneIndex(id);
  if (index < 0) return;
  std::array<int32_t, combicommon::kZoneItems> values{};
  for (int i = 0; i < kZoneItems; ++i) values[static_cast<size_t>(i)] = GetParamValue(GetSectionType(), GetParamId(i));
  SetParamValue(GetSectionType(), id, combicommon::OrderedZoneValue(index, value, values));
}

void CombiMultiDrTrackLayer::OnControlUpdated(CGsvControl* control, Q52730::ISection* section, int32_t id) {
  CombiMultiLayerBase::OnControlUpdated(control, section, id);
  const int index = ZoneIndex(id);
  Q87ZoneSlopeBar* bar = index < 0 ? nullptr : bars_[static_cast<size_t>(index / 2)];
  if (!bar) return;
  const int32_t v = section ? section->GetValue(id) : GetParamValue(GetSectionType(), id);
  bar->SetEdge(index % 2 == 0, v, true);
}

void CombiMultiDrTrackLayer::OnControlTextEntered(CGsvControl* control, const void* data) {
  if (!control) return;
  if (typeid(*control) == typeid(Q87ZoneSlopeBar)) {
    const int k = control->GetId() - kFirstBarId;
    if ((k != 0 && k != 1) || !data) return;
    const auto* report = static_cast<const CZoneSlopeReport*>(data);
    if (report->part == 1) SetZoneEdge(GetParamId(2 * k), report->value);
    if (report->part == 0) SetZoneEdge(GetParamId(2 * k + 1), report->value);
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
  // A whole number held to the range, else the value whose text it is (a note name); any other
  // text writes nothing.
  const std::optional<int32_t> n = combicommon::TypedValue(text, row.minimum, row.maximum, row.converter);
  if (n) SetZoneEdge(binding.id, *n);
  RefreshControl(control, true);
}

void CombiMultiDrTrackLayer::OnControlValueChanged(CGsvControl* control, int value) {
  const Binding binding = FindControlBinding(control);
  if (control && binding.section && ZoneIndex(binding.id) >= 0) {
    SetZoneEdge(binding.id, value);
    return;
  }
  CombiMultiLayerBase::OnControlValueChanged(control, value);
}

void CombiMultiDrTrackLayer::GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) {
  const bool multi = GetSectionType() == kMultiSection;
  combimenu::Fill(out, GetModel(), multi,
                  multi ? std::vector<int32_t>{1040} : std::vector<int32_t>{kPageMenuSeparatorId, 1040});
}
