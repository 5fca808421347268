// A host chunk given while a data file's load sends its parts to the instrument: it waits for the
// load's end, is then loaded and sent (the host's chunk came later, so it is what stays), and a
// chunk still waiting when the next file load begins loads before that file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tests/plugin/WaitingChunkFixture.h"
#include "tests/support/ErrorLogCapture.h"

namespace synthtest {
namespace {

using FileLoadChunkTest = WaitingChunkFixture;

TEST_F(FileLoadChunkTest, AChunkGivenWhileAFileLoadTransmitsLoadsOnceTheLoadHasEnded) {
  Names names;
  const Bytes project = Project(2, "Project", names);
  ASSERT_FALSE(project.empty());
  CRemoteSynthImpl& next = Connected(2);
  const std::string path = FileWithBankB(next, "File");

  // The host's call is served by the loop that runs while the file's parts go out.
  bool given = false, waited = false;
  loop.Post(loop.NewTarget(), [&] {
    EXPECT_EQ(SetChunk(project, false), 1);
    given = true;
    waited = next.HasWaitingChunk();
  });
  ASSERT_TRUE(next.LoadFile(path, 0));
  ASSERT_TRUE(given) << "the host's call came after the load";
  ASSERT_TRUE(waited) << "the chunk loaded while the file's parts went out";

  // Step by step: the load's end has queued the waiting chunk's load.
  for (int i = 0; i < 100 && next.HasWaitingChunk(); ++i) loop.Pump(0);
  EXPECT_FALSE(next.HasWaitingChunk()) << "nothing took the waiting chunk on";
  Settle(next);
  ExpectBothHold(next, names);
  EXPECT_TRUE(sim.Violations().empty());
}

// The load's end has queued the older chunk's load; the host gives a newer one before it runs.
TEST_F(FileLoadChunkTest, ANewerChunkGivenBeforeTheQueuedLoadRunsIsTheOneThatStays) {
  Names older, newer;
  const Bytes olderChunk = Project(2, "Older", older);
  const Bytes newerChunk = Project(2, "Newer", newer);
  CRemoteSynthImpl& next = Connected(2);
  const std::string path = FileWithBankB(next, "File");
  loop.Post(loop.NewTarget(), [&] { EXPECT_EQ(SetChunk(olderChunk, false), 1); });
  ASSERT_TRUE(next.LoadFile(path, 0));
  ASSERT_TRUE(next.HasWaitingChunk()) << "the older chunk loaded during the file's load";

  testsupport::ErrorLogCapture log;
  EXPECT_EQ(SetChunk(newerChunk, false), 1);  // before the loop has run again
  Settle(next);
  ExpectBothHold(next, newer);
  EXPECT_EQ(log.Lines("Host chunk dropped").size(), 1u) << "the older chunk dropped without a word";
}

// A chunk that waits when the next file load begins loads first: the file is the later one.
TEST_F(FileLoadChunkTest, AChunkStillWaitingWhenTheNextFileLoadBeginsLoadsBeforeIt) {
  Names names;
  const Bytes project = Project(2, "Project", names);
  CRemoteSynthImpl& next = Connected(2);
  const std::string first = FileWithBankB(next, "First");
  const std::string second = FileWithBankB(next, "Second", Q52730::datafile::kProgramBank);
  loop.Post(loop.NewTarget(), [&] { EXPECT_EQ(SetChunk(project, false), 1); });
  ASSERT_TRUE(next.LoadFile(first, 0));
  ASSERT_TRUE(next.HasWaitingChunk());
  ASSERT_TRUE(next.LoadFile(second, 1));  // before the loop has run again
  EXPECT_FALSE(next.HasWaitingChunk());
  Settle(next);
  const Bytes image = ImageOf(next), instrument = sim.Memory().ToImage();
  EXPECT_EQ(BankNamesOf(next, image), names) << "bank A, which only the chunk holds";
  for (const Bytes* b : {&image, &instrument})
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b->data() + img::ProgramOffset(1, 7)), 24),
              "Second 7                ")
        << "bank B, which the later file holds";
}

}  // namespace
}  // namespace synthtest
