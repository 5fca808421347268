#include "pages/global_browsers/GlobalUserScaleLayer.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "controls/XEDropdownList.h"
#include "controls/XEKeySelectors.h"
#include "controls/XEStaticControls.h"
#include "editor/PageMenuCommands.h"
#include "editor/XEControlContainer.h"
#include "model/NamingHelpers.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvCharEditText.h"

namespace userscale {

int32_t OctaveScaleParam(int32_t scale, int32_t n) {
  return kOctaveScaleBase + 12 * std::clamp(scale, 0, kScaleCount - 1) + n;
}

int32_t AllNotesParam(int32_t octave, int32_t n) { return kAllNotesBase + 12 * std::clamp(octave, 0, kLastOctave) + n; }

bool AllNotesCellShown(int32_t octave, int32_t n) { return 12 * octave + n <= 127; }

int32_t ScaleOfText(const char* text) {
  if (!text) return 0;
  const long n = std::strtol(text, nullptr, 10);
  return static_cast<int32_t>(std::clamp(n, 0L, static_cast<long>(kScaleCount - 1)));
}

}  // namespace userscale

namespace {

constexpr const char* kHeading = "Container_Horizontal_1";
constexpr const char* kBase = "Container_Base";
constexpr const char* kOctaveImage = "Container_UserScale_Octave";
constexpr const char* kTopOctaveImage = "Container_UserScale_Octave10";
constexpr int kScaleListStyle = 3;  // "DropdownList_115X13"
constexpr int kNoteLabelStyle = 6;
constexpr int32_t kGlobal = GlobalPageLayerBase::kGlobalSection;

// The cells' places over the keyboard octave, C to B.
constexpr int kCellX[12] = {8, 38, 67, 97, 126, 185, 215, 244, 274, 303, 333, 362};
constexpr int kCellY[12] = {85, 30, 85, 30, 85, 85, 30, 85, 30, 85, 30, 85};
// The cells on the black keys, whose names are drawn light.
constexpr int kBlackKeyCellY = 30;
constexpr uint32_t kBlackKeyNameColour = 0xFFE5E5E5;
constexpr const char* kOctaveNoteNames[12] = {"C(Key)", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

constexpr int32_t kMenu[] = {1064, 1065, kPageMenuSeparatorId, 1008, 1009, kPageMenuSeparatorId, 1010, 1011,
                             kPageMenuSeparatorId, 1012, 1013, 1045, 1046};

CGsvBmp* Bitmap(const char* name) {
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  return repository ? repository->GetBitmap(name) : nullptr;
}

}  // namespace

bool GlobalUserScaleLayer::Attach() {
  octaveImage_ = Bitmap(kOctaveImage);
  topOctaveImage_ = Bitmap(kTopOctaveImage);
  BuildOctaveScaleGroup();
  BuildAllNotesScaleGroup();
  SelectOctaveScale(0);
  ShowOctave(0);
  return GlobalPageLayerBase::Attach();
}

bool GlobalUserScaleLayer::Detach() {
  allNotesKeyboard_ = nullptr;
  return GlobalPageLayerBase::Detach();
}

void GlobalUserScaleLayer::CreateNoteCells(const XEControlContainer* keyboard, int32_t firstId, bool octaveScale) {
  const XEControlCreater make = FactoryFor(keyboard);
  for (int n = 0; n < 12; ++n) {
    const std::string name = octaveScale ? kOctaveNoteNames[n] : GetNoteName(n);
    const int32_t labelId = (octaveScale ? kOctaveLabelBase : kAllNotesLabelBase) + n;
    XEStaticText* label = make.CreateLabel(kCellX[n], kCellY[n] - 18, name.c_str(), 40, 13, kNoteLabelStyle, 1, 1, labelId);
    if (label && kCellY[n] == kBlackKeyCellY) label->SetTextColor(kBlackKeyNameColour);
    Place(label);
    Place(make.CreateEditTextBySize(kCellX[n], kCellY[n], 40, 13, firstId + n, false), kGlobal, firstId + n);
  }
}

void GlobalUserScaleLayer::BuildOctaveScaleGroup() {
  Label(AddBox(kHeading, 9, 5), 5, 5, "User Octave Scale", 120, 1);
  XEControlContainer* choice = AddBox(kBase, 9, 25, 0, 20);
  Label(choice, 10, 4, "Octave Scale", 80);
  if (XEDropdownList* list = FactoryFor(choice).CreateDropdownList(100, 4, kScaleListStyle, kScaleListId)) {
    for (int s = 0; s < userscale::kScaleCount; ++s) {
      const std::string item = std::string("User Octave Scale ") + (s < 10 ? "0" : "") + std::to_string(s);
      list->AddItem(item.c_str(), false);
    }
    list->SetMin(0);
    list->SetMax(userscale::kScaleCount - 1);
    Place(list);
  }
  AddBox(kBase, 9, 46, 0, 140);
  CreateNoteCells(AddBox(kOctaveImage, 179, 61), userscale::kOctaveScaleBase, true);
}

void GlobalUserScaleLayer::BuildAllNotesScaleGroup() {
  Label(AddBox(kHeading, 9, 190), 10, 4, "User All Notes Scale", 120, 1);
  AddBox(kBase, 9, 210, 0, 140);
  allNotesKeyboard_ = AddBox(kOctaveImage, 179, 225);
  CreateNoteCells(allNotesKeyboard_, userscale::kAllNotesBase, false);
  AddBox(kBase, 9, 351, 0, 43);
  CKeySelectorParams p;
  p.x = 119, p.y = 358;
  p.keyboard = Bitmap("Image_Keyboard");
  p.background = Bitmap(kBase);
  p.backgroundX = 0, p.backgroundY = 0;
  auto* selector = new XEOctaveSelector;
  if (!selector->Create(&p, kOctaveSelectorId, 0)) {
    delete selector;
    return;
  }
  if (CGsvControl* placed = Place(selector)) {
    placed->SetMin(0);
    placed->SetMax(userscale::kLastOctave);
    placed->Enable(false);
  }
}

void GlobalUserScaleLayer::SelectOctaveScale(int32_t scale) {
  scale = std::clamp(scale, 0, userscale::kScaleCount - 1);
  if (CGsvControl* list = FindControl(kScaleListId, 0)) list->SetValue(scale, true);
  for (int n = 0; n < 12; ++n) {
    CGsvControl* cell = FindControl(userscale::kOctaveScaleBase + n, 0);
    if (!cell) continue;
    RebindControl(cell, kGlobal, userscale::OctaveScaleParam(scale, n));
    RefreshControl(cell, true);
  }
}

void GlobalUserScaleLayer::ShowOctave(int32_t octave) {
  octave = std::clamp(octave, 0, userscale::kLastOctave);
  if (CGsvControl* selector = FindControl(kOctaveSelectorId, 0)) selector->SetValue(octave, true);
  for (int n = 0; n < 12; ++n) {
    const bool shown = userscale::AllNotesCellShown(octave, n);
    if (CGsvControl* label = FindControl(kAllNotesLabelBase + n, 0)) {
      if (shown) {
        label->SetData(GetNoteName(12 * octave + n).c_str(), false);
        label->Show(true);
      } else {
        label->Hide(true);
      }
    }
    CGsvControl* cell = FindControl(userscale::kAllNotesBase + n, 0);
    if (!cell) continue;
    // Rows beyond note 127 alias other global data: a hidden cell is bound to none of them.
    if (shown) {
      RebindControl(cell, kGlobal, userscale::AllNotesParam(octave, n));
      RefreshControl(cell, true);
      cell->Show(true);
    } else {
      UnbindControl(cell);
      cell->Hide(true);
    }
  }
  if (allNotesKeyboard_) allNotesKeyboard_->background = octave == userscale::kLastOctave ? topOctaveImage_ : octaveImage_;
  SetRedraw(true);
  Invalidate(false);
}

void GlobalUserScaleLayer::OnControlValueChanged(CGsvControl* control, int value) {
  const int32_t id = control ? control->GetId() : -1;
  if (id == kOctaveSelectorId) {
    ShowOctave(value);
  } else if (id == kScaleListId) {
    SelectOctaveScale(value);
  } else {
    GlobalPageLayerBase::OnControlValueChanged(control, value);
  }
}

void GlobalUserScaleLayer::OnControlTextEntered(CGsvControl* control, const void* data) {
  if (control && control->GetId() == kScaleListId) SelectOctaveScale(userscale::ScaleOfText(static_cast<const char*>(data)));
  XESynthLayer::OnControlTextEntered(control, data);
}

void GlobalUserScaleLayer::GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) {
  if (!out) return;
  for (int32_t id : kMenu) out->push_back(FindPageMenuCommand(id));
}
