/*
 * Draws filled, outlined and shaded shapes with cairo in a common pattern: build a path, set the
 * source, then fill or stroke, which also empties the path. RoundedRect stops after the path, so
 * its caller must fill, stroke or clip with it, and a path already pending would be drawn too. The
 * source, and Outline's line width, stay set on the context afterwards.
 */
#include "resources/skingen/Canvas.h"

#include <algorithm>
#include <cmath>

namespace plimb2::skin {

std::string Frame::Label() const {
  std::vector<std::string> labels = entry.Labels();
  if (labels.empty()) return "";
  if (labels.size() == 1) return labels[0];
  // With several labels, a frame past the end of the list gets none: index 3 of three labels gives
  // an empty string.
  return index < static_cast<int>(labels.size()) ? labels[index] : "";
}

void SetColour(cairo_t* cr, Colour c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void RoundedRect(cairo_t* cr, Box b, double r) {
  // Half the shorter side is the largest radius whose arcs don't overlap: a 10 x 4 box asked for 3
  // gets 2.
  r = std::min({r, b.w / 2, b.h / 2});
  if (r <= 0) {
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    return;
  }
  const double pi = M_PI;
  // Without a new sub-path, cairo would join any current point to the first arc with a line.
  cairo_new_sub_path(cr);
  cairo_arc(cr, b.x + b.w - r, b.y + r, r, -pi / 2, 0);
  cairo_arc(cr, b.x + b.w - r, b.y + b.h - r, r, 0, pi / 2);
  cairo_arc(cr, b.x + r, b.y + b.h - r, r, pi / 2, pi);
  cairo_arc(cr, b.x + r, b.y + r, r, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

void Fill(cairo_t* cr, Box b, Colour c, double radius) {
  RoundedRect(cr, b, radius);
  SetColour(cr, c);
  cairo_fill(cr);
}

void Outline(cairo_t* cr, Box b, Colour c, double radius, double width) {
  // Half the line width inward: a box from 0 to 10 at width 1 is stroked along 0.5 and 9.5,
  // covering pixels 0 and 9 whole.
  double d = width / 2;
  RoundedRect(cr, {b.x + d, b.y + d, b.w - width, b.h - width}, std::max(0.0, radius - d));
  SetColour(cr, c);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

void VerticalGradient(cairo_t* cr, Box b, Colour top, Colour bottom, double radius) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, b.y, 0, b.y + b.h);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  RoundedRect(cr, b, radius);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void RadialGradient(cairo_t* cr, double cx, double cy, double r, Colour inner, Colour outer) {
  // The highlight lies up and left, about 0.46 r from the centre, inside the outer circle, so the
  // gradient covers the whole disc.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
  cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void HLine(cairo_t* cr, double x0, double x1, double y, Colour c) {
  if (x1 <= x0) return;
  cairo_rectangle(cr, x0, y, x1 - x0, 1);
  SetColour(cr, c);
  cairo_fill(cr);
}

void VLine(cairo_t* cr, double x, double y0, double y1, Colour c) {
  if (y1 <= y0) return;
  cairo_rectangle(cr, x, y0, 1, y1 - y0);
  SetColour(cr, c);
  cairo_fill(cr);
}

void Arrow(cairo_t* cr, Box b, char direction, Colour c) {
  double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
  switch (direction) {
    case 'u':
      cairo_move_to(cr, b.x, b.y + b.h);
      cairo_line_to(cr, b.x + b.w, b.y + b.h);
      cairo_line_to(cr, cx, b.y);
      break;
    case 'd':
      cairo_move_to(cr, b.x, b.y);
      cairo_line_to(cr, b.x + b.w, b.y);
      cairo_line_to(cr, cx, b.y + b.h);
      break;
    case 'l':
      cairo_move_to(cr, b.x + b.w, b.y);
      cairo_line_to(cr, b.x + b.w, b.y + b.h);
      cairo_line_to(cr, b.x, cy);
      break;
    default:
      cairo_move_to(cr, b.x, b.y);
      cairo_line_to(cr, b.x, b.y + b.h);
      cairo_line_to(cr, b.x + b.w, cy);
      break;
  }
  cairo_close_path(cr);
  SetColour(cr, c);
  cairo_fill(cr);
}

void RaisedFace(cairo_t* cr, Box b, double radius, Colour face) {
  Fill(cr, b, pal::kShadow, radius);
  Box inner = b.Inset(1);
  VerticalGradient(cr, inner, Mix(face, pal::kFaceEdge, 0.6), face, std::max(0.0, radius - 1));
  // The clip keeps the square-ended highlight from spilling past the rounded corners; save and
  // restore confine it to this call.
  cairo_save(cr);
  RoundedRect(cr, inner, std::max(0.0, radius - 1));
  cairo_clip(cr);
  HLine(cr, inner.x, inner.x + inner.w, inner.y, WithAlpha(pal::kFaceEdge, 0.9));
  cairo_restore(cr);
}

void InsetField(cairo_t* cr, Box b, Colour fill, Colour dark, Colour light) {
  // Order matters: each fill covers part of the one before, leaving light on the right column and
  // bottom row, then dark on the top and left.
  Fill(cr, b, light);
  Fill(cr, {b.x, b.y, b.w - 1, b.h - 1}, dark);
  Fill(cr, b.Inset(1), fill);
}

Colour SchemeColour(const std::string& scheme) {
  if (scheme == "red") return pal::kRed;
  if (scheme == "param") return pal::kParam;
  if (scheme == "blue") return pal::kBlue;
  return pal::kAccent;
}

}  // namespace plimb2::skin
