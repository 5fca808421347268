// A request that waits without a window gives its reply the time a MIDI cable takes to carry it
// on top of its time-out: over a cable at 3,125 bytes a second a single favorite's reply takes
// about 15 ms and a single drum kit's over 3 s, both beyond their own time-outs (10 ms, 1 s).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/link/LinkTestSupport.h"

namespace {

using plimb2sim::Fault;
using plimb2sim::Match;

constexpr uint32_t kCableBytesPerSecond = 3125;

class CableTimeoutTest : public linktest::LinkFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Connect());
    model.Clear();
  }
};

struct Case {
  const char* name;
  uint8_t kind;  // the dump request's kind
  std::function<LinkStatus(Q52730::CRemoteMIDIImpl&)> ask;
  const char* call;  // what the model is handed
  std::vector<int32_t> args;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"a single favorite", 0x19, [](Q52730::CRemoteMIDIImpl& l) { return l.RequestFavorites(5); }, "OnFavorites", {5}},
      {"a single drum kit", 0x04, [](Q52730::CRemoteMIDIImpl& l) { return l.RequestDrumKits(0, 3); }, "OnDrumKits",
       {0, 3}},
      {"a single program", 0x00, [](Q52730::CRemoteMIDIImpl& l) { return l.RequestPrograms(3, 5); }, "OnPrograms",
       {3, 5}},
  };
  return cases;
}

TEST_F(CableTimeoutTest, AReplyAtTheCablesRateArrivesWithinItsWait) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    model.Clear();
    sim.AddFault({Match::Function(0x72, c.kind), Fault::Action::kRate, kCableBytesPerSecond});
    EXPECT_EQ(c.ask(*link), linkstatus::kDone);
    const auto calls = model.Named(c.call);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, c.args);
    sim.ClearFaults();
  }
}

TEST_F(CableTimeoutTest, ASilentInstrumentStillTimesOut) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    model.Clear();
    sim.AddFault({Match::Function(0x72, c.kind), Fault::Action::kSilent});
    EXPECT_EQ(c.ask(*link), linkstatus::kTimeOut);
    EXPECT_TRUE(model.Named(c.call).empty());
    sim.ClearFaults();
  }
}

}  // namespace
