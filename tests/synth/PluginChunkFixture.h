#pragma once
// The plug-in with its own model on the fake host, the model on a link to the simulated
// instrument: instances made and closed by the test, chunks got and set as a host does.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "plugin/Q52730Vst.h"
#include "tests/support/FakeHost.h"
#include "tests/support/TempLockDir.h"
#include "tests/synth/SynthFixture.h"

namespace synthtest {

using Q52730::CRemoteSynthImpl;

class PluginChunkFixture : public SynthFixture {
 protected:
  PluginChunkFixture() {
    fakehost::UseTempLockDir();
    current_ = this;
    Q52730Vst::SetModelFactoryForTesting(&MakeModel);
  }
  ~PluginChunkFixture() override {
    if (effect) host.Close(effect);
    Q52730Vst::SetModelFactoryForTesting(nullptr);
    current_ = nullptr;
  }

  // The model of the next instance, on the link to the simulated instrument.
  static Q52730::IRemoteSynth* MakeModel(AudioEffectX* effect) { return current_->NewModel(effect).release(); }

  // A new instance and its model; it connects once used (Use), when the loop is pumped.
  CRemoteSynthImpl& Open() {
    if (effect) host.Close(effect);
    effect = host.Load(&Q52730VstMain);
    EXPECT_NE(effect, nullptr);
    auto* plugin = static_cast<Q52730Vst*>(AudioEffect::FromAEffect(effect));
    return *dynamic_cast<CRemoteSynthImpl*>(plugin->Model());
  }
  void Use() { host.Dispatch(effect, effMainsChanged, 0, 1); }
  Bytes GetChunk(bool preset) {
    void* data = nullptr;
    const VstIntPtr size = host.Dispatch(effect, effGetChunk, preset ? 1 : 0, 0, &data);
    return size > 0 ? Bytes(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size) : Bytes();
  }
  VstIntPtr SetChunk(Bytes bytes, bool preset) {
    return host.Dispatch(effect, effSetChunk, preset ? 1 : 0, static_cast<VstIntPtr>(bytes.size()), bytes.data());
  }
  static Bytes ImageOf(CRemoteSynthImpl& m) { return Bytes(m.GetImage(), m.GetImage() + img::kImageSize); }

  static inline PluginChunkFixture* current_ = nullptr;
  fakehost::FakeHost host;
  AEffect* effect = nullptr;
};

// The offsets where two images differ, as ranges, for a failure message.
inline std::string Differences(const Bytes& a, const Bytes& b) {
  std::string out;
  int shown = 0;
  for (size_t i = 0; i < a.size() && shown < 8; ++i) {
    if (a[i] == b[i]) continue;
    size_t j = i;
    while (j < a.size() && a[j] != b[j]) ++j;
    out += std::to_string(i) + "-" + std::to_string(j) + " ";
    ++shown;
    i = j;
  }
  return out;
}

}  // namespace synthtest
