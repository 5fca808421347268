// The model's own events and timers, and the transmit lists, against the simulated instrument.
#include <chrono>
#include <cstring>
#include <thread>

#include "tests/synth/SynthFixture.h"
#include "toolkit/GsvMessageBox.h"

namespace synthtest {
namespace {

using Q52730::CRemoteSynthImpl;

size_t CurrentProgramRequests(const std::vector<Bytes>& messages) {
  size_t n = 0;
  for (const Bytes& m : messages) n += m == Own({0x74, 0x00});
  return n;
}

class ModelEventsTest : public SynthFixture {};

TEST_F(ModelEventsTest, AChangedExpansionBankIsAskedAboutOnTheMainThread) {
  auto& m = Model();
  gsv::MessageBoxScript script;
  script.Press("OK");
  // The link tells of it on its notification thread: no box may open there.
  std::thread notifier([&] { m.OnExBankChanged(); });
  notifier.join();
  EXPECT_TRUE(script.calls().empty());
  loop.RunUntilIdle();
  ASSERT_EQ(script.calls().size(), 1u);
  EXPECT_EQ(script.calls()[0].text, "EX-PCM Bank was changed.\nSync EX-PCM Bank informations to PLIMB2 Plug-In Editor?");
  EXPECT_EQ(script.calls()[0].caption, "PLIMB2 Plug-In Editor");
  EXPECT_EQ(script.calls()[0].buttons, (std::vector<std::string>{"OK", "Cancel"}));
  // The answer starts no transfer.
  EXPECT_TRUE(FromEditor(sim).empty());
}

TEST_F(ModelEventsTest, TheShortTimerAsksOnceForTheCurrentProgram) {
  auto& m = Model();
  ASSERT_TRUE(m.Connect(false, false));
  loop.RunUntilIdle();
  m.ApplyReceived();
  const Bytes theirs = SimSlice(img::kCurrentProgramOffset, img::kProgramSize);
  ASSERT_NE(Slice(img::kCurrentProgramOffset, img::kProgramSize), theirs);
  sim.ClearTranscript();
  m.OnAsyncEvent(CRemoteSynthImpl::kNotifyStartTimerB, 0);
  EXPECT_EQ(CurrentProgramRequests(FromEditor(sim)), 0u);  // not before the timer runs out
  // Well past several intervals: one request, whose reply becomes the current program.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(10 * CRemoteSynthImpl::kTimerBMs);
  while (std::chrono::steady_clock::now() < until) loop.Pump(10);
  m.ApplyReceived();
  EXPECT_EQ(CurrentProgramRequests(FromEditor(sim)), 1u);
  EXPECT_EQ(Slice(img::kCurrentProgramOffset, img::kProgramSize), theirs);
}

TEST_F(ModelEventsTest, WithEverythingChosenTheTransmitListSendsWhatTheTransmitAllListSends) {
  auto& m = Model();
  ASSERT_TRUE(m.Connect(false, false));
  loop.RunUntilIdle();
  m.ApplyReceived();
  SetSetup(SetupId(kSetupAllSw), 1);
  // Turn every other switch off: with everything chosen they must play no part.
  for (int32_t b = 0; b < 10; ++b) SetSetup(SetupProgBankId(b), 0);
  SetSetup(SetupId(kSetupCombiSw), 0);
  SetSetup(SetupId(kSetupMultiSw), 0);
  std::vector<Bytes> sent[2];
  for (int run = 0; run < 2; ++run) {
    sim.ClearTranscript();
    const LinkStatus status = run == 0 ? m.TransmitAllStages(m.GetImage(), "Transmitting...", false, false)
                                       : m.TransmitStages(m.GetImage(), "Transmitting...", false);
    EXPECT_EQ(status, 0u) << run;
    ASSERT_TRUE(backend.Flush());
    sim.WaitIdle(5000);
    sent[run] = FromEditor(sim);
  }
  ASSERT_GT(sent[0].size(), 20u);
  EXPECT_TRUE(sent[0] == sent[1]) << sent[0].size() << " messages against " << sent[1].size();
  EXPECT_TRUE(sim.Violations().empty());
  // What went out is the image.
  EXPECT_EQ(Slice(img::ProgramOffset(7, 0), img::kProgramBankSize), SimSlice(img::ProgramOffset(7, 0), img::kProgramBankSize));
  EXPECT_EQ(Slice(img::kArpPatternsOffset, img::kArpPatternCount * img::kArpPatternSize),
            SimSlice(img::kArpPatternsOffset, img::kArpPatternCount * img::kArpPatternSize));
}

}  // namespace
}  // namespace synthtest
