/*
 * Keeps a 0/1 blink state on its own thread and copies it to a control when Apply is called. The
 * thread and its callers share just the atomic tempo, state and stop words and the waiter. A new
 * tempo counts from the next wait on, because the loop reads it before waiting.
 */
#include "controls/TempoLedTimer.h"

#include "toolkit/GsvControl.h"

namespace {

class EventWaiter final : public TempoLedTimer::IWaiter {
 public:
  EventWaiter() { event_.Init(); }
  bool Wait(uint32_t ms) override { return event_.Wait(ms); }
  void Wake() override { event_.Signal(); }

 private:
  CXEvent event_;
};

}  // namespace

TempoLedTimer::TempoLedTimer(CGsvControl* led, int tempo, std::unique_ptr<IWaiter> waiter)
    : led_(led), tempo_(tempo), waiter_(waiter ? std::move(waiter) : std::make_unique<EventWaiter>()) {}

TempoLedTimer::~TempoLedTimer() { Stop(); }

uint32_t TempoLedTimer::HalfBeatMs(int tempo) {
  if (tempo <= 0) return kIdleWaitMs;
  // Whole milliseconds: 120 gives 500 / 2 = 250.
  return static_cast<uint32_t>(60000 / tempo / 2);
}

bool TempoLedTimer::Start() {
  if (!led_ || thread_.IsRunning()) return false;
  // Stop leaves this flag set, so without the reset a restarted thread would end at once.
  stop_.store(false, std::memory_order_release);
  state_.store(0, std::memory_order_release);
  return thread_.Start(this);
}

void TempoLedTimer::Stop() {
  if (!thread_.IsRunning()) return;
  // Set before the wake, so that the woken loop sees it and ends.
  stop_.store(true, std::memory_order_release);
  waiter_->Wake();
  thread_.Stop();
}

void TempoLedTimer::SetLed(CGsvControl* led) {
  if (!led) Stop();
  led_ = led;
}

void TempoLedTimer::Apply() {
  if (!led_) return;
  const int state = state_.load(std::memory_order_acquire);
  if (led_->GetValue() != state) led_->SetValue(state, true);
}

void* TempoLedTimer::ThreadProc() {
  while (!stop_.load(std::memory_order_acquire)) {
    const int tempo = tempo_.load(std::memory_order_relaxed);
    if (tempo <= 0) state_.store(0, std::memory_order_release);
    // A wake means the thread is to end; a wait that ran out is the next half beat.
    if (waiter_->Wait(HalfBeatMs(tempo))) continue;
    if (tempo > 0 && !stop_.load(std::memory_order_acquire)) state_.fetch_xor(1, std::memory_order_acq_rel);
  }
  return nullptr;
}
