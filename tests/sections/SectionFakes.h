/*
 * Test doubles that let a section run with no device, editor or real clock behind it. The host
 * hands the section pointers to its own dispatcher, run loop and link, and the fakes append the
 * calls they receive to public vectors, which the tests compare with expected lists or clear
 * between steps. Answers the section asks for, such as mode or link mode, come from plain fields a
 * test may change. The sink stores notifications together with whether they came on the loop's
 * owner thread. Nothing here is locked, so a test joins its worker threads before reading a record
 * they wrote.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "link/RemoteMIDIOffline.h"
#include "model/HostProxy.h"
#include "model/ImageLayout.h"
#include "model/Section.h"
#include "model/StringConverterEnumLists.h"
#include "platform/base/AsyncDispatch.h"
#include "platform/mainloop/Clock.h"
#include "platform/mainloop/RunLoop.h"

// Records what the sections send.
class FakeLink : public Q52730::CRemoteMIDIOffline {
 public:
  // The defaulted comparison lets a whole vector of changes be checked against a braced list in
  // one expectation.
  struct ParamChange {
    int32_t code, id, raw;
    bool operator==(const ParamChange&) const = default;
  };
  struct Short {
    uint8_t status, data1, data2;
    bool operator==(const Short&) const = default;
  };
  void SendParameterChange(int32_t code, int32_t id, int32_t raw) override {
    changes.push_back({code, id, raw});
  }
  // Shorts and stamps grow together, so stamps[i] belongs to shorts[i]. The stamp is kept apart so
  // that messages can be compared without their times.
  void SendShortTimed(uint8_t status, uint8_t data1, uint8_t data2, uint64_t stamp) override {
    shorts.push_back({status, data1, data2});
    stamps.push_back(stamp);
  }
  int32_t GetGlobalChannel() override { return globalChannel; }
  bool IsSequencerRunning() override { return sequencerRunning; }
  // Copies the bytes, so a test may alter the image afterwards without changing what was recorded.
  // The success status is what makes SendCurrentMulti return true.
  LinkStatus TransmitCurrentMulti(const uint8_t* data, uint32_t length) override {
    transmittedMultis.emplace_back(data, data + length);
    return linkstatus::kDone;
  }

  std::vector<ParamChange> changes;
  std::vector<Short> shorts;
  std::vector<uint64_t> stamps;
  int32_t globalChannel = 0;
  bool sequencerRunning = false;
  std::vector<std::vector<uint8_t>> transmittedMultis;
};

// The model's services on a run loop with a manual clock; the test's thread is the main thread.
class FakeHostProxy : public IHostProxy {
 public:
  // Members are built in the order they are declared, so clock, loop and dispatch must keep that
  // order: the loop takes the clock's address and the dispatcher takes the loop.
  FakeHostProxy() : loop(&clock), dispatch(loop) {}
  IAsyncDispatch* GetDispatch() override { return &dispatch; }
  int32_t GetModelVariant() override { return 0; }
  int32_t GetMode() override { return mode; }
  int32_t GetSoundMode() override { return soundMode; }
  Q52730::IRemoteMIDI* GetRemoteMIDI() override { return &link; }
  uint8_t* GetImage() override { return image; }
  // As the model sends it: the image's current multi, whole.
  bool SendCurrentMulti() override {
    // With no image set there is no multi to point at, so the call reports failure and the link
    // records nothing.
    if (!image) return false;
    return !linkstatus::IsFailure(
        link.TransmitCurrentMulti(image + Q52730::image::kCurrentMultiOffset, Q52730::image::kMultiSize));
  }
  const uint8_t* GetPresetPrograms() override { return presets; }
  uint8_t* GetProgramData(int32_t bank, int32_t number) override {
    // Bank 10 is refused although the buffer has room for it, so later banks keep their plain
    // index. Bank 1, number 2 is program 1 * 128 + 2 = 130 and starts at byte 130 * 2140 = 278200.
    // The buffer must therefore hold 22 * 128 * 2140 bytes.
    if (!programs || bank < 0 || bank > 21 || bank == 10 || number < 0 || number > 127)
      return nullptr;
    return programs + (static_cast<size_t>(bank) * 128 + static_cast<size_t>(number)) * 2140;
  }
  void SetSendMidiToHost(bool on) override { sendMidiToHost.push_back(on); }
  void SetProgramChangeToEditor(bool on) override { programChangeToEditor.push_back(on); }
  void PostAutomationParamChanged(int32_t id, int32_t value) override {
    automation.push_back({id, value});
  }
  int32_t GetLinkMode() override { return linkMode; }
  bool IsStandalone() override { return standalone; }
  void SetStatusRecord(int32_t clockSource) override { clockSources.push_back(clockSource); }
  void SetBankSelectMode(int32_t mode) override { bankSelectModes.push_back(mode); }
  void SetConverterGlobalChannel(int32_t channel) override {
    converterChannels.push_back(channel);
    // Besides being recorded, the channel goes to a static function of the converter class, so the
    // effect is not confined to this host object.
    CStringConverterEnumCombiMIDICh::SetGlobalChannel(channel);
  }
  void PostCurrentSound() override { ++currentSoundPosts; }
  int32_t GetFavoriteTempo() override { return favoriteTempo; }
  bool GetFavoriteSoundFlagA() override { return favoriteFlagA; }
  bool GetFavoriteSoundFlagB() override { return favoriteFlagB; }
  void SendGlobalArrayParameter(int32_t parameter, int32_t value) override {
    globalArray.push_back({parameter, value});
  }
  void SendDrumKitParameter(int32_t kit, int32_t key, int32_t parameter, int32_t value) override {
    drumKit.push_back({kit, key, parameter, value});
  }
  void SendArpPatternParameter(int32_t pattern, int32_t parameter, int32_t index, int32_t value,
                               int32_t ab) override {
    arpPattern.push_back({pattern, parameter, index, value, ab});
  }
  void SendProgramChange(int32_t bank, int32_t number) override {
    programChanges.push_back({bank, number});
  }
  void SetGlobalChannel(int32_t channel) override { linkChannels.push_back(channel); }
  bool HasPortPair() override { return portPair; }

  plimb2::ManualClock clock;
  plimb2::RunLoop loop;
  AsyncDispatchMac::CAsyncDispatchMac dispatch;
  FakeLink link;
  int32_t mode = 2;
  int32_t soundMode = 2;
  // The test owns the buffers behind these three pointers and must keep them alive while a section
  // can ask for them. Null means there is no such data.
  uint8_t* image = nullptr;
  const uint8_t* presets = nullptr;
  uint8_t* programs = nullptr;  // 22 banks of 128 programs, bank 10 unused
  std::vector<bool> sendMidiToHost;
  std::vector<bool> programChangeToEditor;
  std::vector<std::pair<int32_t, int32_t>> automation;

  // The global and array sections' calls.
  struct DrumKitMessage {
    int32_t kit, key, parameter, value;
    bool operator==(const DrumKitMessage&) const = default;
  };
  struct ArpMessage {
    int32_t pattern, parameter, index, value, ab;
    bool operator==(const ArpMessage&) const = default;
  };
  int32_t linkMode = 2;
  bool standalone = false;
  bool portPair = true;
  int32_t favoriteTempo = 12000;
  bool favoriteFlagA = false;
  bool favoriteFlagB = false;
  int currentSoundPosts = 0;
  std::vector<int32_t> clockSources;
  std::vector<int32_t> bankSelectModes;
  std::vector<int32_t> converterChannels;
  std::vector<int32_t> linkChannels;
  std::vector<std::pair<int32_t, int32_t>> globalArray;
  std::vector<DrumKitMessage> drumKit;
  std::vector<ArpMessage> arpPattern;
  std::vector<std::pair<int32_t, int32_t>> programChanges;
};

// Records the notifications a section delivers, with the thread they arrive on.
class RecordingSink : public Q52730::ISectionSink {
 public:
  struct Event {
    int type;  // 1 section, 2 description, 3 value
    int32_t id;
    bool operator==(const Event&) const = default;
  };
  void OnSectionChanged(Q52730::ISection*) override { Record(1, 0); }
  void OnParamChanged(Q52730::ISection*, int32_t id) override { Record(2, id); }
  void OnParamValueChanged(Q52730::ISection*, int32_t id) override { Record(3, id); }
  // Both vectors get one entry per call, so onMainThread[i] tells about events[i]. Without a loop
  // there is no thread to compare with, and the entry is true.
  void Record(int type, int32_t id) {
    events.push_back({type, id});
    onMainThread.push_back(loop == nullptr || loop->IsOwnerThread());
  }

  plimb2::RunLoop* loop = nullptr;
  std::vector<Event> events;
  std::vector<bool> onMainThread;
};
