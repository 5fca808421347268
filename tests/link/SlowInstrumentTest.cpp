// An instrument on a MIDI cable answers late: it works through what it was sent in order, and
// what the link asks while it is busy is answered after its backlog. The link waits that out
// instead of declaring the instrument gone: after global data that moves it went unanswered, the
// instrument is found on its channel however late it answers, the edits made meanwhile go out
// once it is found, and a new link opened while the instrument still sends a reply finds it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/SysExMessages.h"
#include "link/UniversalMessages.h"
#include "model/ImageLayout.h"
#include "tests/link/LinkTestSupport.h"

namespace {

using linktest::Bytes;
using plimb2sim::Fault;
using plimb2sim::Match;

constexpr uint8_t kOld = 0, kNew = 4;  // MIDI channels 1 and 5
constexpr uint32_t kCableRate = 2000;  // bytes a second of a reply under way: it lasts seconds

// Modal waits run on the manual clock, which the test moves on to make the instrument's answer as
// late as it likes; the global data times out once the instrument has received all of it. Mode
// requests and the identity request wait without a window.
class SlowInstrumentTest : public linktest::LinkFixture {
 protected:
  SlowInstrumentTest() : LinkFixture(true) {}
  void SetUp() override { ASSERT_TRUE(Connect()); }

  static Bytes GlobalOnNewChannel() {
    Bytes global(4988, 0);
    for (size_t i = 0; i < global.size(); ++i) global[i] = static_cast<uint8_t>((i * 7) & 0x7F);
    global[Q52730::image::kGlobalMidiChannelByte] = kNew;
    return global;
  }
  static Bytes ModeRequest(uint8_t channel) { return sysex::BuildModeRequest(channel); }
  static Bytes Done(uint8_t channel) { return sysex::BuildStatusReply(channel, 0x00); }
  static Bytes ModeData(uint8_t channel) { return sysex::BuildModeData(channel, 0, {0, 0, 0}, 0); }
  static Bytes Parameter(uint8_t channel, uint16_t id, uint32_t value) {
    return sysex::BuildParameterChange(channel, 2, id, value);
  }
  // Sends the global data, which the instrument takes without its answer coming back in time:
  // the wait's clock stands still until all of it has arrived.
  LinkStatus SendGlobalUnanswered(std::string& said) {
    sim.AddFault({Match::Function(0x73, 0x03), Fault::Action::kSilent, 0, 1});
    const Bytes global = GlobalOnNewChannel();
    const Bytes dump = sysex::BuildDump(kOld, 0x03, 0, 0, 0, global);
    auto id = std::make_shared<plimb2::RunLoop::TimerId>();
    *id = loop.AddTimer(target, [this, id, dump] {
      loop.RemoveTimer(*id);
      EXPECT_TRUE(backlog.WaitReceived([&](const Bytes& m) { return m == dump; }, 10000));
    });
    loop.StartTimer(*id, 1, 0);
    testing::internal::CaptureStderr();
    const LinkStatus s = link->TransmitGlobal(global.data(), 4988);
    said = testing::internal::GetCapturedStderr();
    loop.RemoveTimer(*id);
    return s;
  }
  // The loop runs (as the host's would) until done holds, at most 10 s.
  bool RunUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    loop.RunModal([&] { return done() || std::chrono::steady_clock::now() > until; }, 5);
    return done();
  }
  bool InstrumentHolds(uint16_t id, uint32_t value) {
    const auto values = sim.Parameters();
    const auto it = values.find(uint64_t{0x41} << 48 | uint64_t{2} << 32 | id);
    return it != values.end() && it->second == value;
  }
  size_t StatusesDropped() { return log.Lines("Late reply dropped: status").size(); }

  linktest::ErrorLogCapture log;
  linktest::Backlog backlog{sim};
  plimb2::RunLoop::TargetId target = loop.NewTarget();
};

// The instrument takes the global data and moves; its answer, and its answers to the link's asks
// behind it, come after the time-out.
TEST_F(SlowInstrumentTest, AnInstrumentThatAnswersTheGlobalDataLateIsFoundOnTheChannelItMovedTo) {
  struct Case {
    const char* name;
    std::function<void(linktest::Backlog&)> busy;  // what the instrument still owes, and when it comes
    int firstAskUnanswered;                        // mode requests it misses or answers only late
    std::optional<std::vector<Bytes>> asked;       // the mode requests after the global data; nullopt: any
    size_t dropped;                                // late statuses dropped
  };
  const std::vector<Case> cases = {
      {"its answer comes as the first ask goes out",
       [](linktest::Backlog& b) { b.OweBefore(Done(kNew), ModeRequest(kNew)); }, 0, std::vector<Bytes>{ModeRequest(kNew)},
       1},
      {"its answer and its answer to the first ask come during the second",
       [](linktest::Backlog& b) {
         b.OweBefore(Done(kNew), ModeRequest(kOld));
         b.OweBefore(ModeData(kNew), ModeRequest(kOld));
       },
       1, std::vector<Bytes>{ModeRequest(kNew), ModeRequest(kOld)}, 1},
      {"it missed the first ask while busy: asked again once it has stopped",
       [](linktest::Backlog& b) { b.OweBefore(Done(kNew), ModeRequest(kOld)); }, 1,
       std::vector<Bytes>{ModeRequest(kNew), ModeRequest(kOld), ModeRequest(kNew)}, 1},
      {"a dump it sends still under way: waited out",
       [](linktest::Backlog& b) {
         b.OweBefore(sysex::BuildDump(kNew, 0x03, 0, 0, 0, GlobalOnNewChannel()), ModeRequest(kNew), kCableRate);
       },
       0, std::nullopt, 0},
  };
  uint32_t edit = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Relink(5000));
    sim.SetChannel(kOld);
    link->SetGlobalChannel(kOld);
    sim.ClearFaults();
    backlog.Clear();
    c.busy(backlog);
    if (c.firstAskUnanswered) sim.AddFault({Match::Function(0x12), Fault::Action::kSilent, 0, c.firstAskUnanswered});
    const size_t before = ReceivedCount();
    const size_t droppedBefore = StatusesDropped();
    std::string said;
    EXPECT_EQ(SendGlobalUnanswered(said), linkstatus::kTimeOut);
    EXPECT_EQ(link->GetGlobalChannel(), kNew);
    EXPECT_EQ(said.find("answers on neither"), std::string::npos) << said;
    EXPECT_NE(said.find("the instrument answers on MIDI channel 5"), std::string::npos) << said;
    std::vector<Bytes> sent = Received(before);
    ASSERT_FALSE(sent.empty());
    sent.erase(sent.begin());  // the global data
    if (c.asked) EXPECT_EQ(sent, *c.asked);
    ASSERT_TRUE(sim.WaitIdle(10000));
    ASSERT_TRUE(backend.Flush());
    EXPECT_EQ(backlog.Owed(), 0u);
    EXPECT_EQ(StatusesDropped() - droppedBefore, c.dropped);
    // What the link sends next reaches the instrument on its channel.
    link->SendParameterChange(2, 0x010C, static_cast<int32_t>(++edit));
    EXPECT_TRUE(RunUntil([&] { return InstrumentHolds(0x010C, edit); }));
    EXPECT_EQ(Received().back(), Parameter(kNew, 0x010C, edit));
  }
}

// Neither ask is answered in time: the edits made meanwhile are kept, the musician is told once,
// and they go out, in order, each parameter with its last value, when the instrument's late
// answers show where it listens; a link that closes first tells that they did not go out.
TEST_F(SlowInstrumentTest, EditsMadeWhileNeitherChannelAnswersGoOutOnceALateAnswerShowsTheChannel) {
  struct Case {
    const char* name;
    std::optional<int64_t> lateMs;  // after the global data; nullopt: the link closes first
  };
  const std::vector<Case> cases = {{"12 s late", 12000}, {"30 s late", 30000}, {"never before the link closes", {}}};
  uint32_t value = 70;  // each case's own values
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    value += 10;
    const uint8_t volume = static_cast<uint8_t>(value + 1);
    ASSERT_TRUE(Relink(5000));
    sim.SetChannel(kOld);
    link->SetGlobalChannel(kOld);
    sim.ClearFaults();
    backlog.Clear();
    // The instrument is busy: the asks meanwhile are answered only with its late answer.
    sim.AddFault({Match::Function(0x12), Fault::Action::kSilent, 0, -1});
    model.Clear();
    const int64_t start = clock.NowMs();
    std::string said;
    EXPECT_EQ(SendGlobalUnanswered(said), linkstatus::kTimeOut);
    EXPECT_NE(said.find("the instrument answers on neither MIDI channel 5 nor MIDI channel 1"), std::string::npos)
        << said;
    const size_t before = ReceivedCount();

    // Edits soon after are kept without asking; one 6 s on asks again, unanswered, and is kept too.
    const auto parameters = sim.Parameters();
    link->SendParameterChange(2, 0x010C, static_cast<int32_t>(value));
    link->SendParameterChange(2, 0x010C, static_cast<int32_t>(value + 1));
    EXPECT_EQ(link->SendMasterVolume(volume), linkstatus::kChannelLost);
    clock.Advance(6000);
    link->SendParameterChange(2, 0x010D, static_cast<int32_t>(value + 2));
    EXPECT_EQ(Received(before), (std::vector<Bytes>{ModeRequest(kNew), ModeRequest(kOld)}));
    EXPECT_EQ(sim.Parameters(), parameters);
    std::vector<std::string> told = model.Told();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("keeps the edits made meanwhile and sends them once it answers on one of them"),
              std::string::npos)
        << told[0];

    if (!c.lateMs) {
      link.reset();
      told = model.Told();
      ASSERT_EQ(told.size(), 2u);
      EXPECT_NE(told[1].find("3 edits made while the instrument answered on no MIDI channel the editor knew did not "
                             "reach it"),
                std::string::npos)
          << told[1];
      continue;
    }
    // The instrument's late answer to the global data, then to the asks.
    clock.Set(start + *c.lateMs);
    sim.ClearFaults();
    const size_t droppedBefore = StatusesDropped();
    const size_t sentBefore = ReceivedCount();
    sim.SendMessage(Done(kNew));
    sim.SendMessage(ModeData(kNew));
    EXPECT_TRUE(RunUntil([&] { return InstrumentHolds(0x010D, value + 2); }));
    EXPECT_EQ(link->GetGlobalChannel(), kNew);
    EXPECT_EQ(Received(sentBefore), (std::vector<Bytes>{Parameter(kNew, 0x010C, value + 1),
                                                       sysex::BuildMasterVolume(kNew, volume),
                                                       Parameter(kNew, 0x010D, value + 2)}));
    EXPECT_EQ(StatusesDropped() - droppedBefore, 1u);
    EXPECT_EQ(model.Told().size(), 1u);
  }
}

// A link closed while the instrument sends a long reply (a bank its sync asked for) leaves the
// rest of it on the cable: the next link's identity request is answered after it.
TEST_F(SlowInstrumentTest, ANewLinkOpenedWhileTheInstrumentStillSendsTheLastOnesReplyFindsIt) {
  struct Case {
    const char* name;
    bool requestLost;  // the instrument drops the identity request while it sends
  };
  const std::vector<Case> cases = {{"its identity answer queued behind the bank", false},
                                   {"its identity request lost while it sends the bank", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    link.reset();
    sim.ClearFaults();
    if (c.requestLost) sim.AddFault({Match::Identity(), Fault::Action::kSilent, 0, 1});
    model.Clear();
    // The bank's 313 kB take 100 s at a cable's pace; 3 s here. The new link opens its input
    // after the first of it went by.
    const Bytes bank(273920, 0x15);
    sim.SendMessage(sysex::BuildDump(kOld, 0x0F, 0, 0, 0, bank), 0, 100000);
    ASSERT_TRUE(backend.Flush());
    link = linktest::MakeLink(backend, loop, progress);
    EXPECT_TRUE(Connect());
    EXPECT_TRUE(link->IsConnected());
    ASSERT_TRUE(sim.WaitIdle(10000));
    ASSERT_TRUE(backend.Flush());
    EXPECT_TRUE(model.Named("OnPrograms").empty());
    // What the link sends next reaches the instrument.
    link->SendParameterChange(2, 0x010C, 60);
    EXPECT_TRUE(RunUntil([&] { return InstrumentHolds(0x010C, 60); }));
  }
}

}  // namespace
