// The link sends only on a channel the instrument listens on. Global data that names another
// channel moves the instrument when it takes the data; when its answer does not come, the link
// asks where the instrument listens (a mode request on the new channel, then on the old one),
// follows the one that answers and, while neither does, sends nothing on either.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "link/SysExMessages.h"
#include "link/TimeStamp.h"
#include "model/ImageLayout.h"
#include "tests/link/LinkTestSupport.h"

namespace {

using linktest::Bytes;
using plimb2sim::Fault;
using plimb2sim::Match;

constexpr uint8_t kOld = 0, kNew = 4;  // MIDI channels 1 and 5

class GlobalChannelTest : public linktest::LinkFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Connect());
    ASSERT_EQ(sim.Channel(), kOld);
  }

  // Global data that moves the instrument to kNew.
  static Bytes GlobalOnNewChannel() {
    Bytes global(4988, 0);
    for (size_t i = 0; i < global.size(); ++i) global[i] = static_cast<uint8_t>((i * 7) & 0x7F);
    global[Q52730::image::kGlobalMidiChannelByte] = kNew;
    return global;
  }
  // Whether the instrument took an edit of value, waiting up to 5 s for it to arrive.
  bool InstrumentTook(uint32_t value) {
    const auto took = [&] {
      const auto values = sim.Parameters();
      const auto it = values.find(uint64_t{0x41} << 48 | uint64_t{2} << 32 | 0x010C);
      return it != values.end() && it->second == value;
    };
    for (int waited = 0; waited < 5000 && !took(); waited += 5)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return took();
  }
  static Bytes ModeRequest(uint8_t channel) { return sysex::BuildModeRequest(channel); }
  // The global data goes out and moves the instrument; its answer and every mode data never come.
  void LoseTheChannel(const Bytes& global) {
    sim.AddFault({Match::Function(0x73, 0x03), Fault::Action::kSilent, 0, 1});
    sim.AddFault({Match::Function(0x12), Fault::Action::kSilent, 0, -1});
    testing::internal::CaptureStderr();
    EXPECT_EQ(link->TransmitGlobal(global.data(), 4988), linkstatus::kTimeOut);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("the instrument answers on neither MIDI channel 5 nor MIDI channel 1"), std::string::npos)
        << said;
    ASSERT_EQ(sim.Channel(), kNew);
  }
  // Runs task inside whatever loop is pumping, once done() holds.
  void OnceTrue(std::function<bool()> done, std::function<void()> task) {
    auto id = std::make_shared<plimb2::RunLoop::TimerId>();
    *id = loop.AddTimer(target, [this, id, done = std::move(done), task = std::move(task)]() mutable {
      loop.RemoveTimer(*id);
      if (done())
        task();
      else
        OnceTrue(std::move(done), std::move(task));
    });
    loop.StartTimer(*id, 1, 0);
  }

  plimb2::RunLoop::TargetId target = loop.NewTarget();
};

TEST_F(GlobalChannelTest, AfterGlobalDataWentUnansweredTheLinkFollowsTheChannelTheInstrumentAnswersOn) {
  struct Case {
    const char* name;
    size_t length;      // of the global data sent
    uint8_t listening;  // where the instrument listens after it
    std::vector<Bytes> asked;  // the mode requests that follow the dump
  };
  const std::vector<Case> cases = {
      {"the instrument took the data: its answer was lost", 4988, kNew, {ModeRequest(kNew)}},
      // A dump cut short is refused, and that answer is lost too: the instrument stays.
      {"the instrument refused the data: that answer was lost", 4945, kOld, {ModeRequest(kNew), ModeRequest(kOld)}},
  };
  uint32_t edit = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim.SetChannel(kOld);
    link->SetGlobalChannel(kOld);
    const Bytes global = GlobalOnNewChannel();
    sim.AddFault({Match::Function(0x73, 0x03), Fault::Action::kSilent, 0, 1});
    const size_t before = ReceivedCount();
    testing::internal::CaptureStderr();
    EXPECT_EQ(link->TransmitGlobal(global.data(), static_cast<uint32_t>(c.length)), linkstatus::kTimeOut);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(sim.Channel(), c.listening);
    EXPECT_EQ(link->GetGlobalChannel(), c.listening);
    std::vector<Bytes> sent = Received(before);
    ASSERT_FALSE(sent.empty());
    sent.erase(sent.begin());  // the global data
    EXPECT_EQ(sent, c.asked);
    EXPECT_NE(said.find("the instrument answers on MIDI channel " + std::to_string(c.listening + 1)),
              std::string::npos)
        << said;
    // What the link sends next reaches the instrument.
    link->SendParameterChange(2, 0x010C, static_cast<int32_t>(++edit));
    EXPECT_TRUE(InstrumentTook(edit)) << "the edit after the global data went unheard";
    EXPECT_EQ(Received().back(), sysex::BuildParameterChange(c.listening, 2, 0x010C, edit));
  }
}

// Cancelled once the instrument has taken the data, before its answer: the link asks where the
// instrument listens at once, or, inside an operation whose requests the Cancel ends, before the
// first send after it.
TEST_F(GlobalChannelTest, AGlobalTransmissionCancelledAfterTheInstrumentTookItIsFollowedByTheNextSend) {
  struct Case {
    const char* name;
    bool inOperation;
    std::vector<Bytes> askedWithIt, askedAfter;  // mode requests with the global data, and after
  };
  const std::vector<Case> cases = {
      {"on its own", false, {ModeRequest(kNew)}, {}},
      {"inside an operation", true, {}, {ModeRequest(kNew)}},
  };
  const Bytes global = GlobalOnNewChannel();
  uint32_t edit = 50;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim.SetChannel(kOld);
    link->SetGlobalChannel(kOld);
    sim.AddFault({Match::Function(0x73, 0x03), Fault::Action::kSilent, 0, 1});
    if (c.inOperation) ASSERT_TRUE(link->Open());
    OnceTrue([this] { return sim.Channel() == kNew; }, [this] { EXPECT_TRUE(progress.Last()->PressCancel()); });
    size_t before = ReceivedCount();
    EXPECT_EQ(link->TransmitGlobal(global.data(), 4988), linkstatus::kCancelled);
    std::vector<Bytes> expected = {sysex::BuildDump(kOld, 0x03, 0, 0, 0, global)};
    expected.insert(expected.end(), c.askedWithIt.begin(), c.askedWithIt.end());
    EXPECT_EQ(Received(before), expected);
    if (c.inOperation) link->Close();
    before = ReceivedCount();
    link->SendParameterChange(2, 0x010C, static_cast<int32_t>(++edit));
    EXPECT_TRUE(InstrumentTook(edit));
    expected = c.askedAfter;
    expected.push_back(sysex::BuildParameterChange(kNew, 2, 0x010C, edit));
    EXPECT_EQ(Received(before), expected);
    EXPECT_EQ(link->GetGlobalChannel(), kNew);
  }
}

TEST_F(GlobalChannelTest, WhileNeitherChannelAnswersNothingGoesOutOnEitherAndEachSendAsksAgain) {
  ASSERT_TRUE(Relink(0));  // an edit asks again however soon it follows the last ask
  const Bytes global = GlobalOnNewChannel();
  ASSERT_NO_FATAL_FAILURE(LoseTheChannel(global));
  std::string said;

  // Each refused send asks on both channels first, and sends nothing else.
  const Bytes program(2140, 0x11);
  struct Case {
    const char* name;
    std::function<std::optional<LinkStatus>()> send;  // nullopt: a send without result
  };
  const std::vector<Case> cases = {
      {"an edit",
       [&]() -> std::optional<LinkStatus> {
         link->SendParameterChange(2, 0x010C, 77);
         return std::nullopt;
       }},
      {"a program change", [&] { return link->SendProgramChange(3, 5); }},
      {"a mode change", [&] { return link->SendModeChange(0); }},
      {"a receive", [&] { return link->RequestGlobal(); }},
      {"a transmission", [&] { return link->TransmitPrograms(6, 2, program.data(), 2140, true); }},
      {"the global data again", [&] { return link->TransmitGlobal(global.data(), 4988); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = ReceivedCount();
    testing::internal::CaptureStderr();
    if (const std::optional<LinkStatus> result = c.send()) EXPECT_EQ(*result, linkstatus::kChannelLost);
    said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Received(before), (std::vector<Bytes>{ModeRequest(kNew), ModeRequest(kOld)}));
    EXPECT_NE(said.find("nothing is sent to it until it answers on one of them"), std::string::npos) << said;
  }
  EXPECT_TRUE(sim.Parameters().empty());

  // An operation does not begin with All Sound Off into a channel nobody may hear; messages
  // without the link's channel still go out.
  const auto shorts = [&] {
    std::vector<Bytes> out;
    for (const auto& e : sim.Transcript())
      if (e.fromEditor && e.bytes[0] != 0xF0) out.push_back(e.bytes);
    return out;
  };
  const size_t shortsBefore = shorts().size();
  ASSERT_TRUE(link->Open());
  link->Close();
  EXPECT_EQ(link->SendSongSelect(3), 0u);
  // What went out before the song select has arrived with it.
  for (int waited = 0; waited < 5000 && shorts().size() == shortsBefore; waited += 5)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const std::vector<Bytes> sent = shorts();
  EXPECT_EQ(std::vector<Bytes>(sent.begin() + static_cast<std::ptrdiff_t>(shortsBefore), sent.end()),
            (std::vector<Bytes>{{0xF3, 3}}));

  // Once the instrument answers again the next send finds it.
  sim.ClearFaults();
  link->SendParameterChange(2, 0x010C, 78);
  EXPECT_TRUE(InstrumentTook(78));
  EXPECT_EQ(link->GetGlobalChannel(), kNew);
  EXPECT_EQ(link->RequestGlobal(), 0u);
}

// An edit soon after neither channel answered does not ask again (each ask waits on both
// channels, a knob sends a stream of edits) and sends nothing; a command asks whenever it is given.
TEST_F(GlobalChannelTest, AnEditSoonAfterNeitherChannelAnsweredIsRefusedWithoutAskingACommandAsks) {
  ASSERT_TRUE(Relink(3600 * 1000));
  const Bytes global = GlobalOnNewChannel();
  ASSERT_NO_FATAL_FAILURE(LoseTheChannel(global));
  const Bytes program(2140, 0x11);
  struct Case {
    const char* name;
    std::function<std::optional<LinkStatus>()> send;  // nullopt: a send without result
    bool asks;
  };
  const std::vector<Case> cases = {
      {"an edit",
       [&]() -> std::optional<LinkStatus> {
         link->SendParameterChange(2, 0x010C, 77);
         return std::nullopt;
       },
       false},
      {"a program change", [&] { return link->SendProgramChange(3, 5); }, false},
      {"master volume", [&] { return link->SendMasterVolume(100); }, false},
      {"a receive", [&] { return link->RequestGlobal(); }, true},
      {"a transmission", [&] { return link->TransmitPrograms(6, 2, program.data(), 2140, true); }, true},
      {"an edit after the command", [&] { return link->SendMasterVolume(90); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = ReceivedCount();
    if (const std::optional<LinkStatus> result = c.send()) EXPECT_EQ(*result, linkstatus::kChannelLost);
    const std::vector<Bytes> asked = c.asks ? std::vector<Bytes>{ModeRequest(kNew), ModeRequest(kOld)} : std::vector<Bytes>{};
    EXPECT_EQ(Received(before), asked);
  }
  EXPECT_TRUE(sim.Parameters().empty());
}

}  // namespace
