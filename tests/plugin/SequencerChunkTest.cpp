// A host chunk given while the instrument's sequencer runs in sequencer mode: the instance keeps
// it, sends nothing while the sequencer runs, and loads it (and sends it) once the sequencer stops.
#include <gtest/gtest.h>

#include <string>

#include "tests/plugin/WaitingChunkFixture.h"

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
  EXPECT_EQ(BankNamesOf(next, ImageOf(next)), names) << "the image";
  EXPECT_EQ(BankNamesOf(next, sim.Memory().ToImage()), names) << "the instrument";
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
  EXPECT_EQ(BankNamesOf(next, ImageOf(next)), newer) << "the image";
  EXPECT_EQ(BankNamesOf(next, sim.Memory().ToImage()), newer) << "the instrument";
}

}  // namespace
}  // namespace synthtest
