#pragma once
#include <pthread.h>

#include <cstdint>

// An auto-reset event: a successful Wait consumes the signal, and several Signals before one Wait
// count as one. Time-outs run on the monotonic clock.
class CXEvent {
 public:
  static constexpr uint32_t kInfinite = 0xFFFFFFFF;

  CXEvent() = default;
  ~CXEvent() { Destroy(); }
  CXEvent(const CXEvent&) = delete;
  CXEvent& operator=(const CXEvent&) = delete;

  // (Re-)creates the mutex and condition; the signalled state is left as it was.
  bool Init();
  bool Signal();
  // True when signalled within ms milliseconds (kInfinite: no limit); false on time-out.
  bool Wait(uint32_t ms);
  bool Reset();
  // True only when both the condition and the mutex were destroyed.
  bool Destroy();
  bool IsCreated() const { return mutexCreated_; }

 private:
  pthread_mutex_t mutex_{};
  pthread_cond_t cond_{};
  bool mutexCreated_ = false;
  bool condCreated_ = false;
  bool signalled_ = false;
};

// Sleeps ms milliseconds on the monotonic clock (kInfinite: for ever). Always false, as a wait
// that nothing signals.
bool SleepMs(uint32_t ms);
