#pragma once
// A plug-in instance created in this process on a fake host and a fake model, with the run loop
// on a manual clock.
#include <gtest/gtest.h>

#include <memory>

#include "editor/Q52730VstEditor.h"
#include "platform/mainloop/RunLoop.h"
#include "plugin/Q52730Vst.h"
#include "tests/plugin/FakeRemoteSynth.h"
#include "tests/support/FakeHost.h"
#include "tests/support/TempLockDir.h"

class PluginFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    fakehost::UseTempLockDir();
    plimb2::RunLoop::SetMainForTesting(&loop);
    Q52730Vst::SetModelFactoryForTesting(&FakeRemoteSynth::Create);
  }
  void TearDown() override {
    host.Close(effect);
    Q52730Vst::SetModelFactoryForTesting(nullptr);
    plimb2::RunLoop::SetMainForTesting(nullptr);
  }

  // Loads the plug-in (the host answers with product and vendor version) and has it make its
  // model, as the host's first call that needs the model would.
  void Load(const std::string& product = "Fake Host", VstInt32 vendorVersion = 1) {
    host.product = product;
    host.vendorVersion = vendorVersion;
    effect = host.Load(&Q52730VstMain);
    ASSERT_NE(effect, nullptr);
    model = static_cast<FakeRemoteSynth*>(Plugin()->Model());
    ASSERT_NE(model, nullptr);
  }
  // The host uses the instance (effMainsChanged(1)) and the loop runs what that posts.
  void Use() {
    host.Dispatch(effect, effMainsChanged, 0, 1);
    loop.RunUntilIdle();
  }
  Q52730Vst* Plugin() { return static_cast<Q52730Vst*>(AudioEffect::FromAEffect(effect)); }
  void Resume() {
    host.Dispatch(effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
    host.Dispatch(effect, effMainsChanged, 0, 1);
  }

  plimb2::ManualClock clock;
  plimb2::RunLoop loop{&clock};
  fakehost::FakeHost host;
  AEffect* effect = nullptr;
  FakeRemoteSynth* model = nullptr;
};
