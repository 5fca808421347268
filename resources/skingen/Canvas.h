#pragma once
// Small cairo helpers shared by the painters: shapes in the skin's geometry (1-pixel lines on
// half-pixel centres, anti-aliased curves) and the per-frame drawing context.
#include <cairo.h>

#include <string>

#include "resources/Manifest.h"
#include "resources/skingen/Palette.h"
#include "resources/skingen/Text.h"

namespace plimb2::skin {

struct Box {
  double x = 0, y = 0, w = 0, h = 0;
  Box Inset(double d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
};

// What a painter gets for one frame: cr is translated to the frame's top-left and clipped to it.
struct Frame {
  cairo_t* cr;
  const ManifestEntry& entry;
  int index;   // frame number
  double w, h; // frame size
  TextRenderer& text;
  Box Bounds() const { return {0, 0, w, h}; }
  // The frame's label: labels option entry `index`, or the only label for every frame.
  std::string Label() const;
};

void SetColour(cairo_t* cr, Colour c);
void RoundedRect(cairo_t* cr, Box b, double radius);
void Fill(cairo_t* cr, Box b, Colour c, double radius = 0);
// A 1-pixel outline whose line lies on the pixels just inside b.
void Outline(cairo_t* cr, Box b, Colour c, double radius = 0, double width = 1);
void VerticalGradient(cairo_t* cr, Box b, Colour top, Colour bottom, double radius = 0);
void RadialGradient(cairo_t* cr, double cx, double cy, double r, Colour inner, Colour outer);
// Crisp 1-pixel lines covering the pixel row y (or column x) from a to b (end exclusive).
void HLine(cairo_t* cr, double x0, double x1, double y, Colour c);
void VLine(cairo_t* cr, double x, double y0, double y1, Colour c);
// A filled triangle arrow pointing up, down, left or right inside the box.
void Arrow(cairo_t* cr, Box b, char direction, Colour c);
// A raised control face: gradient, 1-pixel edge, dark outline.
void RaisedFace(cairo_t* cr, Box b, double radius, Colour face);
// A 1-pixel inset: dark top/left, light bottom/right, then the fill inside.
void InsetField(cairo_t* cr, Box b, Colour fill, Colour dark, Colour light);

Colour SchemeColour(const std::string& scheme);

}  // namespace plimb2::skin
