// A cancelled connect against the simulated instrument: the warm-up stops at its next pause, the
// sync at its next request, nothing is asked (no Retry), Disconnect restores Local Control, and
// the next connect runs whole.
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "link/LinkPause.h"
#include "tests/synth/SynthFixture.h"
#include "toolkit/GsvMessageBox.h"

namespace synthtest {
namespace {

constexpr int32_t kLocalControlByte = 4946;

// The pauses asked for, on any thread, with a hook that sees each one.
class PauseLog {
 public:
  PauseLog() {
    current_ = this;
    linkpause::SetObserverForTesting(&Observe);
  }
  ~PauseLog() {
    linkpause::SetObserverForTesting(nullptr);
    current_ = nullptr;
  }
  std::function<void(uint32_t ms)> onPause;
  std::vector<uint32_t> Pauses() {
    std::lock_guard<std::mutex> lock(mutex_);
    return pauses_;
  }

 private:
  static void Observe(uint32_t ms) {
    PauseLog* log = current_;
    if (!log) return;
    {
      std::lock_guard<std::mutex> lock(log->mutex_);
      log->pauses_.push_back(ms);
    }
    if (log->onPause) log->onPause(ms);
  }
  static inline PauseLog* current_ = nullptr;
  std::mutex mutex_;
  std::vector<uint32_t> pauses_;
};

bool IsProgramChange(const Bytes& m) { return !m.empty() && (m[0] & 0xF0) == 0xC0; }
bool IsLocalControl(const Bytes& m, uint8_t value) {
  return m.size() == 3 && m[0] == 0xB0 && m[1] == 0x7A && m[2] == value;
}
size_t ProgramBankRequests(const std::vector<Bytes>& messages) {
  size_t n = 0;
  for (const Bytes& m : messages) n += m.size() == 12 && m[6] == 0x72 && m[7] == 0x0F;
  return n;
}

class ModelCancelConnectTest : public SynthFixture {
 protected:
  ModelCancelConnectTest() {
    sim.WithMemory([](plimb2sim::SimMemory& m) { m.global[kLocalControlByte] = 0x01; });
  }
  PauseLog pauses;
  gsv::MessageBoxScript boxes;  // no box may be shown
};

TEST_F(ModelCancelConnectTest, ACancelInTheWarmUpStopsItAtTheNextPause) {
  size_t sentAtCancel = 0;
  pauses.onPause = [&](uint32_t ms) {
    // The pause after the warm-up's change to mode 4, before its first program change.
    if (ms == 500 && sentAtCancel == 0) {
      sentAtCancel = FromEditor(sim).size();
      Model().CancelConnect();
    }
  };
  EXPECT_FALSE(Model().Connect(false, true));
  ASSERT_GT(sentAtCancel, 0u) << "the warm-up never reached its mode-4 pause";
  const std::vector<Bytes> sent = FromEditor(sim);
  for (size_t i = sentAtCancel; i < sent.size(); ++i) EXPECT_FALSE(IsProgramChange(sent[i])) << i;
  EXPECT_EQ(ProgramBankRequests(sent), 0u) << "the sync ran";
  for (uint32_t ms : pauses.Pauses()) EXPECT_NE(ms, 1000u) << "the warm-up went on past the cancel";
  EXPECT_TRUE(boxes.calls().empty());

  // Connected far enough to undo: Disconnect talks to the instrument, then the next connect runs whole.
  Model().Disconnect();
  EXPECT_FALSE(Model().IsConnected());
  pauses.onPause = nullptr;
  sim.ClearTranscript();
  EXPECT_TRUE(Model().Connect(false, true));
  EXPECT_GT(ProgramBankRequests(FromEditor(sim)), 0u);
}

TEST_F(ModelCancelConnectTest, ACancelInTheSyncEndsItQuietlyAndDisconnectRestoresLocalControl) {
  SetSetup(SetupId(kSetupAutoLocalCtrl), 1);
  std::atomic<bool> warmedUp{false}, cancelled{false};
  // On the link's sender thread: the settle pause before the sync's first request.
  pauses.onPause = [&](uint32_t ms) {
    if (ms == 300) warmedUp = true;  // the warm-up's last-but-one pause
    if (ms == 5 && warmedUp && !cancelled.exchange(true)) Model().CancelConnect();
  };
  EXPECT_FALSE(Model().Connect(false, true));
  ASSERT_TRUE(cancelled) << "the sync never asked for anything";
  const std::vector<Bytes> sent = FromEditor(sim);
  EXPECT_EQ(ProgramBankRequests(sent), 0u) << "the sync went on past the cancel";
  EXPECT_TRUE(boxes.calls().empty()) << "a cancelled sync asks nothing";
  ASSERT_TRUE(std::any_of(sent.begin(), sent.end(), [](const Bytes& m) { return IsLocalControl(m, 0x00); }));

  sim.ClearTranscript();
  Model().Disconnect();
  const std::vector<Bytes> atDisconnect = FromEditor(sim);
  EXPECT_TRUE(std::any_of(atDisconnect.begin(), atDisconnect.end(),
                          [](const Bytes& m) { return IsLocalControl(m, 0x7F); }))
      << "Local Control was not given back";
}

TEST_F(ModelCancelConnectTest, ADisconnectThatNeverConnectedPausesAndSendsNothing) {
  Model().Disconnect();
  EXPECT_TRUE(pauses.Pauses().empty());
  EXPECT_TRUE(FromEditor(sim).empty());
  // A connected one pauses between its messages.
  ASSERT_TRUE(Model().Connect(false, false));
  const size_t before = pauses.Pauses().size();
  Model().Disconnect();
  EXPECT_GT(pauses.Pauses().size(), before);
}

}  // namespace
}  // namespace synthtest
