/*
 * Shows one frame of a strip picked by a time budget in milliseconds. SetValue fills the budget,
 * Tick turns it into a frame and then spends the elapsed time, and Draw paints the frame last
 * chosen. Enabling and disabling change the frame at once, without waiting for a tick.
 */
#include "controls/CMMPCtrlFlash.h"

#include <algorithm>

#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvOffscreenContext.h"

CMMPCtrlFlash::~CMMPCtrlFlash() {
  if (IsCreated()) Destroy();
}

bool CMMPCtrlFlash::Create(const CFlashParams* p, int id, int tag) {
  if (!p || !p->strip || !p->background || p->frameCount <= 0 || p->framePeriod <= 0) return false;
  strip_ = p->strip;
  background_ = p->background;
  backgroundX_ = p->backgroundX;
  backgroundY_ = p->backgroundY;
  frameCount_ = p->frameCount;
  framePeriod_ = p->framePeriod;
  budget_ = 0;
  frame_ = 0;
  const int w = p->w > 0 ? p->w : strip_->GetWidth();
  const int h = p->h > 0 ? p->h : strip_->GetHeight() / (frameCount_ + 1);
  CGsvControl::Create(p->x, p->y, w, h, id);
  SetTag(tag);
  SetMin(0);
  SetMax(frameCount_);
  CGsvControl::SetValue(0, false);
  Enable(false);
  SetDirty(true);
  return true;
}

void CMMPCtrlFlash::Destroy() { CGsvControl::Destroy(); }

bool CMMPCtrlFlash::OnLButtonDown(CGsvMouse*, int x, int y, uint32_t modifiers) {
  CGsvControlListener* l = GetListener();
  return l && l->OnControlClicked(this, x, y, modifiers);
}

void CMMPCtrlFlash::SetValue(int value, bool redraw) {
  const int v = std::clamp(value, GetMin(), std::max(GetMin(), GetMax()));
  CGsvControl::SetValue(v, redraw);
  // The 1 ms taken off puts the start inside frame v - 1: value 3 at 50 ms gives 149, frame 2.
  // Value 0 gives -1, which still divides to frame 0.
  const int64_t budget = int64_t{v} * framePeriod_ - 1;
  budget_ = static_cast<int32_t>(std::clamp<int64_t>(budget, -1, INT32_MAX));
  if (redraw && IsEnabled()) SetDirty(true);
}

void CMMPCtrlFlash::OnEnable(bool) { frame_ = budget_ / framePeriod_; }

void CMMPCtrlFlash::OnDisable(bool) { frame_ = frameCount_; }

void CMMPCtrlFlash::Tick(int elapsedMs) {
  if (IsEnabled()) {
    // The frame is taken before the time is spent, so the first tick after SetValue shows the
    // starting frame: 149 shows 2, then 50 ms leave 99.
    const int frame = budget_ / framePeriod_;
    if (frame != frame_) {
      frame_ = frame;
      SetDirty(true);
    }
  }
  // The budget runs down while disabled too: enabling shows what is left of it.
  if (budget_ > 0) budget_ = std::max(0, budget_ - std::max(elapsedMs, 0));
  Refresh();
}

void CMMPCtrlFlash::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsVisible()) return;
  const CGsvRect& r = GetRect();
  GsvCopyArea(offscreen, r, background_, backgroundX_, backgroundY_);
  if (!strip_) return;
  const int frame = std::clamp(frame_, 0, frameCount_);
  offscreen->DrawBitmap(r, strip_, 0, frame * r.Height());
}
