#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/GsvGeometry.h"
#include "toolkit/GsvListeners.h"

class CGsvBmp;
class CGsvControl;
class CGsvOffscreenContext;
class CGsvWindow;

// A rectangle of a window with its own offscreen bitmap and an ordered list of controls: the base
// of every page, dialog and root layer. Controls draw into the layer's offscreen; the layer tells
// its window which areas changed. Mouse events reach the visible, enabled controls under the
// point in list order, then the layer's own handlers (the local mouse forms and the drag
// handlers, which pages override); a layer that holds the mouse capture gets them all itself.
// The layer does not own its controls.
//
// Rectangles given to a layer are in layer coordinates (0, 0 at its top left); the layer's own
// rectangle is in the window's view coordinates.
//
// A layer holds pixels only while it can be seen: Show makes its offscreen (cleared) and has it
// drawn (OnOffscreenMade), Hide frees it. A hidden layer answers GetOffscreen with null, and its
// controls wait, dirty, for the next Show.
//
// Life: constructed -> Create (in the window, hidden; Attach runs) -> Show / Hide ->
// the owner's CGsvWindow::RemoveLayer -> Destroy (Detach may veto) -> Create again or delete.
// A Create whose Attach fails leaves the layer out of the window and not created. Deleting a
// layer always removes it from its window and tears it down, whatever Detach says; since hooks
// of a derived class cannot run from this base's destructor, a derived class whose Detach does
// work calls Destroy from its own destructor.
//
// Main thread only. The constructor, the destructor, Create, Destroy, Resize, MoveTo, Show and
// Hide hold the UI lock throughout (it is recursive, so hooks may take it again).
class CGsvWindowLayer : public CGsvMouseListener, public CGsvDragListener, public CGsvKeyFocusListener {
 public:
  CGsvWindowLayer();
  ~CGsvWindowLayer() override;
  CGsvWindowLayer(const CGsvWindowLayer&) = delete;
  CGsvWindowLayer& operator=(const CGsvWindowLayer&) = delete;

  // Window forms: the screen point moved into the layer, then the routing of the same event.
  bool OnWindowLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnWindowLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnWindowButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnWindowRButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnWindowRButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnWindowRButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnWindowMButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnWindowMButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnWindowMButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnWindowMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnWindowMouseWheel(CGsvMouse* mouse, int x, int y, int axis, int delta, uint32_t modifiers) override;

  // A width x height layer at (x, y) of window (which may be null), hidden; the answer is
  // Attach's. When Attach fails the layer is taken out of the window again, Detach runs (its
  // answer does not count) and the layer is torn down: not created, false. False also, with
  // nothing changed, for a layer that is created already, and when the window does not take the
  // layer (AddLayer false).
  virtual bool Create(int x, int y, int width, int height, CGsvWindow* window);
  // false when not created. Releases the window's key focus if this layer holds it and the mouse
  // capture if it holds it, then asks Detach: false leaves everything else as it is; otherwise
  // the layer is hidden, its controls removed, its offscreen deleted; not created. The layer
  // stays in its window's stack: owners call CGsvWindow::RemoveLayer first.
  virtual bool Destroy();
  // The new size (OnResizing may change it); a shown layer gets a new offscreen, its pixels
  // cleared and its controls dirty. false, with nothing changed, when not created or when the
  // new offscreen cannot be made. With redraw the area of the larger of the two sizes is
  // invalidated now.
  virtual bool Resize(int width, int height, bool redraw);
  // Only when created; OnMoving may change the position. A visible layer in a window
  // invalidates the area holding the old and the new rectangle.
  virtual void MoveTo(int x, int y, bool now);
  // false when not created; else visible (hidden) and, in a window, the layer is invalidated.
  // Show makes the offscreen when there is none and calls OnOffscreenMade (false, still hidden,
  // when it cannot be made); Hide frees it.
  virtual bool Show(bool now);
  virtual bool Hide(bool now);
  // false for null, for a control already listed and for one that belongs to another layer;
  // else the control belongs to this layer, goes to the end of the list and is marked dirty;
  // with redraw it draws at once.
  virtual bool AddControl(CGsvControl* control, bool redraw);
  // false when not listed; else the control's key focus is released, it is detached from the
  // layer and leaves the list.
  virtual bool RemoveControl(CGsvControl* control);
  // Every control, last to first, as RemoveControl.
  virtual void RemoveAllControls();
  // The area (null: the whole layer) to the window's InvalidateRectNow; created and in a window
  // only.
  virtual void InvalidateRectNow(const CGsvRect* rect);
  virtual void InvalidateNow();
  // Hooks: Attach ends Create (pages connect to the model), Detach starts Destroy (false vetoes).
  virtual bool Attach() { return true; }
  virtual bool Detach() { return true; }
  // Called by the window when it removes the layer: releases the window's key focus, whoever
  // holds it, and forgets the window.
  virtual void UnlinkWindow();
  virtual void OnResizing(int* /*width*/, int* /*height*/) {}
  virtual void OnResized(int /*width*/, int /*height*/) {}
  virtual void OnMoving(int* /*x*/, int* /*y*/) {}
  virtual void OnMoved(int /*left*/, int /*top*/, int /*right*/, int /*bottom*/) {}
  // The layer's fresh offscreen, cleared, as it is shown: draws every control. Layers with a
  // background of their own override it to draw themselves whole.
  virtual void OnOffscreenMade();
  // Pixels the layer's first offscreen may start from instead of zeros, sharing their memory until
  // written: only for a layer whose first drawing writes exactly these pixels everywhere first.
  // Null: zeros. Later offscreens (the layer shown again) start from zeros.
  virtual const CGsvBmp* OffscreenStart() const { return nullptr; }

  // Routing of a mouse event (layer point): the controls under it, then the own handler; a layer
  // holding the capture goes to its own handler at once. Pages call RouteLButtonDown directly to
  // pass a press on to their controls.
  virtual bool RouteLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers);
  virtual bool RouteLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers);
  virtual bool RouteButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers);
  virtual bool RouteRButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers);
  virtual bool RouteRButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers);
  virtual bool RouteRButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers);
  virtual bool RouteMButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers);
  virtual bool RouteMButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers);
  virtual bool RouteMButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers);
  virtual bool RouteMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers);
  virtual bool RouteMouseWheel(CGsvMouse* mouse, int x, int y, int axis, int delta, uint32_t modifiers);

  // The layer's own drag handlers (layer points), for drags no control took. The window offers
  // drags through the routing below; as a CGsvDragListener the layer answers with these.
  bool OnDragEnter(CGsvDropTarget*, CGsvDragInfo*, int, int, uint32_t, int*) override { return false; }
  bool OnDragOver(CGsvDropTarget*, CGsvDragInfo*, int, int, uint32_t, int*) override { return false; }
  bool OnDragLeave(CGsvDropTarget*) override { return false; }
  bool OnDrop(CGsvDropTarget*, CGsvDragInfo*, int, int, uint32_t, int*) override { return false; }

  // Drag routing (screen points, converted here) to the visible controls under the point, which
  // keep drag-hover flags from call to call; enabled does not count.
  virtual bool RouteDragEnter(CGsvDropTarget* target, CGsvDragInfo* info, int x, int y, uint32_t modifiers,
                              int* operation);
  virtual bool RouteDragOver(CGsvDropTarget* target, CGsvDragInfo* info, int x, int y, uint32_t modifiers,
                             int* operation);
  virtual bool RouteDragLeave(CGsvDropTarget* target);
  virtual bool RouteDrop(CGsvDropTarget* target, CGsvDragInfo* info, int x, int y, uint32_t modifiers, int* operation);

  // Redisplay of the whole layer or an area of it; created and in a window only. now: at once,
  // else into the window's dirty set (null rectangle: the whole layer).
  void Invalidate(bool now);
  void InvalidateRect(const CGsvRect* rect, bool now);
  void InvalidateArea(int x, int y, int width, int height, bool now);

  // Forwarded to the window; without one they do nothing and answer false.
  bool SetKeyFocus(CGsvKeyFocusListener* listener);
  void KillKeyFocus(CGsvKeyFocusListener* holder);
  bool HasKeyFocus(const CGsvKeyFocusListener* listener) const;

  // false when not created; else through the window (when in one) and the layer's position.
  bool ScreenToClient(CGsvPoint& point) const;
  bool ClientToScreen(CGsvPoint& point) const;

  // The layer's size; 0 when not created.
  int GetWidth() const;
  int GetHeight() const;
  bool IsCreated() const { return created_; }
  bool IsVisible() const { return visible_; }
  const CGsvRect& GetRect() const { return rect_; }
  CGsvWindow* GetWindow() const { return window_; }
  // Null while the layer is hidden.
  CGsvOffscreenContext* GetOffscreen() const { return offscreen_.get(); }
  int GetControlCount() const { return static_cast<int>(controls_.size()); }
  CGsvControl* GetControl(int index) const;

 private:
  friend class CGsvWindow;  // keeps the window pointer and stackOwner_ as it adds and removes the layer
  using ControlForm = bool (CGsvMouseListener::*)(CGsvMouse*, int, int, uint32_t);
  bool Route(ControlForm form, CGsvMouse* mouse, int x, int y, uint32_t modifiers);
  bool WindowForm(ControlForm form, CGsvMouse* mouse, int x, int y, uint32_t modifiers);
  bool SetVisible(bool visible, bool now);
  void ReleaseHolds();
  void TearDown();
  void DetachControl(CGsvControl* control);
  void MarkControlsDirty();

  bool created_ = false;
  CGsvRect rect_;
  CGsvWindow* window_ = nullptr;
  // The window whose stack holds the layer (Destroy forgets window_, not the stack).
  CGsvWindow* stackOwner_ = nullptr;
  std::unique_ptr<CGsvOffscreenContext> offscreen_;
  bool visible_ = false;
  bool shownBefore_ = false;  // an offscreen was made for it once
  std::vector<CGsvControl*> controls_;
};
