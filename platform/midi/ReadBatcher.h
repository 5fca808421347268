#pragma once
#include <cstddef>
#include <cstdint>

namespace plimb2::midi {

// How long an input reader may leave the data of a long message waiting before its next read,
// so that a message arriving at a steady pace costs one wake-up per hold instead of one per
// datagram. The pace is measured over the run of reads that delivered data while the message
// was open; the first read of a run holds at the pace measured over the last long message that
// closed (a peer's dumps come at one pace), and only starts the measure when there is none. A hold that
// can reach the message's end lasts until just after the end is due, so that the rest is read in
// one wake-up; otherwise it never lets more than kMaxHeldBytes pile up. Every hold is at most
// kMaxHoldMs, well below the link's shortest time-out of silence.
class ReadBatcher {
 public:
  static constexpr int64_t kMaxHoldMs = 100;  // 64 KiB at the cable's pace take 105 ms
  static constexpr int64_t kMinHoldMs = 4;  // shorter holds save nothing
  // Past the time the end is due at the measured pace, besides the time of one datagram (the
  // rest comes in whole datagrams): the pace's rounding, short beside any reply's time-out.
  static constexpr int64_t kEndMarginMs = 1;
  // A pace measured over at least this long serves the next message.
  static constexpr int64_t kSteadyPaceMs = 20;
  // Well within what a socket's send buffer holds of the peer's datagrams of 1 KiB.
  static constexpr uint64_t kMaxHeldBytes = 65536;

  // After a read at nowMs (monotonic) that delivered bytes, with toCome bytes of the open
  // message still on their way (0: none open, or its length unknown): the milliseconds to wait
  // before the next read without listening to the input; 0: listen as usual. datagram: the
  // largest datagram the read delivered.
  int64_t AfterRead(int64_t nowMs, size_t bytes, size_t toCome, size_t datagram = 0);
  // A read found nothing: the peer paused, so its pace is measured afresh.
  void Reset() {
    running_ = false;
    lastMs_ = 0;
  }

 private:
  // The hold for toCome bytes at `bytes` bytes per `ms` milliseconds, arriving in datagrams of
  // up to datagram bytes.
  static int64_t HoldAt(uint64_t bytes, int64_t ms, size_t toCome, size_t datagram);

  bool running_ = false;
  int64_t startMs_ = 0;
  uint64_t bytes_ = 0;  // delivered since startMs_
  size_t datagram_ = 0;  // the largest of the run
  // The pace the run measured at its last read before now: measuredBytes_ in measuredMs_.
  uint64_t measuredBytes_ = 0;
  int64_t measuredMs_ = 0;
  // The pace of the last message that closed: lastBytes_ in lastMs_; none while lastMs_ is 0.
  uint64_t lastBytes_ = 0;
  int64_t lastMs_ = 0;
};

}  // namespace plimb2::midi
