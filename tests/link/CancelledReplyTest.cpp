// A dump that answers a request the user cancelled, arriving after the Cancel, is dropped like a
// late reply; a reply cut off by the Cancel leaves the same dump sent later from the panel alone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/LateReplies.h"
#include "link/SysExMessages.h"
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
  // Runs task, inside whatever loop is pumping, once the instrument has received the n-th request
  // of a program bank. The answers are held back (kSilent) and sent by the test, so that no
  // verdict depends on which of two threads runs first.
  void OnceAsked(size_t n, plimb2::RunLoop::Task task) {
    OnceTrue([this, n] { return BankRequests() >= n; }, std::move(task));
  }
  // Runs task, inside whatever loop is pumping, once done() holds.
  void OnceTrue(std::function<bool()> done, plimb2::RunLoop::Task task) {
    After(1, [this, done = std::move(done), task = std::move(task)]() mutable {
      if (done()) {
        task();
      } else {
        OnceTrue(std::move(done), std::move(task));
      }
    });
  }
  size_t BankRequests() {
    size_t n = 0;
    for (const auto& m : Received())
      n += m.size() > 7 && m[6] == 0x72 && m[7] == 0x0F;
    return n;
  }
  void CancelOnceAsked(size_t n) {
    OnceAsked(n, [this] { EXPECT_TRUE(progress.Last()->PressCancel()); });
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
  sim.AddFault({Match::Function(0x72, 0x0F), Fault::Action::kSilent});
  CancelOnceAsked(1);
  EXPECT_EQ(link->RequestPrograms(3, -1), linkstatus::kCancelled);
  sim.SendProgramBankDump(3);  // the answer, after the Cancel
  Deliver();
  EXPECT_TRUE(Programs().empty());
  EXPECT_EQ(DropLines(), (std::vector<std::string>{"Late reply dropped: dump 73 0F 03 00 00 after its request was cancelled"}));
  // Another bank from the panel, and the same bank once the window is over, still land.
  sim.SendProgramBankDump(4);
  Deliver();
  EXPECT_EQ(Programs(), (std::vector<std::vector<int32_t>>{{4, -1}}));
}

// A message of another kind on its way in as Cancel is pressed (another bank sent from the
// panel) is no reply: it arrives whole, and the cancelled request's late bank is still dropped.
TEST_F(CancelledReplyTest, AnotherDumpUnderWayAtTheCancelLandsAndTheLateBankIsDropped) {
  sim.AddFault({Match::Function(0x72, 0x0F), Fault::Action::kSilent});
  plimb2sim::SimMemory memory = sim.Memory();
  const linktest::Bytes other = sysex::BuildDump(sim.Channel(), 0x0F, 4, 0, 0, memory.ProgramBank(4));
  const auto half = other.begin() + static_cast<std::ptrdiff_t>(other.size() / 2);
  OnceAsked(1, [&] {
    sim.SendMessage(linktest::Bytes(other.begin(), half));
    CancelOnceADumpArrives();
  });
  EXPECT_EQ(link->RequestPrograms(3, -1), linkstatus::kCancelled);
  sim.SendMessage(linktest::Bytes(half, other.end()));
  sim.SendProgramBankDump(3);  // the answer, after the Cancel
  Deliver();
  EXPECT_EQ(Programs(), (std::vector<std::vector<int32_t>>{{4, -1}}));
  EXPECT_EQ(DropLines(), (std::vector<std::string>{"Late reply dropped: dump 73 0F 03 00 00 after its request was cancelled"}));
}

TEST_F(CancelledReplyTest, AskingAgainAfterTheCancelGetsTheBankOnce) {
  sim.AddFault({Match::Function(0x72, 0x0F), Fault::Action::kSilent, 0, 2});
  ASSERT_TRUE(link->Open());
  CancelOnceAsked(1);
  EXPECT_EQ(link->RequestPrograms(3, -1), linkstatus::kCancelled);
  link->Close();
  // The cancelled request's answer comes while the new request waits, and the new request's own
  // answer after it: whichever comes first is the new request's; the other, the same bank, is
  // dropped.
  OnceAsked(2, [this] { sim.SendProgramBankDump(3); });
  EXPECT_EQ(link->RequestPrograms(3, -1), 0u);
  sim.SendProgramBankDump(3);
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
  CancelOnceAsked(1);
  ASSERT_EQ(link->RequestPrograms(3, -1), linkstatus::kCancelled);
  ASSERT_EQ(link->RequestPrograms(3, -1), 0u);
  const size_t windows = progress.logs.size();
  // The bank's first half, and the rest once the receive window it opens is there.
  plimb2sim::SimMemory memory = sim.Memory();
  const linktest::Bytes bank = sysex::BuildDump(sim.Channel(), 0x0F, 3, 0, 0, memory.ProgramBank(3));
  const auto half = bank.begin() + static_cast<std::ptrdiff_t>(bank.size() / 2);
  sim.SendMessage(linktest::Bytes(bank.begin(), half));
  OnceTrue([&] { return progress.logs.size() > windows; }, [&] { sim.SendMessage(linktest::Bytes(half, bank.end())); });
  // Looked at from within whatever loop runs once the link has dropped the bank it took whole
  // (the link's input thread drops it after the loopback has delivered it).
  bool looked = false, ended = false;
  auto id = std::make_shared<plimb2::RunLoop::TimerId>();
  *id = loop.AddTimer(target, [&, id] {
    if (looked || DropLines().empty()) return;
    looked = true;
    ended = !link->Request().IsActive() || link->Request().Progress().IsCompleted();
    loop.RemoveTimer(*id);
  });
  loop.StartTimer(*id, 5, 5);
  loop.RunModal([&] { return looked; });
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
