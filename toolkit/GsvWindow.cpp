/*
 * Keeps a stack of layers over one content view and connects the two: it paints the layers'
 * offscreen pictures, passes input to them and collects the areas to redisplay. Index 0 is the
 * bottom layer; painting and drags walk upwards from it, mouse and wheel events walk down from the
 * top until a layer answers true. The OnWindow forms take screen points and convert them for the
 * plain forms, which work in view coordinates. Neither layers nor the content view are owned here,
 * so both must be detached before they are destroyed.
 */
#include "toolkit/GsvWindow.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "toolkit/GsvDrawContext.h"
#include "toolkit/GsvKeyFocus.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvOffscreenContext.h"
#include "toolkit/GsvWindowLayer.h"

namespace {

// Right and bottom edges are outside, so of two layers that touch, only one contains a point on
// their common edge.
bool Contains(const CGsvRect& r, int x, int y) { return r.left <= x && x < r.right && r.top <= y && y < r.bottom; }

// Equal rectangles count as inside, which lets AddDirtyRect drop exact repeats.
bool Inside(const CGsvRect& inner, const CGsvRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

}  // namespace

// Line-based deltas are scaled by 10, so 0.5 becomes 5, while a precise 0.4 is cut to 0. The clamp
// comes before the cast because converting an out-of-range double to int is undefined.
int GsvWheelDelta(const GsvMouseEvent& event) {
  const double delta = event.precise ? event.deltaY : event.deltaY * 10.0;
  if (!std::isfinite(delta)) return 0;
  return static_cast<int>(std::clamp(delta, -1e6, 1e6));
}

CGsvWindow::CGsvWindow() : keyFocus_(std::make_unique<CGsvKeyFocus>()) {}

CGsvWindow::~CGsvWindow() {
  // No layer keeps a pointer to this window, no mouse state names it.
  while (!layers_.empty()) {
    // The layer is only detached, not deleted, and its UnlinkWindow is not called on this path.
    CGsvWindowLayer* top = layers_.back();
    layers_.pop_back();
    top->stackOwner_ = nullptr;
    if (top->window_ == this) top->window_ = nullptr;
  }
  CGsvMouse::ForgetWindow(this);
}

// --- layer stack ---

bool CGsvWindow::HasLayer(const CGsvWindowLayer* layer) const {
  return std::find(layers_.begin(), layers_.end(), layer) != layers_.end();
}

bool CGsvWindow::AddLayer(CGsvWindowLayer* layer, bool redraw) {
  if (!layer || HasLayer(layer)) return false;
  // A layer lives in one stack at most.
  if (layer->stackOwner_) return false;
  // A failed push_back leaves the vector as it was, and the layer's pointers are set only
  // afterwards, so a false return changes nothing.
  try {
    layers_.push_back(layer);
  } catch (const std::bad_alloc&) {
    return false;
  }
  layer->window_ = this;
  layer->stackOwner_ = this;
  if (redraw) {
    CGsvRect bounds;
    GetBounds(&bounds);
    InvalidateRectNow(&bounds);
  }
  return true;
}

// The pointer is only compared until it is found in the stack, so an unknown or null layer is
// answered with false without being dereferenced.
bool CGsvWindow::RemoveLayer(CGsvWindowLayer* layer, bool redraw) {
  auto it = std::find(layers_.begin(), layers_.end(), layer);
  if (it == layers_.end()) return false;
  // Runs while the layer is still in the stack and stackOwner_ is still set, so AddLayer refuses
  // this layer during the unlink.
  layer->UnlinkWindow();
  // Whatever an override did, the layer no longer names this window.
  if (layer->window_ == this) layer->window_ = nullptr;
  // The unlink may have run code that changed the stack; find the layer again.
  it = std::find(layers_.begin(), layers_.end(), layer);
  if (it != layers_.end()) layers_.erase(it);
  // From here on the layer may be added to a stack again.
  layer->stackOwner_ = nullptr;
  if (layers_.empty()) layers_.shrink_to_fit();
  if (redraw) {
    CGsvRect bounds;
    GetBounds(&bounds);
    InvalidateRectNow(&bounds);
  }
  return true;
}

void CGsvWindow::RemoveAllLayers(bool redraw) {
  while (!layers_.empty()) RemoveLayer(layers_.back(), false);
  // One redisplay of the whole bounds replaces one for each removed layer.
  if (redraw) {
    CGsvRect bounds;
    GetBounds(&bounds);
    InvalidateRectNow(&bounds);
  }
}

CGsvWindowLayer* CGsvWindow::GetLayer(int index) const {
  if (index < 0 || index >= GetLayerCount()) return nullptr;
  return layers_[static_cast<size_t>(index)];
}

// --- redisplay ---

void CGsvWindow::InvalidateRect(const CGsvRect* rect, bool now) {
  // With now the content view is marked directly; otherwise the rectangle waits in the dirty store
  // until FlushDirtyRects passes it on or DropDirtyRects discards it.
  if (now)
    InvalidateRectNow(rect);
  else
    AddDirtyRect(rect);
}

// Does nothing unless both a parent and a content view are set. It only marks the area; no drawing
// is done here.
void CGsvWindow::InvalidateRectNow(const CGsvRect* rect) {
  if (!parentView_ || !contentView_) return;
  if (rect)
    contentView_->SetNeedsDisplayInRect(*rect);
  else
    contentView_->SetNeedsDisplay();
}

void CGsvWindow::AddDirtyRect(const CGsvRect* rect) {
  CGsvRect r;
  if (rect)
    r = *rect;
  else
    GetBounds(&r);
  if (dirtyMode_ == kDirtyUnion) {
    // Only the horizontal extent tells whether the union is empty.
    if (dirtyUnion_.left < dirtyUnion_.right)
      dirtyUnion_.Union(dirtyUnion_, r);
    else
      dirtyUnion_ = r;
    return;
  }
  // The scan stops at the first entry that covers the new rectangle or is covered by it. Further
  // entries inside the new rectangle stay in the list and are just marked again at the flush.
  // Rectangles that only overlap are kept separately.
  for (CGsvRect& entry : dirtyList_) {
    if (Inside(r, entry)) return;
    if (Inside(entry, r)) {
      entry = r;
      return;
    }
  }
  dirtyList_.push_back(r);
}

void CGsvWindow::FlushDirtyRects() {
  if (dirtyMode_ == kDirtyList) {
    std::vector<CGsvRect> list;
    // Emptying the member first means that a rectangle added while these are being marked is kept
    // for the next flush. Without a content view the collected list is discarded.
    list.swap(dirtyList_);
    if (contentView_)
      for (const CGsvRect& r : list) InvalidateRectNow(&r);
    return;
  }
  const CGsvRect r = dirtyUnion_;
  dirtyUnion_ = CGsvRect{};
  // A union without width or height marks nothing.
  if (r.left < r.right && r.top < r.bottom) InvalidateRectNow(&r);
}

// Clears both stores, whichever mode is active.
void CGsvWindow::DropDirtyRects() {
  dirtyList_.clear();
  dirtyUnion_ = CGsvRect{};
}

void CGsvWindow::SetDirtyRectMode(int mode) {
  if (mode == kDirtyUnion || mode == kDirtyList) dirtyMode_ = mode;
}

// Without a content view the caller's rectangle is left untouched, so callers here pass in a
// freshly constructed one.
void CGsvWindow::GetBounds(CGsvRect* bounds) {
  if (!bounds || !contentView_) return;
  bounds->Set(0, 0, contentView_->GetWidth(), contentView_->GetHeight());
}

void CGsvWindow::Close() {
  // The layers are unlinked while contentView_ is still set; CGsvVstEditor::FinishClose keeps to
  // this order by clearing the content view only after Close.
  RemoveAllLayers(false);
  if (contentView_) contentView_->SetAcceptsDrops(false);
}

// Requires a window created with new; the object must not be used after this call.
void CGsvWindow::Release() { delete this; }

void CGsvWindow::Draw(CGsvDrawContext* context, const CGsvRect* dirty) {
  if (!context) return;
  CGsvRect d;
  if (dirty)
    d = *dirty;
  else
    GetBounds(&d);
  for (size_t i = 0; i < layers_.size(); ++i) {
    CGsvWindowLayer* layer = layers_[i];
    if (!layer->IsVisible() || !layer->GetOffscreen()) continue;
    const CGsvRect& r = layer->GetRect();
    // The last two arguments turn the dirty corner into layer coordinates: a dirty left of 100
    // over a layer at 30 gives 70. They are negative when the layer starts to the right of or
    // below that corner.
    layer->GetOffscreen()->BlitToArea(context, d.left, d.top, d.Width(), d.Height(), d.left - r.left, d.top - r.top);
  }
}

// --- key focus and platform ---

bool CGsvWindow::SetKeyFocus(CGsvKeyFocusListener* listener) {
  // The focus is tied to the content view, so there can be none before the view is set.
  if (!contentView_) return false;
  return keyFocus_->SetFocus(listener, contentView_);
}

void CGsvWindow::KillKeyFocus(CGsvKeyFocusListener* holder) {
  // A null holder ends the focus whoever has it, as the editor does on close; any other caller can
  // end only its own.
  if (!holder || keyFocus_->GetListener() == holder) keyFocus_->KillFocus();
}

bool CGsvWindow::HasKeyFocus(const CGsvKeyFocusListener* listener) const {
  return keyFocus_->IsActive() && listener && keyFocus_->GetListener() == listener;
}

void CGsvWindow::SetContentView(IGsvView* view) {
  if (view == contentView_) return;
  // The focus ends while the old view is still the current one, so it does not stay tied to a view
  // that may be destroyed next, as in FinishClose.
  if (keyFocus_->GetKeyView() && keyFocus_->GetKeyView() == contentView_) keyFocus_->KillFocus();
  contentView_ = view;
}

GsvNativeWindow CGsvWindow::GetNativeWindow() const { return contentView_ ? contentView_->GetNativeWindow() : 0; }

bool CGsvWindow::ScreenToClient(CGsvPoint& point) const { return contentView_ && contentView_->ScreenToView(point); }

bool CGsvWindow::ClientToScreen(CGsvPoint& point) const { return contentView_ && contentView_->ViewToScreen(point); }

// --- mouse ---

bool CGsvWindow::Dispatch(LayerRoute route, CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  // From the top down; a handler may change the stack, so the index is checked at every step.
  for (int i = GetLayerCount() - 1; i >= 0; --i) {
    // If a handler at index 4 of five layers removes three of them and returns false, indices 3
    // and 2 are skipped and the walk goes on at 1.
    if (i >= GetLayerCount()) continue;
    CGsvWindowLayer* layer = layers_[static_cast<size_t>(i)];
    const CGsvRect& r = layer->GetRect();
    if (!layer->IsVisible() || !Contains(r, x, y)) continue;
    // The layer gets the point relative to its own corner: view x 120 over a layer at 100 arrives
    // as 20. A false answer offers the event to the next visible layer below that contains the
    // point.
    if ((layer->*route)(mouse, x - r.left, y - r.top, modifiers)) return true;
  }
  return false;
}

bool CGsvWindow::OnLButtonDown(CGsvMouse* m, int x, int y, uint32_t mods) {
  return Dispatch(&CGsvWindowLayer::RouteLButtonDown, m, x, y, mods);
}
bool CGsvWindow::OnLButtonDblClk(CGsvMouse* m, int x, int y, uint32_t mods) {
  return Dispatch(&CGsvWindowLayer::RouteLButtonDblClk, m, x, y, mods);
}
bool CGsvWindow::OnButtonUp(CGsvMouse* m, int x, int y, uint32_t mods) {
  return Dispatch(&CGsvWindowLayer::RouteButtonUp, m, x, y, mods);
}
bool CGsvWindow::OnRButtonDown(CGsvMouse* m, int x, int y, uint32_t mods) {
  return Dispatch(&CGsvWindowLayer::RouteRButtonDown, m, x, y, mods);
}
bool CGsvWindow::OnRButtonDblClk(CGsvMouse* m, int x, int y, uint32_t mods) {
  return Dispatch(&CGsvWindowLayer::RouteRButtonDblClk, m, x, y, mods);
}
bool CGsvWindow::OnRButtonUp(CGsvMouse* m, int x, int y, uint32_t mods) {
  return Dispatch(&CGsvWindowLayer::RouteRButtonUp, m, x, y, mods);
}
bool CGsvWindow::OnMButtonDown(CGsvMouse* m, int x, int y, uint32_t mods) {
  return Dispatch(&CGsvWindowLayer::RouteMButtonDown, m, x, y, mods);
}
bool CGsvWindow::OnMButtonDblClk(CGsvMouse* m, int x, int y, uint32_t mods) {
  return Dispatch(&CGsvWindowLayer::RouteMButtonDblClk, m, x, y, mods);
}
bool CGsvWindow::OnMButtonUp(CGsvMouse* m, int x, int y, uint32_t mods) {
  return Dispatch(&CGsvWindowLayer::RouteMButtonUp, m, x, y, mods);
}
bool CGsvWindow::OnMouseDrag(CGsvMouse* m, int x, int y, uint32_t mods) {
  return Dispatch(&CGsvWindowLayer::RouteMouseDrag, m, x, y, mods);
}

// The same walk as Dispatch, written out because the wheel route also carries an axis and a delta.
bool CGsvWindow::OnMouseWheel(CGsvMouse* mouse, int x, int y, int axis, int delta, uint32_t modifiers) {
  for (int i = GetLayerCount() - 1; i >= 0; --i) {
    if (i >= GetLayerCount()) continue;
    CGsvWindowLayer* layer = layers_[static_cast<size_t>(i)];
    const CGsvRect& r = layer->GetRect();
    if (!layer->IsVisible() || !Contains(r, x, y)) continue;
    if (layer->RouteMouseWheel(mouse, x - r.left, y - r.top, axis, delta, modifiers)) return true;
  }
  return false;
}

bool CGsvWindow::Record(CGsvMouse* mouse, int screenX, int screenY, uint32_t modifiers, CGsvPoint* view) {
  const CGsvPoint screen{screenX, screenY};
  *view = screen;
  // The result is ignored: without a content view the point stays in screen coordinates.
  ScreenToClient(*view);
  // Stored before the local handler runs, so a handler that reads the mouse's record finds the
  // current event.
  if (mouse) mouse->SetRecord(this, screen, *view, modifiers);
  return true;
}

// Each generated form records the event, then calls its local counterpart with the converted
// point.
#define GSV_WINDOW_FORM(Window, Local)                                 \
  bool CGsvWindow::Window(CGsvMouse* m, int x, int y, uint32_t mods) { \
    CGsvPoint view;                                                    \
    Record(m, x, y, mods, &view);                                      \
    return Local(m, view.x, view.y, mods);                             \
  }
GSV_WINDOW_FORM(OnWindowLButtonDown, OnLButtonDown)
GSV_WINDOW_FORM(OnWindowLButtonDblClk, OnLButtonDblClk)
GSV_WINDOW_FORM(OnWindowButtonUp, OnButtonUp)
GSV_WINDOW_FORM(OnWindowRButtonDown, OnRButtonDown)
GSV_WINDOW_FORM(OnWindowRButtonDblClk, OnRButtonDblClk)
GSV_WINDOW_FORM(OnWindowRButtonUp, OnRButtonUp)
GSV_WINDOW_FORM(OnWindowMButtonDown, OnMButtonDown)
GSV_WINDOW_FORM(OnWindowMButtonDblClk, OnMButtonDblClk)
GSV_WINDOW_FORM(OnWindowMButtonUp, OnMButtonUp)
GSV_WINDOW_FORM(OnWindowMouseDrag, OnMouseDrag)
#undef GSV_WINDOW_FORM

bool CGsvWindow::OnWindowMouseWheel(CGsvMouse* mouse, int x, int y, int axis, int delta, uint32_t modifiers) {
  // Unlike the generated forms, this one leaves the mouse's record alone; ForwardWheel sets it
  // beforehand.
  CGsvPoint view{x, y};
  ScreenToClient(view);
  return OnMouseWheel(mouse, view.x, view.y, axis, delta, modifiers);
}

bool CGsvWindow::HandleLButtonDown(CGsvMouse* mouse) {
  if (!mouse) return false;
  // Repeats a press from the recorded position and modifiers, so the record must already describe
  // the wanted event.
  const CGsvMouse::Record& r = mouse->GetRecord();
  return OnLButtonDown(mouse, r.view.x, r.view.y, r.modifiers);
}

bool CGsvWindow::HandleRButtonDown(CGsvMouse* mouse) {
  if (!mouse) return false;
  const CGsvMouse::Record& r = mouse->GetRecord();
  return OnRButtonDown(mouse, r.view.x, r.view.y, r.modifiers);
}

bool CGsvWindow::ForwardPointerMove(CGsvMouse* mouse, const GsvMouseEvent* event, IGsvView* sender) {
  // Events from a view other than this window's own are ignored.
  if (!mouse || !event || !sender || sender != contentView_) return false;
  mouse->SetRecord(this, {event->screenX, event->screenY}, {event->viewX, event->viewY}, event->modifiers);
  OnWindowMouseDrag(mouse, event->screenX, event->screenY, event->modifiers);
  return false;
}

bool CGsvWindow::ForwardWheel(CGsvMouse* mouse, const GsvMouseEvent* event, IGsvView* sender) {
  if (!mouse || !event || !sender || sender != contentView_) return false;
  const int delta = GsvWheelDelta(*event);
  // A movement too small to give a whole unit leaves the record untouched and reaches nobody.
  if (delta == 0) return false;
  mouse->SetRecord(this, {event->screenX, event->screenY}, {event->viewX, event->viewY}, event->modifiers);
  // A capture holder gets the wheel wherever the pointer is. It receives the screen point, as this
  // window would, and has to convert it itself.
  CGsvMouseListener* receiver = mouse->GetCapture() ? mouse->GetCapture() : this;
  receiver->OnWindowMouseWheel(mouse, event->screenX, event->screenY, 0, delta, event->modifiers);
  return false;
}

// --- drags ---

template <class Route, class Unhandled>
bool CGsvWindow::DispatchDrag(Route route, Unhandled unhandled, int x, int y) {
  // From the bottom up, with no hit test; each layer converts the screen point itself.
  for (size_t i = 0; i < layers_.size(); ++i) {
    CGsvWindowLayer* layer = layers_[i];
    if (layer->IsVisible() && route(layer)) return true;
  }
  // Reached only when no visible layer took the drag; the window's own handler then gets view
  // coordinates.
  CGsvPoint view{x, y};
  ScreenToClient(view);
  return unhandled(view);
}

bool CGsvWindow::OnDragEnter(CGsvDropTarget* t, CGsvDragInfo* info, int x, int y, uint32_t mods, int* op) {
  return DispatchDrag([&](CGsvWindowLayer* l) { return l->RouteDragEnter(t, info, x, y, mods, op); },
                      [&](const CGsvPoint& p) { return OnUnhandledDragEnter(t, info, p.x, p.y, mods, op); }, x, y);
}

bool CGsvWindow::OnDragOver(CGsvDropTarget* t, CGsvDragInfo* info, int x, int y, uint32_t mods, int* op) {
  return DispatchDrag([&](CGsvWindowLayer* l) { return l->RouteDragOver(t, info, x, y, mods, op); },
                      [&](const CGsvPoint& p) { return OnUnhandledDragOver(t, info, p.x, p.y, mods, op); }, x, y);
}

bool CGsvWindow::OnDragLeave(CGsvDropTarget* t) {
  // Leaving has no position, so the zeros are placeholders that neither callback reads.
  return DispatchDrag([&](CGsvWindowLayer* l) { return l->RouteDragLeave(t); },
                      [&](const CGsvPoint&) { return OnUnhandledDragLeave(t); }, 0, 0);
}

bool CGsvWindow::OnDrop(CGsvDropTarget* t, CGsvDragInfo* info, int x, int y, uint32_t mods, int* op) {
  return DispatchDrag([&](CGsvWindowLayer* l) { return l->RouteDrop(t, info, x, y, mods, op); },
                      [&](const CGsvPoint& p) { return OnUnhandledDrop(t, info, p.x, p.y, mods, op); }, x, y);
}
