/*
 * Drives a run loop through posts, timers, nested modal loops, descriptors and wakes, and checks
 * what ran, in which order and when. Work is registered under a target from NewTarget, and Purge
 * drops it by that target. The fixture tests use a manual clock that moves only when the test
 * advances it or the loop runs, so expected times are exact. The RunLoopRealClock tests build the
 * loop without that clock and rely on real waits and threads, so a lost wake shows up as a hang.
 */
#include "platform/mainloop/RunLoop.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using plimb2::ManualClock;
using plimb2::RunLoop;

namespace {

struct ManualLoop : ::testing::Test {
  ManualClock clock;
  // The loop keeps working with the clock's address, so the clock is declared first: it is
  // constructed before the loop and destroyed after it.
  RunLoop loop{&clock};
  RunLoop::TargetId target = loop.NewTarget();
};

}  // namespace

TEST_F(ManualLoop, PostsFromSeveralThreadsArriveOnTheOwnerInOrder) {
  constexpr int kThreads = 4, kPerThread = 2000;
  std::vector<std::vector<int>> seen(kThreads);
  std::vector<std::thread::id> ranOn;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i)
        loop.Post(target, [&, t, i] {
          // No lock guards seen or ranOn, because the tasks run on the thread that drains the
          // loop, not on the posting threads.
          seen[t].push_back(i);
          // An id is added only when it differs from the last one, so a final size of 1 means that
          // all 8000 tasks ran on one thread.
          if (ranOn.empty() || ranOn.back() != std::this_thread::get_id()) ranOn.push_back(std::this_thread::get_id());
        });
    });
  }
  // Joining first puts every post in the queue before the drain; otherwise the loop could go idle
  // while a thread is still posting.
  for (auto& th : threads) th.join();
  loop.RunUntilIdle();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPerThread));
    // Order is checked for each posting thread by itself; how the four threads interleave is left
    // open.
    for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i);
  }
  ASSERT_EQ(ranOn.size(), 1u);
  EXPECT_EQ(ranOn[0], std::this_thread::get_id());
}

TEST_F(ManualLoop, TimerFiresAtFirstDelayThenEveryInterval) {
  std::vector<int64_t> fired;
  auto id = loop.AddTimer(target, [&] { fired.push_back(clock.NowMs()); });
  loop.StartTimer(id, 166, 16);
  // Stops 1 ms short of the first delay. The next 1 ms reaches 166, and 48 more reach 214, which
  // gives four firings.
  loop.RunFor(165);
  EXPECT_TRUE(fired.empty());
  loop.RunFor(1);
  loop.RunFor(16 * 3);
  EXPECT_EQ(fired, (std::vector<int64_t>{166, 182, 198, 214}));
  loop.StopTimer(id);
  loop.RunFor(1000);
  EXPECT_EQ(fired.size(), 4u);
}

TEST_F(ManualLoop, LateTimerFiresOnceNotInABurst) {
  int ticks = 0;
  auto id = loop.AddTimer(target, [&] { ++ticks; });
  loop.StartTimer(id, 10, 10);
  // The clock jumps over a hundred 10 ms periods with no pump between. The missed ticks collapse
  // into one, and the next is due only after another 10 ms.
  clock.Advance(1000);
  loop.Pump();
  loop.Pump();
  EXPECT_EQ(ticks, 1);
  clock.Advance(10);
  loop.Pump();
  EXPECT_EQ(ticks, 2);
}

TEST_F(ManualLoop, RestartReschedulesFromNow) {
  std::vector<int64_t> fired;
  auto id = loop.AddTimer(target, [&] { fired.push_back(clock.NowMs()); });
  loop.StartTimer(id, 2000, 2000);
  loop.RunFor(500);
  // The restart at 500 replaces the deadline at 2000, so firings come at 500 + 100 and 700. The
  // run ends at 750, before 800.
  loop.StartTimer(id, 100, 100);
  loop.RunFor(250);
  EXPECT_EQ(fired, (std::vector<int64_t>{600, 700}));
}

TEST_F(ManualLoop, PurgeDropsQueuedTasksAndTimersOfThatTargetOnly) {
  auto other = loop.NewTarget();
  int mine = 0, theirs = 0;
  loop.Post(target, [&] { ++mine; });
  loop.Post(other, [&] { ++theirs; });
  auto timer = loop.AddTimer(target, [&] { ++mine; });
  loop.StartTimer(timer, 5, 5);
  // Nothing has been pumped yet, so both the queued task and the started timer are still pending
  // when their target is purged.
  loop.Purge(target);
  loop.RunFor(100);
  EXPECT_EQ(mine, 0);
  EXPECT_EQ(theirs, 1);
  EXPECT_FALSE(loop.IsTimerRunning(timer));
}

TEST_F(ManualLoop, NestedModalLoopRunsTimersAndPostsAndTheOuterTimerDoesNotReenter) {
  int outerTicks = 0, innerTicks = 0, posted = 0, postedSeenByInner = 0;
  bool done = false;
  std::vector<int> outerTicksSeenByInner;
  auto inner = loop.AddTimer(target, [&] {
    // Sampled at each inner tick: a re-entered outer callback would show here as a value above 1.
    outerTicksSeenByInner.push_back(outerTicks);
    postedSeenByInner = posted;
    if (++innerTicks == 3) done = true;
  });
  auto outer = loop.AddTimer(target, [&] {
    ++outerTicks;
    loop.Post(target, [&] { ++posted; });
    loop.StartTimer(inner, 100, 100);
    loop.RunModal([&] { return done; });
  });
  loop.StartTimer(outer, 10, 10);
  // Asks for 10 ms, but the outer tick at 10 stays in its modal loop until the inner ticks at 110,
  // 210 and 310 have run.
  loop.RunFor(10);
  EXPECT_EQ(innerTicks, 3);
  EXPECT_EQ(postedSeenByInner, 1);  // the post ran inside the nested loop
  // The outer tick was running while the inner loop ran, so it did not fire again there.
  EXPECT_EQ(outerTicksSeenByInner, (std::vector<int>{1, 1, 1}));
  EXPECT_GE(clock.NowMs(), 310);
  EXPECT_EQ(loop.ModalDepth(), 0);
}

TEST_F(ManualLoop, OutermostWorkWaitsUntilNoPumpIsNestedAndPurgeDropsIt) {
  std::vector<std::string> order;
  auto dropped = loop.NewTarget();
  loop.Post(target, [&] {
    loop.PostOutermost(target, [&] { order.push_back("outermost"); });
    loop.PostOutermost(dropped, [&] { order.push_back("dropped"); });
    loop.Post(target, [&] { order.push_back("posted"); });
    bool done = false;
    auto finish = loop.AddTimer(target, [&] { done = true; });
    loop.StartTimer(finish, 50, 0);
    loop.RunModal([&] { return done; });  // pumps the post, not the outermost work
    // Still inside the outer task, so the outermost work is queued and can be dropped before it
    // gets a chance to run.
    loop.Purge(dropped);
    order.push_back("modal over");
  });
  loop.RunUntilIdle();
  EXPECT_EQ(order, (std::vector<std::string>{"posted", "modal over", "outermost"}));
  EXPECT_EQ(loop.PumpDepth(), 0);
}

TEST_F(ManualLoop, AbortedModalLoopsEndNowAndLaterOnesReturnAtOnceUntilResumed) {
  int innerShown = 0;
  loop.Post(target, [&] {
    // This task can run only once the modal loop below pumps, so the abort arrives while that loop
    // is up.
    loop.Post(target, [&] {
      loop.AbortModal();  // as a close arriving while two windows are up
    });
    loop.RunModal([] { return false; });
    // The limit of 1000 turns a loop that ignores the abort into a failed check instead of a hang.
    loop.RunModal([&] { return ++innerShown > 1000; });  // a window opened while unwinding
  });
  loop.RunUntilIdle();
  EXPECT_EQ(loop.ModalDepth(), 0);
  EXPECT_LE(innerShown, 1);
  EXPECT_TRUE(loop.IsModalAborted());
  // The aborted state outlasts the loops it ended. Without this call the next modal loop would
  // return before the post sets done.
  loop.ResumeModal();
  bool done = false;
  loop.Post(target, [&] { done = true; });
  loop.RunModal([&] { return done; });
  EXPECT_TRUE(done);
}

TEST_F(ManualLoop, TimerMayRemoveItselfAndOthersInItsCallback) {
  int a = 0, b = 0;
  // Declared ahead of the callbacks, which capture them by reference; idB gets its value only
  // after the first callback is created.
  RunLoop::TimerId idA = 0, idB = 0;
  idA = loop.AddTimer(target, [&] {
    ++a;
    loop.RemoveTimer(idA);
    // The callback still uses its captures after removing its own timer, so the loop must keep it
    // alive until it returns. The second timer is due at the same 10 ms and must not fire.
    loop.RemoveTimer(idB);
  });
  idB = loop.AddTimer(target, [&] { ++b; });
  loop.StartTimer(idA, 10, 10);
  loop.StartTimer(idB, 10, 10);
  loop.RunFor(100);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
}

TEST(RunLoopRealClock, ModalLoopEndsByAPostFromAnotherThread) {
  RunLoop loop;
  auto target = loop.NewTarget();
  bool done = false;
  std::thread worker([&] { loop.Post(target, [&] { done = true; }); });
  loop.RunModal([&] { return done; });
  worker.join();
  EXPECT_TRUE(done);
}

TEST(RunLoopRealClock, AModalLoopWithoutAWaitCapWakesOnlyForWork) {
  RunLoop loop;
  auto target = loop.NewTarget();
  int pumps = 0;
  loop.AddPumpHook(target, [&] { ++pumps; });
  bool done = false;
  auto timer = loop.AddTimer(target, [&] { done = true; });
  loop.StartTimer(timer, 250, 0);
  loop.RunModal([&] { return done; }, -1);
  EXPECT_TRUE(done);
  EXPECT_LE(pumps, 3);  // capped at 100 ms it would have woken at 100 and 200 too
  // Posts and wakes from other threads still end it.
  for (bool post : {true, false}) {
    // Atomic because in the second round the worker writes it directly while the predicate reads
    // it on this thread.
    std::atomic<bool> flag{false};
    std::thread worker([&] {
      if (post) {
        loop.Post(target, [&] { flag = true; });
      } else {
        flag = true;
        // Setting the flag does not end an uncapped wait, so the wake must follow it for the
        // predicate to be checked again.
        loop.Wake();
      }
    });
    loop.RunModal([&] { return flag.load(); }, -1);
    worker.join();
    EXPECT_TRUE(flag.load());
  }
}

TEST(RunLoopRealClock, ReadableDescriptorRunsItsHandler) {
  RunLoop loop;
  auto target = loop.NewTarget();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  int got = 0;
  loop.AddFd(target, fds[0], [&] {
    char c;
    if (read(fds[0], &c, 1) == 1) got = c;
  });
  std::thread writer([&] { ASSERT_EQ(write(fds[1], "x", 1), 1); });
  loop.RunModal([&] { return got != 0; });
  writer.join();
  EXPECT_EQ(got, 'x');
  // Unregistered before closing, so the loop does not watch a descriptor number that the system
  // may reuse.
  loop.RemoveFd(fds[0]);
  close(fds[0]);
  close(fds[1]);
}

TEST(RunLoopRealClock, WakesHeldOnAThreadAreMadeWhenItsOutermostScopeEnds) {
  // More loops than a scope holds: the last ones are woken at once.
  constexpr int kLoops = 6;
  std::vector<std::unique_ptr<RunLoop>> loops;
  std::vector<std::atomic<bool>> ran(kLoops);
  std::vector<std::thread> owners;
  std::atomic<int> bound{0};
  // All loops exist before the first owner starts, as growing the vector would race with the
  // threads indexing it.
  for (int i = 0; i < kLoops; ++i) loops.push_back(std::make_unique<RunLoop>());
  for (int i = 0; i < kLoops; ++i) {
    owners.emplace_back([&, i] {
      loops[i]->BindOwner();
      // Counted after binding, so the main thread posts only once every loop has its owner.
      ++bound;
      // Only a wake ends a wait without limit: a lost one hangs here.
      while (!ran[i].load()) loops[i]->Pump(-1);
    });
  }
  while (bound.load() < kLoops) std::this_thread::yield();
  {
    RunLoop::HeldWakes outer;
    {
      RunLoop::HeldWakes inner;  // nested: the outer scope wakes
      for (int i = 0; i < kLoops; ++i) {
        loops[i]->Post(loops[i]->NewTarget(), [&, i] { ran[i] = true; });
        loops[i]->Wake();  // a second wake of the same loop
      }
    }
  }
  // Must stay outside the scopes: owners whose wakes are still held would never finish, and the
  // join would deadlock.
  for (auto& t : owners) t.join();
  for (int i = 0; i < kLoops; ++i) EXPECT_TRUE(ran[i].load()) << i;
}
