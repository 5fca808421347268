#pragma once
#include <cstdint>
#include <vector>

#include "controls/graphs/GraphPoint.h"
#include "toolkit/GsvControl.h"

class CGsvBmp;

struct CEnvelopeGraphParams {
  int32_t x = 0, y = 0;  // the graph area's top-left in the layer
  int32_t width = 250, height = 100;
  CGsvBmp* background = nullptr;  // null: the area is cleared
  // The control's top-left inside the background image, plus 2.
  int32_t backgroundX = 0, backgroundY = 0;
  int32_t pointCount = 0;  // at least 2
  int32_t handleSize = 5;  // also the graph's margin
  CGsvBmp* labels = nullptr;  // six labels stacked vertically
  int32_t minimum = 0, maximum = 127;
  uint32_t lineColour = 0xFF000000;
  uint32_t fillColour = 0xFF000000;
  uint32_t reservedColour1 = 0xFFFF0000, reservedColour2 = 0xFF000000;
  uint32_t handleFillColour = 0xFF000000;
  uint32_t handleFrameColour = 0xFF000000;
  float reservedResolution = 1.0f;
  float dragResolution = 10.0f;
  int32_t keyStepAdjust = 1;  // the arrow keys move the time by 2 - keyStepAdjust
  int32_t signedLevels = 0;   // 1: shading towards the middle line
  int32_t binderFlag = 0;     // read by the graph binder only
  const uint8_t* pointFlags = nullptr;  // per point: non-zero = a handle that can be grabbed
};

// An envelope as a polyline through its points with a shaded area under it. The user drags a
// point (level vertically, time horizontally) and nudges the last dragged one with the arrow keys;
// the graph reports each change as a CGraphPoint and shows only what the binder sets back with
// SetPoint. The time of point i is the length of the segment that ends at it, as a fraction of
// the maximum of one segment width. An overview graph ignores the mouse.
//
// Main thread only.
class CXBCtrlEnvelopeGraph : public CGsvControl {
 public:
  CXBCtrlEnvelopeGraph() = default;
  ~CXBCtrlEnvelopeGraph() override;

  // false for a null record, a width or height below 1 or fewer than two points. The rectangle is
  // the graph area grown by 2 to the left and top and by 4 to the right and bottom.
  bool Create(const CEnvelopeGraphParams* params, int controlId, int tag);
  // Ignored for an index outside 0 .. N - 1; the record's own index is not used.
  void SetPoint(int index, const CGraphPoint& point, bool redraw);
  bool GetPoint(CGraphPoint* out, int index) const;
  // data: a CGraphPoint, its index naming the point.
  void SetData(const char* data, bool redraw) override;
  void SetOverview(bool overview) { overview_ = overview; }

  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnCaptureLost(CGsvMouse* mouse) override;
  void Destroy() override;
  void Draw(CGsvOffscreenContext* offscreen) override;
  void DrawFocusFrame(CGsvOffscreenContext* offscreen) override;
  void Erase(CGsvOffscreenContext* offscreen) override;
  bool DoKeyDown(int ch, int virtualKey, uint32_t modifiers) override;

  // The point under a control-local position (flagged points only, the highest index first), or
  // kGraphNoPoint.
  int PointAt(int px, int py) const;
  // Screen position of point i relative to the graph area.
  CGsvPoint Position(int i) const { return positions_[i]; }
  // Width of one segment: (width - handle size) / (N - 1).
  int SegmentWidth() const;
  int GetSelected() const { return selected_; }
  int GetKeyboardPoint() const { return keyboardPoint_; }
  const CEnvelopeGraphParams& GetParams() const { return params_; }

 private:
  bool Press(CGsvMouse* mouse, int x, int y, uint32_t modifiers);
  void UpdatePositions();
  bool Flagged(int i) const;
  void Report(int index, int level, int time);
  void DrawBracket(CGsvOffscreenContext* offscreen, int index, uint32_t colour);

  CEnvelopeGraphParams params_;
  std::vector<CGraphPoint> points_;
  std::vector<CGsvPoint> positions_;
  int selected_ = kGraphNoPoint;
  int keyboardPoint_ = kGraphNoPoint;
  int pressHit_ = kGraphNoPoint;
  int lastX_ = 0, lastY_ = 0;
  int lastTime_ = 0, lastLevel_ = 0;
  float timeAccumulator_ = 0, levelAccumulator_ = 0;
  bool overview_ = false;
};
