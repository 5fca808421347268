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
}  // namespace ifx
// Id offsets of the master-effect rows.
namespace mfx {
inline constexpr int32_t kType1 = 0, kType2 = 1, kOnOff1 = 2, kOnOff2 = 3, kLevel1 = 4,
                         kLevel2 = 5, kChain = 6, kChainOrder = 7, kChainLevel = 8;
}  // namespace mfx

// The five insert effects: 43 rows.
void InsertEffects(CTableBuilder& b, int32_t firstId);
// The two master effects: 9 rows (8 without the chain order).
void MasterEffects(CTableBuilder& b, int32_t firstId, bool withChainOrder = true);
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
// An arpeggiator of 15 rows at byte first (its pattern number).
void Arpeggiator(CTableBuilder& b, int32_t firstId, int32_t first);
// SW1 and SW2 at bytes sw1 and sw1 + 1: functions, states, modes (6 rows).
void Switches(CTableBuilder& b, int32_t firstId, int32_t sw1);

// Lanes and steps of the step sequencer.
inline constexpr int32_t kLaneCount = 12;
inline constexpr int32_t kStepCount = 64;
inline constexpr int32_t kFirstLaneId = 0x02;  // lane i: note + 2i, filter + 2i + 1
inline constexpr int32_t kFirstStepId = 0x1A;  // step s: velocity + 3s, lane mask + 1, + 2

}  // namespace sound_blocks
