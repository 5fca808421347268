#pragma once
#include <cstdint>

#include "model/ImageLayout.h"

// The layout of a 2,140-byte program record as the program sections address it, and the init
// program "InitProg". Pure constants and functions: callable from any thread.
namespace Q52730::program {

inline constexpr int32_t kRecordSize = image::kProgramSize;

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
