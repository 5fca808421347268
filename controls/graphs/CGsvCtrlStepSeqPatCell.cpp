/*
 * Shows an integer as a column of on/off rows and lets a press flip one of its bits. The press
 * finds the bit through BitAt and offers the listener the changed value; the stored value, which
 * Draw paints, moves when SetValue is called. The capture taken at the press decides whether the
 * release reports the end of tracking.
 */
#include "controls/graphs/CGsvCtrlStepSeqPatCell.h"

#include <algorithm>

#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {

CGsvMouse* MouseOf(CGsvMouse* mouse) { return mouse ? mouse : CGsvMouse::GetInstance(); }

}  // namespace

CGsvCtrlStepSeqPatCell::~CGsvCtrlStepSeqPatCell() {
  if (IsCreated()) Destroy();
}

bool CGsvCtrlStepSeqPatCell::Create(const CStepSeqPatCellParams* p, int controlId, int tag) {
  if (!p || !p->strip || p->valueBits < 1 || p->valueBits > kMaxValueBits) return false;
  params_ = *p;
  const int n = params_.valueBits;
  const int w = p->w > 0 ? p->w : p->strip->GetWidth();
  // A third of the strip is one frame, with a pixel between rows and none after the last: 4 bits
  // and a strip 30 high give 4 * 11 - 1 = 43.
  const int h = p->h > 0 ? p->h : n * (p->strip->GetHeight() / 3 + 1) - 1;
  CGsvControl::Create(p->x, p->y, w, h, controlId);
  SetTag(tag);
  SetMin(0);
  // The limit of 30 bits keeps this shift within an int.
  SetMax((1 << n) - 1);
  Enable(false);
  return true;
}

void CGsvCtrlStepSeqPatCell::Destroy() {
  // valueBits is left as it is, because BitAt and Draw divide by it.
  params_.strip = nullptr;
  params_.background = nullptr;
  CGsvControl::Destroy();
}

int CGsvCtrlStepSeqPatCell::BitAt(int y) const {
  const int n = params_.valueBits;
  // A height of 43 with 4 rows gives (43 - 3) / 4 + 1 = 11, so y = 25 is on row 2 from the top,
  // which is bit 1. A y outside the rows is held to the nearest one.
  const int pitch = std::max(1, (GetRect().Height() - n + 1) / n + 1);
  const int row = std::clamp(y / pitch, 0, n - 1);
  return n - 1 - row;
}

bool CGsvCtrlStepSeqPatCell::OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  if (!IsEnabled()) return true;
  // A listener that claims the click ends the press before the capture is taken, so no tracking
  // begins and the release reports no end.
  if (CGsvControlListener* l = GetListener(); l && l->OnControlClicked(this, x, y, modifiers)) return true;
  KillKeyFocus(nullptr);
  if (CGsvMouse* m = MouseOf(mouse)) m->SetCapture(this);
  ApplyCursor();
  CGsvControlListener* l = GetListener();
  if (l) l->OnControlTrackingBegin(this);
  // Value 5 with bit 1 pressed is offered as 7.
  const int toggled = GetValue() ^ (1 << BitAt(y));
  if (toggled != GetValue() && l) l->OnControlValueChanged(this, toggled);
  return true;
}

bool CGsvCtrlStepSeqPatCell::OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  return IsEnabled() ? OnLButtonDown(mouse, x, y, modifiers) : true;
}

bool CGsvCtrlStepSeqPatCell::OnButtonUp(CGsvMouse* mouse, int, int, uint32_t) {
  CGsvMouse* m = MouseOf(mouse);
  if (IsEnabled() && m && m->HasCapture(this)) {
    if (CGsvControlListener* l = GetListener()) l->OnControlTrackingEnd(this);
    m->ReleaseCapture();
  }
  return true;
}

bool CGsvCtrlStepSeqPatCell::OnRButtonDown(CGsvMouse*, int x, int y, uint32_t modifiers) {
  if (IsEnabled())
    if (CGsvControlListener* l = GetListener()) l->OnControlRButtonDown(this, x, y, modifiers);
  return true;
}

void CGsvCtrlStepSeqPatCell::SetValue(int value, bool redraw) {
  value = std::clamp(value, GetMin(), GetMax());
  if (value == GetValue()) return;
  CGsvControl::SetValue(value, redraw);
  if (redraw) SetDirty(true);
}

void CGsvCtrlStepSeqPatCell::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsVisible()) return;
  const CGsvRect& r = GetRect();
  GsvCopyArea(offscreen, r, params_.background, params_.backgroundX, params_.backgroundY);
  const CGsvBmp* strip = params_.strip;
  if (!strip) return;
  const int n = params_.valueBits;
  const int rowHeight = r.Height() / n;
  const int frame = std::min(rowHeight, strip->GetHeight() / 3);
  const int w = std::min(r.Width(), strip->GetWidth());
  const float alpha = IsEnabled() ? 1.0f : kDisabledAlpha;
  for (int i = 0; i < n; ++i) {
    const int top = r.top + (n - 1 - i) * (rowHeight + 1);
    const int srcY = (GetValue() >> i) & 1 ? frame : 0;
    offscreen->DrawBitmapAlpha(r.left, top, w, frame, strip, alpha, 0, srcY);
  }
}
