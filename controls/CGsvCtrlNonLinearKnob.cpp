/*
 * Picks a strip frame from the knob's value and paints it over the background. Draw asks
 * NonLinearFrameIndex, which goes through SegmentFrame when the linear mapping is on and takes the
 * plain knob's FrameIndex otherwise.
 */
#include "controls/CGsvCtrlNonLinearKnob.h"

#include <algorithm>

#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvOffscreenContext.h"

CGsvCtrlNonLinearKnob::~CGsvCtrlNonLinearKnob() {
  if (IsCreated()) Destroy();
}

int CGsvCtrlNonLinearKnob::SegmentFrame(int v, int lo, int hi, int b, int n) {
  if (n <= 0) return 0;
  const int64_t half = n / 2;
  int64_t frame = 0;
  if (v < b) {
    // The + 1 keeps each segment's end inside its own half: over 40 .. 300 split at 120 with 100
    // frames, 119 gives 50 * 79 / 81 = 48 and 300 gives 49 + 50 = 99.
    const int64_t width = int64_t{b} - lo + 1;
    frame = width > 0 ? half * (int64_t{v} - lo) / width : 0;
  } else {
    const int64_t width = int64_t{hi} - b + 1;
    frame = width > 0 ? (int64_t{v} - b) * half / width + half : n - 1;
  }
  return static_cast<int>(std::clamp<int64_t>(frame, 0, n - 1));
}

int CGsvCtrlNonLinearKnob::NonLinearFrameIndex() const {
  const CGsvKnobParams& p = GetParams();
  if (!GetLinearFrameMapping()) return FrameIndex();
  return SegmentFrame(GetValue(), p.minimum, p.maximum, breakValue_, p.frameCount);
}

void CGsvCtrlNonLinearKnob::Draw(CGsvOffscreenContext* offscreen) {
  const CGsvKnobParams& p = GetParams();
  if (!offscreen || !IsVisible() || !p.strip) return;
  const CGsvRect& r = GetRect();
  GsvCopyArea(offscreen, r, p.background, p.backgroundX, p.backgroundY);
  const int top = NonLinearFrameIndex() * GetHeight();
  if (IsEnabled())
    offscreen->DrawBitmap(r, p.strip, 0, top);
  else
    offscreen->DrawBitmapAlpha(r, p.strip, GetDisabledOpacity(), 0, top);
}
