/*
 * Builds and runs the arpeggio pattern page: setup and mode controls, fixed notes, and a grid of
 * step and tone cells with an editor for one step. The four step controls exist once and are
 * rebound to the chosen step by SelectStep. SyncSelection takes the current pattern from the model
 * and then redraws the cells and sets which of them can be edited; attaching, received data and
 * section events all end there. Single parameter changes come through OnSynthEvent15, which
 * updates only what they affect.
 */
#include "pages/global_browsers/GlobalArpeggioPatternLayer.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "controls/XEDropdownList.h"
#include "controls/XESliders.h"
#include "controls/XESoundSelector.h"
#include "controls/XEStaticControls.h"
#include "controls/graphs/CXBCtrlHorizontalValueBar.h"
#include "editor/PageMenuCommands.h"
#include "editor/XEControlContainer.h"
#include "model/NamingHelpers.h"
#include "model/ParamRow.h"
#include "pages/global_browsers/ArpStepCell.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvCharEditText.h"

namespace arppage {

// The three flags form the index: 4 for legato, 2 for fixed note and 1 for a step within the
// length. A legato step beyond the length in another tone mode gives 4,
// "Switch_Arp_SolidSquare_D". The order of the table must match these weights.
const char* CellImage(bool legato, bool fixedNote, bool withinLength) {
  static constexpr const char* kImages[8] = {
      "Switch_Arp_SolidCircle_D", "Switch_Arp_SolidCircle", "Switch_Arp_FrameCircle_D", "Switch_Arp_FrameCircle",
      "Switch_Arp_SolidSquare_D", "Switch_Arp_SolidSquare", "Switch_Arp_FrameSquare_D", "Switch_Arp_FrameSquare"};
  return kImages[(legato ? 4 : 0) + (fixedNote ? 2 : 0) + (withinLength ? 1 : 0)];
}

// The step goes in the high byte and the rows count down from 0x16, so row 0 of step 2 is 0x216
// and row 11 is 0x20B.
int32_t CellParam(int32_t step, int32_t row) { return (step << 8) + 0x16 - row; }

int32_t NoteOfText(const char* text) {
  if (!text || !*text) return 0;
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  // Counts as a number only if the whole text was used, and is then limited to 0-127: "200" gives
  // 127 and "-5" gives 0. Other text is tried as a note name, and an unknown name gives 0.
  if (end != text && *end == '\0') return n == 0 ? 0 : static_cast<int32_t>(std::clamp(n, 0L, 127L));
  const int32_t note = FindNoteName(text);
  return note >= 0 && note <= 127 ? note : 0;
}

}  // namespace arppage

namespace {

constexpr const char* kHeading = "Container_Horizontal_1";
constexpr const char* kBase = "Container_Base";
constexpr int32_t kArp = GlobalArpeggioPatternLayer::kArpSection;
constexpr int32_t kGlobal = GlobalPageLayerBase::kGlobalSection;
constexpr int32_t kLengthParam = 0x03;
constexpr int32_t kToneModeParam = 0x04;
constexpr int32_t kFixedNoteMode = 1;
constexpr int32_t kPatternParam = 0x6200;
constexpr int kSelectorKind = 13;
constexpr int kPatternSelectorStyle = 12;     // "SoundSelector_LCD_180X13"
constexpr int kResolutionSelectorStyle = 2;   // "SoundSelector_LCD_79X13"
constexpr int kDropdown80 = 6, kDropdown40 = 8;
constexpr int kGridX = 31, kGridY = 157, kCellPitch = 7;
// Added to the home position of the A/B switch to move it off the page.
constexpr int kOutOfSight = 1000;

constexpr int32_t kMenu[] = {1049, 1050, 1055, 1056, kPageMenuSeparatorId, 1008, 1009, kPageMenuSeparatorId, 1010,
                             1011, kPageMenuSeparatorId, 1057, 1058, 1059, 1060, 1061, kPageMenuSeparatorId, 1012,
                             1013, 1051, 1052, 1053, 1054};

CGsvBmp* Bitmap(const char* name) {
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  return repository ? repository->GetBitmap(name) : nullptr;
}

// Fixed notes have 0x06 in the low byte and the tone above it: 0x306 is tone 3. The limit on the
// tone keeps out other ids that end in 06.
bool IsFixedNoteId(int32_t id) { return (id & 0xFF) == 0x06 && id >= 0 && (id >> 8) < arppage::kTones; }

}  // namespace

GlobalArpeggioPatternLayer::GlobalArpeggioPatternLayer(Q52730::IRemoteSynth* model) : GlobalPageLayerBase(model) {
  SetSectionType(kArpSection);
}

bool GlobalArpeggioPatternLayer::Attach() {
  BuildSetupGroups();
  BuildFixedNoteGroup();
  // The groups must exist before the calls below, because SelectStep and SyncSelection find their
  // controls by id and pass over those not found.
  BuildEditGroup();
  step_ = 0;
  SelectStep(0);
  SyncSelection();
  UpdateEditEnables();
  return GlobalPageLayerBase::Attach();
}

bool GlobalArpeggioPatternLayer::Detach() {
  // The cells are kept as bare pointers, so they are forgotten before the base detaches.
  cells_ = {};
  return GlobalPageLayerBase::Detach();
}

void GlobalArpeggioPatternLayer::BuildSetupGroups() {
  // The groups are laid out from the width of the heading image. With a width of 800 the SETUP
  // heading is 596 wide and runs from 9 to 605, and MODE starts at 607, which leaves a gap of 2.
  const int h = ImageWidth(kHeading), headingHeight = ImageHeight(kHeading);
  Label(AddBox(kHeading, 9, 5, 3 * h / 4 - 4, headingHeight), 5, 5, "SETUP", 120, 1);
  XEControlContainer* setup = AddBox(kBase, 9, 25, h / 2 - 3, 90);
  const XEControlCreater make = FactoryFor(setup);
  Label(setup, 10, 9, "Arpeggiator", 100, 0, kArpeggiatorLabelId);
  // Kept in page coordinates, unlike the position inside the box passed below, because
  // OnSynthEvent13 moves the switch with MoveTo.
  abHomeX_ = setup->rect.left + 80, abHomeY_ = setup->rect.top + 9;
  Place(make.CreateHorizontalSlideSwitch(80, 9, "Switch_AB", 2, kABSwitchId), kArp, kABSwitchId);
  Label(setup, 10, 27, "Pattern", 60);
  Place(make.CreateSoundSelector(80, 27, kSelectorKind, kPatternSelectorStyle, kPatternSelectorId, 0), kGlobal,
        kPatternParam);
  Label(setup, 10, 45, "Length", 60);
  Place(make.CreateValueBar(80, 45, 1, 64, 1, kLengthParam, false), kArp, kLengthParam);
  Label(setup, 10, 63, "Octave", 60);
  // The control id is the global parameter id plus 0x60000, while the binding uses the plain
  // parameter id.
  Place(make.CreateDropdownList(80, 63, kDropdown80, 0x66202), kGlobal, 0x6202);
  Label(setup, 220, 63, "Resolution", 90);
  Place(make.CreateSoundSelector(290, 63, kSelectorKind, kResolutionSelectorStyle, 0x66201, 0), kGlobal, 0x6201);

  XEControlContainer* switches = AddBox(kBase, h / 2 + 7, 25, h / 4 - 2, 90);
  const struct {
    const char* label;
    int32_t param;
    int y;
  } boxes[] = {{"Sort", 0x6206, 9}, {"Key Sync", 0x6208, 27}, {"Keyboard", 0x6209, 45}, {"Latch", 0x6207, 63}};
  for (const auto& b : boxes) {
    Place(FactoryFor(switches).CreateCheckBox(10, b.y, 0x60000 + b.param, 0), kGlobal, b.param);
    Label(switches, 28, b.y, b.label, 80);
  }

  Label(AddBox(kHeading, 3 * h / 4 + 7, 5, h / 4 + 3, headingHeight), 5, 5, "MODE", 120, 1);
  XEControlContainer* mode = AddBox(kBase, 3 * h / 4 + 7, 25, h / 4 + 3, 90);
  const struct {
    const char* label;
    int32_t param;
    int y, style;
  } modes[] = {{"Arpeggio Type", 0x01, 9, kDropdown80},
               {"Octave Motion", 0x02, 27, kDropdown80},
               {"Steps per Beat", 0x00, 45, kDropdown40},
               {"Tone Mode", kToneModeParam, 63, kDropdown80}};
  for (const auto& m : modes) {
    Label(mode, 10, m.y, m.label, 90);
    Place(FactoryFor(mode).CreateDropdownList(100, m.y, m.style, m.param), kArp, m.param);
  }
}

void GlobalArpeggioPatternLayer::BuildFixedNoteGroup() {
  const int headingHeight = ImageHeight(kHeading);
  Label(AddBox(kHeading, 491, 118, 316, headingHeight), 5, 5, "FIXED NOTE", 120, 1);
  XEControlContainer* box = AddBox(kBase, 491, 138, 316, 256);
  Label(box, 10, 9, "Fixed Note Mode", 90);
  Place(FactoryFor(box).CreateDropdownList(100, 9, kDropdown80, 0x05), kArp, 0x05);
  Label(box, 10, 27, "Tone", 30);
  // Runs from the highest tone to the lowest, so tone 11 stands at y 27 beside the "Tone" label
  // and tone 0 at 225.
  for (int t = arppage::kTones - 1; t >= 0; --t) {
    const int y = 27 + 18 * (11 - t);
    const std::string number = std::string(t < 10 ? "0" : "") + std::to_string(t);
    Label(box, 40, y, number.c_str(), 42);
    const int32_t id = 0x06 + 0x100 * t;
    Place(FactoryFor(box).CreateEditTextBySize(100, y, 40, 13, id, false), kArp, id);
  }
}

void GlobalArpeggioPatternLayer::BuildEditGroup() {
  const int headingHeight = ImageHeight(kHeading);
  Label(AddBox(kHeading, 9, 118, 480, headingHeight), 5, 5, "EDIT", 120, 1);
  XEControlContainer* edit = AddBox(kBase, 9, 138, 480, 256);

  CArpLengthBarParams lengthBar;
  lengthBar.x = kGridX, lengthBar.y = 147;
  lengthBar.back = Bitmap("HorizontalValueBar_ArpLength_Back");
  lengthBar.background = edit->background;
  lengthBar.backgroundX = lengthBar.x - edit->rect.left, lengthBar.backgroundY = lengthBar.y - edit->rect.top;
  auto* length = new XEArpLengthBar;
  // The length already has a value bar in the setup group whose control id is kLengthParam. This
  // second control on the same parameter needs an id of its own, hence the added base.
  if (length->Create(&lengthBar, kStepControlBase + kLengthParam, 0)) {
    if (CGsvControl* placed = Place(length, kArp, kLengthParam)) placed->Enable(false);
  } else {
    // Only a control whose Create failed is deleted here; a created one is handed to Place.
    delete length;
  }

  // Without this bitmap no cells are built at all. It is just the starting image, as
  // UpdateStepCells gives each cell the one that fits its step.
  CGsvBmp* circle = Bitmap(arppage::CellImage(false, false, true));
  for (int s = 0; s < arppage::kSteps && circle; ++s)
    for (int r = 0; r < arppage::kTones; ++r) {
      CGsvSwitchParams p;
      // Cells lie 7 pixels apart both ways: step 3, row 2 is at x 52, y 171.
      p.x = kGridX + kCellPitch * s, p.y = kGridY + kCellPitch * r;
      p.strip = circle;
      p.stateCount = 2;
      p.background = edit->background;
      p.backgroundX = p.x - edit->rect.left, p.backgroundY = p.y - edit->rect.top;
      auto* cell = new ArpStepCell;
      const int32_t id = arppage::CellParam(s, r);
      if (!cell->Create(&p, id, 0)) {
        delete cell;
        continue;
      }
      // Stored step by step, with all rows of a step together. A cell that could not be created or
      // placed leaves a null entry, which the loops over the cells skip.
      cells_[static_cast<size_t>(s * arppage::kTones + r)] = static_cast<ArpStepCell*>(Place(cell, kArp, id));
    }
  // The tone numbers stand on the edit box, left of the grid.
  Place(FactoryFor(edit).CreateStaticBitmap(22 - edit->rect.left, kGridY - edit->rect.top, 0, 0, "Image_Arp_Tone", -1));

  CSliderParams slider;
  slider.x = kGridX, slider.y = 240, slider.w = 448, slider.h = 10;
  slider.handle = Bitmap("Image_RedArrow_Up_W6");
  slider.background = Bitmap(kBase);
  slider.backgroundX = kGridX, slider.backgroundY = 240;
  auto* stepSlider = new XESlider;
  if (stepSlider->Create(&slider, kStepSliderId, 0)) {
    if (CGsvControl* placed = Place(stepSlider)) {
      // The slider and the step number both hold the step counted from 0; only the number's text
      // is counted from 1.
      placed->SetMin(0);
      placed->SetMax(arppage::kSteps - 1);
      placed->Enable(false);
    }
  } else {
    delete stepSlider;
  }

  const XEControlCreater make = FactoryFor(edit);
  Label(edit, 10, 119, "STEP", 80);
  if (CGsvControl* number = Place(make.CreateEditTextBySize(100, 119, 70, 13, kStepNumberId, false))) {
    number->SetMin(0);
    number->SetMax(arppage::kSteps - 1);
  }
  Label(edit, 10, 155, "Pitch Offset", 80);
  // This and the three controls below begin on the parameters of step 0. Their control ids do not
  // depend on the step, so SelectStep can still find them after they have been rebound.
  Place(make.CreateValueBar(100, 155, -48, 48, 0, kStepControlBase + 0x07, false), kArp, 0x07);
  Label(edit, 10, 173, "Gate", 80);
  Place(make.CreateEditTextBySize(100, 173, 70, 13, kStepControlBase + 0x08, false), kArp, 0x08);
  Label(edit, 10, 191, "Velocity", 80);
  Place(make.CreateEditTextBySize(100, 191, 70, 13, kStepControlBase + 0x09, false), kArp, 0x09);
  Label(edit, 10, 209, "Flam", 80);
  Place(make.CreateValueBar(100, 209, -99, 99, 0, kStepControlBase + 0x0A, false), kArp, 0x0A);
}

// --- steps and cells ---

void GlobalArpeggioPatternLayer::SelectStep(int32_t step) {
  // Callers may pass a step out of range; it is brought to the nearest valid one before anything
  // uses it.
  step_ = std::clamp(step, 0, arppage::kSteps - 1);
  if (CGsvControl* slider = FindControl(kStepSliderId, 0)) slider->SetValue(step_, true);
  if (CGsvControl* number = FindControl(kStepNumberId, 0)) {
    // The value is set without the update flag and then the text is replaced, so step 0 reads "1".
    number->SetValue(step_, false);
    number->SetData(std::to_string(step_ + 1).c_str(), true);
  }
  for (int32_t p = 0x07; p <= 0x0A; ++p) {
    CGsvControl* control = FindControl(kStepControlBase + p, 0);
    if (!control) continue;
    // For step 2 the four controls are bound to 0x207-0x20A. The refresh has to follow the
    // rebinding, or they would go on showing the values of the previous step.
    RebindControl(control, kArp, (step_ << 8) + p);
    RefreshControl(control, true);
  }
  if (Q52730::IRemoteSynth* model = GetModel()) model->SetArpPatternStep(step_);
}

void GlobalArpeggioPatternLayer::UpdateStepCells(int32_t step) {
  const bool fixedNote = Arp(kToneModeParam) == kFixedNoteMode;
  const int32_t length = Arp(kLengthParam);
  // A negative step means all steps; any other updates just that one, limited to the last step.
  const int32_t first = step < 0 ? 0 : std::min(step, arppage::kSteps - 1);
  const int32_t last = step < 0 ? arppage::kSteps - 1 : first;
  for (int32_t s = first; s <= last; ++s) {
    const bool legato = Arp((s << 8) + 0x08) == arppage::kLegatoGate;
    // The image depends on the step and not on the row, so it is looked up once for a whole
    // column. With a length of 16, steps 0-15 get the images for steps within the length.
    CGsvBmp* image = Bitmap(arppage::CellImage(legato, fixedNote, s < length));
    for (int r = 0; r < arppage::kTones; ++r)
      if (ArpStepCell* cell = GetCell(s, r)) cell->SetStrip(image, true);
  }
}

bool GlobalArpeggioPatternLayer::IsPreset() {
  CGsvControl* pattern = FindControl(kPatternSelectorId, 0);
  // Judged by the value of the selector, not by the model, so the selector must be current before
  // this is asked. Without a selector the pattern counts as a user pattern.
  return pattern && pattern->GetValue() < arppage::kFirstUserPattern;
}

void GlobalArpeggioPatternLayer::SyncSelection() {
  auto* patterns = GetModel() ? dynamic_cast<Q52730::IGlobalArraySection*>(GetModel()->GetArpPatternSection()) : nullptr;
  if (CGsvControl* pattern = FindControl(kPatternSelectorId, 0); pattern && patterns)
    pattern->SetValue(static_cast<int32_t>(patterns->GetSelection() & 0xFFFFFFFFu), true);
  UpdateStepCells(-1);
  RefreshAllControls(true);
  UpdateEditEnables();
  SetRedraw(true);
  Invalidate(false);
}

void GlobalArpeggioPatternLayer::UpdateEditEnables() {
  // A preset pattern is the program's own: nothing of its steps is edited here.
  const bool editable = !IsPreset();
  const auto enable = [editable](CGsvControl* control) {
    if (!control) return;
    if (editable)
      control->Enable(true);
    else
      control->Disable(true);
  };
  enable(FindControl(kStepSliderId, 0));
  enable(FindControl(kStepNumberId, 0));
  // Entries without a cell are null, which the lambda lets pass.
  for (ArpStepCell* cell : cells_) enable(cell);
}

// --- input ---

void GlobalArpeggioPatternLayer::OnControlValueChanged(CGsvControl* control, int value) {
  if (!control) return;
  const int32_t id = control->GetId();
  if (id == kStepSliderId || id == kStepNumberId) {
    SelectStep(value);
    return;
  }
  // Chooses the pattern in its section directly, without passing through the base's handling of
  // bound controls.
  if (id == kPatternSelectorId) {
    if (auto* patterns = dynamic_cast<Q52730::IGlobalArraySection*>(GetModel()->GetArpPatternSection()))
      patterns->Select(value, 0);
    return;
  }
  if (auto* cell = dynamic_cast<ArpStepCell*>(control)) {
    // The press toggles the tone of the step; the release reports nothing new.
    if ((static_cast<uint32_t>(value) & kGsvPressMark) == 0 || !cell->IsEnabled()) return;
    const Binding binding = FindControlBinding(cell);
    // The new state is the opposite of what the cell holds now: nonzero writes 0 and zero writes
    // 1.
    if (binding.section) WriteUserValue(binding, cell->GetValue() != 0 ? 0 : 1);
    return;
  }
  GlobalPageLayerBase::OnControlValueChanged(control, value);
}

void GlobalArpeggioPatternLayer::OnControlTextEntered(CGsvControl* control, const void* data) {
  const char* text = static_cast<const char*>(data);
  if (control && control->GetId() == kStepNumberId) {
    // The typed number counts from 1, so "5" selects step 4. Empty text or text that is not a
    // number gives -1, which SelectStep raises to 0.
    SelectStep((text ? std::atoi(text) : 0) - 1);
    return;
  }
  const Binding binding = FindControlBinding(control);
  if (control && binding.section && IsFixedNoteId(binding.id)) {
    // The resolved note is written, whatever the converter would make of the text.
    const int32_t note = arppage::NoteOfText(text);
    SetParamValue(kArp, binding.id, note);
    // Set without the update flag, since SetData on the next line puts the note's name in place
    // and updates the control.
    control->SetValue(note, false);
    control->SetData(GetNoteName(note).c_str(), true);
    return;
  }
  XESynthLayer::OnControlTextEntered(control, data);
}

// --- events ---

void GlobalArpeggioPatternLayer::OnSynthEvent13(Q52730::ISection* section) {
  GlobalPageLayerBase::OnSynthEvent13(section);
  CParamRow row;
  // A parameter range with a single value means that there is nothing to switch between A and B.
  const bool single = GetParamInfo(row, kArp, kABSwitchId) && row.minimum == row.maximum;
  CGsvControl* label = FindControl(kArpeggiatorLabelId, 0);
  CGsvControl* ab = FindControl(kABSwitchId, 0);
  if (label) single ? label->Hide(true) : label->Show(true);
  if (ab) {
    if (single) {
      ab->Disable(true);
      // The switch is not hidden but disabled and moved 1000 pixels right and down. The other
      // branch brings it back to its home position.
      ab->MoveTo(abHomeX_ + kOutOfSight, abHomeY_ + kOutOfSight, true);
    } else {
      ab->Enable(true);
      ab->MoveTo(abHomeX_, abHomeY_, true);
    }
  }
  // Comes last, so the selector, the cells and the enables follow the section after the base has
  // handled the event.
  SyncSelection();
}

void GlobalArpeggioPatternLayer::OnSynthEvent15(Q52730::ISection* section, int32_t id) {
  GlobalPageLayerBase::OnSynthEvent15(section, id);
  if (!GetModel() || section != GetModel()->GetArpPatternSection()) return;
  // The low byte is the parameter and the next one the step. Id 0x508 is the gate of step 5 and
  // redraws only that step's cells, since the gate decides between circle and square. Id 0x310 is
  // a tone of step 3 and makes that step the current one.
  const int32_t p = id & 0xFF, s = (id >> 8) & 0xFF;
  // The length and the tone mode affect the image of every step, so the whole grid is redone.
  if (id == kLengthParam || id == kToneModeParam) {
    UpdateStepCells(-1);
  } else if (p == 0x08) {
    UpdateStepCells(s);
  } else if (p >= 0x0B && p <= 0x16 && s < arppage::kSteps) {
    SelectStep(s);
  }
}

void GlobalArpeggioPatternLayer::OnDataReceived(Q52730::IRemoteSynth* model, int32_t kind, const uint8_t* bankIndex) {
  GlobalPageLayerBase::OnDataReceived(model, kind, bankIndex);
  // Received data can replace the pattern being shown, so everything is read again whatever kind
  // arrived.
  SyncSelection();
}

void GlobalArpeggioPatternLayer::GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) {
  if (!out) return;
  for (int32_t id : kMenu) out->push_back(FindPageMenuCommand(id));
}
