#include "dialogs/SourceChooser.h"

#include <algorithm>

#include "controls/XEDropdownList.h"
#include "dialogs/UtilityDialogBase.h"
#include "link/RemoteSynth.h"
#include "model/NamingHelpers.h"
#include "model/Sound.h"
#include "toolkit/GsvCharEditText.h"

namespace {

constexpr int32_t kLastSong = 127;

// The number of sounds in a category of the lists; -1 without such a list.
int32_t CategoryCount(Q52730::ISoundLibrary* library, int32_t listKind, int32_t category) {
  Q52730::IBankList* lists = library && listKind >= 0 ? library->GetCategoryList(listKind) : nullptr;
  Q52730::IBank* bank = lists && category >= 0 ? lists->GetBank(category) : nullptr;
  return bank ? bank->GetCount() : -1;
}

}  // namespace

int32_t InitialSourceKind(int32_t mode) {
  if (mode == 0 || mode == 1) return SourceChooser::kCombination;
  if (mode == 4) return SourceChooser::kSong;
  return SourceChooser::kProgram;
}

int32_t SourceChooser::ListKindOf(int32_t kind) {
  return kind == kProgram ? 2 : kind == kCombination ? 0 : -1;
}

void SourceChooser::Construct(Q52730::IRemoteSynth* model, int32_t listMode) {
  model_ = model;
  library_ = dynamic_cast<Q52730::ISoundLibrary*>(model);
  listMode_ = listMode;
  initialCategory_ = 0;
  if (model && listMode >= 0) {
    const Q52730::SoundRef current = model->GetCurrentBankIndex();
    const uint8_t ref[2] = {current.bank, current.number};
    int32_t category = 0;
    if (FindSoundInCategoryList(library_, listMode, ref, &category) >= 0) initialCategory_ = category;
  }
  maximum_ = kUnlistedMaximum;
  SetCategory(initialCategory_);
}

void SourceChooser::Build(UtilityDialogPage* page, const XEControlCreater& f, const Layout& layout,
                          int32_t initialKind, bool fillCategories) {
  if (rules_.hasKindList)
    kindList_ = page->AddList(f, layout.kindX, layout.kindY, utility::kSwitchStyle, layout.kindId,
                              {"Program", "Combination", "Song"}, initialKind);
  categoryList_ = page->AddList(f, layout.categoryX, layout.categoryY, layout.categoryStyle, layout.categoryId, {}, 0);
  if (categoryList_) {
    if (GetKind() == kSong) {
      if (rules_.songPlaceholderAtBuild) categoryList_->AddItem(" ", false);
      categoryList_->SetValue(0, false);
      categoryList_->Disable(false);
    } else if (fillCategories) {
      FillCategoryNames(ListKind());
      categoryList_->SetValue(initialCategory_, false);
    }
  }
  nameField_ = page->AddNameField(f, layout.nameX, layout.nameY, layout.nameId, maximum_);
}

void SourceChooser::Refresh() {
  SetCategory(GetCategory());
  UpdateNameField();
}

int32_t SourceChooser::GetKind() const {
  if (kindList_) return std::clamp(utility::ListValue(kindList_), 0, 2);
  return rules_.fixedListKind == 0 ? kCombination : kProgram;
}

int32_t SourceChooser::GetCategory() const { return utility::ListValue(categoryList_); }

int32_t SourceChooser::GetPosition() const { return nameField_ ? std::max(nameField_->GetValue(), 0) : 0; }

int32_t SourceChooser::ListKind() const {
  if (rules_.hasKindList) return ListKindOf(GetKind());
  if (rules_.fixedListKind >= 0) return rules_.fixedListKind;
  return model_ ? model_->GetLinkMode() : -1;
}

void SourceChooser::SetCategory(int32_t category) {
  if (rules_.hasKindList && !kindList_) return;
  const int32_t kind = GetKind();
  bool resetPosition = true;
  int32_t maximum = 0;
  if (rules_.countOnlyListedCategories) {
    if (category == kUserCategory) {
      maximum = kUnlistedMaximum;
    } else if (kind == kSong) {
      maximum = kLastSong;
    } else if (category >= 0 && category < kUserCategory) {
      const int32_t count = CategoryCount(library_, ListKind(), category);
      maximum = count < 0 ? 0 : count - 1;
    }
  } else if (category == kUserCategory) {
    maximum = kUnlistedMaximum;
    resetPosition = !rules_.userKeepsPosition;
  } else if (kind == kSong) {
    maximum = kLastSong;
  } else {
    // A mode without category lists gives 0; an empty category -1 (which names no sound).
    const int32_t count = CategoryCount(library_, ListKind(), category);
    maximum = count < 0 ? 0 : count - 1;
  }
  maximum_ = maximum;
  if (!nameField_) return;
  nameField_->SetMin(0);
  nameField_->SetMax(maximum_);
  if (resetPosition) nameField_->SetValue(0, true);
}

void SourceChooser::UpdateNameField() {
  if (!nameField_) return;
  const int32_t position = GetPosition();
  const std::string name = GetKind() == kSong ? FormatSoundName(library_, 4, 0, position, false, false)
                                              : GetListItemName(library_, ListKind(), GetCategory(), position);
  nameField_->SetData((utility::Digits(position, 3) + " " + name).c_str(), true);
}

void SourceChooser::FillCategoryNames(int32_t listKind) {
  Q52730::IBankList* lists = library_ && listKind >= 0 ? library_->GetCategoryList(listKind) : nullptr;
  for (int32_t i = 0; lists && i < lists->GetCount(); ++i)
    if (Q52730::IBank* bank = lists->GetBank(i)) categoryList_->AddItem(bank->GetName().c_str(), false);
}

void SourceChooser::FillCategoryList() {
  if (!categoryList_) return;
  const int32_t kind = GetKind();
  if (rules_.refillOnNewKindOnly && kind == lastRefilledKind_) return;
  categoryList_->Enable(true);
  categoryList_->RemoveAllItems();
  if (kind == kSong) {
    categoryList_->AddItem(" ", false);
    categoryList_->SetValue(0, true);
    categoryList_->Disable(true);
  } else {
    FillCategoryNames(ListKindOf(kind));
    categoryList_->SetValue(0, true);
  }
  lastRefilledKind_ = kind;
}

bool SourceChooser::OnValue(CGsvControl* control, int value) {
  if (!control) return false;
  if (control == kindList_) {
    kindList_->SetValue(value, true);
    FillCategoryList();
    SetCategory(GetCategory());
    UpdateNameField();
    return true;
  }
  if (control == categoryList_) {
    categoryList_->SetValue(value, true);
    initialCategory_ = value;
    SetCategory(value);
    UpdateNameField();
    return true;
  }
  if (control == nameField_) {
    nameField_->SetValue(std::clamp(value, 0, std::max(maximum_, 0)), true);
    UpdateNameField();
    return true;
  }
  return false;
}

bool SourceChooser::OnText(CGsvControl* control, const char* text) {
  if (!control || control != nameField_) return false;
  // An empty category has the maximum -1: the position stays 0.
  nameField_->SetValue(utility::ReadTypedNumber(text, 0, std::max(maximum_, 0)), true);
  UpdateNameField();
  return true;
}

bool SourceChooser::Resolve(Source* out) const {
  const int32_t kind = GetKind(), position = GetPosition();
  if (kind == kSong) {
    *out = {kSong, 0, position};
    return position <= kLastSong;
  }
  uint8_t ref[2];
  GetSoundRefInCategory(ref, library_, ListKind(), GetCategory(), position);
  if (ref[0] == 0xFF && ref[1] == 0xFF) return false;
  *out = {kind, GetProgramBankId(ref[0]), ref[1]};
  return true;
}
