#pragma once
#include <cstdint>

#include "toolkit/GsvControl.h"

class CGsvBmp;

struct CStepSeqPatCellParams {
  int32_t x = 0, y = 0;
  int32_t w = 0, h = 0;  // 0: the strip's width; valueBits x (strip height / 3 + 1) - 1
  CGsvBmp* strip = nullptr;  // required: frame 0 a clear bit, frame 1 a set bit
  CGsvBmp* background = nullptr;
  int32_t backgroundX = 0, backgroundY = 0;
  int32_t valueBits = 1;
};

// One step of a step-sequencer pattern: a column of on/off rows, bit i of the value on row i
// counted from the bottom, each row a frame of the strip with one pixel between rows. A press
// toggles the row under it: the listener gets the toggled value (OnControlValueChanged); the
// cell keeps its own until the page sets it. A double click toggles twice, a drag nothing.
//
// Main thread only.
class CGsvCtrlStepSeqPatCell : public CGsvControl {
 public:
  static constexpr int kMaxValueBits = 30;
  static constexpr float kDisabledAlpha = 0.25f;

  CGsvCtrlStepSeqPatCell() = default;
  ~CGsvCtrlStepSeqPatCell() override;

  // false without a strip or with valueBits outside 1..30. Range 0 .. 2^valueBits - 1; enabled.
  bool Create(const CStepSeqPatCellParams* params, int controlId, int tag);
  void Destroy() override;

  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnRButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnMouseDrag(CGsvMouse*, int, int, uint32_t) override { return false; }
  void Draw(CGsvOffscreenContext* offscreen) override;
  // Held to the range; dirty with redraw when it changes.
  void SetValue(int value, bool redraw) override;

  // The bit of the row at y (relative to the cell), the rows' pitch taken from the cell's height;
  // held to 0 .. valueBits - 1.
  int BitAt(int y) const;
  int GetValueBits() const { return params_.valueBits; }

 private:
  CStepSeqPatCellParams params_;
};
