#include "pages/program_combination/ProgStepSeqLayer.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "controls/XESliders.h"
#include "editor/XEControlContainer.h"
#include "model/NamingHelpers.h"
#include "pages/program_combination/EffectEditBoxes.h"
#include "pages/program_combination/ProgPageMenu.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvOffscreenContext.h"

namespace stepseq {

namespace {

constexpr int32_t kPatternBlock = 0x0500;
constexpr int32_t kFirstGridByte = 0x1A;  // the low byte of step 1's velocity
constexpr int32_t kLastNote = 127;

}  // namespace

std::optional<int32_t> StepOfGridId(int32_t id) {
  if ((id & 0xFF00) != kPatternBlock) return std::nullopt;
  const int32_t v = (id & 0xFF) - kFirstGridByte;
  if (v < 0 || v >= 3 * kSteps || v % 3 == 0) return std::nullopt;
  return v / 3;
}

std::optional<int32_t> ToneOfNoteId(int32_t id) {
  const int32_t d = id - kFirstNote;
  if (d < 0 || d % 2 != 0 || d / 2 >= kTones) return std::nullopt;
  return d / 2;
}

std::optional<int64_t> ParseNumber(const char* text) {
  if (!text) return std::nullopt;
  while (*text == ' ') ++text;
  if (!*text) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const long long n = std::strtoll(text, &end, 10);
  while (end && *end == ' ') ++end;
  if (errno != 0 || !end || *end != '\0') return std::nullopt;
  return n;
}

std::optional<int32_t> ParseNote(const char* text) {
  if (const std::optional<int64_t> n = ParseNumber(text))
    return static_cast<int32_t>(std::clamp<int64_t>(*n, 0, kLastNote));
  const int32_t note = FindNoteName(text);
  if (note >= 0 && note <= kLastNote) return note;
  return std::nullopt;
}

}  // namespace stepseq

using namespace stepseq;

namespace {

constexpr int kSmallDropdown = 8;   // "DropdownList_40X13"
constexpr int kSelector96 = 4;      // "SoundSelector_LCD_96X13"
constexpr int kSelector79 = 2;      // "SoundSelector_LCD_79X13"
constexpr int kSelector139 = 9;     // "SoundSelector_LCD_139X13"
constexpr int kDrumProgramKind = 11;
constexpr int kDrumInstrumentKind = 12;
constexpr int kResolutionKind = 13;
constexpr int kCellBits = 12;

}  // namespace

ProgStepSeqLayer::ProgStepSeqLayer(Q52730::IRemoteSynth* model)
    : EditTabPageLayerBase(model, kSectionType), drumKit_(model ? model->GetDrumKitSection() : nullptr) {}

ProgStepSeqLayer::~ProgStepSeqLayer() { Destroy(); }

bool ProgStepSeqLayer::Attach() {
  BuildBasic();
  BuildInstAndBus();
  BuildEdit();
  SelectStep(0);
  return EditTabPageLayerBase::Attach();
}

void ProgStepSeqLayer::BuildBasic() {
  pagebox::AddHeader(*this, "BASIC", 9, 5, 480);
  XEControlContainer* first = pagebox::AddBox(*this, "Container_Base", 9, 25, 240, 84);
  XEControlCreater make = pagebox::In(first);
  CGsvControl* mute = pagebox::Place(*this, make.CreateSwitch(20, 9, "Switch_Mute", 2, 0x0902, 0), kSectionType, 0x0902);
  first->AddControl(mute);
  pagebox::Label(*this, make, 20, 27, "Program", 90);
  pagebox::Place(*this, make.CreateSoundSelector(80, 27, kDrumProgramKind, kSelector96, kProgram, 0), kSectionType,
                 kProgram);
  pagebox::Label(*this, make, 20, 45, "Volume", 60);
  pagebox::Place(*this, make.CreateValueBar(80, 45, 0, 100, 0, 0x0901, false), kSectionType, 0x0901);
  pagebox::Label(*this, make, 20, 63, "Detune", 60);
  pagebox::Place(*this, make.CreateHorizontalValueBar(80, 63, 88, 0, 100, 0, 0x0903, false), kSectionType, 0x0903);

  XEControlContainer* second = pagebox::AddBox(*this, "Container_Base", 249, 25, 240, 84);
  make = pagebox::In(second);
  pagebox::Label(*this, make, 20, 27, "Resolution", 80);
  pagebox::Place(*this, make.CreateSoundSelector(100, 27, kResolutionKind, kSelector79, 0x0400, 0), kSectionType,
                 0x0400);
  pagebox::Label(*this, make, 20, 45, "Length", 100);
  pagebox::Place(*this, make.CreateValueBar(100, 45, 1, 64, 1, kLength, false), kSectionType, kLength);
  pagebox::Label(*this, make, 20, 63, "Steps per Beat", 80);
  pagebox::Place(*this, make.CreateDropdownList(100, 63, kSmallDropdown, 0x0500), kSectionType, 0x0500);

  pagebox::AddHeader(*this, "MOD", 491, 5, 316);
  XEControlContainer* mod = pagebox::AddBox(*this, "Container_Base", 491, 25, 316, 84);
  make = pagebox::In(mod);
  pagebox::Place(*this, make.CreateLabel(80, 10, "MODULATION CONTROLS", 150, 13, 2, 0, 1, -1));
  const char* names[3] = {"Velocity", "Swing", "Accent"};
  constexpr int w = 316 / 3;
  for (int i = 0; i < 3; ++i) {
    pagebox::Place(*this, make.CreateLabel(w * i, 30, names[i], w, 10, 0, 1, 0, -1));
    pagebox::Place(*this, make.CreateKnob(w * i + 32, 46, 0, 127, 0, 0, 2, 0x0301 + i, false), kSectionType,
                   0x0301 + i);
  }
}

void ProgStepSeqLayer::BuildInstAndBus() {
  pagebox::AddHeader(*this, "INST", 491, 112, 316);
  XEControlContainer* inst = pagebox::AddBox(*this, "Container_Base", 491, 132, 316, 262);
  XEControlCreater make = pagebox::In(inst);
  pagebox::Label(*this, make, 10, 9, "TONE", 30);
  pagebox::Label(*this, make, 42, 9, "GROUP/ALL", 50);
  pagebox::Label(*this, make, 116, 9, "---------- INST SELECT ----------", 180);
  for (int32_t t = 0; t < kTones; ++t) {
    const int y = 27 + 18 * (kTones - 1 - t);
    const std::string number = (t < 9 ? "0" : "") + std::to_string(t + 1);
    const std::string image = std::string("Switch_Tone") + (t < 10 ? "0" : "") + std::to_string(t);
    const int32_t note = kFirstNote + 2 * t, group = kFirstGroup + 2 * t;
    pagebox::Label(*this, make, 14, y, number.c_str(), 42);
    pagebox::Place(*this, make.CreateSwitch(39, y, image.c_str(), 2, group, 0), kSectionType, group);
    pagebox::Place(*this, make.CreateEditTextBySize(114, y - 1, 40, 13, note, false), kSectionType, note);
    pagebox::Label(*this, make, 157, y, ":", 10);
    CGsvControl* selector = make.CreateSoundSelector(161, y, kDrumInstrumentKind, kSelector139,
                                                     kSelectorIdBase + note, 0);
    if (selector) {
      selector->SetMin(0);
      selector->SetMax(1013);
      selector->SetValue(0, false);
    }
    pagebox::Place(*this, selector, kSectionType, note);
  }

  pagebox::AddHeader(*this, "BUS", 9, 271, 480);
  XEControlContainer* bus = pagebox::AddBox(*this, "Container_Base", 9, 291, 480, 103);
  make = pagebox::In(bus);
  const char* left[4] = {"Bus Select", "FX Control Bus", "MFX Send 1", "MFX Send 2"};
  for (int i = 0; i < 4; ++i) pagebox::Label(*this, make, 20, 9 + 18 * i, left[i], 68);
  for (int i = 0; i < 5; ++i) {
    const std::string label = "IFX Patch IFX" + std::to_string(i + 1);
    pagebox::Label(*this, make, 260, 9 + 18 * i, label.c_str(), 68);
    pagebox::Place(*this, make.CreateDropdownList(340, 9 + 18 * i, kSmallDropdown, 0x0908 + i), kSectionType,
                   0x0908 + i);
  }
  pagebox::Place(*this, make.CreateDropdownList(90, 9, kSmallDropdown, 0x0904), kSectionType, 0x0904);
  pagebox::Place(*this, make.CreateDropdownList(90, 27, kSmallDropdown, 0x0905), kSectionType, 0x0905);
  pagebox::Place(*this, make.CreateValueBar(90, 45, 0, 100, 0, 0x0906, false), kSectionType, 0x0906);
  pagebox::Place(*this, make.CreateValueBar(90, 63, 0, 100, 0, 0x0907, false), kSectionType, 0x0907);
}

void ProgStepSeqLayer::BuildEdit() {
  pagebox::AddHeader(*this, "EDIT", 9, 112, 480);
  XEControlContainer* edit = pagebox::AddBox(*this, "Container_Base", 9, 132, 480, 136);
  XEControlCreater make = pagebox::In(edit);
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  auto image = [repository](const char* name) { return repository ? repository->GetBitmap(name) : nullptr; };

  CArpLengthBarParams length;
  length.x = kGridX, length.y = kGridY;
  length.back = image("HorizontalValueBar_ArpLength_Back");
  auto* bar = new XEArpLengthBar;
  if (bar->Create(&length, kSelectorIdBase + kLength, 0)) {
    pagebox::Place(*this, bar, kSectionType, kLength);
    bar->Enable(false);
  } else {
    delete bar;
  }
  for (int32_t s = 0; s < kSteps; ++s) {
    pagebox::Place(*this, make.CreateStepSeqCell(24 + 7 * s, 19, "Switch_StepSeq_SolidCircle", kCellBits,
                                                 kFirstPattern + 3 * s),
                   kSectionType, kFirstPattern + 3 * s);
    pagebox::Place(*this, make.CreateSwitch(24 + 7 * s, 104, "Switch_StepSeq_Accent", 2, kFirstAccent + 3 * s, 0),
                   kSectionType, kFirstAccent + 3 * s);
  }
  CSliderParams slider;
  slider.x = kGridX, slider.y = 241, slider.w = 448, slider.h = 10;
  slider.handle = image("Image_RedArrow_Up_W6");
  slider.background = edit->background, slider.backgroundX = kGridX - 9, slider.backgroundY = 241 - 132;
  auto* steps = new XESlider;
  if (steps->Create(&slider, kSlider, 0)) {
    steps->SetMin(0);
    steps->SetMax(kSteps - 1);
    steps->Enable(false);
    steps->SetListener(this);
    pagebox::Place(*this, steps);
  } else {
    delete steps;
  }
  pagebox::Label(*this, make, 20, 117, "STEP", 40);
  if (CGsvControl* field = pagebox::Place(*this, make.CreateEditTextBySize(80, 117, 70, 13, kStepField, false))) {
    field->SetMin(0);
    field->SetMax(kSteps - 1);
    field->SetListener(this);
  }
  pagebox::Label(*this, make, 260, 117, "Velocity", 90);
  pagebox::Place(*this, make.CreateEditTextBySize(340, 117, 70, 13, kVelocityField, false), kSectionType,
                 kFirstVelocity);
}

void ProgStepSeqLayer::SelectStep(int32_t index) {
  step_ = std::clamp<int32_t>(index, 0, kSteps - 1);
  if (CGsvControl* slider = FindControl(kSlider, 0)) slider->SetValue(step_, true);
  if (CGsvControl* field = FindControl(kStepField, 0)) {
    field->SetValue(step_, true);
    field->SetData(std::to_string(step_ + 1).c_str(), true);
  }
  if (CGsvControl* velocity = FindControl(kVelocityField, 0)) {
    RebindControl(velocity, kSectionType, kFirstVelocity + 3 * step_);
    RefreshControl(velocity, true);
  }
}

void ProgStepSeqLayer::DrawOverlay(CGsvOffscreenContext* offscreen) {
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  CGsvBmp* tones = repository ? repository->GetBitmap("Image_StepSeq_Tone") : nullptr;
  if (offscreen && tones && tones->HasPixels())
    offscreen->DrawBitmap(kGridX - 12, kGridY + 10, tones->GetWidth(), tones->GetHeight(), tones, 0, 0);
}

void ProgStepSeqLayer::OnControlValueChanged(CGsvControl* control, int value) {
  if (control && (control->GetId() == kSlider || control->GetId() == kStepField)) {
    SelectStep(value);
    return;
  }
  EditTabPageLayerBase::OnControlValueChanged(control, value);
}

void ProgStepSeqLayer::OnControlTextEntered(CGsvControl* control, const void* data) {
  const char* text = static_cast<const char*>(data);
  if (!control) return;
  if (control->GetId() == kStepField) {
    // Text that is no number selects nothing new; the field shows the step again.
    const std::optional<int64_t> n = ParseNumber(text);
    SelectStep(n ? static_cast<int32_t>(std::clamp<int64_t>(*n - 1, -1, kSteps)) : step_);
    return;
  }
  if (ToneOfNoteId(control->GetId()) && FindControlBinding(control).section) {
    // The note written is the note shown; text that names none writes nothing.
    if (const std::optional<int32_t> note = ParseNote(text)) SetParamValue(kSectionType, control->GetId(), *note);
    RefreshControl(control, true);
    return;
  }
  EditTabPageLayerBase::OnControlTextEntered(control, data);
}

void ProgStepSeqLayer::OnSynthEvent15(Q52730::ISection* section, int32_t id) {
  EditTabPageLayerBase::OnSynthEvent15(section, id);
  if (id == kProgram && section && section == GetSection(kSectionType, kProgram)) {
    // Another drum-kit program: the notes' ranges and the instruments' names follow it.
    for (int32_t t = 0; t < kTones; ++t) PostParamChanged(section, kFirstNote + 2 * t);
    return;
  }
  if (const std::optional<int32_t> step = StepOfGridId(id); step && section == GetSection(kSectionType, id))
    SelectStep(*step);
}

void ProgStepSeqLayer::GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) {
  progmenu::Fill(out, GetModel(), {1041});
}
