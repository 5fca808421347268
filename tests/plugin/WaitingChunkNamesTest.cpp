// The program names a host reads while the connect's sync still runs and the project's chunk
// waits for its end: the chunk's names at once (a host that looks only once keeps them), still
// the chunk's once it has loaded, and a chunk that fails its check changes none of them. Against
// the simulated instrument, through the plug-in on the fake host; the host asks from its own
// thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/plugin/WaitingChunkFixture.h"
#include "toolkit/GsvMessageBox.h"

namespace synthtest {
namespace {

using WaitingChunkNamesTest = WaitingChunkFixture;

TEST_F(WaitingChunkNamesTest, AChunkGivenDuringTheSyncNamesItsSoundsAtOnceAndAfterItLoads) {
  struct Case {
    const char* what;
    uint8_t mode;
  };
  for (const Case c : {Case{"program mode", 2}, Case{"combination mode", 0}}) {
    gsv::MessageBoxScript script;
    script.Press("OK");  // the retry after bank A's silence
    Names project;
    const Bytes chunk = Project(c.mode, "Project", project);
    ASSERT_FALSE(chunk.empty()) << c.what;

    VstIntPtr answer = -1;
    Names meanwhile;
    std::string currentMeanwhile;
    CRemoteSynthImpl& next = DuringTheSync([&] {
      answer = SetChunk(chunk, false);
      meanwhile = Indexed();
      currentMeanwhile = Current();
    });
    EXPECT_EQ(answer, 1) << c.what;
    EXPECT_EQ(meanwhile, project) << c.what;
    Settle(next);
    EXPECT_EQ(next.GetLinkMode(), static_cast<int32_t>(c.mode)) << c.what;
    EXPECT_EQ(Indexed(), project) << c.what;
    EXPECT_EQ(Current(), project[next.GetCurrentBankIndex().number]) << c.what;
    EXPECT_EQ(currentMeanwhile, Current()) << c.what;
    EXPECT_TRUE(sim.Violations().empty()) << c.what;
  }
}

TEST_F(WaitingChunkNamesTest, AChunkThatFailsItsCheckDuringTheSyncChangesNoName) {
  struct Case {
    const char* what;
    bool earlierChunk;  // a good chunk given before the damaged one
  };
  for (const Case c : {Case{"no chunk waits", false}, Case{"a chunk waits", true}}) {
    gsv::MessageBoxScript script;
    script.Press("OK");
    Names project;
    const Bytes chunk = Project(2, "Kept", project);
    Names other;
    Bytes damaged = Project(2, "Damaged", other);
    damaged.pop_back();  // its origins record cut short

    Names before, after;
    VstIntPtr answer = -1;
    CRemoteSynthImpl& next = DuringTheSync([&] {
      if (c.earlierChunk) SetChunk(chunk, false);
      before = Indexed();
      answer = SetChunk(damaged, false);
      after = Indexed();
    });
    EXPECT_EQ(answer, 0) << c.what;
    EXPECT_EQ(after, before) << c.what;
    if (c.earlierChunk) {
      EXPECT_EQ(after, project) << c.what;
    }
    Settle(next);
    EXPECT_NE(Indexed(), other) << c.what;
    if (c.earlierChunk) {
      EXPECT_EQ(Indexed(), project) << c.what;
    }
  }
}

}  // namespace
}  // namespace synthtest
