#pragma once
// Parameters of the -lh5- coded stream, shared by the encoder and the decoder.
#include <cstddef>
#include <cstdint>

namespace Q52730::lzh {

inline constexpr int kDicBits = 13;
inline constexpr size_t kDicSize = size_t{1} << kDicBits;  // window: distances 1 to 8192
inline constexpr int kMinMatch = 3;
inline constexpr int kMaxMatch = 256;
inline constexpr int kNC = 256 + kMaxMatch - kMinMatch + 1;  // 510: literals, then lengths
inline constexpr int kNP = kDicBits + 1;                      // 14: bit lengths of distance values
inline constexpr int kNT = 16 + 3;                            // 19: code lengths and zero runs
inline constexpr int kTBits = 5;  // count of the code-length table
inline constexpr int kCBits = 9;  // count of the character table and long zero runs
inline constexpr int kPBits = 4;  // count of the position table
inline constexpr int kMaxCodeBits = 16;
inline constexpr uint8_t kMagic[4] = {'D', 'A', 'V', 'U'};

// Bit length of a distance value (0 for 0): its position code.
constexpr int DistanceCode(uint32_t value) { return value == 0 ? 0 : 32 - __builtin_clz(value); }

}  // namespace Q52730::lzh
