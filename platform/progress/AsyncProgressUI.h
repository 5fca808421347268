#pragma once
#include <cstdint>

// Receives the Cancel of a progress window: the button, Escape, or the window's close box.
class IAsyncProgressHandler {
 public:
  virtual ~IAsyncProgressHandler() = default;
  virtual void Cancel() = 0;
};

// An X11 window of the editor that a progress window belongs to (0: none).
using ProgressOwnerWindow = unsigned long;

// The progress window of a link request. Open, Show and Close belong to the main thread;
// SetProgress, RequestClose and IsOpen may come from any thread.
class IAsyncProgressUI {
 public:
  virtual ~IAsyncProgressUI() = default;
  // False when a window is open already. cancel is not used: the button starts enabled.
  virtual bool Open(ProgressOwnerWindow owner, const char* title, bool cancel, IAsyncProgressHandler* handler) = 0;
  // Runs the main thread's modal loop until the window is asked to close or cancelled; timers and
  // posted work keep running inside it. False without a window.
  virtual bool Show() = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() = 0;
  virtual bool SetTitle(const char* text) = 0;
  virtual bool SetCancelButton(bool enabled) = 0;
  // Shows text and done * 100 / total percent (0 when total is 0, at most 100).
  virtual void SetProgress(const char* text, uint32_t total, uint32_t done) = 0;
  // Ends the modal loop of Show; when Show has not started yet, the next Show returns at once.
  virtual void RequestClose() = 0;
};

// sheet false: the modal dialog; true: the windowless variant, under which a request waits
// without a window. The caller deletes the object.
IAsyncProgressUI* CreateAsyncProgressUI(bool sheet);
