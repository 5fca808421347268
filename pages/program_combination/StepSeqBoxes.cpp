#include "pages/program_combination/StepSeqBoxes.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "controls/XESliders.h"
#include "editor/XEControlContainer.h"
#include "editor/XESynthLayer.h"
#include "model/NamingHelpers.h"
#include "pages/program_combination/EffectEditBoxes.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvOffscreenContext.h"

namespace stepseq {

namespace {

constexpr int32_t kFirstGridByte = 0x1A;  // the low byte of step 1's velocity
constexpr int32_t kLastNote = 127;
constexpr int kSelector139 = 9;  // "SoundSelector_LCD_139X13"
constexpr int kDrumInstrumentKind = 12;
constexpr int32_t kLastInstrument = 1013;
constexpr int kCellBits = 12;
constexpr int kStepWidth = 7;

CGsvBmp* Bitmap(const char* name) {
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  return repository ? repository->GetBitmap(name) : nullptr;
}

}  // namespace

std::optional<int32_t> StepOfGridId(int32_t id, int32_t block) {
  if ((id & 0xFF00) != block) return std::nullopt;
  const int32_t v = (id & 0xFF) - kFirstGridByte;
  if (v < 0 || v >= 3 * kSteps || v % 3 == 0) return std::nullopt;
  return v / 3;
}

std::optional<int32_t> ToneOfNoteId(int32_t id, int32_t firstNote) {
  const int32_t d = id - firstNote;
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

void BuildMod(XESynthLayer& page, const Ids& ids, int bodyHeight) {
  pagebox::AddHeader(page, "MOD", 491, 5, 316);
  XEControlContainer* mod = pagebox::AddBox(page, "Container_Base", 491, 25, 316, bodyHeight);
  const XEControlCreater make = pagebox::In(mod);
  pagebox::Place(page, make.CreateLabel(80, 10, "MODULATION CONTROLS", 150, 13, 2, 0, 1, -1));
  const char* names[3] = {"Velocity", "Swing", "Accent"};
  constexpr int w = 316 / 3;
  for (int i = 0; i < 3; ++i) {
    pagebox::Place(page, make.CreateLabel(w * i, 30, names[i], w, 10, 0, 1, 0, -1));
    pagebox::Place(page, make.CreateKnob(w * i + 32, 46, 0, 127, 0, 0, 2, ids.modulation[i], false), ids.sectionType,
                   ids.modulation[i]);
  }
}

void BuildToneRows(XESynthLayer& page, const Ids& ids, XEControlContainer* inst) {
  const XEControlCreater make = pagebox::In(inst);
  pagebox::Label(page, make, 10, 9, "TONE", 30);
  pagebox::Label(page, make, 42, 9, "GROUP/ALL", 50);
  pagebox::Label(page, make, 116, 9, "---------- INST SELECT ----------", 180);
  for (int32_t t = 0; t < kTones; ++t) {
    const int y = 27 + 18 * (kTones - 1 - t);
    const std::string number = (t < 9 ? "0" : "") + std::to_string(t + 1);
    const std::string image = std::string("Switch_Tone") + (t < 10 ? "0" : "") + std::to_string(t);
    const int32_t note = ids.firstNote + 2 * t, group = ids.firstGroup + 2 * t;
    pagebox::Label(page, make, 14, y, number.c_str(), 42);
    pagebox::Place(page, make.CreateSwitch(39, y, image.c_str(), 2, group, 0), ids.sectionType, group);
    pagebox::Place(page, make.CreateEditTextBySize(114, y - 1, 40, 13, note, false), ids.sectionType, note);
    pagebox::Label(page, make, 157, y, ":", 10);
    CGsvControl* selector = make.CreateSoundSelector(161, y, kDrumInstrumentKind, kSelector139,
                                                     ids.firstSelector + ids.selectorStride * t, 0);
    if (selector) {
      selector->SetMin(0);
      selector->SetMax(kLastInstrument);
      selector->SetValue(0, false);
    }
    pagebox::Place(page, selector, ids.sectionType, note);
  }
}

void BuildGrid(XESynthLayer& page, const Ids& ids, const GridPlace& place, XEControlContainer* edit) {
  const XEControlCreater make = pagebox::In(edit);
  CArpLengthBarParams length;
  length.x = place.gridX, length.y = place.gridY;
  length.back = Bitmap("HorizontalValueBar_ArpLength_Back");
  length.background = edit->background;
  length.backgroundX = place.gridX - edit->rect.left, length.backgroundY = place.gridY - edit->rect.top;
  auto* bar = new XEArpLengthBar;
  if (bar->Create(&length, ids.lengthBar, 0)) {
    pagebox::Place(page, bar, ids.sectionType, ids.length);
    bar->Enable(false);
  } else {
    delete bar;
  }
  for (int32_t s = 0; s < kSteps; ++s) {
    const int x = 24 + kStepWidth * s;
    pagebox::Place(page, make.CreateStepSeqCell(x, place.cellTop, "Switch_StepSeq_SolidCircle", kCellBits,
                                                ids.firstPattern + 3 * s),
                   ids.sectionType, ids.firstPattern + 3 * s);
    pagebox::Place(page, make.CreateSwitch(x, place.accentTop, "Switch_StepSeq_Accent", 2, ids.firstAccent + 3 * s, 0),
                   ids.sectionType, ids.firstAccent + 3 * s);
  }
  CSliderParams slider;
  slider.x = place.gridX, slider.y = place.sliderTop, slider.w = 448, slider.h = 10;
  slider.handle = Bitmap("Image_RedArrow_Up_W6");
  slider.background = edit->background;
  slider.backgroundX = place.gridX - edit->rect.left, slider.backgroundY = place.sliderTop - edit->rect.top;
  auto* steps = new XESlider;
  if (steps->Create(&slider, ids.slider, 0)) {
    steps->SetMin(0);
    steps->SetMax(kSteps - 1);
    steps->Enable(false);
    steps->SetListener(&page);
    pagebox::Place(page, steps);
  } else {
    delete steps;
  }
  pagebox::Label(page, make, place.stepLabelX, place.stepLabelY, "STEP", 40);
  if (CGsvControl* field = pagebox::Place(
          page, make.CreateEditTextBySize(place.stepFieldX, place.stepFieldY, 70, 13, ids.stepField, false))) {
    field->SetMin(0);
    field->SetMax(kSteps - 1);
    field->SetListener(&page);
  }
  pagebox::Label(page, make, place.velocityLabelX, place.velocityLabelY, "Velocity", 90);
  pagebox::Place(page,
                 make.CreateEditTextBySize(place.velocityFieldX, place.velocityFieldY, 70, 13, ids.velocityField, false),
                 ids.sectionType, ids.firstVelocity);
}

int32_t ShowStep(XESynthLayer& page, const Ids& ids, int32_t index) {
  const int32_t step = std::clamp<int32_t>(index, 0, kSteps - 1);
  if (CGsvControl* slider = page.FindControl(ids.slider, 0)) slider->SetValue(step, true);
  if (CGsvControl* field = page.FindControl(ids.stepField, 0)) {
    field->SetValue(step, true);
    field->SetData(std::to_string(step + 1).c_str(), true);
  }
  if (CGsvControl* velocity = page.FindControl(ids.velocityField, 0)) {
    page.RebindControl(velocity, ids.sectionType, ids.firstVelocity + 3 * step);
    page.RefreshControl(velocity, true);
  }
  return step;
}

int32_t TypedStep(const char* text, int32_t current) {
  const std::optional<int64_t> n = ParseNumber(text);
  return n ? static_cast<int32_t>(std::clamp<int64_t>(*n - 1, -1, kSteps)) : current;
}

bool EnterNote(XESynthLayer& page, const Ids& ids, CGsvControl* control, const char* text) {
  if (!control || !ToneOfNoteId(control->GetId(), ids.firstNote)) return false;
  const XESynthLayer::Binding binding = page.FindControlBinding(control);
  if (!binding.section || binding.id != control->GetId()) return false;
  if (const std::optional<int32_t> note = ParseNote(text)) page.SetParamValue(ids.sectionType, binding.id, *note);
  page.RefreshControl(control, true);
  return true;
}

void DrawToneNames(CGsvOffscreenContext* offscreen, const GridPlace& place) {
  CGsvBmp* tones = Bitmap("Image_StepSeq_Tone");
  if (offscreen && tones && tones->HasPixels())
    offscreen->DrawBitmap(place.gridX - 12, place.gridY + 10, tones->GetWidth(), tones->GetHeight(), tones, 0, 0);
}

}  // namespace stepseq
