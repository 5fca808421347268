#pragma once
#include <cstddef>
#include <cstdint>

namespace plimb2::midi {

// How long an input reader may leave the data of a long message waiting before its next read,
// so that a message arriving at a steady pace costs one wake-up per hold instead of one per
// datagram. The pace is measured over the run of reads that delivered data while the message
// was open; the first read of a run only starts the measure. A hold never outlasts the time the
// rest of the message needs at that pace (three quarters of it, so that the reader listens again
// before the end arrives), never lets more than kMaxHeldBytes pile up, and is at most
// kMaxHoldMs, well below the link's shortest time-out of silence.
class ReadBatcher {
 public:
  static constexpr int64_t kMaxHoldMs = 80;
  static constexpr int64_t kMinHoldMs = 4;  // shorter holds save nothing
  // Well within what a socket's send buffer holds of the peer's datagrams of 1 KiB.
  static constexpr uint64_t kMaxHeldBytes = 65536;

  // After a read at nowMs (monotonic) that delivered bytes, with toCome bytes of the open
  // message still on their way (0: none open, or its length unknown): the milliseconds to wait
  // before the next read without listening to the input; 0: listen as usual.
  int64_t AfterRead(int64_t nowMs, size_t bytes, size_t toCome);
  // The run ends (a read found nothing): the next data measures afresh.
  void Reset() { running_ = false; }

 private:
  bool running_ = false;
  int64_t startMs_ = 0;
  uint64_t bytes_ = 0;  // delivered since startMs_
};

}  // namespace plimb2::midi
