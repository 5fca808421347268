#include "controls/graphs/CGsvCtrlStepSeqPatCell.h"

#include <algorithm>

#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvOffscreenContext.h"

CGsvCtrlStepSeqPatCell::~CGsvCtrlStepSeqPatCell() {
  if (IsCreated()) Destroy();
}

bool CGsvCtrlStepSeqPatCell::Create(const CStepSeqPatCellParams* p, int controlId, int tag) {
  if (!p || !p->strip) return false;
  params_ = *p;
  params_.valueBits = std::clamp(p->valueBits, 1, 30);
  const int w = p->w > 0 ? p->w : p->strip->GetWidth();
  const int h = p->h > 0 ? p->h : params_.valueBits * (p->strip->GetHeight() / 3 + 1) - 1;
  CGsvControl::Create(p->x, p->y, w, h, controlId);
  SetTag(tag);
  SetMin(0);
  SetMax((1 << params_.valueBits) - 1);
  Enable(false);
  return true;
}

void CGsvCtrlStepSeqPatCell::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsVisible()) return;
  const CGsvRect& r = GetRect();
  GsvCopyArea(offscreen, r, params_.background, params_.backgroundX, params_.backgroundY);
  if (const CGsvBmp* strip = params_.strip)
    offscreen->DrawBitmap(r.left, r.top, strip->GetWidth(), std::min(strip->GetHeight() / 3, r.Height()), strip, 0, 0);
}
