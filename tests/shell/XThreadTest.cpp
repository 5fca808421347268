/*
 * Checks the event, thread, sleep and mutex wrappers, with a second thread where blocking matters.
 * Threads are joined or stopped before their results are read, and timing checks set only lower
 * bounds, so a slow machine does not fail them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/base/XEvent.h"
#include "platform/base/XMutex.h"
#include "platform/base/XThread.h"
#include "platform/mainloop/Clock.h"

namespace {

// Each test starts with a created, unsignalled event; a failed assertion here skips the test body.
struct EventFixture : ::testing::Test {
  CXEvent event;
  void SetUp() override {
    ASSERT_TRUE(event.Init());
    ASSERT_TRUE(event.Reset());
  }
};

// Waits on an event until it is told to stop; counts its wake-ups.
struct Waiter : IXThreadProc {
  CXEvent& event;
  std::atomic<bool> running{true};
  std::atomic<int> wakes{0};
  explicit Waiter(CXEvent& e) : event(e) {}
  void* ThreadProc() override {
    while (running.load()) {
      // The flag is read again after the wait, so the signal that only serves to stop the thread
      // is not counted.
      if (event.Wait(CXEvent::kInfinite) && running.load()) ++wakes;
    }
    return this;
  }
};

}  // namespace

TEST_F(EventFixture, WaitIsAutoResetAndSignalsDoNotAccumulate) {
  EXPECT_FALSE(event.Wait(0));
  EXPECT_TRUE(event.Signal());
  EXPECT_TRUE(event.Signal());
  // Two signals release one wait: this one consumes the signalled state, and the next finds
  // nothing.
  EXPECT_TRUE(event.Wait(0));
  EXPECT_FALSE(event.Wait(0));
  EXPECT_TRUE(event.Signal());
  EXPECT_TRUE(event.Reset());
  EXPECT_FALSE(event.Wait(0));
}

TEST_F(EventFixture, TimedWaitTimesOutOnTheMonotonicClockAndSignalBeforeWaitReturnsAtOnce) {
  int64_t start = plimb2::MonotonicClock::Now();
  EXPECT_FALSE(event.Wait(30));
  EXPECT_GE(plimb2::MonotonicClock::Now() - start, 30);
  event.Signal();
  EXPECT_TRUE(event.Wait(CXEvent::kInfinite));
}

TEST_F(EventFixture, InfiniteWaitReturnsWhenAnotherThreadSignals) {
  std::atomic<bool> woke{false};
  std::thread waiter([&] { woke = event.Wait(CXEvent::kInfinite); });
  // May come before or after the wait begins; an early signal stays pending, so either order ends
  // the wait.
  event.Signal();
  waiter.join();
  EXPECT_TRUE(woke);
}

TEST(XEvent, DestroyOfAnEventNeverCreatedIsFalse) {
  // A local event, because the fixture's is already initialised.
  CXEvent event;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(event.Destroy());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_FALSE(event.Wait(0));
  ASSERT_TRUE(event.Init());
  EXPECT_TRUE(event.Destroy());
  EXPECT_FALSE(event.Destroy());
}

TEST_F(EventFixture, ThreadStopsCooperativelyAndStartJoinsThePreviousThread) {
  Waiter waiter(event);
  CXThread thread;
  ASSERT_TRUE(thread.Start(&waiter));
  EXPECT_TRUE(thread.IsRunning());
  event.Signal();
  // Cleared before the signal: the other way round, the waiter could see true, wait again without
  // limit and never be woken.
  waiter.running = false;
  event.Signal();
  thread.Stop();
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_EQ(thread.Result(), &waiter);

  struct Slow : IXThreadProc {
    std::atomic<bool> finished{false};
    void* ThreadProc() override {
      // Long enough that a Start which did not wait for the first thread would very likely find
      // finished still false.
      SleepMs(20);
      finished = true;
      return nullptr;
    }
  } first, second;
  ASSERT_TRUE(thread.Start(&first));
  ASSERT_TRUE(thread.Start(&second));  // waits for the first to end
  EXPECT_TRUE(first.finished);
  thread.Stop();
  EXPECT_TRUE(second.finished);
  thread.Stop();  // nothing held: nothing happens
}

TEST(SleepMs, SleepsAtLeastTheTimeAlsoWhenTwoThreadsSleep) {
  int64_t start = plimb2::MonotonicClock::Now();
  std::thread other([] { EXPECT_FALSE(SleepMs(20)); });
  EXPECT_FALSE(SleepMs(20));
  other.join();
  EXPECT_GE(plimb2::MonotonicClock::Now() - start, 20);
}

TEST(XMutex, KindsBehaveAsTheirPosixTypes) {
  CXMutex recursive;
  ASSERT_EQ(recursive.Init(CXMutex::kRecursive), 0);
  EXPECT_TRUE(recursive.Lock());
  EXPECT_TRUE(recursive.Lock());
  EXPECT_EQ(recursive.Unlock(), 0);
  std::atomic<bool> gotIt{false};
  std::thread other([&] {
    recursive.Lock();  // blocks until the second unlock
    gotIt = true;
    recursive.Unlock();
  });
  // Holds even if the other thread has not started yet: two locks and one unlock leave the mutex
  // held here.
  EXPECT_FALSE(gotIt);
  EXPECT_EQ(recursive.Unlock(), 0);
  other.join();
  EXPECT_TRUE(gotIt);

  CXMutex checking;
  ASSERT_EQ(checking.Init(CXMutex::kErrorCheck), 0);
  EXPECT_TRUE(checking.Lock());
  // The refused lock adds no second hold, so the single unlock below succeeds.
  EXPECT_FALSE(checking.Lock());  // EDEADLK
  EXPECT_EQ(checking.Unlock(), 0);

  // Not locked twice, since POSIX leaves relocking a default mutex undefined.
  CXMutex plain;
  EXPECT_EQ(plain.Init(CXMutex::kDefault), 0);
  EXPECT_TRUE(plain.Lock());
  EXPECT_EQ(plain.Unlock(), 0);
}
