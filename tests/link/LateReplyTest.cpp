// A dump that answers a request after it timed out is dropped; the same dump sent later, or
// another dump, still reaches the model.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "link/LateReplies.h"
#include "link/SysExMessages.h"
#include "tests/link/LinkTestSupport.h"

namespace {

using linktest::Bytes;
using plimb2sim::Fault;
using plimb2sim::Match;

// The modal waits run on the manual clock: a request left unanswered times out at once.
class LateReplyTest : public linktest::LinkFixture {
 protected:
  LateReplyTest() : LinkFixture(true) {}
  void SetUp() override {
    ASSERT_TRUE(Connect());
    model.Clear();
  }

  // Everything the instrument sent, handled by the link.
  void Deliver() {
    ASSERT_TRUE(sim.WaitIdle(5000));
    ASSERT_TRUE(backend.Flush());
  }
  std::vector<std::vector<int32_t>> Args(const std::string& name) {
    std::vector<std::vector<int32_t>> out;
    for (const auto& c : model.Named(name)) out.push_back(c.args);
    return out;
  }
  size_t DropLines() { return log.LateRepliesDropped().size(); }
  // A request of program bank 3 left unanswered.
  void TimeOutBank3() {
    sim.AddFault({Match::Function(0x72, 0x0F), Fault::Action::kSilent});
    ASSERT_EQ(link->RequestPrograms(3, -1), linkstatus::kTimeOut);
  }

  linktest::ErrorLogCapture log;
};

TEST_F(LateReplyTest, TheReplyThatComesAfterItsRequestTimedOutChangesNothing) {
  // The instrument answers, but only after the link gave up waiting.
  sim.AddFault({Match::Function(0x72, 0x0F), Fault::Action::kDelay, 300});
  const int64_t asked = clock.NowMs();
  EXPECT_EQ(link->RequestPrograms(3, -1), linkstatus::kTimeOut);
  EXPECT_GE(clock.NowMs() - asked, 10000);
  Deliver();
  EXPECT_TRUE(model.Named("OnPrograms").empty());
  EXPECT_EQ(DropLines(), 1u);
  EXPECT_FALSE(link->Request().IsActive());
  // The link goes on as before.
  EXPECT_EQ(link->RequestPrograms(3, 5), 0u);
  EXPECT_EQ(Args("OnPrograms"), (std::vector<std::vector<int32_t>>{{3, 5}}));
}

TEST_F(LateReplyTest, OnlyTheOneLateReplyIsDroppedAndOnlyWithinItsWindow) {
  struct Case {
    const char* name;
    int64_t laterMs;       // after the time-out
    std::vector<int> banks;  // dumps then sent from the panel, in turn
    std::vector<std::vector<int32_t>> applied;
    size_t dropped;
  };
  const std::vector<Case> cases = {
      {"the late reply", 0, {3}, {}, 1},
      {"the late reply, then the same dump from the panel", 0, {3, 3}, {{3, -1}}, 1},
      {"another bank", 0, {4}, {{4, -1}}, 0},
      {"another bank, then the late reply", 1000, {4, 3}, {{4, -1}}, 1},
      {"just before the window ends", CLateReplies::kWindowMs - 1, {3}, {}, 1},
      {"after the window", CLateReplies::kWindowMs, {3}, {{3, -1}}, 0},
      {"2 s late", 2000, {3}, {}, 1},
      {"12 s late: the instrument's data, as from the panel", 12000, {3}, {{3, -1}}, 0},
      {"30 s late", 30000, {3}, {{3, -1}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TimeOutBank3();
    model.Clear();
    const size_t droppedBefore = DropLines();
    clock.Advance(c.laterMs);
    for (int bank : c.banks) sim.SendProgramBankDump(static_cast<uint8_t>(bank));
    Deliver();
    EXPECT_EQ(Args("OnPrograms"), c.applied);
    EXPECT_EQ(DropLines() - droppedBefore, c.dropped);
    // Nothing is left armed for the next case.
    clock.Advance(CLateReplies::kWindowMs);
    loop.RunFor(300);  // an unsolicited bank's own receive, if one started
  }
}

// A slow instrument answers in order, so the request after one that timed out often times out
// too: each awaits its own late reply, in its own window, whichever comes first. A single
// favorite times out at once (10 ms and the cable's time), its window runs on the test's clock.
TEST_F(LateReplyTest, EveryRequestThatTimedOutAwaitsItsOwnLateReplyInItsOwnWindow) {
  struct Case {
    const char* name;
    uint8_t first, second;  // the favorites asked for, in turn; neither is answered
    int64_t gapMs;          // between the two time-outs
    int64_t laterMs;        // after the second time-out, before the dumps come
    std::vector<uint8_t> sent;  // favorites the instrument then sends, in turn
    std::vector<std::vector<int32_t>> applied;
    size_t dropped;
  };
  const int64_t w = CLateReplies::kWindowMs;
  const std::vector<Case> cases = {
      {"both late replies in order", 4, 5, 1000, 0, {4, 5}, {}, 2},
      {"both late replies the other way round", 4, 5, 1000, 0, {5, 4}, {}, 2},
      {"the first late reply, then the same favorite from the panel", 4, 5, 1000, 0, {4, 4}, {{4}}, 1},
      {"the second late reply, then another favorite", 4, 5, 1000, 0, {5, 6}, {{6}}, 1},
      {"the first window over, the second not", 4, 5, 3000, w - 2500, {4, 5}, {{4}}, 1},
      {"the first just within its window", 4, 5, 3000, w - 3001, {4, 5}, {}, 2},
      {"the same favorite twice: two late replies", 4, 4, 1000, 0, {4, 4, 4}, {{4}}, 2},
  };
  const uint8_t n = static_cast<uint8_t>(link->GetGlobalChannel());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim.AddFault({Match::Function(0x72, 0x19), Fault::Action::kSilent, 0, 2});
    ASSERT_EQ(link->RequestFavorites(c.first), linkstatus::kTimeOut);
    clock.Advance(c.gapMs);
    ASSERT_EQ(link->RequestFavorites(c.second), linkstatus::kTimeOut);
    model.Clear();
    const size_t droppedBefore = DropLines();
    clock.Advance(c.laterMs);
    for (uint8_t f : c.sent) sim.SendMessage(sysex::BuildDump(n, 0x19, 0, 0, f, Bytes(16, f)));
    Deliver();
    EXPECT_EQ(Args("OnFavorites"), c.applied);
    EXPECT_EQ(DropLines() - droppedBefore, c.dropped);
    // Nothing is left armed for the next case.
    clock.Advance(w);
  }
}

// A dropped late reply is said on standard error, not only in the toolkit's log.
TEST_F(LateReplyTest, ADroppedLateReplyIsSaidOnStandardError) {
  TimeOutBank3();
  testing::internal::CaptureStderr();
  sim.SendProgramBankDump(3);
  Deliver();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Late reply dropped: dump 73 0F 03 00 00 after its request timed out"), std::string::npos)
      << said;
  EXPECT_TRUE(model.Named("OnPrograms").empty());
}

TEST_F(LateReplyTest, ARequestAskingForTheSameDumpAgainTakesItsReply) {
  // A single program waits without a window, on the real clock.
  sim.AddFault({Match::Function(0x72, 0x00), Fault::Action::kSilent});
  ASSERT_EQ(link->RequestPrograms(3, 5), linkstatus::kTimeOut);
  EXPECT_EQ(link->RequestPrograms(3, 5), 0u);
  EXPECT_EQ(Args("OnPrograms"), (std::vector<std::vector<int32_t>>{{3, 5}}));
  EXPECT_EQ(DropLines(), 0u);
}

// The late reply may follow the new request's own, or never come: after the new request took
// its reply, the same dump sent from the panel with other data lands, and only a dump of the
// very data the request took is dropped, once.
TEST_F(LateReplyTest, AfterARequestTookTheSameDumpOnlyItsVeryDataIsDropped) {
  sim.AddFault({Match::Function(0x72, 0x00), Fault::Action::kSilent});
  ASSERT_EQ(link->RequestPrograms(3, 5), linkstatus::kTimeOut);
  ASSERT_EQ(link->RequestPrograms(3, 5), 0u);
  const auto taken = model.Named("OnPrograms");
  ASSERT_EQ(taken.size(), 1u);
  Bytes other = taken[0].data;
  other[0] = other[0] == 'P' ? 'Q' : 'P';  // the program renamed on the panel
  const uint8_t n = static_cast<uint8_t>(link->GetGlobalChannel());
  struct Step {
    const char* what;
    const Bytes& data;
    size_t applied, dropped;  // so far
  };
  const Step steps[] = {
      {"the panel's program with other data", other, 1, 0},
      {"the very data the request took", taken[0].data, 1, 1},
      {"the same data once more", taken[0].data, 2, 1},
  };
  model.Clear();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    sim.SendMessage(sysex::BuildDump(n, 0x00, 3, 0, 5, step.data));
    Deliver();
    EXPECT_EQ(model.Named("OnPrograms").size(), step.applied);
    EXPECT_EQ(DropLines(), step.dropped);
  }
  EXPECT_EQ(model.Named("OnPrograms").front().data, other);
}

TEST_F(LateReplyTest, EachKindOfDumpRequestIsGuardedByItsKindAndNumbers) {
  const uint8_t n = static_cast<uint8_t>(link->GetGlobalChannel());
  // A dump of a kind with the first data size its kind allows.
  const auto dump = [n](uint8_t kind, uint8_t p1, uint8_t p2, uint8_t p3) {
    const sysex::DumpKindInfo* info = sysex::FindDumpKind(kind);
    return sysex::BuildDump(n, kind, p1, p2, p3, Bytes(info ? info->dataSizes[0] : 0));
  };
  struct Case {
    const char* name;
    uint8_t kind;  // of the dump request
    std::function<LinkStatus()> request;
    Bytes late;   // the late reply
    Bytes other;  // another dump, of the same kind where it has numbers
    const char* call;
  };
  const std::vector<Case> cases = {
      {"a multi", 0x02, [this] { return link->RequestMulti(70); }, dump(0x02, 0, 0, 70), dump(0x02, 0, 0, 71),
       "OnMulti"},
      {"all favorites", 0x1B, [this] { return link->RequestFavorites(-1); }, dump(0x1B, 0, 0, 0),
       dump(0x19, 0, 0, 3), "OnFavorites"},
      {"a drum-kit part", 0x12, [this] { return link->RequestDrumKits(1, -1); },
       sysex::BuildDump(n, 0x12, 0x40, 0, 0, Bytes(16 * 8728)), dump(0x12, 0x00, 0, 0), "OnDrumKits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim.AddFault({Match::Function(0x72, c.kind), Fault::Action::kSilent});
    ASSERT_EQ(c.request(), linkstatus::kTimeOut);
    model.Clear();
    const size_t droppedBefore = DropLines();
    sim.SendMessage(c.other);
    sim.SendMessage(c.late);
    Deliver();
    EXPECT_EQ(model.Named(c.call).size(), 1u);
    EXPECT_EQ(DropLines() - droppedBefore, 1u);
    clock.Advance(CLateReplies::kWindowMs);
    loop.RunFor(300);
  }
}

// All kits and bank 00's 42 kits come under one header: the panel's 42 kits after an all-kits
// receive timed out are no late reply of it, its 58 are.
TEST_F(LateReplyTest, ALateReplyIsToldByItsLengthWhereAnotherDumpSharesItsHeader) {
  using Kits = plimb2sim::CSimInstrument::KitBank;
  struct Case {
    const char* name;
    std::vector<Kits> sent;  // by the panel, in turn, within the window
    size_t applied, dropped;
  };
  const std::vector<Case> cases = {
      {"bank 00's 42 kits from the panel, then the late reply", {Kits::k00, Kits::kAll}, 1, 1},
      {"the late reply, then bank 00's 42 kits", {Kits::kAll, Kits::k00}, 1, 1},
      {"bank 00's 42 kits alone", {Kits::k00}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim.AddFault({Match::Function(0x72, 0x12), Fault::Action::kSilent});
    ASSERT_EQ(link->RequestDrumKits(-1, -1), linkstatus::kTimeOut);
    model.Clear();
    const size_t droppedBefore = DropLines();
    for (Kits k : c.sent) {
      sim.SendDrumKitBankDump(k);
      Deliver();
      loop.RunFor(300);  // the receive a large dump from the panel opens
    }
    const auto applied = model.Named("OnDrumKits");
    ASSERT_EQ(applied.size(), c.applied);
    EXPECT_EQ(applied[0].data.size(), 42u * 8728u);  // the panel's dump, whole
    EXPECT_EQ(DropLines() - droppedBefore, c.dropped);
    clock.Advance(CLateReplies::kWindowMs);
    loop.RunFor(300);
  }
}

TEST(LateRepliesKey, ARequestNamesTheDumpThatAnswersIt) {
  using Key = CLateReplies::Key;
  const uint8_t n = 5;
  EXPECT_EQ(CLateReplies::ReplyTo(sysex::BuildDumpRequest(n, 0x0F, 3, 0, 0)), (Key{0x73, 0x0F, 3, 0, 0}));
  EXPECT_EQ(CLateReplies::ReplyTo(sysex::BuildCurrentBufferRequest(n, 1)), (Key{0x75, 1, 0, 0, 0}));
  EXPECT_EQ(CLateReplies::ReplyTo(sysex::BuildModeRequest(n)), std::nullopt);
  EXPECT_EQ(CLateReplies::KeyOf(sysex::BuildDumpHeader(n, 0x0F, 3, 0, 0)), (Key{0x73, 0x0F, 3, 0, 0}));
  EXPECT_EQ(CLateReplies::KeyOf(sysex::BuildCurrentBufferHeader(n, 1)), (Key{0x75, 1, 0, 0, 0}));
  EXPECT_EQ(CLateReplies::KeyOf(Bytes{0xF0, 0x42, 0x35, 0x00, 0x01, 0x49, 0x73, 0x0F}), std::nullopt);  // short
}

// Whether the first bytes of a message on its way in may be the awaited dump.
TEST(LateRepliesKey, AMessageMayBeTheReplyUntilAByteOfItsFunctionOrKeyDiffers) {
  using Key = CLateReplies::Key;
  const uint8_t n = 5;
  const Key bank3{0x73, 0x0F, 3, 0, 0}, buffer1{0x75, 1, 0, 0, 0};
  const Bytes header = sysex::BuildDumpHeader(n, 0x0F, 3, 0, 0);
  const Bytes change = sysex::BuildParameterChange(n, 0, 0x0100, 5);
  struct Case {
    const char* what;
    Bytes start;
    Key reply;
    bool may;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"too short to tell", Bytes(header.begin(), header.begin() + 6), bank3, true},
           {"the function agrees, the key not come yet", Bytes(header.begin(), header.begin() + 8), bank3, true},
           {"the whole header", header, bank3, true},
           {"another bank", sysex::BuildDumpHeader(n, 0x0F, 4, 0, 0), bank3, false},
           {"another kind", sysex::BuildDumpHeader(n, 0x10, 3, 0, 0), bank3, false},
           {"a parameter change", Bytes(change.begin(), change.begin() + 7), bank3, false},
           {"the current buffer awaited", sysex::BuildCurrentBufferHeader(n, 1), buffer1, true},
           {"another current buffer", sysex::BuildCurrentBufferHeader(n, 2), buffer1, false},
           {"a bank while a current buffer is awaited", header, buffer1, false},
       }) {
    EXPECT_EQ(CLateReplies::MayBeReply(c.start, c.reply), c.may) << c.what;
  }
}

}  // namespace
