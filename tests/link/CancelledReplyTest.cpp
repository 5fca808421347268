// A dump that answers a request the user cancelled, arriving after the Cancel, is dropped like a
// late reply; a reply cut off by the Cancel leaves the same dump sent later from the panel alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "link/LateReplies.h"
#include "tests/link/LinkTestSupport.h"

namespace {

using plimb2sim::Fault;
using plimb2sim::Match;

class CancelledReplyTest : public linktest::LinkFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Connect());
    model.Clear();
  }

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
  std::vector<std::string> DropLines() { return log.LateRepliesDropped(); }

  plimb2::RunLoop::TargetId target = loop.NewTarget();
  linktest::ErrorLogCapture log;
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
  // A receive the dropped bank opened as it arrived has ended with it.
  EXPECT_FALSE(link->Request().IsActive());
  EXPECT_FALSE(link->IsProgressOpen());
}

// After the new request took the bank, the same bank arriving again is dropped by its data only
// once it has arrived whole: the receive window it opened as it came in ends with it.
TEST_F(CancelledReplyTest, ALateBankDroppedByItsDataEndsTheReceiveItOpened) {
  sim.AddFault({Match::Function(0x72, 0x0F), Fault::Action::kSilent});
  After(50, [this] { EXPECT_TRUE(progress.Last()->PressCancel()); });
  ASSERT_EQ(link->RequestPrograms(3, -1), linkstatus::kCancelled);
  ASSERT_EQ(link->RequestPrograms(3, -1), 0u);
  const size_t windows = progress.logs.size();
  sim.SendProgramBankDump(3, 0, 1000000);  // as the instrument sends it, about a third of a second
  // Looked at from within whatever loop runs once the bank has arrived whole.
  bool looked = false, ended = false;
  auto id = std::make_shared<plimb2::RunLoop::TimerId>();
  *id = loop.AddTimer(target, [&, id] {
    if (looked || !sim.WaitIdle(0) || !backend.Flush()) return;
    looked = true;
    ended = !link->Request().IsActive() || link->Request().Progress().IsCompleted();
    loop.RemoveTimer(*id);
  });
  loop.StartTimer(*id, 5, 5);
  for (int i = 0; i < 400 && !looked; ++i) loop.RunFor(10);
  ASSERT_TRUE(looked);
  EXPECT_EQ(progress.logs.size(), windows + 1) << "the bank's own receive window";
  EXPECT_TRUE(ended) << "the receive still waits for the bank it dropped";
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
