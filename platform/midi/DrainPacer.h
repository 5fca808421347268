#pragma once
#include <cstddef>
#include <cstdint>

namespace plimb2::midi {

// Keeps what is handed to a MIDI port within what the port has drained: an estimate of the bytes
// still waiting in the port's buffer, emptied at the cable's rate. Used where a send cannot see
// the buffer itself (the sequencer's bridge to a MIDI port drops what does not fit, and says
// nothing). Not thread-safe; the output that owns it serialises its sends.
class DrainPacer {
 public:
  // A MIDI cable carries 31,250 bits a second, 10 bits a byte.
  static constexpr double kCableBytesPerMs = 3.125;
  // Half the 4 KiB that a port buffers by default: room for what other senders put in.
  static constexpr size_t kDefaultBudget = 2048;

  explicit DrainPacer(double bytesPerMs = kCableBytesPerMs, size_t budget = kDefaultBudget)
      : rate_(bytesPerMs), budget_(budget) {}

  // Milliseconds to wait at nowMs before bytes more fit (0: now).
  int64_t WaitMs(int64_t nowMs, size_t bytes) const;
  // bytes were handed on at nowMs.
  void Sent(int64_t nowMs, size_t bytes);
  // What is still estimated to be waiting at nowMs.
  double Queued(int64_t nowMs) const;

 private:
  double rate_;
  size_t budget_;
  double queued_ = 0;
  int64_t at_ = 0;
};

}  // namespace plimb2::midi
