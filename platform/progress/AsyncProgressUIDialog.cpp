#include "platform/progress/AsyncProgressUIDialog.h"

#include <algorithm>
#include <mutex>

#include "platform/base/XMutex.h"

namespace {

// A progress that steps often redraws at most this often; the newest state is always drawn.
constexpr int64_t kRefreshIntervalMs = 200;

}  // namespace

int ProgressPercent(uint32_t total, uint32_t done) {
  if (total == 0) return 0;
  return static_cast<int>(std::min<uint64_t>(uint64_t{done} * 100 / total, 100));
}

class CAsyncProgressUIDialogMac::Core final : public std::enable_shared_from_this<Core> {
 public:
  Core(ProgressWindowFactory factory, plimb2::RunLoop& loop)
      : factory_(std::move(factory)), loop_(loop), target_(loop.NewTarget()) {
    lock_.Init(CXMutex::kRecursive);
  }

  plimb2::RunLoop& loop() const { return loop_; }

  bool Open(ProgressOwnerWindow owner, const char* title, IAsyncProgressHandler* handler) {
    if (!loop_.IsOwnerThread()) return false;  // windows belong to the loop's thread
    CXMutexLock guard(lock_);
    if (hasWindow_ || !factory_) return false;
    if (window_) CloseHere();  // closed from another thread, not yet taken down
    ProgressWindowSetup setup;
    setup.owner = owner;
    setup.title = title ? title : "";
    setup.text = text_;
    setup.percent = 0;
    // The window's Cancel runs from the loop, never inside the window's own event handling, so
    // the handler may close or delete the dialog.
    setup.onCancel = [weak = weak_from_this()] {
      if (auto core = weak.lock()) core->PostCancel();
    };
    window_ = factory_(setup);
    if (!window_) return false;
    refreshTimer_ = loop_.AddTimer(target_, [weak = weak_from_this()] {
      if (auto core = weak.lock()) core->RefreshIntervalOver();
    });
    ++generation_;
    handler_ = handler;
    hasWindow_ = true;
    closeRequested_ = false;
    refreshPending_ = false;
    refreshHeld_ = false;
    cancelPending_ = false;
    progress_ = 0;
    return true;
  }

  bool Show() {
    if (!loop_.IsOwnerThread() || !window_ || modal_) return false;
    modal_ = true;
    endModal_ = false;
    window_->BeginModal();
    // Everything that ends it posts or wakes the loop.
    loop_.RunModal([this] { return ModalDone(); }, -1);
    if (window_) {
      if (RefreshPending()) Refresh();  // the last state before the window goes
      window_->EndModal();
    }
    modal_ = false;
    endModal_ = false;
    CXMutexLock guard(lock_);
    closeRequested_ = false;
    return true;
  }

  // Owner thread.
  void CloseHere() {
    if (modal_) endModal_ = true;
    {
      CXMutexLock guard(lock_);
      hasWindow_ = false;
      closeRequested_ = false;
      refreshPending_ = false;
      refreshHeld_ = false;
      cancelPending_ = false;
      handler_ = nullptr;
    }
    loop_.Purge(target_);  // pending refreshes, title changes, Cancels and the refresh timer
    window_.reset();
  }

  // Any other thread: the window goes on the loop's thread; a running Show ends now.
  void CloseFromElsewhere() {
    uint64_t generation;
    {
      CXMutexLock guard(lock_);
      hasWindow_ = false;
      handler_ = nullptr;
      generation = generation_;
    }
    // A Cancel that took the handler before it was cleared finishes before the caller may
    // delete the handler.
    { std::lock_guard<std::mutex> wait(handlerCall_); }
    loop_.Post(target_, [core = shared_from_this(), generation] {
      if (core->Generation() == generation) core->CloseHere();
    });
  }

  void Purge() { loop_.Purge(target_); }

  bool IsOpen() {
    CXMutexLock guard(lock_);
    return hasWindow_;
  }

  bool SetTitle(const char* text) {
    if (!text) return false;
    CXMutexLock guard(lock_);
    if (!hasWindow_) return false;
    OnOwnerThread([title = std::string(text)](Core& core) {
      if (core.window_) core.window_->SetWindowTitle(title);
    });
    return true;
  }

  bool SetCancelButton(bool enabled) {
    CXMutexLock guard(lock_);
    if (hasWindow_) OnOwnerThread([enabled](Core& core) {
        if (core.window_) core.window_->EnableCancel(enabled);
      });
    return true;
  }

  void SetProgress(const char* text, uint32_t total, uint32_t done) {
    const int percent = ProgressPercent(total, done);
    CXMutexLock guard(lock_);
    if (!hasWindow_) return;
    if ((!text || text_ == text) && percent == progress_) return;
    progress_ = percent;
    if (text) text_ = text;
    if (refreshPending_) return;  // the queued refresh shows the newest state
    refreshPending_ = true;
    if (refreshHeld_) return;  // drawn when the refresh interval is over
    loop_.Post(target_, [weak = weak_from_this()] {
      if (auto core = weak.lock()) core->Refresh();
    });
  }

  void RequestClose() {
    {
      CXMutexLock guard(lock_);
      if (!hasWindow_) return;
      closeRequested_ = true;
    }
    loop_.Wake();
  }

  // Owner thread.
  void Cancel() {
    IAsyncProgressHandler* handler;
    {
      CXMutexLock guard(lock_);
      cancelPending_ = false;
      handler = handler_;
    }
    if (modal_) endModal_ = true;
    if (!handler) return;
    const std::shared_ptr<Core> keep = shared_from_this();  // the handler may delete the dialog
    std::lock_guard<std::mutex> calling(handlerCall_);
    handler->Cancel();
  }

 private:
  // From the window's event handling: presses that arrive together (a double click, Escape and
  // a click in one batch of events) make one Cancel.
  void PostCancel() {
    uint64_t generation;
    {
      CXMutexLock guard(lock_);
      if (!hasWindow_ || cancelPending_) return;
      cancelPending_ = true;
      generation = generation_;
    }
    loop_.Post(target_, [weak = weak_from_this(), generation] {
      auto core = weak.lock();
      if (core && core->Generation() == generation) core->Cancel();
    });
  }

  bool ModalDone() {
    if (endModal_) return true;
    CXMutexLock guard(lock_);
    return closeRequested_ || !hasWindow_;
  }

  // Owner thread. Draws the newest state and holds further refreshes for the interval.
  void Refresh() {
    std::string text;
    int percent;
    {
      CXMutexLock guard(lock_);
      if (!refreshPending_) return;  // drawn already, or the window went
      refreshPending_ = false;
      refreshHeld_ = true;
      text = text_;
      percent = progress_;
    }
    loop_.StartTimer(refreshTimer_, kRefreshIntervalMs, 0);
    if (window_) window_->ShowProgress(text, percent);
  }

  // Owner thread: a change held back during the interval is drawn now.
  void RefreshIntervalOver() {
    {
      CXMutexLock guard(lock_);
      refreshHeld_ = false;
    }
    Refresh();
  }

  bool RefreshPending() {
    CXMutexLock guard(lock_);
    return refreshPending_;
  }

  uint64_t Generation() {
    CXMutexLock guard(lock_);
    return generation_;
  }

  void OnOwnerThread(std::function<void(Core&)> task) {
    if (loop_.IsOwnerThread()) {
      task(*this);
    } else {
      loop_.Post(target_, [weak = weak_from_this(), task = std::move(task)] {
        if (auto core = weak.lock()) task(*core);
      });
    }
  }

  ProgressWindowFactory factory_;
  plimb2::RunLoop& loop_;
  const plimb2::RunLoop::TargetId target_;

  // Owner thread.
  std::unique_ptr<IProgressWindow> window_;
  plimb2::RunLoop::TimerId refreshTimer_ = 0;
  bool modal_ = false;     // Show runs its modal loop
  bool endModal_ = false;  // Cancel or Close ended it

  // Under lock_.
  CXMutex lock_;
  IAsyncProgressHandler* handler_ = nullptr;
  uint64_t generation_ = 0;  // counts Opens: work posted for one window never acts on the next
  bool hasWindow_ = false;
  bool closeRequested_ = false;  // sticky until the modal loop it ends has returned
  bool refreshPending_ = false;  // a change not yet drawn
  bool refreshHeld_ = false;     // a refresh was drawn less than the interval ago
  bool cancelPending_ = false;
  int progress_ = 0;
  std::string text_;

  // Held while the handler's Cancel runs.
  std::mutex handlerCall_;
};

CAsyncProgressUIDialogMac::CAsyncProgressUIDialogMac(ProgressWindowFactory factory, plimb2::RunLoop& loop)
    : core_(std::make_shared<Core>(std::move(factory), loop)) {}

CAsyncProgressUIDialogMac::~CAsyncProgressUIDialogMac() {
  if (core_->loop().IsOwnerThread()) {
    core_->CloseHere();
    core_->Purge();
  } else {
    core_->CloseFromElsewhere();
  }
}

bool CAsyncProgressUIDialogMac::Open(ProgressOwnerWindow owner, const char* title, bool,
                                     IAsyncProgressHandler* handler) {
  return core_->Open(owner, title, handler);
}

bool CAsyncProgressUIDialogMac::Show() {
  // A copy: the handler may delete this dialog while the loop runs.
  const std::shared_ptr<Core> core = core_;
  return core->Show();
}

void CAsyncProgressUIDialogMac::Close() {
  if (core_->loop().IsOwnerThread()) {
    core_->CloseHere();
  } else {
    core_->CloseFromElsewhere();
  }
}

bool CAsyncProgressUIDialogMac::IsOpen() { return core_->IsOpen(); }
bool CAsyncProgressUIDialogMac::SetTitle(const char* text) { return core_->SetTitle(text); }
bool CAsyncProgressUIDialogMac::SetCancelButton(bool enabled) { return core_->SetCancelButton(enabled); }
void CAsyncProgressUIDialogMac::SetProgress(const char* text, uint32_t total, uint32_t done) {
  core_->SetProgress(text, total, done);
}
void CAsyncProgressUIDialogMac::RequestClose() { core_->RequestClose(); }

void CAsyncProgressUIDialogMac::Cancel() {
  if (!core_->loop().IsOwnerThread()) return;
  const std::shared_ptr<Core> core = core_;
  core->Cancel();
}

bool CAsyncProgressUISheetMac::Open(ProgressOwnerWindow, const char*, bool, IAsyncProgressHandler* handler) {
  handler_ = handler;
  return true;
}

IAsyncProgressUI* CreateAsyncProgressUI(bool sheet) {
  if (sheet) return new CAsyncProgressUISheetMac();
  return new CAsyncProgressUIDialogMac();
}
