#pragma once
// Small stateless routines over raw records of the memory image: effect slots and their rules,
// envelope and LFO layouts of a program converted into one another, the step sequencer's program
// settings to and from a timbre record, drum-kit keys and arpeggio steps. Each writes only the
// bytes its map names. Any thread (the caller owns the bytes).
#include <cstdint>

#include "model/ProgramBank.h"

namespace Q52730::records {

inline constexpr int32_t kEffectSlotCount = 7;      // IFX1-IFX5, MFX1, MFX2
inline constexpr int32_t kInsertEffectSize = 76;
inline constexpr int32_t kMasterEffectSize = 68;
inline constexpr int32_t kEffectTypeByte = 64;
inline constexpr int32_t kFirstInsertOffset = 24;
inline constexpr int32_t kMaster1Offset = 404;
inline constexpr int32_t kMaster2Offset = 472;

// Program blocks.
inline constexpr int32_t kOscModeBlockOffset = 1288;  // the converters' destination for pitch EG and common LFO
inline constexpr int32_t kPitchEgOffset = 1312, kPitchEgSize = 28;
inline constexpr int32_t kCommonLfoOffset = 1340, kCommonLfoSize = 24;
inline constexpr int32_t kOsc1Offset = 1380, kOsc2Offset = 1760, kOscBlockSize = 380;
inline constexpr int32_t kOscLfo1 = 48, kOscLfo2 = 76, kOscLfoSize = 28;
inline constexpr int32_t kOscFilterEg = 216, kOscAmpEg = 280, kOscEgSize = 36;
// Step sequencer.
inline constexpr int32_t kStepSeqOffset = 664, kStepSeqSize = 572;
inline constexpr int32_t kStepSeqSettingsOffset = 1272, kStepSeqSettingsSize = 16;
inline constexpr int32_t kTimbreOffset = 1276, kTimbreSize = 44, kTimbreCount = 16;
inline constexpr int32_t kStepSeqTimbreOffset = kTimbreOffset + 15 * kTimbreSize;  // 1936
// A timbre's (or track's) program: number in byte 0, bank by its list index in byte 1.
inline constexpr int32_t kTimbreNumberByte = 0, kTimbreBankByte = 1;
inline void SetTimbreProgram(uint8_t* timbre, ProgramBankIndex bank, int32_t number) {
  timbre[kTimbreNumberByte] = static_cast<uint8_t>(number);
  timbre[kTimbreBankByte] = static_cast<uint8_t>(bank.value);
}
// Arpeggio patterns.
inline constexpr int32_t kArpStepCount = 64, kArpStepSize = 8, kArpStepsOffset = 40;

// 0 none (negative or above 134), 1 one slot (0-120), 2 two slots (121-134).
int32_t ClassifyEffectType(int32_t type);
// The slot rule on the effect's type byte; false for a slot outside 0-6.
bool IsEffectAllowedInSlot(const uint8_t* effect, int32_t slot);
bool IsEffectTypeAllowedInSlot(int32_t type, int32_t slot);
// The slot's record inside a program, combination or multi record; null outside 0-6.
uint8_t* GetEffectSlot(uint8_t* record, int32_t slot);
const uint8_t* GetEffectSlot(const uint8_t* record, int32_t slot);
// Copies effect into the slot (76 bytes into an insert slot, the first 68 into a master slot)
// when its type passes the slot's rule; false, nothing copied, otherwise.
bool CopyEffectToSlot(uint8_t* record, int32_t slot, const uint8_t* effect);

// The key's bus (low four bits of key byte 61) for key 0-127; 0 for any other key.
int32_t GetDrumKitKeyBus(const uint8_t* kit, int32_t key);
// Step 0-63 of a 552-byte pattern; null for any other step.
uint8_t* GetArpPatternStep(uint8_t* pattern, int32_t step);

// Envelope and LFO converters (destination, source). Pitch EG and common LFO destinations are
// the program's byte 1288; oscillator destinations are the oscillator block.
void ConvertLfoToCommonLfo(uint8_t* program1288, const uint8_t* oscLfo);
void ConvertFilterEgToPitchEg(uint8_t* program1288, const uint8_t* filterEg);
void ConvertAmpEgToPitchEg(uint8_t* program1288, const uint8_t* ampEg);
void ConvertCommonLfoToLfo1(uint8_t* oscBlock, const uint8_t* commonLfo);
void ConvertCommonLfoToLfo2(uint8_t* oscBlock, const uint8_t* commonLfo);
void ConvertAmpEgToFilterEg(uint8_t* oscBlock, const uint8_t* ampEg);
void ConvertPitchEgToFilterEg(uint8_t* oscBlock, const uint8_t* pitchEg);
void ConvertPitchEgToAmpEg(uint8_t* oscBlock, const uint8_t* pitchEg);
void ConvertFilterEgToAmpEg(uint8_t* oscBlock, const uint8_t* filterEg);
// The program's 16 step-sequencer settings bytes and a 44-byte timbre record.
void ConvertStepSeqSettingsToTimbre(uint8_t* timbre, const uint8_t* settings);
void ConvertTimbreToStepSeqSettings(uint8_t* settings, const uint8_t* timbre);

}  // namespace Q52730::records
