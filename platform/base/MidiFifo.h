#pragma once
#include <cstdint>
#include <memory>

#include "platform/base/XMutex.h"

// A short MIDI event; value is the host's sample offset inside the audio block for host events,
// else 0.
struct CMidiEvent {
  uint8_t status = 0;
  uint8_t data1 = 0;
  uint8_t data2 = 0;
  int32_t value = 0;
};

// A fixed ring of MIDI events between one producer thread and one consumer thread. The capacity
// is a power of two; the lock is held only inside Push and Pop.
class CMidiFifo {
 public:
  static constexpr int kDefaultCapacity = 1024;

  // capacity is rounded up to a power of two (at least 1).
  explicit CMidiFifo(int capacity = kDefaultCapacity);
  virtual ~CMidiFifo() = default;
  CMidiFifo(const CMidiFifo&) = delete;
  CMidiFifo& operator=(const CMidiFifo&) = delete;

  // False when the ring is full: the event is dropped.
  bool Push(uint8_t status, uint8_t data1, uint8_t data2, int32_t value);
  // False when the ring is empty: out is left untouched.
  bool Pop(CMidiEvent& out);
  int Count();
  int Capacity() const { return capacity_; }

 private:
  std::unique_ptr<CMidiEvent[]> buffer_;
  int32_t capacity_;
  int32_t read_ = 0;
  int32_t write_ = 0;
  int32_t count_ = 0;
  CXMutex lock_;  // recursive, as the toolkit's critical section was
};
