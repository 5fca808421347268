/*
 * Builds the byte patterns that replies are compared with: a header for channel and function plus
 * at most one more byte, or the fixed identity reply.
 */
#include "link/RequestTemplates.h"

namespace reqtemplate {

sysex::Bytes Function(uint8_t channel, sysex::Fn fn) { return sysex::Header(channel, fn); }

sysex::Bytes DumpReply(uint8_t channel, uint8_t kind) {
  sysex::Bytes t = Function(channel, sysex::Fn::kDump);
  t.push_back(kind);
  return t;
}

sysex::Bytes AnyProgramDump(uint8_t channel) { return DumpReply(channel, 0xFF); }

sysex::Bytes StatusDone(uint8_t channel) {
  sysex::Bytes t = StatusReply(channel);
  t.push_back(0x00);
  return t;
}

// Ends before the status byte and so fits any status, where StatusDone fits only 00.
sysex::Bytes StatusReply(uint8_t channel) { return Function(channel, sysex::Fn::kStatusReply); }

sysex::Bytes CurrentBuffer(uint8_t channel, uint8_t buffer) {
  sysex::Bytes t = Function(channel, sysex::Fn::kCurrentBufferDump);
  t.push_back(buffer);
  return t;
}

sysex::Bytes IdentityReply() { return {0xF0, 0x7E, 0xFF, 0x06, 0x02, 0x42}; }

}  // namespace reqtemplate
