#pragma once
// A link on a loopback MIDI system with the simulated instrument, a headless progress window
// and a model stand-in that records what the link hands it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "link/LinkPause.h"
#include "link/RemoteMIDIImpl.h"
#include "platform/mainloop/RunLoop.h"
#include "platform/midi/LoopbackBackend.h"
#include "platform/progress/AsyncProgressUIDialog.h"
#include "platform/progress/HeadlessProgressWindow.h"
#include "tests/support/ErrorLogCapture.h"
#include "tools/plimb2-sim/SimDevices.h"
#include "tools/plimb2-sim/SimInstrument.h"

namespace linktest {

using Bytes = std::vector<uint8_t>;

// The model's side: records each call with its arguments, data and thread; dumps shorter than
// their block are refused as the model does.
class RecordingCallback : public Q52730::IRemoteMIDICallback {
 public:
  struct Call {
    std::string name;
    std::vector<int32_t> args;
    Bytes data;
    std::thread::id thread;
  };

  LinkStatus OnShortMessage(Q52730::IRemoteMIDI*, int64_t, const uint8_t* b, uint32_t n, int32_t source) override {
    return Add("OnShortMessage", {source}, b, n);
  }
  LinkStatus OnProgramChange(int32_t bank, int32_t program) override {
    return Add("OnProgramChange", {bank, program});
  }
  LinkStatus OnModeData(const uint8_t* d) override { return Add("OnModeData", {}, d, 6); }
  LinkStatus OnCurrentProgram(const uint8_t* d, uint32_t n) override { return Add("OnCurrentProgram", {}, d, n, 2140); }
  LinkStatus OnPrograms(int32_t bank, int32_t number, const uint8_t* d, uint32_t n) override {
    return Add("OnPrograms", {bank, number}, d, n, number < 0 ? 273920 : 2140);
  }
  LinkStatus OnCurrentCombination(const uint8_t* d, uint32_t n) override {
    return Add("OnCurrentCombination", {}, d, n, 1980);
  }
  LinkStatus OnCombinations(int32_t bank, int32_t number, const uint8_t* d, uint32_t n) override {
    return Add("OnCombinations", {bank, number}, d, n, number < 0 ? 253440 : 1980);
  }
  LinkStatus OnCurrentMulti(const uint8_t* d, uint32_t n) override { return Add("OnCurrentMulti", {}, d, n, 1980); }
  LinkStatus OnMulti(int32_t index, const uint8_t* d, uint32_t n) override { return Add("OnMulti", {index}, d, n, 1980); }
  LinkStatus OnSong(int32_t index, const uint8_t* d, uint32_t n) override { return Add("OnSong", {index}, d, n); }
  LinkStatus OnDumpKind9(int32_t index, const uint8_t* d, uint32_t n) override { return Add("OnDumpKind9", {index}, d, n); }
  LinkStatus OnGlobal(const uint8_t* d, uint32_t n) override { return Add("OnGlobal", {}, d, n, 4988); }
  LinkStatus OnDrumKits(int32_t bank, int32_t kit, const uint8_t* d, uint32_t n) override {
    return Add("OnDrumKits", {bank, kit}, d, n, kit < 0 ? 506224 : 8728);
  }
  LinkStatus OnArpPatterns(int32_t index, const uint8_t* d, uint32_t n) override {
    return Add("OnArpPatterns", {index}, d, n, index < 0 ? 706560 : 552);
  }
  LinkStatus OnFavorites(int32_t first, const uint8_t* d, uint32_t n) override {
    return Add("OnFavorites", {first}, d, n, 16);
  }
  LinkStatus OnSystemRTC(const uint8_t* d, uint32_t n) override { return Add("OnSystemRTC", {}, d, n); }
  LinkStatus OnExBankInfo(int32_t count, Q52730::CNextDumpRecord* record) override {
    if (count > 0) {
      const uint32_t bytes = 80u * static_cast<uint32_t>(count) + 80u;
      record->kind = 0x14;
      record->size = static_cast<int32_t>(bytes + (bytes + 6) / 7);
    }
    Add("OnExBankInfo", {count});
    return count > 0 ? linkstatus::kDone : 1;
  }
  LinkStatus OnExBankList(bool multisamples, Q52730::CNextDumpRecord*, const uint8_t* d, uint32_t n) override {
    return Add("OnExBankList", {multisamples}, d, n);
  }
  LinkStatus OnExBankSampleList(bool multisamples, int32_t bank, Q52730::CNextDumpRecord*, const uint8_t* d,
                                uint32_t n) override {
    return Add("OnExBankSampleList", {multisamples, bank}, d, n);
  }
  void OnExBankChanged() override {
    Add("OnExBankChanged", {});
  }
  LinkStatus OnMasterVolume(int32_t v) override { return Add("OnMasterVolume", {v}); }
  void OnModeChanged(int32_t mode) override { Add("OnModeChanged", {mode}); }
  void OnParameterChange(int32_t section, int32_t id, int32_t value) override {
    Add("OnParameterChange", {section, id, value});
  }
  LinkStatus OnGlobalArrayParameter(int32_t index, int32_t value) override {
    return Add("OnGlobalArrayParameter", {index, value});
  }
  LinkStatus OnDrumKitParameter(int32_t kit, int32_t key, int32_t parameter, int32_t value) override {
    return Add("OnDrumKitParameter", {kit, key, parameter, value});
  }
  LinkStatus OnArpPatternParameter(int32_t pattern, int32_t kind, int32_t step, int32_t value) override {
    return Add("OnArpPatternParameter", {pattern, kind, step, value});
  }
  LinkStatus OnDeviceState(int32_t flag) override { return Add("OnDeviceState", {flag}); }
  void OnTrackProgramChange(int32_t mode, int32_t track, int32_t bank, int32_t program) override {
    Add("OnTrackProgramChange", {mode, track, bank, program});
  }
  int32_t GetTrackChannel(int32_t, int32_t track) override { return trackChannels[static_cast<size_t>(track & 15)]; }
  void OnSequencerRunning(int32_t status, bool running, bool previous) override {
    Add("OnSequencerRunning", {status, running, previous});
  }
  // The text told, as the call's data.
  void TellMusician(const std::string& text) override {
    Add("TellMusician", {}, reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()));
  }
  std::vector<std::string> Told() {
    std::vector<std::string> out;
    for (const Call& c : Named("TellMusician")) out.emplace_back(c.data.begin(), c.data.end());
    return out;
  }

  std::vector<Call> Calls() {
    std::lock_guard<std::mutex> lock(mutex);
    return calls;
  }
  std::vector<Call> Named(const std::string& name) {
    std::vector<Call> out;
    for (const Call& c : Calls())
      if (c.name == name) out.push_back(c);
    return out;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex);
    calls.clear();
  }
  // Waits until a call of that name arrived (count of them), at most 10 s.
  bool WaitFor(const std::string& name, size_t count = 1) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(10), [&] {
      size_t n = 0;
      for (const Call& c : calls) n += c.name == name;
      return n >= count;
    });
  }

  std::array<int32_t, 16> trackChannels{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  std::optional<LinkStatus> statusOverride;  // what every decoder answers, when set

 private:
  LinkStatus Add(const std::string& name, std::vector<int32_t> args, const uint8_t* d = nullptr, uint32_t n = 0,
                 uint32_t least = 0) {
    std::lock_guard<std::mutex> lock(mutex);
    calls.push_back({name, std::move(args), d ? Bytes(d, d + n) : Bytes{}, std::this_thread::get_id()});
    changed.notify_all();
    if (statusOverride) return *statusOverride;
    return n < least ? linkstatus::kError : linkstatus::kDone;
  }

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Call> calls;
};

// A headless progress dialog on the loop, whose windows' logs the test reads.
struct ProgressLogs {
  std::vector<std::shared_ptr<ProgressWindowLog>> logs;
  std::unique_ptr<IAsyncProgressUI> MakeDialog(plimb2::RunLoop& loop) {
    return std::make_unique<CAsyncProgressUIDialogMac>(
        [this](const ProgressWindowSetup& setup) -> std::unique_ptr<IProgressWindow> {
          logs.push_back(std::make_shared<ProgressWindowLog>());
          return std::make_unique<HeadlessProgressWindow>(setup, logs.back());
        },
        loop);
  }
  std::shared_ptr<ProgressWindowLog> Last() { return logs.empty() ? nullptr : logs.back(); }
};

// The error log as the late-reply tests read it.
class ErrorLogCapture : public testsupport::ErrorLogCapture {
 public:
  std::vector<std::string> LateRepliesDropped() { return Lines("Late reply dropped"); }
};

inline const char* kSimIn = "PLIMB2 Simulator:MIDI Out";   // the link's input
inline const char* kSimOut = "PLIMB2 Simulator:MIDI In";   // the link's output

// A link on backend whose waits run on loop, with headless progress windows progress logs.
inline std::unique_ptr<Q52730::CRemoteMIDIImpl> MakeLink(plimb2::midi::IMidiBackend& backend, plimb2::RunLoop& loop,
                                                         ProgressLogs& progress,
                                                         std::optional<int64_t> channelReaskMs = std::nullopt) {
  Q52730::CRemoteMIDIImpl::Setup setup;
  setup.backend = &backend;
  setup.loop = &loop;
  setup.progressUI = progress.MakeDialog(loop);
  if (channelReaskMs) setup.channelReaskMs = *channelReaskMs;
  return std::make_unique<Q52730::CRemoteMIDIImpl>(std::move(setup));
}

// The link and the instrument. manualClock: the loop (and so every modal wait's inactivity
// watch) runs on a manual clock that modal loops move on by themselves.
class LinkFixture : public ::testing::Test {
 protected:
  explicit LinkFixture(bool manualClock = false)
      : loop(manualClock ? &clock : nullptr), device(backend, sim) {
    plimb2::RunLoop::SetMainForTesting(&loop);
    linkpause::SetScale(0);
    link = MakeLink(backend, loop, progress);
  }
  ~LinkFixture() override {
    link.reset();
    plimb2::RunLoop::SetMainForTesting(nullptr);
    linkpause::SetScale(1);
  }

  bool Connect() { return link->TryPortPair(&model, false, kSimIn, kSimOut); }
  // A new link, connected, that asks again for the instrument's channel channelReaskMs after
  // neither channel answered.
  bool Relink(int64_t channelReaskMs) {
    link.reset();
    link = MakeLink(backend, loop, progress, channelReaskMs);
    return Connect();
  }
  // What the instrument received from the editor, System Exclusive only, from index on.
  std::vector<Bytes> Received(size_t from = 0) {
    std::vector<Bytes> out;
    auto t = sim.Transcript();
    for (const auto& e : t)
      if (e.fromEditor && !e.bytes.empty() && e.bytes[0] == 0xF0) out.push_back(e.bytes);
    return from < out.size() ? std::vector<Bytes>(out.begin() + static_cast<std::ptrdiff_t>(from), out.end())
                             : std::vector<Bytes>{};
  }
  size_t ReceivedCount() { return Received().size(); }

  plimb2::ManualClock clock;
  plimb2::RunLoop loop;
  plimb2::midi::LoopbackBackend backend;
  plimb2sim::CSimInstrument sim;
  plimb2sim::CSimLoopbackDevice device;
  ProgressLogs progress;
  RecordingCallback model;
  std::unique_ptr<Q52730::CRemoteMIDIImpl> link;
};

// A slow instrument's backlog: answers it still owes (their requests timed out), sent in order,
// before it handles the next message it receives (or the next one of a function, or one message),
// as a busy instrument's answers come out ahead of its answer to what it was sent later. An answer
// may be paced (bytesPerSecond): what the instrument sends after it waits behind it.
class Backlog {
 public:
  explicit Backlog(plimb2sim::CSimInstrument& sim) : sim_(sim) {
    sim_.SetTranscriptSink([this](const plimb2sim::TranscriptEntry& e) { OnEntry(e); });
  }
  ~Backlog() { sim_.SetTranscriptSink(nullptr); }
  Backlog(const Backlog&) = delete;
  Backlog& operator=(const Backlog&) = delete;

  // Owed until a message arrives whose function byte (byte 6) is function (-1: any message).
  void Owe(Bytes answer, int function = -1, uint32_t bytesPerSecond = 0) {
    Add(std::move(answer), [function](const Bytes& m) { return function < 0 || (m.size() > 6 && m[6] == function); },
        bytesPerSecond);
  }
  // Owed until message arrives.
  void OweBefore(Bytes answer, Bytes message, uint32_t bytesPerSecond = 0) {
    Add(std::move(answer), [message = std::move(message)](const Bytes& m) { return m == message; }, bytesPerSecond);
  }
  size_t Owed() {
    std::lock_guard<std::mutex> lock(mutex_);
    return owed_.size();
  }
  // Waits up to ms for the instrument to have received a message that received holds for.
  bool WaitReceived(const std::function<bool(const Bytes&)>& received, uint32_t ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] {
      for (const Bytes& m : heard_)
        if (received(m)) return true;
      return false;
    });
  }
  // Nothing owed, nothing received.
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    owed_.clear();
    heard_.clear();
  }

 private:
  struct Answer {
    Bytes bytes;
    std::function<bool(const Bytes&)> before;
    uint32_t bytesPerSecond;
  };
  void Add(Bytes answer, std::function<bool(const Bytes&)> before, uint32_t bytesPerSecond) {
    std::lock_guard<std::mutex> lock(mutex_);
    owed_.push_back({std::move(answer), std::move(before), bytesPerSecond});
  }
  // Under the instrument's lock, before it handles the message.
  void OnEntry(const plimb2sim::TranscriptEntry& e) {
    if (!e.fromEditor) return;
    std::vector<Answer> out;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      heard_.push_back(e.bytes);
      changed_.notify_all();
      while (!owed_.empty() && owed_.front().before(e.bytes)) {
        out.push_back(std::move(owed_.front()));
        owed_.erase(owed_.begin());
      }
    }
    for (const Answer& a : out) sim_.SendMessage(a.bytes, 0, a.bytesPerSecond);
  }

  plimb2sim::CSimInstrument& sim_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Answer> owed_;
  std::vector<Bytes> heard_;  // what the editor sent, as the instrument received it
};

// F0 42 3n 00 01 49 followed by rest.
inline Bytes Own(uint8_t channel, std::initializer_list<uint8_t> rest) {
  Bytes m = {0xF0, 0x42, static_cast<uint8_t>(0x30 | channel), 0x00, 0x01, 0x49};
  m.insert(m.end(), rest);
  return m;
}

}  // namespace linktest
