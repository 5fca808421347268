#pragma once
#include <cstdint>

#include "model/Section.h"

namespace Q52730 {

class IBankList;

// What the naming helpers read of the model: its bank and category lists, its sound sections
// and the drum kits. The model implements it.
class ISoundLibrary {
 public:
  virtual ~ISoundLibrary() = default;
  // Mode 0 and 1 combinations, 2 and 3 programs, 4 multis; null for others.
  virtual IBankList* GetBankList(int32_t mode) = 0;
  // The category holder of programs (mode 2) or combinations (mode 0).
  virtual IBankList* GetCategoryList(int32_t mode) = 0;
  // The play section of a sound mode: 0 combination, 2 program, 4 multi.
  virtual ISection* GetSoundSection(int32_t mode) = 0;
  // The combination timbre or multi track section whose ids start at idBase (0x1800, 0x1700).
  virtual ISection* GetSubSection(int32_t mode, int32_t idBase) = 0;
  // The global section (sub-category names live there).
  virtual ISection* GetGlobalSection() = 0;
  // The current sound of a mode as {bank, number}; false when there is none.
  virtual bool GetCurrentSoundRef(int32_t mode, uint8_t out[2]) = 0;
  // The favorites section; null when there is none.
  virtual IGlobalArraySection* GetFavoriteSection() = 0;
  // The favorites section's current record (0-127); -1 when there is no favorites section.
  int32_t GetCurrentFavoriteIndex() {
    IGlobalArraySection* favorites = GetFavoriteSection();
    return favorites ? favorites->GetCurrentIndex() : -1;
  }
  virtual uint8_t* GetImage() = 0;
  // The nine built-in drum kits, one after the other.
  virtual const uint8_t* GetPresetDrumKits() = 0;
};

}  // namespace Q52730
