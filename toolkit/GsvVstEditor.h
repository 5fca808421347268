#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/mainloop/RunLoop.h"
#include "platform/vst2/AEffEditor.h"
#include "toolkit/GsvContentView.h"
#include "toolkit/GsvKnobMode.h"
#include "toolkit/GsvWindow.h"


// The VST 2 editor and the toolkit window in one object. When the host opens the editor with its
// window (on X11 a window id), the editor makes its content view there (GsvContentView.h: on
// X11 one child window on the plug-in's own connection), lets the subclass build its layers
// (WantsMouseTracking), shows their first frame at once and starts the tick: OnTimer from a timer of the run loop, first 1/6 s
// after the open, then 60 times a second on that grid (a late tick skips the ones it missed), as
// long as the view is shown. close takes it all down again; the editor object lives on and may
// be opened again.
//
// A close that the host makes while toolkit code runs (a menu or alert of a control serves the
// host's calls in its modal loop) hides the view and stops the tick at once; the layers and the
// view go when that code has returned. A host that opens the editor again meanwhile gets the
// same view and layers back in its new window. CloseWhenOutermost is the same close for a host
// call that arrives inside other nested work of the loop (a modal loop or a busy wait that pumps
// it, run by posted work that no dispatch scope marks): the layers and the view then go from the
// loop's outermost pump.
//
// Threads: everything runs on the run loop's owner thread (the plug-in's message thread, which
// the host's editor calls are handed to). The constructor, the destructor, open, close, idle,
// RefreshAll and every tick hold the UI lock throughout.
class CGsvVstEditor : public AEffEditor, public CGsvWindow {
 public:
  // The tick's grid: tick n (from 0) is due (10 + n) / 60 s after the open, rounded up to a
  // millisecond.
  static constexpr int64_t kTicksPerSecond = 60;
  static constexpr int64_t kFirstTickIndex = 10;
  static int64_t TickDueMs(int64_t n) { return (1000 * (kFirstTickIndex + n) + kTicksPerSecond - 1) / kTicksPerSecond; }

  explicit CGsvVstEditor(AudioEffect* effect);
  ~CGsvVstEditor() override;

  // The editor rectangle as top, left, bottom, right, each cut to 16 bits. A rectangle whose
  // width or height (of the cut values) is below 1 is never handed out: false and no rectangle
  // (null), as for a null rect.
  bool getRect(ERect** rect) override;
  // parent: the host's window. Without one no view is made and no timer started, the hook still
  // runs: true. With one: false (nothing changed) when no view can be made there (no display, no
  // such window, an empty editor rectangle). An editor that is open already is closed first.
  bool open(void* parent) override;
  void close() override;
  // close, with the layers and the view kept until the run loop's outermost pump.
  void CloseWhenOutermost();
  // OnTimer, when the editor runs no timer of its own (the host's idle calls drive the tick).
  void idle() override;
  virtual void top() {}
  // The mouse capture ends.
  virtual void sleep();
  // Stores mode as the knob mode; false.
  bool setKnobMode(VstInt32 mode) override;

  // The whole view (RefreshAll) or rect (null: the whole view) is redisplayed.
  virtual void RefreshAll();
  using CGsvWindow::InvalidateRect;
  virtual void InvalidateRect(const CGsvRect* rect);
  // The editor rectangle; null is ignored.
  virtual void GetWindowRect(CGsvRect* rect);
  // Hooks: after the view is in place, before the tick starts; true registers the window for the
  // mouse's move and wheel broadcasts. The base answers true. OnTimer is the tick.
  virtual bool WantsMouseTracking() { return true; }
  virtual void OnTimer() {}
  // Whether the pointer is over the view now.
  bool IsPointerInside() override;
  // Asks the host for a window of width x height (audioMasterSizeWindow), resizes the view and
  // sets the editor rectangle's size; sides below 1 are ignored.
  void SetSize(int width, int height) override;
  // The editor rectangle, with or without a view.
  void GetBounds(CGsvRect* bounds) override;

  // The mouse's broadcasts: a move of the own view reaches the window as a drag, a wheel event
  // the capture target or the window (CGsvWindow::ForwardPointerMove, ForwardWheel). False.
  virtual bool HandleExternalMouseEvent(CGsvMouse* mouse, const GsvMouseEvent* event, IGsvView* sender);
  virtual bool HandleExternalScrollWheel(CGsvMouse* mouse, const GsvMouseEvent* event, IGsvView* sender);
  bool OnMouseMoveNotify(CGsvMouse* mouse, const GsvMouseEvent* event, IGsvView* sender) override {
    return HandleExternalMouseEvent(mouse, event, sender);
  }
  bool OnMouseWheelNotify(CGsvMouse* mouse, const GsvMouseEvent* event, IGsvView* sender) override {
    return HandleExternalScrollWheel(mouse, event, sender);
  }

  // Runs task (cheap: it may post work) once the view of this open has been on screen, from the
  // tick; at once when it has, or when no view is open. A close drops it.
  void WhenOnScreen(std::function<void()> task);

  // Whether open installs the editor's own timer (initially true).
  void SetTimerWanted(bool wanted) { timerWanted_ = wanted; }
  bool IsTimerWanted() const { return timerWanted_; }
  bool HasIdleTimer() const { return timer_ != 0; }
  // True while the window is registered for the mouse's broadcasts.
  bool IsTracking() const { return tracking_; }
  // True from a deferred close until it is carried out.
  bool IsClosePending() const { return closePending_; }

 protected:
  void SetEditorRect(const CGsvRect& rect) { rect_ = rect; }

 private:
  bool Revive(GsvNativeWindow parent);
  // now: also while toolkit code runs (the editor is going away).
  void FinishClose(bool now);
  // Places the deferred close: after the outermost dispatch scope, or at the outermost pump.
  void ScheduleFinishClose();
  void StartTracking();
  void StopTracking();
  void InstallIdleTimer();
  void RemoveIdleTimer();
  void Tick();
  void RunOnScreenTask();

  CGsvRect rect_;
  ERect erect_{0, 0, 0, 0};
  std::unique_ptr<IGsvContentView> view_;
  std::function<void()> onScreen_;
  plimb2::RunLoop* loop_ = nullptr;
  plimb2::RunLoop::TargetId target_ = 0;
  plimb2::RunLoop::TimerId timer_ = 0;
  int64_t timerStartMs_ = 0;
  int64_t tickIndex_ = 0;
  bool timerWanted_ = true;
  bool tracking_ = false;
  bool trackingWanted_ = false;
  bool opened_ = false;
  bool mouseHeld_ = false;
  bool closePending_ = false;
  bool closeWaitsOutermost_ = false;  // the pending close waits for the outermost pump
};
