/*
 * Builds fixed-layout messages whose variable bytes are masked, so no argument can place a status
 * byte before the closing F7.
 */
#include "link/UniversalMessages.h"

namespace sysex {

std::vector<uint8_t> BuildIdentityRequest() { return {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}; }

std::vector<uint8_t> BuildIdentityReply(uint8_t device, uint8_t member0, uint8_t member1, const uint8_t version[4]) {
  return {0xF0, 0x7E, static_cast<uint8_t>(device & 0x7F), 0x06, 0x02, 0x42, 0x49, 0x01,
          static_cast<uint8_t>(member0 & 0x7F), static_cast<uint8_t>(member1 & 0x7F),
          static_cast<uint8_t>(version[0] & 0x7F), static_cast<uint8_t>(version[1] & 0x7F),
          static_cast<uint8_t>(version[2] & 0x7F), static_cast<uint8_t>(version[3] & 0x7F), 0xF7};
}

// The channel keeps four bits and the value seven: 200 (C8h) goes out as 48h twice. Repeating it
// makes 127 the full 14-bit scale, 7F 7F.
std::vector<uint8_t> BuildMasterVolume(uint8_t channel, uint8_t value) {
  uint8_t v = value & 0x7F;
  return {0xF0, 0x7F, static_cast<uint8_t>(channel & 0x0F), 0x04, 0x01, v, v, 0xF7};
}

std::vector<uint8_t> BuildGmSystemOn() { return {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}; }

}  // namespace sysex
