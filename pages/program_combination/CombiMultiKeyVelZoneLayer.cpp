#include "pages/program_combination/CombiMultiKeyVelZoneLayer.h"

#include <string>
#include <typeinfo>

#include "controls/CMMPCtrlFlash.h"
#include "controls/XEDropdownList.h"
#include "controls/XEStaticControls.h"
#include "controls/factory/XEControlCreater.h"
#include "controls/graphs/Q87ZoneSlopeBar.h"
#include "editor/XEControlContainer.h"
#include "model/StringConverter.h"
#include "pages/program_combination/CombiMultiCommonRules.h"
#include "pages/program_combination/CombiPageMenu.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvCharEditText.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {

constexpr uint32_t kNoteOn = 0x90;
constexpr int kNarrowList = 8;  // "DropdownList_40X13"
constexpr int kColumnX = 81;
constexpr int kColumnStep = 45;

// One part of the page: the key zones or the velocity zones.
struct Part {
  const char* rows[4];
  int32_t numbers[4];  // the row's parameter number in the timbre's block
  int rowTop;
  int frameTop, frameHeight;
  const char* frameLabel;
  int labelY;
  int barTop;
  int32_t firstBarId;
  int minimum;
};

const Part kKeyPart = {{"Top Key", "Bottom Key", "Top Slope", "Bottom Slope"}, {0x23, 0x26, 0x24, 0x25}, 26, 98, 115,
                       "Key", 43, 102, 0x20000, 0};
const Part kVelocityPart = {{"Top Velocity", "Bottom Velocity", "Top Slope", "Bottom Slope"},
                            {0x27, 0x2A, 0x28, 0x29}, 217, 289, 104, "Velocity", 37, 293, 0x30000, 1};

CGsvBmp* Bitmap(const char* name) {
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  return repository ? repository->GetBitmap(name) : nullptr;
}

}  // namespace

CombiMultiKeyVelZoneLayer::CombiMultiKeyVelZoneLayer(Q52730::IRemoteSynth* model, int32_t sectionType)
    : CombiMultiLayerBase(model, sectionType, sectionType == kMultiSection),
      firstBlock_(sectionType == kMultiSection ? 0x0800 : 0x0900) {}

Q87ZoneSlopeBar* CombiMultiKeyVelZoneLayer::GetBar(bool velocity, int t) const {
  if (t < 0 || t >= kTimbres) return nullptr;
  return (velocity ? velocityBars_ : keyBars_)[static_cast<size_t>(t)];
}

int CombiMultiKeyVelZoneLayer::SlopeList(bool velocity, int t, combizone::End end) {
  if (t < 0 || t >= kTimbres || (end != combizone::kTopSlope && end != combizone::kBottomSlope)) return -1;
  return 2 * ((velocity ? kTimbres : 0) + t) + (end == combizone::kTopSlope ? 0 : 1);
}

// --- building ---

bool CombiMultiKeyVelZoneLayer::Attach() {
  keyBars_ = {};
  velocityBars_ = {};
  fields_.clear();
  const bool multi = GetSectionType() == kMultiSection;
  // The timbre headers, each with the large indicator centred in it.
  for (int t = 0; t < kTimbres; ++t) {
    auto* header = new XEControlContainer;
    header->layer = this;
    header->background = Bitmap("Container_KeyZone_Timbre");
    const int w = header->background ? header->background->GetWidth() : 43;
    const int h = header->background ? header->background->GetHeight() : 20;
    header->rect.Set(88 + kColumnStep * t, 5, 88 + kColumnStep * t + w, 5 + h);
    header->highlightable = multi;
    AddContainer(header);
    AddToGroup(t / 8, header);
    XEControlCreater make(header->background, header->rect.left, header->rect.top);
    AddTimbreIndicator(make, header, t, (w - 42) / 2, 4, IndicatorSize::kLarge);
  }
  BuildPart(false);
  BuildPart(true);
  RefreshAllControls(true);
  if (Q52730::IRemoteSynth* model = GetModel()) midiSink_ = model->AddMIDISink(this);
  return CombiMultiLayerBase::Attach();
}

bool CombiMultiKeyVelZoneLayer::Detach() {
  if (midiSink_ && GetModel()) GetModel()->RemoveMIDISink(this);
  midiSink_ = false;
  keyBars_ = {};
  velocityBars_ = {};
  fields_.clear();
  return CombiMultiLayerBase::Detach();
}

void CombiMultiKeyVelZoneLayer::BuildPart(bool velocity) {
  const Part& part = velocity ? kVelocityPart : kKeyPart;
  const auto place = [this](CGsvControl* control, XEControlContainer* box, int32_t id) -> CGsvControl* {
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
      RefreshControl(control, true);
    }
    return control;
  };
  const auto box = [this](const char* image, int x, int y, int w, int h) {
    auto* c = new XEControlContainer;
    c->layer = this;
    c->background = Bitmap(image);
    if (c->background && w == 0) w = c->background->GetWidth();
    if (c->background && h == 0) h = c->background->GetHeight();
    c->rect.Set(x, y, x + w, y + h);
    AddContainer(c);
    return c;
  };
  if (!velocity) {
    XEControlContainer* title = box("Container_Horizontal_1", 9, 5, 78, 0);
    place(XEControlCreater(title->background, 9, 5).CreateLabel(5, 5, "K/V Zone", 60, 13, 1, 0, 1, -1), title, -1);
  }
  for (int r = 0; r < 4; ++r) {
    XEControlContainer* row = box("Container_HorizontalBar", 9, part.rowTop + 18 * r, 0, 0);
    // The multi's key rows may be framed too; the velocity rows never are.
    row->highlightable = !velocity && GetSectionType() == kMultiSection;
    const XEControlCreater make(row->background, row->rect.left, row->rect.top);
    place(make.CreateLabel(8, 2, part.rows[r], 81, 13, 0, 0, 1, -1), row, -1);
    for (int t = 0; t < kTimbres; ++t) {
      const int32_t id = GetTimbreParamBase(t) + part.numbers[r];
      CGsvControl* field = nullptr;
      if (r < 2) {
        field = make.CreateEditTextBySize(kColumnX + kColumnStep * t, 2, 40, 13, id, false);
      } else if (XEDropdownList* list = make.CreateDropdownList(kColumnX + kColumnStep * t, 2, kNarrowList, id)) {
        const combizone::End end = r == 2 ? combizone::kTopSlope : combizone::kBottomSlope;
        list->SetItemEnables(slopeEnables_[static_cast<size_t>(SlopeList(velocity, t, end))].data(), 16);
        field = list;
      }
      if (CGsvControl* placed = place(field, row, id); placed && r < 2) fields_.push_back(placed);
    }
  }
  XEControlContainer* frame = box("Container_Base", 9, part.frameTop, 0, part.frameHeight);
  const XEControlCreater onFrame(frame->background, frame->rect.left, frame->rect.top);
  place(onFrame.CreateLabel(0, part.labelY, part.frameLabel, 46, 13, 2, 1, 0, -1), frame, -1);
  place(onFrame.CreateLabel(0, part.labelY + 16, "Zone", 46, 13, 2, 1, 0, -1), frame, -1);
  const XEControlCreater onPage(GetBackgroundBitmap(), 0, 0);
  for (int t = 0; t < kTimbres; ++t) {
    Q87ZoneSlopeBar* bar = onPage.CreateZoneSlopeBar(55, part.barTop + 5 * t, part.firstBarId + t, 0);
    if (!bar) continue;
    bar->SetMin(part.minimum);
    bar->SetMax(127);
    (velocity ? velocityBars_ : keyBars_)[static_cast<size_t>(t)] = static_cast<Q87ZoneSlopeBar*>(place(bar, nullptr, -1));
  }
}

void CombiMultiKeyVelZoneLayer::DrawOverlay(CGsvOffscreenContext* offscreen) {
  if (!offscreen) return;
  const struct {
    const char* name;
    int x, y;
  } images[] = {{"Image_Keyboard_Big", 55, 183}, {"Image_VelocityScale", 55, 373}};
  for (const auto& image : images) {
    CGsvBmp* bmp = Bitmap(image.name);
    if (!bmp) continue;
    offscreen->DrawBitmap({image.x, image.y, image.x + bmp->GetWidth(), image.y + bmp->GetHeight()}, bmp, 0, 0);
  }
}

// --- the zones ---

combizone::Zone CombiMultiKeyVelZoneLayer::ReadZone(int t, bool velocity) {
  const int32_t first = GetTimbreParamBase(t) + (velocity ? combizone::kFirstVelocityNumber : combizone::kFirstKeyNumber);
  const int32_t type = GetSectionType();
  return {GetParamValue(type, first), GetParamValue(type, first + 1), GetParamValue(type, first + 2),
          GetParamValue(type, first + 3)};
}

void CombiMultiKeyVelZoneLayer::SetZoneValue(int32_t id, int32_t value, bool fromField) {
  int t = 0;
  bool velocity = false;
  combizone::End end = combizone::kTop;
  if (!combizone::ParseZoneId(firstBlock_, id, &t, &velocity, &end)) return;
  const combizone::SlopeTable& table = velocity ? combizone::kVelocitySlopes : combizone::kKeySlopes;
  SetParamValue(GetSectionType(), id, combizone::ZoneValue(table, ReadZone(t, velocity), end, value, fromField));
}

void CombiMultiKeyVelZoneLayer::OnControlUpdated(CGsvControl* control, Q52730::ISection* section, int32_t id) {
  CombiMultiLayerBase::OnControlUpdated(control, section, id);
  int t = 0;
  bool velocity = false;
  combizone::End end = combizone::kTop;
  if (!combizone::ParseZoneId(firstBlock_, id, &t, &velocity, &end)) return;
  Q87ZoneSlopeBar* bar = GetBar(velocity, t);
  UpdateSlopeEnables(t, velocity);
  if (!bar) return;
  const combizone::SlopeTable& table = velocity ? combizone::kVelocitySlopes : combizone::kKeySlopes;
  const combizone::Zone z = ReadZone(t, velocity);
  switch (end) {
    case combizone::kTop:
      bar->SetZoneTop(z.top, true);
      bar->SetSlopeTop(z.top - combizone::SlopeWidth(table, z.topSlope), true);
      break;
    case combizone::kTopSlope: bar->SetSlopeTop(z.top - combizone::SlopeWidth(table, z.topSlope), true); break;
    case combizone::kBottomSlope:
      bar->SetSlopeBottom(z.bottom + combizone::SlopeWidth(table, z.bottomSlope), true);
      break;
    case combizone::kBottom:
      bar->SetZoneBottom(z.bottom, true);
      bar->SetSlopeBottom(z.bottom + combizone::SlopeWidth(table, z.bottomSlope), true);
      break;
  }
}

void CombiMultiKeyVelZoneLayer::UpdateSlopeEnables(int t, bool velocity) {
  const combizone::SlopeTable& table = velocity ? combizone::kVelocitySlopes : combizone::kKeySlopes;
  const combizone::Zone z = ReadZone(t, velocity);
  for (combizone::End end : {combizone::kTopSlope, combizone::kBottomSlope}) {
    slopeEnables_[static_cast<size_t>(SlopeList(velocity, t, end))] = combizone::FittingSlopes(table, z, end);
  }
}

void CombiMultiKeyVelZoneLayer::OnControlTextEntered(CGsvControl* control, const void* data) {
  if (!control) return;
  if (typeid(*control) == typeid(Q87ZoneSlopeBar)) {
    const int32_t cid = control->GetId();
    const bool velocity = cid >= kFirstVelocityBarId;
    const int t = cid - (velocity ? kFirstVelocityBarId : kFirstKeyBarId);
    if (t < 0 || t >= kTimbres || !data) return;
    const auto* report = static_cast<const CZoneSlopeReport*>(data);
    // The bar's ends 0 bottom, 1 top, 2 bottom slope, 3 top slope.
    static constexpr int32_t kNumberOfEnd[] = {3, 0, 2, 1};
    if (report->part < 0 || report->part > 3) return;
    const int32_t first = velocity ? combizone::kFirstVelocityNumber : combizone::kFirstKeyNumber;
    SetZoneValue(GetTimbreParamBase(t) + first + kNumberOfEnd[report->part], report->value, false);
    return;
  }
  if (typeid(*control) != typeid(CGsvCtrlCharEditText)) {
    CombiMultiLayerBase::OnControlTextEntered(control, data);
    return;
  }
  const Binding binding = FindControlBinding(control);
  CParamRow row;
  int t = 0;
  bool velocity = false;
  combizone::End end = combizone::kTop;
  if (!data || !binding.section || !combizone::ParseZoneId(firstBlock_, binding.id, &t, &velocity, &end) ||
      !binding.section->GetParamInfo(binding.id, row))
    return;
  const char* text = static_cast<const char*>(data);
  // A whole number held to the range (key 0 is "0"), else the value whose text it is (a note
  // name); any other text writes nothing.
  const std::optional<int32_t> n = combicommon::TypedValue(text, row.minimum, row.maximum, row.converter);
  if (n) SetZoneValue(binding.id, *n, true);
  RefreshControl(control, true);
}

void CombiMultiKeyVelZoneLayer::OnControlValueChanged(CGsvControl* control, int value) {
  const Binding binding = FindControlBinding(control);
  int t = 0;
  bool velocity = false;
  combizone::End end = combizone::kTop;
  // Only the zone controls write; the page has no others.
  if (control && binding.section && combizone::ParseZoneId(firstBlock_, binding.id, &t, &velocity, &end))
    SetZoneValue(binding.id, value, true);
}

// --- notes ---

void CombiMultiKeyVelZoneLayer::LearnNote(uint32_t status, uint32_t note, uint32_t velocity) {
  if ((status & 0xF0) != kNoteOn || velocity == 0) return;
  CGsvCtrlCharEditText* target = nullptr;
  for (CGsvControl* field : fields_) {
    auto* edit = dynamic_cast<CGsvCtrlCharEditText*>(field);
    if (edit && edit->IsEditing()) {
      target = edit;
      break;
    }
  }
  if (!target) return;
  const Binding binding = FindControlBinding(target);
  const int32_t number = binding.id & 0xFF;
  int32_t value = -1;
  if (number == 0x23 || number == 0x26) value = static_cast<int32_t>(note);
  if (number == 0x27 || number == 0x2A) value = static_cast<int32_t>(velocity);
  CParamRow row;
  if (value < 0 || !binding.section || !binding.section->GetParamInfo(binding.id, row)) return;
  std::string text = row.converter ? row.converter->ValueToText(value) : std::to_string(value);
  text = text.substr(0, text.find('\0'));  // the long form
  target->SetData(text.c_str(), true);
}

void CombiMultiKeyVelZoneLayer::ReceiveMIDI(uint32_t status, uint32_t data1, uint32_t data2) {
  LearnNote(status, data1, data2);
  CombiMultiLayerBase::ReceiveMIDI(status, data1, data2);
}

void CombiMultiKeyVelZoneLayer::OnMIDIMessage(Q52730::IRemoteSynth*, const uint8_t* bytes, int32_t length) {
  if (!bytes || length <= 0 || !IsVisible() || (bytes[0] & 0xF0) != kNoteOn) return;
  LearnNote(bytes[0], length > 1 ? bytes[1] : 0, length > 2 ? bytes[2] : 0);
}

void CombiMultiKeyVelZoneLayer::GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) {
  const bool multi = GetSectionType() == kMultiSection;
  combimenu::Fill(out, GetModel(), multi,
                  multi ? std::vector<int32_t>{kPageMenuSeparatorId, 1075, 1078, 1020, 1039} : std::vector<int32_t>{});
}
