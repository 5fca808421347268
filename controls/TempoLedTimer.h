#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/base/XEvent.h"
#include "platform/base/XThread.h"

class CGsvControl;

// The blinking of the tempo LED: a thread that keeps time (half a beat on, half a beat off at
// the current tempo; off and a new look every 750 ms at tempo 0) and the hand-over of its state
// to the LED on the main thread.
//
// The thread never touches the LED: it only writes the LED's state (an atomic word) and sleeps
// on a wait that Stop wakes. The idle tick of the root layer, which holds the LED, calls Apply,
// which sets the LED's value from that word. Stop asks the thread to end, wakes its wait and
// joins it; nothing is cancelled, and it returns as soon as the thread leaves its wait.
//
// Threads: Start, Stop, SetLed and Apply on the main thread; SetTempo and the getters on any.
class TempoLedTimer final : private IXThreadProc {
 public:
  static constexpr uint32_t kIdleWaitMs = 750;

  // How the thread waits: Wait(ms) returns true when woken by Wake (the thread is to end),
  // false when ms went by. The default waits on an event on the monotonic clock.
  class IWaiter {
   public:
    virtual ~IWaiter() = default;
    virtual bool Wait(uint32_t ms) = 0;
    virtual void Wake() = 0;
  };

  // The LED (a switch of values 0 and 1; may be null) and the starting tempo.
  explicit TempoLedTimer(CGsvControl* led, int tempo = 120, std::unique_ptr<IWaiter> waiter = nullptr);
  // Stop.
  ~TempoLedTimer() override;
  TempoLedTimer(const TempoLedTimer&) = delete;
  TempoLedTimer& operator=(const TempoLedTimer&) = delete;

  // Starts the thread (false without an LED or when it runs already). The LED's state is off.
  bool Start();
  // Ends the thread and waits for it; the LED is no longer written. Nothing when none runs.
  void Stop();
  bool IsRunning() const { return thread_.IsRunning(); }

  // Beats per minute; 0 or below stops the blinking (the LED goes off).
  void SetTempo(int tempo) { tempo_.store(tempo, std::memory_order_relaxed); }
  int GetTempo() const { return tempo_.load(std::memory_order_relaxed); }
  // The LED's state as the thread left it (0 off, 1 on).
  int GetLedState() const { return state_.load(std::memory_order_acquire); }

  // A null LED stops the thread first.
  void SetLed(CGsvControl* led);
  CGsvControl* GetLed() const { return led_; }
  // Main thread: the LED takes the thread's state (SetValue with redraw) when it differs.
  void Apply();

  // Half a beat at tempo (60000 / tempo / 2 ms); kIdleWaitMs for a tempo of 0 or below.
  static uint32_t HalfBeatMs(int tempo);

 private:
  void* ThreadProc() override;

  CGsvControl* led_ = nullptr;
  std::atomic<int> tempo_;
  std::atomic<int> state_{0};
  std::atomic<bool> stop_{false};
  std::unique_ptr<IWaiter> waiter_;
  CXThread thread_;
};
