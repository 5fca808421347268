#pragma once
#include <cstdint>

#include "model/SoundLibrary.h"

// The stored category of a sound named by bank (its index in the mode's list, as a flat sound
// index splits) and number, for the pages' category pictures. -1 when the model, the bank or the
// sound is missing or out of range.
int32_t GetStoredSoundCategoryAt(Q52730::ISoundLibrary* model, int32_t mode, int32_t bank, int32_t number,
                                 int32_t* subCategory);
// The sub-category alone: kNoSubCategory in the modes other than 0 and 2 (nothing stores one
// there), -1 as above.
inline constexpr int32_t kNoSubCategory = 255;
int32_t GetStoredSoundSubCategoryAt(Q52730::ISoundLibrary* model, int32_t mode, int32_t bank, int32_t number);
