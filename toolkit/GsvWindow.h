#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/GsvGeometry.h"
#include "toolkit/GsvListeners.h"
#include "toolkit/GsvView.h"

class CGsvDrawContext;
class CGsvKeyFocus;
class CGsvWindowLayer;

// The toolkit's window: an ordered stack of layers shown in one view, the collector of the areas
// that need redisplay, the composer of the layers' offscreen bitmaps, the first receiver of every
// mouse and drag event, and the owner of the key focus. Index 0 of the stack is the bottom layer.
// The window does not own its layers (their owners create, destroy and delete them) nor its view.
//
// Rectangles and points are in view coordinates (origin at the top left of the view, y growing
// downwards) unless named screen points. Mouse events go from the top layer down to the first
// visible layer under the point that answers true; drags go from the bottom layer up.
//
// Main thread only; the window takes no lock of its own.
class CGsvWindow : public CGsvMouseListener, public CGsvDragListener {
 public:
  // Dirty-rectangle modes: one union rectangle, or a list.
  static constexpr int kDirtyUnion = 0;
  static constexpr int kDirtyList = 1;

  CGsvWindow();
  // Layers still in the stack are unlinked (they no longer point at this window).
  ~CGsvWindow() override;
  CGsvWindow(const CGsvWindow&) = delete;
  CGsvWindow& operator=(const CGsvWindow&) = delete;

  // Mouse dispatch to the layers (local forms: view points).
  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnRButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnRButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnRButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnMButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnMButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnMButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  // Window forms (screen points): record the event in the mouse, then the local form.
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
  // Record forms: the point and modifiers recorded in the mouse.
  bool HandleLButtonDown(CGsvMouse* mouse) override;
  bool HandleRButtonDown(CGsvMouse* mouse) override;
  bool OnMouseWheel(CGsvMouse* mouse, int x, int y, int axis, int delta, uint32_t modifiers) override;
  bool OnWindowMouseWheel(CGsvMouse* mouse, int x, int y, int axis, int delta, uint32_t modifiers) override;

  // Whether the pointer is over the view; false here (the editor answers).
  virtual bool IsPointerInside() { return false; }
  // Asks the view to redisplay rect (null: all of it) now; only with a parent and a view.
  virtual void InvalidateRectNow(const CGsvRect* rect);
  // Records an area for the next FlushDirtyRects (null: GetBounds).
  virtual void AddDirtyRect(const CGsvRect* rect);
  // Hands the recorded areas to InvalidateRectNow and forgets them.
  virtual void FlushDirtyRects();
  // Forgets the recorded areas: the whole view has just been drawn.
  void DropDirtyRects();
  // (0, 0, width, height) of the view; nothing without a view or for null.
  virtual void GetBounds(CGsvRect* bounds);
  virtual void SetSize(int /*width*/, int /*height*/) {}
  // Removes every layer, then the view stops accepting drops.
  virtual void Close();
  // Deletes the window.
  virtual void Release();
  // Composes the visible layers, bottom to top, into context: the area dirty (null: the bounds)
  // of each layer's offscreen lands at the same view position. The view's draw call runs it.
  virtual void Draw(CGsvDrawContext* context, const CGsvRect* dirty);

  // Drag dispatch (screen points), bottom layer first; what no layer takes goes to the
  // OnUnhandledDrag handlers with the point in the view.
  bool OnDragEnter(CGsvDropTarget* target, CGsvDragInfo* info, int x, int y, uint32_t modifiers,
                   int* operation) override;
  bool OnDragOver(CGsvDropTarget* target, CGsvDragInfo* info, int x, int y, uint32_t modifiers,
                  int* operation) override;
  bool OnDragLeave(CGsvDropTarget* target) override;
  bool OnDrop(CGsvDropTarget* target, CGsvDragInfo* info, int x, int y, uint32_t modifiers, int* operation) override;
  virtual bool OnUnhandledDragEnter(CGsvDropTarget*, CGsvDragInfo*, int, int, uint32_t, int*) { return false; }
  virtual bool OnUnhandledDragOver(CGsvDropTarget*, CGsvDragInfo*, int, int, uint32_t, int*) { return false; }
  virtual bool OnUnhandledDragLeave(CGsvDropTarget*) { return false; }
  virtual bool OnUnhandledDrop(CGsvDropTarget*, CGsvDragInfo*, int, int, uint32_t, int*) { return false; }

  // The layer stack. AddLayer: false for null, for a layer already there and when the stack
  // cannot grow; else the layer goes on top and points at this window, and with redraw the
  // whole view is invalidated now. RemoveLayer: false when absent; else the layer is unlinked
  // (the window's key focus is released, whoever holds it) and the layers above move down.
  bool AddLayer(CGsvWindowLayer* layer, bool redraw);
  bool RemoveLayer(CGsvWindowLayer* layer, bool redraw);
  // Removes the top layer until none is left; with redraw, then invalidates the whole view now.
  void RemoveAllLayers(bool redraw);
  // Null for an index outside 0 to count - 1.
  CGsvWindowLayer* GetLayer(int index) const;
  int GetLayerCount() const { return static_cast<int>(layers_.size()); }
  bool HasLayer(const CGsvWindowLayer* layer) const;

  // now: InvalidateRectNow, else AddDirtyRect.
  void InvalidateRect(const CGsvRect* rect, bool now);
  // kDirtyUnion or kDirtyList; other values are ignored.
  void SetDirtyRectMode(int mode);
  int GetDirtyRectMode() const { return dirtyMode_; }
  const CGsvRect& GetDirtyUnion() const { return dirtyUnion_; }
  const std::vector<CGsvRect>& GetDirtyList() const { return dirtyList_; }

  // Key focus. SetKeyFocus: false (nothing happens) without a view. KillKeyFocus: for null or
  // the current holder, the focus is released (OnFocusLost); any other holder changes nothing.
  bool SetKeyFocus(CGsvKeyFocusListener* listener);
  void KillKeyFocus(CGsvKeyFocusListener* holder);
  bool HasKeyFocus(const CGsvKeyFocusListener* listener) const;
  CGsvKeyFocus* GetKeyFocus() const { return keyFocus_.get(); }

  // The views. The editor sets them when the host opens it and clears them when it closes; a
  // new content view first releases the key focus held through the old one.
  void SetParentView(GsvNativeWindow parent) { parentView_ = parent; }
  GsvNativeWindow GetParentView() const { return parentView_; }
  void SetContentView(IGsvView* view);
  IGsvView* GetContentView() const { return contentView_; }
  // A window of the view's top level, for dialogs (0: none).
  GsvNativeWindow GetNativeWindow() const;
  // Screen point to view point and back; false without a view.
  bool ScreenToClient(CGsvPoint& point) const;
  bool ClientToScreen(CGsvPoint& point) const;

  // The drop operation code of the current drag call (GsvDrag.h).
  int* GetDropOperation() { return &dropOperation_; }

  // What the editor's broadcast receivers do with a pointer move and a wheel event of its own
  // view (sender): the move is recorded and reaches the window as a drag; the wheel, unless its
  // delta (GsvWheelDelta) is 0, is recorded and goes to the capture target, or else the window.
  // Events of other views are ignored. Both answer false, so the broadcast goes on.
  bool ForwardPointerMove(CGsvMouse* mouse, const GsvMouseEvent* event, IGsvView* sender);
  bool ForwardWheel(CGsvMouse* mouse, const GsvMouseEvent* event, IGsvView* sender);

 private:
  using LayerRoute = bool (CGsvWindowLayer::*)(CGsvMouse*, int, int, uint32_t);
  bool Dispatch(LayerRoute route, CGsvMouse* mouse, int x, int y, uint32_t modifiers);
  bool Record(CGsvMouse* mouse, int screenX, int screenY, uint32_t modifiers, CGsvPoint* view);
  template <class Route, class Unhandled>
  bool DispatchDrag(Route route, Unhandled unhandled, int x, int y);

  std::vector<CGsvWindowLayer*> layers_;
  GsvNativeWindow parentView_ = 0;
  IGsvView* contentView_ = nullptr;
  int dirtyMode_ = kDirtyUnion;
  CGsvRect dirtyUnion_;
  std::vector<CGsvRect> dirtyList_;
  std::unique_ptr<CGsvKeyFocus> keyFocus_;
  int dropOperation_ = 0;
};

// The wheel delta of an event: a precise amount truncated, else ten per line, truncated.
int GsvWheelDelta(const GsvMouseEvent& event);
