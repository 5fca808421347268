#include "pages/global_browsers/ProgramSelectors.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "controls/XEDropdownList.h"
#include "controls/XEStaticControls.h"
#include "link/RemoteSynth.h"
#include "model/GmSoundTable.h"
#include "model/NamingHelpers.h"
#include "model/Sound.h"
#include "model/SoundLibrary.h"

namespace {

constexpr int kCategoryCount = 12, kSubCategoryCount = 8;
constexpr int32_t kProgramCategoryByte = 1298, kCombinationCategoryByte = 1268, kOscModeByte = 1288;
constexpr int32_t kFirstGmVariation = 1408, kFirstGmDrums = 2560, kFirstGm = 1280;
// List indexes in the order the selectors show them.
constexpr int kProgramOrder[] = {0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 6, 7, 8, 9};
constexpr int kCombinationOrder[] = {0, 1, 2, 3, 4, 5, 6};
constexpr int kGmDrumsIndex = 20;
constexpr int kGmDrumKits[] = {0, 8, 16, 24, 25, 32, 40, 48, 56};

// The GM drums group of a program number.
int GmDrumsGroup(int number) {
  if (number < 8) return 0;
  if (number < 16) return 1;
  if (number < 24) return 2;
  if (number == 24) return 3;
  if (number < 32) return 4;
  if (number < 40) return 5;
  if (number < 48) return 6;
  if (number < 56) return 7;
  if (number < 64) return 8;
  return 0;
}

std::string ThreeDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%03d", value);
  return text;
}

uint8_t ByteOf(Q52730::ISound* sound, int32_t offset) {
  uint8_t b = 0;
  if (sound) sound->Read(&b, offset, 1);
  return b;
}

}  // namespace

LoadProgramBrowser::LoadProgramBrowser(Q52730::IRemoteSynth* model, int section, int kind, uint32_t paramId,
                                       const std::string& title, int a, int b, int c)
    : RedBrowserBase(model, section, static_cast<int32_t>(paramId), title, a != 0, b != 0),
      kind_(kind),
      extra_{a, b, c} {
  const int32_t opening = GetOpeningValue();
  // A negative value names no sound: there is no stored category to start from.
  if (opening >= 0) {
    const uint8_t ref[2] = {static_cast<uint8_t>(opening / 128), static_cast<uint8_t>(opening % 128)};
    int32_t sub = 0;
    category_ = GetStoredSoundCategory(dynamic_cast<Q52730::ISoundLibrary*>(model), kind_, ref, &sub);
  }
  if (category_ > 10) category_ = kUserCategory;  // stored values above 10 count as USER
  if (category_ < -1) category_ = -1;
  startCategory_ = category_;
}

bool LoadProgramBrowser::Attach() {
  auto* library = dynamic_cast<Q52730::ISoundLibrary*>(GetModel());
  const bool categoryRow = extra_[0] != 0, subRow = extra_[1] != 0, drumsOnly = extra_[2] != 0;
  if (categoryRow || subRow) {
    AddFilterLabel(13, "CATEGORY");
    if (subRow) AddFilterLabel(123, "SUB CATEGORY");
    std::vector<std::string> names(kCategoryCount);
    std::vector<const char*> texts;
    for (int c = 0; c < kCategoryCount; ++c) {
      GetDefaultCategoryName(names[c], library, kind_, c, true);
      texts.push_back(names[c].c_str());
    }
    categoryList_ = AddFilterDropdown(10, 14, kCategoryId, texts.data(), kCategoryCount);
    if (categoryList_) {
      categoryList_->SetValue(startCategory_, false);
      if (!categoryRow) categoryList_->Disable(false);
    }
  }
  if (drumsOnly) {
    category_ = kDrumCategory;
    if (categoryList_) {
      categoryList_->SetValue(kDrumCategory, false);
      categoryList_->Disable(false);
    }
  }
  if (subRow) {
    std::vector<std::string> names(kSubCategoryCount);
    std::vector<const char*> texts;
    for (int s = 0; s < kSubCategoryCount; ++s) {
      names[s] = GetSubCategoryName(library, kind_ == 0 ? 0 : 2, category_, s, true);
      texts.push_back(names[s].c_str());
    }
    subCategoryList_ = AddFilterDropdown(120, 14, kSubCategoryId, texts.data(), kSubCategoryCount);
  }
  RedBrowserBase::Attach();
  SelectSubstitute();
  return true;
}

void LoadProgramBrowser::SelectSubstitute() {
  CMMPCtrlList* list = GetList();
  const int32_t v = GetOpeningValue();
  if (!list || list->GetSelectedItem() || v < kFirstGmVariation || kind_ != 2) return;
  const uint8_t ref[2] = {static_cast<uint8_t>(v / 128), static_cast<uint8_t>(v % 128)};
  if (v < kFirstGmDrums) {
    if (IsGmSoundRef(ref)) SelectByValue(kFirstGm + v % 128, true);
    return;
  }
  const int group = GmDrumsGroup(v % 128);
  for (int n = 0; n < 128; ++n) {
    const uint8_t slot[2] = {static_cast<uint8_t>(kGmDrumsIndex), static_cast<uint8_t>(n)};
    if (GmDrumsGroup(n) == group && !IsGmSoundRef(slot)) {
      SelectByValue(kFirstGmDrums + n, true);
      return;
    }
  }
}

void LoadProgramBrowser::FillList() { FillSounds(); }

void LoadProgramBrowser::FillSounds() {
  Q52730::IRemoteSynth* model = GetModel();
  auto* library = dynamic_cast<Q52730::ISoundLibrary*>(model);
  Q52730::IBankList* banks = model ? model->GetBankList(kind_) : nullptr;
  if (!banks) return;
  if (CMMPCtrlList* list = GetList()) list->RemoveAllItems();
  const bool programs = kind_ != 0;
  const int mode = programs ? 2 : 0;
  const int32_t categoryByte = programs ? kProgramCategoryByte : kCombinationCategoryByte;
  const int* order = programs ? kProgramOrder : kCombinationOrder;
  const int count = programs ? static_cast<int>(std::size(kProgramOrder)) : static_cast<int>(std::size(kCombinationOrder));
  const int firstUser = programs ? 6 : 3;
  for (int i = 0; i < count; ++i) {
    const int index = order[i];
    Q52730::IBank* bank = banks->GetBank(index);
    if (!bank) continue;
    const int32_t bankId = programs ? GetProgramBankId(index) : index;
    const bool user = index >= firstUser && index < firstUser + 4;
    for (int n = 0; n < bank->GetCount(); ++n) {
      Q52730::ISound* sound = bank->GetSound(n);
      const uint8_t b = ByteOf(sound, categoryByte);
      int32_t c = b & 0x1F;
      if (c > 10) c = kUserCategory;
      const int32_t s = b >> 5;
      const bool subOk = subCategory_ == -1 || subCategory_ == s;
      const bool listed = ((category_ == -1 || category_ == c) && subOk) || (user && category_ == kUserCategory && subOk);
      if (!listed) continue;
      const uint8_t ref[2] = {static_cast<uint8_t>(index), static_cast<uint8_t>(n)};
      if (programs && index >= 11 && index <= 20 && IsGmSoundRef(ref)) continue;
      std::string text = category_ == -1 || category_ == kUserCategory
                             ? FormatSoundNumber(library, mode, bankId, n, false)
                             : FormatCategoryPosition(library, mode, bankId, n);
      text += " " + (sound ? sound->GetName() : std::string());
      AddValueItem(text, index * 128 + n);
    }
  }
  EndFill();
}

void LoadProgramBrowser::OnControlValueChanged(CGsvControl* control, int value) {
  if (control && control == categoryList_) {
    control->SetValue(value, true);
    if (value != category_) {
      category_ = value;
      categoryChanged_ = true;
    }
    MarkRefill();
    return;
  }
  if (control && control == subCategoryList_) {
    control->SetValue(value, true);
    subCategory_ = value;
    MarkRefill();
    return;
  }
  RedBrowserBase::OnControlValueChanged(control, value);
}

void LoadProgramBrowser::OnIdle(uint32_t elapsedMs) {
  RedBrowserBase::OnIdle(elapsedMs);
  if (subCategoryList_ && categoryChanged_) {
    categoryChanged_ = false;
    RebuildSubCategoryList();
  }
}

void LoadProgramBrowser::RebuildSubCategoryList() {
  if (!subCategoryList_) return;
  auto* library = dynamic_cast<Q52730::ISoundLibrary*>(GetModel());
  subCategoryList_->RemoveAllItems();
  subCategoryList_->AddItem("ALL", false);
  const bool named = categoryList_ && categoryList_->GetValue() != -1;
  if (named)
    for (int s = 0; s < kSubCategoryCount; ++s)
      subCategoryList_->AddItem(GetSubCategoryName(library, kind_ == 0 ? 0 : 2, category_, s, true).c_str(), false);
  subCategoryList_->SetMin(-1);
  subCategoryList_->SetMax(named ? kSubCategoryCount - 1 : -1);
  subCategoryList_->SetValue(-1, true);
  subCategory_ = -1;
  MarkRefill();
}

bool LoadDrumKitProgramBrowser::Attach() { return RedBrowserBase::Attach(); }

void LoadDrumKitProgramBrowser::FillList() {
  Q52730::IRemoteSynth* model = GetModel();
  Q52730::IBankList* banks = model ? model->GetBankList(2) : nullptr;
  if (!banks) return;
  if (CMMPCtrlList* list = GetList()) list->RemoveAllItems();
  int shown = 0;
  for (int index : kProgramOrder) {
    Q52730::IBank* bank = banks->GetBank(index);
    if (!bank) continue;
    for (int n = 0; n < bank->GetCount(); ++n) {
      if (index == kGmDrumsIndex && std::find(std::begin(kGmDrumKits), std::end(kGmDrumKits), n) == std::end(kGmDrumKits))
        continue;
      Q52730::ISound* sound = bank->GetSound(n);
      if ((ByteOf(sound, kOscModeByte) & 0x07) != 2) continue;
      AddValueItem(ThreeDigits(shown++) + " " + (sound ? sound->GetName() : std::string()), index * 128 + n);
    }
  }
  EndFill();
}
