#pragma once
#include <atomic>
#include <cstdint>

namespace plimb2 {

// Milliseconds on a clock that never goes back.
class IClock {
 public:
  virtual ~IClock() = default;
  virtual int64_t NowMs() const = 0;
  // True for a clock that only moves when told: a run loop on it skips ahead to its next timer
  // instead of waiting.
  virtual bool IsManual() const { return false; }
  // Moves a manual clock forward to ms (never back); nothing on a real clock.
  virtual void AdvanceTo(int64_t) {}
};

// CLOCK_MONOTONIC.
class MonotonicClock final : public IClock {
 public:
  int64_t NowMs() const override;
  static int64_t Now();
};

// A clock for tests: starts at 0 and moves only by Advance or Set.
class ManualClock final : public IClock {
 public:
  int64_t NowMs() const override { return now_.load(std::memory_order_acquire); }
  bool IsManual() const override { return true; }
  void Advance(int64_t ms) { now_.fetch_add(ms, std::memory_order_acq_rel); }
  void Set(int64_t ms) { now_.store(ms, std::memory_order_release); }
  void AdvanceTo(int64_t ms) override {
    int64_t cur = now_.load(std::memory_order_acquire);
    while (cur < ms && !now_.compare_exchange_weak(cur, ms, std::memory_order_acq_rel)) {
    }
  }

 private:
  std::atomic<int64_t> now_{0};
};

// Monotonic time in microseconds, for time stamps.
int64_t MonotonicMicros();

}  // namespace plimb2
