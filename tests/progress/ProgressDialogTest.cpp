#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "platform/base/AsyncDispatch.h"
#include "platform/mainloop/RunLoop.h"
#include "platform/progress/AsyncProgressUIDialog.h"
#include "platform/progress/HeadlessProgressWindow.h"
#include "platform/x11/Connection.h"

namespace {

using plimb2::ManualClock;
using plimb2::RunLoop;

struct CountingHandler : IAsyncProgressHandler {
  int cancels = 0;
  std::function<void()> onCancel;
  void Cancel() override {
    ++cancels;
    if (onCancel) onCancel();
  }
};

class ProgressDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { RunLoop::SetMainForTesting(&loop); }
  void TearDown() override { RunLoop::SetMainForTesting(nullptr); }

  std::unique_ptr<CAsyncProgressUIDialogMac> MakeDialog() {
    return std::make_unique<CAsyncProgressUIDialogMac>(
        [this](const ProgressWindowSetup& setup) -> std::unique_ptr<IProgressWindow> {
          logs.push_back(std::make_shared<ProgressWindowLog>());
          return std::make_unique<HeadlessProgressWindow>(setup, logs.back());
        },
        loop);
  }

  // Runs task once, ms from now, inside whatever loop is pumping.
  void After(int64_t ms, RunLoop::Task task) {
    auto id = std::make_shared<RunLoop::TimerId>();
    *id = loop.AddTimer(target, [this, id, task = std::move(task)] {
      loop.RemoveTimer(*id);
      task();
    });
    loop.StartTimer(*id, ms, 0);
  }

  ManualClock clock;
  RunLoop loop{&clock};
  RunLoop::TargetId target = loop.NewTarget();
  std::vector<std::shared_ptr<ProgressWindowLog>> logs;
  CountingHandler handler;
};

TEST(ProgressPercentTest, IntegerPercentWithoutOverflow) {
  struct Case {
    uint32_t total, done;
    int percent;
  } cases[] = {
      {1024, 512, 50},  {0, 5, 0},          {1024, 0, 0},   {3, 1, 33},           {3, 2, 66},
      {100, 150, 100},  {100000000, 50000000, 50},          {0xFFFFFFFF, 0xFFFFFFFF, 100},
      {1024, 1023, 99}, {0xFFFFFFFF, 0x7FFFFFFF, 49},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProgressPercent(c.total, c.done), c.percent) << c.total << " " << c.done;
}

TEST_F(ProgressDialogTest, SetProgressShowsPercentAndPostsOnlyOnChange) {
  auto ui = MakeDialog();
  ASSERT_TRUE(ui->Open(0, "PLIMB2 Editor", true, &handler));
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0]->title, "PLIMB2 Editor");

  ui->SetProgress("Receiving...", 1024, 512);
  EXPECT_EQ(loop.PendingTasks(), 1u);
  loop.RunUntilIdle();
  EXPECT_EQ(logs[0]->text, "Receiving...");
  EXPECT_EQ(logs[0]->percent, 50);
  EXPECT_EQ(logs[0]->refreshes, 1);

  ui->SetProgress("Receiving...", 1024, 512);
  EXPECT_EQ(loop.PendingTasks(), 0u);
  loop.RunUntilIdle();
  EXPECT_EQ(logs[0]->refreshes, 1);

  clock.Advance(1000);  // past the refresh interval: a change is drawn at once
  ui->SetProgress("Receiving...", 0, 512);
  loop.RunUntilIdle();
  EXPECT_EQ(logs[0]->percent, 0);
  EXPECT_EQ(logs[0]->refreshes, 2);
}

TEST_F(ProgressDialogTest, AProgressThatStepsOftenRedrawsAFewTimesASecondAndEndsOnItsLastValue) {
  auto ui = MakeDialog();
  ASSERT_TRUE(ui->Open(0, "t", true, &handler));
  // 1,000 steps over two seconds, the loop idle between them.
  std::string last;
  for (uint32_t done = 1; done <= 1000; ++done) {
    last = "Receiving...\n" + std::to_string(done / 10) + " %";
    ui->SetProgress(last.c_str(), 1000, done);
    loop.RunFor(2);
  }
  EXPECT_GE(logs[0]->refreshes, 2);
  EXPECT_LE(logs[0]->refreshes, 12);  // about five a second, and the first at once
  loop.RunFor(1000);
  EXPECT_EQ(logs[0]->text, last);
  EXPECT_EQ(logs[0]->percent, 100);
  const int drawn = logs[0]->refreshes;
  loop.RunFor(1000);
  EXPECT_EQ(logs[0]->refreshes, drawn);  // nothing new, nothing drawn
}

TEST_F(ProgressDialogTest, TheLastValueIsDrawnBeforeARequestedCloseEndsShow) {
  auto ui = MakeDialog();
  ASSERT_TRUE(ui->Open(0, "t", true, &handler));
  ui->SetProgress("Receiving...\n50 %", 100, 50);
  loop.RunUntilIdle();
  ASSERT_EQ(logs[0]->percent, 50);
  ui->SetProgress("Receiving...\n100 %", 100, 100);  // inside the refresh interval
  ui->RequestClose();
  EXPECT_TRUE(ui->Show());
  EXPECT_EQ(logs[0]->percent, 100);
  EXPECT_EQ(logs[0]->text, "Receiving...\n100 %");
  EXPECT_LE(clock.NowMs(), 0);  // drawn as the loop ended, not by waiting for the interval
  ui->Close();
  EXPECT_FALSE(logs[0]->open);
}

TEST_F(ProgressDialogTest, UpdatesBeforeARefreshCoalesceToTheNewest) {
  auto ui = MakeDialog();
  ASSERT_TRUE(ui->Open(0, "t", true, &handler));
  ui->SetProgress("Transmitting...\n10 %", 100, 10);
  ui->SetProgress("Transmitting...\n20 %", 100, 20);
  ui->SetProgress("Transmitting...\n30 %", 100, 30);
  EXPECT_EQ(loop.PendingTasks(), 1u);
  loop.RunUntilIdle();
  EXPECT_EQ(logs[0]->refreshes, 1);
  EXPECT_EQ(logs[0]->text, "Transmitting...\n30 %");
  EXPECT_EQ(logs[0]->percent, 30);
}

TEST_F(ProgressDialogTest, NothingReachesAClosedWindow) {
  auto ui = MakeDialog();
  ui->SetProgress("x", 10, 5);
  ui->RequestClose();
  EXPECT_EQ(loop.PendingTasks(), 0u);
  EXPECT_FALSE(ui->Show());
  EXPECT_FALSE(ui->IsOpen());

  ASSERT_TRUE(ui->Open(0, "t", true, &handler));
  ui->SetProgress("queued", 10, 5);
  ui->Close();
  EXPECT_FALSE(ui->IsOpen());
  EXPECT_FALSE(logs[0]->open);
  loop.RunUntilIdle();
  EXPECT_EQ(logs[0]->refreshes, 0);  // the queued refresh went with the window
  ui->SetProgress("late", 10, 9);
  EXPECT_EQ(loop.PendingTasks(), 0u);
  EXPECT_FALSE(ui->SetTitle("late"));
  EXPECT_FALSE(logs[0]->PressCancel());
  EXPECT_EQ(handler.cancels, 0);
}

TEST_F(ProgressDialogTest, SecondOpenFailsAndChangesNothing) {
  auto ui = MakeDialog();
  CountingHandler other;
  ASSERT_TRUE(ui->Open(0, "first", true, &handler));
  EXPECT_FALSE(ui->Open(0, "second", true, &other));
  EXPECT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0]->title, "first");
  ASSERT_TRUE(logs[0]->PressCancel());
  loop.RunUntilIdle();
  EXPECT_EQ(handler.cancels, 1);
  EXPECT_EQ(other.cancels, 0);
}

TEST_F(ProgressDialogTest, TitleNeedsATextAndAWindow) {
  auto ui = MakeDialog();
  EXPECT_FALSE(ui->SetTitle("no window"));
  ASSERT_TRUE(ui->Open(0, "PLIMB2 Plug-In Editor", true, &handler));
  EXPECT_FALSE(ui->SetTitle(nullptr));
  EXPECT_TRUE(ui->SetTitle("PLIMB2 Editor"));
  EXPECT_EQ(logs[0]->title, "PLIMB2 Editor");
  EXPECT_EQ(logs[0]->titles, (std::vector<std::string>{"PLIMB2 Plug-In Editor", "PLIMB2 Editor"}));
}

TEST_F(ProgressDialogTest, ACloseRequestedBeforeTheModalLoopStillEndsIt) {
  auto ui = MakeDialog();
  ASSERT_TRUE(ui->Open(0, "t", true, &handler));
  ui->RequestClose();
  bool closedByWatchdog = false;
  After(60000, [&] {  // a lost request would leave Show to this
    closedByWatchdog = true;
    ui->Close();
    ASSERT_TRUE(ui->Open(0, "t", true, &handler));
  });
  EXPECT_TRUE(ui->Show());
  EXPECT_FALSE(closedByWatchdog);
  EXPECT_EQ(clock.NowMs(), 0);
  EXPECT_EQ(logs[0]->modalRuns, 1);
  EXPECT_FALSE(logs[0]->modal);

  // The request was consumed: the next wait runs until its own close.
  After(300, [&] { ui->RequestClose(); });
  EXPECT_TRUE(ui->Show());
  EXPECT_EQ(clock.NowMs(), 300);
  EXPECT_TRUE(ui->IsOpen());  // Show ends the loop, not the window
}

TEST_F(ProgressDialogTest, TimersAndDispatcherTicksRunInsideTheModalLoop) {
  // The link's inactivity watch: a 100 ms dispatcher timer that gives up after 1,000 ms.
  struct Watch : IAsyncDispatchHandler {
    IAsyncProgressUI* ui = nullptr;
    int ticks = 0;
    void OnAsyncTimer(uint32_t) override {
      if (++ticks == 10) ui->RequestClose();
    }
    void OnAsyncEvent(uint32_t, int32_t) override {}
  } watch;
  auto ui = MakeDialog();
  watch.ui = ui.get();
  AsyncDispatchMac::CAsyncDispatchMac dispatch(loop);
  uint32_t timer = 0;
  ASSERT_TRUE(dispatch.CreateTimer(&watch, timer));
  ASSERT_TRUE(ui->Open(0, "t", true, &handler));
  ASSERT_TRUE(dispatch.StartTimer(timer, 100));
  EXPECT_TRUE(ui->Show());
  EXPECT_EQ(watch.ticks, 10);
  EXPECT_EQ(clock.NowMs(), 1000);
  dispatch.DeleteTimer(timer);
}

TEST_F(ProgressDialogTest, ProgressAndCloseFromAnotherThreadWhileShowRuns) {
  auto ui = MakeDialog();
  ASSERT_TRUE(ui->Open(0, "t", true, &handler));
  std::thread worker;
  After(10, [&] {
    worker = std::thread([&] {
      ui->SetProgress("Receiving...\n100 %", 1024, 1024);
      ui->RequestClose();
    });
  });
  EXPECT_TRUE(ui->Show());
  worker.join();
  loop.RunUntilIdle();
  EXPECT_EQ(logs[0]->percent, 100);
  EXPECT_EQ(logs[0]->text, "Receiving...\n100 %");
}

TEST_F(ProgressDialogTest, ACloseRacingTheStartOfShowIsNeverLost) {
  auto ui = MakeDialog();
  ASSERT_TRUE(ui->Open(0, "t", true, &handler));
  for (int i = 0; i < 200; ++i) {
    std::atomic<bool> go{false};
    std::thread completer([&] {
      while (!go.load()) std::this_thread::yield();
      ui->RequestClose();
    });
    go = true;
    EXPECT_TRUE(ui->Show());
    completer.join();
  }
}

TEST_F(ProgressDialogTest, PostsFromAnotherThreadRunInsideTheModalLoop) {
  auto ui = MakeDialog();
  ASSERT_TRUE(ui->Open(0, "t", true, &handler));
  bool ran = false;
  std::thread poster([&] {
    loop.Post(target, [&] {
      ran = true;
      EXPECT_TRUE(logs[0]->modal);
      ui->RequestClose();
    });
  });
  EXPECT_TRUE(ui->Show());
  poster.join();
  EXPECT_TRUE(ran);
}

TEST_F(ProgressDialogTest, CancelActsOnTheWindowItBelongsTo) {
  auto a = MakeDialog();
  auto b = MakeDialog();
  CountingHandler other;
  ASSERT_TRUE(a->Open(0, "a", true, &handler));
  ASSERT_TRUE(b->Open(0, "b", true, &other));
  // As the progress record does: Cancel completes the request, which asks the window to close.
  handler.onCancel = [&] { a->RequestClose(); };
  After(250, [&] { EXPECT_TRUE(logs[0]->PressCancel()); });
  EXPECT_TRUE(a->Show());
  loop.RunUntilIdle();
  EXPECT_EQ(handler.cancels, 1);
  EXPECT_EQ(other.cancels, 0);
  EXPECT_EQ(clock.NowMs(), 250);

  // The newest dialog is b, yet a's button still reaches a; b's reaches b.
  b.reset();
  EXPECT_TRUE(logs[0]->PressCancel());
  EXPECT_FALSE(logs[1]->PressCancel());
  loop.RunUntilIdle();
  EXPECT_EQ(handler.cancels, 2);
  EXPECT_EQ(other.cancels, 0);

  // The close request made by that Cancel outside a modal loop ends the next Show at once.
  EXPECT_TRUE(a->Show());
  EXPECT_EQ(clock.NowMs(), 250);
}

TEST_F(ProgressDialogTest, CancelEndsTheModalLoopOnItsOwn) {
  auto ui = MakeDialog();
  ASSERT_TRUE(ui->Open(0, "t", true, &handler));
  After(40, [&] { logs[0]->PressCancel(); });
  EXPECT_TRUE(ui->Show());
  EXPECT_EQ(handler.cancels, 1);
  EXPECT_TRUE(ui->IsOpen());
}

TEST_F(ProgressDialogTest, ADisabledCancelButtonDoesNothing) {
  auto ui = MakeDialog();
  ASSERT_TRUE(ui->Open(0, "t", true, &handler));
  EXPECT_TRUE(ui->SetCancelButton(false));
  EXPECT_FALSE(logs[0]->cancelEnabled);
  EXPECT_FALSE(logs[0]->PressCancel());
  loop.RunUntilIdle();
  EXPECT_EQ(handler.cancels, 0);
  EXPECT_TRUE(ui->SetCancelButton(true));
  EXPECT_TRUE(logs[0]->PressCancel());
  loop.RunUntilIdle();
  EXPECT_EQ(handler.cancels, 1);
}

TEST_F(ProgressDialogTest, CloseInsideTheModalLoopEndsShow) {
  auto ui = MakeDialog();
  ASSERT_TRUE(ui->Open(0, "t", true, &handler));
  After(70, [&] { ui->Close(); });
  EXPECT_TRUE(ui->Show());
  EXPECT_FALSE(ui->IsOpen());
  EXPECT_FALSE(logs[0]->open);
  EXPECT_FALSE(ui->Show());
}

TEST_F(ProgressDialogTest, DeletingTheDialogClosesItsWindow) {
  auto ui = MakeDialog();
  ASSERT_TRUE(ui->Open(0, "t", true, &handler));
  ui->SetProgress("pending", 2, 1);
  ui.reset();
  EXPECT_FALSE(logs[0]->open);
  EXPECT_EQ(loop.PendingTasks(), 0u);
  loop.RunUntilIdle();
  EXPECT_EQ(logs[0]->refreshes, 0);
}

TEST_F(ProgressDialogTest, ReopenedWindowStartsAtZeroWithTheLastText) {
  auto ui = MakeDialog();
  ASSERT_TRUE(ui->Open(0, "t", true, &handler));
  ui->SetProgress("Receiving...", 10, 7);
  loop.RunUntilIdle();
  ui->Close();
  ASSERT_TRUE(ui->Open(0, "t", true, &handler));
  EXPECT_EQ(logs[1]->text, "Receiving...");
  EXPECT_EQ(logs[1]->percent, 0);
  ui->SetProgress("Receiving...", 10, 7);  // a change against the new window's 0
  loop.RunUntilIdle();
  EXPECT_EQ(logs[1]->percent, 70);
}

TEST_F(ProgressDialogTest, AHandlerMayDeleteItsDialogFromCancelWhileShowRuns) {
  auto ui = MakeDialog();
  ASSERT_TRUE(ui->Open(0, "t", true, &handler));
  IAsyncProgressUI* raw = ui.get();
  handler.onCancel = [&] { ui.reset(); };
  After(50, [&] { EXPECT_TRUE(logs[0]->PressCancel()); });
  EXPECT_TRUE(raw->Show());
  EXPECT_EQ(ui, nullptr);
  EXPECT_EQ(handler.cancels, 1);
  EXPECT_FALSE(logs[0]->open);
  loop.RunUntilIdle();
  EXPECT_EQ(loop.PendingTasks(), 0u);
}

TEST_F(ProgressDialogTest, PressesThatArriveTogetherCancelOnce) {
  // A double click, or Escape and a click, handled in one pass over the window's events.
  auto ui = MakeDialog();
  ASSERT_TRUE(ui->Open(0, "t", true, &handler));
  After(40, [&] {
    EXPECT_TRUE(logs[0]->PressCancel());
    logs[0]->PressCancel();
    logs[0]->PressCancel();
  });
  EXPECT_TRUE(ui->Show());
  loop.RunUntilIdle();
  EXPECT_EQ(handler.cancels, 1);

  // A later press is a Cancel of its own.
  EXPECT_TRUE(logs[0]->PressCancel());
  loop.RunUntilIdle();
  EXPECT_EQ(handler.cancels, 2);
}

// A window that notes the thread it was taken down on.
class ThreadNotingWindow final : public IProgressWindow {
 public:
  ThreadNotingWindow(const ProgressWindowSetup& setup, std::shared_ptr<ProgressWindowLog> log,
                     std::shared_ptr<std::thread::id> destroyedOn)
      : inner_(setup, std::move(log)), destroyedOn_(std::move(destroyedOn)) {}
  ~ThreadNotingWindow() override { *destroyedOn_ = std::this_thread::get_id(); }
  void SetWindowTitle(const std::string& t) override { inner_.SetWindowTitle(t); }
  void ShowProgress(const std::string& t, int p) override { inner_.ShowProgress(t, p); }
  void EnableCancel(bool e) override { inner_.EnableCancel(e); }
  void BeginModal() override { inner_.BeginModal(); }
  void EndModal() override { inner_.EndModal(); }

 private:
  HeadlessProgressWindow inner_;
  std::shared_ptr<std::thread::id> destroyedOn_;
};

TEST_F(ProgressDialogTest, CloseAndDeleteFromAnotherThreadEndShowAndLeaveTheWindowToTheLoop) {
  enum class How { kClose, kDelete };
  for (How how : {How::kClose, How::kDelete}) {
    SCOPED_TRACE(how == How::kClose ? "Close" : "delete");
    logs.clear();
    auto destroyedOn = std::make_shared<std::thread::id>();
    auto ui = std::make_unique<CAsyncProgressUIDialogMac>(
        [&](const ProgressWindowSetup& setup) -> std::unique_ptr<IProgressWindow> {
          logs.push_back(std::make_shared<ProgressWindowLog>());
          return std::make_unique<ThreadNotingWindow>(setup, logs.back(), destroyedOn);
        },
        loop);
    ASSERT_TRUE(ui->Open(0, "t", true, &handler));
    IAsyncProgressUI* raw = ui.get();
    std::thread worker;
    bool refused = true;
    After(30, [&] {
      worker = std::thread([&] {
        // Open and Show belong to the loop's thread.
        refused = !raw->Open(0, "again", true, &handler) && !raw->Show();
        if (how == How::kClose) {
          raw->Close();
          EXPECT_FALSE(raw->IsOpen());
        } else {
          ui.reset();
        }
      });
    });
    EXPECT_TRUE(raw->Show());
    worker.join();
    EXPECT_TRUE(refused);
    loop.RunUntilIdle();
    EXPECT_FALSE(logs[0]->open);
    EXPECT_EQ(*destroyedOn, std::this_thread::get_id());
    EXPECT_EQ(logs.size(), 1u);
    EXPECT_EQ(handler.cancels, 0);
    if (how == How::kClose) {
      // Closed for good: the next Open makes a new window.
      EXPECT_FALSE(ui->Show());
      ASSERT_TRUE(ui->Open(0, "t", true, &handler));
      EXPECT_EQ(logs.size(), 2u);
      ui.reset();
    }
  }
}

TEST_F(ProgressDialogTest, AnOpenRightAfterACloseFromAnotherThreadGetsItsOwnWindow) {
  auto ui = MakeDialog();
  ASSERT_TRUE(ui->Open(0, "first", true, &handler));
  std::thread([&] { ui->Close(); }).join();
  // The first window is still waiting for the loop to take it down.
  ASSERT_TRUE(ui->Open(0, "second", true, &handler));
  EXPECT_FALSE(logs[0]->open);
  loop.RunUntilIdle();
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_TRUE(logs[1]->open);
  EXPECT_TRUE(ui->IsOpen());
  EXPECT_TRUE(logs[1]->PressCancel());
  loop.RunUntilIdle();
  EXPECT_EQ(handler.cancels, 1);
}

TEST_F(ProgressDialogTest, TheWindowlessVariantShowsNothing) {
  std::unique_ptr<IAsyncProgressUI> ui(CreateAsyncProgressUI(true));
  auto* sheet = dynamic_cast<CAsyncProgressUISheetMac*>(ui.get());
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(ui->Open(0, "PLIMB2 Editor", true, &handler));
  EXPECT_EQ(sheet->handler(), &handler);
  EXPECT_FALSE(ui->IsOpen());
  EXPECT_FALSE(ui->Show());
  EXPECT_TRUE(ui->SetTitle("x"));
  EXPECT_TRUE(ui->SetCancelButton(false));
  ui->SetProgress("x", 2, 1);
  ui->RequestClose();
  EXPECT_EQ(loop.PendingTasks(), 0u);
  ui->Close();
  EXPECT_EQ(sheet->handler(), nullptr);
  EXPECT_EQ(handler.cancels, 0);
}

TEST_F(ProgressDialogTest, WithoutADisplayTheFactoryDialogRecordsAndPumps) {
  const char* saved = std::getenv("DISPLAY");
  std::string keep = saved ? saved : "";
  unsetenv("DISPLAY");
  plimb2::x11::Connection::ResetSharedForTesting();
  {
    std::unique_ptr<IAsyncProgressUI> ui(CreateAsyncProgressUI(false));
    ASSERT_NE(dynamic_cast<CAsyncProgressUIDialogMac*>(ui.get()), nullptr);
    ASSERT_TRUE(ui->Open(0, "PLIMB2 Plug-In Editor", true, &handler));
    EXPECT_TRUE(ui->IsOpen());
    After(100, [&] { ui->RequestClose(); });
    EXPECT_TRUE(ui->Show());
    EXPECT_EQ(clock.NowMs(), 100);
  }
  plimb2::x11::Connection::ResetSharedForTesting();
  if (saved) setenv("DISPLAY", keep.c_str(), 1);
}

}  // namespace
