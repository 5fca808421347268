#pragma once
// The plug-in's editor object: registered with the host as its VST 2 editor and with the model
// as an observer; carries the MIDI monitor ring that the plug-in's MIDI paths feed.
#include <atomic>
#include <cstdint>

#include "link/RemoteSynth.h"
#include "platform/vst2/AudioEffectX.h"
#include "plugin/base/MidiFifo.h"
#include "toolkit/GsvVstEditor.h"

class Q52730VstEditor : public CGsvVstEditor, public Q52730::IRemoteSynthSink {
 public:
  static constexpr int kMonitorCapacity = 1024;
  // The skin image whose size is the editor's.
  static constexpr const char* kBackgroundImage = "Background_Base";

  // Publishes itself as the process's editor.
  Q52730VstEditor(AudioEffectX* effect, Q52730::IRemoteSynth* model);
  // Withdraws itself as the process's editor.
  ~Q52730VstEditor() override;

  // Sizes the editor to the background image (an empty rectangle when the skin lacks it: the
  // host cannot open the editor then), creates the monitor ring, registers with the model,
  // attaches to the effect (the host then sees an editor) and chooses the idle source. Always
  // true.
  virtual bool Init();
  // The reverse of Init; the object stays alive.
  virtual void Release();

  // Queues {status, data1, data2} for the monitor; false when the ring is full or gone.
  bool PostMidiEvent(uint8_t status, uint8_t data1, uint8_t data2);
  CMidiFifo* GetMonitorRing() { return monitor_.load(std::memory_order_acquire); }

  // The host's knob mode is ignored.
  bool setKnobMode(VstInt32) override { return false; }
  // The size of the background image; false when the skin has none.
  virtual bool GetContentSize(int* width, int* height);

  // True when the tick runs from the editor's own timer, false when from the host's idle calls.
  bool UsesOwnIdleTimer() const { return IsTimerWanted(); }
  int64_t CreationTimeMs() const { return createdMs_; }

  // The model's notifications: nothing to show yet.
  void OnConnectionChanged(Q52730::IRemoteSynth*, bool, bool) override {}
  void OnNotifyType5(Q52730::IRemoteSynth*, const uint8_t*) override {}
  void OnMasterVolumeChanged(Q52730::IRemoteSynth*, int32_t) override {}
  void OnModeChanged(Q52730::IRemoteSynth*, int32_t) override {}
  void OnCurrentSoundChanged(Q52730::IRemoteSynth*, const uint8_t*) override {}
  void OnDataReceived(Q52730::IRemoteSynth*, int32_t, const uint8_t*) override {}
  void OnPreviewStateChanged(Q52730::IRemoteSynth*, bool) override {}
  void OnNotifyType12(Q52730::IRemoteSynth*, int32_t) override {}
  void OnNotifyType13(Q52730::IRemoteSynth*) override {}
  void OnNotifyType14(Q52730::IRemoteSynth*, bool) override {}
  void OnRunningChanged(Q52730::IRemoteSynth*, bool) override {}
  void OnAutomationParamChanged(Q52730::IRemoteSynth*, int32_t) override {}

 private:
  AudioEffectX* effectX_;
  Q52730::IRemoteSynth* model_;
  std::atomic<CMidiFifo*> monitor_{nullptr};
  bool sinkAdded_ = false;
  int64_t createdMs_ = 0;
};
