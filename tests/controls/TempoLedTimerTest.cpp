// The tempo LED's thread: its waits at each tempo, the hand-over of its state to the LED on the
// main thread, and a cooperative stop from within a wait. The thread waits on a scripted waiter
// that the test lets run one wait at a time, so nothing here depends on real time.
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "controls/TempoLedTimer.h"
#include "toolkit/GsvControl.h"

namespace {

// Each Wait is recorded and blocks until the test lets it end (as a time-out) or Wake ends it.
class ScriptedWaiter final : public TempoLedTimer::IWaiter {
 public:
  bool Wait(uint32_t ms) override {
    std::unique_lock<std::mutex> lock(mutex_);
    waits_.push_back(ms);
    changed_.notify_all();
    changed_.wait(lock, [this] { return woken_ || released_ > 0; });
    if (woken_) return true;
    --released_;
    return false;
  }
  void Wake() override {
    std::lock_guard<std::mutex> lock(mutex_);
    woken_ = true;
    changed_.notify_all();
  }
  // Blocks until the thread has begun its n-th wait; the waits so far.
  std::vector<uint32_t> AwaitWaits(size_t n) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return waits_.size() >= n; });
    return waits_;
  }
  // Ends the current wait as if its time ran out.
  void Elapse() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++released_;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<uint32_t> waits_;
  int released_ = 0;
  bool woken_ = false;
};

// An LED that counts its redraw requests.
class Led : public CGsvControl {
 public:
  Led() {
    Create(0, 0, 10, 10, 80160);
    SetMax(1);
  }
  void SetValue(int value, bool redraw) override {
    CGsvControl::SetValue(value, redraw);
    if (redraw) ++redraws;
  }
  int redraws = 0;
};

class TempoLedTimerTest : public ::testing::Test {
 protected:
  void Make(int tempo) {
    auto w = std::make_unique<ScriptedWaiter>();
    waiter = w.get();
    timer = std::make_unique<TempoLedTimer>(&led, tempo, std::move(w));
  }
  // Lets the current wait run out and waits until the thread waits again.
  void Step(size_t* waits) {
    waiter->Elapse();
    waiter->AwaitWaits(++*waits);
  }
  Led led;
  ScriptedWaiter* waiter = nullptr;
  std::unique_ptr<TempoLedTimer> timer;
};

TEST(TempoLedHalfBeat, FromTheTempo) {
  EXPECT_EQ(TempoLedTimer::HalfBeatMs(120), 250u);
  EXPECT_EQ(TempoLedTimer::HalfBeatMs(200), 150u);
  EXPECT_EQ(TempoLedTimer::HalfBeatMs(300), 100u);
  EXPECT_EQ(TempoLedTimer::HalfBeatMs(40), 750u);
  EXPECT_EQ(TempoLedTimer::HalfBeatMs(0), 750u);
  EXPECT_EQ(TempoLedTimer::HalfBeatMs(-5), 750u);
  EXPECT_EQ(TempoLedTimer::HalfBeatMs(70000), 0u);
}

TEST_F(TempoLedTimerTest, TogglesEveryHalfBeatAndTheMainThreadAppliesIt) {
  Make(120);
  ASSERT_TRUE(timer->Start());
  size_t waits = 1;
  EXPECT_EQ(waiter->AwaitWaits(waits), (std::vector<uint32_t>{250}));
  timer->Apply();
  EXPECT_EQ(led.GetValue(), 0);
  EXPECT_EQ(led.redraws, 0);
  Step(&waits);
  EXPECT_EQ(timer->GetLedState(), 1);
  // The LED changes only when the main thread applies the state.
  EXPECT_EQ(led.GetValue(), 0);
  timer->Apply();
  EXPECT_EQ(led.GetValue(), 1);
  EXPECT_EQ(led.redraws, 1);
  timer->Apply();
  EXPECT_EQ(led.redraws, 1);
  // A new tempo counts from the next wait.
  timer->SetTempo(200);
  Step(&waits);
  timer->Apply();
  EXPECT_EQ(led.GetValue(), 0);
  Step(&waits);
  EXPECT_EQ(waiter->AwaitWaits(waits), (std::vector<uint32_t>{250, 250, 150, 150}));
  timer->Apply();
  EXPECT_EQ(led.GetValue(), 1);
  timer->Stop();
  EXPECT_FALSE(timer->IsRunning());
}

TEST_F(TempoLedTimerTest, TempoZeroSwitchesTheLedOffAndLooksAgainLater) {
  Make(120);
  ASSERT_TRUE(timer->Start());
  size_t waits = 1;
  waiter->AwaitWaits(waits);
  Step(&waits);
  timer->Apply();
  EXPECT_EQ(led.GetValue(), 1);
  timer->SetTempo(0);
  Step(&waits);  // the toggle of the half beat that was running
  Step(&waits);
  EXPECT_EQ(timer->GetLedState(), 0);
  Step(&waits);
  EXPECT_EQ(timer->GetLedState(), 0);
  const std::vector<uint32_t> seen = waiter->AwaitWaits(waits);
  EXPECT_EQ(seen.back(), TempoLedTimer::kIdleWaitMs);
  EXPECT_EQ(seen[seen.size() - 2], TempoLedTimer::kIdleWaitMs);
  timer->Apply();
  EXPECT_EQ(led.GetValue(), 0);
}

// Stop ends the thread from within its wait; it neither cancels it nor waits for the wait to
// run out, and the LED is not written afterwards.
TEST_F(TempoLedTimerTest, StopEndsTheThreadFromItsWait) {
  Make(120);
  ASSERT_TRUE(timer->Start());
  waiter->AwaitWaits(1);
  timer->Stop();
  EXPECT_FALSE(timer->IsRunning());
  const int state = timer->GetLedState();
  timer->SetLed(nullptr);
  timer->Apply();
  EXPECT_EQ(timer->GetLedState(), state);
  EXPECT_EQ(led.redraws, 0);
}

TEST_F(TempoLedTimerTest, StartNeedsAnLedAndClearingItStops) {
  Make(90);
  timer->SetLed(nullptr);
  EXPECT_FALSE(timer->Start());
  timer->SetLed(&led);
  ASSERT_TRUE(timer->Start());
  EXPECT_FALSE(timer->Start());
  waiter->AwaitWaits(1);
  timer->SetLed(nullptr);
  EXPECT_FALSE(timer->IsRunning());
}

// The main thread applies and changes the tempo while the thread toggles freely: the hand-over
// is whole values only (ThreadSanitizer watches).
TEST(TempoLedTimerRace, MainThreadAppliesWhileTheThreadToggles) {
  Led led;
  class FreeWaiter final : public TempoLedTimer::IWaiter {
   public:
    bool Wait(uint32_t) override {
      std::this_thread::yield();
      return woken_.load();
    }
    void Wake() override { woken_.store(true); }

   private:
    std::atomic<bool> woken_{false};
  };
  TempoLedTimer timer(&led, 120, std::make_unique<FreeWaiter>());
  ASSERT_TRUE(timer.Start());
  int changes = 0;
  for (int i = 0; i < 20000; ++i) {
    const int before = led.GetValue();
    timer.Apply();
    changes += led.GetValue() != before;
    if (i % 1000 == 0) timer.SetTempo(i % 2000 == 0 ? 0 : 150);
    ASSERT_TRUE(led.GetValue() == 0 || led.GetValue() == 1);
  }
  timer.Stop();
  EXPECT_EQ(led.redraws, changes);
}

}  // namespace
