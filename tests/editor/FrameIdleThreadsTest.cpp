// The idle tick with other threads: requests posted from another thread, and the tempo LED that
// shows what its timer thread counted.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "controls/TempoLedTimer.h"
#include "tests/editor/FrameMidiFixture.h"

namespace {

using namespace editor_test;

// Exercises the two places where another thread meets the root layer: the request list, filled by
// one thread while the test thread empties it, and the LED timer, whose state Tick copies to the
// control. StepWaiter lets a beat pass only on a call of Step. The polling loops have deadlines,
// so a lost request or a stuck beat fails the test instead of looping forever.
class FrameIdleThreads : public FrameMidiFixture {};

TEST_F(FrameIdleThreads, RequestsPostedFromAnotherThreadAreTakenInTheirOrderAndNoneIsLost) {
  constexpr int kCount = 2000;
  std::thread poster([&] {
    for (int i = 0; i < kCount; ++i) root->PostRequest(CBackgroundRequest{.type = 50, .a = i});
  });
  int expected = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (expected < kCount && std::chrono::steady_clock::now() < deadline) {
    CBackgroundRequest request;
    if (!root->TakeRequest(&request)) {
      std::this_thread::yield();
      continue;
    }
    // Each request carries its number in a, so a gap, repeat or swap stops the count short of
    // kCount.
    if (request.a != expected) break;
    ++expected;
  }
  // Joined on every path, since destroying a joinable thread ends the program.
  poster.join();
  EXPECT_EQ(expected, kCount);
  EXPECT_EQ(root->PendingRequests(), 0u);
}

// Half beats that pass only when the test lets them.
class StepWaiter : public TempoLedTimer::IWaiter {
 public:
  // Returns true once woken and false for a step, ignoring the duration. Steps are counted, so one
  // made before the wait begins is not lost, and a wake wins over steps still left.
  bool Wait(uint32_t) override {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return steps_ > 0 || woken_; });
    if (woken_) return true;
    --steps_;
    return false;
  }
  void Wake() override {
    std::lock_guard<std::mutex> lock(mutex_);
    woken_ = true;
    changed_.notify_all();
  }
  void Step() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++steps_;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int steps_ = 0;
  bool woken_ = false;
};

TEST_F(FrameIdleThreads, TheIdleTickShowsTheBeatTheLedTimerCounted) {
  CGsvCtrlSwitch* led = root->AddTempoLed();
  auto waiter = std::make_unique<StepWaiter>();
  // Taken before the move below empties the unique_ptr.
  StepWaiter* steps = waiter.get();
  auto timer = std::make_unique<TempoLedTimer>(led, 120, std::move(waiter));
  root->SetTempoLedTimer(timer.get());
  ASSERT_TRUE(timer->Start());

  auto waitForState = [&](int state) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (timer->GetLedState() != state && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    return timer->GetLedState() == state;
  };
  steps->Step();
  ASSERT_TRUE(waitForState(1));
  EXPECT_EQ(led->GetValue(), 0);  // the thread never touches the LED
  root->Tick(16);
  EXPECT_EQ(led->GetValue(), 1);
  steps->Step();
  ASSERT_TRUE(waitForState(0));
  root->Tick(16);
  EXPECT_EQ(led->GetValue(), 0);

  timer->Stop();
  // The root outlives this local timer and would otherwise keep a dangling pointer.
  root->SetTempoLedTimer(nullptr);
}

}  // namespace
