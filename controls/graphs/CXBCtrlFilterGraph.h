#pragma once
#include <cstdint>
#include <vector>

#include "controls/graphs/GraphPoint.h"
#include "toolkit/GsvControl.h"

class CGsvBmp;

struct CFilterGraphParams {
  int32_t x = 0, y = 0;          // the graph area's top-left in the layer
  int32_t width = 0, height = 0;  // both positive
  CGsvBmp* background = nullptr;  // null: the area is cleared
  CGsvBmp* container = nullptr;   // frame and scale over the background
  int32_t backgroundX = 0, backgroundY = 0;  // the control's position in the background, plus 2
  int32_t filterType = 0;  // 0 low pass, 1 high pass, 2 band pass, 3 band reject, 4 band reject at full resonance
  int32_t handleSize = 9;
  CGsvBmp* labels = nullptr;
  int32_t minimum = 0, maximum = 198;
  uint32_t curveColour = 0xFF000000;
  uint32_t fillColour = 0x10000000;
  uint32_t reservedColour1 = 0, reservedColour2 = 0;
  uint32_t handleFillColour = 0xFF000000;
  uint32_t handleFrameColour = 0xFF000000;
  float reservedResolution = 1.0f;
  float dragResolution = 10.0f;
  int32_t keyStepAdjust = 0;  // left and right keys move the time by 2 - keyStepAdjust
};

// One step of a drawn filter response, relative to the graph area.
struct FilterResponseStep {
  float px = 0, py = 0;
  double logMagnitude = 0;  // natural logarithm of the squared magnitude ratio
  bool silent = false;      // 10 x logMagnitude below -90: drawn as a gap
};

// The magnitude response of the filter as the graph draws it: one step per pixel column over
// three decades. a is the cutoff (0..99), b the resonance (-99..99, not clamped). A width below 2
// gives no steps.
std::vector<FilterResponseStep> VU07FilterResponse(int a, int b, int type, int width, int height);

// A filter's response curve with one handle: dragging it horizontally moves the cutoff (time =
// 2 x cutoff), vertically the resonance (level = resonance + 99). The graph reports handle moves
// as CGraphPoint records (as the envelope graph does) and shows only what is set back with
// SetPoint. An overview graph ignores the mouse.
//
// Main thread only.
class CXBCtrlFilterGraph : public CGsvControl {
 public:
  CXBCtrlFilterGraph();
  ~CXBCtrlFilterGraph() override;

  // false for a null record or a size below 1. The rectangle is the graph area grown by 2 to the
  // left and top and by 4 to the right and bottom.
  bool Create(const CFilterGraphParams* params, int controlId, int tag);
  void SetFilterType(int type, bool redraw);
  // Ignored for a negative index or one above the point count.
  void SetPoint(int index, const CGraphPoint& point, bool redraw);
  bool GetPoint(CGraphPoint* out, int index) const;
  void SetData(const char* data, bool redraw) override;
  void SetOverview(bool overview) { overview_ = overview; }

  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnCaptureLost(CGsvMouse* mouse) override;
  void Destroy() override;
  void Draw(CGsvOffscreenContext* offscreen) override;
  void DrawFocusFrame(CGsvOffscreenContext* offscreen) override;
  void Erase(CGsvOffscreenContext* offscreen) override;
  bool DoKeyDown(int ch, int virtualKey, uint32_t modifiers) override;

  // The handle under a control-local position, or kGraphNoPoint.
  virtual int PointAt(int px, int py) const;
  CGsvPoint Position(int i) const { return positions_[i]; }
  int GetPointCount() const { return pointCount_; }
  int GetFilterType() const { return params_.filterType; }
  int GetGrabbed() const { return grabbed_; }
  const CFilterGraphParams& GetParams() const { return params_; }

 protected:
  virtual void DrawResponse(CGsvOffscreenContext* offscreen, int cutoff, int resonance, int type);
  virtual int MapCutoff(int index) const { return index; }

 private:
  void UpdatePositions();
  void DrawHandles(CGsvOffscreenContext* offscreen);
  void DrawDragHighlight(CGsvOffscreenContext* offscreen);
  void DrawSelectionBracket(CGsvOffscreenContext* offscreen, int index);
  void Report(int index, int level, int time);

  CFilterGraphParams params_;
  int pointCount_ = 1;
  std::vector<CGraphPoint> points_;
  std::vector<CGsvPoint> positions_;
  int grabbed_ = kGraphNoPoint;
  int keyboardPoint_ = kGraphNoPoint;
  int lastSetIndex_ = 0;
  int lastX_ = 0, lastY_ = 0;
  int lastTime_ = 0, lastLevel_ = 0;
  float timeAccumulator_ = 0, levelAccumulator_ = 0;
  bool overview_ = false;
};

// The filter graph the editor builds: the response formula above.
class CXBCtrlVU07FilterGraph : public CXBCtrlFilterGraph {
 protected:
  void DrawResponse(CGsvOffscreenContext* offscreen, int cutoff, int resonance, int type) override;
};
