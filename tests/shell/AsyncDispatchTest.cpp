/*
 * Checks that posted events and timer ticks reach their handler through a run loop, in order, and
 * stop once the dispatcher is deleted or the handler forgotten. The Dispatch tests run the loop on
 * a ManualClock, so tick times are exact and nothing waits for real time. Worker threads only post
 * and are joined before the loop runs; a Recorder keeps what arrives for the assertions.
 */
#include "platform/base/AsyncDispatch.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <utility>
#include <vector>

using AsyncDispatchMac::CAsyncDispatchMac;
using plimb2::ManualClock;
using plimb2::RunLoop;

namespace {

// The vectors have no lock, so the callbacks must all come on the thread that runs the loop.
// Without a clock a tick is recorded at time 0.
struct Recorder : IAsyncDispatchHandler {
  std::vector<std::pair<uint32_t, int32_t>> events;
  std::vector<std::pair<uint32_t, int64_t>> ticks;
  const ManualClock* clock = nullptr;
  std::function<void(uint32_t, int32_t)> onEvent;
  void OnAsyncEvent(uint32_t code, int32_t param) override {
    events.push_back({code, param});
    // Runs after the event is recorded, so an event whose callback deletes the dispatcher still
    // counts.
    if (onEvent) onEvent(code, param);
  }
  void OnAsyncTimer(uint32_t id) override { ticks.push_back({id, clock ? clock->NowMs() : 0}); }
};

struct Dispatch : ::testing::Test {
  ManualClock clock;
  RunLoop loop{&clock};
  // Declared after the loop, so it is destroyed before the loop it was given.
  std::unique_ptr<CAsyncDispatchMac> dispatch = std::make_unique<CAsyncDispatchMac>(loop);
  Recorder handler;
  void SetUp() override { handler.clock = &clock; }
};

}  // namespace

TEST_F(Dispatch, OwnerThreadPostRunsAtOnceUnlessForced) {
  // The test thread owns the loop, so this event arrives inside Post; the true below makes the
  // second one wait for the loop.
  dispatch->Post(&handler, 1, 10);
  ASSERT_EQ(handler.events.size(), 1u);
  dispatch->Post(&handler, 2, 20, true);
  EXPECT_EQ(handler.events.size(), 1u);
  loop.RunUntilIdle();
  EXPECT_EQ(handler.events, (std::vector<std::pair<uint32_t, int32_t>>{{1, 10}, {2, 20}}));
}

TEST_F(Dispatch, FirstDeliveryDrainsEveryQueuedPostInOrder) {
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i) dispatch->Post(&handler, 7, i);
  });
  worker.join();
  EXPECT_EQ(loop.PendingTasks(), 3u);  // one delivery per post
  loop.Pump();
  EXPECT_EQ(handler.events, (std::vector<std::pair<uint32_t, int32_t>>{{7, 0}, {7, 1}, {7, 2}}));
  EXPECT_EQ(dispatch->QueuedCount(), 0u);
}

TEST_F(Dispatch, ManyThreadsKeepEachThreadsOrderAndDeliverEverythingOnce) {
  constexpr int kThreads = 4, kPosts = 5000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPosts; ++i) dispatch->Post(&handler, t, i);
    });
  for (auto& th : threads) th.join();
  loop.RunUntilIdle();
  ASSERT_EQ(handler.events.size(), static_cast<size_t>(kThreads * kPosts));
  std::vector<int32_t> next(kThreads, 0);
  // The code is the posting thread's number, so next[code] is the value due from that thread. A
  // lost, repeated or swapped event fails here, while interleaving between threads is allowed.
  for (auto [code, param] : handler.events) ASSERT_EQ(param, next[code]++);
}

TEST_F(Dispatch, DeletedDispatcherDeliversNothingItHadQueued) {
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i) dispatch->Post(&handler, 1, i);
  });
  worker.join();
  // The loop outlives the dispatcher here and must be left with neither events to deliver nor
  // pending tasks.
  dispatch.reset();
  loop.RunUntilIdle();
  EXPECT_TRUE(handler.events.empty());
  EXPECT_EQ(loop.PendingTasks(), 0u);
}

TEST_F(Dispatch, HandlerMayDeleteItsDispatcherWhileItDrains) {
  // The first event destroys the dispatcher in the middle of its own delivery; the second, already
  // queued, must then be dropped.
  handler.onEvent = [&](uint32_t, int32_t) { dispatch.reset(); };
  dispatch->Post(&handler, 1, 0, true);
  dispatch->Post(&handler, 1, 1, true);
  loop.RunUntilIdle();
  EXPECT_EQ(handler.events.size(), 1u);
}

TEST_F(Dispatch, ForgottenHandlerGetsNoQueuedEventAndNoTick) {
  Recorder other;
  uint32_t id;
  ASSERT_TRUE(dispatch->CreateTimer(&handler, id));
  ASSERT_TRUE(dispatch->StartTimer(id, 10));
  std::thread worker([&] {
    dispatch->Post(&handler, 1, 0);
    dispatch->Post(&other, 2, 0);
    dispatch->Post(&handler, 3, 0);
  });
  worker.join();
  // Both the queued posts and the running timer exist by now. Only this handler's entries go: the
  // event for other, queued between them, still arrives.
  dispatch->Forget(&handler);
  loop.RunFor(100);
  EXPECT_TRUE(handler.events.empty());
  EXPECT_TRUE(handler.ticks.empty());
  EXPECT_EQ(other.events.size(), 1u);
  EXPECT_FALSE(dispatch->DeleteTimer(id));  // the id is free again
}

TEST_F(Dispatch, NullHandlerNodeIsSkipped) {
  // Forced, so that the null handler passes through the queue ahead of a valid event, which must
  // still be delivered.
  dispatch->Post(nullptr, 1, 0, true);
  dispatch->Post(&handler, 2, 0, true);
  loop.RunUntilIdle();
  EXPECT_EQ(handler.events.size(), 1u);
}

TEST_F(Dispatch, TimerIdsRunFrom128To1151AndAFreedIdIsReused) {
  uint32_t id = 0;
  // Ids are handed out in ascending order, 1151 - 128 + 1 = 1024 of them, and then creation fails.
  // Once 300 is deleted it is the one free id, so it must come back.
  for (uint32_t expected = 128; expected <= 1151; ++expected) {
    ASSERT_TRUE(dispatch->CreateTimer(&handler, id));
    ASSERT_EQ(id, expected);
  }
  EXPECT_FALSE(dispatch->CreateTimer(&handler, id));
  EXPECT_TRUE(dispatch->DeleteTimer(300));
  ASSERT_TRUE(dispatch->CreateTimer(&handler, id));
  EXPECT_EQ(id, 300u);
}

TEST_F(Dispatch, UnknownTimerIdsAreRefused) {
  EXPECT_FALSE(dispatch->StartTimer(128, 10));
  EXPECT_FALSE(dispatch->DeleteTimer(128));
  uint32_t id;
  ASSERT_TRUE(dispatch->CreateTimer(&handler, id));
  EXPECT_TRUE(dispatch->DeleteTimer(id));
  EXPECT_FALSE(dispatch->DeleteTimer(id));
}

TEST_F(Dispatch, TimerTicksAtIntervalStopsAndRestarts) {
  uint32_t id;
  ASSERT_TRUE(dispatch->CreateTimer(&handler, id));
  ASSERT_TRUE(dispatch->StartTimer(id, 2000));
  loop.RunFor(2000);
  ASSERT_EQ(handler.ticks.size(), 1u);
  EXPECT_EQ(handler.ticks[0].second, 2000);
  // The clock now stands at 2500. Restarting with 100 gives a tick at 2600 and replaces the one
  // due at 4000.
  loop.RunFor(500);
  ASSERT_TRUE(dispatch->StartTimer(id, 100));  // restart: next tick a full new interval later
  loop.RunFor(100);
  ASSERT_EQ(handler.ticks.size(), 2u);
  EXPECT_EQ(handler.ticks[1].second, 2600);
  // An interval of 0 is accepted and stops the timer.
  ASSERT_TRUE(dispatch->StartTimer(id, 0));
  loop.RunFor(5000);
  EXPECT_EQ(handler.ticks.size(), 2u);
}

TEST_F(Dispatch, TimersStopWithTheirDispatcherAndTickInsideAModalLoop) {
  uint32_t id;
  ASSERT_TRUE(dispatch->CreateTimer(&handler, id));
  ASSERT_TRUE(dispatch->StartTimer(id, 100));
  // The modal loop ends on the third tick, at 3 * 100 = 300 ms.
  loop.RunModal([&] { return handler.ticks.size() == 3; });
  EXPECT_EQ(handler.ticks.back().second, 300);
  dispatch.reset();
  loop.RunFor(1000);
  EXPECT_EQ(handler.ticks.size(), 3u);
  EXPECT_FALSE(loop.NextDeadlineMs().has_value());
}

TEST(DispatchFactory, CreatesOnTheMainLoopOfTheCallingThread) {
  ManualClock clock;
  RunLoop loop(&clock);
  // The factory takes no loop argument, so the test's loop must be installed as the main one
  // before the call.
  RunLoop::SetMainForTesting(&loop);
  Recorder handler;
  std::unique_ptr<IAsyncDispatch> dispatch(CreateAsyncDispatch());
  dispatch->Post(&handler, 5, 6, true);
  loop.RunUntilIdle();
  EXPECT_EQ(handler.events.size(), 1u);
  dispatch.reset();
  RunLoop::SetMainForTesting(nullptr);
}
