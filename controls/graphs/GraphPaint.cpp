#include "controls/graphs/GraphPaint.h"

#include <algorithm>

#include "toolkit/GsvControl.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvOffscreenContext.h"

namespace graph_paint {

uint32_t Dimmed(uint32_t colour, float opacity) {
  const float o = std::clamp(opacity, 0.0f, 1.0f);
  const auto alpha = static_cast<uint32_t>(static_cast<float>(colour >> 24) * o + 0.5f);
  return (colour & 0x00FFFFFFu) | std::min(alpha, 255u) << 24;
}

float OpacityOf(const CGsvControl& control) { return control.IsEnabled() ? 1.0f : control.GetDisabledOpacity(); }

uint32_t Veil(float opacity) { return Dimmed(0xFFFFFFFFu, 1.0f - std::clamp(opacity, 0.0f, 1.0f)); }

void Polyline::Stroke(CGsvOffscreenContext* offscreen, uint32_t colour, float width) const {
  if (!offscreen || Count() < 2) return;
  offscreen->SetStrokeColor(colour);
  offscreen->SetLineWidth(width);
  offscreen->StrokePolyline(xy_.data(), Count());
}

void Line(CGsvOffscreenContext* offscreen, float x1, float y1, float x2, float y2, uint32_t colour, float width) {
  if (!offscreen) return;
  const float xy[4] = {x1, y1, x2, y2};
  offscreen->SetStrokeColor(colour);
  offscreen->SetLineWidth(width);
  offscreen->StrokePolyline(xy, 2);
}

CGsvMouse* MouseOf(CGsvMouse* mouse) { return mouse ? mouse : CGsvMouse::GetInstance(); }

bool HoldsCapture(const CGsvControl* control) {
  const CGsvMouse* mouse = CGsvMouse::GetInstance();
  return mouse && mouse->HasCapture(control);
}

}  // namespace graph_paint
