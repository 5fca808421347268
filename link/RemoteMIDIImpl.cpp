#include "link/RemoteMIDIImpl.h"

#include <pthread.h>

#include <algorithm>
#include <cmath>

#include "link/ChannelMessages.h"
#include "link/CoreMIDIOut.h"
#include "link/LinkPause.h"
#include "link/RequestTemplates.h"
#include "platform/midi/DrainPacer.h"
#include "link/SysExPacking.h"

namespace Q52730 {
namespace {

std::unique_ptr<IAsyncProgressUI> ProgressWindowFor(CRemoteMIDIImpl::Setup& setup) {
  if (setup.progressUI) return std::move(setup.progressUI);
  return std::unique_ptr<IAsyncProgressUI>(CreateAsyncProgressUI(setup.cubaseHost));
}

plimb2::midi::IMidiBackend& BackendFor(const CRemoteMIDIImpl::Setup& setup) {
  return setup.backend ? *setup.backend : plimb2::midi::DefaultBackend();
}

}  // namespace

CRemoteMIDIImpl::CRemoteMIDIImpl(Setup setup)
    : backend_(BackendFor(setup)),
      loop_(setup.loop ? *setup.loop : plimb2::RunLoop::Main()),
      dispatch_(std::make_unique<AsyncDispatchMac::CAsyncDispatchMac>(loop_)),
      request_(ProgressWindowFor(setup), loop_),
      out_(std::make_unique<CoreMIDIOut>(backend_), nullptr),
      channelReaskMs_(setup.channelReaskMs) {
  for (auto& t : trackBanks_) t.store(0xFFFF, std::memory_order_relaxed);
  identity_[0] = sysex::kManufacturer;
  hasUnsentTimer_ = dispatch_->CreateTimer(this, unsentTimer_);
}

CRemoteMIDIImpl::~CRemoteMIDIImpl() {
  Disconnect();
  dispatch_->Forget(this);
  dispatch_.reset();
  Close();
}

// ---- the request engine ----

bool CRemoteMIDIImpl::AcceptsStatus(const CSysExRequest::Spec& spec) {
  const auto status = [](std::span<const uint8_t> t) {
    constexpr uint8_t kFn = static_cast<uint8_t>(sysex::Fn::kStatusReply);
    return t.size() > 6 && (t[6] == kFn || t[6] == 0xFF);
  };
  return (spec.flags & CSysExRequest::kWait) && (status(spec.expected) || status(spec.error));
}

void CRemoteMIDIImpl::AwaitOwedStatuses() {
  // Its answer comes after every status still owed, each dropped as the late reply it is; once it
  // has come, none is owed (Passed).
  const uint8_t n = Channel();
  AskPastBacklog([&] {
    return Ask(sysex::BuildModeRequest(n), CSysExRequest::kSend | CSysExRequest::kWait,
               reqtemplate::Function(n, sysex::Fn::kModeData), {}, 14, 0);
  });
}

bool CRemoteMIDIImpl::WaitOutBacklog() {
  constexpr uint32_t kStepMs = 50;
  CInputActivity::Mark seen = activity_.Now();
  int64_t heardAt = loop_.NowMs();
  for (;;) {
    const CInputActivity::Mark mark = activity_.Now();
    if (mark.heard != seen.heard) heardAt = loop_.NowMs();
    seen = mark;
    if (!mark.underway || loop_.NowMs() - heardAt >= kBacklogSilenceMs) return true;
    if (IsCancelled()) return false;
    // An open progress window stays responsive, its Cancel among it.
    if (loop_.IsOwnerThread() && IsProgressOpen()) loop_.Pump(0);
    activity_.WaitHeard(mark, kStepMs);
  }
}

LinkStatus CRemoteMIDIImpl::AskPastBacklog(const std::function<LinkStatus()>& ask) {
  LinkStatus s = linkstatus::kTimeOut;
  for (int i = 0; i < kBacklogAsks; ++i) {
    if (!WaitOutBacklog()) return linkstatus::kCancelled;
    const CInputActivity::Mark before = activity_.Now();
    s = ask();
    if (s != linkstatus::kTimeOut) return s;
    // Nothing came while it waited: the instrument did not hear it, or is not there.
    const CInputActivity::Mark after = activity_.Now();
    if (after.heard == before.heard && !after.underway) return s;
  }
  return s;
}

LinkStatus CRemoteMIDIImpl::Transact(const CSysExRequest::Spec& spec, uint32_t timeoutMs) {
  // A status answers no request by name: while an earlier request owes one, this one's answer
  // could be taken for it, or it for this one's.
  if (AcceptsStatus(spec) && late_.OwesStatus()) AwaitOwedStatuses();
  const LinkStatus started = request_.Start(spec, owner_);
  if (started != linkstatus::kDone) return started;
  return Run(spec, timeoutMs);
}

uint32_t CRemoteMIDIImpl::SentLimitMs(const CSysExRequest::Spec& spec, bool stopped) {
  // Every block the sender still owes may take its own send time-out, and a broken-off
  // message its F7; once the caller stopped waiting the sender stops before its next block.
  const uint64_t bytes = uint64_t{spec.messageLength} + sysex::PackedLength(spec.dataLength) + 1;
  const uint64_t blocks = stopped ? 1 : (bytes + CSysExRequest::kBlockSize - 1) / CSysExRequest::kBlockSize;
  const uint64_t perBlock = CMIDIOut::SysExTimeoutMs(CSysExRequest::kBlockSize);
  const uint64_t ms = (blocks + 1) * perBlock + 1000;
  return ms > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<uint32_t>(ms);
}

uint32_t CRemoteMIDIImpl::CableMs(const CSysExRequest::Spec& spec) {
  const uint64_t sent = uint64_t{spec.messageLength} + (spec.dataLength ? sysex::PackedLength(spec.dataLength) + 1 : 0);
  const double ms = std::ceil(static_cast<double>(sent + spec.expectedLength) / plimb2::midi::DrainPacer::kCableBytesPerMs);
  return ms > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<uint32_t>(ms);
}

bool CRemoteMIDIImpl::SendHere(const CSysExRequest::Spec& spec) {
  constexpr uint32_t kSend = CSysExRequest::kSend;
  if (!(spec.flags & kSend) || spec.dataLength > 0 || !spec.message || spec.messageLength == 0 ||
      spec.messageLength > CSysExRequest::kBlockSize) {
    return false;
  }
  CSysExRequest::Job job;
  if (!request_.ClaimJob(job)) return false;
  const bool pause = job.flags & CSysExRequest::kReceiveProgress;
  if (pause) linkpause::Sleep(kReceivePauseMs);
  ProgressWithUI& progress = request_.Progress();
  LinkStatus r = linkstatus::kCancelled;
  if (!progress.IsCancelled()) {
    switch (out_.TrySendSysEx(spec.message, spec.messageLength)) {
      case IMIDIOut::TrySend::kBusy:
        request_.ReleaseJob(pause);
        return false;
      case IMIDIOut::TrySend::kSent:
        request_.NoteSentHere();
        r = linkstatus::kDone;
        progress.Touch();
        if (job.flags & CSysExRequest::kTransmitProgress) progress.ShowPosition(job.progressTotal, spec.messageLength, nullptr);
        break;
      case IMIDIOut::TrySend::kFailed:
        r = linkstatus::kError;
        break;
    }
  }
  // As the sender completes its jobs.
  if (!(job.flags & CSysExRequest::kWait) || r == linkstatus::kError) request_.CompleteIfCurrent(job.generation, r);
  return true;
}

bool CRemoteMIDIImpl::ReplyUnderway(const CLateReplies::Key& reply) {
  return buffer_.WithLock([&](const CReceiveBuffer::State& s, const std::vector<uint8_t>& raw) {
    // A message of another kind under way (a panel's parameter change) is no reply.
    return s.inMessage && !s.discard && CLateReplies::MayBeReply(raw, reply);
  });
}

LinkStatus CRemoteMIDIImpl::Run(const CSysExRequest::Spec& spec, uint32_t timeoutMs) {
  ProgressWithUI& progress = request_.Progress();
  const uint64_t generation = request_.Generation();
  const int64_t begun = plimb2::MonotonicClock::Now();
  const std::optional<CLateReplies::Key> asks =
      spec.message ? CLateReplies::ReplyTo({spec.message, spec.messageLength}) : std::nullopt;
  const bool statusAnswer = AcceptsStatus(spec);
  late_.SetAsking(asks);
  bool sender = senderRunning_.load(std::memory_order_acquire);
  const bool sentHere = sender && SendHere(spec);
  if (sentHere) sender = false;
  if (sender) go_.Signal();
  const bool withProgress = spec.flags & (CSysExRequest::kTransmitProgress | CSysExRequest::kReceiveProgress);
  const bool waits = spec.flags & CSysExRequest::kWait;
  LinkStatus result = linkstatus::kDone;
  if (waits) {
    const uint32_t limit = timeoutMs ? timeoutMs : withProgress ? kDefaultProgressWaitMs : kDefaultWaitMs;
    // A wait without a window is absolute from the request's start: the time this thread spent
    // sending counts against it.
    const int64_t spent = plimb2::MonotonicClock::Now() - begun;
    result = progress.Wait(limit, withProgress, static_cast<uint32_t>(std::clamp<int64_t>(spent, 0, UINT32_MAX)), CableMs(spec));
    request_.StopSending();
    const bool owes = statusAnswer && request_.AnySent();
    if (result == linkstatus::kTimeOut && (asks || owes)) late_.Arm(asks, owes, loop_.NowMs(), CLateReplies::Why::kTimedOut);
  }
  if (progress.IsCancelled()) {
    // A reply already under way is cut off here; one that starts after the Cancel is dropped
    // as a late reply. A reply that came before the Cancel leaves nothing to drop. A message of
    // another kind under way (a parameter change from the panel) arrives as it would have.
    const bool replyUnderway = asks && ReplyUnderway(*asks);
    // A request that timed out is awaited already.
    if (waits && result != linkstatus::kTimeOut && !request_.Answered() && !replyUnderway) {
      const bool owes = statusAnswer && request_.AnySent();
      if (asks || owes) late_.Arm(asks, owes, loop_.NowMs(), CLateReplies::Why::kCancelled);
    }
    if (!asks || replyUnderway) buffer_.MarkDiscard();
  }
  bool sent = sentHere;
  if (sender) {
    sent = request_.WaitSent(generation, SentLimitMs(spec, waits));
    // A sender that outlived every block's time-out never reads the caller's buffers again.
    if (!sent) request_.Abandon();
  }
  if (!waits && (spec.flags & CSysExRequest::kSend)) {
    // A message without reply reports whether it went out.
    result = sent && progress.IsCompleted() ? progress.Status() : linkstatus::kError;
  }
  late_.SetAsking(std::nullopt);
  request_.End();
  return result;
}

LinkStatus CRemoteMIDIImpl::SendBlocks(const CSysExRequest::Job& job, uint8_t* buffer, bool& open) {
  ProgressWithUI& progress = request_.Progress();
  uint32_t sent = 0;
  open = false;
  for (;;) {
    if (progress.IsCancelled()) return linkstatus::kCancelled;
    bool finished = false, stale = false;
    const size_t n = request_.FillBlock(job.generation, buffer, CSysExRequest::kBlockSize, finished, stale);
    if (stale) return linkstatus::kCancelled;  // the caller stopped waiting
    if (n > 0) {
      if (out_.SendSysEx(buffer, n) != linkstatus::kDone) return linkstatus::kError;
      open = !finished;
      sent += static_cast<uint32_t>(n);
      progress.Touch();
      if (job.flags & CSysExRequest::kTransmitProgress) progress.ShowPosition(job.progressTotal, sent, nullptr);
    }
    if (finished) break;
  }
  return progress.IsCancelled() ? linkstatus::kCancelled : linkstatus::kDone;
}

void* CRemoteMIDIImpl::ThreadProc() {
  pthread_setname_np(pthread_self(), "plimb2-sender");
  std::vector<uint8_t> buffer(CSysExRequest::kBlockSize);
  uint64_t last = 0;
  for (;;) {
    go_.Wait();
    if (!senderRunning_.load(std::memory_order_acquire)) return nullptr;
    CSysExRequest::Job job;
    if (!request_.TakeJob(job) || job.generation <= last) continue;
    last = job.generation;
    if ((job.flags & CSysExRequest::kReceiveProgress) && !job.paused) linkpause::Sleep(kReceivePauseMs);
    if (job.flags & CSysExRequest::kSend) {
      // No short message may land inside the System Exclusive message.
      CXMutexLock send(out_.SendLock());
      bool open = false;
      const LinkStatus r = SendBlocks(job, buffer.data(), open);
      if (r != linkstatus::kDone && open) {
        const uint8_t end = sysex::kEnd;
        out_.SendSysEx(&end, 1);
      }
      // A request without reply ends with its send; one that waits fails at once when its
      // message could not go out, instead of waiting out its time-out.
      if (!(job.flags & CSysExRequest::kWait) || r == linkstatus::kError) {
        request_.CompleteIfCurrent(job.generation, r);
      }
    }
    request_.MarkSent(job.generation);
  }
}

// ---- operation control and progress ----

bool CRemoteMIDIImpl::Open() {
  if (!request_.Progress().Open(owner_)) return false;
  if (out_.IsRunning()) {
    out_.Clear();
    // Out before the operation's first message; not into a channel the instrument may have left
    // (the operation's first request looks for it).
    const midimsg::ShortMessage m = midimsg::AllSoundOff(Channel());
    if (!IsChannelInDoubt()) out_.SendShortNow(m.bytes.data(), m.length);
  }
  return true;
}

void CRemoteMIDIImpl::Close() {
  request_.Progress().Close();
  request_.Progress().ClearCancel();
}

bool CRemoteMIDIImpl::IsProgressOpen() { return request_.Progress().IsOpen(); }
bool CRemoteMIDIImpl::IsCancelled() { return request_.Progress().IsCancelled(); }

bool CRemoteMIDIImpl::SetProgressStage(const char* title, uint32_t range, uint32_t scale, uint32_t offset) {
  return request_.Progress().SetStage(title, range, scale, offset);
}

void CRemoteMIDIImpl::UpdateProgress(uint32_t total, uint32_t done, const char* text) {
  request_.Progress().UpdateProgress(total, done, text);
}

LinkStatus CRemoteMIDIImpl::WaitWithProgress(uint32_t ms) {
  CSysExRequest::Spec spec;
  spec.flags = IsProgressOpen() ? uint32_t{CSysExRequest::kReceiveProgress} : 0u;
  spec.expectedLength = 1;
  const LinkStatus started = request_.Start(spec, owner_);
  if (started != linkstatus::kDone) return started;
  request_.Progress().Wait(ms, spec.flags != 0);
  request_.End();
  return linkstatus::kDone;
}

// ---- state ----

int32_t CRemoteMIDIImpl::ResetBankState() {
  for (auto& t : trackBanks_) t.store(0xFFFF, std::memory_order_release);
  return -1;
}

int32_t CRemoteMIDIImpl::ResetTrackBanks() { return ResetBankState(); }

int32_t CRemoteMIDIImpl::GetCurrentSound() {
  const CurrentSound* sound = nullptr;
  switch (GetMode()) {
    case 0: sound = &combinationSound_; break;
    case 2: sound = &programSound_; break;
    case 4: sound = &sequencerSound_; break;
    case 8: sound = &favoriteSound_; break;
    default: return 0;
  }
  return sound->packed.load(std::memory_order_acquire);
}

void CRemoteMIDIImpl::Remember(int mode, int bank, int number) {
  CurrentSound* sound = mode == 0 ? &combinationSound_ : mode == 2 ? &programSound_
                      : mode == 4 ? &sequencerSound_ : mode == 8 ? &favoriteSound_ : nullptr;
  if (sound) sound->packed.store(static_cast<uint16_t>((number & 0xFF) << 8 | (bank & 0xFF)), std::memory_order_release);
}

ModeDataBytes CRemoteMIDIImpl::GetModeData() {
  std::lock_guard<std::mutex> lock(stateLock_);
  return modeData_;
}

bool CRemoteMIDIImpl::GetModeDataBit2() {
  const ModeDataBytes d = GetModeData();
  return d[5] == kModeDataPresent && (d[1] & 0x04);
}

bool CRemoteMIDIImpl::GetModeDataBit1() {
  const ModeDataBytes d = GetModeData();
  return d[5] == kModeDataPresent && (d[1] & 0x02);
}

void CRemoteMIDIImpl::ForceModeData() {
  std::lock_guard<std::mutex> lock(stateLock_);
  modeData_[1] = 0x07;
  modeData_[4] = 0x00;
  modeData_[5] = kModeDataPresent;
}

int32_t CRemoteMIDIImpl::GetOutputPortKind() {
  if (!out_.IsRunning()) return 0;
  std::lock_guard<std::mutex> lock(stateLock_);
  return openOut_.kind;
}

uint32_t CRemoteMIDIImpl::GetDeviceVersion() {
  std::lock_guard<std::mutex> lock(stateLock_);
  return uint32_t{identity_[5]} << 16 | uint32_t{identity_[6]} << 8 | identity_[7];
}

bool CRemoteMIDIImpl::GetPortNames(CMidiPortRecord* output, CMidiPortRecord* input, IdentityBytes* identity,
                                   ModeDataBytes* modeData) {
  std::lock_guard<std::mutex> lock(stateLock_);
  if (output) *output = connectedOut_;
  if (input) *input = connectedIn_;
  if (identity) *identity = identity_;
  if (modeData) *modeData = modeData_;
  return connected_.load(std::memory_order_acquire);
}

std::vector<CMidiPortRecord> CRemoteMIDIImpl::GetInputPorts() {
  std::lock_guard<std::mutex> lock(stateLock_);
  return inputPorts_;
}

std::vector<CMidiPortRecord> CRemoteMIDIImpl::GetOutputPorts() {
  std::lock_guard<std::mutex> lock(stateLock_);
  return outputPorts_;
}

}  // namespace Q52730

Q52730::IRemoteMIDI* CreateRemoteMIDI(bool cubaseHost) {
  Q52730::CRemoteMIDIImpl::Setup setup;
  setup.cubaseHost = cubaseHost;
  return new Q52730::CRemoteMIDIImpl(std::move(setup));
}
