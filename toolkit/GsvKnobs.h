#pragma once
#include <cstdint>

#include "toolkit/GsvControl.h"

class CGsvBmp;

// The rotary controls: a continuous knob over an integer range and a stepped selector, both
// drawn from a vertical strip of frames. A gesture follows the process-wide knob mode
// (GsvKnobMode.h) read at its press: circular (the knob points at the pointer), relative
// circular (turning the pointer around the knob adds to the value) or linear (dragging up
// raises the value). Option held at the press swaps linear and circular for that gesture. Like
// the switches, a knob only reports values; its listener answers with SetValue.
//
// Angles are radians measured counter-clockwise from the positive x axis with y up; a negative
// sweep turns clockwise.
//
// Main thread only.

// The fraction (0..1) of a knob's travel that angle a (0..2 pi) points at, for a travel from
// start over sweep with a dead zone of 2 x halfDeadZone after its end: the half next to the
// start gives 0, the half next to the end 1. sweep 0 gives 0.
double GsvKnobFraction(double a, double start, double sweep, double halfDeadZone);
// The angle (0..2 pi) of local point (x, y) around the pivot of a w x h control: the centre
// (integer halves) moved r to the right and r down.
double GsvKnobAngle(int x, int y, int w, int h, float r);
// The turn from point p to point q around the centre of a w x h control, clockwise on screen
// positive, in radians (-2 pi .. 2 pi), the direction given by the cross product.
double GsvKnobTurn(int px, int py, int qx, int qy, int w, int h);

struct CGsvKnobParams {
  int32_t x = 0, y = 0;
  // 0: the strip's width, respectively its height / frameCount.
  int32_t w = 0, h = 0;
  CGsvBmp* strip = nullptr;  // required
  CGsvBmp* background = nullptr;
  int32_t backgroundX = 0, backgroundY = 0;
  int32_t frameCount = 1;  // at least 1
  int32_t minimum = 0, maximum = 127;
  // Value change per pixel of vertical drag in linear mode.
  int32_t linearStep = 1;
};

// A continuous knob. Its angles: start 246 degrees (about seven o'clock), sweep -312 degrees
// (clockwise to about five o'clock), half dead zone 24 degrees; the pivot lies r = w / 2 of the
// record right of and below the control's centre (r 0 when the record's w is 0).
class CGsvCtrlKnob : public CGsvControl {
 public:
  static constexpr double kStartDegrees = 246.0;
  static constexpr double kSweepDegrees = -312.0;
  static constexpr double kHalfDeadZoneDegrees = 24.0;
  // Turn-to-value factor of relative mode: 300 degrees of turning cover the range.
  static constexpr double kRelativeScale = 0.19098592;

  CGsvCtrlKnob() = default;
  ~CGsvCtrlKnob() override;

  // false for a null record, no strip or frameCount < 1 (nothing changes). The range from the
  // record, id and tag; dirty, enabled and created (still hidden).
  bool Create(const CGsvKnobParams* params, int id, int tag);

  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  // OnControlDblClk first, else a press.
  bool OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  // OnControlButtonUp first (true keeps the capture), then the capture goes.
  bool OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnRButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  // Only while the knob holds the capture.
  bool OnMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  // Arrow cursor, end of tracking.
  bool OnCaptureLost(CGsvMouse* mouse) override;
  void Draw(CGsvOffscreenContext* offscreen) override;
  void SetBackground(CGsvBmp* background, bool redraw) override;
  void SetValue(int value, bool redraw) override;
  // Nonzero: frame = (value - minimum) x n / (maximum - minimum + 1).
  virtual void SetLinearFrameMapping(int on) { linearFrames_ = on; }
  int GetLinearFrameMapping() const { return linearFrames_; }

  // The strip frame for the current value.
  int FrameIndex() const;
  // The mode of the current (or last) gesture.
  int GetGestureMode() const { return mode_; }
  const CGsvKnobParams& GetParams() const { return params_; }

 private:
  bool Press(CGsvMouse* mouse, int x, int y, uint32_t modifiers);
  double FractionAt(int x, int y) const;
  // The record's minimum plus (int)(range x f): what a circular gesture reports.
  int CircularValue(double f) const;
  void Report(int value);

  CGsvKnobParams params_;
  int32_t frameHeight_ = 0;
  CGsvPoint last_;
  int32_t accumulator_ = 0;
  int32_t lastReported_ = 0;
  int32_t linearFrames_ = 0;
  int32_t mode_ = 0;
  double start_ = 0, sweep_ = 0, halfDeadZone_ = 0;
  float r_ = 0;
  float lastFraction_ = 0;
};

struct CGsvSelectKnobParams {
  int32_t x = 0, y = 0;
  int32_t w = 0, h = 0;  // 0: the strip's width, respectively its height / positions
  CGsvBmp* strip = nullptr;  // required
  CGsvBmp* background = nullptr;
  int32_t backgroundX = 0, backgroundY = 0;
  int32_t positions = 2;  // at least 1; the range is 0 .. positions - 1
  int32_t pixelsPerPosition = 10;  // linear mode
  float startAngle = 240.0f;  // degrees, counter-clockwise from the positive x axis, y up
  float sweep = -300.0f;      // degrees, negative for clockwise
};

// A stepped selector: its value is a position and the strip frame it shows. The dead zone is
// what the sweep leaves of the circle, half on each side.
class CGsvCtrlSelectKnob : public CGsvControl {
 public:
  static constexpr float kDegreesToRadians = 0.017453294f;

  CGsvCtrlSelectKnob() = default;
  ~CGsvCtrlSelectKnob() override;

  // false for a null record, no strip or positions < 1.
  virtual bool Create(const CGsvSelectKnobParams* params, int id, int tag);

  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnRButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnCaptureLost(CGsvMouse* mouse) override;
  void Draw(CGsvOffscreenContext* offscreen) override;
  void SetValue(int value, bool redraw) override;

  // (int)(positions x f - 1 / (2 x positions)) within 0 .. positions - 1.
  int PositionOfFraction(double f) const;
  int GetGestureMode() const { return mode_; }
  const CGsvSelectKnobParams& GetParams() const { return params_; }

 private:
  bool Press(CGsvMouse* mouse, int x, int y, uint32_t modifiers);
  double FractionAt(int x, int y) const;
  int PixelsPerPosition() const { return params_.pixelsPerPosition > 0 ? params_.pixelsPerPosition : 1; }

  CGsvSelectKnobParams params_;
  int32_t frameHeight_ = 0;
  CGsvPoint last_;
  int32_t accumulator_ = 0;
  float relativeFraction_ = 0;
  int32_t lastReported_ = 0;
  int32_t mode_ = 0;
  double start_ = 0, sweep_ = 0, halfDeadZone_ = 0;
  float r_ = 0;
  float lastFraction_ = 0;
};
