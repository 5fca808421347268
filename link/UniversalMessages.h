#pragma once
#include <cstdint>
#include <vector>

// Universal System Exclusive messages the link sends. Identity replies and Master Volume from
// the instrument are decoded by sysex::Decode.
namespace sysex {

// F0 7E 7F 06 01 F7
std::vector<uint8_t> BuildIdentityRequest();
// F0 7E <dev> 06 02 42 49 01 <member x2> <version x4> F7 (for the simulated instrument).
std::vector<uint8_t> BuildIdentityReply(uint8_t device, uint8_t member0, uint8_t member1, const uint8_t version[4]);
// F0 7F <channel> 04 01 <v> <v> F7: the same 7-bit value in both data bytes.
std::vector<uint8_t> BuildMasterVolume(uint8_t channel, uint8_t value);
// F0 7E 7F 09 01 F7
std::vector<uint8_t> BuildGmSystemOn();

}  // namespace sysex
