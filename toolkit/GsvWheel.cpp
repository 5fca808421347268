/*
 * Turns vertical mouse drags into reported values and draws the strip frame that matches the
 * current value. A press takes the capture and copies the current value into an accumulator; drags
 * then move that accumulator and report it, leaving the control's own value alone. During a drag
 * the picture therefore turns only when the owner calls SetValue. OnButtonUp merely gives the
 * capture back; the end of tracking is reported from OnCaptureLost.
 */
#include "toolkit/GsvWheel.h"

#include <algorithm>

#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000;

CGsvMouse* MouseOf(CGsvMouse* mouse) { return mouse ? mouse : CGsvMouse::GetInstance(); }

// Rounds towards minus infinity, which the % operator alone does not: with step 4, 10 gives 8 and
// -3 gives -4.
int64_t FloorToStep(int64_t v, int64_t step) {
  const int64_t r = v % step;
  return r < 0 ? v - r - step : v - r;
}

}  // namespace

CGsvCtrlWheel::~CGsvCtrlWheel() {
  if (IsCreated()) Destroy();
}

bool CGsvCtrlWheel::Create(const CGsvWheelParams* p, int id, int tag) {
  if (!p || !p->strip || p->frameCount < 1) return false;
  // The record is copied, but strip and background stay plain pointers that Draw uses later.
  params_ = *p;
  const int w = p->w > 0 ? p->w : p->strip->GetWidth();
  frameHeight_ = p->h > 0 ? p->h : p->strip->GetHeight() / p->frameCount;
  CGsvControl::Create(p->x, p->y, w, frameHeight_, id);
  SetTag(tag);
  SetMin(p->minimum);
  SetMax(p->maximum);
  // Pulls a value from before this call into the new range.
  SetValue(GetValue(), false);
  SetDirty(true);
  Enable(false);
  return true;
}

bool CGsvCtrlWheel::OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  if (!IsEnabled()) return false;
  if (CGsvControlListener* l = GetListener(); l && l->OnControlClicked(this, x, y, modifiers)) return true;
  if (CGsvControlListener* l = GetListener()) l->OnControlTrackingBegin(this);
  if (modifiers & kGsvModCommand) {
    int value = 0;
    if (CGsvControlListener* l = GetListener(); l && l->GetControlDefaultValue(this, &value)) SetValue(value, true);
  }
  last_.Set(x, y);
  // Read after the command-press default was set, so the drag starts from that default.
  accumulator_ = GetValue();
  lastReported_ = GetValue();
  if (CGsvMouse* m = MouseOf(mouse)) m->SetCapture(this);
  ApplyCursor();
  return true;
}

bool CGsvCtrlWheel::OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  return OnLButtonDown(mouse, x, y, modifiers);
}

bool CGsvCtrlWheel::OnMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  CGsvMouse* m = MouseOf(mouse);
  if (!m || !m->HasCapture(this)) return false;
  if (CGsvControlListener* l = GetListener(); l && l->OnControlMouseDrag(this, x, y, modifiers)) return true;
  const bool fine = modifiers & kGsvModShift;
  const int64_t step = fine ? 1 : std::max(params_.step, 1);
  int64_t acc = accumulator_;
  if (!fine && acc % step != 0) {
    // An off-grid value first snaps against the drag direction, so one pixel lands on the nearest
    // step that way: with step 4 and value 10, up gives 8 + 4 = 12, down gives 12 - 4 = 8.
    acc = FloorToStep(acc, step);
    if (y > last_.y) acc += step;
  }
  acc += (static_cast<int64_t>(last_.y) - y) * step;
  // Overshoot is dropped here, so reversing at an end responds at once. The inner max keeps
  // clamp's bounds ordered.
  accumulator_ = static_cast<int32_t>(std::clamp<int64_t>(acc, GetMin(), std::max(GetMin(), GetMax())));
  if (accumulator_ != lastReported_) {
    lastReported_ = accumulator_;
    if (CGsvControlListener* l = GetListener()) l->OnControlValueChanged(this, accumulator_);
  }
  last_.Set(x, y);
  return true;
}

bool CGsvCtrlWheel::OnButtonUp(CGsvMouse* mouse, int, int, uint32_t) {
  CGsvMouse* m = MouseOf(mouse);
  if (m && m->HasCapture(this)) m->ReleaseCapture();
  return true;
}

bool CGsvCtrlWheel::OnCaptureLost(CGsvMouse*) {
  if (params_.springBack) {
    lastReported_ = params_.restValue;
    if (CGsvControlListener* l = GetListener()) l->OnControlValueChanged(this, params_.restValue);
  }
  if (CGsvControlListener* l = GetListener()) l->OnControlTrackingEnd(this);
  return true;
}

int CGsvCtrlWheel::FrameIndex() const {
  const int64_t range = int64_t{params_.maximum} - params_.minimum + 1;
  if (range <= 0) return 0;
  // With 64 frames over 0 to 127, value 127 gives 127 * 64 / 128 = 63, the last frame.
  const int64_t frame = (int64_t{GetValue()} - params_.minimum) * params_.frameCount / range;
  return static_cast<int>(std::clamp<int64_t>(frame, 0, params_.frameCount - 1));
}

void CGsvCtrlWheel::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsVisible() || !params_.strip) return;
  const CGsvRect& r = GetRect();
  if (params_.background) {
    GsvCopyArea(offscreen, r, params_.background, params_.backgroundX, params_.backgroundY);
  } else {
    offscreen->ClearRect(r);
    GsvFillStraight(offscreen, r, kOpaqueBlack);
  }
  offscreen->DrawBitmap(r, params_.strip, 0, FrameIndex() * frameHeight_);
}

void CGsvCtrlWheel::SetValue(int value, bool redraw) {
  const int clamped = std::clamp(value, GetMin(), std::max(GetMin(), GetMax()));
  // An unchanged value causes no redraw.
  if (clamped == GetValue()) return;
  CGsvControl::SetValue(clamped, redraw);
  if (redraw) SetDirty(true);
}
