#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/GmSoundTable.h"
#include "model/ProgramBank.h"
#include "model/SoundLibrary.h"

namespace Q52730 {
class ISection;
}

// Small shared answers about sounds, banks, categories, drum kits and notes. None reports
// an error: each gives its placeholder ("-", "---", "-----", four blanks, 24 dashes, empty text,
// -1, 255 or {255, 255}) when the model, a list, a bank or a sound is missing.

extern const char kNoSoundName[];  // 24 dashes

// Sound references {bank, number}; programs store bank ids above 10 one lower (modes 2 and 3).
void EncodeSoundRef(uint8_t out[2], int32_t bank, int32_t number, int32_t mode);
bool DecodeSoundRef(const uint8_t ref[2], int32_t* bank, int32_t* number, int32_t mode);
// A flat index splits into the bank's id (modes 2 and 3, through GetProgramBankId; the index's own
// bank is a list index) or the bank (other modes) and the number; false past the mode's last sound.
bool SplitSoundIndex(int32_t index, int32_t* bank, int32_t* number, int32_t mode);
// The same for a program: the bank list index x 128 + number as the bank's id and the number.
bool SplitProgramIndex(int32_t index, Q52730::ProgramBankId* bank, int32_t* number);
void MakeSoundRefFromIndex(uint8_t out[2], int32_t value);

// Program bank ids: list indexes 0 to 9 give 0 to 9, 10 to 20 give 11 to 21, 21 gives 0.
int32_t GetProgramBankId(int32_t index);
std::string GetProgramBankName(int32_t bank);
std::string GetCombiBankName(int32_t bank);
// The bank object's name from the model's list of the mode; "-" when there is none.
std::string GetBankName(Q52730::ISoundLibrary* model, int32_t mode, int32_t bank);
bool IsGmBank(Q52730::ISoundLibrary* model, int32_t mode, int32_t bank);
inline bool IsEmptyGmSlot(const uint8_t ref[2]) { return IsGmSoundRef(ref); }

// Categories.
int32_t GetStoredSoundCategory(Q52730::ISoundLibrary* model, int32_t mode, const uint8_t ref[2],
                               int32_t* subCategory);
bool GetDefaultCategoryName(std::string& out, Q52730::ISoundLibrary* model, int32_t mode,
                            int32_t index, bool enabled);
std::string GetListItemName(Q52730::ISoundLibrary* model, int32_t mode, int32_t list,
                            int32_t entry);
// Parameter 256 / 257 of the sound section of mode 0 or 2; -1 for other modes, 0 without a model.
int32_t GetSoundCategory(Q52730::ISoundLibrary* model, int32_t mode);
int32_t GetSoundSubCategory(Q52730::ISoundLibrary* model, int32_t mode);
bool SetSoundCategory(Q52730::ISoundLibrary* model, int32_t mode, int32_t value);
bool SetSoundSubCategory(Q52730::ISoundLibrary* model, int32_t mode, int32_t value);
// The position of ref in its category list, searching from its stored category through every
// category once; -1 (category left alone) when no list holds it.
int32_t FindSoundInCategoryList(Q52730::ISoundLibrary* model, int32_t mode, const uint8_t ref[2],
                                int32_t* category);
// The reference of entry min(position, count - 1) of a category; {255, 255} when none.
void GetSoundRefInCategory(uint8_t out[2], Q52730::ISoundLibrary* model, int32_t mode,
                           int32_t category, int32_t position);
// The position as three digits, "---" when not found.
std::string FormatCategoryPosition(Q52730::ISoundLibrary* model, int32_t mode, int32_t bank,
                                   int32_t number);

// "-----" unless the mode is 0 or 2 and both indexes are in range; else the global section's
// name of that sub-category, cut at its first zero byte, trailing blanks removed with trim.
std::string GetSubCategoryName(Q52730::ISoundLibrary* model, int32_t mode, int32_t category,
                               int32_t subCategory, bool trim);
// True when the mode's current sound is in a user bank (UA to UD).
bool IsCurrentBankUserBank(Q52730::ISoundLibrary* model, int32_t mode);

// Sound numbers and names.
std::string FormatSoundNumberText(Q52730::ISoundLibrary* model, int32_t mode, int32_t bank,
                                  int32_t number, bool continuous);
std::string FormatSoundNumber(Q52730::ISoundLibrary* model, int32_t mode, int32_t bank,
                              int32_t number, bool continuous);
std::string FormatSoundName(Q52730::ISoundLibrary* model, int32_t mode, int32_t bank,
                            int32_t number, bool withPrefix, bool stripMark);
std::string FormatFavoriteNumber(int32_t index);

// Drum programs and kits.
void FindFirstDrumProgram(uint8_t out[2], Q52730::ISoundLibrary* model);
void FindFirstDrumCategoryProgram(uint8_t out[2], Q52730::ISoundLibrary* model);
void EnsureDrumProgramSelected(Q52730::ISoundLibrary* model, Q52730::ISection* section,
                               int32_t id);
inline void SkipDrumProgramCheck(Q52730::ISoundLibrary*, Q52730::ISection*, int32_t) {}
const uint8_t* GetProgramDrumKitData(Q52730::ISoundLibrary* model, int32_t mode);

struct CDrumTrackInstrument {
  const char* name;
  int32_t group;
};
const CDrumTrackInstrument* GetDrumTrackInstrument(int32_t index);
int32_t GetDrumTrackInstrumentGroup(int32_t index);
// Group in bits 0-31, first key 32-39, last key 40-47, chosen key 48-55 (255: none).
uint64_t FindDrumKitKeyRange(const uint8_t* kit, int32_t group, int32_t preferredKey);

// Notes: "C-1" to "G9".
const char* const* GetNoteNameTable();
int32_t GetNoteNameCount();
std::string GetNoteName(int32_t note);
int32_t FindNoteName(const char* text);

// Scale tables read by the model's command dispatcher.
int32_t GetScaleValue1(int32_t note);
int32_t GetScaleValue2(int32_t note);
int32_t GetScaleValue3(int32_t note);
int32_t GetScaleValue4(int32_t note);
const int8_t* GetPresetScale(int32_t type);  // 12 offsets, null outside 3..8
const int8_t* GetKeyOffsetTable();           // 128 values
