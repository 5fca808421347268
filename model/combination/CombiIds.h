#pragma once
#include <cstdint>

#include "model/parts/PartTables.h"

// Ids of the combination section's rows (its table: CombiTable, model/combination/CombiTable.h).
namespace combi_id {

inline constexpr int32_t kSectionCode = 0;

inline constexpr int32_t kInsertEffects = 0x1900;    // sound_blocks::ifx offsets from here
inline constexpr int32_t kInsertChannels = 0x192F;   // IFX1 to IFX5 MIDI channel
inline constexpr int32_t kMasterEffects = 0x1F00;    // sound_blocks::mfx offsets from here
inline constexpr int32_t kMasterChannels = 0x1F09;   // MFX1 and MFX2 MIDI channel
inline constexpr int32_t kAudioSelect = 0x110;       // "TONE 1" ...
inline constexpr int32_t kAudioSource = 0x10C;       // 0 "Prog", 1 "Global"
inline constexpr int32_t kAudioType = 0x10D;         // "Line", "Mic"
inline constexpr int32_t kAudioInput1 = 0x2200;      // audio input 2 at 0x2300
inline constexpr int32_t kDrumTrack = 0x500;
inline constexpr int32_t kTriggerMode = 0x502;       // 0 "Start Immediately"
inline constexpr int32_t kDrumTrackSwitch = 0x50A;
inline constexpr int32_t kDrumTrackChannel = 0x50B;  // 16 "Global Channel"
inline constexpr int32_t kDrumTrackOffsets = 0x600;  // 0x601 to 0x603
inline constexpr int32_t kStepResolution = 0x700;
inline constexpr int32_t kStepSequencer = 0x800;
inline constexpr int32_t kTempo = 0x200;
inline constexpr int32_t kArpeggiatorA = 0x300;
inline constexpr int32_t kArpeggiatorB = 0x400;
inline constexpr int32_t kCategory = 0x100;
inline constexpr int32_t kScale = 0x103;             // type, key, 0x105
inline constexpr int32_t kSwitches = 0x106;          // SW1/SW2 functions, states, modes
inline constexpr int32_t kStepSwitch = 0x10E;        // 0 "On": step sequencer and drum track
inline constexpr int32_t kTimbre14Switch = 0x10F;    // 0 "On": timbre 14's program closed

inline constexpr int32_t kLastTimbre = parts::kPartCount - 1;  // plays the drum track's program
inline constexpr int32_t kTimbre14Program = parts::CombiTimbreBase(14);
inline constexpr int32_t kTimbre15Program = parts::CombiTimbreBase(kLastTimbre);

}  // namespace combi_id
