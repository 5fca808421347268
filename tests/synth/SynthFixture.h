#pragma once
// The model on a link to the simulated instrument over the loopback backend, with headless
// progress windows, a private preferences folder and the fixed pauses at zero.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "link/LinkPause.h"
#include "link/RemoteMIDIImpl.h"
#include "link/synth/RemoteSynthImpl.h"
#include "model/ImageLayout.h"
#include "platform/mainloop/RunLoop.h"
#include "platform/midi/LoopbackBackend.h"
#include "tests/link/LinkTestSupport.h"
#include "tools/plimb2-sim/SimDevices.h"
#include "tools/plimb2-sim/SimInstrument.h"

namespace synthtest {

using Bytes = std::vector<uint8_t>;
namespace img = Q52730::image;

inline const char* kSimIn = "PLIMB2 Simulator:MIDI Out";  // the link's input
inline const char* kSimOut = "PLIMB2 Simulator:MIDI In";  // the link's output

// A fresh XDG_CONFIG_HOME for the life of the object.
class TempConfig {
 public:
  TempConfig() {
    char dir[] = "/tmp/plimb2-synth-XXXXXX";
    if (mkdtemp(dir)) path_ = dir;
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old, hadOld_ = true;
    setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
  }
  ~TempConfig() {
    if (hadOld_)
      setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_, old_;
  bool hadOld_ = false;
};

// What the editor sent the instrument, whole messages in order.
inline std::vector<Bytes> FromEditor(plimb2sim::CSimInstrument& sim) {
  std::vector<Bytes> out;
  for (const auto& e : sim.Transcript())
    if (e.fromEditor) out.push_back(e.bytes);
  return out;
}

// Polls done for up to ms (what another thread sends arrives on its own time).
inline bool Eventually(const std::function<bool()>& done, int ms = 5000) {
  for (int waited = 0; waited < ms; waited += 5) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

// F0 42 3n 00 01 49 followed by rest, then F7.
inline Bytes Own(std::initializer_list<uint8_t> rest, uint8_t channel = 0) {
  Bytes m = {0xF0, 0x42, static_cast<uint8_t>(0x30 | channel), 0x00, 0x01, 0x49};
  m.insert(m.end(), rest);
  m.push_back(0xF7);
  return m;
}

// The simulator's fill, made once per process: each fixture's instrument starts from a copy.
inline const plimb2sim::SimMemory& FilledMemory() {
  static const plimb2sim::SimMemory filled = [] {
    plimb2sim::SimMemory m;
    m.FillPattern();
    return m;
  }();
  return filled;
}

class SynthFixture : public ::testing::Test {
 protected:
  // clock: the run loop's (the modal waits' inactivity watches and the late-reply windows run on
  // it); the steady clock when null.
  explicit SynthFixture(plimb2::IClock* clock = nullptr) : loop(clock), device(backend, sim) {
    plimb2::RunLoop::SetMainForTesting(&loop);
    linkpause::SetScale(0);
    sim.WithMemory([](plimb2sim::SimMemory& m) { m = FilledMemory(); });
  }
  ~SynthFixture() override {
    model.reset();
    plimb2::RunLoop::SetMainForTesting(nullptr);
    linkpause::SetScale(1);
  }

  // A new model on a link to the simulated instrument, for a plug-in object when one is given.
  std::unique_ptr<Q52730::CRemoteSynthImpl> NewModel(AudioEffectX* effect = nullptr) {
    Q52730::CRemoteMIDIImpl::Setup setup;
    setup.backend = &backend;
    setup.loop = &loop;
    setup.progressUI = progress.MakeDialog(loop);
    Q52730::CRemoteSynthImpl::Setup options;
    options.effect = effect;
    options.link = std::make_unique<Q52730::CRemoteMIDIImpl>(std::move(setup));
    return std::make_unique<Q52730::CRemoteSynthImpl>(std::move(options));
  }
  // The model, made on demand so that a test can prepare the preferences first.
  Q52730::CRemoteSynthImpl& Model() {
    if (!model) model = NewModel();
    return *model;
  }
  Q52730::CRemoteMIDIImpl& Link() { return *static_cast<Q52730::CRemoteMIDIImpl*>(Model().Link()); }
  // The image's bytes of one block.
  Bytes Slice(int32_t offset, int32_t size) {
    const uint8_t* image = Model().GetImage();
    return Bytes(image + offset, image + offset + size);
  }
  Bytes SimSlice(int32_t offset, int32_t size) {
    const Bytes image = sim.Memory().ToImage();
    return Bytes(image.begin() + offset, image.begin() + offset + size);
  }
  void SetSetup(int32_t id, int32_t value) { Model().SetupSection().SetValueEx(id, value, kSetNotify | kSetForce, 0); }
  void SetSetupText(int32_t id, const char* text) {
    Model().SetupSection().SetValueTextEx(id, text, kSetNotify | kSetForce, 0);
  }

  TempConfig config;
  plimb2::RunLoop loop;
  plimb2::midi::LoopbackBackend backend;
  plimb2sim::CSimInstrument sim;
  plimb2sim::CSimLoopbackDevice device;
  linktest::ProgressLogs progress;
  std::unique_ptr<Q52730::CRemoteSynthImpl> model;
};

// A sink that records what it is told.
class RecordingSink : public Q52730::IRemoteSynthSink, public Q52730::IRemoteSynthMIDISink {
 public:
  struct Call {
    std::string what;
    std::vector<int32_t> args;
  };
  void OnConnectionChanged(Q52730::IRemoteSynth*, bool connected, bool finished) override {
    calls.push_back({"connection", {connected, finished}});
  }
  void OnNotifyType5(Q52730::IRemoteSynth*, const uint8_t* r) override { calls.push_back({"5", {r[0], r[1], r[2]}}); }
  void OnMasterVolumeChanged(Q52730::IRemoteSynth*, int32_t v) override { calls.push_back({"volume", {v}}); }
  void OnModeChanged(Q52730::IRemoteSynth*, int32_t m) override { calls.push_back({"mode", {m}}); }
  void OnCurrentSoundChanged(Q52730::IRemoteSynth*, const uint8_t* p) override {
    calls.push_back({"sound", {p[0], p[1]}});
  }
  void OnDataReceived(Q52730::IRemoteSynth*, int32_t kind, const uint8_t* p) override {
    calls.push_back({"data", {kind, p[0], p[1]}});
  }
  void OnPreviewStateChanged(Q52730::IRemoteSynth*, bool a) override { calls.push_back({"preview", {a}}); }
  void OnNotifyType12(Q52730::IRemoteSynth*, int32_t v) override { calls.push_back({"12", {v}}); }
  void OnNotifyType13(Q52730::IRemoteSynth*) override { calls.push_back({"13", {}}); }
  void OnNotifyType14(Q52730::IRemoteSynth*, bool f) override { calls.push_back({"14", {f}}); }
  void OnRunningChanged(Q52730::IRemoteSynth*, bool r) override { calls.push_back({"running", {r}}); }
  void OnAutomationParamChanged(Q52730::IRemoteSynth*, int32_t v) override { calls.push_back({"automation", {v}}); }
  void OnMIDIMessage(Q52730::IRemoteSynth*, const uint8_t* b, int32_t n) override {
    std::vector<int32_t> args(b, b + n);
    calls.push_back({"midi", args});
  }
  std::vector<std::vector<int32_t>> Of(const std::string& what) const {
    std::vector<std::vector<int32_t>> out;
    for (const Call& c : calls)
      if (c.what == what) out.push_back(c.args);
    return out;
  }
  std::vector<Call> calls;
};

}  // namespace synthtest
