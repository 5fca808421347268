#include "link/CMIDIOut.h"

#include <pthread.h>

#include <cstring>

#include "link/CoreMIDIOut.h"
#include "link/TimeStamp.h"

CMIDIOut::CMIDIOut() : CMIDIOut(CreateCoreMIDIOut(), nullptr) {}

CMIDIOut::CMIDIOut(std::unique_ptr<IMIDIOut> port, plimb2::IClock* clock)
    : own_(std::move(port)), clock_(clock ? clock : &monotonic_) {
  sendLock_.Init(CXMutex::kRecursive);
  // Lives as long as the object: senders on other threads may signal it while Close runs.
  wake_.Init();
  wake_.Reset();
}

CMIDIOut::~CMIDIOut() {
  Close();
  own_.reset();
}

int64_t CMIDIOut::Now() const { return MidiTimeStamp(*clock_); }

uint32_t CMIDIOut::SysExTimeoutMs(size_t length) {
  // 2 s plus 1 ms a byte: well above the 3,125 bytes a second of a MIDI cable.
  size_t ms = 2000 + length;
  return ms > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<uint32_t>(ms);
}

bool CMIDIOut::Open(const PortRecord& record, int32_t a, int32_t b, int capacity) {
  std::lock_guard<std::mutex> life(lifeMutex_);
  CloseLocked();
  CXMutexLock send(sendLock_);
  kind_ = record.kind;
  port_ = kind_ == PortRecord::kKindCoreMIDI ? own_.get() : nullptr;
  if (!port_ || capacity <= 0 || !port_->Open(&record, a, b)) {
    port_ = nullptr;
    kind_ = PortRecord::kKindNone;
    return false;
  }
  ringLock_.Lock();
  entries_ = std::make_unique<Entry[]>(static_cast<size_t>(capacity));
  std::memset(entries_.get(), 0, sizeof(Entry) * static_cast<size_t>(capacity));
  capacity_ = capacity;
  count_ = write_ = read_ = 0;
  accepting_ = true;
  ringLock_.Unlock();
  wake_.Reset();
  running_.store(true, std::memory_order_release);
  if (!thread_.Start(this)) {
    running_.store(false, std::memory_order_release);
    port_->Close();
    port_ = nullptr;
    kind_ = PortRecord::kKindNone;
    FreeRing();
    return false;
  }
  return true;
}

void CMIDIOut::Close() {
  std::lock_guard<std::mutex> life(lifeMutex_);
  CloseLocked();
}

void CMIDIOut::CloseLocked() {
  {
    // From here on SendShortTimed refuses; everything it accepted is in the ring.
    CGsvLockGuard lock(ringLock_);
    accepting_ = false;
  }
  if (running_.exchange(false, std::memory_order_acq_rel)) {
    wake_.Signal();
    thread_.Stop();
    // What was due already still goes out (a Local Control restore queued just before closing),
    // within one deadline for all of it.
    const int64_t now = Now();
    const int64_t deadlineMs = clock_->NowMs() + kCloseFlushMs;
    CXMutexLock send(sendLock_);
    Entry e;
    while (PopDue(now, e)) {
      if (!port_->SendShort(e.bytes, static_cast<size_t>(e.length))) break;  // a stalled device
      if (clock_->NowMs() >= deadlineMs) break;
    }
  }
  {
    // A System Exclusive send on another thread finishes before the port goes.
    CXMutexLock send(sendLock_);
    if (port_ && kind_ == PortRecord::kKindCoreMIDI) port_->Close();
    port_ = nullptr;
    kind_ = PortRecord::kKindNone;
  }
  FreeRing();
}

void CMIDIOut::FreeRing() {
  CGsvLockGuard lock(ringLock_);
  accepting_ = false;
  entries_.reset();
  capacity_ = count_ = write_ = read_ = 0;
}

int CMIDIOut::QueuedCount() {
  CGsvLockGuard lock(ringLock_);
  return count_;
}

LinkStatus CMIDIOut::SendShortTimed(int64_t stamp, const uint8_t* bytes, int length) {
  if (!IsRunning()) return linkstatus::kError;
  if (!bytes || length < 1 || length > 3) return linkstatus::kError;
  Entry e{stamp, {}, length};
  std::memcpy(e.bytes, bytes, static_cast<size_t>(length));
  const LinkStatus status = Insert(e);
  if (status == linkstatus::kDone) wake_.Signal();
  return status;
}

LinkStatus CMIDIOut::SendShortNow(const uint8_t* bytes, int length) {
  if (!bytes || length < 1 || length > 3) return linkstatus::kError;
  CXMutexLock send(sendLock_);
  if (!IsRunning() || !port_) return linkstatus::kError;
  const int64_t now = Now();
  Entry e;
  while (PopDue(now, e)) port_->SendShort(e.bytes, static_cast<size_t>(e.length));
  return port_->SendShort(bytes, static_cast<size_t>(length)) ? linkstatus::kDone : linkstatus::kError;
}

LinkStatus CMIDIOut::Insert(const Entry& e) {
  CGsvLockGuard lock(ringLock_);
  if (!accepting_ || !entries_) return linkstatus::kError;
  if (count_ >= capacity_) return linkstatus::kQueueFull;
  // Walk back from the newest over the entries due later; equal stamps keep arrival order.
  int32_t offset = count_;
  while (offset > 0 && e.stamp < entries_[(read_ + offset - 1) % capacity_].stamp) --offset;
  for (int32_t t = count_; t > offset; --t) {
    entries_[(read_ + t) % capacity_] = entries_[(read_ + t - 1) % capacity_];
  }
  entries_[(read_ + offset) % capacity_] = e;
  write_ = (write_ + 1) % capacity_;
  ++count_;
  return linkstatus::kDone;
}

bool CMIDIOut::Clear() {
  if (!IsRunning()) return false;
  {
    CGsvLockGuard lock(ringLock_);
    count_ = write_ = read_ = 0;
  }
  wake_.Signal();
  return true;
}

bool CMIDIOut::PeekStamp(int64_t& stamp) {
  CGsvLockGuard lock(ringLock_);
  if (count_ == 0) return false;
  stamp = entries_[read_].stamp;
  return true;
}

bool CMIDIOut::PopDue(int64_t now, Entry& out) {
  CGsvLockGuard lock(ringLock_);
  if (count_ == 0 || (entries_[read_].stamp - now) / 1000 > 0) return false;
  out = entries_[read_];
  read_ = (read_ + 1) % capacity_;
  --count_;
  return true;
}

LinkStatus CMIDIOut::SendSysEx(const uint8_t* data, size_t length) {
  CXMutexLock send(sendLock_);
  if (!IsRunning() || !port_) return linkstatus::kError;
  bool ok = port_->SendSysEx(data, length, SysExTimeoutMs(length));
  // Short messages that came due meanwhile go next; with none queued the sender sleeps on.
  if (QueuedCount() > 0) wake_.Signal();
  return ok ? linkstatus::kDone : linkstatus::kError;
}

IMIDIOut::TrySend CMIDIOut::TrySendSysEx(const uint8_t* data, size_t length) {
  if (!sendLock_.TryLock()) return IMIDIOut::TrySend::kBusy;
  IMIDIOut::TrySend result = IMIDIOut::TrySend::kFailed;
  if (IsRunning() && port_) result = port_->TrySendSysEx(data, length);
  if (result != IMIDIOut::TrySend::kBusy && QueuedCount() > 0) wake_.Signal();
  sendLock_.Unlock();
  return result;
}

void* CMIDIOut::ThreadProc() {
  pthread_setname_np(pthread_self(), "plimb2-midi-out");
  for (;;) {
    wake_.Wait(CXEvent::kInfinite);
    if (!IsRunning()) return nullptr;
    int64_t stamp;
    // Once Close has begun it sends what is due itself, within its deadline.
    while (IsRunning() && PeekStamp(stamp)) {
      int64_t delayMs = (stamp - Now()) / 1000;
      if (delayMs > 0) {
        uint32_t wait = clock_->IsManual() ? CXEvent::kInfinite
                                           : static_cast<uint32_t>(delayMs > 0x7FFFFFFF ? 0x7FFFFFFF : delayMs);
        wake_.Wait(wait);
        if (!IsRunning()) return nullptr;
        continue;
      }
      CXMutexLock send(sendLock_);
      Entry e;
      if (PopDue(Now(), e)) port_->SendShort(e.bytes, static_cast<size_t>(e.length));
    }
  }
}
