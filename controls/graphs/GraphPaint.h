#pragma once
#include <cstdint>
#include <vector>

#include "toolkit/GsvGeometry.h"

class CGsvMouse;
class CGsvOffscreenContext;
class CGsvControl;

// Small drawing and gesture helpers shared by the graphs. Main thread only.
namespace graph_paint {

// colour with its alpha byte scaled by opacity (0..1).
uint32_t Dimmed(uint32_t colour, float opacity);
// The control's disabled opacity while disabled, else 1.
float OpacityOf(const CGsvControl& control);
// The white laid over an opaque image to show it at opacity (0..1) over a light page.
uint32_t Veil(float opacity);

// A polyline in layer coordinates, stroked in one antialiased path.
class Polyline {
 public:
  void Add(float x, float y) {
    xy_.push_back(x);
    xy_.push_back(y);
  }
  int Count() const { return static_cast<int>(xy_.size() / 2); }
  bool Empty() const { return xy_.empty(); }
  float X(int i) const { return xy_[2 * i]; }
  float Y(int i) const { return xy_[2 * i + 1]; }
  void Clear() { xy_.clear(); }
  void Stroke(CGsvOffscreenContext* offscreen, uint32_t colour, float width) const;

 private:
  std::vector<float> xy_;
};

// A one-pixel antialiased line between pixel centres.
void Line(CGsvOffscreenContext* offscreen, float x1, float y1, float x2, float y2, uint32_t colour, float width);

// The mouse given to a handler, or the singleton.
CGsvMouse* MouseOf(CGsvMouse* mouse);
// Whether the control holds the mouse capture.
bool HoldsCapture(const CGsvControl* control);

}  // namespace graph_paint
