#pragma once
#include <memory>
#include <string>

#include "platform/mainloop/RunLoop.h"
#include "plugin/base/XMutex.h"
#include "plugin/progress/AsyncProgressUI.h"
#include "plugin/progress/ProgressWindow.h"

// The modal progress dialog. Progress and close requests from other threads are stored under
// the lock and reach the window through the run loop; the window itself is touched only on the
// loop's owner thread. Cancel acts on this dialog and its own handler, whatever other dialogs
// exist.
class CAsyncProgressUIDialogMac final : public IAsyncProgressUI {
 public:
  explicit CAsyncProgressUIDialogMac(ProgressWindowFactory factory = DefaultProgressWindowFactory(),
                                     plimb2::RunLoop& loop = plimb2::RunLoop::Main());
  ~CAsyncProgressUIDialogMac() override;
  CAsyncProgressUIDialogMac(const CAsyncProgressUIDialogMac&) = delete;
  CAsyncProgressUIDialogMac& operator=(const CAsyncProgressUIDialogMac&) = delete;

  bool Open(ProgressOwnerWindow owner, const char* title, bool cancel, IAsyncProgressHandler* handler) override;
  bool Show() override;
  void Close() override;
  bool IsOpen() override;
  bool SetTitle(const char* text) override;
  bool SetCancelButton(bool enabled) override;
  void SetProgress(const char* text, uint32_t total, uint32_t done) override;
  void RequestClose() override;

  // What the window's Cancel does: ends the modal loop, then tells the handler. Main thread.
  void Cancel();

 private:
  void Refresh();
  void OnMainThread(plimb2::RunLoop::Task task);
  bool ModalDone();

  ProgressWindowFactory factory_;
  plimb2::RunLoop& loop_;
  const plimb2::RunLoop::TargetId target_;

  // Main thread.
  std::unique_ptr<IProgressWindow> window_;
  IAsyncProgressHandler* handler_ = nullptr;
  bool modal_ = false;     // Show runs its modal loop
  bool endModal_ = false;  // Cancel or Close ended it

  // Under lock_.
  CXMutex lock_;
  bool hasWindow_ = false;
  bool closeRequested_ = false;  // sticky until the modal loop it ends has returned
  bool refreshPending_ = false;
  int progress_ = 0;
  std::string text_;
};

// The windowless variant: nothing is shown, and a request waits without a window.
class CAsyncProgressUISheetMac final : public IAsyncProgressUI {
 public:
  bool Open(ProgressOwnerWindow owner, const char* title, bool cancel, IAsyncProgressHandler* handler) override;
  bool Show() override { return false; }
  void Close() override { handler_ = nullptr; }
  bool IsOpen() override { return false; }
  bool SetTitle(const char*) override { return true; }
  bool SetCancelButton(bool) override { return true; }
  void SetProgress(const char*, uint32_t, uint32_t) override {}
  void RequestClose() override {}
  IAsyncProgressHandler* handler() const { return handler_; }

 private:
  IAsyncProgressHandler* handler_ = nullptr;
};

// done * 100 / total in 64 bits, 0 for total 0, at most 100.
int ProgressPercent(uint32_t total, uint32_t done);
