// A receive that timed out: the instrument's answer that comes after it leaves the image as it
// was; the same dump sent later from the instrument's panel is taken.
#include <atomic>

#include "link/SysExMessages.h"
#include "platform/mainloop/Clock.h"
#include "tests/synth/SynthFixture.h"

namespace synthtest {
namespace {

using plimb2sim::Fault;
using plimb2sim::Match;
using namespace Q52730;

// The steady clock until Stop, then a manual one from where it stood: the connect's sync runs in
// real time (a manual clock would time its requests out before the instrument answers), the test
// after it on time that passes only as a modal wait moves it on to its own deadline.
class StoppedClock final : public plimb2::IClock {
 public:
  int64_t NowMs() const override { return stopped_.load() ? manual_.NowMs() : steady_.NowMs(); }
  bool IsManual() const override { return stopped_.load(); }
  void AdvanceTo(int64_t ms) override { manual_.AdvanceTo(ms); }
  void Stop() {
    manual_.Set(steady_.NowMs());
    stopped_.store(true);
  }

 private:
  plimb2::MonotonicClock steady_;
  plimb2::ManualClock manual_;
  std::atomic<bool> stopped_{false};
};

// The loop's clock, made before the fixture's loop that runs on it.
struct ClockFirst {
  StoppedClock clock;
};

// Once connected, the late replies' windows pass only as the modal waits move the clock on, however
// slow the machine.
class LateReplyModelTest : private ClockFirst, public SynthFixture {
 protected:
  LateReplyModelTest() : SynthFixture(&clock) {}
  void SetUp() override {
    ASSERT_TRUE(Model().Connect(false, true));
    loop.RunUntilIdle();
    Model().ApplyReceived();
    clock.Stop();
  }
  Bytes WholeImage() { return Slice(0, img::kImageSize); }
  // Kit 3 as the instrument sends it, every byte other than the image's.
  void SendKit3(const Bytes& kit) {
    sim.SendMessage(sysex::BuildDump(static_cast<uint8_t>(Link().GetGlobalChannel()), 0x04, 0, 0, 3, kit));
    ASSERT_TRUE(sim.WaitIdle(5000));
    ASSERT_TRUE(backend.Flush());
    loop.RunUntilIdle();
    Model().ApplyReceived();
  }
};

TEST_F(LateReplyModelTest, TheAnswerToAReceiveThatTimedOutChangesNothingInTheImage) {
  Bytes kit = Slice(img::UserDrumKitOffset(3), img::kDrumKitSize);
  for (uint8_t& b : kit) b ^= 0x01;
  sim.AddFault({Match::Function(0x72, 0x04), Fault::Action::kSilent});
  const Bytes before = WholeImage();
  LinkStatus status = 0;
  EXPECT_FALSE(Model().ExecuteCommand(kCmdReceiveDrumKits, 3, 0, 0, 0, &status));
  EXPECT_EQ(status, linkstatus::kTimeOut);

  SendKit3(kit);  // the instrument's late answer
  EXPECT_TRUE(WholeImage() == before) << "the late answer changed the image";

  SendKit3(kit);  // the user sends the kit from the panel
  EXPECT_EQ(Slice(img::UserDrumKitOffset(3), img::kDrumKitSize), kit);
}

// Two receives in a row that both time out, as a slow instrument makes them: neither late
// answer changes the image, whichever comes first. Each wait moves the manual clock on by its
// own time-out only, so both answers come within their windows whatever the machine's speed.
TEST_F(LateReplyModelTest, TheAnswersToTwoReceivesThatTimedOutInARowChangeNothingInTheImage) {
  const uint8_t n = static_cast<uint8_t>(Link().GetGlobalChannel());
  const auto favorite = [&](int32_t index) {
    Bytes f = Slice(img::FavoriteOffset(index), img::kFavoriteSize);
    for (uint8_t& b : f) b ^= 0x01;
    return sysex::BuildDump(n, 0x19, 0, 0, static_cast<uint8_t>(index), f);
  };
  const auto deliver = [&](const Bytes& dump) {
    sim.SendMessage(dump);
    ASSERT_TRUE(sim.WaitIdle(5000));
    ASSERT_TRUE(backend.Flush());
    loop.RunUntilIdle();
    Model().ApplyReceived();
  };
  for (const bool firstAnswerFirst : {true, false}) {
    SCOPED_TRACE(firstAnswerFirst ? "the first answer first" : "the second answer first");
    const int32_t first = firstAnswerFirst ? 4 : 6, second = first + 1;
    sim.AddFault({Match::Function(0x72, 0x19), Fault::Action::kSilent, 0, 2});
    const Bytes before = WholeImage();
    for (const int32_t index : {first, second}) {
      LinkStatus status = 0;
      EXPECT_FALSE(Model().ExecuteCommand(kCmdReceiveFavorites, index, 0, 0, 0, &status)) << index;
      EXPECT_EQ(status, linkstatus::kTimeOut) << index;
    }
    const std::vector<int32_t> answers =
        firstAnswerFirst ? std::vector<int32_t>{first, second} : std::vector<int32_t>{second, first};
    for (const int32_t index : answers) deliver(favorite(index));
    EXPECT_TRUE(WholeImage() == before) << "a late answer changed the image";
  }
}

}  // namespace
}  // namespace synthtest
