#pragma once
#include <cstdint>

#include "model/ParamRow.h"

// The parts of a combination (its 16 timbres) and of a multi (its 16 tracks): one 44-byte record
// each from byte 1,276 of the sound record, viewed through a 61-row table whose ids are added to
// the part's id base. The two tables are twins: they differ only in the status and MIDI channel
// rows. Built once, on first use; callable from any thread.
const ParamTableDesc& CombiTimbreTable();
const ParamTableDesc& MultiTrackTable();

namespace parts {

inline constexpr int32_t kPartCount = 16;
inline constexpr int32_t kPartSize = 44;
inline constexpr int32_t kFirstPartByte = 1276;  // of the combination and multi records
// Bytes of the part's own: the switch flagged 0x10.
inline constexpr int32_t kLocalSize = 1;

// Parameter numbers (the id less the part's base).
inline constexpr int32_t kProgram = 0x00;     // bank list index x 128 + program
inline constexpr int32_t kPan = 0x01;
inline constexpr int32_t kVolume = 0x02;
inline constexpr int32_t kStatus = 0x03;
inline constexpr int32_t kChannel = 0x04;
inline constexpr int32_t kExtra1 = 0x05;      // with kExtra2: only for the status "EX2"
inline constexpr int32_t kExtra2 = 0x06;
inline constexpr int32_t kPortamento = 0x0A;  // -1 "PRG"
inline constexpr int32_t kTune = 0x0C;        // 16 bits at bytes 8 and 9
inline constexpr int32_t kTranspose = 0x0D;   // byte 9: the tune's high byte
inline constexpr int32_t kFirstFilter = 0x14; // the control-change filter switches 0x14 to 0x20
inline constexpr int32_t kLastFilter = 0x20;
inline constexpr int32_t kLocalSwitch = 0x22; // flag 0x10: the part's own byte
inline constexpr int32_t kBus = 0x2B;

// The status that enables kExtra1 and kExtra2: "EX2".
inline constexpr int32_t kCombiStatusEx2 = 3;  // "Off", "INT", "EXT", "EX2"
inline constexpr int32_t kMultiStatusEx2 = 4;  // "Off", "INT", "BTH", "EXT", "EX2"

// Id bases: part n of a combination, track t of a multi.
constexpr int32_t CombiTimbreBase(int32_t n) { return 0x900 + 0x100 * n; }
constexpr int32_t MultiTrackBase(int32_t t) { return 0x800 + 0x100 * t; }
// Byte of part n in its sound record.
constexpr int32_t PartOffset(int32_t n) { return kFirstPartByte + kPartSize * n; }

}  // namespace parts
