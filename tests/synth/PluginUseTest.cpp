// The plug-in with its own model on the fake host, beside the simulated instrument: a host's scan
// (created, asked, closed, the loop running meanwhile) sends nothing to the instrument and asks
// for no pause; a used instance connects, and its close pauses to undo what it set; a session
// syncs, shows the host the instrument's program names, saves, and reopens with the instrument's
// memory unchanged.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "link/LinkPause.h"
#include "plugin/Q52730Vst.h"
#include "tests/support/FakeHost.h"
#include "tests/support/TempLockDir.h"
#include "tests/synth/SynthFixture.h"

namespace synthtest {
namespace {

using Q52730::CRemoteSynthImpl;

std::atomic<int> gPauses{0};
void CountPause(uint32_t) { ++gPauses; }

class PluginUseTest : public SynthFixture {
 protected:
  PluginUseTest() {
    fakehost::UseTempLockDir();
    current_ = this;
    Q52730Vst::SetModelFactoryForTesting(&MakeModel);
    gPauses = 0;
    linkpause::SetObserverForTesting(&CountPause);
  }
  ~PluginUseTest() override {
    linkpause::SetObserverForTesting(nullptr);
    if (effect) host.Close(effect);
    Q52730Vst::SetModelFactoryForTesting(nullptr);
    current_ = nullptr;
  }
  static Q52730::IRemoteSynth* MakeModel(AudioEffectX* effect) { return current_->NewModel(effect).release(); }
  Q52730Vst* Plugin() { return static_cast<Q52730Vst*>(AudioEffect::FromAEffect(effect)); }
  void PumpAWhile() {
    for (int i = 0; i < 50; ++i) loop.Pump(5);
  }
  // A new instance, used; returns once its connect (which runs inside one pump) is over.
  CRemoteSynthImpl& OpenAndConnect(const Bytes* chunk = nullptr) {
    if (effect) host.Close(effect);
    effect = host.Load(&Q52730VstMain);
    EXPECT_NE(effect, nullptr);
    auto* model = dynamic_cast<CRemoteSynthImpl*>(Plugin()->Model());
    if (chunk) {
      Bytes copy = *chunk;
      EXPECT_EQ(host.Dispatch(effect, effSetChunk, 0, static_cast<VstIntPtr>(copy.size()), copy.data()), 1);
    }
    host.Dispatch(effect, effMainsChanged, 0, 1);
    for (int i = 0; i < 2000 && !model->IsConnected(); ++i) loop.Pump(5);
    EXPECT_TRUE(model->IsConnected());
    PumpAWhile();  // the model's notifications
    return *model;
  }
  std::vector<std::string> ProgramNames() {
    std::vector<std::string> names;
    for (int i = 0; i < 128; ++i) {
      char text[256] = {};
      host.Dispatch(effect, effGetProgramNameIndexed, i, 0, text);
      names.emplace_back(text);
    }
    return names;
  }

  static inline PluginUseTest* current_ = nullptr;
  fakehost::FakeHost host;
  AEffect* effect = nullptr;
};

TEST_F(PluginUseTest, AScanSendsNothingToTheInstrumentAndClosesWithoutAPause) {
  effect = host.Load(&Q52730VstMain);
  ASSERT_NE(effect, nullptr);
  PumpAWhile();  // a host that idles between its calls
  char text[256] = {};
  host.Dispatch(effect, effGetEffectName, 0, 0, text);
  host.Dispatch(effect, effGetPlugCategory);
  // Names make the model (the host asked for them) but connect nothing.
  for (int i = 0; i < 8; ++i) host.Dispatch(effect, effGetParamName, i, 0, text);
  for (int i = 0; i < 128; ++i) host.Dispatch(effect, effGetProgramNameIndexed, i, 0, text);
  ASSERT_NE(Plugin()->GetModel(), nullptr);
  PumpAWhile();
  host.Close(effect);
  PumpAWhile();
  EXPECT_TRUE(FromEditor(sim).empty()) << FromEditor(sim).size() << " messages reached the instrument";
  EXPECT_EQ(gPauses, 0) << "the close paused";
}

TEST_F(PluginUseTest, AUsedInstanceConnectsAndItsClosePausesToUndoIt) {
  effect = host.Load(&Q52730VstMain);
  ASSERT_NE(effect, nullptr);
  host.Dispatch(effect, effMainsChanged, 0, 1);
  auto* model = dynamic_cast<CRemoteSynthImpl*>(Plugin()->Model());
  ASSERT_NE(model, nullptr);
  for (int i = 0; i < 2000 && !model->IsConnected(); ++i) loop.Pump(5);
  ASSERT_TRUE(model->IsConnected());
  EXPECT_FALSE(FromEditor(sim).empty());
  gPauses = 0;
  host.Close(effect);
  EXPECT_GT(gPauses, 0);
}

TEST_F(PluginUseTest, ASessionSyncsShowsTheInstrumentsNamesSavesAndReopensWithTheMemoryUnchanged) {
  // The global byte that mirrors the fourth mode-data byte, as on the instrument (the
  // simulator's pattern fills it, its mode data say 0); a transmission writes it from the latter.
  sim.WithMemory([](plimb2sim::SimMemory& m) { m.global[4949] = 0; });
  const Bytes memoryBefore = sim.Memory().ToImage();
  // What the host shows: the names it reads when told to update its display.
  std::vector<std::string> shown;
  host.onCallback = [&](AEffect*, VstInt32 opcode) {
    if (opcode == audioMasterUpdateDisplay) shown = ProgramNames();
  };
  OpenAndConnect();
  host.onCallback = nullptr;
  ASSERT_EQ(shown.size(), 128u) << "the host was never told to update";
  EXPECT_EQ(shown, ProgramNames()) << "the host's last update came before the names it shows now";
  for (const std::string& name : shown) EXPECT_EQ(name.rfind("Sim ", 0), 0u) << name;

  void* data = nullptr;
  const VstIntPtr size = host.Dispatch(effect, effGetChunk, 0, 0, &data);
  ASSERT_GT(size, 0);
  const Bytes project(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  host.Close(effect);

  // The project reopened: the chunk goes back to the instrument, which keeps its memory (once
  // closed, which gives back the Local Control that a host's connect takes).
  OpenAndConnect(&project);
  const std::vector<std::string> reopened = ProgramNames();
  host.Close(effect);
  const Bytes memoryAfter = sim.Memory().ToImage();
  ASSERT_EQ(memoryAfter.size(), memoryBefore.size());
  size_t differing = 0, first = memoryAfter.size();
  for (size_t i = 0; i < memoryAfter.size(); ++i)
    if (memoryAfter[i] != memoryBefore[i] && differing++ == 0) first = i;
  EXPECT_EQ(differing, 0u) << "first at offset " << first << ": "
                           << (first < memoryAfter.size() ? int{memoryBefore[first]} : -1) << " became "
                           << (first < memoryAfter.size() ? int{memoryAfter[first]} : -1);
  EXPECT_EQ(reopened, shown);
  EXPECT_TRUE(sim.Violations().empty());
}

}  // namespace
}  // namespace synthtest
