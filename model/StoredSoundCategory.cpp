#include "model/StoredSoundCategory.h"

#include "model/NamingHelpers.h"

int32_t GetStoredSoundCategoryAt(Q52730::ISoundLibrary* model, Q52730::ProgramBankId bank, int32_t number,
                                 int32_t* subCategory) {
  return GetStoredSoundCategoryAt(model, 2, bank.value, number, subCategory);
}

int32_t GetStoredSoundCategoryAt(Q52730::ISoundLibrary* model, int32_t mode, int32_t bank, int32_t number,
                                 int32_t* subCategory) {
  // A program bank by its id; the reference names it by its list index.
  if (mode == 2 || mode == 3) bank = Q52730::ToBankIndex(Q52730::ProgramBankId(bank)).value;
  // 255 in either byte means no sound; anything wider is no reference at all.
  if (bank < 0 || bank >= 0xFF || number < 0 || number >= 0xFF) return -1;
  const uint8_t ref[2] = {static_cast<uint8_t>(bank), static_cast<uint8_t>(number)};
  return GetStoredSoundCategory(model, mode, ref, subCategory);
}

int32_t GetStoredSoundSubCategoryAt(Q52730::ISoundLibrary* model, int32_t mode, int32_t bank, int32_t number) {
  if (!model || bank < 0 || bank >= 0xFF || number < 0 || number >= 0xFF) return -1;
  // Only programs and combinations store a sub-category.
  if (mode != 0 && mode != 2) return kNoSubCategory;
  int32_t sub = -1;
  return GetStoredSoundCategoryAt(model, mode, bank, number, &sub) < 0 ? -1 : sub;
}
