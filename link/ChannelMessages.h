#pragma once
#include <array>
#include <cstdint>

// Channel and system short messages that the link sends on the global channel.
namespace midimsg {

struct ShortMessage {
  std::array<uint8_t, 3> bytes{};
  int length = 0;
  bool operator==(const ShortMessage&) const = default;
};

// Bn 78 00
ShortMessage AllSoundOff(uint8_t channel);
// Bn 7B 00
ShortMessage AllNotesOff(uint8_t channel);
// Bn 7A 7F (on) or Bn 7A 00 (off)
ShortMessage LocalControl(uint8_t channel, bool on);
// Bn 00 <msb>, Bn 20 <lsb>, Cn <program>
std::array<ShortMessage, 3> BankSelectProgramChange(uint8_t channel, uint8_t msb, uint8_t lsb, uint8_t program);
// F3 <song & 7Fh>
ShortMessage SongSelect(uint8_t song);
// Bn <controller> <value>
ShortMessage ControlChange(uint8_t channel, uint8_t controller, uint8_t value);

// The length of a short message from its status byte (0 for data bytes, F0, F7 and the
// undefined F4, F5, F9, FD); F1 is 0 too, as the input walk ends there.
int ShortMessageLength(uint8_t status);

}  // namespace midimsg
