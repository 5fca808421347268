#pragma once
#include <string>

#include "tools/plimb2-sim/SimInstrument.h"

namespace plimb2sim {

// The simulator's command language (one command a line, on the program's standard input):
//
//   fault ACTION [for TARGET] [times N | always]
//       ACTION: silent | delay MS | status HH | truncate BYTES | corrupt | wrong-channel |
//               stall BYTES | pieces BYTES | rate BYTES_PER_SECOND
//       TARGET: identity | FN | FN:SUB (hexadecimal function byte and byte 7, e.g. 72:0F);
//               without "for" the fault takes the next message that is answered
//   faults clear
//   send mode N | send bank N | send notify CODE VALUE | send volume V | send hex HH HH ...
//   channel N | state55 N | modedata D8 D9 D10 FLAGS | identity family HH HH
//
// Numbers are decimal, or hexadecimal with 0x; HH is always hexadecimal. Returns false with a
// message in reply for a line it cannot read; reply says what was done otherwise.
bool RunCommand(CSimInstrument& instrument, const std::string& line, std::string& reply);

// The help text of the command language.
const char* CommandHelp();

}  // namespace plimb2sim
