/*
 * Answers the plug-in's calls on the remote synth from plain fields a test sets, and keeps what
 * was called for the test to check. Create hands the plug-in a new model, and the constructor
 * publishes it through the static last, which is how a test reaches an instance it did not make
 * itself. Calls leave traces in two places: vectors that go with their model, and the static
 * journal, which keeps order and thread until the next model clears it. The journal and the sent
 * messages are guarded by mutexes; the other vectors are not, so read them when no other thread is
 * calling the model.
 */
#pragma once
// A model for plug-in tests: scripted state, recorded calls.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "editor/Q52730VstEditor.h"
#include "link/RemoteSynth.h"

struct SentMessage {
  int64_t time;
  std::vector<uint8_t> bytes;
  int32_t source;
};

// SetTrackProgram and SetTrackBankProgram share one list, so their relative order stays visible:
// program 7 on track 3 gives {3, -1, 7}, and with bank 1 it gives {3, 1, 7}.
struct TrackCall {
  int32_t track;
  int32_t bank;  // -1: program only
  int32_t program;
};

// What the models did, in order and with the thread each call came on; it outlives them. A new
// model starts it afresh.
class ModelJournal {
 public:
  struct Entry {
    std::string what;
    std::thread::id thread;
  };
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
  }
  // Runs on the caller's thread, so the id stored is that of the thread that made the call.
  void Note(std::string what) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back({std::move(what), std::this_thread::get_id()});
    changed_.notify_all();
  }
  // Returns a copy, so What and Count can walk the entries without holding the lock.
  std::vector<Entry> Entries() {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
  }
  std::vector<std::string> What() {
    std::vector<std::string> out;
    for (const Entry& e : Entries()) out.push_back(e.what);
    return out;
  }
  int Count(const std::string& what) {
    int n = 0;
    for (const Entry& e : Entries()) n += e.what == what;
    return n;
  }
  // Waits until `what` has been noted n times; false when that has not happened in 10 s.
  bool WaitFor(const std::string& what, int n = 1) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate counts entries_ itself because the mutex is already held; calling Count here
    // would lock it twice. Entries noted before the wait count too, so with one "Connect" present,
    // n = 2 waits for one more.
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] {
      int seen = 0;
      for (const Entry& e : entries_) seen += e.what == what;
      return seen >= n;
    });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Entry> entries_;
};

class FakeRemoteSynth : public Q52730::IRemoteSynth {
 public:
  // The most recently created one, and whether it has been deleted.
  static FakeRemoteSynth* last;
  // last keeps its address after the delete, so check this flag before following the pointer.
  static bool lastDeleted;
  static ModelJournal journal;
  // Connects made by any model of this process, deleted or not; models made.
  static std::atomic<int> connectsEver;
  static std::atomic<int> madeEver;
  // Runs inside Connect (on the thread that connects), for every model created from now on.
  static std::function<void(FakeRemoteSynth&)> connectHook;

  FakeRemoteSynth() {
    ++madeEver;
    last = this;
    lastDeleted = false;
    journal.Clear();
  }
  ~FakeRemoteSynth() override {
    journal.Note("deleted");
    // An older model deleted after a newer one was made leaves the flag false, though its
    // "deleted" still lands in the newer model's journal.
    if (last == this) lastDeleted = true;
  }

  // Scripted: SelectSound tells the sinks that the current sound changed.
  bool notifyOnSelect = false;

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
  std::atomic<int> cancels{0};  // CancelConnect, from any thread
  std::vector<Q52730::IRemoteSynthSink*> sinks;
  Q52730::IRTMIDISink* rtSink = nullptr;

  std::vector<SentMessage> Sent() {
    std::lock_guard<std::mutex> lock(mutex_);
    return sent;
  }
  // Waits until n messages were sent from any thread; false when they have not come in 10 s.
  bool WaitForSent(size_t n) {
    // Takes the same mutex as SendMIDITimed; messages sent before the call count towards n.
    std::unique_lock<std::mutex> lock(mutex_);
    return sentChanged_.wait_for(lock, std::chrono::seconds(10), [&] { return sent.size() >= n; });
  }

  bool AddSink(Q52730::IRemoteSynthSink* sink) override {
    journal.Note("AddSink " + SinkName(sink));
    sinks.push_back(sink);
    return true;
  }
  bool RemoveSink(Q52730::IRemoteSynthSink* sink) override {
    journal.Note("RemoveSink " + SinkName(sink));
    for (auto it = sinks.begin(); it != sinks.end(); ++it)
      if (*it == sink) {
        // The erase invalidates the iterator, so the loop must end here. A sink added twice loses
        // one entry per call.
        sinks.erase(it);
        return true;
      }
    return false;
  }
  bool SetRTMIDISink(Q52730::IRTMIDISink* sink) override {
    journal.Note(sink ? "SetRTMIDISink" : "SetRTMIDISink null");
    rtSink = sink;
    return true;
  }
  bool Connect(bool standalone, bool) override {
    journal.Note("Connect");
    ++connectsEver;
    connects.push_back(standalone);
    // The call is recorded before the hook runs, so a test can wait for "Connect" in the journal
    // while the hook holds the connect open. throwOnConnect is read afterwards, so the hook can
    // still set it.
    if (connectHook) connectHook(*this);
    if (throwOnConnect) throw std::runtime_error("connect");
    return false;
  }
  void CancelConnect() override { ++cancels; }
  void Disconnect() override {
    journal.Note("Disconnect");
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
    journal.Note("SelectSound " + std::to_string(sound.bank) + ":" + std::to_string(sound.number));
    selected.push_back(sound);
    // Set before the sinks are told, so one that asks GetCurrentBankIndex from its callback gets
    // the new sound.
    current = sound;
    const uint8_t ref[2] = {sound.bank, sound.number};
    // The loop walks a copy of the list, so a sink may add or remove sinks from its callback.
    if (notifyOnSelect)
      for (Q52730::IRemoteSynthSink* sink : std::vector<Q52730::IRemoteSynthSink*>(sinks)) sink->OnCurrentSoundChanged(this, ref);
    return current;
  }
  bool SendMIDITimed(int64_t time, const uint8_t* bytes, int32_t length, int32_t source) override {
    std::lock_guard<std::mutex> lock(mutex_);
    sent.push_back({time, std::vector<uint8_t>(bytes, bytes + length), source});
    sentChanged_.notify_all();
    return true;
  }
  bool LoadFromStream(std::istream& stream, bool, bool) override {
    journal.Note("LoadFromStream");
    // Takes everything from the stream's current position to its end, and records it even when
    // loadResult is false.
    loaded.emplace_back(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    return loadResult;
  }
  bool SaveToStream(std::ostream& stream, int32_t fileType, int32_t) override {
    journal.Note("SaveToStream");
    savedKinds.push_back(fileType);
    // Written whatever saveResult says, so a failed save can still leave bytes in the stream.
    stream << chunkToWrite;
    return saveResult;
  }
  Q52730::IBankList* GetBankList(int32_t) override { return nullptr; }
  Q52730::ISection* GetAutomationSection() override { return nullptr; }
  int32_t GetBankSelectMode() override { return bankSelectMode; }
  // track must be 0 to 15, the range of trackChannel.
  int32_t GetMultiTrackChannel(int32_t, int32_t track) override { return trackChannel[track]; }
  void SetTrackProgram(int32_t, int32_t track, int32_t program) override {
    trackCalls.push_back({track, -1, program});
  }
  void SetTrackBankProgram(int32_t, int32_t track, Q52730::SoundRef bp) override {
    trackCalls.push_back({track, bp.bank, bp.number});
  }
  bool IsSequencerRunning() override { return sequencerRunning; }

 private:
  // The editor is tested first, so a sink that is both would be named "editor"; a null sink gives
  // "other".
  static std::string SinkName(Q52730::IRemoteSynthSink* sink) {
    if (dynamic_cast<Q52730VstEditor*>(sink)) return "editor";
    if (dynamic_cast<Q52730::IRTMIDISink*>(sink)) return "plugin";
    return "other";
  }

  std::mutex mutex_;
  std::condition_variable sentChanged_;
};

// inline lets several test sources include this header and still share one definition of each
// static.
inline FakeRemoteSynth* FakeRemoteSynth::last = nullptr;
inline bool FakeRemoteSynth::lastDeleted = false;
inline std::atomic<int> FakeRemoteSynth::madeEver{0};
inline ModelJournal FakeRemoteSynth::journal;
inline std::atomic<int> FakeRemoteSynth::connectsEver{0};
inline std::function<void(FakeRemoteSynth&)> FakeRemoteSynth::connectHook;
