#pragma once
#include <cstdint>

#include "toolkit/GsvGeometry.h"

// The platform view a CGsvWindow is shown in (the editor's content view): what the window asks
// of it. The view, in turn, hands the window its input and draw calls through CGsvViewInput
// (GsvViewInput.h). Implementations: the X11 child window of the host's window, and
// CGsvHeadlessView for tests. Every rectangle and point is in toolkit coordinates: view points
// have their origin at the top left of the view, screen points at the top left of the screen,
// y growing downwards in both.
//
// Main thread only.

// An X window id (0: none).
using GsvNativeWindow = unsigned long;

class IGsvView {
 public:
  virtual ~IGsvView() = default;

  // Size of the view's bounds.
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  virtual bool IsHidden() const = 0;

  // Redisplay requests: the view draws them through the window's Draw later.
  virtual void SetNeedsDisplay() = 0;
  virtual void SetNeedsDisplayInRect(const CGsvRect& rect) = 0;

  // Inverse conversions between screen and view points; false when they cannot be made.
  virtual bool ScreenToView(CGsvPoint& point) const = 0;
  virtual bool ViewToScreen(CGsvPoint& point) const = 0;
  // Where the pointer is now, in screen points; false when unknown.
  virtual bool GetPointerLocation(CGsvPoint& screen) const = 0;

  // A window of the view's top level, for dialogs to be transient for (0: none).
  virtual GsvNativeWindow GetNativeWindow() const = 0;

  // The pointer's shape over the view: a glyph of the X cursor font (X11/cursorfont.h).
  virtual void SetCursorShape(unsigned shape) = 0;

  // Keyboard input goes to the view from TakeKeyFocus until ReleaseKeyFocus.
  virtual void TakeKeyFocus() = 0;
  virtual void ReleaseKeyFocus() = 0;

  // Whether the view offers itself as a drop target.
  virtual void SetAcceptsDrops(bool accepts) = 0;
};
