#include "controls/XESliders.h"

#include <algorithm>
#include <cmath>

#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {

CGsvMouse* MouseOf(CGsvMouse* mouse) { return mouse ? mouse : CGsvMouse::GetInstance(); }

bool Holds(CGsvMouse* mouse, const CGsvMouseListener* c) {
  CGsvMouse* m = MouseOf(mouse);
  return m && m->HasCapture(c);
}

bool ReleaseUnlessTaken(CGsvControl* c, CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  if (CGsvControlListener* l = c->GetListener(); l && l->OnControlButtonUp(c, x, y, modifiers)) return true;
  CGsvMouse* m = MouseOf(mouse);
  if (m && m->HasCapture(c)) m->ReleaseCapture();
  return true;
}

int64_t RangeCount(const CGsvControl& c) { return int64_t{c.GetMax()} - c.GetMin() + 1; }

int HoldTo(int64_t v, const CGsvControl& c) {
  return static_cast<int>(std::clamp<int64_t>(v, c.GetMin(), std::max(c.GetMin(), c.GetMax())));
}

}  // namespace

// --- XEArpLengthBar ---

XEArpLengthBar::~XEArpLengthBar() {
  if (IsCreated()) Destroy();
}

bool XEArpLengthBar::Create(const CArpLengthBarParams* p, int id, int tag) {
  if (!p || !p->back) return false;
  params_ = *p;
  CGsvControl::Create(p->x, p->y, p->back->GetWidth(), p->back->GetHeight(), id);
  SetTag(tag);
  SetDisabledOpacity(kDisabledAlpha);
  return true;
}

int XEArpLengthBar::ValueAt(int x) const {
  const int64_t inner = int64_t{GetWidth()} - 2;
  const int64_t range = RangeCount(*this);
  if (inner <= 0 || range <= 0) return GetMin();
  return HoldTo(int64_t{x} * range / inner, *this);
}

int XEArpLengthBar::FillWidth() const {
  const int64_t inner = std::max<int64_t>(int64_t{GetWidth()} - 2, 0);
  const int64_t range = RangeCount(*this);
  if (range <= 0) return 0;
  const double w = std::floor(static_cast<double>(inner) * GetValue() / static_cast<double>(range) + 0.5);
  return static_cast<int>(std::clamp<double>(w, 0, static_cast<double>(inner)));
}

void XEArpLengthBar::Track(int x) {
  const int v = ValueAt(x);
  CGsvControl::SetValue(v, true);
  SetDirty(true);
  if (CGsvControlListener* l = GetListener()) l->OnControlValueChanged(this, v);
}

bool XEArpLengthBar::OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  if (CGsvControlListener* l = GetListener(); l && l->OnControlClicked(this, x, y, modifiers)) return true;
  if (CGsvMouse* m = MouseOf(mouse)) m->SetCapture(this);
  Track(x);
  return true;
}

bool XEArpLengthBar::OnMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  if (CGsvControlListener* l = GetListener(); l && l->OnControlMouseDrag(this, x, y, modifiers)) return true;
  if (!Holds(mouse, this)) return false;
  Track(x);
  return true;
}

bool XEArpLengthBar::OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  return ReleaseUnlessTaken(this, mouse, x, y, modifiers);
}

void XEArpLengthBar::SetValue(int value, bool redraw) {
  CGsvControl::SetValue(value, redraw);
  if (redraw) SetDirty(true);
}

void XEArpLengthBar::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsVisible()) return;
  const CGsvRect& r = GetRect();
  GsvCopyArea(offscreen, r, params_.background, params_.backgroundX, params_.backgroundY);
  if (params_.back)
    offscreen->DrawBitmapAlpha(r.left, r.top, params_.back->GetWidth(), params_.back->GetHeight(), params_.back,
                               IsEnabled() ? 1.0f : kDisabledAlpha, 0, 0);
  const uint32_t colour = IsEnabled() ? kBarColour : kDisabledBarColour;
  const int w = FillWidth();
  if (w > 0 && r.Height() > 2) GsvFillStraight(offscreen, {r.left + 1, r.top + 1, r.left + 1 + w, r.bottom - 1}, colour);
}

// --- XESlider ---

XESlider::~XESlider() {
  if (IsCreated()) Destroy();
}

bool XESlider::Create(const CSliderParams* p, int id, int tag) {
  if (!p) return false;
  params_ = *p;
  CGsvControl::Create(p->x, p->y, p->w, p->h, id);
  SetTag(tag);
  return true;
}

int XESlider::ValueAt(int x) const {
  const int64_t w = GetWidth();
  const int64_t range = RangeCount(*this);
  if (w <= 0 || range <= 0) return GetMin();
  return HoldTo(GetMin() + int64_t{x} * range / w, *this);
}

int XESlider::HandleX() const {
  const int64_t range = RangeCount(*this);
  if (range <= 0) return 0;
  const int64_t v = int64_t{HoldTo(GetValue(), *this)} - GetMin();
  return static_cast<int>(int64_t{GetWidth()} * v / range);
}

void XESlider::Track(int x) {
  const int v = ValueAt(x);
  CGsvControl::SetValue(v, true);
  SetDirty(true);
  if (CGsvControlListener* l = GetListener()) l->OnControlValueChanged(this, v);
}

bool XESlider::OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  if (CGsvControlListener* l = GetListener(); l && l->OnControlClicked(this, x, y, modifiers)) return true;
  if (CGsvMouse* m = MouseOf(mouse)) m->SetCapture(this);
  Track(x);
  return true;
}

bool XESlider::OnMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  if (CGsvControlListener* l = GetListener(); l && l->OnControlMouseDrag(this, x, y, modifiers)) return true;
  if (!Holds(mouse, this)) return false;
  Track(x);
  return true;
}

bool XESlider::OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  return ReleaseUnlessTaken(this, mouse, x, y, modifiers);
}

void XESlider::SetValue(int value, bool redraw) {
  CGsvControl::SetValue(value, redraw);
  if (redraw) SetDirty(true);
}

void XESlider::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsVisible()) return;
  const CGsvRect& r = GetRect();
  GsvCopyArea(offscreen, r, params_.background, params_.backgroundX, params_.backgroundY);
  const CGsvBmp* handle = params_.handle;
  if (!handle) return;
  const int x = r.left + HandleX();
  const int y = r.top + (r.Height() - handle->GetHeight()) / 2;
  if (IsEnabled())
    offscreen->DrawBitmap(x, y, handle->GetWidth(), handle->GetHeight(), handle, 0, 0);
  else
    offscreen->DrawBitmapAlpha(x, y, handle->GetWidth(), handle->GetHeight(), handle, GetDisabledOpacity(), 0, 0);
}
