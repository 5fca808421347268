/*
 * Small paint helpers: one scales a colour's alpha, the other marks a rectangle's four corners
 * with short L-shaped ticks.
 */
#include "controls/XEPaint.h"

#include <algorithm>

#include "toolkit/GsvControlPaint.h"

uint32_t XEDimmed(uint32_t colour, float opacity) {
  // Written so that a NaN opacity also ends up as 0.
  const float o = opacity > 0.0f ? std::min(opacity, 1.0f) : 0.0f;
  // The fraction is cut off: alpha 255 at opacity 0.5 gives 127.
  const auto alpha = static_cast<uint32_t>(static_cast<float>(colour >> 24) * o);
  return (colour & 0x00FFFFFFu) | alpha << 24;
}

void XEDrawCornerTicks(CGsvOffscreenContext* offscreen, const CGsvRect& r, uint32_t colour, int length) {
  if (!offscreen || r.Width() <= 0 || r.Height() <= 0 || length <= 0) return;
  const int l = r.left, t = r.top, R = r.right, b = r.bottom;
  const int n = length;
  // The upright bars leave out the corner pixel that the level bars already cover; length 3 gives
  // 3 pixels across and 2 more down.
  const CGsvRect ticks[] = {
      {l, t, l + n, t + 1},         {l, t + 1, l + 1, t + n},          // top left
      {R - n, t, R, t + 1},         {R - 1, t + 1, R, t + n},          // top right
      {l, b - 1, l + n, b},         {l, b - n, l + 1, b - 1},          // bottom left
      {R - n, b - 1, R, b},         {R - 1, b - n, R, b - 1},          // bottom right
  };
  for (const CGsvRect& tick : ticks) {
    // Clipped to the rectangle, so a small one never gets ticks outside itself.
    const CGsvRect c{std::max(tick.left, l), std::max(tick.top, t), std::min(tick.right, R), std::min(tick.bottom, b)};
    if (c.Width() > 0 && c.Height() > 0) GsvFillStraight(offscreen, c, colour);
  }
}
