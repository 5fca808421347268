#pragma once
#include <array>
#include <cstdint>

#include "toolkit/GsvControl.h"

class CGsvBmp;

// Point 0: the low key and the outer low ramp (and the on value); 1: the centre key and the inner
// low ramp; 2: the high key and the inner high ramp; 3: the outer high ramp. Ramps -99..99;
// -100 and +100 mean a vertical step.
struct CKeyTrkPoint {
  int32_t index = 0;
  int32_t key = 0;
  int32_t ramp = 0;
  int32_t on = 0;
};

struct CKeyTrkParams {
  int32_t x = 0, y = 0, width = 0, height = 0;  // both at least 1
  int32_t reserved = 0;
  CGsvBmp* graph = nullptr;     // the graph's picture
  CGsvBmp* keyStrip = nullptr;  // drawn right below the graph's picture
  int32_t sourceX = 0, sourceY = 0;
  int32_t pointCount = 4;  // at most 4
  int32_t minimum = 0, maximum = 255;
  int32_t mode = 0;
  uint32_t curveColour = 0xFF4E62DB;
  int32_t reserved2 = 0;
};

// One end of a curve segment in key (0..127) and intensity units.
struct KeyTrkEnd {
  int32_t key = 0;
  int32_t intensity = 0;
  bool operator==(const KeyTrkEnd&) const = default;
};
struct KeyTrkSegment {
  KeyTrkEnd start, end;
};

// The five segments of a key-tracking curve: 0 outer low ramp, 1 inner low ramp, 2 the centre,
// 3 inner high ramp, 4 outer high ramp. Segment 0 is not used when segment 1 is vertical, nor 4
// when 3 is.
struct KeyTrkCurve {
  std::array<KeyTrkSegment, 5> segments{};
  bool lowVertical = false, highVertical = false;
};
KeyTrkCurve ComputeKeyTrkCurve(const CKeyTrkPoint points[4], int mode);
// The divisor of a ramp: 60, or in mode 2 2/4/6/9 for -99..-96 and 13 for every other ramp.
int KeyTrkDivisor(int ramp, int mode);

// A keyboard-tracking curve over the keys 0..127 above a keyboard strip. A display; the curve is
// recomputed on every SetPoint.
//
// Main thread only.
class CXBCtrlKeyTrkGraph : public CGsvControl {
 public:
  // The pages whose graph shows the curve only while point 0 is on.
  static constexpr int kSwitchedIds[2] = {75011, 75013};

  CXBCtrlKeyTrkGraph() = default;
  ~CXBCtrlKeyTrkGraph() override;

  bool Create(const CKeyTrkParams* params, int controlId, int tag);
  void SetPoint(int index, const CKeyTrkPoint& point, bool redraw);
  bool GetPoint(CKeyTrkPoint* out, int index) const;
  void SetData(const char* data, bool redraw) override;

  void Destroy() override;
  void Draw(CGsvOffscreenContext* offscreen) override;
  void Erase(CGsvOffscreenContext* offscreen) override;

  const KeyTrkCurve& GetCurve() const { return curve_; }
  // Layer coordinates of a curve end.
  float KeyX(int key) const;
  float IntensityY(int intensity) const;

 private:
  bool CurveShown() const;

  CKeyTrkParams params_;
  std::array<CKeyTrkPoint, 4> points_{};
  bool hasPoints_ = false;
  KeyTrkCurve curve_;
};
