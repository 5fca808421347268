/*
 * Carries a link request from its start to its final status. BeginRequest marks it pending, Wait
 * blocks on an event or in the window's modal loop, and Complete, from whichever thread, records
 * the status and ends that wait. lock_ guards the status and stage fields, while the activity time
 * and the cancel flag are atomics. In a modal wait a timer compares the last activity with the
 * time-out and completes the request when the silence has lasted long enough.
 */
#include "link/ProgressWithUI.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

ProgressWithUI::ProgressWithUI(std::unique_ptr<IAsyncProgressUI> window, plimb2::RunLoop& loop)
    : loop_(loop), window_(std::move(window)), dispatch_(std::make_unique<AsyncDispatchMac::CAsyncDispatchMac>(loop)) {
  event_.Init();
  event_.Reset();
  hasTimer_ = dispatch_->CreateTimer(this, timerId_);
}

ProgressWithUI::~ProgressWithUI() {
  // The timer goes first, while the window still exists, because its handler can complete a
  // request and so reach window_.
  if (hasTimer_) dispatch_->DeleteTimer(timerId_);
  dispatch_->Forget(this);
  dispatch_.reset();
  if (window_) window_->Close();
  window_.reset();
}

const char* ProgressWithUI::WindowTitle(bool standalone) {
  return standalone ? "PLIMB2 Editor" : "PLIMB2 Plug-In Editor";
}

bool ProgressWithUI::Open(const COwnerWindowRecord* owner) {
  bool standalone;
  {
    CGsvLockGuard guard(lock_);
    standalone = standalone_;
  }
  if (!window_ || !window_->Open(OwnerNativeWindow(owner), WindowTitle(standalone), true, this)) return false;
  ClearCancel();
  return true;
}

void ProgressWithUI::Close() {
  if (window_) window_->Close();
}

bool ProgressWithUI::IsOpen() { return window_ && window_->IsOpen(); }

void ProgressWithUI::SetStandalone(bool standalone) {
  {
    CGsvLockGuard guard(lock_);
    standalone_ = standalone;
  }
  if (IsOpen()) window_->SetTitle(WindowTitle(standalone));
}

bool ProgressWithUI::SetStage(const char* title, uint32_t range, uint32_t scale, uint32_t offset) {
  if (!IsOpen()) return false;
  {
    CGsvLockGuard guard(lock_);
    title_ = title && *title ? title : "Transferring...";
    range_ = std::max<uint32_t>(range, 1);
    scale_ = std::max<uint32_t>(scale, 1);
    offset_ = offset;
  }
  // The empty text leaves the second line blank instead of showing a percentage.
  ShowPosition(1, 0, "");
  return true;
}

void ProgressWithUI::UpdateProgress(uint32_t total, uint32_t done, const char* text) {
  Touch();
  ShowPosition(total, done, text);
}

uint32_t ProgressWithUI::Position(uint32_t total, uint32_t done, uint32_t range, uint32_t scale, uint32_t offset) {
  // Whole-number division, so scale sets the resolution within a stage: total 200, done 50, range
  // 400, scale 100, offset 200 give 25, then 225, then 576 of 1024. The products wrap at 32 bits,
  // so done * scale must stay below 2^32.
  uint32_t p = done * scale;
  p /= std::max<uint32_t>(total, 1);
  p += offset;
  p *= kPositionMax;
  return p / std::max<uint32_t>(range, 1);
}

std::string ProgressWithUI::PositionText(const std::string& title, uint32_t position, const char* text) {
  std::string out = title + "\n";
  if (text) {
    out += text;
  } else {
    char percent[24];
    // Position 576 shows as 56 %.
    std::snprintf(percent, sizeof percent, "%u %%", std::min<uint32_t>(position * 100 / kPositionMax, 100));
    out += percent;
  }
  return out;
}

void ProgressWithUI::ShowPosition(uint32_t total, uint32_t done, const char* text) {
  if (!IsOpen()) return;
  std::string shown;
  uint32_t position;
  {
    CGsvLockGuard guard(lock_);
    position = Position(total, done, range_, scale_, offset_);
    shown = PositionText(title_, position, text);
  }
  window_->SetProgress(shown.c_str(), kPositionMax, position);
}

// The cancel flag is left alone, so a Cancel that came between two requests still shows in
// IsCancelled until ClearCancel.
void ProgressWithUI::BeginRequest() {
  CGsvLockGuard guard(lock_);
  status_ = 1;
  completed_ = false;
  modal_ = false;
  event_.Reset();
}

void ProgressWithUI::Complete(LinkStatus status) {
  CGsvLockGuard guard(lock_);
  // Late results and time-outs after a completion are dropped, but a Cancel replaces even kDone.
  // completed_ starts out true, so a stray completion before the first request is dropped too.
  if (completed_ && status != linkstatus::kCancelled) return;
  status_ = status;
  completed_ = true;
  if (modal_ && IsOpen()) {
    window_->RequestClose();
  } else {
    event_.Signal();
  }
}

bool ProgressWithUI::IsCompleted() {
  CGsvLockGuard guard(lock_);
  return completed_;
}

LinkStatus ProgressWithUI::Status() {
  CGsvLockGuard guard(lock_);
  return status_;
}

LinkStatus ProgressWithUI::Wait(uint32_t timeoutMs, bool modal, uint32_t spentMs, uint32_t transferMs) {
  // A modal wait asked for on another thread, or without an open window, falls back to the event.
  const bool runModal = modal && loop_.IsOwnerThread() && IsOpen();
  {
    // Whether the window must close or the event be signalled is decided under the lock, so a
    // completion that comes before the modal loop starts is never lost.
    CGsvLockGuard guard(lock_);
    if (completed_) return status_;
    modal_ = runModal;
  }
  if (runModal) {
    inactivityMs_ = timeoutMs;
    Touch();
    watchStartMs_ = NowMs();
    if (hasTimer_) ArmWatch(watchStartMs_);
    const bool shown = window_->Show();
    if (hasTimer_) dispatch_->StartTimer(timerId_, 0);
    // A window that failed, or went away without a completion, fails the request; after a
    // completion this changes nothing.
    (void)shown;
    Complete(linkstatus::kError);
  } else {
    // The sum is made in 64 bits and capped. With timeoutMs 2000, transferMs 500 and spentMs 700
    // the wait lasts 1800 ms; time already overspent gives 0, not a wrapped number.
    const uint32_t limit = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{timeoutMs} + transferMs, UINT32_MAX));
    // A completion that slips in just after the wait ran out is kept, because Complete ignores the
    // time-out then.
    if (!event_.Wait(limit - std::min(spentMs, limit))) Complete(linkstatus::kTimeOut);
  }
  CGsvLockGuard guard(lock_);
  modal_ = false;
  return status_;
}

void ProgressWithUI::Touch() { lastActivity_.store(NowMs(), std::memory_order_release); }

void ProgressWithUI::Cancel() {
  cancel_.store(true, std::memory_order_release);
  Complete(linkstatus::kCancelled);
}

void ProgressWithUI::ArmWatch(uint32_t now) {
  // Offsets from the grid's origin; the activity may lie before it.
  const int64_t at = static_cast<int32_t>(now - watchStartMs_);
  // The signed cast of the unsigned difference gives a small negative offset for activity before
  // the origin and survives a wrap of the 32-bit clock.
  const int64_t last = static_cast<int32_t>(lastActivity_.load(std::memory_order_acquire) - watchStartMs_);
  const int64_t step = kTickMs;
  const int64_t due = last + inactivityMs_;
  const int64_t dueStep = due > 0 ? (due + step - 1) / step : 0;
  const int64_t nextStep = (at >= 0 ? at / step : -1) + 1;
  // The later of the two steps counts, and nextStep lies after now, so the delay is above 0. With
  // a time-out of 250, activity at 30 and now at 100, silence is due at 280, which is step 3, and
  // the delay is 200.
  const int64_t delay = std::max(dueStep, nextStep) * step - at;
  dispatch_->StartTimer(timerId_, static_cast<int32_t>(std::min<int64_t>(delay, INT32_MAX)));
}

void ProgressWithUI::OnAsyncTimer(uint32_t timerId) {
  if (!hasTimer_ || timerId != timerId_) return;
  const uint32_t now = NowMs();
  // Read after now, so a Touch from another thread can make it the newer of the two. With now 1000
  // and last 1003 the unsigned difference is huge and passes the first test, but as a signed
  // number it is -3 and no time-out follows.
  const uint32_t last = lastActivity_.load(std::memory_order_acquire);
  if (now - last >= inactivityMs_) {
    if (static_cast<int32_t>(now - last) > 0) {
      Complete(linkstatus::kTimeOut);
      return;
    }
    lastActivity_.store(now - 10, std::memory_order_release);  // the clock stepped back
  }
  ArmWatch(now);
}
