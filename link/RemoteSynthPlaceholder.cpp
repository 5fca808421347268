// The least model the plug-in shell runs with until the synthesizer link exists: it is never
// connected, keeps the last messages it was asked to send, and reads and writes streams through
// the data-file layer.
#include <deque>
#include <mutex>
#include <vector>

#include "files/DataFileApi.h"
#include "link/RemoteSynth.h"

namespace {

// mutex_ covers sinks_ and sends_, as SendMIDITimed may come from any thread; the other members
// are for the main thread.
class CRemoteSynthPlaceholder final : public Q52730::IRemoteSynth {
 public:
  static constexpr size_t kKeptSends = 4096;

  // Refuses null and a sink that is already registered, so one RemoveSink is enough to take a sink
  // out. The sinks are not owned.
  bool AddSink(Q52730::IRemoteSynthSink* sink) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!sink) return false;
    for (auto* s : sinks_)
      if (s == sink) return false;
    sinks_.push_back(sink);
    return true;
  }
  bool RemoveSink(Q52730::IRemoteSynthSink* sink) override {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = sinks_.begin(); it != sinks_.end(); ++it) {
      if (*it == sink) {
        sinks_.erase(it);
        return true;
      }
    }
    return false;
  }
  // Holds a single sink: a later call replaces the earlier one, and null removes it.
  bool SetRTMIDISink(Q52730::IRTMIDISink* sink) override {
    rtSink_ = sink;
    return true;
  }
  bool Connect(bool, bool) override { return false; }
  void Disconnect() override {}
  int32_t GetGlobalChannel() override { return 0; }
  bool IsTransferring() override { return false; }
  bool IsBusy() override { return false; }
  // Mode 2 is programs, so the shell sees a model that stays in program mode.
  int32_t GetMode() override { return 2; }
  int32_t GetLinkMode() override { return 2; }
  Q52730::SoundRef GetCurrentBankIndex() override { return current_; }
  Q52730::SoundRef SelectSound(Q52730::SoundRef sound) override {
    current_ = sound;
    return current_;
  }
  // Nothing is transmitted. The bytes are copied, so the caller may reuse its buffer at once; null
  // or an empty message is refused.
  bool SendMIDITimed(int64_t time, const uint8_t* bytes, int32_t length, int32_t source) override {
    if (!bytes || length <= 0) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    sends_.push_back({time, std::vector<uint8_t>(bytes, bytes + length), source});
    // Keeps the queue bounded: the 4097th message pushes out the oldest.
    if (sends_.size() > kKeptSends) sends_.pop_front();
    return true;
  }
  // Both flags are ignored. The record and the modified flags are local, so only the success of
  // the read reaches the caller.
  bool LoadFromStream(std::istream& stream, bool, bool) override {
    CDataFileRecord record;
    record.image = nullptr;  // no memory image yet
    CModifiedFlags modified;
    return LoadDataFile(stream, 0, record, modified);
  }
  bool SaveToStream(std::ostream& stream, int32_t fileType, int32_t bank) override {
    CDataFileRecord record;
    record.fileType = fileType;
    record.bankOrIndex = bank;
    record.image = nullptr;  // no memory image yet
    return SaveDataFile(stream, 0, record);
  }
  Q52730::IBankList* GetBankList(int32_t) override { return nullptr; }
  Q52730::ISection* GetAutomationSection() override { return nullptr; }
  int32_t GetBankSelectMode() override { return 0; }
  // Every track reports the global channel, which is 0 here.
  int32_t GetMultiTrackChannel(int32_t, int32_t) override { return GetGlobalChannel(); }
  void SetTrackProgram(int32_t, int32_t, int32_t) override {}
  void SetTrackBankProgram(int32_t, int32_t, Q52730::SoundRef) override {}
  bool IsSequencerRunning() override { return false; }

 private:
  struct Send {
    int64_t time;
    std::vector<uint8_t> bytes;
    int32_t source;
  };
  std::mutex mutex_;
  std::vector<Q52730::IRemoteSynthSink*> sinks_;
  Q52730::IRTMIDISink* rtSink_ = nullptr;
  // Starts at bank 0, number 0 instead of SoundRef's default of FFh, which would mean no sound.
  Q52730::SoundRef current_{0, 0};
  std::deque<Send> sends_;
};

}  // namespace

Q52730::IRemoteSynth* CreateRemoteSynth(AudioEffectX*) { return new CRemoteSynthPlaceholder(); }
