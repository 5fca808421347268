#pragma once
// A model for plug-in tests: scripted state, recorded calls.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "link/RemoteSynth.h"

struct SentMessage {
  int64_t time;
  std::vector<uint8_t> bytes;
  int32_t source;
};

struct TrackCall {
  int32_t track;
  int32_t bank;  // -1: program only
  int32_t program;
};

class FakeRemoteSynth : public Q52730::IRemoteSynth {
 public:
  // The most recently created one, and whether it has been deleted.
  static FakeRemoteSynth* last;
  static bool lastDeleted;

  FakeRemoteSynth() {
    last = this;
    lastDeleted = false;
  }
  ~FakeRemoteSynth() override {
    if (last == this) lastDeleted = true;
  }

  static Q52730::IRemoteSynth* Create(AudioEffectX*) { return new FakeRemoteSynth(); }

  // Scripted state.
  int32_t mode = 2;
  int32_t linkMode = 2;
  bool busy = false;
  bool transferring = false;
  bool sequencerRunning = false;
  int32_t globalChannel = 0;
  int32_t trackChannel[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  int32_t bankSelectMode = 0;
  Q52730::SoundRef current{0, 0};
  bool loadResult = true;
  bool throwOnConnect = false;
  bool throwOnDisconnect = false;
  std::string chunkToWrite = "CHUNK";
  bool saveResult = true;

  // Recorded calls.
  std::vector<SentMessage> sent;
  std::vector<Q52730::SoundRef> selected;
  std::vector<TrackCall> trackCalls;
  std::vector<int32_t> savedKinds;
  std::vector<std::string> loaded;
  std::vector<bool> connects;  // standalone argument of each Connect
  int disconnects = 0;
  std::vector<Q52730::IRemoteSynthSink*> sinks;
  Q52730::IRTMIDISink* rtSink = nullptr;

  std::vector<SentMessage> Sent() {
    std::lock_guard<std::mutex> lock(mutex_);
    return sent;
  }
  // Waits until n messages were sent from any thread; false when they have not come in 10 s.
  bool WaitForSent(size_t n) {
    std::unique_lock<std::mutex> lock(mutex_);
    return sentChanged_.wait_for(lock, std::chrono::seconds(10), [&] { return sent.size() >= n; });
  }

  bool AddSink(Q52730::IRemoteSynthSink* sink) override {
    sinks.push_back(sink);
    return true;
  }
  bool RemoveSink(Q52730::IRemoteSynthSink* sink) override {
    for (auto it = sinks.begin(); it != sinks.end(); ++it)
      if (*it == sink) {
        sinks.erase(it);
        return true;
      }
    return false;
  }
  bool SetRTMIDISink(Q52730::IRTMIDISink* sink) override {
    rtSink = sink;
    return true;
  }
  bool Connect(bool standalone, bool) override {
    connects.push_back(standalone);
    if (throwOnConnect) throw std::runtime_error("connect");
    return false;
  }
  void Disconnect() override {
    ++disconnects;
    if (throwOnDisconnect) throw std::runtime_error("disconnect");
  }
  int32_t GetGlobalChannel() override { return globalChannel; }
  bool IsTransferring() override { return transferring; }
  bool IsBusy() override { return busy; }
  int32_t GetMode() override { return mode; }
  int32_t GetLinkMode() override { return linkMode; }
  Q52730::SoundRef GetCurrentBankIndex() override { return current; }
  Q52730::SoundRef SelectSound(Q52730::SoundRef sound) override {
    selected.push_back(sound);
    current = sound;
    return current;
  }
  bool SendMIDITimed(int64_t time, const uint8_t* bytes, int32_t length, int32_t source) override {
    std::lock_guard<std::mutex> lock(mutex_);
    sent.push_back({time, std::vector<uint8_t>(bytes, bytes + length), source});
    sentChanged_.notify_all();
    return true;
  }
  bool LoadFromStream(std::istream& stream, bool, bool) override {
    loaded.emplace_back(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    return loadResult;
  }
  bool SaveToStream(std::ostream& stream, int32_t fileType, int32_t) override {
    savedKinds.push_back(fileType);
    stream << chunkToWrite;
    return saveResult;
  }
  Q52730::IBankList* GetBankList(int32_t) override { return nullptr; }
  Q52730::ISection* GetAutomationSection() override { return nullptr; }
  int32_t GetBankSelectMode() override { return bankSelectMode; }
  int32_t GetMultiTrackChannel(int32_t, int32_t track) override { return trackChannel[track]; }
  void SetTrackProgram(int32_t, int32_t track, int32_t program) override {
    trackCalls.push_back({track, -1, program});
  }
  void SetTrackBankProgram(int32_t, int32_t track, Q52730::SoundRef bp) override {
    trackCalls.push_back({track, bp.bank, bp.number});
  }
  bool IsSequencerRunning() override { return sequencerRunning; }

 private:
  std::mutex mutex_;
  std::condition_variable sentChanged_;
};

inline FakeRemoteSynth* FakeRemoteSynth::last = nullptr;
inline bool FakeRemoteSynth::lastDeleted = false;
