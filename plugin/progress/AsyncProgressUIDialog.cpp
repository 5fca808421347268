/*
 * Runs a progress window whose state other threads may change. Open builds the window through the
 * factory, Show runs the loop until ModalDone says stop, and Close drops the window. SetProgress
 * stores its values under lock_ and queues one Refresh, and RequestClose sets a flag and wakes the
 * loop, so neither touches the window itself. Tasks are posted under target_, which lets Close
 * purge those still queued.
 */
#include "plugin/progress/AsyncProgressUIDialog.h"

#include <algorithm>

// With total 200, done 50 gives 25, and done 300 gives 150, cut to 100. A 32-bit product would
// overflow once done passes 42,949,672.
int ProgressPercent(uint32_t total, uint32_t done) {
  if (total == 0) return 0;
  return static_cast<int>(std::min<uint64_t>(uint64_t{done} * 100 / total, 100));
}

CAsyncProgressUIDialogMac::CAsyncProgressUIDialogMac(ProgressWindowFactory factory, plimb2::RunLoop& loop)
    : factory_(std::move(factory)), loop_(loop), target_(loop.NewTarget()) {
  // SetTitle and SetCancelButton may call the window with the lock held, so a call back into this
  // dialog on the same thread must be able to lock again.
  lock_.Init(CXMutex::kRecursive);
}

CAsyncProgressUIDialogMac::~CAsyncProgressUIDialogMac() {
  Close();
  loop_.Purge(target_);
}

bool CAsyncProgressUIDialogMac::Open(ProgressOwnerWindow owner, const char* title, bool, IAsyncProgressHandler* handler) {
  if (!loop_.IsOwnerThread()) return false;  // windows belong to the loop's thread
  CXMutexLock guard(lock_);
  if (hasWindow_ || !factory_) return false;
  ProgressWindowSetup setup;
  setup.owner = owner;
  setup.title = title ? title : "";
  setup.text = text_;
  setup.percent = 0;
  // The window's Cancel runs from the loop, never inside the window's own event handling, so
  // the handler may close or delete this dialog.
  setup.onCancel = [this] { loop_.Post(target_, [this] { Cancel(); }); };
  window_ = factory_(setup);
  if (!window_) return false;
  handler_ = handler;
  hasWindow_ = true;
  closeRequested_ = false;
  refreshPending_ = false;
  progress_ = 0;
  return true;
}

bool CAsyncProgressUIDialogMac::ModalDone() {
  if (endModal_) return true;
  CXMutexLock guard(lock_);
  return closeRequested_ || !hasWindow_;
}

bool CAsyncProgressUIDialogMac::Show() {
  if (!loop_.IsOwnerThread() || !window_ || modal_) return false;
  modal_ = true;
  // closeRequested_ is left as it is here: a RequestClose made between Open and Show must still
  // end the loop.
  endModal_ = false;
  window_->BeginModal();
  loop_.RunModal([this] { return ModalDone(); });
  // Close may have run inside the modal loop and reset window_, hence the second test.
  if (window_) window_->EndModal();
  modal_ = false;
  endModal_ = false;
  CXMutexLock guard(lock_);
  closeRequested_ = false;
  return true;
}

void CAsyncProgressUIDialogMac::Close() {
  if (modal_) endModal_ = true;
  {
    CXMutexLock guard(lock_);
    // Cleared before the purge below: the setters post only while they hold lock_ and see
    // hasWindow_ true, so they can queue nothing after it.
    hasWindow_ = false;
    closeRequested_ = false;
    refreshPending_ = false;
  }
  loop_.Purge(target_);  // pending refreshes, title changes and Cancels of this window
  window_.reset();
  handler_ = nullptr;
}

bool CAsyncProgressUIDialogMac::IsOpen() {
  CXMutexLock guard(lock_);
  return hasWindow_;
}

void CAsyncProgressUIDialogMac::OnMainThread(plimb2::RunLoop::Task task) {
  if (loop_.IsOwnerThread()) {
    task();
  } else {
    loop_.Post(target_, std::move(task));
  }
}

bool CAsyncProgressUIDialogMac::SetTitle(const char* text) {
  if (!text) return false;
  CXMutexLock guard(lock_);
  if (!hasWindow_) return false;
  OnMainThread([this, title = std::string(text)] {
    if (window_) window_->SetWindowTitle(title);
  });
  return true;
}

bool CAsyncProgressUIDialogMac::SetCancelButton(bool enabled) {
  CXMutexLock guard(lock_);
  if (hasWindow_) OnMainThread([this, enabled] {
      if (window_) window_->EnableCancel(enabled);
    });
  return true;
}

void CAsyncProgressUIDialogMac::SetProgress(const char* text, uint32_t total, uint32_t done) {
  const int percent = ProgressPercent(total, done);
  CXMutexLock guard(lock_);
  if (!hasWindow_) return;
  if ((!text || text_ == text) && percent == progress_) return;
  progress_ = percent;
  if (text) text_ = text;
  if (refreshPending_) return;  // the queued refresh shows the newest state
  refreshPending_ = true;
  loop_.Post(target_, [this] { Refresh(); });
}

void CAsyncProgressUIDialogMac::Refresh() {
  std::string text;
  int percent;
  {
    CXMutexLock guard(lock_);
    // Cleared under the same lock as the copy, so a later SetProgress queues a new refresh and no
    // change is lost.
    refreshPending_ = false;
    text = text_;
    percent = progress_;
  }
  if (window_) window_->ShowProgress(text, percent);
}

void CAsyncProgressUIDialogMac::RequestClose() {
  {
    CXMutexLock guard(lock_);
    if (!hasWindow_) return;
    closeRequested_ = true;
  }
  loop_.Wake();
}

void CAsyncProgressUIDialogMac::Cancel() {
  // Set before the handler is called, because the handler may delete this dialog; no member is
  // used after that call.
  if (modal_) endModal_ = true;
  if (handler_) handler_->Cancel();
}

bool CAsyncProgressUISheetMac::Open(ProgressOwnerWindow, const char*, bool, IAsyncProgressHandler* handler) {
  handler_ = handler;
  return true;
}

IAsyncProgressUI* CreateAsyncProgressUI(bool sheet) {
  if (sheet) return new CAsyncProgressUISheetMac();
  return new CAsyncProgressUIDialogMac();
}
