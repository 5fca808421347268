/*
 * Plays the part of a display for one window at a time: injected events go through input_ to the
 * window, and the window draws into a bitmap in memory. Pointer, scroll and drag calls build their
 * event with InputAt, which adds the screen origin, the held buttons and the time; Press and
 * Release keep the held buttons up to date. Redisplay requests only collect until DisplayNow
 * composes them, so pixels read before that call show the earlier drawing.
 */
#include "toolkit/GsvHeadlessView.h"

#include <X11/X.h>
#include <cairo.h>

#include "toolkit/GsvBmp.h"
#include "toolkit/GsvBmpFill.h"
#include "toolkit/GsvDrawContext.h"
#include "toolkit/GsvPlatform.h"
#include "toolkit/GsvWindow.h"

namespace {

constexpr uint32_t kBackground = 0xFF000000;

// Wheel buttons have no mask here, so pressing one leaves nothing held and the moves after it are
// not drags.
unsigned MaskOf(unsigned button) {
  switch (button) {
    case Button1:
      return Button1Mask;
    case Button2:
      return Button2Mask;
    case Button3:
      return Button3Mask;
    default:
      return 0;
  }
}

}  // namespace

CGsvHeadlessView::CGsvHeadlessView(int width, int height)
    : width_(width), height_(height), back_(std::make_unique<CGsvBmp>()), input_(this) {
  back_->Create(width, height);
}

// Detach calls into the window, so a window still attached must be alive at this point.
CGsvHeadlessView::~CGsvHeadlessView() { Detach(); }

void CGsvHeadlessView::Attach(CGsvWindow* window) {
  // The earlier window must let go of this view before window_ is overwritten, or it would keep a
  // pointer to it. A null window therefore just detaches.
  Detach();
  window_ = window;
  if (!window) return;
  window->SetParentView(kParentWindow);
  window->SetContentView(this);
  SetAcceptsDrops(true);
  input_.SetWindowTarget(window);
}

void CGsvHeadlessView::Detach() {
  if (!window_) return;
  input_.SetWindowTarget(nullptr);
  // Another view may have become the window's content view since Attach; that one is left in
  // place.
  if (window_->GetContentView() == this) window_->SetContentView(nullptr);
  window_->SetParentView(0);
  window_ = nullptr;
}

bool CGsvHeadlessView::Resize(int width, int height) {
  if (width < 1 || height < 1) return false;
  // The new buffer is made aside, so a failed Create leaves the old pixels, the size and the
  // pending areas as they were.
  auto back = std::make_unique<CGsvBmp>();
  if (!back->Create(width, height)) return false;
  back_ = std::move(back);
  width_ = width;
  height_ = height;
  pending_.clear();
  return true;
}

bool CGsvHeadlessView::Reparent(GsvNativeWindow parent) {
  if (!parent) return false;
  parent_ = parent;
  return true;
}

void CGsvHeadlessView::SetNeedsDisplay() {
  ++wholeRequests_;
  const CGsvRect all{0, 0, width_, height_};
  // Each request goes into two lists that are emptied separately: requests_ by TakeRequests,
  // pending_ by DisplayNow. Reading the requests in a test thus takes nothing away from the next
  // drawing.
  requests_.push_back(all);
  pending_.push_back(all);
}

void CGsvHeadlessView::SetNeedsDisplayInRect(const CGsvRect& rect) {
  requests_.push_back(rect);
  pending_.push_back(rect);
}

bool CGsvHeadlessView::ScreenToView(CGsvPoint& point) const {
  // The reverse of ViewToScreen: with the origin at (100, 50), screen point (130, 70) is view
  // point (30, 20).
  point.x -= origin_.x;
  point.y -= origin_.y;
  return true;
}

bool CGsvHeadlessView::ViewToScreen(CGsvPoint& point) const {
  point.x += origin_.x;
  point.y += origin_.y;
  return true;
}

bool CGsvHeadlessView::GetPointerLocation(CGsvPoint&) const { return false; }

void CGsvHeadlessView::SetCursorShape(unsigned shape) { cursorShape_ = static_cast<int>(shape); }

void CGsvHeadlessView::TakeKeyFocus() {
  keyboard_ = true;
  ++keyboardTakes_;
}

void CGsvHeadlessView::ReleaseKeyFocus() { keyboard_ = false; }

GsvPointerInput CGsvHeadlessView::InputAt(int x, int y, unsigned state) const {
  GsvPointerInput in;
  in.view = {x, y};
  in.screen = {x + origin_.x, y + origin_.y};
  in.state = state | heldButtons_;
  in.timeMs = GsvGetTickCount();
  return in;
}

void CGsvHeadlessView::Press(unsigned button, int x, int y, unsigned state) {
  // X reports the state before the event: the button itself is not in it yet.
  const GsvPointerInput in = InputAt(x, y, state);
  // Marked as held before the event is delivered, so an event injected while the window handles
  // this press already carries the button.
  heldButtons_ |= MaskOf(button);
  input_.PointerPress(button, in);
}

void CGsvHeadlessView::Release(unsigned button, int x, int y, unsigned state) {
  // Built before the mask is cleared: as in X, a release still reports its own button as down. A
  // plain left click gives state 0 for the press and Button1Mask for the release.
  const GsvPointerInput in = InputAt(x, y, state);
  heldButtons_ &= ~MaskOf(button);
  input_.PointerRelease(button, in);
}

void CGsvHeadlessView::Move(int x, int y, unsigned state) { input_.PointerMotion(InputAt(x, y, state)); }

void CGsvHeadlessView::Click(unsigned button, int x, int y, unsigned state) {
  Press(button, x, y, state);
  Release(button, x, y, state);
}

void CGsvHeadlessView::Scroll(float deltaY, bool precise, int x, int y, unsigned state) {
  input_.Scroll(deltaY, precise, InputAt(x, y, state));
}

void CGsvHeadlessView::KeyDown(unsigned long keysym, unsigned state) { input_.KeyDown(keysym, state); }

void CGsvHeadlessView::KeyUp(unsigned long keysym, unsigned state) { input_.KeyUp(keysym, state); }

void CGsvHeadlessView::Key(unsigned long keysym, unsigned state) {
  KeyDown(keysym, state);
  KeyUp(keysym, state);
}

int CGsvHeadlessView::DragEnter(const GsvDragData& data, int x, int y, unsigned state) {
  return input_.DragEntered(data, InputAt(x, y, state));
}

int CGsvHeadlessView::DragOver(const GsvDragData& data, int x, int y, unsigned state) {
  return input_.DragUpdated(data, InputAt(x, y, state));
}

void CGsvHeadlessView::DragLeave(const GsvDragData& data) { input_.DragExited(data); }

bool CGsvHeadlessView::Drop(const GsvDragData& data, int x, int y, unsigned state) {
  return input_.PerformDrop(data, InputAt(x, y, state));
}

std::vector<CGsvRect> CGsvHeadlessView::TakeRequests() {
  std::vector<CGsvRect> out;
  out.swap(requests_);
  return out;
}

void CGsvHeadlessView::DisplayNow() {
  std::vector<CGsvRect> pending;
  // Taken out before drawing: a request made by the window while it draws waits for the next
  // DisplayNow and does not change the list being walked. Without pixels the pending areas are
  // dropped.
  pending.swap(pending_);
  if (!back_->HasPixels()) return;
  CGsvDrawContext context(back_->GetContext());
  context.SetTargetSize(width_, height_);
  for (const CGsvRect& r : pending) {
    GsvFillBitmap(*back_, r.left, r.top, r.Width(), r.Height(), kBackground);
    input_.Draw(&context, r);
  }
  context.Flush();
}

uint32_t CGsvHeadlessView::PixelAt(int x, int y) const {
  // 0 means no pixel here; an area that was cleared and not drawn on reads 0xFF000000 instead.
  if (!back_->HasPixels() || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return back_->Row(y)[x];
}

bool CGsvHeadlessView::DumpPng(const std::string& path) const {
  if (!back_->HasPixels()) return false;
  cairo_surface_flush(back_->GetSurface());
  return cairo_surface_write_to_png(back_->GetSurface(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}
