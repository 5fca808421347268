#pragma once
#include <cstdint>

#include "toolkit/GsvControl.h"

class CGsvBmp;

struct CStepSeqPatCellParams {
  int32_t x = 0, y = 0;
  int32_t w = 0, h = 0;  // 0: the strip's width; valueBits x (strip height / 3 + 1) - 1
  CGsvBmp* strip = nullptr;  // required
  CGsvBmp* background = nullptr;
  int32_t backgroundX = 0, backgroundY = 0;
  int32_t valueBits = 1;
};

// The step sequencer's pattern cell. Placeholder until the step-sequencer page is built: it is
// created with its size and range and shows the background and the strip's first frame; the
// pattern editing of the page is not here.
//
// Main thread only.
class CGsvCtrlStepSeqPatCell : public CGsvControl {
 public:
  CGsvCtrlStepSeqPatCell() = default;
  ~CGsvCtrlStepSeqPatCell() override;

  // false without a strip. Range 0 .. 2^valueBits - 1 (valueBits limited to 1..30); enabled.
  bool Create(const CStepSeqPatCellParams* params, int controlId, int tag);
  void Draw(CGsvOffscreenContext* offscreen) override;

  int GetValueBits() const { return params_.valueBits; }

 private:
  CStepSeqPatCellParams params_;
};
