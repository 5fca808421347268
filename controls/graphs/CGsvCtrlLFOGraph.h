#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "controls/graphs/LfoWaveform.h"
#include "toolkit/GsvControl.h"

class CGsvBmp;

struct CLfoGraphParams {
  int32_t x = 0, y = 0, width = 0, height = 0;
  CGsvBmp* background = nullptr;
  int32_t sourceX = 0, sourceY = 0;
  int32_t reserved = 0;
  uint32_t reservedColour = 0x55000000;
  uint32_t mainColour = 0xDD0000FF;
  uint32_t secondaryColour = 0x99222222;
};

// One period of an LFO's waveform, 140 pixels wide, before and after the shaping and the start
// phase. A display: presses, releases and drags only go to the listener. The curves are
// recomputed lazily at the next draw after a change.
//
// Main thread only.
class CGsvCtrlLFOGraph : public CGsvControl {
 public:
  static constexpr int kPoints = 140;
  static constexpr int kAmplitude = 70;
  // The phase value that shows two copies shifted by +-15 samples instead of one shifted curve.
  static constexpr int kSplitPhase = 37;
  static constexpr int kDataBytes = 280;

  CGsvCtrlLFOGraph();
  ~CGsvCtrlLFOGraph() override;

  bool Create(const CLfoGraphParams* params, int controlId, int tag);
  void UpdateCurve(bool redraw);

  // The page's operations: a new waveform replaces the generator; a new shape amount bends the
  // table; a new phase value sets the phase offset. Each recomputes the curves.
  void SetWaveform(int waveform);
  void SetShapeAmount(int amount);
  void SetPhase(int phase);
  // A 280-byte block kept for the page; the drawing does not read it.
  void SetData(const char* data, bool redraw) override;

  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  void Destroy() override;
  void Draw(CGsvOffscreenContext* offscreen) override;
  void Erase(CGsvOffscreenContext* offscreen) override;

  int GetWaveform() const { return waveform_; }
  int GetPhaseOffset() const { return phaseOffset_; }
  const LfoWaveform& GetGenerator() const { return *wave_; }
  bool IsCurveValid() const { return curveValid_; }
  // The polylines (layer coordinates): 0 raw, 1 shaped and shifted, 2 and 3 the split copies.
  const CGsvPoint& CurvePoint(int curve, int i) const { return curves_[curve][i]; }

 private:
  CLfoGraphParams params_;
  int waveform_ = 0, phase_ = 0, shapeAmount_ = 0, phaseOffset_ = 0;
  std::unique_ptr<LfoWaveform> wave_;
  bool curveValid_ = false;
  std::array<std::array<CGsvPoint, kPoints>, 4> curves_{};
  std::array<uint8_t, kDataBytes> data_{};
};
