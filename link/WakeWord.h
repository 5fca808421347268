#pragma once
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

// An auto-reset event for one waiting thread, kept in a futex word: a Signal wakes the waiter
// with one system call and leaves it no lock to contend for, so a hand-over costs the waiter
// one wake-up. Several Signals before a Wait count as one. The object must outlive both sides'
// calls (a member of the owner of the waiting thread, which joins it).
class CWakeWord {
 public:
  void Signal() {
    if (word_.exchange(1, std::memory_order_release) == 0) Futex(FUTEX_WAKE_PRIVATE, 1);
  }
  // Returns once signalled, consuming the signal.
  void Wait() {
    while (word_.exchange(0, std::memory_order_acquire) == 0) Futex(FUTEX_WAIT_PRIVATE, 0);
  }
  void Reset() { word_.store(0, std::memory_order_relaxed); }

 private:
  void Futex(int op, uint32_t value) {
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word_), op, value, nullptr, nullptr, 0);
  }

  std::atomic<uint32_t> word_{0};
  static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t));
};
