#include "platform/midi/ReadBatcher.h"

#include <algorithm>

namespace plimb2::midi {

int64_t ReadBatcher::HoldAt(uint64_t bytes, int64_t ms, size_t toCome, size_t datagram) {
  if (bytes == 0 || ms <= 0) return 0;
  // Milliseconds for n bytes at the pace: n * ms / bytes.
  const auto timeFor = [&](uint64_t n) {
    return static_cast<int64_t>(std::min<uint64_t>(n * static_cast<uint64_t>(ms) / bytes, INT64_MAX / 2));
  };
  const uint64_t rest = std::min<uint64_t>(toCome, uint64_t{1} << 32);
  const int64_t hold =
      std::min(kMaxHoldMs, rest <= kMaxHeldBytes ? timeFor(rest + datagram) + kEndMarginMs : timeFor(kMaxHeldBytes));
  return hold >= kMinHoldMs ? hold : 0;
}

int64_t ReadBatcher::AfterRead(int64_t nowMs, size_t bytes, size_t toCome, size_t datagram) {
  if (bytes == 0) {
    Reset();
    return 0;
  }
  if (toCome == 0) {
    // The message closed (or none is open): a run's pace serves the next message's first read.
    // A read at a hold's end came later than its data, and a message's last datagram may be a
    // short one, so the pace is the one measured before this read; one measured over a few
    // datagrams is too rough to hold by.
    if (running_ && measuredMs_ >= kSteadyPaceMs) {
      lastBytes_ = measuredBytes_;
      lastMs_ = measuredMs_;
    }
    running_ = false;
    return 0;
  }
  if (!running_) {
    // What this read delivered arrived at an unknown time: it does not count.
    running_ = true;
    startMs_ = nowMs;
    bytes_ = 0;
    measuredBytes_ = 0;
    measuredMs_ = 0;
    datagram_ = datagram;
    return HoldAt(lastBytes_, lastMs_, toCome, datagram_);
  }
  bytes_ += bytes;
  datagram_ = std::max(datagram_, datagram);
  if (nowMs > startMs_) {
    measuredBytes_ = bytes_;
    measuredMs_ = nowMs - startMs_;
  }
  return HoldAt(bytes_, nowMs - startMs_, toCome, datagram_);
}

}  // namespace plimb2::midi
