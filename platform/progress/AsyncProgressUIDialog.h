#pragma once
#include <memory>
#include <string>

#include "platform/mainloop/RunLoop.h"
#include "platform/progress/AsyncProgressUI.h"
#include "platform/progress/ProgressWindow.h"

// The modal progress dialog. Progress and close requests from other threads are stored under
// the lock and reach the window through the run loop; the window itself is touched only on the
// loop's owner thread. Cancel acts on this dialog and its own handler, whatever other dialogs
// exist.
//
// Threads: Open and Show are refused off the loop's owner thread. Close and the destructor may
// come from any thread: off the owner thread they end a running Show at once, forget the handler
// (after waiting for a Cancel that is calling it) and leave the window to the loop to take down.
// The handler's Cancel may close or delete the dialog, also while Show runs.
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

  // What the window's Cancel does: ends the modal loop, then tells the handler. Owner thread.
  void Cancel();

 private:
  // Everything the dialog holds. Posted work and a running Show keep it alive, so that neither
  // reaches freed memory when the dialog is deleted under them.
  class Core;
  std::shared_ptr<Core> core_;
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
