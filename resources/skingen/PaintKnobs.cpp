// Knobs. The meter knob is two images: the fully lit ring, which the knob clears outside the
// value's arc, and the unlit ring with the face, drawn under it. Both share the knob's geometry:
// centre (18.5, 18.5), radius 18, from 228.5 degrees down to -47 degrees (counted
// counter-clockwise from the right, y up).
#include <cmath>

#include "resources/skingen/Painters.h"

namespace plimb2::skin {
namespace {

constexpr double kCentre = 18.5;
constexpr double kOuter = 18.0;
constexpr double kInner = 14.0;
constexpr double kFaceRadius = 12.5;
constexpr double kStartDeg = 228.5;
constexpr double kEndDeg = -47.0;

double Rad(double deg) { return deg * M_PI / 180.0; }

// An annulus sector between two y-up angles, swept clockwise on screen from `from` to `to`.
void RingSector(cairo_t* cr, double cx, double cy, double r0, double r1, double fromDeg, double toDeg) {
  // cairo's angles grow clockwise on screen (y down): y-up angle a is cairo angle -a.
  double a0 = Rad(-fromDeg), a1 = Rad(-toDeg);
  while (a1 < a0) a1 += 2 * M_PI;
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r1, a0, a1);
  cairo_arc_negative(cr, cx, cy, r0, a1, a0);
  cairo_close_path(cr);
}

void Pointer(cairo_t* cr, double cx, double cy, double r0, double r1, double deg, Colour c, double width) {
  double a = Rad(deg);
  cairo_move_to(cr, cx + r0 * std::cos(a), cy - r0 * std::sin(a));
  cairo_line_to(cr, cx + r1 * std::cos(a), cy - r1 * std::sin(a));
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColour(cr, c);
  cairo_stroke(cr);
}

// A dark rotary knob body of the front panel.
void DarkKnob(cairo_t* cr, double cx, double cy, double r) {
  cairo_arc(cr, cx, cy + 1, r, 0, 2 * M_PI);
  SetColour(cr, WithAlpha(pal::kShadow, 0.8));
  cairo_fill(cr);
  RadialGradient(cr, cx, cy, r, Mix(pal::kFaceEdge, pal::kLabel, 0.15), pal::kFace);
  cairo_arc(cr, cx, cy, r - 0.5, 0, 2 * M_PI);
  cairo_set_line_width(cr, 1);
  SetColour(cr, pal::kShadow);
  cairo_stroke(cr);
}

}  // namespace

void PaintRing(Frame& f) {
  cairo_t* cr = f.cr;
  // The lit ring stops a little inside the sweep, so that no edge pixel lies beyond it, where the
  // knob's wedges never clear it.
  constexpr double kEdge = 2.5;
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 37);
  cairo_pattern_add_color_stop_rgb(p, 0, pal::kAccentBright.r, pal::kAccentBright.g, pal::kAccentBright.b);
  cairo_pattern_add_color_stop_rgb(p, 1, pal::kAccent.r, pal::kAccent.g, pal::kAccent.b);
  RingSector(cr, kCentre, kCentre, kInner, kOuter - 0.3, kStartDeg - kEdge, kEndDeg + kEdge);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void PaintRingBack(Frame& f) {
  cairo_t* cr = f.cr;
  RingSector(cr, kCentre, kCentre, kInner, kOuter, kStartDeg, kEndDeg);
  SetColour(cr, pal::kFace);
  cairo_fill(cr);
  // The knob face carries the value text (drawn in black), so it is light.
  cairo_arc(cr, kCentre, kCentre + 0.8, kFaceRadius, 0, 2 * M_PI);
  SetColour(cr, WithAlpha(pal::kShadow, 0.45));
  cairo_fill(cr);
  RadialGradient(cr, kCentre, kCentre, kFaceRadius, Rgb(0xF2F4F6), Rgb(0xC3C9D0));
  cairo_arc(cr, kCentre, kCentre, kFaceRadius - 0.5, 0, 2 * M_PI);
  cairo_set_line_width(cr, 1);
  SetColour(cr, Rgb(0x6E7782));
  cairo_stroke(cr);
}

void PaintRotary(Frame& f) {
  cairo_t* cr = f.cr;
  double cx = f.w / 2, cy = f.h / 2;
  double outer = f.w / 2 - 0.5, inner = outer - 3;
  // The value arc around the knob, 300 degrees from lower left to lower right.
  constexpr double kFrom = 240, kSweep = 300;
  double deg = kFrom - kSweep * f.index / 128.0;
  RingSector(cr, cx, cy, inner, outer, kFrom, kFrom - kSweep);
  SetColour(cr, pal::kShadow);
  cairo_fill(cr);
  RingSector(cr, cx, cy, inner + 0.5, outer - 0.5, kFrom, deg - 0.01);
  SetColour(cr, pal::kAccent);
  cairo_fill(cr);
  double r = inner - 2;
  DarkKnob(cr, cx, cy, r);
  Pointer(cr, cx, cy, r * 0.35, r - 2.5, deg, pal::kLabelBright, 2);
}

void PaintEncoder(Frame& f) {
  cairo_t* cr = f.cr;
  double cx = f.w / 2, cy = f.h / 2, r = f.w / 2 - 1.5;
  // Knurled rim: twelve notches that turn with the encoder.
  double turn = f.index * 30.0;
  cairo_arc(cr, cx, cy + 1, r + 1, 0, 2 * M_PI);
  SetColour(cr, pal::kShadow);
  cairo_fill(cr);
  for (int i = 0; i < 24; ++i) {
    double a = Rad(90 - turn - i * 15);
    cairo_arc(cr, cx + r * std::cos(a), cy - r * std::sin(a), 1.6, 0, 2 * M_PI);
    SetColour(cr, i % 2 ? pal::kFace : pal::kFaceEdge);
    cairo_fill(cr);
  }
  DarkKnob(cr, cx, cy, r - 2);
  cairo_arc(cr, cx, cy, r - 8, 0, 2 * M_PI);
  SetColour(cr, WithAlpha(pal::kShadow, 0.35));
  cairo_fill(cr);
  // The position dot.
  double a = Rad(90 - turn);
  double d = r - 5;
  cairo_arc(cr, cx + d * std::cos(a), cy - d * std::sin(a), 2, 0, 2 * M_PI);
  SetColour(cr, pal::kAccentBright);
  cairo_fill(cr);
}

}  // namespace plimb2::skin
