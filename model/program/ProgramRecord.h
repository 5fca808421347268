#pragma once
#include <cstdint>

#include "model/ImageLayout.h"

// The layout of a 2,140-byte program record as the program sections address it, and the init
// program "InitProg". Pure constants and functions: callable from any thread.
namespace Q52730::program {

inline constexpr int32_t kRecordSize = image::kProgramSize;

// The effect slots: insert effects 1 to 5 (slots 0 to 4) have 76-byte records from byte 24, the
// master effects 1 and 2 (slots 5 and 6) 68-byte records from byte 404. Each slot's 64-byte
// parameter area is followed by its type byte.
inline constexpr int32_t kInsertEffectCount = 5;
inline constexpr int32_t kInsertRecordOffset = 24;
inline constexpr int32_t kInsertRecordSize = 76;
inline constexpr int32_t kMasterRecordOffset = 404;
inline constexpr int32_t kMasterRecordSize = 68;
inline constexpr int32_t kEffectAreaSize = 64;
constexpr int32_t InsertRecordOffset(int32_t k) { return kInsertRecordOffset + kInsertRecordSize * k; }
constexpr int32_t MasterRecordOffset(int32_t m) { return kMasterRecordOffset + kMasterRecordSize * m; }
// The type byte of slot 0 to 6.
constexpr int32_t EffectTypeByte(int32_t slot) {
  return (slot < kInsertEffectCount ? InsertRecordOffset(slot)
                                    : MasterRecordOffset(slot - kInsertEffectCount)) +
         kEffectAreaSize;
}

// The oscillator section's block: from byte 1,288 to the end of the record. Oscillator 2's rows
// and bytes are oscillator 1's moved by 0x1000 and 380.
inline constexpr int32_t kOscBlockOffset = image::kProgramOscModeByte;
inline constexpr int32_t kOscBlockSize = kRecordSize - kOscBlockOffset;
inline constexpr int32_t kOsc1Offset = 92;  // in the oscillator block
inline constexpr int32_t kOsc2IdShift = 0x1000;
inline constexpr int32_t kOsc2ByteShift = 380;
static_assert(kOscBlockSize == 852);

// The program play section's own bytes: the drum-kit routing flags (byte 0), two switches (bytes
// 1 and 2) and the rows kept from byte 3.
inline constexpr int32_t kPlayLocalSize = 46;
inline constexpr int32_t kPlayLocalRowsByte = 3;

// The init program, kRecordSize bytes.
const uint8_t* InitProgRecord();

}  // namespace Q52730::program
