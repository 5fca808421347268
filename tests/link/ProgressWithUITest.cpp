/*
 * Checks the record that a link request waits on: how completion, time-out and cancel end a wait,
 * and what the progress window shows meanwhile. Most tests share a fixture whose manual clock
 * drives the run loop, so elapsed times can be compared exactly. A request runs from BeginRequest
 * to Wait, while Touch and Complete come from timers, from another thread or even before the wait.
 * With a window open, a modal Wait pumps the loop; without one it waits on an event. One test uses
 * real time, because there a second thread has to race the modal loop.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "link/ProgressWithUI.h"
#include "tests/link/LinkTestSupport.h"

namespace {

using plimb2::ManualClock;
using plimb2::RunLoop;

class ProgressWithUITest : public ::testing::Test {
 protected:
  ProgressWithUITest() { RunLoop::SetMainForTesting(&loop); }
  ~ProgressWithUITest() override {
    // The record was built on this loop, so it goes while the loop is still the main one. Left to
    // member destruction, it would go after the main loop was unset.
    record.reset();
    RunLoop::SetMainForTesting(nullptr);
  }

  // Runs task once, ms from now, inside whatever loop is pumping.
  void After(int64_t ms, RunLoop::Task task) {
    // The callback needs the timer's id, which is known only once AddTimer has returned, so both
    // share a heap cell that is filled in afterwards. The timer starts last, when the cell is set.
    auto id = std::make_shared<RunLoop::TimerId>();
    *id = loop.AddTimer(target, [this, id, task = std::move(task)] {
      loop.RemoveTimer(*id);
      task();
    });
    loop.StartTimer(*id, ms, 0);
  }

  // Declaration order matters: the loop takes the clock's address, the target comes from the loop,
  // and the record uses the loop and the logs.
  ManualClock clock;
  RunLoop loop{&clock};
  RunLoop::TargetId target = loop.NewTarget();
  linktest::ProgressLogs logs;
  std::unique_ptr<ProgressWithUI> record = std::make_unique<ProgressWithUI>(logs.MakeDialog(loop), loop);
};

// The position is (offset + scale * done / total) / range on a bar of 1,024, rounded down. In the
// second case 300 + 200 * 5 / 10 = 400, and 400 * 1024 / 1000 = 409.6 gives 409; then 409 * 100 /
// 1024 shows as 39 %.
TEST(ProgressPositionTest, StagesMapDoneOfTotalOntoTheBar) {
  struct Case {
    uint32_t total, done, range, scale, offset, position;
    const char* text;
  } cases[] = {
      {2459, 1024, 1024, 1024, 0, 426, "T\n41 %"},
      {10, 5, 1000, 200, 300, 409, "T\n39 %"},
      {0, 3, 1024, 1024, 0, 3072, "T\n100 %"},  // total 0 counts as 1; the percentage stops at 100
      {1, 0, 4, 1, 2, 512, "T\n50 %"},          // a stage's starting point
      {6, 2, 6, 6, 0, 341, "T\n33 %"},          // the second of six pairs
  };
  for (const Case& c : cases) {
    const uint32_t p = ProgressWithUI::Position(c.total, c.done, c.range, c.scale, c.offset);
    EXPECT_EQ(p, c.position) << c.total << " " << c.done;
    EXPECT_EQ(ProgressWithUI::PositionText("T", p, nullptr), c.text);
  }
  // A detail text replaces the percentage. An empty one still counts as given and leaves a bare
  // line break; null asks for the percentage.
  EXPECT_EQ(ProgressWithUI::PositionText("T", 99, "\"a\" -> \"b\""), "T\n\"a\" -> \"b\"");
  EXPECT_EQ(ProgressWithUI::PositionText("T", 99, ""), "T\n");
}

TEST_F(ProgressWithUITest, TheFirstCompletionCountsExceptCancel) {
  struct Case {
    LinkStatus first, second, result;
  } cases[] = {
      {0, linkstatus::kTimeOut, 0},
      {linkstatus::kTimeOut, 0, linkstatus::kTimeOut},
      {0xC0000003, linkstatus::kError, 0xC0000003},
      {0, linkstatus::kCancelled, linkstatus::kCancelled},
      {1, 0, 1},  // a decoder's 1 is a completion like any other
  };
  for (const Case& c : cases) {
    // Starts each case afresh. Without it the first-completion rule would hold on to the status of
    // the case before.
    record->BeginRequest();
    record->Complete(c.first);
    record->Complete(c.second);
    EXPECT_EQ(record->Status(), c.result) << std::hex << c.first << " " << c.second;
  }
}

TEST_F(ProgressWithUITest, SilenceEndsAModalWaitAtTheFirstTickAfterTheTimeOut) {
  ASSERT_TRUE(record->Open(nullptr));
  record->BeginRequest();
  EXPECT_EQ(record->Wait(1000, true), linkstatus::kTimeOut);
  EXPECT_EQ(clock.NowMs(), 1000);
  EXPECT_EQ(logs.Last()->modalRuns, 1);

  // Activity at 600 ms moves the time-out to 1,600 ms.
  const int64_t start = clock.NowMs();
  record->BeginRequest();
  After(600, [this] { record->Touch(); });
  EXPECT_EQ(record->Wait(1000, true), linkstatus::kTimeOut);
  EXPECT_EQ(clock.NowMs() - start, 1600);
}

// Each end is the last activity plus the time-out, rounded up to a step of 100 ms: 1990 + 1000 =
// 2990 gives 3000, and 150 with no activity gives 200.
TEST_F(ProgressWithUITest, TheWatchWakesTheLoopOnlyWhereTheSilenceCanHaveLastedTheTimeOut) {
  ASSERT_TRUE(record->Open(nullptr));
  int pumps = 0;
  loop.AddPumpHook(target, [&] { ++pumps; });
  struct Case {
    uint32_t timeout;
    std::vector<int64_t> touches;  // activity, in ms from the wait's start
    int64_t end;                   // the first step of 100 ms at which the silence lasted the time-out
  } cases[] = {
      {10000, {}, 10000},
      {150, {}, 200},
      {1000, {600}, 1600},
      {1000, {250, 1230, 1990}, 3000},
      {1000, {999, 1000}, 2000},
  };
  for (const Case& c : cases) {
    const int64_t start = clock.NowMs();
    record->BeginRequest();
    for (int64_t t : c.touches) After(t, [this] { record->Touch(); });
    // Counts from here, so that the setup does not weigh in. With no touches the bound is 4 * (0 +
    // 2) = 8 pumps for 10 seconds, where a tick every 100 ms would take 100.
    pumps = 0;
    EXPECT_EQ(record->Wait(c.timeout, true), linkstatus::kTimeOut);
    EXPECT_EQ(clock.NowMs() - start, c.end) << c.timeout << " " << c.touches.size();
    // A few pumps for each activity and each look, not one every 100 ms.
    EXPECT_LE(pumps, static_cast<int>(4 * (c.touches.size() + 2))) << c.timeout << " " << c.touches.size();
  }
}

TEST_F(ProgressWithUITest, ACompletionBeforeTheModalLoopEndsTheWaitAtOnce) {
  ASSERT_TRUE(record->Open(nullptr));
  // A watchdog: a modal loop that nothing ends is cancelled long after every time-out.
  After(60000, [this] { logs.Last()->PressCancel(); });
  record->BeginRequest();
  // Completes before there is a modal loop to close, so Wait has to notice the stored status
  // first. Otherwise the watchdog would end the wait with the wrong status.
  record->Complete(0xC0000002);
  EXPECT_EQ(record->Wait(10000, true), 0xC0000002u);
  EXPECT_EQ(logs.Last()->modalRuns, 0);
  EXPECT_LT(clock.NowMs(), 60000);
}

TEST(ProgressWithUIRealClockTest, ACompletionFromAnotherThreadClosesTheModalLoop) {
  RunLoop loop;
  RunLoop::SetMainForTesting(&loop);
  linktest::ProgressLogs logs;
  {
    ProgressWithUI record(logs.MakeDialog(loop), loop);
    ASSERT_TRUE(record.Open(nullptr));
    for (LinkStatus status : {LinkStatus{0}, LinkStatus{0xC0000040}}) {
      record.BeginRequest();
      std::thread other([&] {
        SleepMs(20);  // most often inside the modal loop, sometimes before it: both must end
        record.Complete(status);
      });
      EXPECT_EQ(record.Wait(10000, true), status);
      // The thread refers to this pass's status and to the shared record, so it must be finished
      // before the next pass begins a new request.
      other.join();
    }
  }
  RunLoop::SetMainForTesting(nullptr);
}

TEST_F(ProgressWithUITest, CancelInTheWindowEndsTheWaitAndStaysUntilCleared) {
  ASSERT_TRUE(record->Open(nullptr));
  record->BeginRequest();
  After(300, [this] { EXPECT_TRUE(logs.Last()->PressCancel()); });
  EXPECT_EQ(record->Wait(10000, true), linkstatus::kCancelled);
  EXPECT_TRUE(record->IsCancelled());
  // Closing the window does not take the cancel back, so a caller can still ask about it after the
  // window has gone.
  record->Close();
  EXPECT_TRUE(record->IsCancelled());
  ASSERT_TRUE(record->Open(nullptr));  // opening clears it
  EXPECT_FALSE(record->IsCancelled());
}

TEST_F(ProgressWithUITest, WithoutAWindowTheWaitIsAbsoluteOnTheEvent) {
  record->BeginRequest();
  EXPECT_EQ(record->Wait(30, true), linkstatus::kTimeOut);  // modal asked, no window
  record->BeginRequest();
  std::thread other([&] { record->Complete(0xC0000005); });
  EXPECT_EQ(record->Wait(10000, false), 0xC0000005u);
  other.join();
  // The fixture made a dialog, but a log appears only once a window opens.
  EXPECT_EQ(logs.logs.size(), 0u);
}

TEST_F(ProgressWithUITest, StagesAndPositionsReachTheWindow) {
  EXPECT_FALSE(record->SetStage("Receiving...", 1024, 1024, 0));  // no window
  record->SetStandalone(true);
  ASSERT_TRUE(record->Open(nullptr));
  auto log = logs.Last();
  EXPECT_EQ(log->title, "PLIMB2 Editor");
  // A null stage text falls back to the stock line, with nothing below it until a position
  // arrives.
  ASSERT_TRUE(record->SetStage(nullptr, 0, 0, 0));
  loop.RunUntilIdle();
  EXPECT_EQ(log->text, "Transferring...\n");
  ASSERT_TRUE(record->SetStage("Receiving...", 1024, 1024, 0));
  record->UpdateProgress(2459, 1024, nullptr);
  loop.RunFor(250);  // changes within the window's refresh interval show once it is over
  EXPECT_EQ(log->text, "Receiving...\n41 %");
  EXPECT_EQ(log->percent, 41);
  record->SetStandalone(false);
  loop.RunUntilIdle();
  EXPECT_EQ(log->title, "PLIMB2 Plug-In Editor");
}

}  // namespace
