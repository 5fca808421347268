// The root layer's status display, the dispatch of its front-panel controls and the page menu.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "controls/CGsvCtrlNonLinearKnob.h"
#include "controls/CGsvCtrlRotaryEncoder.h"
#include "controls/CTabControl.h"
#include "controls/TempoLedTimer.h"
#include "editor/BackgroundLayer.h"
#include "editor/CTabPageLayer.h"
#include "editor/ModeHelpers.h"
#include "editor/PageMenuCommands.h"
#include "model/FavoriteHelpers.h"
#include "model/NamingHelpers.h"
#include "model/Section.h"
#include "model/SoundLibrary.h"
#include "toolkit/GsvCharEditText.h"
#include "toolkit/GsvMessageBox.h"
#include "toolkit/GsvPopupMenu.h"
#include "toolkit/GsvSwitches.h"
#include "toolkit/GsvWheel.h"

namespace {

constexpr int kStepPauseMs = 50;
// A step made with the arrow keys waits for this as well as for the pause inside the step itself.
constexpr int kKeyPauseMs = 100;
// Asks a sound section for its name as text; as an int32_t the value is negative, unlike the other
// parameter ids here.
constexpr int32_t kSoundNameParam = static_cast<int32_t>(0xFFFF0000u);
// Tempo is held in hundredths: the range is 40.00 to 300.00.
constexpr int32_t kMinTempo = 4000, kMaxTempo = 30000;
constexpr int kArrowUpKey = 30, kArrowDownKey = 31;

Q52730::ISoundLibrary* Library(Q52730::IRemoteSynth* model) { return dynamic_cast<Q52730::ISoundLibrary*>(model); }

bool IsProgramMode(int32_t mode) { return mode == 2 || mode == 3; }

// The id list of a page-menu dispatch row.
bool In(int id, std::initializer_list<int> ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Parameter 513 / 1537 / 257 of the combination, program and multi: the second mini switch.
int32_t MiniSwitch2Param(int32_t mode) {
  // -1 marks a mode without this switch, so callers test for id >= 0 before they use the result.
  switch (mode) {
    case 0: return 513;
    case 2: return 1537;
    case 4: return 257;
    default: return -1;
  }
}

// Favorites keep these two settings in their own section, so mode 8 bypasses MiniSwitch2Param.
constexpr int32_t kFavoriteMiniSwitch2Param = 12;
constexpr int32_t kFavoriteExternalLockParam = 1;

}  // namespace

// ---- status display ----

void BackgroundLayer::UpdateSoundDisplay() {
  Q52730::IRemoteSynth* model = GetModel();
  if (!model) return;
  // Returning here keeps the running notice from being overwritten by the normal fields at once.
  if (model->GetMode() == 4 && model->IsSequencerRunning()) {
    ShowSequencerRunning();
    return;
  }
  UpdateSoundFields();
  UpdateTempoDisplay();
}

// Blanks the status area without saving anything. UpdateSoundFields and UpdateTempoDisplay rebuild
// the fields from the model on the next normal update.
void BackgroundLayer::ShowSequencerRunning() {
  if (numberField_) numberField_->SetData("", true);
  if (categoryMenuButton_) categoryMenuButton_->SetData("", true);
  if (nameField_) nameField_->SetData("SEQ Running....", true);
  if (bankImage_) bankImage_->Hide(true);
  if (categoryImage_) categoryImage_->Hide(true);
  if (tempoField_) tempoField_->Disable(true);
  if (tempoKnob_) tempoKnob_->Disable(true);
}

// Fills each sound control from the model's current state, so it can be called at any time. Null
// controls are skipped one by one.
void BackgroundLayer::UpdateSoundFields() {
  Q52730::IRemoteSynth* model = GetModel();
  if (!model) return;
  Q52730::ISoundLibrary* library = Library(model);
  const int32_t m = model->GetLinkMode();
  const Q52730::SoundRef current = model->GetCurrentBankIndex();
  const int32_t bank = current.bank, number = current.number;
  const int32_t bankId = GetProgramBankId(bank);
  // True while browser category 11 is chosen in mode 0 or 2; the number field then shows a bank
  // number and not the position in the category.
  const bool userView = (m == 2 && model->GetProgramBrowserCategory() == 11) ||
                        (m == 0 && model->GetCombiBrowserCategory() == 11);

  if (numberField_) {
    // The field keeps the plain number as its value while the text shows the formatted one;
    // OnControlKeyDown reads that value back.
    numberField_->SetValue(number, false);
    std::string text;
    if (m == 8)
      text = FormatFavoriteNumber(number);
    else if (userView)
      text = FormatSoundNumberText(library, m, bankId, number, true);
    else if (m == 0 || m == 2)
      text = FormatCategoryPosition(library, m, bankId, number);
    else
      text = FormatSoundNumberText(library, m, bankId, number, false);
    numberField_->SetData(text.c_str(), true);
  }

  if (nameField_) {
    nameField_->SetValue(number, false);
    std::string text;
    if (m == 8) {
      Q52730::IGlobalArraySection* favorites = model->GetFavoriteSection();
      const uint8_t* entry = favorites ? favorites->GetCurrentData() : nullptr;
      const FavoriteFields favorite = ReadFavorite(entry);
      // An external favorite shows its own text; any other, or a missing entry, gets the name the
      // library gives for the current favorite.
      text = entry && favorite.external ? FavoriteExternalText(favorite) : GetCurrentFavoriteSoundName(library);
    } else if (Q52730::ISection* section = model->GetSoundSection(m)) {
      text = section->GetValueText(kSoundNameParam);
    }
    nameField_->SetData(text.c_str(), true);
  }

  const int32_t category = GetSoundCategory(library, m);
  if (categoryMenuButton_) {
    // No category to offer in mode 4, for a sound without one, or in global mode.
    if (m == 4 || category == -1 || model->GetMode() == 6) {
      categoryMenuButton_->Disable(true);
    } else {
      std::string name;
      GetDefaultCategoryName(name, library, m, category, true);
      name += " : " + FormatSoundNumber(library, m, bankId, number, false);
      categoryMenuButton_->Enable(true);
      categoryMenuButton_->SetData(name.c_str(), true);
    }
  }

  // A category of -1 matches no button, so all twelve go dark.
  for (int i = 0; i < 12; ++i)
    if (categoryButtons_[i]) categoryButtons_[i]->SetValue(i == category ? 1 : 0, true);
  if (categoryKnob_) categoryKnob_->SetValue(category, true);

  if (bankImage_) {
    bool shown = true;
    int frame = bank;
    // Banks 0 to 5 of mode 2 and 0 to 2 of mode 0 show no image, and the user banks share frame 6.
    // Bank 4 is thus hidden in mode 2 but shows frame 6 in mode 0. Other banks use their own
    // number as the frame.
    if (m == 2) {
      if (bank >= 0 && bank <= 5) shown = false;
      if (bank >= 6 && bank <= 9) frame = 6;
    } else if (m == 0) {
      if (bank >= 0 && bank <= 2) shown = false;
      if (bank >= 3 && bank <= 6) frame = 6;
    } else if (m == 4) {
      shown = false;
    }
    if (shown) {
      bankImage_->SetValue(frame, true);
      if (!bankImage_->IsVisible()) bankImage_->Show(true);
    } else if (bankImage_->IsVisible()) {
      bankImage_->Hide(true);
    }
  }

  if (categoryImage_) {
    if (m == 4 || category == -1) {
      if (categoryImage_->IsVisible()) categoryImage_->Hide(true);
    } else {
      categoryImage_->SetValue(category, true);
      if (!categoryImage_->IsVisible()) categoryImage_->Show(true);
    }
  }
}

// Sets the same buttons and knob as UpdateSoundFields but also knows the user category and global
// mode. RefreshAll calls it second, so its result is the one that stays.
void BackgroundLayer::UpdateCategoryButtons() {
  Q52730::IRemoteSynth* model = GetModel();
  if (!model) return;
  const int32_t m = model->GetLinkMode();
  int32_t lit = -1;
  if (model->GetMode() != 6) {
    lit = GetSoundCategory(Library(model), m);
    const int32_t bank = model->GetCurrentBankIndex().bank;
    // With browser category 11 and a sound from a user bank, such as bank 7 here, button 11 lights
    // instead of the sound's own category. In any other bank the sound's category stays lit.
    if (IsProgramMode(m) && model->GetProgramBrowserCategory() == 11 && bank >= 6 && bank <= 9) lit = 11;
    if ((m == 0 || m == 1) && model->GetCombiBrowserCategory() == 11 && bank >= 3 && bank <= 6) lit = 11;
  }
  for (int i = 0; i < 12; ++i)
    if (categoryButtons_[i]) categoryButtons_[i]->SetValue(i == lit ? 1 : 0, true);
  if (categoryKnob_) categoryKnob_->SetValue(lit, true);
}

void BackgroundLayer::UpdateTempoDisplay() {
  Q52730::IRemoteSynth* model = GetModel();
  if (!model || !tempoField_) return;
  // Not in global mode (which keeps the last sound mode as its sound mode).
  if (model->GetMode() != 6)
    tempoField_->Enable(true);
  else
    tempoField_->Disable(true);
  const int32_t t = GetTempo(model);
  // The field shows EXT and the knob is disabled; the LED timer keeps the tempo it had.
  if (IsExternalClock(model)) {
    tempoField_->SetData("EXT", true);
    if (tempoKnob_) tempoKnob_->Disable(true);
    return;
  }
  tempoField_->SetValue(t, false);
  std::string text = "---.--";
  // Below the lower limit there is no tempo worth showing, so the dashes stay.
  if (t >= kMinTempo) {
    char buffer[16];
    // 12050 becomes "120.50" and 9905 becomes "099.05".
    std::snprintf(buffer, sizeof buffer, "%03d.%02d", t / 100, t % 100);
    text = buffer;
  }
  tempoField_->SetData(text.c_str(), true);
  if (tempoKnob_) {
    tempoKnob_->Enable(true);
    // The knob holds whole beats only, so 12050 puts it at 120; the hundredths remain in the
    // field.
    tempoKnob_->SetValue(t / 100, true);
  }
  if (tempoLedTimer_ && tempoLedTimer_->IsRunning()) tempoLedTimer_->SetTempo(t / 100);
}

// Reads the state of both switches from the model. A missing section, or a mode without the
// parameter, counts as off.
void BackgroundLayer::UpdateMiniSwitches() {
  Q52730::IRemoteSynth* model = GetModel();
  if (!model) return;
  if (miniSwitches_[0]) {
    Q52730::ISection* section = nullptr;
    const int32_t id = GetMiniSwitch1Param(model, &section);
    Q52730::ISection* enableSection = nullptr;
    const bool enabled = IsMiniSwitch1Enabled(model, &enableSection);
    const int32_t value = section && id >= 0 ? section->GetValue(id) : 0;
    // Lit only when the function is enabled as well as switched on, so a stored nonzero value can
    // still show as off.
    miniSwitches_[0]->SetValue(enabled && value != 0 ? 1 : 0, true);
  }
  if (miniSwitches_[1]) {
    const int32_t m = model->GetLinkMode();
    int32_t value = 0;
    if (m == 8) {
      if (Q52730::ISection* favorites = model->GetFavoriteSection()) value = favorites->GetValue(kFavoriteMiniSwitch2Param);
    } else if (const int32_t id = MiniSwitch2Param(m); id >= 0) {
      if (Q52730::ISection* section = model->GetSoundSection(m)) value = section->GetValue(id);
    }
    miniSwitches_[1]->SetValue(value != 0 ? 1 : 0, true);
  }
}

void BackgroundLayer::UpdateLogo() {
  Q52730::IRemoteSynth* model = GetModel();
  bool connected = false;
  // Both are needed: port names that were found and a connection reported along with them.
  const bool found = model && model->GetPortNames(&connected);
  if (logo_) logo_->SetValue(found && connected ? 1 : 0, true);
}

// ---- control dispatch ----

bool BackgroundLayer::OnControlClicked(CGsvControl* control, int x, int y, uint32_t modifiers) {
  // Sends a click to its action by control id. A blocked click returns true, as for the mode
  // buttons while the sequencer runs or the tempo field under an external clock. Ids without a
  // case here go to the base class.
  Q52730::IRemoteSynth* model = GetModel();
  if (!control || !model) return false;
  const int id = control->GetId();
  const bool sequencerRunning = model->GetMode() == 4 && model->IsSequencerRunning();
  if (id >= 80128 && id <= 80132) {
    if (sequencerRunning) return true;
    CGsvLockGuard guard(frameLock_);
    // The button's tag, not its id, is the index that SelectModeButton expects.
    SelectModeButton(control->GetTag());
    return false;
  }
  if (id >= 80142 && id <= 80153) {
    // These ids are consecutive, so the offset is the category: 80145 is category 3.
    OnCategoryButton(id - 80142);
    return false;
  }
  switch (id) {
    case 80135:
    case 80136:
      if (id == 80135)
        StepSoundUp();
      else
        StepSoundDown();
      // Comes on top of the pause inside a successful step, and is the only one when no step was
      // possible.
      Pause(kStepPauseMs);
      return true;
    case 80137:
      OnCategoryMenuButton(control);
      return true;
    case 80138:
      OnBankFilterButton(true);
      return false;
    case 80156:
      return IsExternalClock(model);
    case 80167:
      if (sequencerRunning) return true;
      // Shown as pressed for as long as the menu is open, since ShowPageMenu returns only after
      // the choice has been handled.
      if (pageMenuButton_) pageMenuButton_->SetValue(1, true);
      ShowPageMenu();
      if (pageMenuButton_) pageMenuButton_->SetValue(0, true);
      return true;
    case 80168: {
      const int lit = GetSelectedModeButton();
      // Nothing to browse while the global or favorites button is lit.
      if (lit == 3 || lit == 4) return true;
      const int32_t mode = model->GetMode();
      int32_t category = 0;
      if (mode == 4) {
        if (model->IsSequencerRunning()) return true;
        // Mode 4 has no browser category, so the request carries -1.
        category = -1;
      } else if (mode == 0 || mode == 1 || mode == 2 || mode == 3) {
        const bool combination = mode <= 1;
        category = combination ? model->GetCombiBrowserCategory() : model->GetProgramBrowserCategory();
        // A value above 11 means number order and names no category. It is reset to 0 in the model
        // too, so the model and the posted request agree.
        if (category > 11) {
          category = 0;
          if (combination)
            model->SetCombiBrowserCategory(0);
          else
            model->SetProgramBrowserCategory(0);
        }
      }
      // CloseModal sets this button back to 0.
      if (bigBrowserButton_) bigBrowserButton_->SetValue(1, true);
      PostRequest(CBackgroundRequest{4, category, 0, 0});
      return true;
    }
    case 80175:
      ShowLogoMenu(control);
      return true;
    case 80178:
      // Only the wheel with tag 1 has its own press handling.
      return control->GetTag() == 1 && OnModWheelPressed(y);
    default:
      return XESynthLayer::OnControlClicked(control, x, y, modifiers);
  }
}

bool BackgroundLayer::OnControlButtonUp(CGsvControl*, int, int, uint32_t) { return false; }

bool BackgroundLayer::OnControlDblClk(CGsvControl* control, int, int, uint32_t) {
  if (!control) return false;
  if (control->GetId() == 80134) return true;
  // Repeats the rule for a single click, so a double click on the tempo field is treated no
  // differently under an external clock.
  return control->GetId() == 80156 && IsExternalClock(GetModel());
}

// Serves the number and name fields only. The arrow keys step the sound and are used up here; any
// other key returns false.
bool BackgroundLayer::OnControlKeyDown(CGsvControl* control, int ch, int, uint32_t) {
  if (!control || (control != numberField_ && control != nameField_)) return false;
  if (ch == kArrowUpKey || ch == kArrowDownKey) {
    const int result = ch == kArrowUpKey ? StepSoundUp() : StepSoundDown();
    Pause(kKeyPauseMs);
    control->SetValue(result, true);
    return true;
  }
  control->SetValue(control->GetValue(), true);
  return false;
}

// Receives new values from buttons, knobs, wheels and page tabs. For a button the press mark in
// the value tells a press from a release; for a knob or tab the value itself is the position or
// index.
void BackgroundLayer::OnControlValueChanged(CGsvControl* control, int value) {
  Q52730::IRemoteSynth* model = GetModel();
  if (!control || !model) return;
  CGsvLockGuard guard(frameLock_);
  // Cast to unsigned so that the mark can be tested as a plain bit.
  const bool pressed = (static_cast<uint32_t>(value) & kGsvPressMark) != 0;
  switch (control->GetId()) {
    case 80138:
      // The press was already handled in OnControlClicked; only the release is left for this
      // place.
      if (!pressed) OnBankFilterButton(false);
      return;
    case 80139:
      OnCategoryKnob(value);
      return;
    case 80177:
      OnKeyboardChanged(value);
      return;
    case 80178:
      OnWheelChanged(dynamic_cast<CGsvCtrlWheel*>(control), value);
      return;
    case 80157:
    case 80158: {
      if (!pressed) return;
      // The new state is the opposite of the shown one; the branches below may still force it to
      // 0.
      int32_t s = control->GetValue() == 0 ? 1 : 0;
      if (control->GetId() == 80157) {
        Q52730::ISection* section = nullptr;
        const int32_t id = GetMiniSwitch1Param(model, &section);
        Q52730::ISection* enableSection = nullptr;
        // While the function is not enabled the switch cannot go on: 0 is written to the section
        // and shown.
        s = s && IsMiniSwitch1Enabled(model, &enableSection) ? 1 : 0;
        if (section && id >= 0) section->SetValue(id, s);
      } else {
        const int32_t m = model->GetLinkMode();
        if (m == 8) {
          if (Q52730::ISection* favorites = model->GetFavoriteSection()) {
            // A nonzero lock value in the favorite holds this switch at 0.
            if (favorites->GetValue(kFavoriteExternalLockParam) != 0) s = 0;
            favorites->SetValue(kFavoriteMiniSwitch2Param, s);
          }
        } else if (const int32_t id = MiniSwitch2Param(m); id >= 0) {
          if (Q52730::ISection* section = model->GetSoundSection(m)) section->SetValue(id, s);
        }
      }
      // Shows the state after those limits, the same value that was written.
      control->SetValue(s, true);
      return;
    }
    // With a tempo of 12050 a report of 120 changes nothing, while 121 sets 12100.
    case 80160:
      // The knob reports its own value at a press: that is no new tempo (it would drop the
      // hundredths the knob cannot show).
      if (value != GetTempo(model) / 100) SetTempo(model, value * 100);
      return;
    case 80169:
    case 80170:
    case 80171:
    case 80173: {
      const int id = control->GetId();
      // 80171 and 80173 name their strip directly; the other two use the strip of the lit mode
      // button.
      CTabControl* strip = id == 80171 ? mainTabs_[2] : id == 80173 ? mainTabs_[4] : GetMainTab(GetSelectedModeButton());
      if (strip) strip->SelectTab(value, true);
      const int32_t mode = model->GetMode();
      // The first tab belongs to mode 0 and the others to mode 1. Moving between those others
      // sends no second SetMode(1); returning to the first tab always sends SetMode(0).
      if (id == 80169) {
        if (value == 0)
          model->SetMode(0);
        else if (mode != 1)
          model->SetMode(1);
      } else if (id == 80170) {
        // All tabs of this strip share mode 4, so the mode is sent only for the first tab or when
        // coming from another mode.
        if (value == 0 || mode != 4) model->SetMode(4);
        SetRedraw(true);
      } else if (id == 80171) {
        if (value == 0)
          model->SetMode(2);
        else if (mode != 3)
          model->SetMode(3);
      } else {
        SetRedraw(true);
      }
      if (strip && id != 80170) strip->SetValue(value, false);
      // The new tab may show timbre groups or not, so the switch is judged again.
      UpdateGroupSwitch();
      return;
    }
    case 80174:
      // Reverses the mapping in ApplyTimbreGroup: with a maximum of 1, a press at 0 moves the
      // switch to 1, which is group 0, and a press at 1 leads to group 1.
      if (pressed && groupSwitch_) ApplyTimbreGroup(groupSwitch_->GetMax() - (groupSwitch_->GetValue() == 0 ? 1 : 0));
      return;
    default:
      XESynthLayer::OnControlValueChanged(control, value);
  }
}

void BackgroundLayer::OnControlTextEntered(CGsvControl* control, const void* data) {
  if (!control) return;
  const char* text = static_cast<const char*>(data);
  switch (control->GetId()) {
    case 80133:
      OnSoundNumberEntered(text);
      // Runs even when the text was refused, which puts the current number back in place of what
      // was typed.
      UpdateSoundFields();
      return;
    case 80156:
      OnTempoEntered(text);
      return;
    default:
      XESynthLayer::OnControlTextEntered(control, data);
  }
}

// ---- typed tempo ----

bool BackgroundLayer::ParseTempoText(const char* text, int32_t* tempoX100) {
  // Turns text into hundredths: "120.5" gives 12050, "120.05" gives 12005 and "120." gives 12000.
  // ".5" and "120.555" are refused. Out-of-range tempos still succeed: "20" gives 4000 and "999"
  // gives 30000. *tempoX100 is written only on success.
  if (!text || !tempoX100) return false;
  const char* p = text;
  while (*p == ' ') ++p;
  if (*p < '0' || *p > '9') return false;
  int64_t whole = 0;
  // Saturates: a long digit run is a tempo above the range, and never overflows.
  for (; *p >= '0' && *p <= '9'; ++p) whole = std::min<int64_t>(whole * 10 + (*p - '0'), kMaxTempo);
  int64_t fraction = 0;
  if (*p == '.') {
    ++p;
    const char* digits = p;
    while (*p >= '0' && *p <= '9') ++p;
    const ptrdiff_t count = p - digits;
    // More than two decimals are refused, not rounded.
    if (count > 2) return false;
    if (count == 1) fraction = (digits[0] - '0') * 10;  // one digit: tenths
    if (count == 2) fraction = (digits[0] - '0') * 10 + (digits[1] - '0');
  }
  while (*p == ' ') ++p;
  if (*p) return false;
  // A tempo outside the instrument's range takes its nearer end.
  const int64_t tempo = std::clamp<int64_t>(whole * 100 + fraction, kMinTempo, kMaxTempo);
  *tempoX100 = static_cast<int32_t>(tempo);
  return true;
}

void BackgroundLayer::OnTempoEntered(const char* text) {
  int32_t tempo = 0;
  if (ParseTempoText(text, &tempo)) SetTempo(GetModel(), tempo);
  // Also called after a refused text, so the field goes back to the real tempo.
  UpdateTempoDisplay();
}

// ---- page menu ----

void BackgroundLayer::ShowPageMenu() {
  // Collects the current page's commands, adds the common one, disables those that do not apply to
  // the current sound or data, and runs the choice. Without an edit page on the lit strip no menu
  // opens.
  Q52730::IRemoteSynth* model = GetModel();
  const int button = GetSelectedModeButton();
  CTabControl* strip = GetMainTab(button);
  auto* page = dynamic_cast<EditTabPageLayerBase*>(strip ? strip->GetCurrentPage() : nullptr);
  if (!model || !page || !pageMenuButton_) return;

  std::vector<const CPageMenuCommand*> entries;
  page->GetPageMenuEntries(&entries);
  // Empty slots are dropped first, because every entry is dereferenced from here on.
  entries.erase(std::remove(entries.begin(), entries.end(), nullptr), entries.end());
  static const CPageMenuCommand kSeparator{kPageMenuSeparatorId, ""};
  // The separator is added only below real entries, so a page without commands gets a menu with
  // the single item All Sound Off.
  if (!entries.empty()) entries.push_back(&kSeparator);
  static const CPageMenuCommand kAllSoundOff{1073, "All Sound Off"};
  entries.push_back(&kAllSoundOff);

  const int32_t m = model->GetLinkMode();
  const int32_t bankId = GetProgramBankId(model->GetCurrentBankIndex().bank);
  // Mode 3 is looked up as mode 2, since both play programs.
  const bool gmBank = IsGmBank(Library(model), IsProgramMode(m) ? 2 : m, bankId);
  auto currentIndex = [](Q52730::ISection* section) {
    auto* array = dynamic_cast<Q52730::IGlobalArraySection*>(section);
    // Without an array section the index counts as 0, which the tests below treat as a preset.
    return array ? array->GetCurrentIndex() : 0;
  };
  // Patterns below 1029 and kits below 42 are presets and cannot be initialized: kit 41 disables
  // command 1070 and kit 42 leaves it enabled.
  const bool presetPattern = currentIndex(model->GetArpPatternSection()) < 1029;
  const bool presetKit = currentIndex(model->GetDrumKitSection()) < 42;

  CGsvPopupMenu menu;
  menu.Create(pageMenuButton_->GetId());
  int index = 0;
  for (const CPageMenuCommand* entry : entries) {
    if (entry->id == 1037) continue;
    uint32_t flags = 0;
    if (entry->id == kPageMenuSeparatorId) flags = kGsvMenuSeparator;
    if (entry->id >= 1016 && entry->id <= 1019 && gmBank) flags = kGsvMenuDisabled;
    if (entry->id == 1056 && presetPattern) flags = kGsvMenuDisabled;
    if (entry->id == 1070 && presetKit) flags = kGsvMenuDisabled;
    // index grows only for items really inserted, so a skipped entry leaves no gap in the
    // positions.
    menu.InsertItem(index++, entry->id, entry->label, flags);
  }
  const CGsvRect& r = pageMenuButton_->GetRect();
  const int chosen = menu.Popup(r.left + GetRect().left, r.bottom + GetRect().top, GetWindow());
  menu.Destroy();
  if (chosen <= 0) return;
  std::string label;
  for (const CPageMenuCommand* entry : entries)
    if (entry->id == chosen) label = entry->label;
  if (label.size() >= 3) {
    // Cuts the trailing dots of the menu label, so "Name..." becomes "Name" before it is used in
    // messages.
    const size_t dots = label.rfind("...");
    if (dots != std::string::npos) label.erase(dots);
  }
  RunPageMenuCommand(chosen, label);
}

// Runs a page-menu command by its id. The label serves for texts shown to the user and for the
// transfer commands.
void BackgroundLayer::RunPageMenuCommand(int commandId, const std::string& label) {
  Q52730::IRemoteSynth* model = GetModel();
  if (!model) return;
  if (commandId == 1073) {
    // Handled before BeginUiCommand, so panic runs outside the bracket that surrounds the other
    // commands.
    SendPanic();
    return;
  }
  // Needs the matching EndUiCommand at the bottom, so no branch in between may return early.
  model->BeginUiCommand();
  if (commandId >= 1000 && commandId <= 1080) {
    const int d = commandId;
    if (In(d, {1000, 1001, 1031, 1032, 1038})) {
      // These five commands share one posted request, which does not carry the command id.
      PostRequest(CBackgroundRequest{2, 0, 0, 0});
    } else if (In(d, {1002, 1004, 1005, 1020, 1033, 1034, 1035, 1039, 1040, 1041, 1055, 1056, 1057, 1058, 1061,
                      1065, 1066, 1069, 1070, 1071, 1072, 1075, 1080})) {
      OpenUtilityDialog(d);
    } else if (In(d, {1008, 1009, 1010, 1011, 1074})) {
      OpenFilePanel(d);
    } else if (d == 1050) {
      Q52730::ISection* global = model->GetGlobalSection();
      // A value below 5 marks preset data: the user gets a message and no rename dialog opens.
      if (global && global->GetValue(0x6200) < 5) {
        const std::string text = label + " Error!\nPreset data.";
        GsvMessageBox(text.c_str(), GetProductName().c_str(), GetWindow(), 0, 4);
      } else {
        OpenRenameDialog(1);
      }
    } else if (d == 1068) {
      OpenRenameDialog(0);
    } else if (In(d, {1037, 1076, 1077})) {
      // nothing
    } else {
      // Takes every remaining id from 1000 to 1080, so a new command without its own branch above
      // ends up here.
      ExecuteTransferCommand(d, label);
    }
  }
  model->EndUiCommand(1);
}
