#pragma once

// The layout of the memory image and the numbering of its banks: the one place that
// fixes where each block of the instrument's memory lies. Sections, files, chunks,
// dumps and the naming helpers all address the image through these constants.
// Pure constants and functions: callable from any thread.

#include <cstddef>
#include <cstdint>

namespace Q52730::image {

// Record sizes.
inline constexpr int32_t kGlobalSize = 4988;
inline constexpr int32_t kFavoriteSize = 16;
inline constexpr int32_t kDrumKitSize = 8728;
inline constexpr int32_t kArpPatternSize = 552;
inline constexpr int32_t kProgramSize = 2140;
inline constexpr int32_t kCombinationSize = 1980;
inline constexpr int32_t kMultiRecordSize = 1984;  // 1,980 bytes of song settings + 4
inline constexpr int32_t kMultiSize = 1980;        // the current multi (song settings only)
inline constexpr int32_t kCurrentSoundRecordSize = 8;

// Counts.
inline constexpr int32_t kFavoriteCount = 128;
inline constexpr int32_t kUserDrumKitCount = 58;
inline constexpr int32_t kPresetDrumKitCount = 9;
inline constexpr int32_t kArpPatternCount = 1280;
inline constexpr int32_t kSoundsPerBank = 128;
inline constexpr int32_t kUserProgramBankCount = 10;    // A-F, UA-UD
inline constexpr int32_t kPresetProgramBankCount = 11;  // GM, g(1)-g(9), g(d)
inline constexpr int32_t kProgramBankListCount = kUserProgramBankCount + kPresetProgramBankCount;
inline constexpr int32_t kCombinationBankCount = 7;     // A, B, C, UA-UD
inline constexpr int32_t kMultiRecordCount = 128;
inline constexpr int32_t kCurrentSoundRecordCount = 4;  // program, combination, multi, favorite

// Block offsets from the image's first byte.
inline constexpr int32_t kGlobalOffset = 0;
inline constexpr int32_t kFavoritesOffset = kGlobalOffset + kGlobalSize;
inline constexpr int32_t kDrumKitsOffset = kFavoritesOffset + kFavoriteCount * kFavoriteSize;
inline constexpr int32_t kArpPatternsOffset = kDrumKitsOffset + kUserDrumKitCount * kDrumKitSize;
inline constexpr int32_t kProgramBanksOffset = kArpPatternsOffset + kArpPatternCount * kArpPatternSize;
inline constexpr int32_t kProgramBankSize = kSoundsPerBank * kProgramSize;
inline constexpr int32_t kCombinationBanksOffset =
    kProgramBanksOffset + kUserProgramBankCount * kProgramBankSize;
inline constexpr int32_t kCombinationBankSize = kSoundsPerBank * kCombinationSize;
inline constexpr int32_t kMultiBankOffset =
    kCombinationBanksOffset + kCombinationBankCount * kCombinationBankSize;
inline constexpr int32_t kCurrentProgramOffset = kMultiBankOffset + kMultiRecordCount * kMultiRecordSize;
inline constexpr int32_t kCurrentCombinationOffset = kCurrentProgramOffset + kProgramSize;
inline constexpr int32_t kCurrentMultiOffset = kCurrentCombinationOffset + kCombinationSize;
inline constexpr int32_t kCurrentSoundRecordsOffset = kCurrentMultiOffset + kMultiSize;
inline constexpr int32_t kModeByteOffset =
    kCurrentSoundRecordsOffset + kCurrentSoundRecordCount * kCurrentSoundRecordSize;
inline constexpr int32_t kImageSize = kModeByteOffset + 1;

static_assert(kFavoritesOffset == 4988);
static_assert(kDrumKitsOffset == 7036);
static_assert(kArpPatternsOffset == 513260);
static_assert(kProgramBanksOffset == 1219820);
static_assert(kCombinationBanksOffset == 3959020);
static_assert(kMultiBankOffset == 5733100);
static_assert(kCurrentProgramOffset == 5987052);
static_assert(kCurrentCombinationOffset == 5989192);
static_assert(kCurrentMultiOffset == 5991172);
static_assert(kCurrentSoundRecordsOffset == 5993152);
static_assert(kImageSize == 5993185);

// Bytes inside the global block.
inline constexpr int32_t kGlobalProgramSubCategoryNames = 334;      // 96 names of 24 bytes
inline constexpr int32_t kGlobalCombinationSubCategoryNames = 2638;  // 96 names of 24 bytes
inline constexpr int32_t kGlobalMidiChannelByte = 4944;
inline constexpr int32_t kGlobalSystemByte = 4946;  // bit 0 local control, bits 1-3 clock, bit 4 bank map
inline constexpr int32_t kSubCategoryNameSize = 24;
inline constexpr int32_t kSubCategoryNameCount = 96;  // 8 for each of the 12 categories
static_assert(kGlobalCombinationSubCategoryNames ==
              kGlobalProgramSubCategoryNames + kSubCategoryNameCount * kSubCategoryNameSize);

// Bytes inside a program record.
inline constexpr int32_t kProgramOscModeByte = 1288;      // bits 0-2: 2 = drums
inline constexpr int32_t kProgramCategoryByte = 1298;     // bits 0-4 category, 5-7 sub-category
inline constexpr int32_t kProgramDrumKitNumberByte = 1382; // 16-bit little-endian kit number
// Bytes inside a combination record.
inline constexpr int32_t kCombinationCategoryByte = 1268;
// Bytes inside a multi record.
inline constexpr int32_t kMultiEmptyFlagByte = 1980;
inline constexpr int32_t kMultiCurrentTrackByte = 1981;

// Bytes inside a drum kit: the name in the first 24, then 128 key records of 68 bytes.
inline constexpr int32_t kDrumKitKeysOffset = 24;
inline constexpr int32_t kDrumKitKeySize = 68;
inline constexpr int32_t kDrumKitKeyCount = 128;
// Bytes inside a key record.
inline constexpr int32_t kDrumKeySampleBankByte = 1;
inline constexpr int32_t kDrumKeySampleNumberByte = 2;  // 16-bit little-endian
inline constexpr int32_t kDrumKeyBusByte = 61;          // bits 0-3: the key's bus
inline constexpr int32_t kDrumKeyTrackFlagByte = 65;    // bit 0: the key plays in the drum track
inline constexpr int32_t kDrumKeyTrackGroupByte = 66;   // the key's drum-track group
static_assert(kDrumKitKeysOffset + kDrumKitKeyCount * kDrumKitKeySize == kDrumKitSize);

// Drum-kit numbering as programs store it: 0-57 the user kits of the image, 154-162 the nine
// preset kits.
inline constexpr int32_t kFirstPresetDrumKit = 154;
inline constexpr int32_t kLastPresetDrumKit = kFirstPresetDrumKit + kPresetDrumKitCount - 1;

// Program bank ids: 0-9 the image's user banks, 10 none, 11-21 the preset banks
// (GM, g(1)-g(9), g(d)). The program bank list holds the 21 banks at indexes 0-20.
inline constexpr int32_t kNoProgramBank = 10;
inline constexpr int32_t kGmProgramBank = 11;
inline constexpr int32_t kLastProgramBank = 21;

constexpr bool IsUserProgramBank(int32_t bank) { return bank >= 0 && bank < kUserProgramBankCount; }
constexpr bool IsPresetProgramBank(int32_t bank) {
  return bank >= kGmProgramBank && bank <= kLastProgramBank;
}
constexpr bool IsProgramBank(int32_t bank) { return IsUserProgramBank(bank) || IsPresetProgramBank(bank); }
// List index of a program bank id; -1 for 10 and for ids outside 0-21.
constexpr int32_t ProgramBankListIndex(int32_t bank) {
  return IsUserProgramBank(bank) ? bank : IsPresetProgramBank(bank) ? bank - 1 : -1;
}
// Program bank id of a list index; -1 outside 0-20.
constexpr int32_t ProgramBankOfListIndex(int32_t index) {
  return index >= 0 && index < kUserProgramBankCount ? index
         : index >= kUserProgramBankCount && index < kProgramBankListCount ? index + 1
                                                                           : -1;
}
constexpr bool IsCombinationBank(int32_t bank) { return bank >= 0 && bank < kCombinationBankCount; }

// Offsets of one record; -1 when the bank or number names no record of the image.
constexpr int32_t ProgramOffset(int32_t bank, int32_t number) {
  return IsUserProgramBank(bank) && number >= 0 && number < kSoundsPerBank
             ? kProgramBanksOffset + bank * kProgramBankSize + number * kProgramSize
             : -1;
}
constexpr int32_t CombinationOffset(int32_t bank, int32_t number) {
  return IsCombinationBank(bank) && number >= 0 && number < kSoundsPerBank
             ? kCombinationBanksOffset + bank * kCombinationBankSize + number * kCombinationSize
             : -1;
}
constexpr int32_t MultiRecordOffset(int32_t number) {
  return number >= 0 && number < kMultiRecordCount ? kMultiBankOffset + number * kMultiRecordSize : -1;
}
constexpr int32_t UserDrumKitOffset(int32_t kit) {
  return kit >= 0 && kit < kUserDrumKitCount ? kDrumKitsOffset + kit * kDrumKitSize : -1;
}
constexpr int32_t ArpPatternOffset(int32_t pattern) {
  return pattern >= 0 && pattern < kArpPatternCount ? kArpPatternsOffset + pattern * kArpPatternSize : -1;
}
constexpr int32_t FavoriteOffset(int32_t index) {
  return index >= 0 && index < kFavoriteCount ? kFavoritesOffset + index * kFavoriteSize : -1;
}
constexpr int32_t CurrentSoundRecordOffset(int32_t which) {
  return which >= 0 && which < kCurrentSoundRecordCount
             ? kCurrentSoundRecordsOffset + which * kCurrentSoundRecordSize
             : -1;
}

constexpr int32_t DrumKitKeyOffset(int32_t key) {
  return key >= 0 && key < kDrumKitKeyCount ? kDrumKitKeysOffset + key * kDrumKitKeySize : -1;
}

// What a program record says (program: kProgramSize bytes). Oscillator modes: 0 single,
// 1 double, 2 drums.
inline constexpr int32_t kOscModeDrums = 2;
constexpr int32_t OscModeOf(uint8_t oscModeByte) { return oscModeByte & 0x07; }
constexpr int32_t ProgramOscMode(const uint8_t* program) { return OscModeOf(program[kProgramOscModeByte]); }
constexpr bool IsDrumProgram(const uint8_t* program) { return ProgramOscMode(program) == kOscModeDrums; }
constexpr int32_t ProgramDrumKitNumber(const uint8_t* program) {
  return program[kProgramDrumKitNumberByte] | (program[kProgramDrumKitNumberByte + 1] << 8);
}

// The bytes of drum kit number kit: a user kit of image, or one of presetKits (the nine preset
// kits one after the other); null for any other number or a missing block.
inline const uint8_t* DrumKitData(const uint8_t* image, const uint8_t* presetKits, int32_t kit) {
  if (const int32_t offset = UserDrumKitOffset(kit); offset >= 0)
    return image ? image + offset : nullptr;
  if (kit >= kFirstPresetDrumKit && kit <= kLastPresetDrumKit && presetKits)
    return presetKits + static_cast<size_t>(kDrumKitSize) * (kit - kFirstPresetDrumKit);
  return nullptr;
}

// The bus of a key (bits 0-3 of its bus byte); 0 for a key outside 0-127.
constexpr int32_t DrumKeyBus(const uint8_t* kit, int32_t key) {
  const int32_t offset = DrumKitKeyOffset(key);
  return offset >= 0 ? kit[offset + kDrumKeyBusByte] & 0x0F : 0;
}

// True when the key plays in the drum track as an instrument of group.
constexpr bool DrumKeyInGroup(const uint8_t* kit, int32_t key, int32_t group) {
  const int32_t offset = DrumKitKeyOffset(key);
  return offset >= 0 && (kit[offset + kDrumKeyTrackFlagByte] & 1) &&
         kit[offset + kDrumKeyTrackGroupByte] == group;
}

}  // namespace Q52730::image
