#pragma once
#include <cstdint>
#include <functional>

#include "platform/mainloop/RunLoop.h"
#include "toolkit/GsvGeometry.h"

class CGsvDrawContext;
class CGsvWindow;
class IGsvView;
struct GsvDragData;

// One pointer event of a view: where it happened, the X modifier and button mask (ShiftMask ...,
// Button1Mask ...) and the event's time in milliseconds.
struct GsvPointerInput {
  CGsvPoint screen;
  CGsvPoint view;
  unsigned state = 0;
  uint32_t timeMs = 0;
};

// What a view does with its input: the content view's part of the toolkit, the same for the X11
// view and the headless one. It turns X-style events into the window's operations:
//
// - a press records the event in the mouse and goes to the window (never to the capture
//   target): left (X button 1) as HandleLButtonDown, or as HandleRButtonDown with the control
//   modifier (Super); right (3) OnWindowRButtonDown; middle (2) OnWindowMButtonDown; a press of
//   the same button within 400 ms and 4 pixels of the previous one counts one click more, and
//   from the second click on the double-click forms go instead;
// - a release (any button) goes as OnWindowButtonUp, a motion with a button held as
//   OnWindowMouseDrag, both to the capture target when there is one, else to the window;
// - a motion without a button and a wheel event are broadcast to the mouse's listeners
//   (X buttons 4 and 5 are the wheel, one line up or down; 6 and 7 are ignored);
// - keys go, translated (GsvKeys.h), to the window's key focus;
// - drags are offered to the window while the drop target exists (GsvDrag.h);
// - a draw call composes the window.
//
// Entering the view takes nothing: the keyboard is taken only when a control asks for the key
// focus. Without a target window, or while no mouse exists, events are dropped; while a
// CGsvInputBlock exists, new input is dropped too (a release still ends a press that came
// before). Every call runs inside a CGsvDispatchScope.
//
// Main thread only.
// Marks toolkit event handling on the main thread's stack: a view's input call, the editor's
// tick. Handlers may run modal loops (a menu, an alert) in which the host's calls are served;
// work that would delete the layers and views whose code is still running waits with WhenIdle.
class CGsvDispatchScope {
 public:
  CGsvDispatchScope();
  // The outermost scope, ending, posts the work that waited.
  ~CGsvDispatchScope();
  CGsvDispatchScope(const CGsvDispatchScope&) = delete;
  CGsvDispatchScope& operator=(const CGsvDispatchScope&) = delete;

  static bool Active();
  // Posts task for target on RunLoop::Main(): now when no scope is active, else once the
  // outermost one ends. Forget drops what waits for target.
  static void WhenIdle(plimb2::RunLoop::TargetId target, std::function<void()> task);
  static void Forget(plimb2::RunLoop::TargetId target);
};

// While one exists, views take no new input (the file panels hold one: the editor's window is
// theirs while they are up). They nest. Main thread only.
class CGsvInputBlock {
 public:
  CGsvInputBlock();
  ~CGsvInputBlock();
  CGsvInputBlock(const CGsvInputBlock&) = delete;
  CGsvInputBlock& operator=(const CGsvInputBlock&) = delete;
  static bool Active();
};

class CGsvViewInput {
 public:
  static constexpr uint32_t kDoubleClickMs = 400;
  static constexpr int kDoubleClickDistance = 4;

  explicit CGsvViewInput(IGsvView* view) : view_(view) {}
  CGsvViewInput(const CGsvViewInput&) = delete;
  CGsvViewInput& operator=(const CGsvViewInput&) = delete;

  void SetWindowTarget(CGsvWindow* window) { window_ = window; }
  CGsvWindow* GetWindowTarget() const { return window_; }
  // From a press until the next release.
  bool IsMouseTracking() const { return tracking_; }

  void PointerPress(unsigned xButton, const GsvPointerInput& input);
  void PointerRelease(unsigned xButton, const GsvPointerInput& input);
  void PointerMotion(const GsvPointerInput& input);
  // deltaY: lines (positive: away from the user), or pixels when precise.
  void Scroll(float deltaY, bool precise, const GsvPointerInput& input);
  void Enter() {}
  void Exit() {}

  void KeyDown(unsigned long keysym, unsigned state);
  void KeyUp(unsigned long keysym, unsigned state);

  // The drop operation code the handlers chose (GsvDrag.h); none without the drop target or
  // usable items.
  int DragEntered(const GsvDragData& data, const GsvPointerInput& input);
  int DragUpdated(const GsvDragData& data, const GsvPointerInput& input);
  void DragExited(const GsvDragData& data);
  // True when a handler chose move, copy or link.
  bool PerformDrop(const GsvDragData& data, const GsvPointerInput& input);
  // The same drop, answering the operation code the handlers chose.
  int PerformDropOperation(const GsvDragData& data, const GsvPointerInput& input);

  // Composes the window into context (of the view's size) for the dirty area.
  void Draw(CGsvDrawContext* context, const CGsvRect& dirty);

 private:
  enum class DragCall { kEnter, kOver, kLeave, kDrop };
  int Drag(DragCall call, const GsvDragData& data, const GsvPointerInput* input);
  int ClickCount(unsigned xButton, const GsvPointerInput& input);

  IGsvView* view_;
  CGsvWindow* window_ = nullptr;
  bool tracking_ = false;
  // The previous press, for click counting.
  bool hasPress_ = false;
  unsigned lastButton_ = 0;
  uint32_t lastTimeMs_ = 0;
  CGsvPoint lastPoint_;
  int clicks_ = 0;
};
