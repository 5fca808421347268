#pragma once
#include <cstdint>

#include "model/TableBuilder.h"

// Row blocks that the combination and multi tables share and the program table does not have:
// the same kinds, accessors, bytes and rules under each table's own ids. Each call appends its
// rows to the builder. The blocks of all three sound tables are in model/program/SoundBlocks.h.
//
//   part_blocks::InsertEffectChannels(b, 0x192F);   // combination; multi 0x182F
namespace part_blocks {

// The MIDI channel of insert effects 1 to 5 (bits 0-5 of each slot's on/off byte): 1 to 16,
// 16 "Global Channel", 17 "All Routed". 5 rows.
void InsertEffectChannels(CTableBuilder& b, int32_t firstId);
// The MIDI channel of master effects 1 and 2: 1 to 16, 16 "Global Channel". 2 rows.
void MasterEffectChannels(CTableBuilder& b, int32_t firstId);
// The scale: type (byte 1,271), key (1,272) and byte 1,273 (0 to 7). 3 rows.
void Scale(CTableBuilder& b, int32_t firstId);
// Byte 1,270 bits 5 and 6, 0 "On", 1 "Off": the step sequencer and drum track (stepId), and
// the switch that closes part 14's program (part14Id). 2 rows.
void SoundSwitches(CTableBuilder& b, int32_t stepId, int32_t part14Id);

// The channel rules of these rows and of the drum track's channels.
inline constexpr const char* kChannelOrGlobalRule = "0~15\t1~16\t%.0f,v\n16\tGlobal Channel";

}  // namespace part_blocks
