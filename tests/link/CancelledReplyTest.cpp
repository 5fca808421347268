// A dump that answers a request the user cancelled, arriving after the Cancel, is dropped like a
// late reply; a reply cut off by the Cancel leaves the same dump sent later from the panel alone.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "link/LateReplies.h"
#include "tests/link/LinkTestSupport.h"
#include "toolkit/GsvErrorLog.h"

namespace {

using plimb2sim::Fault;
using plimb2sim::Match;

class CancelledReplyTest : public linktest::LinkFixture {
 protected:
  void SetUp() override {
    before = GsvSetErrorLogSink([this](const std::string& line) {
      std::lock_guard<std::mutex> lock(logLock);
      log.push_back(line);
    });
    ASSERT_TRUE(Connect());
    model.Clear();
  }
  void TearDown() override { GsvSetErrorLogSink(before); }

  // Runs task once, ms from now, inside whatever loop is pumping.
  void After(int64_t ms, plimb2::RunLoop::Task task) {
    auto id = std::make_shared<plimb2::RunLoop::TimerId>();
    *id = loop.AddTimer(target, [this, id, task = std::move(task)] {
      loop.RemoveTimer(*id);
      task();
    });
    loop.StartTimer(*id, ms, 0);
  }
  // Presses Cancel once a dump is arriving.
  void CancelOnceADumpArrives() {
    After(1, [this] {
      if (link->BytesToCome(link->Input()) > 0) {
        EXPECT_TRUE(progress.Last()->PressCancel());
      } else {
        CancelOnceADumpArrives();
      }
    });
  }
  void Deliver() {
    ASSERT_TRUE(sim.WaitIdle(5000));
    ASSERT_TRUE(backend.Flush());
    loop.RunFor(300);  // an unsolicited bank's own receive, if one started
  }
  std::vector<std::vector<int32_t>> Programs() {
    std::vector<std::vector<int32_t>> out;
    for (const auto& c : model.Named("OnPrograms")) out.push_back(c.args);
    return out;
  }
  std::vector<std::string> DropLines() {
    std::lock_guard<std::mutex> lock(logLock);
    std::vector<std::string> out;
    for (const std::string& line : log)
      if (line.rfind("Late reply dropped", 0) == 0) out.push_back(line);
    return out;
  }

  plimb2::RunLoop::TargetId target = loop.NewTarget();
  GsvErrorLogSink before;
  std::mutex logLock;
  std::vector<std::string> log;
};

TEST_F(CancelledReplyTest, TheReplyThatStartsAfterTheCancelChangesNothing) {
  sim.AddFault({Match::Function(0x72, 0x0F), Fault::Action::kDelay, 300});
  After(50, [this] { EXPECT_TRUE(progress.Last()->PressCancel()); });
  EXPECT_EQ(link->RequestPrograms(3, -1), linkstatus::kCancelled);
  Deliver();
  EXPECT_TRUE(Programs().empty());
  EXPECT_EQ(DropLines(), (std::vector<std::string>{"Late reply dropped: dump 73 0F 03 00 00 after its request was cancelled"}));
  // Another bank from the panel, and the same bank once the window is over, still land.
  sim.SendProgramBankDump(4);
  Deliver();
  EXPECT_EQ(Programs(), (std::vector<std::vector<int32_t>>{{4, -1}}));
}

TEST_F(CancelledReplyTest, AskingAgainAfterTheCancelGetsTheBankOnce) {
  sim.AddFault({Match::Function(0x72, 0x0F), Fault::Action::kDelay, 300});
  ASSERT_TRUE(link->Open());
  After(50, [this] { EXPECT_TRUE(progress.Last()->PressCancel()); });
  EXPECT_EQ(link->RequestPrograms(3, -1), linkstatus::kCancelled);
  link->Close();
  // Whichever answer comes first is the new request's; the other is the cancelled one's, dropped.
  EXPECT_EQ(link->RequestPrograms(3, -1), 0u);
  Deliver();
  EXPECT_EQ(Programs(), (std::vector<std::vector<int32_t>>{{3, -1}}));
  EXPECT_EQ(DropLines().size(), 1u);
}

TEST_F(CancelledReplyTest, AReplyCutOffByTheCancelLeavesTheNextDumpFromThePanelAlone) {
  // The reply's first bytes, then nothing: the Cancel comes while it arrives.
  sim.AddFault({Match::Function(0x72, 0x0F), Fault::Action::kStall, 10000});
  CancelOnceADumpArrives();
  EXPECT_EQ(link->RequestPrograms(3, -1), linkstatus::kCancelled);
  sim.SendProgramBankDump(3);
  Deliver();
  EXPECT_EQ(Programs(), (std::vector<std::vector<int32_t>>{{3, -1}}));
  EXPECT_TRUE(DropLines().empty());
}

}  // namespace
