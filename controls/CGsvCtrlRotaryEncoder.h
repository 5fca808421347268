#pragma once
#include "toolkit/GsvKnobs.h"

// The endless category encoder of the root layer: a stepped selector whose linear drag wraps
// around, so that dragging up past the last position comes to the first again. Circular
// gestures do nothing while dragged. The press is the selector's; the encoder keeps its own drag
// position from the middle of the current position.
//
// The encoder has no timed part: the root layer's idle tick refreshes it through OnIdle.
//
// Main thread only.
class CGsvCtrlRotaryEncoder : public CGsvCtrlSelectKnob {
 public:
  CGsvCtrlRotaryEncoder() = default;
  ~CGsvCtrlRotaryEncoder() override;

  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;

  // The position a drag accumulator stands for: (accumulator / pixelsPerPosition) modulo
  // positions, never negative. A pixelsPerPosition or positions below 1 counts as 1.
  static int WrappedPosition(int64_t accumulator, int pixelsPerPosition, int positions);

 private:
  void StartDrag(int x, int y);

  int64_t accumulator_ = 0;
  int32_t lastX_ = 0, lastY_ = 0;
};
