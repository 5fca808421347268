#include "plugin/Q52730Vst.h"

#include <pthread.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <new>
#include <istream>
#include <ostream>
#include <string>
#include <thread>

#include "editor/FirstFrameImages.h"
#include "editor/Q52730VstEditor.h"
#include "files/ChunkBuffer.h"
#include "link/LinkPause.h"
#include "link/synth/SharedDataWarmUp.h"
#include "model/ProcessGlobals.h"
#include "platform/mainloop/Clock.h"
#include "platform/mainloop/MessageThread.h"
#include "platform/mainloop/RunLoop.h"
#include "platform/x11/CairoLoadable.h"
#include "plugin/ModelAccess.h"
#include "plugin/ParameterMapping.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/FontRegistry.h"
#include "toolkit/GsvMessageBox.h"
#include "toolkit/LayoutTable.h"

namespace {

constexpr int32_t kSequencerMode = 4;
constexpr int32_t kFavoritesMode = 8;
constexpr int32_t kEditorSource = 4;
constexpr int32_t kHostSource = 6;
constexpr int kParamTextChars = 16;
constexpr int kProgramNameChars = 24;
constexpr uint32_t kConnectEvent = 1;
constexpr int kOkCancel = 1;
constexpr int kOk = 1;
constexpr const char kOfflineText[] =
    "Another instance of the editor is running: this one stays offline and talks to no MIDI port.\n\n"
    "Close the other instance, then choose OK to connect this one.\n\nRetry?";
constexpr const char kLockFaultText[] =
    "The editor's instance lock cannot be taken: its folder or file cannot be used. This one stays offline and "
    "talks to no MIDI port.\n\nRetry?";

// Preset chunk kind by the image's mode 0 to 8.
constexpr int32_t kPresetChunkKind[] = {9, 0, 8, 0, 10, 0, 0, 0, 24};
constexpr int32_t kBankChunkKind = 2;

const char* const kCanDo[] = {"Q52730",           "sendVstEvents",       "sendVstMidiEvent",
                              "receiveVstEvents", "receiveVstMidiEvent", "receiveVstTimeInfo"};

Q52730Vst::ModelFactory gModelFactory = nullptr;

// Runs make (the process's first model, when warm) beside a thread that builds the process-wide
// data a model reads; the thread is joined before the result is returned. Once per process.
template <class Make>
auto BesideSharedDataWarmUp(bool warm, Make&& make) {
  static std::atomic<bool> started{false};
  std::jthread helper;
  if (warm && !started.exchange(true))
    helper = std::jthread([] {
      pthread_setname_np(pthread_self(), "plimb2-warm");
      Q52730::WarmSharedModelData(0);  // the variant every model has today
    });
  return make();
}

// Set on a thread once it has run the audio callbacks: such a thread never waits for the
// message thread.
thread_local bool tAudioThread = false;

// Host calls answered on the calling thread: they read only constants, flags or the audio path.
constexpr VstInt32 kAnsweredOnCallingThread[] = {
    effProcessEvents,    effSetBypass,        effMainsChanged,       effSetSampleRate,
    effSetBlockSize,     effIdle,             effCanDo,              effGetEffectName,
    effGetVendorString,  effGetProductString, effGetVendorVersion,   effGetPlugCategory,
    effGetVstVersion,    effKeysRequired,     effGetInputProperties, effGetOutputProperties,
    effIdentify,         effGetTailSize,      effStartProcess,       effStopProcess,
    effSetProcessPrecision, effGetNumMidiInputChannels, effGetNumMidiOutputChannels, effCanBeAutomated,
};

bool AnsweredOnCallingThread(VstInt32 opcode) {
  return std::find(std::begin(kAnsweredOnCallingThread), std::end(kAnsweredOnCallingThread), opcode) !=
         std::end(kAnsweredOnCallingThread);
}

// Empties out and copies at most `chars` characters of text into it.
void CopyText(char* out, const std::string& text, int chars) {
  size_t n = std::min(text.size(), static_cast<size_t>(chars));
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}

// Runs one teardown step; a failing step never stops the ones after it.
template <typename Step>
void RunStep(Step&& step) {
  try {
    step();
  } catch (...) {
  }
}

}  // namespace

void Q52730Vst::SetModelFactoryForTesting(ModelFactory factory) { gModelFactory = factory; }

Q52730Vst::Q52730Vst(audioMasterCallback master)
    : AudioEffectX(master, kNumPrograms, kNumParams), loop_(&plimb2::RunLoop::Main()) {
  bankSelect_.ResetAll();
  isSynth_ = true;
}

Q52730Vst::~Q52730Vst() {
  Terminate();
  if (GetPluginInstance() == this) SetPluginInstance(nullptr);
  workerThread_.Stop();
  workerEvent_.Destroy();
  lock_.Release();
}

bool Q52730Vst::Init() {
  bypassed_ = false;
  sendMidiToHost_ = false;

  // Both cost nothing yet (the repository finds the bundle, images load when asked for); the
  // fonts, which load their images, come at the first use.
  if (!(acquiredBitmaps_ = CBitmapRepository::Acquire())) return false;
  if (!(acquiredLayouts_ = CLayoutTable::Acquire())) return false;

  DetectHost();
#ifdef PLIMB2_TEST_HOOKS
  // Test builds: the link's fixed pauses scaled (the plug-in tests against a simulator).
  if (const char* text = std::getenv("PLIMB2_TEST_PAUSE_SCALE")) {
    double scale = 1.0;
    std::from_chars(text, text + std::strlen(text), scale);  // the host's locale plays no part
    linkpause::SetScale(scale);
  }
#endif

  isSynth(true);
  setNumInputs(0);
  setNumOutputs(2);
  canMono(true);
  canProcessReplacing(true);
  programsAreChunks(true);
  setUniqueID(kUniqueId);

  hostIn_ = new CMidiFifo(kQueueCapacity);
  worker_ = new CMidiFifo(kQueueCapacity);
  toHost_ = new CMidiFifo(kQueueCapacity);
  toHostEvents_.reset(new VstMidiEvent[kQueueCapacity]);
  toHostList_.reset(new uint8_t[offsetof(VstEvents, events) + sizeof(VstEvent*) * kQueueCapacity]);
  new (toHostList_.get()) VstEvents{};

  bankSelect_.ResetAll();

  dispatch_ = CreateAsyncDispatch();
  // Parameters set from other threads are applied at the loop's next pump.
  target_ = loop_->NewTarget();
  loop_->AddPumpHook(target_, [this] { ApplyPendingParameters(); });

  workerEvent_.Init();
  workerEvent_.Reset();
  workerRunning_ = true;
  workerThread_.Start(this);

  bool result = false;
  editorObject_ = new Q52730VstEditor(this, nullptr);  // the model comes when it is made
  setEditor(editorObject_);
  if (editorObject_->Init()) {
    suspend();
    result = true;
  }

  initialised_ = true;
  return result;
}

Q52730::IRemoteSynth* Q52730Vst::Model() {
  if (model_ || modelTried_ || !initialised_) return model_;
  modelTried_ = true;
  model_ = (gModelFactory ? gModelFactory : CreateRemoteSynth)(this);
  if (!model_) return nullptr;
  model_->AddSink(this);
  model_->SetRTMIDISink(this);
  if (editorObject_) editorObject_->AttachModel(model_);
  for (VstInt32 i = 0; i < kNumParams; ++i) ReadParameter(i);  // what an audio thread reads until they change
  sharedModel_.store(model_, std::memory_order_release);
  return model_;
}

void Q52730Vst::RequestUse() {
  if (useRequested_.exchange(true, std::memory_order_acq_rel) || !target_) return;
  loop_->Post(target_, [this] { Use(); });
}

void Q52730Vst::Use() {
  if (used_ || !initialised_) return;
  // Without the drawing library nothing could show: the instance stays unused (said once).
  if (!plimb2::x11::CairoLoadable()) return;
  used_ = true;
  useRequested_.store(true, std::memory_order_release);
  // The first frame's images decode on a worker from the first use on (the host's
  // effMainsChanged(1) comes before its first effEditOpen, if it comes); the model first, then
  // the fonts, so that the worker is ahead of the fonts' images.
  if (CBitmapRepository* images = CBitmapRepository::GetInstance()) images->Prefetch(FirstFrameImages());
  Q52730::IRemoteSynth* const model = BesideSharedDataWarmUp(!gModelFactory && !model_, [this] { return Model(); });
  if (!acquiredFonts_) acquiredFonts_ = CFontRegistry::Acquire();
  if (!model || GoOnline()) return;
  if (lock_.OwnedElsewhere())
    std::fprintf(stderr, "%s: another instance of the editor is running; this one stays offline.\n", kEffectName);
  else
    std::fprintf(stderr, "%s: the instance lock cannot be taken; this one stays offline.\n", kEffectName);
}

bool Q52730Vst::GoOnline() {
  if (!lock_.Acquire()) return false;
  SetPluginInstance(this);
  // The connect runs from the run loop after the host call; effClose cancels it from now on.
  connecting_.store(model_, std::memory_order_release);
  dispatch_->Post(this, kConnectEvent, 0, true);
  return true;
}

void Q52730Vst::OfferRetry() {
  if (retryShown_ || !IsOffline()) return;
  retryShown_ = true;
  const std::string title = GetApplicationTitle(host_.standalone);
  bool endedByAnother = false;
  // A box the host's effClose of this instance ends (its modal loop is aborted) answers Cancel.
  while (IsOffline() && !closing_.load(std::memory_order_acquire)) {
    const int answer = GsvMessageBox(lock_.OwnedElsewhere() ? kOfflineText : kLockFaultText, title.c_str(),
                                     editorObject_, kOkCancel, 0);
    if (answer == kOk) {
      if (GoOnline()) break;
      continue;
    }
    // Ended by another instance's effClose: it is asked again once that instance has gone.
    endedByAnother = answer < 0 && loop_->IsModalAborted() && !closing_.load(std::memory_order_acquire);
    break;
  }
  retryShown_ = false;
  if (endedByAnother && target_) loop_->PostOutermost(target_, [this] { OfferRetry(); });
}

void Q52730Vst::Terminate() {
  RunStep([&] { canProcessReplacing(false); });
  connecting_.store(nullptr, std::memory_order_release);
  if (target_) loop_->Purge(target_);
  target_ = 0;
  if (model_) {
    RunStep([&] { model_->Disconnect(); });
    RunStep([&] { model_->SetRTMIDISink(nullptr); });
    RunStep([&] { model_->RemoveSink(this); });
  }
  RunStep([&] { StopWorker(); });
  sharedModel_.store(nullptr, std::memory_order_release);
  RunStep([&] {
    delete dispatch_;
    dispatch_ = nullptr;
  });
  if (editorObject_) {
    RunStep([&] { editorObject_->Release(); });
    // Nothing uses the editor after Release; it goes with the plug-in.
    RunStep([&] {
      if (getEditor() == editorObject_) setEditor(nullptr);
      delete editorObject_;
    });
    editorObject_ = nullptr;
  }
  RunStep([&] {
    delete model_;
    model_ = nullptr;
  });
  RunStep([&] {
    delete hostIn_;
    delete worker_;
    delete toHost_;
    hostIn_ = worker_ = toHost_ = nullptr;
  });
  if (acquiredFonts_) RunStep([] { CFontRegistry::Release(); });
  if (acquiredLayouts_) RunStep([] { CLayoutTable::Release(); });
  if (acquiredBitmaps_) RunStep([] { CBitmapRepository::Release(); });
  acquiredFonts_ = acquiredLayouts_ = acquiredBitmaps_ = false;
  initialised_ = false;
}

void Q52730Vst::StopWorker() {
  if (!workerThread_.IsRunning()) return;
  workerRunning_ = false;
  workerEvent_.Signal();
  workerThread_.Stop();
  workerEvent_.Destroy();
}

// ---- host detection ----

void Q52730Vst::DetectHost() {
  if (hostDetected_.load(std::memory_order_acquire)) return;
  char product[kVstMaxProductStrLen] = {};
  getHostProductString(product);
  VstInt32 vendorVersion = getHostVendorVersion();
  host_ = DetectHostTraits(product, vendorVersion, kEffectName);
  if (!host_.standalone) SetCubaseHost(host_.cubase);
  hostDetected_.store(true, std::memory_order_release);
}

bool Q52730Vst::IsStandaloneHost() {
  DetectHost();
  return host_.standalone;
}

bool Q52730Vst::IsAUWrapperHost() {
  DetectHost();
  return host_.auWrapper;
}

void Q52730Vst::OnAsyncEvent(uint32_t code, int32_t) {
  if (code != kConnectEvent) return;
  try {
    if (model_ && lock_.IsOwned()) {
      DetectHost();
      model_->Connect(host_.standalone, true);
    }
  } catch (...) {
    std::puts("Exception at Q52730Vst::OnAsyncEvent()");
  }
  connecting_.store(nullptr, std::memory_order_release);
}

// ---- host calls and the message thread ----

VstIntPtr Q52730Vst::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  if (opcode == effClose) {
    Close();
    return 1;
  }
  if (opcode == effMainsChanged && value != 0) RequestUse();
  if ((opcode == effIdle || opcode == effEditIdle) && !tAudioThread) UpdateDisplayOnHostThread();
  if (AnsweredOnCallingThread(opcode)) return AudioEffectX::dispatcher(opcode, index, value, ptr, opt);
  if (opcode == effEditIdle && (!editorObject_ || editorObject_->UsesOwnIdleTimer())) return 0;
  if (opcode == effSetProgram && tAudioThread && !loop_->IsOwnerThread()) {
    const VstInt32 program = static_cast<VstInt32>(value);
    loop_->Post(target_, [this, program] {
      ApplyPendingParameters();
      setProgram(program);
    });
    return 0;
  }
  VstIntPtr result = 0;
  const bool fromOwner = loop_->IsOwnerThread();
  OnMessageThread([&] {
    // Closed inside nested work (a dialog's progress or alert, a busy wait that pumps), the
    // editor hides at once and its layers go once that work has unwound.
    if (opcode == effEditClose && editorObject_ && UnderNestedWork(fromOwner)) {
      editorObject_->CloseWhenOutermost();
      return;
    }
    CBitmapRepository* images = opcode == effEditOpen ? CBitmapRepository::GetInstance() : nullptr;
    if (opcode == effEditOpen) {
      if (!plimb2::x11::CairoLoadable()) return;  // no editor without the drawing library
      // The first frame's images decode beside the model's creation (Use); what the frame did
      // not take is freed once it is drawn.
      Use();
    }
    result = AudioEffectX::dispatcher(opcode, index, value, ptr, opt);
    if (images) images->EndPrefetch();
    // After the host call (the box is modal and the host waits for nothing), once the editor is
    // on screen: over a host window not yet placed, the box would open in the screen's corner.
    if (opcode == effEditOpen && IsOffline() && target_) {
      auto offer = [this] {
        if (target_) loop_->Post(target_, [this] { OfferRetry(); });
      };
      if (editorObject_)
        editorObject_->WhenOnScreen(offer);
      else
        offer();
    }
  });
  return result;
}

// The instance goes on the message thread once nothing of it runs there. Called while the
// thread is inside a modal loop or other nested work (a progress window of the connect, a
// message box), it cannot go at once: that work would resume in a deleted object. The modal
// loops are then ended, the work unwinds, and the outermost pump deletes the instance; a host
// thread waits for that, so the host may unload the library once effClose returns.
void Q52730Vst::Close() {
  // A connect running now, or posted, ends at once; Terminate's Disconnect restores what it set.
  if (Q52730::IRemoteSynth* connecting = connecting_.load(std::memory_order_acquire)) connecting->CancelConnect();
  plimb2::RunLoop* const loop = loop_;
  auto deleted = std::make_shared<std::promise<void>>();
  std::future<void> done = deleted->get_future();
  const bool fromOwner = loop->IsOwnerThread();
  bool deferred = false;
  loop->Call([this, loop, deleted, fromOwner, &deferred] {
    auto finish = [this, deleted] {
      close();
      delete this;
      deleted->set_value();
    };
    if (!UnderNestedWork(fromOwner)) {
      finish();
      return;
    }
    deferred = true;
    closing_.store(true, std::memory_order_release);
    loop->AbortModal();
    loop->PostOutermost(loop->NewTarget(), [loop, finish] {
      loop->ResumeModal();
      finish();
    });
  });
  // Closed from inside the thread's own work (a host callback), nothing can wait here: the
  // instance goes when that work is over, before the thread ends.
  if (deferred && !loop->IsOwnerThread()) done.wait();
  plimb2::MessageThread::Release();
}

// Handed over by a host thread, a call runs from the outermost pump at depth 1; on the thread
// itself, any pump on the stack may be running work of this instance.
bool Q52730Vst::UnderNestedWork(bool fromOwner) const {
  return !(loop_->PumpDepth() == 0 || (!fromOwner && loop_->PumpDepth() == 1));
}

VstIntPtr Q52730Vst::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  // A closing instance asks nothing of a host that is waiting in effClose.
  if (closing_.load(std::memory_order_acquire)) return 0;
  // Some hosts act on an update only on their own GUI thread: it is told again from there.
  if (opcode == audioMasterUpdateDisplay && loop_->IsOwnerThread())
    displayChanged_.store(true, std::memory_order_release);
  VstIntPtr result = 0;
  plimb2::RunLoop::OnCaller([&] { result = AudioEffectX::callHost(opcode, index, value, ptr, opt); });
  return result;
}

void Q52730Vst::UpdateDisplayOnHostThread() {
  if (loop_->IsOwnerThread() || !displayChanged_.exchange(false, std::memory_order_acq_rel)) return;
  if (!closing_.load(std::memory_order_acquire)) AudioEffectX::callHost(audioMasterUpdateDisplay);
}

void Q52730Vst::suspend() {}

void Q52730Vst::resume() { wantEvents(1); }

// ---- parameters ----

void Q52730Vst::setParameter(VstInt32 index, float value) {
  if (index < 0 || index >= kNumParams) return;
  knownParams_[index].store(value, std::memory_order_relaxed);
  if (loop_->IsOwnerThread()) {
    ApplyPendingParameters();
    ApplyParameter(index, value);
    return;
  }
  // Never waits: the message thread applies the latest value at its next pump, and before any
  // later host call.
  waitingParams_[index].store(value, std::memory_order_relaxed);
  waitingMask_.fetch_or(1u << index, std::memory_order_release);
  loop_->Wake();
}

float Q52730Vst::getParameter(VstInt32 index) {
  if (index < 0 || index >= kNumParams) return 0.0f;
  if (tAudioThread && !loop_->IsOwnerThread()) return knownParams_[index].load(std::memory_order_relaxed);
  float result = 0.0f;
  OnMessageThread([&] {
    Model();
    result = ReadParameter(index);
  });
  return result;
}

void Q52730Vst::ApplyPendingParameters() {
  uint32_t waiting = waitingMask_.exchange(0, std::memory_order_acquire);
  for (VstInt32 i = 0; waiting != 0; ++i, waiting >>= 1)
    if (waiting & 1u) ApplyParameter(i, waitingParams_[i].load(std::memory_order_relaxed));
}

void Q52730Vst::ApplyParameter(VstInt32 index, float value) {
  if (!Model()) return;
  ModelAccess::AutomationRow row;
  if (!ModelAccess::GetAutomationRow(*model_, index, row)) return;
  int32_t count = row.maximum - row.minimum + 1;
  int32_t v = NormalizedToValue(count, row.minimum, value);
  if (v != ModelAccess::GetAutomationValue(*model_, row.id)) ModelAccess::SetAutomationValue(*model_, row.id, v);
  ReadParameter(index);  // the value known from now on
}

float Q52730Vst::ReadParameter(VstInt32 index) {
  if (!model_) return 0.0f;
  ModelAccess::AutomationRow row;
  if (!ModelAccess::GetAutomationRow(*model_, index, row)) return 0.0f;
  int32_t count = row.maximum - row.minimum + 1;
  float value = ValueToNormalized(ModelAccess::GetAutomationValue(*model_, row.id), count, row.minimum);
  knownParams_[index].store(value, std::memory_order_relaxed);
  return value;
}

void Q52730Vst::getParameterName(VstInt32 index, char* text) {
  if (!text) return;
  text[0] = 0;  // a host reads the buffer whatever the answer
  ModelAccess::AutomationRow row;
  if (!Model() || !ModelAccess::GetAutomationRow(*model_, index, row)) return;
  CopyText(text, row.name, kParamTextChars);
}

void Q52730Vst::getParameterLabel(VstInt32 index, char* label) {
  if (!label) return;
  label[0] = 0;  // a host reads the buffer whatever the answer
  ModelAccess::AutomationRow row;
  if (!Model() || !ModelAccess::GetAutomationRow(*model_, index, row)) return;
  CopyText(label, row.label, kParamTextChars);
}

void Q52730Vst::getParameterDisplay(VstInt32 index, char* text) {
  if (!text) return;
  text[0] = 0;  // a host reads the buffer whatever the answer
  ModelAccess::AutomationRow row;
  if (!Model() || !ModelAccess::GetAutomationRow(*model_, index, row)) return;
  CopyText(text, ModelAccess::GetAutomationValueText(*model_, row.id), kParamTextChars);
}

// ---- programs ----

VstInt32 Q52730Vst::getProgram() { return Model() ? model_->GetCurrentBankIndex().number : 0; }

void Q52730Vst::setProgram(VstInt32 program) {
  if (!Model()) return;
  if (skipAfterSetChunk_ > 0) {
    --skipAfterSetChunk_;
    return;
  }
  if (skipAfterGetChunk_ > 0) {
    --skipAfterGetChunk_;
    return;
  }
  if (model_->GetMode() == kSequencerMode && model_->IsSequencerRunning()) return;
  if (model_->IsTransferring()) return;
  curProgram = program;
  Q52730::SoundRef sound = model_->GetCurrentBankIndex();
  // The program getProgram names: a host selecting it again asks for no program change, and the
  // edit buffer (a restored project's, the musician's edit) stays.
  if (sound.number == static_cast<uint8_t>(program & 0xFF)) return;
  sound.number = static_cast<uint8_t>(program & 0xFF);
  model_->SelectSound(sound);
}

void Q52730Vst::setProgramName(char*) {}

void Q52730Vst::getProgramName(char* name) {
  if (!name) return;
  name[0] = 0;
  if (!Model()) return;
  // A bank chunk that waits for the sync: the names it leaves, not the image's of now.
  std::string waiting;
  bool exists = false;
  if (model_->GetWaitingSoundName(-1, waiting, exists)) {
    CopyText(name, waiting, kProgramNameChars);
    return;
  }
  int32_t mode = model_->GetLinkMode();
  if (mode == kFavoritesMode) {
    CopyText(name, ModelAccess::GetCurrentFavoriteSoundName(*model_), kProgramNameChars);
    return;
  }
  Q52730::SoundRef current = model_->GetCurrentBankIndex();
  std::string text;
  if (ModelAccess::GetSoundName(*model_, mode, current.bank, current.number, text))
    CopyText(name, text, kProgramNameChars);
}

bool Q52730Vst::getProgramNameIndexed(VstInt32, VstInt32 index, char* text) {
  if (!text) return false;
  text[0] = 0;
  if (!Model()) return false;
  std::string waiting;
  bool exists = false;
  if (model_->GetWaitingSoundName(index, waiting, exists)) {
    if (exists) CopyText(text, waiting, kProgramNameChars);
    return exists;
  }
  int32_t mode = model_->GetLinkMode();
  if (mode == kFavoritesMode) {
    CopyText(text, ModelAccess::GetFavoriteSoundName(*model_, index), kProgramNameChars);
    return true;
  }
  std::string name;
  if (!ModelAccess::GetSoundName(*model_, mode, model_->GetCurrentBankIndex().bank, index, name)) return false;
  CopyText(text, name, kProgramNameChars);
  return true;
}

// ---- chunks ----

VstInt32 Q52730Vst::getChunk(void** data, bool isPreset) {
  if (!Model()) return 0;
  std::vector<uint8_t>& chunk = isPreset ? presetChunk_ : bankChunk_;
  int32_t kind = kBankChunkKind;
  if (isPreset) {
    int32_t mode = model_->GetMode();
    kind = mode >= 0 && mode <= 8 ? kPresetChunkKind[mode] : 0;
  }
  // Written straight into the buffer of this kind, which keeps its capacity from call to call.
  bool saved = false;
  {
    Q52730::CChunkOutBuffer buffer(chunk);
    std::ostream stream(&buffer);
    saved = model_->SaveToStream(stream, kind, 0) && stream.good();
  }
  if (!saved || chunk.empty() || chunk.size() > static_cast<size_t>(INT32_MAX)) {
    // No chunk: the host gets an empty buffer.
    chunk.clear();
    static uint8_t empty = 0;
    *data = &empty;
    return 0;
  }
  *data = chunk.data();
  skipAfterGetChunk_ = host_.skipAfterGetChunk;
  return static_cast<VstInt32>(chunk.size());
}

VstInt32 Q52730Vst::setChunk(void* data, VstInt32 byteSize, bool isPreset) {
  if (!Model()) return 0;
  // Nothing to read: refused rather than dereferenced.
  if (!data || byteSize <= 0) return 0;
  // The host's bytes are read in place; they stay the host's. While the sequencer runs in
  // sequencer mode the model keeps the chunk until it stops.
  Q52730::CSpanInBuffer buffer(static_cast<const uint8_t*>(data), static_cast<size_t>(byteSize));
  std::istream stream(&buffer);
  DetectHost();
  // A chunk the model cannot read changes nothing, and the host is told so.
  if (!model_->LoadFromStream(stream, isPreset, false)) return 0;
  skipAfterSetChunk_ = host_.skipAfterSetChunk;
  return 1;
}

// ---- names and capabilities ----

bool Q52730Vst::getEffectName(char* name) {
  CopyText(name, kEffectName, kVstMaxEffectNameLen - 1);
  return true;
}

bool Q52730Vst::getVendorString(char* text) {
  CopyText(text, kVendor, kVstMaxVendorStrLen - 1);
  return true;
}

bool Q52730Vst::getProductString(char* text) {
  DetectHost();
  CopyText(text, host_.standalone ? kStandaloneHostProduct : kEffectName, kVstMaxProductStrLen - 1);
  return true;
}

VstInt32 Q52730Vst::getVendorVersion() { return kVendorVersion; }

VstIntPtr Q52730Vst::vendorSpecific(VstInt32, VstIntPtr, void*, float) { return 0; }

VstInt32 Q52730Vst::canDo(char* text) {
  if (!text) return 0;
  for (const char* known : kCanDo)
    if (std::strcmp(text, known) == 0) return 1;
  return 0;
}

bool Q52730Vst::keysRequired() { return true; }

VstPlugCategory Q52730Vst::getPlugCategory() { return isSynth_ ? kPlugCategSynth : kPlugCategEffect; }

bool Q52730Vst::getInputProperties(VstInt32 index, VstPinProperties* properties) {
  if (index < 0 || index >= cEffect.numInputs) return false;
  // Hosts built on short pin records pass 80 bytes: write only label and flags.
  std::memset(properties->label, 0, sizeof properties->label);
  std::strcpy(properties->label, kEffectName);
  properties->flags = index < 2 ? (kVstPinIsActive | kVstPinIsStereo) : kVstPinIsActive;
  return true;
}

bool Q52730Vst::getOutputProperties(VstInt32 index, VstPinProperties* properties) {
  if (index < 0 || index >= cEffect.numOutputs) return false;
  std::memset(properties->label, 0, sizeof properties->label);
  std::strcpy(properties->label, kEffectName);
  properties->flags = index < 2 ? (kVstPinIsActive | kVstPinIsStereo) : kVstPinIsActive;
  return true;
}

bool Q52730Vst::setBypass(bool onOff) {
  bypassed_.store(onOff, std::memory_order_relaxed);
  return false;
}

// ---- MIDI ----

VstInt32 Q52730Vst::processEvents(VstEvents* events) {
  tAudioThread = true;
  if (!useRequested_.load(std::memory_order_relaxed)) RequestUse();
  if (!hostIn_) return 1;
  VstEvent** list = events->events;
  for (VstInt32 i = 0; i < events->numEvents; ++i) {
    const VstEvent* e = list[i];
    if (!e || e->type != kVstMidiType || IsBypassed()) continue;
    const auto* m = reinterpret_cast<const VstMidiEvent*>(e);
    if (hostIn_->Push(static_cast<uint8_t>(m->midiData[0]), static_cast<uint8_t>(m->midiData[1]),
                      static_cast<uint8_t>(m->midiData[2]), m->deltaFrames))
      hostInPending_.fetch_add(1, std::memory_order_release);
  }
  return 1;
}

void Q52730Vst::process(float**, float**, VstInt32) {
  tAudioThread = true;
  if (!useRequested_.load(std::memory_order_relaxed)) RequestUse();
  blockStart_ = plimb2::MonotonicMicros();
}

void Q52730Vst::processReplacing(float**, float** outputs, VstInt32 sampleFrames) {
  tAudioThread = true;
  if (!useRequested_.load(std::memory_order_relaxed)) RequestUse();
  // The block's time only stamps forwarded events; an idle block skips the clock and the rings.
  if (hostInPending_.load(std::memory_order_acquire) > 0) {
    blockStart_ = plimb2::MonotonicMicros();
    DrainHostIn();
  }
  if (outputs && sampleFrames > 0) {
    for (int ch = 0; ch < 2; ++ch)
      if (outputs[ch]) std::memset(outputs[ch], 0, sizeof(float) * static_cast<size_t>(sampleFrames));
  }
  if (toHostPending_.load(std::memory_order_acquire) > 0) DrainToHost();
}

void Q52730Vst::DrainHostIn() {
  Q52730::IRemoteSynth* model = sharedModel_.load(std::memory_order_acquire);
  if (!hostIn_ || !model) return;
  int taken = 0;
  CMidiEvent event;
  // About half of what is queued per block; the rest waits for the next one.
  while (hostIn_->Pop(event)) {
    hostInPending_.fetch_sub(1, std::memory_order_relaxed);
    ++taken;
    HostEventRoute route = RouteHostEvent(event, *model, bankSelect_);
    if (route == HostEventRoute::kEndOfBlock) return;
    if (route == HostEventRoute::kForward) Forward(*model, event);
    if (taken >= hostIn_->Count()) return;
  }
}

void Q52730Vst::Forward(Q52730::IRemoteSynth& model, const CMidiEvent& event) {
  uint8_t bytes[3] = {event.status, event.data1, event.data2};
  float offset = static_cast<float>(event.value) * 1000000.0f / sampleRate;
  int64_t stamp = blockStart_ + static_cast<int64_t>(offset);
  model.SendMIDITimed(stamp, bytes, MidiMessageLength(event.status), kHostSource);
  if (editorObject_) editorObject_->PostMidiEvent(event.status, event.data1, event.data2);
}

void Q52730Vst::DrainToHost() {
  if (!toHost_) return;
  int n = toHost_->Count();
  if (n <= 0) return;
  auto* list = reinterpret_cast<VstEvents*>(toHostList_.get());
  VstEvent** slots = list->events;
  int kept = 0;
  CMidiEvent event;
  for (int i = 0; i < n && toHost_->Pop(event); ++i) {
    toHostPending_.fetch_sub(1, std::memory_order_relaxed);
    if (event.status >= 0xF0) continue;
    VstMidiEvent& m = toHostEvents_[kept];
    std::memset(&m, 0, sizeof m);
    m.type = kVstMidiType;
    m.byteSize = sizeof(VstMidiEvent);
    m.deltaFrames = 0;
    m.flags = kVstMidiEventIsRealtime;
    m.midiData[0] = static_cast<char>(event.status);
    m.midiData[1] = static_cast<char>(event.data1);
    m.midiData[2] = static_cast<char>(event.data2);
    slots[kept++] = reinterpret_cast<VstEvent*>(&m);
  }
  if (kept == 0) return;
  list->numEvents = kept;
  list->reserved = 0;
  sendVstEventsToHost(list);
}

void Q52730Vst::SendMidiFromEditor(uint8_t status, uint8_t data1, uint8_t data2) {
  if (IsBypassed() || !worker_) return;
  worker_->Push(status, data1, data2, 0);
  workerEvent_.Signal();
}

void* Q52730Vst::ThreadProc() {
  while (workerRunning_) {
    TestCancel();
    workerEvent_.Wait(CXEvent::kInfinite);
    if (!workerRunning_) break;
    DrainWorker();
  }
  return nullptr;
}

void Q52730Vst::DrainWorker() {
  if (!worker_) return;
  int n = worker_->Count();
  CMidiEvent event;
  for (int i = 0; i < n && worker_->Pop(event); ++i) {
    uint8_t bytes[3] = {event.status, event.data1, event.data2};
    if (Q52730::IRemoteSynth* model = sharedModel_.load(std::memory_order_acquire))
      model->SendMIDITimed(plimb2::MonotonicMicros(), bytes, MidiMessageLength(event.status), kEditorSource);
    if (editorObject_) editorObject_->PostMidiEvent(event.status, event.data1, event.data2);
  }
}

void Q52730Vst::OnRealtimeMIDI(Q52730::IRemoteSynth*, const uint8_t* bytes, int32_t length) {
  if (IsBypassed() || !bytes || length <= 0) return;
  Q52730VstEditor* editor = GetEditorInstance();
  if (host_.standalone && !editor) return;
  uint8_t message[3] = {0, 0, 0};
  std::memcpy(message, bytes, static_cast<size_t>(std::min<int32_t>(length, 3)));
  if (message[0] < 0xF0 && GetSendMidiToHost() && toHost_ && toHost_->Push(message[0], message[1], message[2], 0))
    toHostPending_.fetch_add(1, std::memory_order_release);
  if (editor) editor->PostMidiEvent(message[0], message[1], message[2]);
}

void Q52730Vst::ResetBankSelectState(int32_t mode) { bankSelect_.ResetForMode(mode); }

// ---- entry ----

AEffect* Q52730VstMain(audioMasterCallback audioMaster) {
  if (!audioMaster || audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
  // The instance lives on the message thread; it releases its use of the thread at effClose.
  plimb2::MessageThread::Acquire();
  AEffect* result = nullptr;
  plimb2::RunLoop::Main().Call([&] {
    Q52730Vst* effect = nullptr;
    try {
      effect = new Q52730Vst(audioMaster);
      if (effect->Init() && effect->getEditor()) {
        result = effect->getAeffect();
        return;
      }
    } catch (...) {
    }
    delete effect;
  });
  if (!result) plimb2::MessageThread::Release();
  return result;
}
