#pragma once
#include <cstdint>

// The event contracts between the window, its layers, the controls, the mouse singleton and the
// key focus. Every operation answers false (not handled) or does nothing unless overridden.
// Main thread only.

class CGsvMouse;
class CGsvKeyFocus;
class CGsvControl;
class CGsvDropTarget;
class IGsvView;
struct CGsvDragInfo;

// Modifier bits of every mouse, key and drag event. Drag events carry shift, command and option
// only.
inline constexpr uint32_t kGsvModShift = 1;
inline constexpr uint32_t kGsvModCommand = 2;
inline constexpr uint32_t kGsvModOption = 4;
inline constexpr uint32_t kGsvModControl = 8;
inline constexpr uint32_t kGsvDragModifiers = kGsvModShift | kGsvModCommand | kGsvModOption;

// One pointer move or wheel event as a view broadcasts it (GsvViewInput.h).
struct GsvMouseEvent {
  int32_t screenX = 0, screenY = 0;
  int32_t viewX = 0, viewY = 0;
  uint32_t modifiers = 0;
  // Wheel events: the vertical amount, in lines unless precise (then in pixels).
  float deltaY = 0;
  bool precise = false;
};

// Mouse events. Local forms take a point in the receiver's own coordinates; window forms a
// screen point; record forms use the point and modifiers recorded in the mouse singleton.
class CGsvMouseListener {
 public:
  virtual ~CGsvMouseListener() = default;

  virtual bool OnLButtonDown(CGsvMouse*, int /*x*/, int /*y*/, uint32_t /*modifiers*/) { return false; }
  virtual bool OnLButtonDblClk(CGsvMouse*, int, int, uint32_t) { return false; }
  // Any button released.
  virtual bool OnButtonUp(CGsvMouse*, int, int, uint32_t) { return false; }
  virtual bool OnRButtonDown(CGsvMouse*, int, int, uint32_t) { return false; }
  virtual bool OnRButtonDblClk(CGsvMouse*, int, int, uint32_t) { return false; }
  virtual bool OnRButtonUp(CGsvMouse*, int, int, uint32_t) { return false; }
  virtual bool OnMButtonDown(CGsvMouse*, int, int, uint32_t) { return false; }
  virtual bool OnMButtonDblClk(CGsvMouse*, int, int, uint32_t) { return false; }
  virtual bool OnMButtonUp(CGsvMouse*, int, int, uint32_t) { return false; }
  // The pointer moved, with or without a button.
  virtual bool OnMouseDrag(CGsvMouse*, int, int, uint32_t) { return false; }

  virtual bool OnWindowLButtonDown(CGsvMouse*, int /*screenX*/, int /*screenY*/, uint32_t) { return false; }
  virtual bool HandleLButtonDown(CGsvMouse*) { return false; }
  virtual bool OnWindowLButtonDblClk(CGsvMouse*, int, int, uint32_t) { return false; }
  virtual bool HandleLButtonDblClk(CGsvMouse*) { return false; }
  virtual bool OnWindowButtonUp(CGsvMouse*, int, int, uint32_t) { return false; }
  virtual bool HandleButtonUp(CGsvMouse*) { return false; }
  virtual bool OnWindowRButtonDown(CGsvMouse*, int, int, uint32_t) { return false; }
  virtual bool HandleRButtonDown(CGsvMouse*) { return false; }
  virtual bool OnWindowRButtonDblClk(CGsvMouse*, int, int, uint32_t) { return false; }
  virtual bool HandleRButtonDblClk(CGsvMouse*) { return false; }
  virtual bool OnWindowRButtonUp(CGsvMouse*, int, int, uint32_t) { return false; }
  virtual bool HandleRButtonUp(CGsvMouse*) { return false; }
  virtual bool OnWindowMButtonDown(CGsvMouse*, int, int, uint32_t) { return false; }
  virtual bool HandleMButtonDown(CGsvMouse*) { return false; }
  virtual bool OnWindowMButtonDblClk(CGsvMouse*, int, int, uint32_t) { return false; }
  virtual bool HandleMButtonDblClk(CGsvMouse*) { return false; }
  virtual bool OnWindowMButtonUp(CGsvMouse*, int, int, uint32_t) { return false; }
  virtual bool HandleMButtonUp(CGsvMouse*) { return false; }
  virtual bool OnWindowMouseDrag(CGsvMouse*, int, int, uint32_t) { return false; }
  virtual bool HandleMouseDrag(CGsvMouse*) { return false; }

  virtual bool OnMouseWheel(CGsvMouse*, int /*x*/, int /*y*/, int /*axis*/, int /*delta*/, uint32_t) { return false; }
  virtual bool OnWindowMouseWheel(CGsvMouse*, int, int, int, int, uint32_t) { return false; }

  // The receiver stopped being the mouse-capture target; the answer is ignored.
  virtual bool OnCaptureLost(CGsvMouse*) { return false; }

  // Broadcasts of CGsvMouse to its registered listeners; true stops the broadcast.
  virtual bool OnMouseMoveNotify(CGsvMouse*, const GsvMouseEvent*, IGsvView* /*sender*/) { return false; }
  virtual bool OnMouseWheelNotify(CGsvMouse*, const GsvMouseEvent*, IGsvView* /*sender*/) { return false; }
};

// The holder of the key focus. Characters, virtual keys and modifiers are those of GsvKeys.h.
class CGsvKeyFocusListener {
 public:
  virtual ~CGsvKeyFocusListener() = default;

  virtual void OnFocusGained(CGsvKeyFocus*) {}
  virtual void OnFocusLost(CGsvKeyFocus*) {}
  virtual bool OnKeyDown(CGsvKeyFocus*, int /*ch*/, int /*virtualKey*/, uint32_t /*modifiers*/) { return false; }
  virtual bool OnKeyUp(CGsvKeyFocus*, int, int, uint32_t) { return false; }
  virtual bool OnChar(CGsvKeyFocus*, int /*ch*/) { return false; }
  // Whether the screen point lies on the receiver.
  virtual bool HitTest(int /*screenX*/, int /*screenY*/) { return false; }
};

// A page's own key entry. No key listener is ever registered in this system.
class CGsvKeyListener {
 public:
  virtual ~CGsvKeyListener() = default;
  virtual bool OnKeyDown(int /*ch*/, int /*virtualKey*/, uint32_t /*modifiers*/) { return false; }
  virtual bool OnKeyUp(int, int, uint32_t) { return false; }
};

namespace CGsvKey {
// Called when a key listener goes away; nothing is registered, so nothing happens.
inline void ReleaseListener(CGsvKeyListener*) {}
}  // namespace CGsvKey

// Drop targets. operation points at the drop operation code of the drag call (GsvDrag.h), which a
// handler may set.
class CGsvDragListener {
 public:
  virtual ~CGsvDragListener() = default;

  virtual bool OnDragEnter(CGsvDropTarget*, CGsvDragInfo*, int /*x*/, int /*y*/, uint32_t /*modifiers*/,
                           int* /*operation*/) {
    return false;
  }
  virtual bool OnDragOver(CGsvDropTarget*, CGsvDragInfo*, int, int, uint32_t, int*) { return false; }
  virtual bool OnDragLeave(CGsvDropTarget*) { return false; }
  virtual bool OnDrop(CGsvDropTarget*, CGsvDragInfo*, int, int, uint32_t, int*) { return false; }
};

// What a control reports to, and asks of, its owner (normally its page). Coordinates are the
// control's own unless the sending control says otherwise.
class CGsvControlListener {
 public:
  virtual ~CGsvControlListener() = default;

  // The user chose a value; the listener decides and calls SetValue.
  virtual void OnControlValueChanged(CGsvControl*, int /*value*/) {}
  // Committed data other than one value: typed text, or a control's own record.
  virtual void OnControlTextEntered(CGsvControl*, const void* /*data*/) {}
  // A command-click asks for the default; true with *value sets it.
  virtual bool GetControlDefaultValue(CGsvControl*, int* /*value*/) { return false; }
  virtual void OnControlTrackingBegin(CGsvControl*) {}
  virtual void OnControlTrackingEnd(CGsvControl*) {}
  // Offered first; true consumes the event.
  virtual bool OnControlClicked(CGsvControl*, int /*x*/, int /*y*/, uint32_t /*modifiers*/) { return false; }
  virtual bool OnControlDblClk(CGsvControl*, int, int, uint32_t) { return false; }
  virtual bool OnControlButtonUp(CGsvControl*, int, int, uint32_t) { return false; }
  virtual bool OnControlRButtonDown(CGsvControl*, int, int, uint32_t) { return false; }
  virtual bool OnControlRButtonUp(CGsvControl*, int, int, uint32_t) { return false; }
  virtual bool OnControlMouseDrag(CGsvControl*, int, int, uint32_t) { return false; }
  virtual void OnControlCaptureLost(CGsvControl*) {}
  virtual bool OnControlDragEnter(CGsvControl*, CGsvDragInfo*, int, int, uint32_t, int* /*operation*/) { return false; }
  virtual bool OnControlDragOver(CGsvControl*, CGsvDragInfo*, int, int, uint32_t, int*) { return false; }
  virtual bool OnControlDragLeave(CGsvControl*) { return false; }
  virtual bool OnControlDrop(CGsvControl*, CGsvDragInfo*, int, int, uint32_t, int*) { return false; }
  virtual void OnControlFocusGained(CGsvControl*) {}
  // The control lost the key focus; the listener redisplays its value.
  virtual void OnControlRefreshRequest(CGsvControl*) {}
  virtual bool OnControlKeyDown(CGsvControl*, int /*ch*/, int /*virtualKey*/, uint32_t /*modifiers*/) { return false; }
  virtual bool OnControlKeyUp(CGsvControl*, int, int, uint32_t) { return false; }
  virtual bool OnControlChar(CGsvControl*, int /*ch*/) { return false; }
  virtual bool OnControlNotify(CGsvControl*, int /*code*/, int /*value*/, void* /*data*/) { return false; }
};
