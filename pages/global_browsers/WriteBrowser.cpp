#include "pages/global_browsers/WriteBrowser.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "controls/XEDropdownList.h"
#include "controls/XEStaticControls.h"
#include "controls/factory/XEControlCreater.h"
#include "editor/CommandFailure.h"
#include "editor/ModalLayer.h"
#include "link/LinkStatus.h"
#include "link/RemoteSynth.h"
#include "link/synth/RetryQuestion.h"
#include "model/NamingHelpers.h"
#include "model/ProcessGlobals.h"
#include "model/Section.h"
#include "model/Sound.h"
#include "model/SoundLibrary.h"
#include "toolkit/GsvCharEditText.h"
#include "toolkit/GsvMessageBox.h"
#include "toolkit/GsvSwitches.h"

namespace {

constexpr const char* kLabelFont = "FontGeneva10";
constexpr uint32_t kLabelColour = 0xFF6178C2u;
constexpr int kCategoryCount = 12, kSubCategoryCount = 8;
constexpr int32_t kNameParam = static_cast<int32_t>(0xFFFF0000u);
constexpr int kCmdWrite = 5, kCmdInitPrograms = 6, kCmdInitCombinations = 23;
// The multi page's destination: always the current song, shown as a faint empty list over a
// dimmed field that holds its number.
constexpr float kPlaceholderOpacity = 0.3f, kSongFieldOpacity = 0.8f;

struct FailureRow {
  LinkStatus status;
  const char* write;
  const char* initialize;
};
constexpr FailureRow kFailures[] = {
    {0xC0000002u, "Write Error!\nWrite Protected.", "Initialize Error!\nWrite Protected."},
    {0xC0000004u, "Write Error!\nProgram bank type is wrong.\nPlease synchronize the program bank before writing.",
     "Initialize Error!\nProgram bank type is wrong.\nPlease synchronize the program bank before writing."},
};

std::string FailureText(LinkStatus status, bool initialize) {
  // A time-out in the words the Retry question uses.
  if (status == linkstatus::kTimeOut)
    return std::string(initialize ? "Initialize Error!\n" : "Write Error!\n") + Q52730::kTimeOutWords;
  for (const FailureRow& row : kFailures)
    if (row.status == status) return initialize ? row.initialize : row.write;
  return initialize ? "Initialize Error!" : "Write Error!";
}

// The category list's item a sound's category shows as: stored values above 10 count as USER.
constexpr int32_t kUserCategoryItem = 11;
int32_t ListedCategory(int32_t category) { return category > 10 ? kUserCategoryItem : category; }

std::string ThreeDigits(int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%03d", value);
  return text;
}

// The leading decimal digits of text; anything else reads 0.
int32_t LeadingNumber(const char* text) {
  int64_t value = 0;
  for (const char* p = text; p && std::isdigit(static_cast<unsigned char>(*p)); ++p) {
    value = value * 10 + (*p - '0');
    if (value > 1000000) break;
  }
  return static_cast<int32_t>(value);
}

// The number of entries of a category's list.
int32_t CategoryCount(Q52730::ISoundLibrary* library, int32_t mode, int32_t category) {
  Q52730::IBankList* lists = library ? library->GetCategoryList(mode) : nullptr;
  Q52730::IBank* list = lists ? lists->GetBank(category) : nullptr;
  return list ? list->GetCount() : 0;
}

}  // namespace

WriteBrowser::WriteBrowser(Q52730::IRemoteSynth* model, int kind, const std::string& title)
    : CTabPageLayer(model, title), kind_(kind) {}

WriteBrowser::~WriteBrowser() { Destroy(); }

int32_t WriteBrowser::SoundMode() const { return kind_ == 0 ? 2 : kind_ == 1 ? 0 : 4; }
int32_t WriteBrowser::FirstUserBank() const { return kind_ == 0 ? 6 : 3; }

bool WriteBrowser::InUserBank() const {
  Q52730::IRemoteSynth* model = GetModel();
  if (!model) return false;
  const int32_t bank = model->GetCurrentBankIndex().bank;
  return bank >= FirstUserBank() && bank <= FirstUserBank() + 3;
}

int WriteBrowser::GetAction() const { return action_ ? action_->GetValue() : kWrite; }
int32_t WriteBrowser::ChosenCategory() const { return category_ ? category_->GetValue() : 0; }

void WriteBrowser::AddLabel(int x, int y, int w, const char* text) {
  const XEControlCreater factory(GetBackgroundBitmap(), 0, 0);
  if (XEStaticText* label = factory.CreateStaticTextNamedFont(x, y, w, 13, text, kLabelFont, kLabelColour, 0, 0, -1)) {
    AddControl(label, false);
    label->Show(false);
  }
}

void WriteBrowser::AddButtons() {
  const XEControlCreater factory(GetBackgroundBitmap(), 0, 0);
  ok_ = factory.CreateSwitch(140, 385, "Switch_Blue_OK", 2, kOkId, 0);
  cancel_ = factory.CreateSwitch(49, 385, "Switch_Blue_Cancel", 2, kCancelId, 0);
  for (CGsvCtrlSwitch* button : {ok_, cancel_}) {
    if (!button) continue;
    AddControl(button, false);
    button->SetListener(this);
    button->Show(false);
  }
  if (ok_) {
    ok_->SetValue(1, false);
    ok_->Enable(false);
  }
  if (cancel_) {
    cancel_->SetValue(1, false);
    cancel_->Enable(false);
  }
}

bool WriteBrowser::Attach() {
  CTabPageLayer::Attach();
  if (kind_ == 0 || kind_ == 1) return BuildSoundPage();
  if (kind_ == 2) return BuildMultiPage();
  return false;
}

bool WriteBrowser::Detach() {
  name_ = destination_ = nullptr;
  action_ = category_ = subCategory_ = placeholder_ = nullptr;
  initAll_ = ok_ = cancel_ = nullptr;
  return CTabPageLayer::Detach();
}

bool WriteBrowser::BuildSoundPage() {
  Q52730::IRemoteSynth* model = GetModel();
  auto* library = dynamic_cast<Q52730::ISoundLibrary*>(model);
  const int32_t mode = SoundMode();
  const XEControlCreater factory(GetBackgroundBitmap(), 0, 0);
  Q52730::ISection* sound = model ? model->GetSoundSection(mode) : nullptr;

  AddLabel(15, 45, 100, "1. New Name");
  name_ = factory.CreateEditTextBySize(27, 63, 164, 16, kNameId, false);
  if (name_) {
    AddControl(name_, false);
    name_->SetListener(this);
    name_->Show(false);
    if (sound) name_->SetData(sound->GetValueText(kNameParam).c_str(), false);
  }

  AddLabel(15, 99, 150, "2. Write Action");
  action_ = factory.CreateDropdownList(37, 117, 12, kActionId);
  if (action_) {
    AddControl(action_, false);
    action_->SetListener(this);
    for (const char* item : {"Write", "New", "Initialize"}) action_->AddItem(item, false);
    action_->SetMin(0);
    action_->SetValue(kWrite, false);
    action_->SetItemEnables(enables_, 3);
    action_->Show(false);
  }
  initAll_ = factory.CreateCheckBox(37, 144, kInitAllId, 0);
  if (initAll_) {
    AddControl(initAll_, false);
    initAll_->SetListener(this);
    initAll_->SetValue(0, false);
    initAll_->Show(false);
  }
  AddLabel(57, 144, 200, "Initialize All user bank");

  AddLabel(15, 162, 100, "3. Select Category");
  uint8_t ref[2] = {0xFF, 0xFF};
  const Q52730::SoundRef current = model ? model->GetCurrentBankIndex() : Q52730::SoundRef{};
  EncodeSoundRef(ref, current.bank, current.number, mode);
  int32_t storedSub = 0;
  const int32_t storedCategory = GetStoredSoundCategory(library, mode, ref, &storedSub);
  category_ = factory.CreateDropdownList(37, 180, 12, kCategoryId);
  if (category_) {
    AddControl(category_, false);
    category_->SetListener(this);
    for (int c = 0; c < kCategoryCount; ++c) {
      std::string name;
      GetDefaultCategoryName(name, library, mode, c, true);
      category_->AddItem(name.c_str(), false);
    }
    category_->SetMin(0);
    const int32_t value = GetSoundCategory(library, mode);
    category_->SetValue(ListedCategory(value == -1 ? storedCategory : value), false);
    category_->Show(false);
  }
  subCategory_ = factory.CreateDropdownList(37, 204, 11, kSubCategoryId);
  if (subCategory_) {
    AddControl(subCategory_, false);
    subCategory_->SetListener(this);
    for (int s = 0; s < kSubCategoryCount; ++s)
      subCategory_->AddItem(GetSubCategoryName(library, mode, ChosenCategory(), s, true).c_str(), false);
    subCategory_->SetMin(0);
    const int32_t value = GetSoundSubCategory(library, mode);
    subCategory_->SetValue(value == -1 ? storedSub : value, false);
    subCategory_->Show(false);
  }

  AddLabel(15, 259, 150, "4. Write to");
  destination_ = factory.CreateEditText(27, 277, 164, 16, kDestinationChars, kDestinationId, false, 2, 0);
  if (destination_) {
    AddControl(destination_, false);
    destination_->SetListener(this);
    destination_->Show(false);
    destination_->SetMin(0);
  }
  AddButtons();

  UpdateName();
  UpdateActions();
  UpdateInitAll();
  UpdateCategory();
  UpdateSubCategory();
  UpdateDestination(true);
  return true;
}

bool WriteBrowser::BuildMultiPage() {
  Q52730::IRemoteSynth* model = GetModel();
  const XEControlCreater factory(GetBackgroundBitmap(), 0, 0);
  Q52730::ISection* sound = model ? model->GetSoundSection(4) : nullptr;
  AddLabel(15, 45, 100, "1. New Name");
  name_ = factory.CreateEditTextBySize(27, 63, 164, 16, kNameId, false);
  if (name_) {
    AddControl(name_, false);
    name_->SetListener(this);
    name_->Show(false);
    if (sound) name_->SetData(sound->GetValueText(kNameParam).c_str(), false);
  }
  AddLabel(15, 111, 150, "2. Destination (Not available)");
  placeholder_ = factory.CreateDropdownList(37, 129, 11, kPlaceholderId);
  if (placeholder_) {
    AddControl(placeholder_, false);
    placeholder_->SetListener(this);
    placeholder_->SetDisabledOpacity(kPlaceholderOpacity);
    placeholder_->Show(false);
    placeholder_->Disable(false);
  }
  destination_ = factory.CreateEditText(27, 159, 164, 16, kDestinationChars, kDestinationId, false, 2, 0);
  if (destination_) {
    AddControl(destination_, false);
    destination_->SetListener(this);
    destination_->SetMin(0);
    destination_->SetMax(127);
    destination_->SetValue(model ? model->GetCurrentBankIndex().number : 0, false);
    destination_->SetDisabledOpacity(kSongFieldOpacity);
    destination_->Show(false);
    destination_->Disable(false);
  }
  AddButtons();
  return true;
}

void WriteBrowser::UpdateName() {
  if (!name_ || kind_ == 2) return;
  if (GetAction() == kInitialize)
    name_->Disable(true);
  else
    name_->Enable(true);
}

void WriteBrowser::UpdateActions() {
  if (!action_) return;
  int action = GetAction();
  if (!InUserBank()) {
    enables_[0] = 1, enables_[1] = 1, enables_[2] = 0;
    if (action == kInitialize) action = kWrite;
  } else {
    enables_[0] = 0, enables_[1] = 1, enables_[2] = 1;
    if (action == kWrite) action = kNew;
  }
  action_->SetItemEnables(enables_, 3);
  action_->SetValue(action, true);
  previousAction_ = action;
}

void WriteBrowser::UpdateInitAll() {
  if (!initAll_) return;
  if (GetAction() == kInitialize)
    initAll_->Enable(true);
  else
    initAll_->Disable(true);
}

void WriteBrowser::UpdateCategory() {
  if (!category_) return;
  if (GetAction() == kNew)
    category_->Enable(true);
  else
    category_->Disable(true);
}

void WriteBrowser::UpdateSubCategory() {
  if (!subCategory_) return;
  if (GetAction() != kNew) {
    subCategory_->Disable(true);
    return;
  }
  auto* library = dynamic_cast<Q52730::ISoundLibrary*>(GetModel());
  const int value = subCategory_->GetValue();
  subCategory_->RemoveAllItems();
  for (int s = 0; s < kSubCategoryCount; ++s)
    subCategory_->AddItem(GetSubCategoryName(library, SoundMode(), ChosenCategory(), s, true).c_str(), false);
  subCategory_->SetValue(value, false);
  subCategory_->Enable(true);
}

void WriteBrowser::UpdateDestination(bool reset) {
  if (!destination_ || kind_ == 2) return;
  const int action = GetAction();
  if (action == kInitialize) {
    destination_->SetData("", true);
    destination_->Disable(true);
    return;
  }
  Q52730::IRemoteSynth* model = GetModel();
  auto* library = dynamic_cast<Q52730::ISoundLibrary*>(model);
  const int32_t mode = SoundMode();
  const Q52730::SoundRef current = model ? model->GetCurrentBankIndex() : Q52730::SoundRef{};
  std::string text;
  if (action == kNew) {
    destination_->SetMax(kUserSlots - 1);
    if (reset)
      destination_->SetValue(InUserBank() ? (current.bank - FirstUserBank()) * 128 + current.number : 0, false);
    const int32_t value = std::clamp(destination_->GetValue(), 0, kUserSlots - 1);
    const int32_t bank = FirstUserBank() + value / 128;
    text = "U" + ThreeDigits(value) + " " + FormatSoundName(library, mode, bank, value % 128, false, false);
  } else {
    const int32_t category = ChosenCategory();
    const int32_t count = CategoryCount(library, mode, category);
    const int32_t maximum = std::max(0, count - 1);
    destination_->SetMax(maximum);
    if (reset) {
      uint8_t ref[2];
      EncodeSoundRef(ref, current.bank, current.number, mode);
      int32_t found = category;
      int32_t position = kind_ == 0 && current.bank > 9 ? 0 : FindSoundInCategoryList(library, mode, ref, &found);
      destination_->SetValue(std::clamp(position, 0, maximum), false);
    }
    const int32_t value = std::clamp(destination_->GetValue(), 0, maximum);
    text = ThreeDigits(value) + " " + GetListItemName(library, mode, category, value);
  }
  destination_->SetData(text.c_str(), true);
  destination_->Enable(true);
}

void WriteBrowser::OnControlValueChanged(CGsvControl* control, int value) {
  if (!control || pressed_) return;
  switch (control->GetId()) {
    case kCategoryId:
      control->SetValue(value, true);
      UpdateSubCategory();
      UpdateDestination(false);
      return;
    case kSubCategoryId:
    case kNameId:
    case kInitAllId: control->SetValue(value, true); return;
    case kPlaceholderId: UpdateDestination(false); return;
    case kDestinationId:
      control->SetValue(std::clamp(value, control->GetMin(), control->GetMax()), true);
      UpdateDestination(false);
      return;
    case kActionId: {
      control->SetValue(value, true);
      const int action = GetAction();
      const bool reset = previousAction_ != kInitialize && previousAction_ != action;
      UpdateName();
      UpdateDestination(reset);
      UpdateInitAll();
      UpdateCategory();
      UpdateSubCategory();
      previousAction_ = action;
      return;
    }
    default: return;
  }
}

void WriteBrowser::OnControlTextEntered(CGsvControl* control, const void* data) {
  if (!control || !data || pressed_) return;
  const char* text = static_cast<const char*>(data);
  if (control == name_) {
    const std::string cut = std::string(text).substr(0, kNameLength);
    name_->SetData(cut.c_str(), true);
  } else if (control == destination_) {
    destination_->SetValue(std::clamp(LeadingNumber(text), 0, destination_->GetMax()), false);
    UpdateDestination(false);
  }
}

bool WriteBrowser::OnControlDblClk(CGsvControl* control, int, int, uint32_t) {
  return control && control == destination_;
}

int WriteBrowser::Box(const std::string& text, int type, int style) {
  ModalBusyScope busy(this);
  return GsvMessageBox(text.c_str(), GetProductName().c_str(), GetWindow(), type, style);
}

void WriteBrowser::Failure(const std::string& text, int style) {
  ModalBusyScope busy(this);
  TellCommandFailure(text, GetProductName(), GetWindow(), style);
}

void WriteBrowser::Deafen(CGsvCtrlSwitch* button) {
  if (!button) return;
  button->Disable(true);
  button->SetListener(nullptr);
}

bool WriteBrowser::OnControlClicked(CGsvControl* control, int x, int y, uint32_t modifiers) {
  if (!control || pressed_) return false;
  if (control == cancel_) {
    pressed_ = true;
    Deafen(cancel_);
    Close();
    return false;
  }
  if (control == ok_) {
    const CGsvRect& r = ok_->GetRect();
    if (x < 0 || y < 0 || x >= r.Width() || y >= r.Height()) return false;
    pressed_ = true;
    Write();
    return false;
  }
  return CTabPageLayer::OnControlClicked(control, x, y, modifiers);
}

void WriteBrowser::Write() {
  // The page stays while its boxes and the command's progress run their loops.
  ModalBusyScope busy(this);
  Deafen(ok_);
  Q52730::IRemoteSynth* model = GetModel();
  auto* library = dynamic_cast<Q52730::ISoundLibrary*>(model);
  const int32_t mode = SoundMode();
  if (!model || !model->IsConnected()) {
    Failure("Write Error! (no connect)", 0);
    Close();
    return;
  }
  if (Box("Are you sure?", 1, 5) != 1) {
    Deafen(cancel_);
    Close();
    return;
  }
  const int action = kind_ == 2 ? kWrite : GetAction();
  const int32_t position = destination_ ? destination_->GetValue() : 0;
  // Where the sound goes, before anything is stored.
  int32_t bank = 0, number = position, categoryArg = 0;
  if (kind_ != 2 && action != kInitialize) {
    uint8_t ref[2] = {0xFF, 0xFF};
    if (action == kNew)
      EncodeSoundRef(ref, std::clamp(position, 0, kUserSlots - 1) / 128 + FirstUserBank(), position % 128, mode);
    else
      GetSoundRefInCategory(ref, library, mode, ChosenCategory(), position);
    // The instrument stores into banks A-F and UA-UD of programs, A-C and UA-UD of
    // combinations; an empty category gives no reference at all.
    const int32_t lastWritable = kind_ == 0 ? 9 : 6;
    bank = ref[0];
    number = ref[1];
    if (bank > lastWritable || number > 127) {
      Deafen(cancel_);
      Failure(FailureText(0, false));
      Close();
      return;
    }
    int32_t sub = 0;
    categoryArg = GetStoredSoundCategory(library, mode, ref, &sub);
  }
  // Category and sub-category share one byte of the sound, sent whole with either: only a
  // changed one is set, so that an unchanged byte is not sent a second time.
  if (category_ && category_->GetValue() != ListedCategory(GetSoundCategory(library, mode)))
    SetSoundCategory(library, mode, category_->GetValue());
  if (subCategory_ && subCategory_->GetValue() != GetSoundSubCategory(library, mode))
    SetSoundSubCategory(library, mode, subCategory_->GetValue());
  if (name_) {
    if (Q52730::ISection* sound = model->GetSoundSection(mode)) sound->SetValueText(kNameParam, name_->GetData());
  }
  Deafen(cancel_);

  LinkStatus status = 0;
  bool done = false;
  if (kind_ == 2)
    done = model->ExecuteCommand(kCmdWrite, 4, 0, position, 0, &status);
  else if (action == kInitialize)
    done = model->ExecuteCommand(kind_ == 0 ? kCmdInitPrograms : kCmdInitCombinations,
                                 initAll_ ? initAll_->GetValue() : 0, 0, 0, 0, &status);
  else
    done = model->ExecuteCommand(kCmdWrite, mode, bank, number, categoryArg, &status);
  if (!done) {
    // Why the model refused what came back, in this box rather than one of its own.
    const std::string told = model->TakeTold();
    Failure(FailureText(status, action == kInitialize) + (told.empty() ? told : "\n" + told));
  }
  Close();
}
