#pragma once
#include <cstdint>

#include "model/ProgramBank.h"
#include "model/SoundLibrary.h"

// The stored category of a program named by its bank id and number, for the pages' category
// pictures. -1 when the model, the bank or the program is missing or out of range.
int32_t GetStoredSoundCategoryAt(Q52730::ISoundLibrary* model, Q52730::ProgramBankId bank, int32_t number,
                                 int32_t* subCategory);
// The same for a sound of a mode, named by bank id (programs, modes 2 and 3) or bank (other
// modes) and number.
int32_t GetStoredSoundCategoryAt(Q52730::ISoundLibrary* model, int32_t mode, int32_t bank, int32_t number,
                                 int32_t* subCategory);
// The sub-category alone: kNoSubCategory in the modes other than 0 and 2 (nothing stores one
// there), -1 as above.
inline constexpr int32_t kNoSubCategory = 255;
int32_t GetStoredSoundSubCategoryAt(Q52730::ISoundLibrary* model, int32_t mode, int32_t bank, int32_t number);
