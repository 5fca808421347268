// A status reply names no request. The answer of a request that timed out, however late it
// comes, is never taken for a later request's: the instrument answers in order, so a status an
// earlier request still owes comes first and is dropped; and before a request that may be
// answered with a status goes out while one is owed, a mode request's answer, which comes after
// every owed one, shows that none is owed any more.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "link/SysExMessages.h"
#include "tests/link/LinkTestSupport.h"

namespace {

using linktest::Bytes;
using plimb2sim::Fault;
using plimb2sim::Match;

constexpr uint32_t kBankBytes = 273920;
constexpr LinkStatus kWriteProtected = linkstatus::kDeviceStatusBase | 0x02;

// The modal waits run on the manual clock: a bank left unanswered times out at once, and the test
// moves the clock on to make its answer as late as it likes. The second request of each case waits
// without a window.
class LateStatusTest : public linktest::LinkFixture {
 protected:
  LateStatusTest() : LinkFixture(true) {}
  void SetUp() override { ASSERT_TRUE(Connect()); }

  size_t DropLines() { return log.Lines("Late reply dropped: status").size(); }
  Bytes Status(uint8_t status) { return sysex::BuildStatusReply(static_cast<uint8_t>(link->GetGlobalChannel()), status); }

  linktest::ErrorLogCapture log;
};

TEST_F(LateStatusTest, AStatusAnEarlierRequestOwesIsNeverALaterRequestsAnswer) {
  const Bytes bank(kBankBytes, 0x21);
  constexpr int kAny = -1, kDump = 0x73;
  struct Case {
    const char* name;
    std::function<LinkStatus()> first;  // left unanswered: it times out
    Bytes lateAnswer;                   // its answer, owed; empty: it never comes
    int comesBefore;                    // the answer comes out before the instrument's answer to this
    bool busyForTheModeRequest;         // the mode request after the time-out goes unanswered too
    std::function<LinkStatus()> second;
    Fault secondFault;  // how the instrument answers the second
    LinkStatus expected;
    size_t dropped;
  };
  const Bytes favorite(16, 0x22);
  // A bank waits in the window (it times out at once); a favorite without one, on the real clock.
  const auto transmitA = [&] { return link->TransmitPrograms(0, -1, bank.data(), kBankBytes, false); };
  const auto transmitB = [&] { return link->TransmitFavorites(5, favorite.data(), 16, false); };
  const Fault refuseB{Match::Function(0x73, 0x19), Fault::Action::kStatus, 0x02};
  const Fault none{Match::Function(0x7F), Fault::Action::kSilent};  // matches nothing sent
  const std::vector<Case> cases = {
      {"bank A's done before the next answer, favorite B refused", transmitA, Status(0x00), kAny, false, transmitB,
       refuseB, kWriteProtected, 1},
      {"bank A's done while favorite B goes out, the instrument busy meanwhile", transmitA, Status(0x00), kDump, true,
       transmitB, refuseB, kWriteProtected, 1},
      {"bank A's answer never comes: favorite B's refusal is its own", transmitA, {}, kAny, false, transmitB,
       refuseB, kWriteProtected, 0},
      {"a favorite's done while the next favorite goes out", [&] { return link->TransmitFavorites(4, favorite.data(), 16, false); },
       Status(0x00), kDump, true, transmitB, refuseB, kWriteProtected, 1},
      {"a receive's late refusal is no store's answer", [&] { return link->RequestPrograms(3, -1); }, Status(0x02),
       kAny, false, [&] { return link->StoreProgramBanks(3); }, none, linkstatus::kDone, 1},
  };
  for (const int64_t lateMs : {2000, 12000, 30000}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(lateMs) + " ms late");
      ASSERT_TRUE(Relink(5000));
      sim.ClearFaults();
      linktest::Backlog backlog(sim);
      sim.AddFault({Match{}, Fault::Action::kSilent});
      // The manual clock moves on only while the loop is idle: a task that posts itself again
      // until the instrument has the first request whole keeps it busy, so the request times out
      // only after it reached the instrument, whatever the sender thread's speed.
      const auto any = [](const Bytes&) { return true; };
      const plimb2::RunLoop::TargetId holder = loop.NewTarget();
      std::function<void()> hold = [&] {
        if (!backlog.WaitReceived(any, 0)) loop.Post(holder, hold);
      };
      loop.Post(holder, hold);
      ASSERT_EQ(c.first(), linkstatus::kTimeOut);
      loop.Purge(holder);
      ASSERT_TRUE(backlog.WaitReceived(any, 5000)) << "the first request never reached the instrument";
      sim.ClearFaults();
      if (!c.lateAnswer.empty()) backlog.Owe(c.lateAnswer, c.comesBefore);
      if (c.busyForTheModeRequest) sim.AddFault({Match::Function(0x12), Fault::Action::kSilent});
      sim.AddFault(c.secondFault);
      clock.Advance(lateMs);
      const size_t droppedBefore = DropLines();
      EXPECT_EQ(c.second(), c.expected);
      ASSERT_TRUE(sim.WaitIdle(5000));
      ASSERT_TRUE(backend.Flush());
      EXPECT_EQ(backlog.Owed(), 0u);
      EXPECT_EQ(DropLines() - droppedBefore, c.dropped);
    }
  }
}

}  // namespace
