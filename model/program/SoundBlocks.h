#pragma once
#include <cstdint>

#include "model/TableBuilder.h"

// Row blocks that the program, combination and multi tables share: the same kinds, accessors,
// byte offsets, bits, ranges and rules under each table's own ids. Each call appends its rows to
// the builder; ids are given by the block's first id, bytes are those of the sound record (the
// three records place these blocks at the same offsets).
//
//   sound_blocks::InsertEffects(b, 0x0A00);   // program; combination 0x1900, multi 0x1800
//   sound_blocks::Arpeggiator(b, 0x700, 1244);
namespace sound_blocks {

// Id offsets of the insert-effect routing rows from their first id.
namespace ifx {
inline constexpr int32_t kType = 0x00;      // 5 rows: IFX1 to IFX5
inline constexpr int32_t kOnOff = 0x05;     // 5
inline constexpr int32_t kPan = 0x0A;       // 5
inline constexpr int32_t kBus = 0x0F;       // 5
inline constexpr int32_t kSend1 = 0x14;     // 5
inline constexpr int32_t kSend2 = 0x19;     // 5
inline constexpr int32_t kCtrlBus = 0x1E;   // 5
inline constexpr int32_t kExtra = 0x23;     // 5
inline constexpr int32_t kChain = 0x28;     // 4: IFX1 to IFX4
inline constexpr int32_t kChainDest = 0x2C; // 3: IFX1 to IFX3, coded from 2, 3, 4
inline constexpr int32_t kChannel = 0x2F;   // 5 (combination and multi): MIDI channel
}  // namespace ifx
// Id offsets of the master-effect rows.
namespace mfx {
inline constexpr int32_t kType1 = 0, kType2 = 1, kOnOff1 = 2, kOnOff2 = 3, kLevel1 = 4,
                         kLevel2 = 5, kChain = 6, kChainOrder = 7, kChainLevel = 8,
                         kChannel1 = 9, kChannel2 = 10;  // combination and multi
}  // namespace mfx

// The five insert effects: 47 rows.
void InsertEffects(CTableBuilder& b, int32_t firstId);
// Their MIDI channels from firstId + ifx::kChannel (bits 0-5 of each on/off byte): 1 to 16,
// 16 "Global Channel", 17 "All Routed". 5 rows.
void InsertEffectChannels(CTableBuilder& b, int32_t firstId);
// The two master effects: 9 rows (8 without the chain order).
void MasterEffects(CTableBuilder& b, int32_t firstId, bool withChainOrder = true);
// Their MIDI channels from firstId + mfx::kChannel1: 1 to 16, 16 "Global Channel". 2 rows.
void MasterEffectChannels(CTableBuilder& b, int32_t firstId);
// The audio input settings: the signal at byte 616 ("TONE 1" ...), the source (619, "Prog" or
// "Global") and the input type (618, "Line" or "Mic"). 3 rows.
void AudioSettings(CTableBuilder& b, int32_t signalId, int32_t sourceId, int32_t typeId);
// Audio input 1 (6 rows from firstId) and audio input 2 (7 rows from firstId + 0x100, its pan
// last).
void AudioInputs(CTableBuilder& b, int32_t firstId);
// The drum track: 11 rows.
void DrumTrack(CTableBuilder& b, int32_t firstId);
// Bytes 668 to 671: firstId + 1 (a switch), + 3, + 1 again, + 2.
void DrumTrackOffsets(CTableBuilder& b, int32_t firstId);
// The step-sequencer resolution at byte 674: 1 row.
void StepResolution(CTableBuilder& b, int32_t id);
// The step sequencer: length, scale, twelve lanes (26 rows from firstId), then 64 steps of
// three rows (192 rows from firstId + 0x1A). laneMaskRule: the lane-mask rows' rule (null: a
// plain number).
void StepSequencer(CTableBuilder& b, int32_t firstId, const char* laneMaskRule = nullptr);
// Tempo and bytes 1240 to 1243: 5 rows.
void Tempo(CTableBuilder& b, int32_t firstId);
// An arpeggiator of 15 rows at byte first (its pattern number). patternRule: the pattern row's
// rule when no converter is attached (null: presets P0 to P4, then the user patterns as
// "U000(INT)" ... and "U000(USER)" ...).
void Arpeggiator(CTableBuilder& b, int32_t firstId, int32_t first,
                 const char* patternRule = nullptr);
// SW1 and SW2 at bytes sw1 and sw1 + 1: functions, states, modes (6 rows).
void Switches(CTableBuilder& b, int32_t firstId, int32_t sw1);
// The category (bits 0-4, 0 to 17) and sub-category (bits 5-7) at byte first. 2 rows.
void Category(CTableBuilder& b, int32_t firstId, int32_t first);
// Combination and multi: the scale's type (byte 1,271), key (1,272) and byte 1,273 (0 to 7).
// 3 rows.
void Scale(CTableBuilder& b, int32_t firstId);
// Combination and multi: byte 1,270 bits 5 and 6, 0 "On", 1 "Off": the step sequencer and drum
// track (stepId), and the switch that closes part 14's program (part14Id). 2 rows.
void SoundSwitches(CTableBuilder& b, int32_t stepId, int32_t part14Id);

// The lane bits' rule of the combination and multi step sequencers.
inline constexpr const char* kLaneBitsRule = "0\tOff\n0~100\t%03.0f%%,v\n101\tLegato";
// The channel rule of a channel row that offers the global channel as 16.
inline constexpr const char* kChannelOrGlobalRule = "0~15\t1~16\t%.0f,v\n16\tGlobal Channel";

// Lanes and steps of the step sequencer.
inline constexpr int32_t kLaneCount = 12;
inline constexpr int32_t kStepCount = 64;
inline constexpr int32_t kFirstLaneId = 0x02;  // lane i: note + 2i, filter + 2i + 1
inline constexpr int32_t kFirstStepId = 0x1A;  // step s: velocity + 3s, lane mask + 1, + 2

}  // namespace sound_blocks
