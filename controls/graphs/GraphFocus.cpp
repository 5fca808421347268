#include "controls/graphs/GraphFocus.h"

#include "toolkit/GsvControlPaint.h"

void GraphCornerTicks(CGsvOffscreenContext* offscreen, const CGsvRect& f, int n, uint32_t colour) {
  if (colour == 0 || f.Width() <= 0 || f.Height() <= 0) return;
  const int l = f.left, t = f.top, r = f.right, b = f.bottom;
  const CGsvRect ticks[8] = {{l, t, l + n, t + 1},     {l, t, l + 1, t + n},     {r - n, t, r, t + 1},
                             {r - 1, t, r, t + n},     {l, b - 1, l + n, b},     {l, b - n, l + 1, b},
                             {r - n, b - 1, r, b},     {r - 1, b - n, r, b}};
  for (const CGsvRect& tick : ticks) GsvFillStraight(offscreen, tick, colour);
}
