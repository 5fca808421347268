/*
 * Draws a two-state grid cell from a strip with the off frame above the on frame, over a
 * background patch kept from Create.
 */
#include "pages/global_browsers/ArpStepCell.h"

#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvOffscreenContext.h"

bool ArpStepCell::Create(const CGsvSwitchParams* p, int id, int tag) {
  if (!CGsvCtrlSwitch::Create(p, id, tag)) return false;
  image_ = p->strip;
  back_ = p->background;
  backX_ = p->backgroundX;
  backY_ = p->backgroundY;
  return true;
}

void ArpStepCell::SetStrip(CGsvBmp* strip, bool redraw) {
  // A null strip leaves the current image in place.
  if (!strip || strip == image_) return;
  image_ = strip;
  SetDirty(true);
  if (redraw) Update(true, false);
}

void ArpStepCell::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsVisible()) return;
  const CGsvRect& r = GetRect();
  // The background goes first, because the disabled cell is blended over it.
  GsvCopyArea(offscreen, r, back_, backX_, backY_);
  if (!image_) return;
  // With a strip 40 high, a frame is 20, and any nonzero value draws from y = 20.
  const int frame = image_->GetHeight() / 2;
  const int y = (GetValue() != 0 ? 1 : 0) * frame;
  if (IsEnabled())
    offscreen->DrawBitmap(r, image_, 0, y);
  else
    offscreen->DrawBitmapAlpha(r, image_, GetDisabledOpacity(), 0, y);
}
