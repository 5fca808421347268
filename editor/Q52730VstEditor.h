#pragma once
// The plug-in's editor object: registered with the host as its VST 2 editor and with the model
// as an observer; carries the MIDI monitor ring that the plug-in's MIDI paths feed. When the
// host opens it, it builds the root layer over the window; each tick hands the monitored MIDI to
// the root layer, ticks the visible page layers and flushes the window's dirty rectangles.
//
// Threads: PostMidiEvent from any thread (the ring's own lock); everything else on the main
// thread, the tick under the UI lock.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "link/RemoteSynth.h"
#include "platform/base/MidiFifo.h"
#include "platform/vst2/AudioEffectX.h"
#include "toolkit/GsvVstEditor.h"

class BackgroundLayer;
class CParamListener;

class Q52730VstEditor : public CGsvVstEditor, public Q52730::IRemoteSynthSink {
 public:
  static constexpr int kMonitorCapacity = 1024;
  // The skin image whose size is the editor's.
  static constexpr const char* kBackgroundImage = "Background_Base";
  // The size that image is drawn at: the editor's size when the image cannot be read.
  static constexpr int kBackgroundWidth = 820, kBackgroundHeight = 600;

  // Publishes itself as the process's editor.
  Q52730VstEditor(AudioEffectX* effect, Q52730::IRemoteSynth* model);
  // Withdraws itself as the process's editor.
  ~Q52730VstEditor() override;

  // Acquires the drop target, keeps dirty rectangles as a list, sizes the editor to the
  // background image, creates the monitor ring, registers with the model, attaches to the effect
  // (the host then sees an editor) and chooses the idle source. Always true. When the background
  // image cannot be read the editor keeps the size the image is drawn at (a host is never given
  // an empty rectangle), says on standard error which file it is and where it was looked for,
  // and shows only that reason when it opens.
  virtual bool Init();
  // The reverse of Init; the object stays alive.
  void Release() override;
  // Main thread: the model made after Init (a plug-in makes it when the host first needs it);
  // registers with it. Nothing when the editor has one.
  void AttachModel(Q52730::IRemoteSynth* model);
  // Builds the root layer with the current mode's page; when the skin's background cannot be
  // had (unreadable, or its pixels not decoded), a panel with the reason instead. True in every
  // case; a root layer that cannot be created for another reason leaves the editor empty.
  bool WantsMouseTracking() override;
  // The tick: monitored MIDI to the root layer, Tick(elapsed) of every visible page layer from
  // the bottom, the dirty rectangles to the view.
  void OnTimer() override;
  // Destroys the root layer and every other layer of the window, then the window's close.
  void Close() override;

  // Queues {status, data1, data2} for the monitor; false when the ring is full or gone.
  bool PostMidiEvent(uint8_t status, uint8_t data1, uint8_t data2);
  CMidiFifo* GetMonitorRing() { return monitor_.load(std::memory_order_acquire); }

  // The host's knob mode is ignored.
  bool setKnobMode(VstInt32) override { return false; }
  // The size of the background image, from its PNG header; false when the skin has none.
  virtual bool GetContentSize(int* width, int* height);
  // Why the background image cannot be read, as Init or the last open found; empty when it could.
  const std::string& GetSkinProblem() const { return skinProblem_; }

  // True when the tick runs from the editor's own timer, false when from the host's idle calls.
  bool UsesOwnIdleTimer() const { return IsTimerWanted(); }
  int64_t CreationTimeMs() const { return createdMs_; }
  BackgroundLayer* GetRootLayer() const { return root_; }
  const std::vector<CParamListener*>& GetParamListeners() const { return listeners_; }
  void AddParamListener(CParamListener* listener);
  void RemoveParamListener(CParamListener* listener);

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
  // Every visible layer's Tick, bottom to top.
  void TickLayers(uint32_t elapsedMs);
  void DestroyLayers();
  // Why the background image cannot be read now; otherwise ends the sentence for a file whose
  // header reads.
  static std::string BackgroundProblem(const char* otherwise);
  // The skin's problem on standard error (once for each reason in a row); in the window, a panel
  // with it over area.
  void SaySkinProblem();
  void ShowSkinProblem(const CGsvRect& area);
  // The skin's other images that could not be read, on standard error: each once, when the open or
  // a later tick first finds it missing.
  void SayUnreadableImages();

  AudioEffectX* effectX_;
  Q52730::IRemoteSynth* model_;
  std::atomic<CMidiFifo*> monitor_{nullptr};
  bool sinkAdded_ = false;
  bool dropTargetHeld_ = false;
  int64_t createdMs_ = 0;
  BackgroundLayer* root_ = nullptr;
  uint32_t lastTick_ = 0;
  std::vector<CParamListener*> listeners_;
  std::string skinProblem_;
  std::string skinProblemSaid_;
  std::vector<std::string> imagesSaid_;  // SayUnreadableImages
  size_t imagesFailed_ = 0;              // the repository's failed names when last looked at
};
