/*
 * Composites colours and copies pixels directly in the offscreen's bitmap. Frames are built from
 * fills, and fills apply GsvOverStraight to each pixel after clipping, whereas copies bypass
 * blending. Fills and copies that reach pixels mark the bitmap dirty.
 */
#include "toolkit/GsvControlPaint.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "toolkit/GsvOffscreenContext.h"
#include "toolkit/GsvPixelOps.h"

uint32_t GsvOverStraight(uint32_t dst, uint32_t colour) {
  const uint32_t sa = colour >> 24;
  if (sa == 255) return colour;
  if (sa == 0) return dst;
  const uint32_t da = dst >> 24;
  // Weights of source and destination in 255 x 255 units: out_a = sa + da (255 - sa) / 255.
  const uint32_t ws = sa * 255;
  const uint32_t wd = da * (255 - sa);
  // Not zero, since sa is 1 to 254 here, so the division below is defined. Colour 0x80FFFFFF over
  // 0xFF000000 gives ws 32640, wd 32385 and total 65025, hence 0xFF808080.
  const uint32_t total = ws + wd;
  uint32_t out = ((total + 127) / 255) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t s = (colour >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
    out |= ((s * ws + d * wd + total / 2) / total) << shift;
  }
  return out;
}

void GsvFillStraight(CGsvOffscreenContext* offscreen, const CGsvRect& rect, uint32_t colour) {
  CGsvBmp* bmp = offscreen ? offscreen->GetBitmap() : nullptr;
  if (!bmp || !bmp->HasPixels() || (colour >> 24) == 0) return;
  const int left = std::max(rect.left, 0), top = std::max(rect.top, 0);
  const int right = std::min(rect.right, bmp->GetWidth()), bottom = std::min(rect.bottom, bmp->GetHeight());
  if (left >= right || top >= bottom) return;
  for (int y = top; y < bottom; ++y) {
    uint32_t* row = bmp->Row(y);
    for (int x = left; x < right; ++x) row[x] = GsvOverStraight(row[x], colour);
  }
  bmp->MarkDirty();
}

// The strips share no pixel, or a partly transparent colour would be denser at the corners. A 4 x
// 3 frame takes 4 + 4 pixels for the rows and 1 + 1 for the sides.
void GsvFrameStraight(CGsvOffscreenContext* offscreen, const CGsvRect& r, uint32_t colour) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  GsvFillStraight(offscreen, {r.left, r.top, r.right, r.top + 1}, colour);
  if (r.Height() > 1) GsvFillStraight(offscreen, {r.left, r.bottom - 1, r.right, r.bottom}, colour);
  if (r.Height() > 2) {
    GsvFillStraight(offscreen, {r.left, r.top + 1, r.left + 1, r.bottom - 1}, colour);
    if (r.Width() > 1) GsvFillStraight(offscreen, {r.right - 1, r.top + 1, r.right, r.bottom - 1}, colour);
  }
}

void GsvCopyArea(CGsvOffscreenContext* offscreen, const CGsvRect& rect, const CGsvBmp* src, int srcX, int srcY) {
  CGsvBmp* bmp = offscreen ? offscreen->GetBitmap() : nullptr;
  if (!bmp || !bmp->HasPixels()) return;
  offscreen->ClearRect(rect);
  if (!src || !src->HasPixels()) return;
  // The pixels as they are: a blend over the cleared area would change partly transparent ones.
  gsv_pixels::BlitArea area{rect.left, rect.top, rect.Width(), rect.Height(), srcX, srcY};
  // ClipBlit trims area in place, so the loop uses its fields and not rect; what src does not
  // cover stays cleared.
  if (!gsv_pixels::ClipBlit(area, bmp->GetWidth(), bmp->GetHeight(), src->GetWidth(), src->GetHeight())) return;
  for (int row = 0; row < area.h; ++row)
    std::memcpy(bmp->Row(area.y + row) + area.x, src->Row(area.srcY + row) + area.srcX,
                static_cast<size_t>(area.w) * 4);
  bmp->MarkDirty();
}
