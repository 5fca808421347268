#pragma once
#include <cstdint>

#include "controls/XETickable.h"
#include "toolkit/GsvControl.h"

class CGsvBmp;

// A small indicator showing one frame of a vertical strip chosen by a time budget: the MIDI
// activity lights of the combination and multi pages. SetValue(v) gives a budget of
// v x framePeriod - 1 ms; each Tick shows frame budget / framePeriod and spends the elapsed
// time, so a value v shows frames v - 1, v - 2, ... 0, one framePeriod each. The strip has
// frameCount + 1 frames: the budget levels 0 .. frameCount - 1 and the disabled look last.
//
// Tick: driven by the idle tick of the page that holds the indicator (XETickControl), with the
// milliseconds since its previous tick.
//
// Main thread only.

struct CFlashParams {
  int32_t x = 0, y = 0;
  int32_t w = 0, h = 0;  // 0: the strip's width, respectively its height / (frameCount + 1)
  CGsvBmp* strip = nullptr;  // required
  int32_t backgroundX = 0, backgroundY = 0;
  CGsvBmp* background = nullptr;  // required
  int32_t frameCount = 1;         // above 0
  int32_t framePeriod = 50;       // ms, above 0
};

class CMMPCtrlFlash : public CGsvControl, public IXETickable {
 public:
  CMMPCtrlFlash() = default;
  ~CMMPCtrlFlash() override;

  // false without strip or background, or with frameCount or framePeriod not above 0. Range
  // 0 .. frameCount, budget 0; created, enabled (frame 0), dirty, hidden.
  bool Create(const CFlashParams* params, int id, int tag);

  // The listener's OnControlClicked answer (false without a listener).
  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  void Destroy() override;
  void Draw(CGsvOffscreenContext* offscreen) override;
  // Clamped; the budget for it; dirty with redraw when enabled. The frame changes at the next
  // Tick.
  void SetValue(int value, bool redraw) override;
  void OnEnable(bool redraw) override;
  void OnDisable(bool redraw) override;
  void Tick(int elapsedMs) override;

  int GetFrame() const { return frame_; }
  int GetBudget() const { return budget_; }
  int GetFrameCount() const { return frameCount_; }

 private:
  CGsvBmp* strip_ = nullptr;
  CGsvBmp* background_ = nullptr;
  int32_t backgroundX_ = 0, backgroundY_ = 0;
  int32_t frameCount_ = 1;
  int32_t framePeriod_ = 50;
  int32_t budget_ = 0;
  int32_t frame_ = 0;
};
