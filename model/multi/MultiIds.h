#pragma once
#include <cstdint>

#include "model/parts/PartTables.h"

// Ids of the multi section's rows (its table: MultiTable, model/multi/MultiTable.h).
namespace multi_id {

inline constexpr int32_t kSectionCode = 4;

inline constexpr int32_t kInsertEffects = 0x1800;    // sound_blocks::ifx offsets from here
inline constexpr int32_t kInsertChannels = 0x182F;   // IFX1 to IFX5 MIDI channel
inline constexpr int32_t kMasterEffects = 0x1E00;    // sound_blocks::mfx offsets, no chain order
inline constexpr int32_t kMasterChannels = 0x1E09;   // MFX1 and MFX2 MIDI channel
inline constexpr int32_t kAudioSelect = 0x0D;        // "TONE 1" ...
inline constexpr int32_t kAudioSource = 0x09;        // 0 "Prog", 1 "Global"
inline constexpr int32_t kAudioType = 0x0A;          // "Line", "Mic"
inline constexpr int32_t kAudioInput1 = 0x2100;      // audio input 2 at 0x2200
inline constexpr int32_t kDrumTrack = 0x400;
inline constexpr int32_t kTriggerMode = 0x402;       // 0 "Start Immediately"
inline constexpr int32_t kDrumTrackSwitch = 0x40A;
inline constexpr int32_t kDrumTrackChannels = 0x40B; // 0x40B, 0x40C (16 "Track Channel")
inline constexpr int32_t kDrumTrackOffsets = 0x500;  // 0x501 to 0x503
inline constexpr int32_t kStepResolution = 0x600;
inline constexpr int32_t kStepSequencer = 0x700;
inline constexpr int32_t kTempo = 0x100;
inline constexpr int32_t kArpeggiatorA = 0x200;
inline constexpr int32_t kArpeggiatorB = 0x300;
inline constexpr int32_t kScale = 0x00;              // type, key, 0x02
inline constexpr int32_t kSwitches = 0x03;           // SW1/SW2 functions, states, modes
inline constexpr int32_t kStepSwitch = 0x0B;         // 0 "On": the song's step sequencer
inline constexpr int32_t kTrack14Switch = 0x0C;      // 0 "On": track 14's program closed
inline constexpr int32_t kFirstText = static_cast<int32_t>(0xFFFF0005u);  // 16 text rows
inline constexpr int32_t kTextCount = 16;
inline constexpr int32_t kCurrentTrack = 0x2300;     // held by the section
inline constexpr int32_t kSongTempo = 0x2301;        // held by the section

inline constexpr int32_t kLastTrack = parts::kPartCount - 1;  // plays the drum track's program
inline constexpr int32_t kTrack14Program = parts::MultiTrackBase(14);
inline constexpr int32_t kTrack15Program = parts::MultiTrackBase(kLastTrack);

}  // namespace multi_id
