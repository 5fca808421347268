/*
 * Estimates a port's backlog by draining the last recorded total linearly over the time since,
 * never below zero.
 */
#include "platform/midi/DrainPacer.h"

#include <algorithm>
#include <cmath>

namespace plimb2::midi {

double DrainPacer::Queued(int64_t nowMs) const {
  const double drained = static_cast<double>(std::max<int64_t>(nowMs - at_, 0)) * rate_;
  return std::max(0.0, queued_ - drained);
}

int64_t DrainPacer::WaitMs(int64_t nowMs, size_t bytes) const {
  // A piece larger than the budget waits for an empty buffer.
  const double limit = static_cast<double>(std::max(budget_, bytes));
  // With the defaults, 2048 bytes queued and 256 more: 256 over, divided by 3.125 gives 81.92, so
  // 82 ms.
  const double over = Queued(nowMs) + static_cast<double>(bytes) - limit;
  if (over <= 0) return 0;
  return static_cast<int64_t>(std::ceil(over / rate_));
}

void DrainPacer::Sent(int64_t nowMs, size_t bytes) {
  queued_ = Queued(nowMs) + static_cast<double>(bytes);
  at_ = nowMs;
}

}  // namespace plimb2::midi
