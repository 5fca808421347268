/*
 * Builds short messages as fixed three-byte arrays with a length; data bytes are cut to seven bits
 * and channels to four, so an out-of-range argument wraps instead of becoming a status byte.
 */
#include "link/ChannelMessages.h"

namespace midimsg {
namespace {
uint8_t Status(uint8_t kind, uint8_t channel) { return static_cast<uint8_t>(kind | (channel & 0x0F)); }
}  // namespace

ShortMessage ControlChange(uint8_t channel, uint8_t controller, uint8_t value) {
  return {{Status(0xB0, channel), static_cast<uint8_t>(controller & 0x7F), static_cast<uint8_t>(value & 0x7F)}, 3};
}

ShortMessage AllSoundOff(uint8_t channel) { return ControlChange(channel, 0x78, 0x00); }
ShortMessage AllNotesOff(uint8_t channel) { return ControlChange(channel, 0x7B, 0x00); }
ShortMessage LocalControl(uint8_t channel, bool on) { return ControlChange(channel, 0x7A, on ? 0x7F : 0x00); }

// A bank select takes effect with the program change after it, so the order matters. The last
// message has length 2, its third byte being filler.
std::array<ShortMessage, 3> BankSelectProgramChange(uint8_t channel, uint8_t msb, uint8_t lsb, uint8_t program) {
  return {ControlChange(channel, 0x00, msb), ControlChange(channel, 0x20, lsb),
          ShortMessage{{Status(0xC0, channel), static_cast<uint8_t>(program & 0x7F), 0}, 2}};
}

ShortMessage SongSelect(uint8_t song) { return {{0xF3, static_cast<uint8_t>(song & 0x7F), 0}, 2}; }

int ShortMessageLength(uint8_t status) {
  if (status < 0x80) return 0;
  switch (status & 0xF0) {
    case 0x80: case 0x90: case 0xA0: case 0xB0: case 0xE0: return 3;
    case 0xC0: case 0xD0: return 2;
    default: break;
  }
  // System messages carry no channel, so the whole byte decides: F2 gives 3, F8 gives 1.
  switch (status) {
    case 0xF2: return 3;
    case 0xF3: return 2;
    case 0xF6: case 0xF8: case 0xFA: case 0xFB: case 0xFC: case 0xFE: case 0xFF: return 1;
    default: return 0;
  }
}

}  // namespace midimsg
