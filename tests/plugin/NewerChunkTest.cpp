// A host chunk that comes after the connect's sync has ended but before the chunk that waited
// for the sync has loaded: the newer one is the project's state. The loop is stepped by hand
// between the end of the sync and the queued load, and the newer chunk is given there, as a host
// call that the loop serves first.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/plugin/WaitingChunkFixture.h"
#include "toolkit/GsvMessageBox.h"

namespace synthtest {
namespace {

using NewerChunkTest = WaitingChunkFixture;

TEST_F(NewerChunkTest, AChunkGivenBeforeTheWaitingChunkLoadsIsTheOneThatLoads) {
  struct Case {
    const char* what;
    uint8_t mode;
  };
  for (const Case c : {Case{"program mode", 2}, Case{"combination mode", 0}}) {
    gsv::MessageBoxScript script;
    script.Press("OK");  // the retry after bank A's silence
    Names older, newer;
    const Bytes olderChunk = Project(c.mode, "Older", older);
    const Bytes newerChunk = Project(c.mode, "Newer", newer);
    ASSERT_FALSE(olderChunk.empty()) << c.what;
    ASSERT_FALSE(newerChunk.empty()) << c.what;
    ASSERT_NE(older, newer) << c.what;

    CRemoteSynthImpl& next = DuringTheSync([&] { EXPECT_EQ(SetChunk(olderChunk, false), 1) << c.what; });
    // One step at a time until the sync has ended; the older chunk's load is then queued, not run.
    for (int i = 0; i < 20000 && next.StageListRunning(); ++i) loop.Pump(0);
    ASSERT_FALSE(next.StageListRunning()) << c.what;
    ASSERT_TRUE(next.HasWaitingChunk()) << c.what << ": the older chunk loaded with the sync's end";

    EXPECT_EQ(SetChunk(newerChunk, false), 1) << c.what;
    EXPECT_EQ(Indexed(), newer) << c.what << ": the names the host reads meanwhile";
    Settle(next);
    EXPECT_EQ(Indexed(), newer) << c.what;
    EXPECT_EQ(BankNamesOf(next, ImageOf(next)), newer) << c.what << ": the image";
    EXPECT_EQ(BankNamesOf(next, sim.Memory().ToImage()), newer) << c.what << ": the instrument";
    EXPECT_TRUE(sim.Violations().empty()) << c.what;
  }
}

}  // namespace
}  // namespace synthtest
