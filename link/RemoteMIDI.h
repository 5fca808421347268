#pragma once
#include <cstdint>

namespace Q52730 {

// The MIDI side of the link to the synthesizer, as the sections use it. The link implements it.
class IRemoteMIDI {
 public:
  virtual ~IRemoteMIDI() = default;
  // Queues one parameter-change message (section code, parameter id, raw value); no reply is
  // awaited.
  virtual void SendParameterChange(int32_t sectionCode, int32_t id, int32_t rawValue) = 0;
  // Queues one short message to go out at stamp: microseconds on the clock of the timed output
  // ring (CMIDIOut::Now, MidiTimeStamp in link/TimeStamp.h), the monotonic clock.
  virtual void SendShortTimed(uint8_t status, uint8_t data1, uint8_t data2, uint64_t stamp) = 0;
  // The synthesizer's global MIDI channel, 0 to 15.
  virtual int32_t GetGlobalChannel() = 0;
};

}  // namespace Q52730
