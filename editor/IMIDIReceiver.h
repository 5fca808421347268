#pragma once
// A page that wants the MIDI the editor shows on its keyboard and wheels. The root layer calls it
// on the main thread, in the order the pages registered.
#include <cstdint>

class IMIDIReceiver {
 public:
  virtual ~IMIDIReceiver() = default;
  virtual void ReceiveMIDI(uint32_t status, uint32_t data1, uint32_t data2) = 0;
};
