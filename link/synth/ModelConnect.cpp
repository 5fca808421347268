// Connect: the stored port pair or a search, the warm-up, Local Control, then the transmission
// of a pending host chunk or the resumable data sync, and the expansion check. Disconnect undoes
// Local Control before the ports close. Main thread.
#include <cstring>
#include <optional>
#include <string>

#include "link/LinkPause.h"
#include "link/synth/RemoteSynthImpl.h"
#include "link/synth/RetryQuestion.h"
#include "model/ProcessGlobals.h"
#include "toolkit/GsvMessageBox.h"

namespace Q52730 {
namespace img = image;

namespace {

constexpr const char kRescanText[] =
    "PLIMB2 Hardware is not found, or may be in very busy.\nRescan all the MIDI devices?";
constexpr int kOkCancel = 1;
constexpr int kOk = 1;
constexpr int32_t kLocalControlByte = 4946;  // of the global data; bit 0: the synthesizer's setting
constexpr uint8_t kLocalControl = 122;

// The sound mode folded to the link mode; -1 outside the sound modes.
int32_t Folded(int32_t mode) {
  return mode == 0 || mode == 1 ? 0 : mode == 2 || mode == 3 ? 2 : mode == 4 ? 4 : mode == 8 ? 8 : -1;
}

}  // namespace

int32_t CRemoteSynthImpl::ApplicationBox(const char* text, int type) {
  return GsvMessageBox(text, GetApplicationTitle(standalone_).c_str(), window_.window, type, 0);
}

void CRemoteSynthImpl::StorePortName(int32_t id, const std::string& name) {
  const std::string stored(ValueTextLong(SetupSection().GetValueText(id)));
  if (name.empty() || name == stored) return;
  SetupSection().SetValueTextEx(id, name.c_str(), kSetEdit, 0);
  SetupSection().SavePreference(id);
}

void CRemoteSynthImpl::SendLocalControl(int32_t value) {
  const uint8_t bytes[3] = {static_cast<uint8_t>(0xB0 | (link_->GetGlobalChannel() & 0x0F)), kLocalControl,
                            static_cast<uint8_t>(value)};
  // Out before the next step: at connect the data sync follows, at disconnect the ports close.
  link_->SendShortNow(bytes, 3);
}

bool CRemoteSynthImpl::FindSynth(bool standalone) {
  const std::string in(ValueTextLong(SetupSection().GetValueText(SetupId(kSetupMidiInName))));
  const std::string out(ValueTextLong(SetupSection().GetValueText(SetupId(kSetupMidiOutName))));
  if (!in.empty()) {
    if (link_->TryPortPair(this, standalone, in.c_str(), out.c_str())) return true;
    // The stored pair did not answer: a search only when the user asks for one.
    if (ConnectCancelled() || ApplicationBox(kRescanText, kOkCancel) != kOk) return false;
  }
  return !ConnectCancelled() && link_->SearchDevice(this, standalone);
}

void CRemoteSynthImpl::CancelConnect() {
  connectCancel_.store(true, std::memory_order_release);
  cancelWake_.Signal();
}

bool CRemoteSynthImpl::WarmUpPause(uint32_t ms) {
  return !ConnectCancelled() && linkpause::SleepUnlessWoken(cancelWake_, ms) && !ConnectCancelled();
}

bool CRemoteSynthImpl::Connect(bool standalone, bool synchronize) {
  if (IsConnected()) {
    Post(kNotifyConnection, (connectFinished_ ? 1 << 8 : 0) | 1);
    return true;
  }
  // Chunks the host sets meanwhile, and modes the instrument announces, wait for the end.
  ++stageLists_;
  struct End {
    CRemoteSynthImpl& model;
    ~End() {
      --model.stageLists_;
      model.AfterStageList();
    }
  } end{*this};
  // A cancel ends this connect, or one that comes before it; the connect after runs whole.
  struct CancelEnds {
    CRemoteSynthImpl& model;
    ~CancelEnds() {
      model.connectCancel_.store(false, std::memory_order_release);
      model.cancelWake_.Reset();
    }
  } cancelEnds{*this};
  if (ConnectCancelled()) return false;
  connected_.store(false, std::memory_order_release);
  NoteOriginContext();
  link_->SetOwnerWindow(&window_);
  const bool opened = link_->Open();
  connectFinished_ = true;
  standalone_ = standalone;
  if (!autoLoaded_ && !IsTransferring()) {
    ResetImage();
    // The host's preset stays, also when no instrument answers.
    if (!connectPreset_.empty()) LoadChunkNow(connectPreset_.data(), connectPreset_.size(), true);
    ProgramListsChanged();
    CombinationListsChanged();
  }

  if (!FindSynth(standalone)) {
    connected_.store(false, std::memory_order_release);
    NoteOriginContext();
    link_->ForceModeData();
    Post(kNotifyConnection, (connectFinished_ ? 1 << 8 : 0) | 0);
    if (opened) link_->Close();
    return false;
  }

  warmUp_.store(true, std::memory_order_release);
  connected_.store(true, std::memory_order_release);
  NoteOriginContext();
  if (IRTMIDISink* sink = rtSink_.load(std::memory_order_acquire))
    sink->SetSendMidiToHost(SetupOn(SetupId(kSetupPlugInMidiOut)));
  CMidiPortRecord output, input;
  link_->GetPortNames(&output, &input, nullptr, nullptr);
  StorePortName(SetupId(kSetupMidiInName), input.name);
  StorePortName(SetupId(kSetupMidiOutName), output.name);

  const int32_t e = standalone ? 1 : 2;
  busy_.fetch_add(1, std::memory_order_acq_rel);
  const bool warmedUp = PlayWarmUp(e) && WarmUpPause(10);
  busy_.fetch_sub(1, std::memory_order_acq_rel);
  if (warmedUp) {
    link_->SendFunction79(e);
    WarmUpPause(10);
  }
  warmUp_.store(false, std::memory_order_release);
  ApplyReceived();
  // Cancelled: the ports stay open until Disconnect, which restores what the warm-up changed.
  if (ConnectCancelled()) {
    if (opened) link_->Close();
    return false;
  }

  // Local Control: on in the standalone editor, off in a host when the setup asks for it; what
  // the synthesizer had comes back at disconnect.
  const bool localOn = image_[img::kGlobalOffset + kLocalControlByte] & 0x01;
  if (standalone) {
    if (!localOn) localControlRestore_ = 1;
    SendLocalControl(127);
  } else if (SetupOn(SetupId(kSetupAutoLocalCtrl))) {
    if (localOn) localControlRestore_ = 2;
    SendLocalControl(0);
  }

  if (synchronize) TransferAtConnect();
  if (ConnectCancelled()) {
    if (opened) link_->Close();
    return false;
  }
  ExPcmCheck();
  sections_.arpPattern->SyncFromGlobal();
  dispatch_->StartTimer(timerA_, kTimerAMs);
  Post(kNotifyConnection, (connectFinished_ ? 1 << 8 : 0) | (IsConnected() ? 1 : 0));
  OnAsyncTimer(timerA_);
  PublishState();
  if (opened) link_->Close();
  return true;
}

bool CRemoteSynthImpl::PlayWarmUp(int32_t e) {
  const uint8_t* records = image_.get() + img::kCurrentSoundRecordsOffset;
  const uint8_t programBank = records[0], programNumber = records[1];
  const uint8_t combiBank = records[8], combiNumber = records[9];
  const uint8_t multiBank = records[16], multiNumber = records[17];
  const uint8_t favorite = records[25];
  const int32_t imageMode = image_[img::kModeByteOffset];
  // Each step strictly after the one before; link errors do not stop the sequence, a cancel does.
  link_->SendFunction79(e);
  if (!WarmUpPause(10)) return false;
  link_->SendModeChange(6);
  if (!WarmUpPause(200)) return false;
  link_->SendFixedDrumKitMessage();
  if (!WarmUpPause(100)) return false;
  link_->SendFunction79(0);
  if (!WarmUpPause(10)) return false;
  {
    // A host chunk waiting to go out carries the project's global data: the instrument's fills
    // only what the project lacks.
    std::optional<FillOnly> fill;
    if (IsTransferring()) fill.emplace(*this);
    link_->RequestGlobal();
    ApplyReceived();
  }
  if (!WarmUpPause(100)) return false;
  link_->SendModeChange(4);
  if (!WarmUpPause(500)) return false;
  link_->SendProgramChange(multiBank, multiNumber);
  if (!WarmUpPause(1000)) return false;
  link_->SendModeChange(2);
  if (!WarmUpPause(200)) return false;
  link_->SendProgramChange(programBank > 9 ? programBank + 1 : programBank, programNumber);
  if (!WarmUpPause(500)) return false;
  link_->SendModeChange(0);
  if (!WarmUpPause(200)) return false;
  link_->SendProgramChange(combiBank, combiNumber);
  if (!WarmUpPause(100)) return false;
  link_->SendModeChange(8);
  if (!WarmUpPause(200)) return false;
  link_->SendParameterChange(8, 0, favorite);
  if (!WarmUpPause(300)) return false;
  link_->SendModeChange(imageMode);
  if (!WarmUpPause(200)) return false;
  return true;
}

LinkStatus CRemoteSynthImpl::TransferAtConnect() {
  LinkStatus f = linkstatus::kDone;
  if (IsTransferring()) return TransmitChunk();
  int32_t stage = 0;
  for (;;) {
    f = SyncStages("Synchronizing...", stage, true);
    if (!linkstatus::IsFailure(f) || link_->IsCancelled() || ConnectCancelled()) break;
    // Retry resumes at the stage that failed, keeping what arrived.
    if (ApplicationBox(RetryQuestion(f).c_str(), kOkCancel) != kOk) break;
  }
  if (!linkstatus::IsFailure(f) && !standalone_ && (image_[img::kGlobalOffset + kLocalControlByte] & 0x01) &&
      SetupOn(SetupId(kSetupAutoLocalCtrl))) {
    localControlRestore_ = 2;
    SendLocalControl(0);
  }
  return f;
}

void CRemoteSynthImpl::Disconnect() {
  // Never connected: nothing to undo at the instrument, and no pause.
  if (IsConnected()) {
    link_->SendFunction79(0);
    linkpause::Sleep(10);
    // Sent while the ports are still open.
    if (localControlRestore_ == 1) SendLocalControl(0);
    if (localControlRestore_ == 2) SendLocalControl(127);
  }
  connected_.store(false, std::memory_order_release);
  NoteOriginContext();
  link_->Disconnect();
  ApplyReceived();
  // Sounds chosen on this instrument are not taken into the next connect.
  for (auto& deferred : deferredSelections_) deferred.store(-1, std::memory_order_release);
  connectFinished_ = false;
  standalone_ = false;
  // The link mode stays folded; a mode that is no sound mode (global) keeps the modes it had.
  const int32_t mode = image_[img::kModeByteOffset];
  if (Folded(mode) >= 0) {
    soundMode_.store(static_cast<uint8_t>(mode));
    linkMode_.store(static_cast<uint8_t>(Folded(mode)));
  }
  status_ = {};
  localControlRestore_ = 0;
  PublishState();
  Post(kNotifyConnection, 0);
}

}  // namespace Q52730
