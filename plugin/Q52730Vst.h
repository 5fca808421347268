#pragma once
// The plug-in object: the VST 2 instrument the host loads. It owns the single-instance lock, the
// model, its dispatcher, the three MIDI rings with the worker thread, and the editor object.
//
// Use. A host that scans creates the plug-in, asks its fixed answers and closes it; so creating
// costs little and touches nothing outside the process. The model is made when a host call
// first needs it. The instance is used at the first effMainsChanged(1), audio callback or
// effEditOpen: it then loads the skin's fonts and takes the single-instance lock; with the lock
// it connects to the instrument (from the run loop, after the host call), without it it stays
// offline, talks to no port, says so once on standard error and, whenever its editor opens, in
// a box whose Retry takes the lock and connects once the other instance has gone. effClose of a
// connecting instance cancels the connect at once; Disconnect restores what it had set.
//
// Threads. Its main thread is the plug-in's message thread (platform/mainloop/MessageThread.h),
// which owns RunLoop::Main(): construction, Init, the destructor, the dispatchers' events and
// timers, and every host call that reaches the model or the editor run there. A host thread's
// call is handed to it and waited for (RunLoop::Call); the host callbacks made meanwhile run on
// that host thread, as if the plug-in had answered on it.
// - Answered on the calling thread, never waiting: the audio path (processReplacing, process,
//   effProcessEvents), the fixed answers (names, versions, category, canDo, pins, keys, tail,
//   MIDI channels), bypass, sample rate, block size, effMainsChanged, effIdle and effEditIdle
//   (the editor's tick runs from its own timer; under a host that drives it, effEditIdle is
//   handed over).
// - setParameter never waits: the value is kept and applied on the message thread before any
//   later host call of this instance. getParameter on an audio thread (one that has run the audio
//   callbacks) answers the last value known; effSetProgram there is queued.
// - On its own, not serving a host call, the message thread calls the host only for
//   notifications (updateDisplay, which the next effIdle or effEditIdle repeats on the host's
//   thread; the editor's automation), never for size or idle requests, and
//   never under a lock a host call could wait for. A host whose callback waits for the
//   very thread that is waiting in the plug-in would still hang; hosts answer these notifications
//   without waiting for their GUI thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "editor/IEditorMidiOut.h"
#include "link/RemoteSynth.h"
#include "model/SetupSection.h"
#include "platform/base/AsyncDispatch.h"
#include "platform/base/MidiFifo.h"
#include "platform/base/XEvent.h"
#include "platform/base/XThread.h"
#include "platform/mainloop/RunLoop.h"
#include "platform/vst2/AudioEffectX.h"
#include "plugin/HostDetection.h"
#include "plugin/VendorVersion.h"
#include "plugin/HostMidiRouting.h"
#include "plugin/InstanceLock.h"

class Q52730VstEditor;

class Q52730Vst : public IXThreadProc,
                  public AudioEffectX,
                  public Q52730::IRemoteSynthSink,
                  public Q52730::IRTMIDISink,
                  public IAsyncDispatchHandler,
                  public ISetupPluginInfo,
                  public IEditorMidiOut {
 public:
  static constexpr VstInt32 kNumPrograms = 128;
  static constexpr VstInt32 kNumParams = 8;
  static constexpr int kQueueCapacity = 1024;
  static constexpr VstInt32 kUniqueId = Vst2FourCC('P', 'M', 'B', '2');
  static constexpr VstInt32 kVendorVersion = kBuildVendorVersion;
  static constexpr const char* kEffectName = "PLIMB2 Plug-In Editor";
  static constexpr const char* kVendor = "DAVU";

  using ModelFactory = Q52730::IRemoteSynth* (*)(AudioEffectX* effect);
  // Replaces CreateRemoteSynth for the instances created afterwards (null restores it).
  static void SetModelFactoryForTesting(ModelFactory factory);

  explicit Q52730Vst(audioMasterCallback audioMaster);
  ~Q52730Vst() override;

  bool Init();
  void DetectHost();
  bool IsStandaloneHost();
  bool IsAUWrapperHost();
  // Editor MIDI, on the main thread: queued for the worker thread.
  void SendMidiFromEditor(uint8_t status, uint8_t data1, uint8_t data2) override;
  // Called by the model when the synthesizer's mode changes.
  void ResetBankSelectState(int32_t mode) override;
  // ISetupPluginInfo: the standalone host and the AU wrapper take no MIDI from the plug-in (known
  // once Init has detected the host).
  bool IsStandaloneOrWrapperHost() const override { return host_.standalone || host_.auWrapper; }

  bool IsInitialised() const { return initialised_; }
  // Main thread: the instance has been used (see above); it owns the lock, or stays offline.
  bool IsUsed() const { return used_; }
  bool IsOffline() const { return used_ && !lock_.IsOwned(); }
  // Main thread, posted when the editor of an offline instance opens: a box that says so; its
  // Retry takes the lock and connects when the other instance has gone, else asks again.
  void OfferRetry();
  // Main thread: the model, made now when the host has not needed it yet; null when it cannot be.
  Q52730::IRemoteSynth* Model();
  bool IsBypassed() const { return bypassed_.load(std::memory_order_relaxed); }
  Q52730::IRemoteSynth* GetModel() const { return model_; }
  Q52730VstEditor* GetEditorObject() const { return editorObject_; }
  CMidiFifo* GetHostInQueue() const { return hostIn_; }
  CMidiFifo* GetWorkerQueue() const { return worker_; }
  CMidiFifo* GetToHostQueue() const { return toHost_; }
  const CBankSelectState& GetBankSelectState() const { return bankSelect_; }
  const CInstanceLock& GetInstanceLock() const { return lock_; }
  int32_t GetSkipAfterSetChunk() const { return skipAfterSetChunk_; }
  int32_t GetSkipAfterGetChunk() const { return skipAfterGetChunk_; }
  bool GetSendMidiToHost() const { return sendMidiToHost_.load(std::memory_order_relaxed); }
  int32_t GetRealtimeValue() const { return realtimeValue_; }

  // IXThreadProc: the worker thread.
  void* ThreadProc() override;
  virtual void TestCancel() {}

  // AudioEffect / AudioEffectX.
  VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override;
  void setParameter(VstInt32 index, float value) override;
  float getParameter(VstInt32 index) override;
  void getParameterLabel(VstInt32 index, char* label) override;
  void getParameterDisplay(VstInt32 index, char* text) override;
  void getParameterName(VstInt32 index, char* text) override;
  VstInt32 getProgram() override;
  void setProgram(VstInt32 program) override;
  void setProgramName(char* name) override;
  void getProgramName(char* name) override;
  bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
  VstInt32 getChunk(void** data, bool isPreset) override;
  VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) override;
  VstInt32 processEvents(VstEvents* events) override;
  void process(float** inputs, float** outputs, VstInt32 sampleFrames) override;
  void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
  bool setBypass(bool onOff) override;
  bool getEffectName(char* name) override;
  bool getVendorString(char* text) override;
  bool getProductString(char* text) override;
  VstInt32 getVendorVersion() override;
  VstInt32 canDo(char* text) override;
  bool keysRequired() override;
  VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) override;
  void suspend() override;
  void resume() override;
  VstPlugCategory getPlugCategory() override;
  bool getInputProperties(VstInt32 index, VstPinProperties* properties) override;
  bool getOutputProperties(VstInt32 index, VstPinProperties* properties) override;
  // While the message thread serves a host call, the callback runs on the host thread that
  // waits for it; anywhere else on the calling thread.
  VstIntPtr callHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.0f) override;

  // Q52730::IRemoteSynthSink.
  // A finished connect has replaced the image: the host reads the programs' names again.
  void OnConnectionChanged(Q52730::IRemoteSynth*, bool connected, bool) override {
    if (connected) updateDisplay();
  }
  void OnNotifyType5(Q52730::IRemoteSynth*, const uint8_t*) override {}
  void OnMasterVolumeChanged(Q52730::IRemoteSynth*, int32_t) override {}
  void OnModeChanged(Q52730::IRemoteSynth*, int32_t) override { updateDisplay(); }
  void OnCurrentSoundChanged(Q52730::IRemoteSynth*, const uint8_t*) override { updateDisplay(); }
  void OnDataReceived(Q52730::IRemoteSynth*, int32_t, const uint8_t*) override { updateDisplay(); }
  void OnPreviewStateChanged(Q52730::IRemoteSynth*, bool) override {}
  void OnNotifyType12(Q52730::IRemoteSynth*, int32_t) override {}
  void OnNotifyType13(Q52730::IRemoteSynth*) override {}
  void OnNotifyType14(Q52730::IRemoteSynth*, bool) override {}
  void OnRunningChanged(Q52730::IRemoteSynth*, bool) override {}
  void OnAutomationParamChanged(Q52730::IRemoteSynth*, int32_t) override {}

  // Q52730::IRTMIDISink.
  void OnRealtimeMIDI(Q52730::IRemoteSynth* sender, const uint8_t* bytes, int32_t length) override;
  void SetSendMidiToHost(bool send) override { sendMidiToHost_.store(send, std::memory_order_relaxed); }
  void SetRealtimeValue(int32_t value) override { realtimeValue_ = value; }

  // IAsyncDispatchHandler.
  void OnAsyncTimer(uint32_t) override {}
  void OnAsyncEvent(uint32_t code, int32_t param) override;

 private:
  void Terminate();
  // Any thread, never waiting: the instance is used; the message thread follows up.
  void RequestUse();
  // Message thread: what the first use does (once).
  void Use();
  // Message thread: takes the lock and posts the connect; false when another instance has it.
  bool GoOnline();

  // effClose: deletes the instance on the message thread (see the definition for when).
  void Close();
  void StopWorker();
  // effIdle and effEditIdle, on the host's thread: an update the message thread told the host
  // of is told again from here, once.
  void UpdateDisplayOnHostThread();
  void DrainHostIn();
  void DrainWorker();
  void DrainToHost();
  void Forward(Q52730::IRemoteSynth& model, const CMidiEvent& event);
  // Runs fn on the message thread (at once when already there), after the parameters that wait.
  template <typename F>
  void OnMessageThread(F&& fn) {
    loop_->Call([&] {
      ApplyPendingParameters();
      fn();
    });
  }
  // Message thread. True when the host call being served, made from the owner thread or not,
  // runs under other work of the thread (a modal loop, a pump inside a task).
  bool UnderNestedWork(bool fromOwner) const;
  // Message thread.
  void ApplyPendingParameters();
  void ApplyParameter(VstInt32 index, float value);
  float ReadParameter(VstInt32 index);

  plimb2::RunLoop* const loop_;
  plimb2::RunLoop::TargetId target_ = 0;  // the pump hook and the queued program changes
  // Host parameters: the last value known (what an audio thread reads), and values set from
  // other threads that the message thread has not applied yet (bit i: parameter i waits).
  std::atomic<float> knownParams_[kNumParams] = {};
  std::atomic<float> waitingParams_[kNumParams] = {};
  std::atomic<uint32_t> waitingMask_{0};
  // What getChunk hands the host, valid until the next getChunk of the same kind; the capacity
  // is kept, so a host that saves often neither reallocates nor zero-fills.
  std::vector<uint8_t> presetChunk_;
  std::vector<uint8_t> bankChunk_;
  bool isSynth_ = false;
  bool initialised_ = false;
  std::atomic<bool> closing_{false};  // effClose waits while the modal work unwinds
  std::atomic<bool> bypassed_{false};
  std::atomic<bool> sendMidiToHost_{false};
  int32_t realtimeValue_ = 0;
  CInstanceLock lock_;
  Q52730::IRemoteSynth* model_ = nullptr;  // message thread
  // The model as the audio and worker threads see it: set once it is ready, cleared before it goes.
  std::atomic<Q52730::IRemoteSynth*> sharedModel_{nullptr};
  // The model while its connect runs, for effClose's cancel from a host thread.
  std::atomic<Q52730::IRemoteSynth*> connecting_{nullptr};
  std::atomic<bool> useRequested_{false};
  std::atomic<bool> displayChanged_{false};  // an update told from the message thread
  bool used_ = false;
  bool modelTried_ = false;
  bool retryShown_ = false;
  IAsyncDispatch* dispatch_ = nullptr;
  int64_t blockStart_ = 0;
  CMidiFifo* hostIn_ = nullptr;
  CMidiFifo* worker_ = nullptr;
  CMidiFifo* toHost_ = nullptr;
  // Events pushed and not yet popped, so that an idle audio block takes no ring lock.
  std::atomic<int> hostInPending_{0};
  std::atomic<int> toHostPending_{0};
  CBankSelectState bankSelect_;
  CXEvent workerEvent_;
  CXThread workerThread_;
  std::atomic<bool> workerRunning_{false};
  HostTraits host_;
  std::atomic<bool> hostDetected_{false};
  int32_t skipAfterSetChunk_ = 0;
  int32_t skipAfterGetChunk_ = 0;
  Q52730VstEditor* editorObject_ = nullptr;
  bool acquiredBitmaps_ = false, acquiredLayouts_ = false, acquiredFonts_ = false;
  // The to-host event list, made once for a full ring so the audio thread never allocates.
  std::unique_ptr<VstMidiEvent[]> toHostEvents_;
  std::unique_ptr<uint8_t[]> toHostList_;
};

// The factory behind VSTPluginMain: asks the host's version (0: no plug-in), then creates and
// initialises the plug-in object. Null when the host gets no plug-in.
AEffect* Q52730VstMain(audioMasterCallback audioMaster);
