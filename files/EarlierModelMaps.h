#pragma once
// The tables that turn the earlier model's numbers into this model's: the index remap of
// program and timbre bytes, the two global bytes, the favorites' byte 2, and the multisample and
// drum-sample maps. Constant tables and pure functions: any thread.
#include <cstdint>
#include <optional>

namespace Q52730::earlier {

// A sample reference in a record: the bank (0 or 1) and the number.
struct Sample {
  uint8_t bank;
  uint16_t number;
  bool operator==(const Sample&) const = default;
};

// Index remap R16: 0-15 move up (0→6 ... 3→9, 4→9, 5→10 ... 15→20); other values stay.
uint8_t RemapIndex(uint8_t value);

// Global byte 6 (values above 22 give 0) and global byte 7 (values above 17 give 0).
uint8_t GlobalByte6(uint8_t value);
uint8_t GlobalByte7(uint8_t value);

// A favorite's byte 2 given its byte 1.
uint8_t FavoriteByte2(uint8_t byte1, uint8_t byte2);

// The map entry for a sample, or nothing when the map has none (the number then stays).
std::optional<Sample> MapMultisample(Sample source);
std::optional<Sample> MapDrumSample(Sample source);

}  // namespace Q52730::earlier
