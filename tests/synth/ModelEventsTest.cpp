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
  // Not connected, OK has nothing to read.
  EXPECT_TRUE(FromEditor(sim).empty());
}

// The banks of one list as "id short-name samples".
std::vector<std::string> Banks(const ExBankList& list) {
  std::vector<std::string> out;
  for (const auto& bank : list)
    if (bank) out.push_back(std::to_string(bank->Id()) + " " + bank->ShortName() + " " + std::to_string(bank->SampleCount()));
  return out;
}

std::vector<std::string> Expected(const std::vector<plimb2sim::CSimInstrument::ExBank>& banks) {
  std::vector<std::string> out;
  for (const auto& b : banks) {
    std::string shortName = b.shortName;
    shortName.resize(4, ' ');
    out.push_back(std::to_string(b.id) + " " + shortName + " " + std::to_string(b.samples));
  }
  return out;
}

class ExBankQuestionTest : public ModelEventsTest {
 protected:
  void SetUp() override {
    sim.SetExBanks(before, beforeDrums);
    ASSERT_TRUE(Model().Connect(false, false));
    loop.RunUntilIdle();
    ASSERT_EQ(Banks(Multis()), Expected(before));
    sim.SetExBanks(after, afterDrums);
    sim.ClearTranscript();
  }
  const ExBankList& Multis() { return Model().ExBankLists().List(CExBankSampleNameLists::kMultisamples); }
  const ExBankList& Drums() { return Model().ExBankLists().List(CExBankSampleNameLists::kDrumSamples); }
  // The instrument's word, from its own thread through the link, until the question was asked.
  bool Tell(gsv::MessageBoxScript& script, size_t questions = 1) {
    sim.SendNotification(0, 0);
    return Eventually([&] {
      loop.RunUntilIdle();
      return script.calls().size() >= questions;
    });
  }
  size_t ExBankRequests() {
    size_t n = 0;
    for (const Bytes& m : FromEditor(sim)) n += m.size() == 12 && m[6] == 0x72 && m[7] >= 0x13 && m[7] <= 0x15;
    return n;
  }

  const std::vector<plimb2sim::CSimInstrument::ExBank> before = {{2, "EXA", "Expansion A", 3}};
  const std::vector<plimb2sim::CSimInstrument::ExBank> beforeDrums = {{7, "DRM", "Drums", 2}};
  const std::vector<plimb2sim::CSimInstrument::ExBank> after = {{2, "EXA", "Expansion A", 3}, {5, "EXB", "Expansion B", 4}};
  const std::vector<plimb2sim::CSimInstrument::ExBank> afterDrums = {{9, "DRX", "Drums X", 5}};
};

TEST_F(ExBankQuestionTest, OkReceivesTheChangedBanksAndTheirSampleNames) {
  gsv::MessageBoxScript script;
  script.Press("OK");
  ASSERT_TRUE(Tell(script));
  ASSERT_EQ(script.calls().size(), 1u);
  EXPECT_EQ(script.calls()[0].text, "EX-PCM Bank was changed.\nSync EX-PCM Bank informations to PLIMB2 Plug-In Editor?");
  EXPECT_EQ(Banks(Multis()), Expected(after));
  EXPECT_EQ(Banks(Drums()), Expected(afterDrums));
  ASSERT_EQ(Multis().size(), 2u);
  const CExBankSample* last = Multis()[1]->GetSample(3);
  ASSERT_NE(last, nullptr);
  EXPECT_NE(last->name.find("EXB  Sample 003"), std::string::npos) << last->name;
  EXPECT_GT(ExBankRequests(), 0u);
  EXPECT_TRUE(sim.Violations().empty());
}

TEST_F(ExBankQuestionTest, CancelKeepsWhatTheModelHolds) {
  gsv::MessageBoxScript script;
  script.Press("Cancel");
  ASSERT_TRUE(Tell(script));
  loop.RunUntilIdle();
  EXPECT_EQ(Banks(Multis()), Expected(before));
  EXPECT_EQ(Banks(Drums()), Expected(beforeDrums));
  EXPECT_EQ(ExBankRequests(), 0u);
}

// Word that comes while another operation's window (a modal loop) is up waits for the outermost
// loop: the check never runs inside another link operation. Word that comes while the question
// waits is answered by it.
TEST_F(ExBankQuestionTest, TheQuestionWaitsUntilNoModalLoopIsUp) {
  auto& m = Model();
  gsv::MessageBoxScript script;
  script.Press("OK");
  const auto target = loop.NewTarget();
  size_t asked = 99;
  loop.Post(target, [&] {
    m.OnAsyncEvent(Q52730::CRemoteSynthImpl::kExBankChangedEvent, 0);
    int pumps = 0;
    loop.RunModal([&] {
      if (pumps == 1) m.OnAsyncEvent(Q52730::CRemoteSynthImpl::kExBankChangedEvent, 0);
      return ++pumps > 4;
    });
    asked = script.calls().size();
  });
  loop.RunUntilIdle();
  EXPECT_EQ(asked, 0u);
  ASSERT_EQ(script.calls().size(), 1u);
  EXPECT_EQ(Banks(Multis()), Expected(after));
  loop.Purge(target);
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
  // Synchronized: the lists send only what the editor has.
  ASSERT_TRUE(m.Connect(false, true));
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
