// The plug-in with its own model on the fake host, beside the simulated instrument: a host's scan
// (created, asked, closed, the loop running meanwhile) sends nothing to the instrument and asks
// for no pause; a used instance connects, and its close pauses to undo what it set.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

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
  static Q52730::IRemoteSynth* MakeModel(AudioEffectX* effect) {
    PluginUseTest& t = *current_;
    Q52730::CRemoteMIDIImpl::Setup setup;
    setup.backend = &t.backend;
    setup.loop = &t.loop;
    setup.progressUI = t.progress.MakeDialog(t.loop);
    CRemoteSynthImpl::Setup options;
    options.effect = effect;
    options.link = std::make_unique<Q52730::CRemoteMIDIImpl>(std::move(setup));
    return new CRemoteSynthImpl(std::move(options));
  }
  Q52730Vst* Plugin() { return static_cast<Q52730Vst*>(AudioEffect::FromAEffect(effect)); }
  void PumpAWhile() {
    for (int i = 0; i < 50; ++i) loop.Pump(5);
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

}  // namespace
}  // namespace synthtest
