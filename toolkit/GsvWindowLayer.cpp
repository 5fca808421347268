/*
 * Ties a rectangle of a window to its pixels and controls, and passes input down to them. Create
 * puts the layer in the window's stack and runs Attach, SetVisible makes or frees the offscreen,
 * and TearDown undoes this for Destroy, a failed Create and the destructor. Redisplay goes
 * upwards: areas are shifted by the layer's origin and handed to the window. Input goes downwards:
 * screen points become layer points, then control points, and what no control takes ends at the
 * layer's own handler.
 */
#include "toolkit/GsvWindowLayer.h"

#include <algorithm>

#include "toolkit/GsvControl.h"
#include "toolkit/GsvErrorLog.h"
#include "toolkit/GsvLock.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvOffscreenContext.h"
#include "toolkit/GsvWindow.h"

namespace {

// Left and top belong to the rectangle, right and bottom do not: for 0 to 10, x = 9 is inside and
// x = 10 is outside. Two controls that share an edge therefore never both match a point, and an
// empty rectangle matches none.
bool Contains(const CGsvRect& r, int x, int y) { return r.left <= x && x < r.right && r.top <= y && y < r.bottom; }

CGsvRect Moved(const CGsvRect& r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

}  // namespace

CGsvWindowLayer::CGsvWindowLayer() { CGsvUiLock lock; }

CGsvWindowLayer::~CGsvWindowLayer() {
  CGsvUiLock lock;
  // Nothing may keep a pointer to this layer: not the window's stack, not the mouse, not the
  // controls. Detach cannot veto here (a derived class's hooks are gone by now).
  if (stackOwner_) stackOwner_->RemoveLayer(this, false);
  if (created_) {
    ReleaseHolds();
    // Virtual calls made from a destructor resolve to this class's versions, so the Hide and
    // RemoveAllControls overrides of a derived class do not run here.
    TearDown();
  }
  // Controls added to a layer that was never created.
  while (!controls_.empty()) DetachControl(controls_.back());
  CGsvMouse::Forget(this);
}

// --- lifecycle ---

bool CGsvWindowLayer::Create(int x, int y, int width, int height, CGsvWindow* window) {
  CGsvUiLock lock;
  if (created_) return false;
  rect_.Set(x, y, x + width, y + height);
  window_ = window;
  // Set before AddLayer and Attach, because the size, visibility and coordinate methods refuse a
  // layer that is not created and Attach may need them.
  created_ = true;
  // A layer destroyed but left in the stack is there already.
  if (window && stackOwner_ != window && !window->AddLayer(this, false)) {
    // Not in the window's stack (it could not grow, or another window holds the layer): the
    // layer would point at a window that does not know it.
    window_ = nullptr;
    TearDown();
    return false;
  }
  if (Attach()) return true;
  // A failed Attach leaves nothing behind: an owner that deletes the layer on false must not
  // leave a pointer to it in the window.
  if (stackOwner_) stackOwner_->RemoveLayer(this, false);
  // Cleared before TearDown so that its Hide has no window to invalidate. RemoveLayer has released
  // the key focus by now, which leaves ReleaseHolds only the mouse capture to give up.
  window_ = nullptr;
  ReleaseHolds();
  Detach();
  TearDown();
  return false;
}

// Gives up only what this layer itself holds; the focus or capture of another listener stays. It
// needs window_ for the focus, so it has to run before TearDown clears it.
void CGsvWindowLayer::ReleaseHolds() {
  if (window_ && window_->HasKeyFocus(this)) window_->KillKeyFocus(this);
  CGsvMouse* mouse = CGsvMouse::GetInstance();
  if (mouse && mouse->HasCapture(this)) mouse->ReleaseCapture();
}

// The order matters: Hide does nothing once created_ is false, and it needs window_ and rect_ to
// invalidate the area the layer covered. The controls go while the layer still counts as created,
// and created_ falls last.
void CGsvWindowLayer::TearDown() {
  Hide(false);
  RemoveAllControls();
  offscreen_.reset();
  window_ = nullptr;
  rect_ = CGsvRect{};
  created_ = false;
}

bool CGsvWindowLayer::Destroy() {
  CGsvUiLock lock;
  if (!created_) return false;
  ReleaseHolds();
  // The veto is asked for before anything is torn down, so a refused Destroy keeps the controls,
  // the pixels and the window link; only the focus and the capture are already gone.
  if (!Detach()) return false;
  TearDown();
  return true;
}

void CGsvWindowLayer::UnlinkWindow() {
  // Null rather than this: the focus may sit with one of the controls, and it must not outlive the
  // link to the window.
  if (window_) window_->KillKeyFocus(nullptr);
  window_ = nullptr;
}

// --- geometry ---

bool CGsvWindowLayer::Resize(int width, int height, bool redraw) {
  CGsvUiLock lock;
  if (!created_) return false;
  // Taken before rect_ changes, for the redraw area at the end.
  const int oldWidth = GetWidth(), oldHeight = GetHeight();
  OnResizing(&width, &height);
  if (offscreen_) {
    // The old bitmap stays until the new one exists.
    auto fresh = std::make_unique<CGsvOffscreenContext>(width, height);
    if (!fresh->IsCreated()) {
      GsvErrorLog("Failed to resize.");
      return false;
    }
    offscreen_ = std::move(fresh);
    // The fresh bitmap has none of the controls' drawing. They are only marked here, not drawn. A
    // hidden layer skips this whole block and gets a bitmap of the new size at its next Show.
    MarkControlsDirty();
  }
  rect_.right = rect_.left + width;
  rect_.bottom = rect_.top + height;
  OnResized(width, height);
  if (redraw && window_) {
    // Covers what the layer gives up as well as what it gains. At (10, 10), going from 100 x 50 to
    // 80 x 70, the area is 10, 10, 110, 80.
    const CGsvRect area{rect_.left, rect_.top, rect_.left + std::max(width, oldWidth),
                        rect_.top + std::max(height, oldHeight)};
    window_->InvalidateRect(&area, true);
  }
  return true;
}

void CGsvWindowLayer::MoveTo(int x, int y, bool now) {
  CGsvUiLock lock;
  if (!created_) return;
  const CGsvRect old = rect_;
  OnMoving(&x, &y);
  // The width and height are still read from the old rect_, so a move keeps the size. The
  // offscreen is untouched, since its pixels do not depend on the layer's position.
  rect_.Set(x, y, x + GetWidth(), y + GetHeight());
  OnMoved(rect_.left, rect_.top, rect_.right, rect_.bottom);
  if (window_ && visible_) {
    CGsvRect area;
    // One rectangle holds both places, so the spot left behind is composed again too: moving 0, 0,
    // 10, 10 to 20, 0, 30, 10 invalidates 0, 0, 30, 10.
    area.Union(old, rect_);
    window_->InvalidateRect(&area, now);
  }
}

int CGsvWindowLayer::GetWidth() const { return created_ ? rect_.Width() : 0; }

int CGsvWindowLayer::GetHeight() const { return created_ ? rect_.Height() : 0; }

// --- visibility and redisplay ---

bool CGsvWindowLayer::SetVisible(bool visible, bool now) {
  CGsvUiLock lock;
  if (!created_) return false;
  // Showing a layer that already has its offscreen skips this block and only invalidates it again.
  if (visible && !offscreen_) {
    // Only the first offscreen starts as a view: at the first open its memory is cold and the
    // pages nothing draws into stay shared, but each page written costs a copy-on-write fault,
    // which on every later show (a tab switch) costs more than making the pixels in one call.
    const CGsvBmp* start = shownBefore_ ? nullptr : OffscreenStart();
    auto fresh = std::make_unique<CGsvOffscreenContext>(GetWidth(), GetHeight(), start);
    if (!fresh->IsCreated()) {
      GsvErrorLog("Failed to show a layer: no memory for its offscreen.");
      return false;
    }
    offscreen_ = std::move(fresh);
    // TearDown does not reset this, so a layer that is destroyed and created again also starts its
    // next offscreen from zeros.
    shownBefore_ = true;
    // Set before the hook below, so that drawing code which asks IsVisible or GetOffscreen finds a
    // shown layer with its bitmap in place.
    visible_ = true;
    MarkControlsDirty();
    OnOffscreenMade();
  }
  visible_ = visible;
  // A hidden layer keeps no pixels; it draws anew when it is shown.
  if (!visible) offscreen_.reset();
  // Comes after the drawing, so that with now the window composes finished pixels; after a hide it
  // lets what lies beneath show through.
  if (window_) window_->InvalidateRect(&rect_, now);
  return true;
}

void CGsvWindowLayer::MarkControlsDirty() {
  for (CGsvControl* control : controls_) control->SetDirty(true);
}

// SetVisible invalidates the whole layer right after this, which covers what the controls draw
// here.
void CGsvWindowLayer::OnOffscreenMade() {
  for (CGsvControl* control : controls_) control->Update(true, false);
}

bool CGsvWindowLayer::Show(bool now) { return SetVisible(true, now); }
bool CGsvWindowLayer::Hide(bool now) { return SetVisible(false, now); }

void CGsvWindowLayer::Invalidate(bool now) {
  if (created_ && window_) window_->InvalidateRect(&rect_, now);
}

void CGsvWindowLayer::InvalidateRect(const CGsvRect* rect, bool now) {
  if (!created_ || !window_) return;
  // Shifts the area from layer to view coordinates: 5, 5, 15, 15 in a layer at (100, 50) becomes
  // 105, 55, 115, 65. rect_ is in view coordinates already and is passed unshifted.
  const CGsvRect area = rect ? Moved(*rect, rect_.left, rect_.top) : rect_;
  window_->InvalidateRect(&area, now);
}

void CGsvWindowLayer::InvalidateArea(int x, int y, int width, int height, bool now) {
  const CGsvRect area{x, y, x + width, y + height};
  InvalidateRect(&area, now);
}

void CGsvWindowLayer::InvalidateRectNow(const CGsvRect* rect) { InvalidateRect(rect, true); }

void CGsvWindowLayer::InvalidateNow() { Invalidate(true); }

// --- controls ---

bool CGsvWindowLayer::AddControl(CGsvControl* control, bool redraw) {
  if (!control) return false;
  if (std::find(controls_.begin(), controls_.end(), control) != controls_.end()) return false;
  // A control in two lists would stay in one of them after it is deleted.
  if (control->GetLayer() && control->GetLayer() != this) return false;
  // The control must know its layer before Update, since it draws into that layer's offscreen.
  control->SetLayer(this);
  controls_.push_back(control);
  control->SetDirty(true);
  if (redraw) control->Update(true, true);
  return true;
}

void CGsvWindowLayer::DetachControl(CGsvControl* control) {
  auto it = std::find(controls_.begin(), controls_.end(), control);
  if (it == controls_.end()) return;
  // Done first, while the control still names this layer.
  control->ReleaseKeyFocusState();
  control->DetachFromLayer(this);
  // Whatever an override of DetachFromLayer did, the control no longer names this layer.
  if (control->GetLayer() == this) control->SetLayer(nullptr);
  // Searched again because the two calls above may have changed the list, which would leave the
  // earlier iterator invalid. The control is gone from the list on return, and the loops that
  // detach until the list is empty rely on that to end.
  it = std::find(controls_.begin(), controls_.end(), control);
  if (it != controls_.end()) controls_.erase(it);
}

bool CGsvWindowLayer::RemoveControl(CGsvControl* control) {
  if (std::find(controls_.begin(), controls_.end(), control) == controls_.end()) return false;
  DetachControl(control);
  return true;
}

void CGsvWindowLayer::RemoveAllControls() {
  while (!controls_.empty()) DetachControl(controls_.back());
}

CGsvControl* CGsvWindowLayer::GetControl(int index) const {
  if (index < 0 || index >= GetControlCount()) return nullptr;
  return controls_[static_cast<size_t>(index)];
}

// --- key focus and coordinates ---

bool CGsvWindowLayer::SetKeyFocus(CGsvKeyFocusListener* listener) {
  return window_ ? window_->SetKeyFocus(listener) : false;
}

void CGsvWindowLayer::KillKeyFocus(CGsvKeyFocusListener* holder) {
  if (window_) window_->KillKeyFocus(holder);
}

bool CGsvWindowLayer::HasKeyFocus(const CGsvKeyFocusListener* listener) const {
  return window_ ? window_->HasKeyFocus(listener) : false;
}

bool CGsvWindowLayer::ScreenToClient(CGsvPoint& point) const {
  if (!created_) return false;
  // The window turns the screen point into a view point, then the layer's origin comes off: view
  // point (130, 70) in a layer at (100, 50) gives (30, 20). Without a window only the origin is
  // subtracted.
  if (window_) window_->ScreenToClient(point);
  point.x -= rect_.left;
  point.y -= rect_.top;
  return true;
}

bool CGsvWindowLayer::ClientToScreen(CGsvPoint& point) const {
  if (!created_) return false;
  // The reverse order of ScreenToClient: the origin is added first, because the window expects a
  // view point.
  point.x += rect_.left;
  point.y += rect_.top;
  if (window_) window_->ClientToScreen(point);
  return true;
}

// --- mouse routing ---

bool CGsvWindowLayer::Route(ControlForm form, CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  // With the capture held by this layer the controls are skipped, even those under the point. A
  // null mouse counts as no capture.
  if (!(mouse && mouse->HasCapture(this))) {
    // A handler may change the list, so the index is checked at every step.
    for (size_t i = 0; i < controls_.size(); ++i) {
      CGsvControl* control = controls_[i];
      const CGsvRect& r = control->GetRect();
      if (!control->IsVisible() || !control->IsEnabled() || !Contains(r, x, y)) continue;
      CGsvMouseListener* receiver = control;
      // The control gets the point relative to its own corner: (15, 25) over a control at (10, 20)
      // arrives as (5, 5). A control that answers false lets the event go on to later controls
      // under the point.
      if ((receiver->*form)(mouse, x - r.left, y - r.top, modifiers)) return true;
    }
  }
  // Also reached when a capture is held, so the point may lie outside the layer.
  CGsvMouseListener* self = this;
  return (self->*form)(mouse, x, y, modifiers);
}

// The member pointer names a virtual method of the listener, so Route reaches the override of
// whichever control or layer it is applied to. The other button and drag forms work the same way.
bool CGsvWindowLayer::RouteLButtonDown(CGsvMouse* m, int x, int y, uint32_t mods) {
  return Route(&CGsvMouseListener::OnLButtonDown, m, x, y, mods);
}
bool CGsvWindowLayer::RouteLButtonDblClk(CGsvMouse* m, int x, int y, uint32_t mods) {
  return Route(&CGsvMouseListener::OnLButtonDblClk, m, x, y, mods);
}
bool CGsvWindowLayer::RouteButtonUp(CGsvMouse* m, int x, int y, uint32_t mods) {
  return Route(&CGsvMouseListener::OnButtonUp, m, x, y, mods);
}
bool CGsvWindowLayer::RouteRButtonDown(CGsvMouse* m, int x, int y, uint32_t mods) {
  return Route(&CGsvMouseListener::OnRButtonDown, m, x, y, mods);
}
bool CGsvWindowLayer::RouteRButtonDblClk(CGsvMouse* m, int x, int y, uint32_t mods) {
  return Route(&CGsvMouseListener::OnRButtonDblClk, m, x, y, mods);
}
bool CGsvWindowLayer::RouteRButtonUp(CGsvMouse* m, int x, int y, uint32_t mods) {
  return Route(&CGsvMouseListener::OnRButtonUp, m, x, y, mods);
}
bool CGsvWindowLayer::RouteMButtonDown(CGsvMouse* m, int x, int y, uint32_t mods) {
  return Route(&CGsvMouseListener::OnMButtonDown, m, x, y, mods);
}
bool CGsvWindowLayer::RouteMButtonDblClk(CGsvMouse* m, int x, int y, uint32_t mods) {
  return Route(&CGsvMouseListener::OnMButtonDblClk, m, x, y, mods);
}
bool CGsvWindowLayer::RouteMButtonUp(CGsvMouse* m, int x, int y, uint32_t mods) {
  return Route(&CGsvMouseListener::OnMButtonUp, m, x, y, mods);
}
bool CGsvWindowLayer::RouteMouseDrag(CGsvMouse* m, int x, int y, uint32_t mods) {
  return Route(&CGsvMouseListener::OnMouseDrag, m, x, y, mods);
}

// The same walk as Route, written out because the wheel handler takes an axis and a delta and does
// not fit ControlForm.
bool CGsvWindowLayer::RouteMouseWheel(CGsvMouse* mouse, int x, int y, int axis, int delta, uint32_t modifiers) {
  if (!(mouse && mouse->HasCapture(this))) {
    for (size_t i = 0; i < controls_.size(); ++i) {
      CGsvControl* control = controls_[i];
      const CGsvRect& r = control->GetRect();
      if (!control->IsVisible() || !control->IsEnabled() || !Contains(r, x, y)) continue;
      if (control->OnMouseWheel(mouse, x - r.left, y - r.top, axis, delta, modifiers)) return true;
    }
  }
  return OnMouseWheel(mouse, x, y, axis, delta, modifiers);
}

bool CGsvWindowLayer::WindowForm(ControlForm route, CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  CGsvPoint p{x, y};
  // Fails only for a layer that is not created, which then leaves the event untaken.
  if (!ScreenToClient(p)) return false;
  return Route(route, mouse, p.x, p.y, modifiers);
}

// Hands on the local form, not the window form: Route ends by calling the given form on this
// layer, so a window form would come straight back here.
bool CGsvWindowLayer::OnWindowLButtonDown(CGsvMouse* m, int x, int y, uint32_t mods) {
  return WindowForm(&CGsvMouseListener::OnLButtonDown, m, x, y, mods);
}
bool CGsvWindowLayer::OnWindowLButtonDblClk(CGsvMouse* m, int x, int y, uint32_t mods) {
  return WindowForm(&CGsvMouseListener::OnLButtonDblClk, m, x, y, mods);
}
bool CGsvWindowLayer::OnWindowButtonUp(CGsvMouse* m, int x, int y, uint32_t mods) {
  return WindowForm(&CGsvMouseListener::OnButtonUp, m, x, y, mods);
}
bool CGsvWindowLayer::OnWindowRButtonDown(CGsvMouse* m, int x, int y, uint32_t mods) {
  return WindowForm(&CGsvMouseListener::OnRButtonDown, m, x, y, mods);
}
bool CGsvWindowLayer::OnWindowRButtonDblClk(CGsvMouse* m, int x, int y, uint32_t mods) {
  return WindowForm(&CGsvMouseListener::OnRButtonDblClk, m, x, y, mods);
}
bool CGsvWindowLayer::OnWindowRButtonUp(CGsvMouse* m, int x, int y, uint32_t mods) {
  return WindowForm(&CGsvMouseListener::OnRButtonUp, m, x, y, mods);
}
bool CGsvWindowLayer::OnWindowMButtonDown(CGsvMouse* m, int x, int y, uint32_t mods) {
  return WindowForm(&CGsvMouseListener::OnMButtonDown, m, x, y, mods);
}
bool CGsvWindowLayer::OnWindowMButtonDblClk(CGsvMouse* m, int x, int y, uint32_t mods) {
  return WindowForm(&CGsvMouseListener::OnMButtonDblClk, m, x, y, mods);
}
bool CGsvWindowLayer::OnWindowMButtonUp(CGsvMouse* m, int x, int y, uint32_t mods) {
  return WindowForm(&CGsvMouseListener::OnMButtonUp, m, x, y, mods);
}
bool CGsvWindowLayer::OnWindowMouseDrag(CGsvMouse* m, int x, int y, uint32_t mods) {
  return WindowForm(&CGsvMouseListener::OnMouseDrag, m, x, y, mods);
}

bool CGsvWindowLayer::OnWindowMouseWheel(CGsvMouse* mouse, int x, int y, int axis, int delta, uint32_t modifiers) {
  CGsvPoint p{x, y};
  if (!ScreenToClient(p)) return false;
  // Goes through the virtual method, so a layer that overrides the wheel routing is reached from
  // here too.
  return RouteMouseWheel(mouse, p.x, p.y, axis, delta, modifiers);
}

// --- drag routing ---

bool CGsvWindowLayer::RouteDragEnter(CGsvDropTarget* target, CGsvDragInfo* info, int x, int y, uint32_t modifiers,
                                     int* operation) {
  CGsvPoint p{x, y};
  ScreenToClient(p);
  for (size_t i = 0; i < controls_.size(); ++i) {
    CGsvControl* control = controls_[i];
    const CGsvRect& r = control->GetRect();
    if (!control->IsVisible() || !Contains(r, p.x, p.y)) continue;
    // Set before the control answers and kept if it refuses, so the next RouteDragOver sends it
    // OnDragOver rather than a second enter, and it is told when the drag leaves.
    control->SetDragHover(true);
    if (control->OnDragEnter(target, info, p.x - r.left, p.y - r.top, modifiers, operation)) return true;
  }
  return OnDragEnter(target, info, p.x, p.y, modifiers, operation);
}

bool CGsvWindowLayer::RouteDragOver(CGsvDropTarget* target, CGsvDragInfo* info, int x, int y, uint32_t modifiers,
                                    int* operation) {
  CGsvPoint p{x, y};
  ScreenToClient(p);
  bool taken = false;
  for (size_t i = 0; i < controls_.size(); ++i) {
    CGsvControl* control = controls_[i];
    if (!control->IsVisible()) continue;
    const CGsvRect& r = control->GetRect();
    if (!Contains(r, p.x, p.y)) {
      // The drag has moved off a control that was entered earlier. This runs even after another
      // control took the drag, so no visible control misses its leave.
      if (control->IsDragHover()) {
        control->OnDragLeave(target);
        control->SetDragHover(false);
      }
      continue;
    }
    // Not a break: later controls may still need the leave above. When the pointer goes from the
    // second control to the first, the first is entered and the second is left in the same call.
    if (taken) continue;
    const int cx = p.x - r.left, cy = p.y - r.top;
    if (control->IsDragHover()) {
      taken = control->OnDragOver(target, info, cx, cy, modifiers, operation);
    } else {
      // The pointer came over this control since the last call, so it gets an enter in place of an
      // over. The flag is set whatever it answers.
      taken = control->OnDragEnter(target, info, cx, cy, modifiers, operation);
      control->SetDragHover(true);
    }
  }
  return taken || OnDragOver(target, info, p.x, p.y, modifiers, operation);
}

bool CGsvWindowLayer::RouteDragLeave(CGsvDropTarget* target) {
  for (size_t i = 0; i < controls_.size(); ++i) {
    CGsvControl* control = controls_[i];
    if (control->IsVisible() && control->IsDragHover()) control->OnDragLeave(target);
  }
  // Clears the flags of hidden controls as well, which the loop above passes over, so that none
  // carries a stale hover into the next drag.
  for (CGsvControl* control : controls_) control->SetDragHover(false);
  return OnDragLeave(target);
}

bool CGsvWindowLayer::RouteDrop(CGsvDropTarget* target, CGsvDragInfo* info, int x, int y, uint32_t modifiers,
                                int* operation) {
  CGsvPoint p{x, y};
  ScreenToClient(p);
  bool taken = false;
  if (!controls_.empty()) {
    for (size_t i = 0; i < controls_.size(); ++i) {
      CGsvControl* control = controls_[i];
      const CGsvRect& r = control->GetRect();
      if (!control->IsVisible() || !Contains(r, p.x, p.y)) continue;
      if (control->OnDrop(target, info, p.x - r.left, p.y - r.top, modifiers, operation)) {
        // Cleared here so that the loop below does not send a leave to the control that took the
        // drop.
        control->SetDragHover(false);
        taken = true;
        break;
      }
    }
    // The drag ends with the drop, so every other control still marked as hovered is told that it
    // left, hidden ones included. This comes before the layer's own OnDrop.
    for (size_t i = 0; i < controls_.size(); ++i) {
      CGsvControl* control = controls_[i];
      if (control->IsDragHover()) {
        control->OnDragLeave(target);
        control->SetDragHover(false);
      }
    }
  }
  return taken || OnDrop(target, info, p.x, p.y, modifiers, operation);
}
