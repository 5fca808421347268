/*
 * Carries out the shared behaviour of controls: state changes set flags, and a later Update turns
 * them into pixels in the layer's offscreen and an invalidated area. Mouse events arrive as screen
 * points, are converted through the layer and the rectangle, and then reach the overridable local
 * handlers. The layer holds the key focus, so requests go to it, while its callbacks mark the
 * control dirty and tell the listener. Moving, sizing, enabling and showing need Create first, and
 * drawing or taking the focus also needs a layer.
 */
#include "toolkit/GsvControl.h"

#include <algorithm>

#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvCursor.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvOffscreenContext.h"
#include "toolkit/GsvPlatform.h"
#include "toolkit/GsvWindowLayer.h"

namespace {

constexpr uint32_t kSteadyDragMs = 100;
constexpr uint32_t kSlowestDragMs = 1600;
// The factor drops from 1.0 at 100 ms to about 0.5 just above it.
constexpr float kDragScale = 50.0f;
constexpr int kTick = 3;  // length of a corner tick of the focus frame

}  // namespace

// Within a destructor the call reaches this class's Destroy, not an override, so a derived control
// has to free its own resources in its own destructor.
CGsvControl::~CGsvControl() {
  if (created_) Destroy();
  // Also a control that was listed without being created.
  if (layer_) layer_->RemoveControl(this);
  // Runs for a control that was never created too, since Destroy is skipped for it and gives back
  // only the capture.
  CGsvMouse::Forget(this);
}

// --- window forms ---

bool CGsvControl::ToControl(int& x, int& y) const {
  // x and y are written only on success. A point at (25, 14) in the layer, with the control's
  // corner at (20, 10), becomes (5, 4).
  if (!layer_) return false;
  CGsvPoint p{x, y};
  if (!layer_->ScreenToClient(p)) return false;
  x = p.x - rect_.left;
  y = p.y - rect_.top;
  return true;
}

// The order of the tests matters: ToControl rewrites the by-value x and y before the local handler
// receives them.
bool CGsvControl::OnWindowLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  return enabled_ && ToControl(x, y) && OnLButtonDown(mouse, x, y, modifiers);
}

bool CGsvControl::OnWindowLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  return enabled_ && ToControl(x, y) && OnLButtonDblClk(mouse, x, y, modifiers);
}

bool CGsvControl::OnWindowButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  return enabled_ && ToControl(x, y) && OnButtonUp(mouse, x, y, modifiers);
}

// Without a test of enabled_, a gesture keeps getting its drags when the control is disabled
// halfway through.
bool CGsvControl::OnWindowMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  return ToControl(x, y) && OnMouseDrag(mouse, x, y, modifiers);
}

// --- lifecycle and geometry ---

bool CGsvControl::Create(int x, int y, int width, int height, int id) {
  // Right and bottom are exclusive: Create(10, 20, 30, 40, id) gives the rectangle (10, 20, 40,
  // 60).
  rect_.Set(x, y, x + width, y + height);
  UpdateOuterRect();
  id_ = id;
  created_ = true;
  visible_ = false;
  // Being dirty while hidden makes the first Update after Show paint, even if Show was called
  // without redraw.
  dirty_ = true;
  return true;
}

// The focus is given up while layer_ is still set, because leaving the layer can make it null.
// created_ is cleared last, as ReleaseKeyFocusState does nothing once it is false.
void CGsvControl::Destroy() {
  if (created_ && layer_) {
    if (HasKeyFocus()) layer_->KillKeyFocus(this);
    focusPart_ = -1;
    SetDirty(true);
  }
  CGsvMouse* mouse = CGsvMouse::GetInstance();
  // Tested first so that a capture held by another listener is left alone.
  if (mouse && mouse->HasCapture(this)) mouse->ReleaseCapture();
  if (layer_) layer_->RemoveControl(this);
  rect_ = CGsvRect{};
  outerRect_ = CGsvRect{};
  created_ = false;
}

void CGsvControl::UpdateOuterRect() {
  // With a margin of 2, the rectangle (10, 20, 40, 60) gets the outer rectangle (8, 18, 42, 62).
  outerRect_.Set(rect_.left - focusMargin_, rect_.top - focusMargin_, rect_.right + focusMargin_,
                 rect_.bottom + focusMargin_);
}

void CGsvControl::MoveTo(int x, int y, bool redraw) {
  if (!created_) return;
  rect_.Set(x, y, x + rect_.Width(), y + rect_.Height());
  UpdateOuterRect();
  if (redraw && layer_) SetDirty(true);
}

void CGsvControl::SizeTo(int width, int height, bool redraw) {
  if (!created_) return;
  rect_.Set(rect_.left, rect_.top, rect_.left + width, rect_.top + height);
  UpdateOuterRect();
  if (redraw && layer_) SetDirty(true);
}

void CGsvControl::SetFocusMargin(int margin) {
  focusMargin_ = std::max(margin, 0);
  UpdateOuterRect();
}

void CGsvControl::Enable(bool redraw) {
  // A repeated call ends here, so OnEnable runs only on a real change, and it already sees the new
  // state.
  if (!created_ || enabled_) return;
  enabled_ = true;
  OnEnable(redraw);
  if (redraw) SetDirty(true);
}

void CGsvControl::Disable(bool redraw) {
  if (!created_ || !enabled_) return;
  enabled_ = false;
  OnDisable(redraw);
  if (redraw) SetDirty(true);
}

void CGsvControl::Show(bool redraw) {
  if (!created_) return;
  visible_ = true;
  if (redraw) SetDirty(true);
}

void CGsvControl::Hide(bool redraw) {
  if (!created_) return;
  // Only the step from visible to hidden asks for an erase; hiding a hidden control again does
  // not.
  if (visible_) {
    visible_ = false;
    needsErase_ = true;
  }
  if (redraw) SetDirty(true);
}

// --- drawing ---

void CGsvControl::Update(bool force, bool now) {
  CGsvOffscreenContext* offscreen = layer_ ? layer_->GetOffscreen() : nullptr;
  // A layer that is not created has nothing to draw into.
  if (!offscreen) return;
  if (visible_) {
    if (!dirty_ && !force) return;
    // Cleared before Draw, so that a SetDirty made while drawing survives until the next Update.
    dirty_ = false;
    Draw(offscreen);
  } else {
    // force has no effect here, and dirty_ is kept for when the control is shown again.
    if (!needsErase_) return;
    needsErase_ = false;
    Erase(offscreen);
  }
  layer_->InvalidateRect(focusMargin_ > 0 ? &outerRect_ : &rect_, now);
}

void CGsvControl::Draw(CGsvOffscreenContext* offscreen) {
  if (visible_ && offscreen) offscreen->ClearRect(rect_);
}

void CGsvControl::DrawFocusFrame(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !created_ || !visible_ || focusColour_ == 0) return;
  // Straight-alpha fills (GsvControlPaint.h): a faded frame drawn over transparent pixels keeps
  // its colour when the window composes the layer.
  const int l = rect_.left, t = rect_.top, r = rect_.right, b = rect_.bottom;
  // The ticks lie inside the control, 4 pixels along each edge counting the corner. They do not
  // overlap when the control is at least 8 pixels wide and high, so a partly transparent colour is
  // laid once per pixel.
  if (focusMargin_ == 0) {
    // From each corner pixel kTick more along both edges; the corner pixel once.
    const CGsvRect ticks[] = {
        {l, t, l + kTick + 1, t + 1},         {l, t + 1, l + 1, t + kTick + 1},
        {r - 1 - kTick, t, r, t + 1},         {r - 1, t + 1, r, t + kTick + 1},
        {l, b - 1, l + kTick + 1, b},         {l, b - 1 - kTick, l + 1, b - 1},
        {r - 1 - kTick, b - 1, r, b},         {r - 1, b - 1 - kTick, r, b - 1},
    };
    for (const CGsvRect& tick : ticks) GsvFillStraight(offscreen, tick, focusColour_);
    return;
  }
  const uint32_t alpha = focusColour_ >> 24;
  // Frame 1 touches the control and the last one fills the edge of outerRect_. With alpha 255 and
  // margin 3 the alphas are 85, 170 and 255.
  for (int i = 1; i <= focusMargin_; ++i) {
    // The integer part of i x alpha / margin: the outermost frame has the full alpha.
    const uint32_t a = static_cast<uint32_t>(static_cast<uint64_t>(i) * alpha / static_cast<uint64_t>(focusMargin_));
    GsvFrameStraight(offscreen, {l - i, t - i, r + i, b + i}, (focusColour_ & 0x00FFFFFFu) | a << 24);
  }
}

// --- key focus ---

void CGsvControl::SetKeyFocus(int part) {
  if (!created_ || !layer_) return;
  if (part == -1) {
    if (HasKeyFocus()) layer_->KillKeyFocus(this);
  } else {
    layer_->SetKeyFocus(this);
  }
  // Set after the layer call, because an OnFocusLost arriving during that call would put it back
  // to -1.
  focusPart_ = part;
  SetDirty(true);
}

void CGsvControl::KillKeyFocus(CGsvKeyFocusListener* holder) {
  if (!created_ || !layer_) return;
  layer_->KillKeyFocus(holder);
  // Reset whoever the holder was, even when this control did not have the focus.
  focusPart_ = -1;
  SetDirty(true);
}

bool CGsvControl::HasKeyFocus() const { return layer_ && layer_->HasKeyFocus(this); }

void CGsvControl::ReleaseKeyFocusState() {
  if (!created_ || !layer_) return;
  layer_->KillKeyFocus(this);
  focusPart_ = -1;
  SetDirty(true);
}

void CGsvControl::OnFocusGained(CGsvKeyFocus*) {
  SetDirty(true);
  if (listener_) listener_->OnControlFocusGained(this);
  OnSetFocus();
}

void CGsvControl::OnFocusLost(CGsvKeyFocus*) {
  focusPart_ = -1;
  SetDirty(true);
  // The listener learns of the loss as a refresh request, before the control's own hook runs.
  if (listener_) listener_->OnControlRefreshRequest(this);
  OnKillFocus();
}

bool CGsvControl::OnKeyDown(CGsvKeyFocus*, int ch, int virtualKey, uint32_t modifiers) {
  if (listener_ && listener_->OnControlKeyDown(this, ch, virtualKey, modifiers)) return true;
  return DoKeyDown(ch, virtualKey, modifiers);
}

bool CGsvControl::OnKeyUp(CGsvKeyFocus*, int ch, int virtualKey, uint32_t modifiers) {
  if (listener_ && listener_->OnControlKeyUp(this, ch, virtualKey, modifiers)) return true;
  return DoKeyUp(ch, virtualKey, modifiers);
}

bool CGsvControl::OnChar(CGsvKeyFocus*, int ch) {
  if (listener_ && listener_->OnControlChar(this, ch)) return true;
  return DoChar(ch);
}

// Without a layer the point is taken as layer coordinates. The far edges are outside: a control 30
// wide is hit at 0 to 29.
bool CGsvControl::HitTest(int x, int y) {
  CGsvPoint p{x, y};
  if (layer_) layer_->ScreenToClient(p);
  const int cx = p.x - rect_.left, cy = p.y - rect_.top;
  return cx >= 0 && cx < rect_.Width() && cy >= 0 && cy < rect_.Height();
}

// --- small helpers ---

void CGsvControl::ApplyCursor() {
  if (cursorId_ >= 0) GsvSetCursor(cursorId_);
}

float CGsvControl::GetDragSpeedFactor() {
  const uint32_t now = GsvGetTickCount();
  // Unsigned subtraction survives a wrap of the tick count: from 0xFFFFFFFB to 5 is 10 ms.
  const uint32_t elapsed = now - dragTime_;
  dragTime_ = now;
  // A difference that is negative as a signed number counts as no delay. Otherwise 200 ms gives
  // 0.25, and 1600 ms or more gives 0.03125.
  if (elapsed == 0 || static_cast<int32_t>(elapsed) < 0 || elapsed <= kSteadyDragMs) return 1.0f;
  return kDragScale / static_cast<float>(std::min(elapsed, kSlowestDragMs));
}

// Reverses ToControl: the control's corner is added first, then the layer converts. Without a
// layer the result stays in layer coordinates.
bool CGsvControl::ClientToScreen(CGsvPoint& point) const {
  point.x += rect_.left;
  point.y += rect_.top;
  if (layer_) layer_->ClientToScreen(point);
  return true;
}
