#pragma once
#include "toolkit/GsvKnobs.h"

// The tempo knob of the root layer: a strip knob whose linear frame mapping has two segments
// split at a break value, so that minimum .. break - 1 fill the lower half of the strip and
// break .. maximum the upper half (40 .. 119 and 120 .. 300 on the root layer). Without the
// linear mapping it draws as the plain knob.
//
// The knob has no timed part: the root layer's idle tick refreshes it through OnIdle.
//
// Main thread only.
class CGsvCtrlNonLinearKnob : public CGsvCtrlKnob {
 public:
  CGsvCtrlNonLinearKnob() = default;
  ~CGsvCtrlNonLinearKnob() override;

  // Stored; no redraw.
  virtual void SetBreakValue(int value) { breakValue_ = value; }
  int GetBreakValue() const { return breakValue_; }

  void Draw(CGsvOffscreenContext* offscreen) override;

  // The strip frame for the current value (0 .. frame count - 1).
  int NonLinearFrameIndex() const;
  // The two-segment frame of value v for n frames over lo .. hi split at b, held to 0 .. n - 1;
  // a segment without width (a value outside the range) gives the nearest end of its half.
  static int SegmentFrame(int v, int lo, int hi, int b, int n);

 private:
  int breakValue_ = 0;
};
