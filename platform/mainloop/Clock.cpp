/*
 * Folds the seconds and nanoseconds of CLOCK_MONOTONIC into one integer, rounding down: 2 s and
 * 3,999,999 ns become 2003 ms or 2,003,999 microseconds.
 */
#include "platform/mainloop/Clock.h"

#include <time.h>

namespace plimb2 {

int64_t MonotonicClock::Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int64_t MonotonicClock::NowMs() const { return Now(); }

int64_t MonotonicMicros() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

}  // namespace plimb2
