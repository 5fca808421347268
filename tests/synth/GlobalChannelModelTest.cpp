// Global data naming another MIDI channel, sent by the global command or as the first stage of a
// transmission, whose answer the instrument never sends: the link ends where the instrument
// listens, so what the model sends next (an edit, Receive Global, the Retry of the transmission)
// reaches it; while the instrument answers on neither channel the command fails and says why.
#include <string>

#include "link/synth/RemoteSynthImpl.h"
#include "model/SetupTable.h"
#include "model/StringConverterEnumLists.h"
#include "tests/synth/SynthFixture.h"

namespace synthtest {
namespace {

using plimb2sim::Fault;
using plimb2sim::Match;
using namespace Q52730;

constexpr int32_t kCategoryId = 0x100;  // of the current program
constexpr uint8_t kNewChannel = 4;      // MIDI channel 5

class GlobalChannelModelTest : public SynthFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Model().Connect(false, true));
    loop.RunUntilIdle();
    Model().ApplyReceived();
    ASSERT_EQ(sim.Channel(), 0);
    uint8_t& channel = Model().GetImage()[img::kGlobalOffset + img::kGlobalMidiChannelByte];
    channel = static_cast<uint8_t>((channel & 0xF0) | kNewChannel);
  }
  struct Outcome {
    bool ok;
    LinkStatus status;
  };
  Outcome Run(int32_t command) {
    LinkStatus status = 0x12345678;
    const bool ok = Model().ExecuteCommand(command, 0, 0, 0, 0, &status);
    return {ok, status};
  }
  void LoseTheGlobalAnswer() { sim.AddFault({Match::Function(0x73, 0x03), Fault::Action::kSilent, 0, 1}); }
  // An edit of the current program's category, as the page sends it: whether the instrument got it
  // on the channel it listens on.
  bool EditReachesTheInstrument() {
    ISection* program = Model().GetSoundSection(2);
    if (!program) return false;
    const int32_t value = (program->GetValue(kCategoryId) + 1) % 16;
    program->SetValueEx(kCategoryId, value, kSetNotify | kSetSend, 1);
    return Eventually([&] {
      for (const auto& [key, stored] : sim.Parameters())
        if ((key >> 48) == 0x41 && (key & 0xFFFF) == static_cast<uint64_t>(kCategoryId) &&
            stored == static_cast<uint32_t>(value))
          return true;
      return false;
    });
  }
  Bytes Global() { return Slice(img::kGlobalOffset, img::kGlobalSize); }
  Bytes SimGlobal() { return SimSlice(img::kGlobalOffset, img::kGlobalSize); }
};

TEST_F(GlobalChannelModelTest, AfterTheGlobalCommandsAnswerWasLostEditsAndReceiveGlobalReachTheInstrument) {
  LoseTheGlobalAnswer();
  const Outcome sent = Run(kCmdTransmitGlobal);
  EXPECT_FALSE(sent.ok);
  EXPECT_EQ(sent.status, linkstatus::kTimeOut);
  ASSERT_EQ(sim.Channel(), kNewChannel);  // it took the data
  EXPECT_EQ(Link().GetGlobalChannel(), kNewChannel);
  EXPECT_EQ(CStringConverterEnumCombiMIDICh::GlobalChannel(), kNewChannel);  // the channel lists mark it
  EXPECT_TRUE(EditReachesTheInstrument());
  const Outcome received = Run(kCmdReceiveGlobal);
  EXPECT_TRUE(received.ok);
  EXPECT_EQ(received.status, 0u);
  EXPECT_TRUE(Global() == SimGlobal());
  EXPECT_TRUE(sim.Violations().empty());
}

// A chunk's transmission retried after its global stage failed (as the Retry box does, with what
// is still to go): the global data and what follows it go out on the channel the instrument
// moved to.
TEST_F(GlobalChannelModelTest, ATransmissionRetriedAfterItsGlobalAnswerWasLostGoesOnWhereTheInstrumentListens) {
  SetSetup(SetupId(kSetupAllSw), 1);
  for (int32_t i = 0; i < img::kProgramBankSize; ++i)
    Model().GetImage()[img::ProgramOffset(6, 0) + i] = static_cast<uint8_t>((i * 5 + 3) & 0x7F);
  CRemoteSynthImpl::TransmitPlan plan;
  plan.slices[kSliceGlobal] = CRemoteSynthImpl::SliceSend::kWhole;
  plan.slices[kSliceProgramBank + 6] = CRemoteSynthImpl::SliceSend::kWhole;
  LoseTheGlobalAnswer();
  EXPECT_EQ(Model().TransmitStages(Model().GetImage(), "Transmitting...", false, &plan), linkstatus::kTimeOut);
  ASSERT_EQ(plan.failedStage, CRemoteSynthImpl::kPlanGlobal);
  ASSERT_EQ(sim.Channel(), kNewChannel);
  plan.failedStage = -1;
  EXPECT_EQ(Model().TransmitStages(Model().GetImage(), "Transmitting...", false, &plan), 0u);
  EXPECT_EQ(plan.failedStage, -1);
  EXPECT_TRUE(Global() == SimGlobal());
  EXPECT_TRUE(Slice(img::ProgramOffset(6, 0), img::kProgramBankSize) ==
              SimSlice(img::ProgramOffset(6, 0), img::kProgramBankSize));
  EXPECT_TRUE(EditReachesTheInstrument());
  EXPECT_TRUE(sim.Violations().empty());
}

// While the instrument answers on neither channel the command sends nothing and says so; the
// command asked again once the instrument answers goes out.
TEST_F(GlobalChannelModelTest, WhileNeitherChannelAnswersTheGlobalCommandFailsWithItsReasonAndAskedAgainGoesOut) {
  LoseTheGlobalAnswer();
  sim.AddFault({Match::Function(0x12), Fault::Action::kSilent, 0, -1});  // no mode data
  EXPECT_EQ(Run(kCmdTransmitGlobal).status, linkstatus::kTimeOut);
  sim.ClearTranscript();
  const Outcome refused = Run(kCmdTransmitGlobal);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.status, linkstatus::kChannelLost);
  for (const Bytes& m : FromEditor(sim)) EXPECT_TRUE(m.size() > 6 && m[6] == 0x12) << "sent while unheard";
  EXPECT_FALSE(EditReachesTheInstrument());

  sim.ClearFaults();
  // The instrument's global data differs from the image until the command goes out.
  sim.WithMemory([](plimb2sim::SimMemory& m) { m.global[100] ^= 0x01; });
  const Outcome again = Run(kCmdTransmitGlobal);
  EXPECT_TRUE(again.ok);
  EXPECT_TRUE(Global() == SimGlobal());
  EXPECT_TRUE(EditReachesTheInstrument());
}

}  // namespace
}  // namespace synthtest
