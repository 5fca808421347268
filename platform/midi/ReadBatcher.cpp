#include "platform/midi/ReadBatcher.h"

#include <algorithm>

namespace plimb2::midi {

int64_t ReadBatcher::AfterRead(int64_t nowMs, size_t bytes, size_t toCome) {
  if (bytes == 0 || toCome == 0) {
    Reset();
    return 0;
  }
  if (!running_) {
    // What this read delivered arrived at an unknown time: it does not count.
    running_ = true;
    startMs_ = nowMs;
    bytes_ = 0;
    return 0;
  }
  bytes_ += bytes;
  const int64_t elapsed = nowMs - startMs_;
  if (elapsed <= 0) return 0;
  // Milliseconds for n bytes at the measured pace: n * elapsed / bytes_.
  const auto timeFor = [&](uint64_t n) {
    return static_cast<int64_t>(std::min<uint64_t>(n * static_cast<uint64_t>(elapsed) / bytes_, INT64_MAX));
  };
  const uint64_t rest = std::min<uint64_t>(toCome, uint64_t{1} << 32);
  const int64_t hold = std::min({kMaxHoldMs, timeFor(kMaxHeldBytes), timeFor(rest) * 3 / 4});
  return hold >= kMinHoldMs ? hold : 0;
}

}  // namespace plimb2::midi
