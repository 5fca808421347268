// The simulator's faults further on and late answers: a fault that waits for the n-th matching
// message, and replies kept back until the editor's next message or a release, in order.
#include <gtest/gtest.h>

#include <mutex>

#include "link/SysExMessages.h"
#include "tools/plimb2-sim/SimInstrument.h"

namespace {

using plimb2sim::Bytes;
using plimb2sim::CSimInstrument;
using plimb2sim::Fault;
using plimb2sim::Match;

// What the instrument emits, joined into System Exclusive messages.
class Capture : public plimb2sim::IEmitter {
 public:
  bool Emit(const plimb2sim::PacketList& packets) override {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Bytes& p : packets)
      for (uint8_t b : p) {
        current_.push_back(b);
        if (b == 0xF7) messages_.push_back(std::exchange(current_, {}));
      }
    return true;
  }
  std::vector<Bytes> Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(messages_, {});
  }

 private:
  std::mutex mutex_;
  Bytes current_;
  std::vector<Bytes> messages_;
};

class SimLateRepliesTest : public ::testing::Test {
 protected:
  SimLateRepliesTest() { sim.SetEmitter(&capture); }
  ~SimLateRepliesTest() override { sim.SetEmitter(nullptr); }
  std::vector<Bytes> Ask(const Bytes& message) {
    sim.Receive(message.data(), message.size());
    EXPECT_TRUE(sim.WaitIdle(5000));
    return capture.Take();
  }
  static Bytes Status(uint8_t status) { return sysex::BuildStatusReply(0, status); }

  Capture capture;
  CSimInstrument sim;
};

TEST_F(SimLateRepliesTest, AFaultFurtherOnMeetsOnlyItsMessage) {
  const Bytes write = sysex::BuildWriteRequest(0, 0x00, 3, 7);
  const Bytes other = sysex::BuildStoreRequest(0, 0x04, 0);  // not a write request: not counted
  sim.AddFaultAfter({Match::Function(0x77), Fault::Action::kStatus, 0x02, 1}, 1);
  EXPECT_EQ(Ask(write), std::vector<Bytes>{Status(0x00)});
  EXPECT_EQ(Ask(other), std::vector<Bytes>{Status(0x00)});
  EXPECT_EQ(Ask(write), std::vector<Bytes>{Status(0x02)}) << "the second write request is refused";
  EXPECT_EQ(Ask(write), std::vector<Bytes>{Status(0x00)}) << "once";
  // Passing none: the next one.
  sim.AddFaultAfter({Match::Function(0x77), Fault::Action::kStatus, 0x02, 1}, 0);
  EXPECT_EQ(Ask(write), std::vector<Bytes>{Status(0x02)});
}

TEST_F(SimLateRepliesTest, KeptBackRepliesComeBeforeTheNextAnswerInOrder) {
  const Bytes program = sysex::BuildDumpRequest(0, 0x00, 1, 0, 2);
  const Bytes write = sysex::BuildWriteRequest(0, 0x00, 3, 7);
  const std::vector<Bytes> dump = Ask(program);
  ASSERT_EQ(dump.size(), 1u);

  sim.HoldReplies(Match::Function(0x72), 2);
  EXPECT_TRUE(Ask(program).empty()) << "kept back";
  EXPECT_EQ(sim.HeldReplies(), 1u);
  // The next request releases the first answer ahead of its own, which is kept back too.
  EXPECT_EQ(Ask(program), dump);
  EXPECT_EQ(sim.HeldReplies(), 1u);
  // A status reply follows the backlog.
  EXPECT_EQ(Ask(write), (std::vector<Bytes>{dump[0], Status(0x00)}));
  EXPECT_EQ(sim.HeldReplies(), 0u);

  // A fault's reply is kept back as it is; a release sends it.
  sim.AddFault({Match::Function(0x72), Fault::Action::kStatus, 0x02, 1});
  sim.HoldReplies(Match::Function(0x72));
  EXPECT_TRUE(Ask(program).empty());
  EXPECT_EQ(sim.ReleaseHeld(), 1u);
  EXPECT_TRUE(sim.WaitIdle(5000));
  EXPECT_EQ(capture.Take(), std::vector<Bytes>{Status(0x02)});
  EXPECT_EQ(sim.ReleaseHeld(), 0u);
  EXPECT_EQ(Ask(program), dump) << "the hold was used up";
}

}  // namespace
