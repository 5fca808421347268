#pragma once
// One cell of the arpeggio pattern page's step grid: a two-frame switch (off, on) whose strip
// the page changes with the step's gate, the tone mode and the pattern's length. A press reports
// its value with the press mark to the listener, which writes the tone switch.
//
// Main thread only.
#include "toolkit/GsvSwitches.h"

class ArpStepCell : public CGsvCtrlSwitch {
 public:
  // p's strip is the first image; the background stays for every later strip.
  bool Create(const CGsvSwitchParams* p, int id, int tag);
  // Another two-frame strip of the same cell size; redrawn when redraw and it changed.
  void SetStrip(CGsvBmp* strip, bool redraw);
  CGsvBmp* GetStrip() const { return image_; }
  void Draw(CGsvOffscreenContext* offscreen) override;

 private:
  CGsvBmp* image_ = nullptr;
  CGsvBmp* back_ = nullptr;
  int backX_ = 0, backY_ = 0;
};
