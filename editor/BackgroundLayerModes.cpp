// Mode, category and sound selection of the root layer, its full refresh and ShowPage.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "controls/CGsvCtrlRotaryEncoder.h"
#include "controls/CTabControl.h"
#include "controls/XETabPage.h"
#include "editor/BackgroundLayer.h"
#include "editor/CTabPageLayer.h"
#include "editor/IBrowserData.h"
#include "editor/ITimbreGroupPage.h"
#include "editor/ModalLayer.h"
#include "model/CategoryList.h"
#include "model/FavoriteSection.h"
#include "model/NamingHelpers.h"
#include "toolkit/GsvCharEditText.h"
#include "toolkit/GsvPlatform.h"
#include "toolkit/GsvPopupMenu.h"
#include "toolkit/GsvSwitches.h"

namespace {

// Given to Pause after a selection: the shorter one for steps, the longer one for typed numbers
// and the category knob.
constexpr int kStepPauseMs = 50;
constexpr int kSelectPauseMs = 100;
// While this category is chosen, stepping and typed numbers run through the user banks instead of
// a category list.
constexpr int32_t kUserButtonCategory = 11;
// One past the last category, 11: it stands for plain number order within the bank.
constexpr int32_t kNumberOrder = 12;

// Null when the model is null or does not implement the library interface.
Q52730::ISoundLibrary* Library(Q52730::IRemoteSynth* model) { return dynamic_cast<Q52730::ISoundLibrary*>(model); }

bool IsProgramMode(int32_t mode) { return mode == 2 || mode == 3; }

// The browser category that orders stepping in sound mode m: programs, combinations, else number
// order.
int32_t StepRule(Q52730::IRemoteSynth* model, int32_t m) {
  // The steppers read the result three ways: 12 walks the numbers of the bank, 11 walks the user
  // banks, and any other value walks the category's list. A stored category of 12 therefore means
  // number order too.
  if (IsProgramMode(m)) return model->GetProgramBrowserCategory();
  if (m == 0) return model->GetCombiBrowserCategory();
  return kNumberOrder;
}

// Sound modes other than 0 and 2 have no browser category here and are ignored.
void SetBrowserCategory(Q52730::IRemoteSynth* model, int32_t soundMode, int32_t category) {
  if (soundMode == 0) model->SetCombiBrowserCategory(category);
  if (soundMode == 2) model->SetProgramBrowserCategory(category);
}

// The decimal number of text (digits only, surrounding blanks allowed), minus 1 in a GM bank;
// false for anything else or a number beyond int range.
bool ParseSoundNumber(Q52730::IRemoteSynth* model, int32_t mode, int32_t bank, const char* text, int32_t* out) {
  // " 42 " gives 42, or 41 in a GM bank, while "12a" and "" are refused. A typed 0 in a GM bank
  // gives -1, so a caller that needs a range must clamp. *out is written only on success.
  if (!text) return false;
  const char* p = text;
  while (*p == ' ') ++p;
  if (*p < '0' || *p > '9') return false;
  int64_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // Tested after each digit, so value is never more than ten times the int limit plus 9 and
    // cannot overflow 64 bits.
    if (value > 0x7FFFFFFF) return false;
  }
  while (*p == ' ') ++p;
  if (*p) return false;
  if (IsGmBank(Library(model), mode, bank)) --value;
  *out = static_cast<int32_t>(value);
  return true;
}

}  // namespace

// Maps the buttons, ordered as the main strips are, to modes 0, 4, 2, 6 and 8. A second press of
// button 3 or 4 leads back to a sound mode: with link mode 2, pressing 3 twice asks for mode 6 and
// then for mode 2.
void BackgroundLayer::SelectModeButton(int index) {
  Q52730::IRemoteSynth* model = GetModel();
  if (!model) return;
  static constexpr int32_t kModeOfButton[5] = {0, 4, 2, 6, 8};
  int32_t target;
  if ((index == 3 && lastModeButton_ == 3) || (index == 4 && lastModeButton_ == 4)) {
    // Global or favorites pressed again: back to the sound mode.
    target = model->GetLinkMode();
    // In favorites the link mode is 8 itself, so the way back comes from rememberedSoundMode_.
    if (target == 8) target = rememberedSoundMode_;
    if (target == 0) lastModeButton_ = 0;
    if (target == 2) lastModeButton_ = 2;
    if (target == 4) lastModeButton_ = 1;
  } else {
    target = index >= 0 && index < 5 ? kModeOfButton[index] : 0;
    // Must be read before SetMode, while the link mode is still the old one. The test keeps 8 from
    // being remembered as the mode to return to.
    if (index == 4 && model->GetLinkMode() != 8) rememberedSoundMode_ = model->GetLinkMode();
    lastModeButton_ = index;
  }
  const int32_t before = model->GetMode();
  // If SetMode returns the mode that was already in force, nothing has changed and the switches
  // stay as they are.
  if (before == model->SetMode(target)) return;
  for (int i = 0; i < 5; ++i)
    if (modeSwitches_[i]) modeSwitches_[i]->SetValue(i == index ? 1 : 0, false);
  if (index == 2 && mainTabs_[2]) mainTabs_[2]->SelectTab(0, true);
}

// Goes by the switches' own values, not by lastModeButton_. UpdateGroupSwitch and ShowPageMenu
// rely on it, so the switches must be set before either runs. Returns -1 when none is lit.
int BackgroundLayer::GetSelectedModeButton() const {
  for (int i = 0; i < 5; ++i)
    if (modeSwitches_[i] && modeSwitches_[i]->GetValue() == 1) return i;
  return -1;
}

// Brings the whole front panel in line with the model's mode: controls first, then the status
// display, then the strips and mode switches, and last the group switch, which depends on those
// switches.
void BackgroundLayer::RefreshAll() {
  CGsvLockGuard guard(frameLock_);
  Q52730::IRemoteSynth* model = GetModel();
  if (!model) return;
  // An open modal is only marked as finished here; it is not taken down in this method.
  if (modalLayer_) modalLayer_->SetFinished(true);

  const int32_t mode = model->GetMode();
  // A page of -1 keeps the strip on its present tab. Modes 3 and 6 do so, and mode 1 takes the
  // default: strip 0 with its tab kept.
  int strip = 0, page = -1;
  switch (mode) {
    case 0: strip = 0, page = 0; break;
    case 2: strip = 2, page = 0; break;
    case 3: strip = 2; break;
    case 4: strip = 1, page = 0; break;
    case 6: strip = 3; break;
    case 8:
      // The favorite section re-reads the current favorite's sound.
      if (auto* favorites = dynamic_cast<Q52730::CFavoriteSectionImpl*>(model->GetFavoriteSection()))
        favorites->OnDataReplaced(0);
      strip = 4, page = 0;
      break;
    default: break;
  }
  // Modes 6 and 8 are left out, so the remembered mode stays one that SelectModeButton can return
  // to.
  if (mode != 6 && mode != 8) rememberedSoundMode_ = mode;
  lastModeButton_ = strip;
  CGsvControl* soundControls[] = {numberField_, nameField_,   soundUp_,   soundDown_,   tempoField_,
                                  categoryMenuButton_, bankImage_, categoryImage_, categoryKnob_};
  for (CGsvControl* c : soundControls) {
    if (!c) continue;
    if (mode == 6)
      c->Disable(true);
    else
      c->Enable(true);
  }
  // A page left by ShowPage overrides the mode's default tab once and is then cleared.
  if (pageAfterModeChange_ != -1) {
    page = pageAfterModeChange_;
    pageAfterModeChange_ = -1;
  }

  // Has to follow the general enabling above, because it disables some controls again, such as the
  // category menu button in mode 4 and the tempo field while the sequencer runs.
  UpdateSoundDisplay();
  UpdateCategoryButtons();
  UpdateMiniSwitches();

  // One strip is visible at a time; each mode switch shares the index of its strip.
  for (int i = 0; i < 5; ++i) {
    CTabControl* tabs = mainTabs_[i];
    if (i == strip) {
      if (tabs) {
        tabs->SetValue(1, false);
        // Not built for this: a page built later draws in full anyway, as does a page shown later.
        const int index = tabs->GetCurrentIndex();
        if (XETabPage* current = index >= 0 && index < tabs->GetPageCount() ? tabs->GetHeldPages()[index] : nullptr) {
          current->MarkFullRedraw();
          auto* layer = dynamic_cast<XELayerBase*>(current->GetPageLayer());
          if (layer && layer->IsVisible()) layer->SetRedraw(true);
        }
        if (!tabs->IsVisible()) tabs->Show(true);
        if (page >= 0) tabs->SelectTab(page, true);
      }
      if (modeSwitches_[i]) modeSwitches_[i]->SetValue(1, true);
    } else {
      if (tabs && tabs->IsVisible()) tabs->Hide(true);
      if (modeSwitches_[i]) modeSwitches_[i]->SetValue(0, true);
    }
  }
  // Finds the current page through the lit mode switch, so it comes after the loop.
  UpdateGroupSwitch();
  SetRedraw(true);
}

// Opens a tab of the mode's strip, changing the mode first if needed, and then a lower tab if the
// page has a lower strip. A lowerTab of -1 leaves the lower strip alone.
void BackgroundLayer::ShowPage(int mode, int page, int lowerTab) {
  Q52730::IRemoteSynth* model = GetModel();
  if (!model) return;
  if (mode != model->GetMode()) {
    // Stored before SetMode, so a RefreshAll set off by the mode change opens this page and not
    // the mode's first one.
    pageAfterModeChange_ = page;
    model->SetMode(mode);
  }
  CTabControl* strip;
  switch (mode) {
    case 2:
    case 3: strip = mainTabs_[2]; break;
    case 4: strip = mainTabs_[1]; break;
    case 6: strip = mainTabs_[3]; break;
    default: strip = mainTabs_[0]; break;
  }
  if (!strip) return;
  strip->SelectTab(page, true);
  auto* edit = dynamic_cast<EditTabPageLayerBase*>(strip->GetPage(page));
  if (edit && lowerTab != -1) {
    if (CTabControl* lower = edit->GetLowerTabStrip()) {
      // Never below 0, since clamp needs its upper bound at or above the lower one. With three
      // lower tabs, 7 selects tab 2.
      const int last = std::max(0, lower->GetPageCount() - 1);
      lower->SelectTab(std::clamp(lowerTab, 0, last), true);
    }
  }
}

// Returns the number selected, or 255 when there is no step to make. Stepping through a category
// differs: at the end of the list it returns the current number.
int BackgroundLayer::StepSoundUp() {
  Q52730::IRemoteSynth* model = GetModel();
  if (!model) return 255;
  const int32_t m = model->GetLinkMode();
  const Q52730::SoundRef current = model->GetCurrentBankIndex();
  int32_t bank = current.bank, number = current.number;
  const int32_t rule = StepRule(model, m);
  constexpr int32_t limit = 127;
  if (rule == kNumberOrder) {
    ++number;
  } else if (rule == kUserButtonCategory) {
    if (m != 0 && m != 2) return 255;
    if (number < 127) {
      // The user banks run on into each other: in mode 0, number 127 of bank 5 is followed by
      // number 0 of bank 6, and 127 of bank 6 is the end. In mode 2 the last bank is 9.
      ++number;
    } else if ((m == 0 && bank <= 5) || (m == 2 && bank <= 8)) {
      ++bank;
      number = 0;
    } else {
      return 255;
    }
  } else {
    return StepCategoryUp();
  }
  while (number <= limit && !model->IsValidSoundNumber(m, number)) ++number;
  // Skipping invalid numbers never moves to another bank; with no valid number left up to 127,
  // nothing is selected.
  if (number > limit) return 255;
  const uint8_t ref[2] = {static_cast<uint8_t>(bank), static_cast<uint8_t>(number)};
  SelectSoundRef(ref);
  Pause(kStepPauseMs);
  return number;
}

int BackgroundLayer::StepSoundDown() {
  Q52730::IRemoteSynth* model = GetModel();
  if (!model) return 255;
  const int32_t m = model->GetLinkMode();
  const Q52730::SoundRef current = model->GetCurrentBankIndex();
  int32_t bank = current.bank, number = current.number;
  const int32_t rule = StepRule(model, m);
  if (rule == kNumberOrder) {
    --number;
    while (number >= 0 && !model->IsValidSoundNumber(m, number)) --number;
    if (number < 0) return 255;
  } else if (rule == kUserButtonCategory) {
    // Mirrors the upward walk: number 0 steps back to 127 of the bank before, and the walk ends at
    // number 0 of bank 3 in mode 0 or of bank 6 in mode 2.
    if ((m == 0 || m == 2) && number > 0) {
      --number;
    } else if (m == 0 && number == 0 && bank >= 4) {
      --bank, number = 127;
    } else if (m == 2 && number == 0 && bank >= 7) {
      --bank, number = 127;
    } else {
      return 255;  // {255, 255}: the model would refuse it
    }
  } else {
    return StepCategoryDown();
  }
  const uint8_t ref[2] = {static_cast<uint8_t>(bank), static_cast<uint8_t>(number)};
  SelectSoundRef(ref);
  Pause(kStepPauseMs);
  return number;
}

// The neighbour (+1 or -1) of the current sound in its category's list, selected when it is a
// valid sound; the number selected, else the current number.
static int StepInCategory(BackgroundLayer* layer, Q52730::IRemoteSynth* model, int direction, bool* selected) {
  *selected = false;
  const int32_t m = model->GetLinkMode();
  const Q52730::SoundRef current = model->GetCurrentBankIndex();
  const uint8_t ref[2] = {current.bank, current.number};
  Q52730::ISoundLibrary* library = Library(model);
  int32_t category = -1;
  // Yields both the category that holds the sound and its place in that list. A negative place
  // leaves list null below, so nothing is selected.
  const int32_t position = FindSoundInCategoryList(library, m, ref, &category);
  auto* holder = dynamic_cast<CCategoryListHolder*>(library ? library->GetCategoryList(m) : nullptr);
  CCategoryListImpl* list = holder && position >= 0 ? holder->GetList(category) : nullptr;
  if (!list) return current.number;
  const int32_t next = position + direction;
  // The list does not wrap round at either end.
  if (next < 0 || next >= list->GetCount()) return current.number;
  uint8_t entry[2];
  list->GetSoundRef(entry, next);
  int32_t bank = 0, number = 0;
  // An invalid neighbour stops the step; it is not skipped in favour of the one after it.
  if (!DecodeSoundRef(entry, &bank, &number, m) || !model->IsValidSound(m, bank, number)) return current.number;
  layer->SelectSoundRef(entry);
  *selected = true;
  return number;
}

int BackgroundLayer::StepCategoryUp() {
  Q52730::IRemoteSynth* model = GetModel();
  if (!model) return 255;
  bool selected = false;
  const int result = StepInCategory(this, model, +1, &selected);
  // Pauses only after a real selection, so a key held at the end of the list causes no delay here.
  if (selected) Pause(kStepPauseMs);
  return result;
}

int BackgroundLayer::StepCategoryDown() {
  Q52730::IRemoteSynth* model = GetModel();
  if (!model) return 255;
  bool selected = false;
  const int result = StepInCategory(this, model, -1, &selected);
  if (selected) Pause(kStepPauseMs);
  return result;
}

// Common way for the steppers and typed numbers to select a sound. It refuses while the sequencer
// runs in mode 4; the category button and knob call the model directly and do not pass this test.
void BackgroundLayer::SelectSoundRef(const uint8_t ref[2]) {
  Q52730::IRemoteSynth* model = GetModel();
  if (!model || !ref) return;
  if (model->GetMode() == 4 && model->IsSequencerRunning()) return;
  model->SelectSound(Q52730::SoundRef{ref[0], ref[1]});
}

void BackgroundLayer::OnCategoryButton(int category) {
  Q52730::IRemoteSynth* model = GetModel();
  if (!model || category < 0 || category > 11) return;
  const int32_t soundMode = model->GetLinkMode();
  if (model->GetMode() == 6 || (soundMode != 0 && soundMode != 2)) return;
  const int32_t current = GetSoundCategory(Library(model), soundMode);
  // The twelve buttons act as a radio group kept by hand: the old one is released before the new
  // one is lit.
  if (current >= 0 && current < 12 && categoryButtons_[current]) categoryButtons_[current]->SetValue(0, true);
  if (categoryButtons_[category]) categoryButtons_[category]->SetValue(1, true);
  // The browser category is stored before the sound is selected, so a display update caused by the
  // selection already reads the new one.
  SetBrowserCategory(model, soundMode, category);
  model->SelectSound(model->GetCategorySound(soundMode, category));
}

void BackgroundLayer::OnCategoryKnob(int category) {
  Q52730::IRemoteSynth* model = GetModel();
  if (!model) return;
  const int32_t soundMode = model->GetLinkMode();
  if ((soundMode == 0 || soundMode == 2) && category >= 0 && category <= 11) {
    SetBrowserCategory(model, soundMode, category);
    model->SelectSound(model->GetCategorySound(soundMode, category));
  }
  Pause(kSelectPauseMs);
}

// catMenuPressTime_ serves as a latch: while it holds a tick count and not -1, further presses are
// ignored.
void BackgroundLayer::OnCategoryMenuButton(CGsvControl* control) {
  Q52730::IRemoteSynth* model = GetModel();
  if (!model || !categoryMenuButton_ || catMenuPressTime_ != -1 || model->GetMode() == 6) return;
  categoryMenuButton_->SetValue(static_cast<int>(kGsvPressMark), true);  // the pressed look
  catMenuPressTime_ = static_cast<int32_t>(GsvGetTickCount());
  const int32_t category = GetSoundCategory(Library(model), model->GetLinkMode());
  if (blueBrowserData_) {
    blueBrowserData_->SelectBank(category);
    blueBrowserData_->SelectCategory(category);
  }
  ShowCategoryMenu(control);
}

void BackgroundLayer::ShowCategoryMenu(CGsvControl* control) {
  Q52730::IRemoteSynth* model = GetModel();
  if (!model || !control) return;
  const int32_t soundMode = model->GetLinkMode();
  if (soundMode == 4) return;
  const int32_t mode = model->GetMode();
  const int32_t current = GetSoundCategory(Library(model), soundMode);
  CGsvPopupMenu menu;
  menu.Create(control->GetId());
  for (int i = 0; i < 12; ++i) {
    std::string name;
    GetDefaultCategoryName(name, Library(model), mode, i, true);
    // Item ids are the category plus 1, so category 0 has id 1 and any result outside 1 to 12
    // counts as no choice.
    menu.InsertItem(i, i + 1, name.c_str(), 0);
  }
  if (current >= 0 && current < 12) menu.CheckItem(current, true);
  const CGsvRect& r = control->GetRect();
  // The control's rectangle is relative to this layer, so the layer's own origin is added to place
  // the menu in the window.
  const int chosen = menu.Popup(r.left + GetRect().left, r.bottom + GetRect().top, GetWindow());
  if (chosen < 1 || chosen > 12) return;
  SetBrowserCategory(model, soundMode, chosen - 1);
  // Kind 4 is also what the big browser button posts, with the category as its second field.
  PostRequest(CBackgroundRequest{4, chosen - 1, 0, 0});
}

// The same digits mean different things: a number across all user banks in the user view, a number
// in the current bank in modes 4 and 8, and otherwise a position in the current sound's category.
void BackgroundLayer::OnSoundNumberEntered(const char* text) {
  Q52730::IRemoteSynth* model = GetModel();
  if (!model || !text) return;
  const int32_t m = model->GetLinkMode();
  const int32_t mode = model->GetMode();
  const Q52730::SoundRef current = model->GetCurrentBankIndex();
  const int32_t bankId = GetProgramBankId(current.bank);
  int32_t n = 0;
  if ((m == 0 && model->GetCombiBrowserCategory() == kUserButtonCategory) ||
      (m == 2 && model->GetProgramBrowserCategory() == kUserButtonCategory)) {
    if (!ParseSoundNumber(model, mode, bankId, text, &n)) return;
    // Four user banks of 128 make 0 to 511. Typing 300 gives bank offset 2 and number 44, so bank
    // 5 in mode 0 or bank 8 in mode 2.
    n = std::clamp(n, 0, 511);
    const int32_t firstUserBank = m == 0 ? 3 : 6;
    const uint8_t ref[2] = {static_cast<uint8_t>(n / 128 + firstUserBank), static_cast<uint8_t>(n % 128)};
    SelectSoundRef(ref);
    Pause(kSelectPauseMs);
  } else if (m == 4 || m == 8) {
    if (!ParseSoundNumber(model, mode, bankId, text, &n)) return;
    const uint8_t ref[2] = {current.bank, static_cast<uint8_t>(std::clamp(n, 0, 127))};
    SelectSoundRef(ref);
    Pause(kSelectPauseMs);
  } else {
    if (!ParseSoundNumber(model, -1, bankId, text, &n)) return;
    Q52730::ISoundLibrary* library = Library(model);
    const uint8_t ref[2] = {current.bank, current.number};
    // Starting value for the search below, which gets it by pointer and can replace it.
    int32_t category = GetStoredSoundCategory(library, m, ref, nullptr);
    FindSoundInCategoryList(library, m, ref, &category);
    uint8_t target[2];
    GetSoundRefInCategory(target, library, m, category, n);
    // 0xFF in either byte means the category has no sound at that position, and the current sound
    // stays.
    if (target[0] == 0xFF || target[1] == 0xFF) return;
    SelectSoundRef(target);
    Pause(kSelectPauseMs);
  }
}

// A press filters the browser data by the current sound's bank; a release only raises a flag that
// the browsers need updating.
void BackgroundLayer::OnBankFilterButton(bool pressed) {
  if (!bankFilterButton_) return;
  if (!pressed) {
    bankFilterButton_->SetValue(0, true);
    updateBlueBrowsers_ = true;
    return;
  }
  bankFilterButton_->SetValue(1, true);
  if (blueBrowserData_ && GetModel()) blueBrowserData_->SetBankFilter(GetModel()->GetCurrentBankIndex().bank);
}

// A page that shows one timbre group at a time. One that shows both side by side is left whole:
// the switch is disabled there, so a group hidden on it could not be shown again.
static ITimbreGroupPage* OneGroupAtATime(CTabPageLayer* page) {
  auto* grouped = dynamic_cast<ITimbreGroupPage*>(page);
  return grouped && grouped->GetGroupCount() == 2 ? grouped : nullptr;
}

// Registers the page and the pages its lower strip holds, as far as they are built and show timbre
// groups. groupPages_ holds plain pointers that ApplyTimbreGroup follows later, so an entry must
// go before its page is deleted.
void BackgroundLayer::RegisterGroupPages(CTabPageLayer* page) {
  auto add = [this](XETabPage* candidate) {
    auto* layer = dynamic_cast<CTabPageLayer*>(candidate);
    if (!layer || layer->IsWaitingToBeBuilt() || !dynamic_cast<ITimbreGroupPage*>(layer)) return;
    if (std::find(groupPages_.begin(), groupPages_.end(), layer) != groupPages_.end()) return;
    groupPages_.push_back(layer);
    // A page registered late is brought to the group already chosen.
    if (ITimbreGroupPage* grouped = OneGroupAtATime(layer)) grouped->ShowTimbreGroup(timbreGroup_);
  };
  if (!page || page->IsWaitingToBeBuilt()) return;
  add(page);
  if (CTabControl* lower = page->GetLowerTabStrip())
    for (XETabPage* sub : lower->GetHeldPages()) add(sub);
}

void BackgroundLayer::ApplyTimbreGroup(int group) {
  if (group != 0 && group != 1) return;
  // Kept even when no page is registered, because RegisterGroupPages applies it to later ones.
  timbreGroup_ = group;
  // The switch runs opposite to the group: with a maximum of 1, group 0 shows as 1 and group 1 as
  // 0.
  if (groupSwitch_) groupSwitch_->SetValue(groupSwitch_->GetMax() - group, true);
  for (CTabPageLayer* page : groupPages_)
    if (ITimbreGroupPage* grouped = OneGroupAtATime(page)) grouped->ShowTimbreGroup(group);
}

void BackgroundLayer::UpdateGroupSwitch() {
  if (!groupSwitch_) return;
  const int button = GetSelectedModeButton();
  CTabControl* strip = GetMainTab(button);
  XETabPage* current = strip ? strip->GetCurrentPage() : nullptr;
  auto* page = dynamic_cast<ITimbreGroupPage*>(current);
  auto* edit = dynamic_cast<EditTabPageLayerBase*>(current);
  // Without a current page both casts are null, which hides the switch. On a suitable page without
  // exactly two groups it is visible but disabled.
  const bool shown = page && edit && edit->GetSectionType() == 4;
  if (shown && !groupSwitch_->IsVisible()) groupSwitch_->Show(true);
  if (!shown && groupSwitch_->IsVisible()) groupSwitch_->Hide(true);
  if (shown && page->GetGroupCount() == 2)
    groupSwitch_->Enable(true);
  else
    groupSwitch_->Disable(true);
}
