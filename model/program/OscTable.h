#pragma once
#include <cstdint>

#include "model/ParamRow.h"

// The sound-generating half of a program: the oscillator table (680 rows over the 852 bytes
// from program byte 1,288) and the program edit section's own one-row table (the name). Built
// once, on first use; callable from any thread.
//
// Oscillator table, in order: the name, the common block (ids 0x00-0x15), the pitch EG
// (0x100-0x119), the common LFO (0x200-0x20F), the common key tracks (0x1200, 0x2200), a blank
// row, oscillator 1 (blocks 0x03 to 0x11, 300 rows) and oscillator 2 (the same with ids + 0x1000
// and bytes + 380). Oscillator 2's slot 0 sample number 0x1302 stands directly after 0x302.
// Row offsets count from the oscillator block; the name row is kept in the program's name field
// (flag 0x10: its section points it there), never at the block's own start.
const ParamTableDesc& ProgOscTable();
const ParamTableDesc& ProgEditTable();

// Oscillator ids.
namespace osc_id {
inline constexpr int32_t kMode = 0x00;           // 0 single, 1 double, 2 drums
inline constexpr int32_t kVoiceAssign = 0x02;    // 0 poly, 1 mono
inline constexpr int32_t kFirstSampleSlot = 0x300;  // slot k: switch 0x300 + 6k, bank + 1,
                                                    // number + 2, level + 3, start + 4, + 5
inline constexpr int32_t kSampleSlotIdStep = 6;
inline constexpr int32_t kSampleSlotCount = 4;
inline constexpr int32_t kFilterRouting = 0x700;
inline constexpr int32_t kOutputPan = 0xF00;
inline constexpr int32_t kOsc2 = 0x1000;         // oscillator 2 = oscillator 1 + this
inline constexpr int32_t kFirstOsc2Id = 0x1300;
inline constexpr int32_t kLastOsc2Id = 0x21FF;
}  // namespace osc_id

// Rows of the common block under another id and byte base (the program play table shows some of
// them): the row of parameter p (0x00-0x15) with id + idShift and offset + byteShift.
CParamRow OscCommonRow(int32_t p, int32_t idShift, int32_t byteShift);
