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

#include "tests/synth/PluginChunkFixture.h"
#include "toolkit/GsvMessageBox.h"

namespace synthtest {
namespace {

using plimb2sim::Fault;
using plimb2sim::Match;
using Names = std::vector<std::string>;

constexpr int32_t kBankSize = 128;

class WaitingChunkNamesTest : public PluginChunkFixture {
 protected:
  void Settle(CRemoteSynthImpl& m) {
    Use();
    for (int i = 0; i < 20000 && (!m.IsConnected() || m.IsTransferring() || m.HasWaitingChunk() ||
                                 m.Link()->IsProgressOpen());
         ++i)
      loop.Pump(5);
    loop.RunFor(50);
    ASSERT_TRUE(m.IsConnected());
    ASSERT_FALSE(m.IsTransferring());
  }
  bool Seen(uint8_t fn, uint8_t kind) {
    return Eventually(
        [&] {
          for (const Bytes& m : FromEditor(sim))
            if (m.size() > 8 && m[6] == fn && m[7] == kind) return true;
          return false;
        },
        20000);
  }
  // What the host reads: the names of programs 0 to 127, and the current program's.
  Names Indexed() {
    Names out;
    for (int32_t i = 0; i < kBankSize; ++i) {
      char text[64] = "unchanged";
      out.push_back(host.Dispatch(effect, effGetProgramNameIndexed, i, 0, text) ? text : "<none>");
    }
    return out;
  }
  std::string Current() {
    char text[64] = "unchanged";
    host.Dispatch(effect, effGetProgramName, 0, 0, text);
    return text;
  }
  // Names of its own for every sound of the current bank of the instance's mode.
  static Names NameCurrentBank(CRemoteSynthImpl& m, const char* stem) {
    const int32_t mode = m.GetLinkMode();
    const int32_t bank = m.GetCurrentBankIndex().bank;
    Names names;
    for (int32_t n = 0; n < kBankSize; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "%-24.24s", (std::string(stem) + " " + std::to_string(n)).c_str());
      const int32_t at = mode == 0 ? img::CombinationOffset(bank, n) : img::ProgramOffset(bank, n);
      EXPECT_GE(at, 0) << "bank " << bank;
      if (at >= 0) std::memcpy(m.GetImage() + at, name, 24);
      names.push_back(name);
    }
    return names;
  }
  // The project saved by an instance on the instrument in mode, its current bank named after stem.
  Bytes Project(uint8_t mode, const char* stem, Names& names) {
    sim.WithMemory([mode](plimb2sim::SimMemory& m) { m.mode = mode; });
    CRemoteSynthImpl& first = Open();
    Settle(first);
    if (first.GetLinkMode() != mode) first.SetMode(mode);
    EXPECT_EQ(first.GetLinkMode(), mode);
    names = NameCurrentBank(first, stem);
    return GetChunk(false);
  }
  // Opens a new instance and runs host on its own thread once the instance's sync has asked for
  // the first program bank, which the instrument leaves unanswered until the retry.
  template <typename Host>
  CRemoteSynthImpl& DuringTheSync(Host host) {
    CRemoteSynthImpl& next = Open();
    sim.ClearTranscript();
    sim.AddFault({Match::Function(0x72, 0x0F), Fault::Action::kSilent, 0, 1});
    std::atomic<bool> done{false};
    std::thread hostThread([&] {
      if (Seen(0x72, 0x0F)) host();
      done = true;
    });
    Use();
    for (int i = 0; i < 4000 && !done; ++i) loop.Pump(5);
    hostThread.join();
    return next;
  }
};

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
