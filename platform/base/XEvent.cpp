/*
 * Builds an auto-reset event from a mutex, a condition and a flag: Signal sets the flag under the
 * mutex, and Wait blocks until it is set and clears it before returning. Init has to succeed
 * first; until then Signal and Wait return false at once.
 */
#include "platform/base/XEvent.h"

#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// ms milliseconds from now on the monotonic clock.
timespec MonotonicDeadline(uint32_t ms) {
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += ms / 1000;
  // 1500 ms from 10.7 s gives 11 s and 1,200,000,000 ns, carried to 12.2 s. One carry is enough,
  // as both parts are below a second; the timed calls refuse a larger tv_nsec.
  deadline.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  return deadline;
}

}  // namespace

bool CXEvent::Init() {
  Destroy();
  if (pthread_mutex_init(&mutex_, nullptr) != 0) return false;
  mutexCreated_ = true;
  pthread_condattr_t attr;
  pthread_condattr_init(&attr);
  // Has to be the clock MonotonicDeadline reads: the default is the wall clock, on which such a
  // deadline would be long past.
  pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
  int rc = pthread_cond_init(&cond_, &attr);
  pthread_condattr_destroy(&attr);
  if (rc != 0) return false;
  condCreated_ = true;
  return true;
}

bool CXEvent::Signal() {
  if (!condCreated_) return false;
  pthread_mutex_lock(&mutex_);
  signalled_ = true;
  pthread_cond_signal(&cond_);
  pthread_mutex_unlock(&mutex_);
  return true;
}

bool CXEvent::Wait(uint32_t ms) {
  if (!condCreated_) return false;
  pthread_mutex_lock(&mutex_);
  if (ms == kInfinite) {
    while (!signalled_) pthread_cond_wait(&cond_, &mutex_);
  } else {
    const timespec deadline = MonotonicDeadline(ms);
    // A wake-up that no Signal caused waits again; the deadline stays where it was.
    while (!signalled_) {
      if (pthread_cond_timedwait(&cond_, &mutex_, &deadline) == ETIMEDOUT) break;
    }
  }
  // Taken from the flag and not from the time-out, so a signal that comes just as time runs out
  // still counts.
  bool got = signalled_;
  signalled_ = false;
  pthread_mutex_unlock(&mutex_);
  return got;
}

bool CXEvent::Reset() {
  if (!mutexCreated_) return false;
  pthread_mutex_lock(&mutex_);
  signalled_ = false;
  pthread_mutex_unlock(&mutex_);
  return true;
}

bool CXEvent::Destroy() {
  if (!mutexCreated_ && !condCreated_) return false;
  bool ok = true;
  if (condCreated_) {
    if (pthread_cond_destroy(&cond_) != 0) {
      std::fputs("pthread_cond_destroy() error\n", stdout);
      return false;
    }
    condCreated_ = false;
  }
  if (mutexCreated_) {
    if (pthread_mutex_destroy(&mutex_) != 0) {
      std::fputs("pthread_mutex_destroy() error\n", stdout);
      return false;
    }
    mutexCreated_ = false;
  }
  return ok;
}

bool SleepMs(uint32_t ms) {
  if (ms == CXEvent::kInfinite) {
    for (;;) pause();
  }
  const timespec deadline = MonotonicDeadline(ms);
  // The deadline is absolute, so a sleep resumed after a signal handler does not grow longer.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
  return false;
}
