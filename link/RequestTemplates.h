#pragma once
#include <cstdint>

#include "link/SysExMessages.h"

// The reply templates of the link's requests (FFh matches any byte); n is the global channel.
namespace reqtemplate {

// F0 42 3n 00 01 49 73 <kind>
sysex::Bytes DumpReply(uint8_t channel, uint8_t kind);
// F0 42 3n 00 01 49 73 FF
sysex::Bytes AnyProgramDump(uint8_t channel);
// F0 42 3n 00 01 49 24 00
sysex::Bytes StatusDone(uint8_t channel);
// F0 42 3n 00 01 49 24: the error template of every request
sysex::Bytes StatusReply(uint8_t channel);
// F0 42 3n 00 01 49 75 <buffer>
sysex::Bytes CurrentBuffer(uint8_t channel, uint8_t buffer);
// F0 42 3n 00 01 49 <function>
sysex::Bytes Function(uint8_t channel, sysex::Fn fn);
// F0 7E FF 06 02 42: an identity reply of the instrument's maker, from any device
sysex::Bytes IdentityReply();

}  // namespace reqtemplate
