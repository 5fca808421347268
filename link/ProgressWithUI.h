#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "link/LinkStatus.h"
#include "link/OwnerWindow.h"
#include "platform/base/AsyncDispatch.h"
#include "platform/base/XEvent.h"
#include "platform/mainloop/RunLoop.h"
#include "platform/progress/AsyncProgressUI.h"
#include "toolkit/GsvLock.h"

// The completion record of the link's requests and the driver of their progress window: the
// status a request ends with, the event a caller waits on without a window, the cancel flag, the
// inactivity watch that turns silence into a time-out, and the stage and position shown.
//
// Threads: Open, Close, SetStandalone and Wait belong to the loop's owner (the main thread);
// Complete, Touch, SetStage, UpdateProgress and the flags may come from any thread (the sender
// and the MIDI input thread report progress and completions).
class ProgressWithUI final : public IAsyncDispatchHandler, public IAsyncProgressHandler {
 public:
  // The inactivity watch looks on a grid of this step from the wait's start, and only at the
  // steps where the silence can have lasted the time-out.
  static constexpr uint32_t kTickMs = 100;
  static constexpr uint32_t kPositionMax = 1024;

  // window: the progress window (owned; the windowless variant under the "Cubase VST" host).
  // loop: the main thread's loop; its clock times activity. Built on the loop's thread.
  ProgressWithUI(std::unique_ptr<IAsyncProgressUI> window, plimb2::RunLoop& loop);
  ~ProgressWithUI() override;
  ProgressWithUI(const ProgressWithUI&) = delete;
  ProgressWithUI& operator=(const ProgressWithUI&) = delete;

  // The window on the owner's window, titled for the host, with this record as its Cancel
  // handler; clears the cancel flag when it opened.
  bool Open(const COwnerWindowRecord* owner);
  void Close();
  bool IsOpen();
  // "PLIMB2 Editor" when standalone, else "PLIMB2 Plug-In Editor"; an open window is retitled.
  void SetStandalone(bool standalone);
  static const char* WindowTitle(bool standalone);

  // False without an open window. An empty title shows "Transferring..."; range and scale are
  // at least 1. Shows the stage's starting point.
  bool SetStage(const char* title, uint32_t range, uint32_t scale, uint32_t offset);
  // Marks activity, then shows done of total (text, or the percentage when text is null).
  void UpdateProgress(uint32_t total, uint32_t done, const char* text);
  void ShowPosition(uint32_t total, uint32_t done, const char* text);
  // ((done * scale) / max(total, 1) + offset) * 1024 / range, in unsigned 32-bit steps.
  static uint32_t Position(uint32_t total, uint32_t done, uint32_t range, uint32_t scale, uint32_t offset);
  // title, a line break, then text, or "NN %" of position (at most 100) when text is null.
  static std::string PositionText(const std::string& title, uint32_t position, const char* text);

  // A request begins: pending, not modal, the event reset.
  void BeginRequest();
  // The first completion of a request counts; Cancel (0x80000002) always does. Asks a modal
  // window to close, else signals the event.
  void Complete(LinkStatus status);
  bool IsCompleted();
  LinkStatus Status();
  // Waits for completion. modal on the main thread with the window open: the window's modal
  // loop runs with the inactivity watch (timeoutMs of silence); otherwise at most timeoutMs on
  // the event (0x80000004 after it). A completion that came before the wait ends it at once.
  // spentMs: of an absolute wait, the part that passed before this call; transferMs: what the
  // exchange takes on the wire, which an absolute wait allows on top of timeoutMs.
  LinkStatus Wait(uint32_t timeoutMs, bool modal, uint32_t spentMs = 0, uint32_t transferMs = 0);

  // Activity now (a block sent, matching bytes received).
  void Touch();
  bool IsCancelled() const { return cancel_.load(std::memory_order_acquire); }
  void ClearCancel() { cancel_.store(false, std::memory_order_release); }

  // The window's Cancel: sets the cancel flag and completes with 0x80000002.
  void Cancel() override;
  void OnAsyncTimer(uint32_t timerId) override;
  void OnAsyncEvent(uint32_t, int32_t) override {}

 private:
  uint32_t NowMs() const { return static_cast<uint32_t>(loop_.NowMs()); }
  // Starts the watch's timer for the first step of its grid at which the silence since the
  // last activity reaches the time-out, and at least one step after now.
  void ArmWatch(uint32_t now);

  plimb2::RunLoop& loop_;
  std::unique_ptr<IAsyncProgressUI> window_;
  std::unique_ptr<AsyncDispatchMac::CAsyncDispatchMac> dispatch_;
  uint32_t timerId_ = 0;
  bool hasTimer_ = false;

  CGsvCriticalSection lock_;  // the fields below
  CXEvent event_;
  bool standalone_ = false;
  std::string title_;
  uint32_t range_ = 1, scale_ = 1, offset_ = 0;
  LinkStatus status_ = 0;
  bool completed_ = true;
  bool modal_ = false;

  uint32_t inactivityMs_ = 0;  // main thread
  uint32_t watchStartMs_ = 0;  // main thread: the origin of the watch's grid
  std::atomic<uint32_t> lastActivity_{0};
  std::atomic<bool> cancel_{false};
};
