#pragma once
#include <cstdint>

#include "toolkit/GsvControl.h"

class CGsvBmp;

struct CGsvWheelParams {
  int32_t x = 0, y = 0;
  // 0: the strip's width, respectively its height / frameCount.
  int32_t w = 0, h = 0;
  CGsvBmp* strip = nullptr;  // required
  CGsvBmp* background = nullptr;
  int32_t backgroundX = 0, backgroundY = 0;
  int32_t frameCount = 1;  // at least 1
  int32_t minimum = 0, maximum = 127;
  int32_t step = 1;  // value per pixel of vertical drag (1 with shift)
  int32_t restValue = 0;
  uint8_t springBack = 0;  // 1: the release reports restValue
};

// A vertical wheel (pitch bend or modulation) drawn from a frame strip. Dragging up raises the
// value in steps; the wheel only reports, and its owner turns it with SetValue (also from the
// controller values the MIDI monitor sees). With spring-back the end of a gesture reports the
// rest value. A press reports no value; command-press first sets the listener's default.
//
// Main thread only.
class CGsvCtrlWheel : public CGsvControl {
 public:
  CGsvCtrlWheel() = default;
  ~CGsvCtrlWheel() override;

  // false for a null record, no strip or frameCount < 1. Dirty, enabled and created.
  bool Create(const CGsvWheelParams* params, int id, int tag);

  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  // Only while the wheel holds the capture.
  bool OnMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  // The rest value with spring-back, then the end of tracking.
  bool OnCaptureLost(CGsvMouse* mouse) override;
  void Draw(CGsvOffscreenContext* offscreen) override;
  void SetValue(int value, bool redraw) override;

  // (value - minimum) x frameCount / (maximum - minimum + 1).
  int FrameIndex() const;
  const CGsvWheelParams& GetParams() const { return params_; }

 private:
  CGsvWheelParams params_;
  int32_t frameHeight_ = 0;
  CGsvPoint last_;
  int32_t accumulator_ = 0;
  int32_t lastReported_ = 0;
};
