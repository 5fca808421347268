#pragma once
#include <cstdint>

#include "model/ParamRow.h"

// The program play table: 391 rows over the 2,140-byte program record (the effect routing, audio
// inputs, drum track, step sequencer, tempo, arpeggiator, the two bank/program slots, program
// common, and rows kept in the section's own bytes). Built once, on first use; callable from any
// thread.
const ParamTableDesc& ProgPlayTable();

// Program play ids.
namespace play_id {
inline constexpr int32_t kInsertEffects = 0x0A00;  // sound_blocks::ifx offsets from here
inline constexpr int32_t kMasterEffects = 0x1000;  // sound_blocks::mfx offsets from here
inline constexpr int32_t kAudioInput1 = 0x1300;
inline constexpr int32_t kAudioInput2 = 0x1400;
inline constexpr int32_t kDrumTrack = 0x200;
inline constexpr int32_t kTriggerMode = 0x202;     // 0 "Start Immediately"
inline constexpr int32_t kDrumTrackSwitch = 0x20A;
inline constexpr int32_t kStepSequencer = 0x500;
inline constexpr int32_t kTempo = 0x600;
inline constexpr int32_t kArpeggiator = 0x700;
inline constexpr int32_t kSlot1 = 0x800;           // bank/program slots 0x800 and 0x900
inline constexpr int32_t kSlot2 = 0x900;
inline constexpr int32_t kCommon = 0x100;
inline constexpr int32_t kCommonBus = 0x103;
inline constexpr int32_t kDrumKitBus = 0x105;      // 1: the drum kit's own buses
inline constexpr int32_t kAudioInputSource = 0x110;  // 0 "Prog", 1 "Global"
inline constexpr int32_t kLocalSwitch1 = 0x112;
inline constexpr int32_t kLocalSwitch2 = 0x113;
inline constexpr int32_t kFirstRoutingFlag = static_cast<int32_t>(0xFFFF0003u);  // 5 rows
// Rows kept in the section's own bytes from byte 3 (flag 0x400).
inline constexpr int32_t kFirstLocal = 0x1502;
inline constexpr int32_t kLocalCount = 8;
// The oscillator common rows under program play ids.
inline constexpr int32_t kOscCommon = 0x1800;
}  // namespace play_id
