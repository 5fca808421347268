// A host chunk given while the instrument's sequencer runs in sequencer mode: the instance keeps
// it, sends nothing while the sequencer runs, and loads it (and sends it) once the sequencer stops.
#include <gtest/gtest.h>

#include <string>

#include "tests/plugin/WaitingChunkFixture.h"
#include "tests/support/ErrorLogCapture.h"

namespace synthtest {
namespace {

using SequencerChunkTest = WaitingChunkFixture;

constexpr uint8_t kSequencerMode = 4;

TEST_F(SequencerChunkTest, AChunkGivenWhileTheSequencerRunsLoadsOnceItStops) {
  Names names;
  const Bytes project = Project(2, "Project", names);
  ASSERT_FALSE(project.empty());
  CRemoteSynthImpl& next = Connected(kSequencerMode);
  sim.SendShort({0xFA});
  ASSERT_TRUE(Eventually([&] { return next.IsSequencerRunning(); }));
  loop.RunFor(50);
  sim.ClearTranscript();

  EXPECT_EQ(SetChunk(project, false), 1) << "the host's chunk refused";
  // The sequencer plays on: the loop runs, and nothing goes to the instrument.
  loop.RunFor(3000);
  EXPECT_TRUE(next.HasWaitingChunk());
  EXPECT_EQ(FromEditor(sim).size(), 0u) << "sent while the sequencer runs";
  EXPECT_EQ(next.GetLinkMode(), kSequencerMode);

  sim.SendShort({0xFC});
  Settle(next);
  EXPECT_FALSE(next.HasWaitingChunk());
  ExpectBothHold(next, names);
  EXPECT_TRUE(sim.Violations().empty());
}

// The sequencer has stopped, and the older chunk's load is not run yet: the newer one stays.
TEST_F(SequencerChunkTest, ANewerChunkGivenAsTheSequencerStopsIsTheOneThatStays) {
  Names older, newer;
  const Bytes olderChunk = Project(2, "Older", older);
  const Bytes newerChunk = Project(2, "Newer", newer);
  CRemoteSynthImpl& next = Connected(kSequencerMode);
  sim.SendShort({0xFA});
  ASSERT_TRUE(Eventually([&] { return next.IsSequencerRunning(); }));
  loop.RunFor(50);
  EXPECT_EQ(SetChunk(olderChunk, false), 1);
  sim.SendShort({0xFC});
  ASSERT_TRUE(Eventually([&] { return !next.IsSequencerRunning(); }));
  EXPECT_EQ(SetChunk(newerChunk, false), 1);  // before the loop has run again
  Settle(next);
  ExpectBothHold(next, newer);
}

// A file the user loads while the chunk waits for the stop is the later one: the chunk would load
// over it, so it is dropped, and said so.
TEST_F(SequencerChunkTest, AFileLoadedWhileTheChunkWaitsForTheStopReplacesIt) {
  Names names;
  const Bytes project = Project(2, "Project", names);
  CRemoteSynthImpl& next = Connected(kSequencerMode);
  const std::string path = FileWithBankB(next, "File", Q52730::datafile::kProgramBank);
  const Names before = BankNamesOf(next, ImageOf(next));
  sim.SendShort({0xFA});
  ASSERT_TRUE(Eventually([&] { return next.IsSequencerRunning(); }));
  loop.RunFor(50);
  EXPECT_EQ(SetChunk(project, false), 1);
  testsupport::ErrorLogCapture log;
  ASSERT_TRUE(next.LoadFile(path, 1));
  EXPECT_FALSE(next.HasWaitingChunk());
  EXPECT_EQ(log.Lines("Host chunk dropped before it loaded: a data file").size(), 1u);
  sim.SendShort({0xFC});
  Settle(next);
  const Bytes image = ImageOf(next);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + img::ProgramOffset(1, 7)), 24),
            "File 7                  ")
      << "the file's bank B";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + img::ProgramOffset(0, 7)), 24), before[7])
      << "bank A as it was before the chunk";
}

}  // namespace
}  // namespace synthtest
