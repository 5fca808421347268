/*
 * Draws the shared pieces of the dialogs with cairo: background, push button and progress bar.
 * These three take geometry and state as arguments, keep nothing between calls and put the cairo
 * state back with a save and restore pair. SetColour and RoundedRect are the steps they are built
 * from, and these do change the caller's source and path.
 */
#include "platform/x11/DialogStyle.h"

#include <algorithm>
#include <cmath>

#include "platform/x11/Text.h"

namespace plimb2::x11 {

namespace {

void AddStop(cairo_pattern_t* p, double offset, Rgb c) {
  cairo_pattern_add_color_stop_rgb(p, offset, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

}  // namespace

void SetColour(cairo_t* cr, Rgb c, double alpha) {
  cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

// Only builds the path; the caller fills or strokes it. The arcs run clockwise from the top right
// corner, and cairo joins them with the straight sides.
void RoundedRect(cairo_t* cr, const Rect& r, double radius) {
  // Past half the shorter side the corners would overlap: a fill 3 px wide that asks for radius 2
  // gets 1.5.
  radius = std::min({radius, r.w / 2, r.h / 2});
  // Without a new sub-path cairo would add a line from the current point to the first arc.
  cairo_new_sub_path(cr);
  cairo_arc(cr, r.x + r.w - radius, r.y + radius, radius, -M_PI / 2, 0);
  cairo_arc(cr, r.x + r.w - radius, r.y + r.h - radius, radius, 0, M_PI / 2);
  cairo_arc(cr, r.x + radius, r.y + r.h - radius, radius, M_PI / 2, M_PI);
  cairo_arc(cr, r.x + radius, r.y + radius, radius, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void DrawDialogBackground(cairo_t* cr, int width, int height) {
  cairo_save(cr);
  cairo_pattern_t* grad = cairo_pattern_create_linear(0, 0, 0, height);
  AddStop(grad, 0, palette::kPanelTop);
  AddStop(grad, 1, palette::kPanelBottom);
  cairo_set_source(cr, grad);
  cairo_paint(cr);
  // The context holds its own reference to the pattern as its source.
  cairo_pattern_destroy(grad);
  cairo_set_line_width(cr, 1);
  SetColour(cr, palette::kFrame);
  // A 1 px stroke is centred on its path, so the half pixel makes it cover the outermost pixels
  // exactly.
  cairo_rectangle(cr, 0.5, 0.5, width - 1, height - 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void DrawPushButton(cairo_t* cr, const Rect& r, std::string_view label, ButtonLook look, bool isDefault) {
  cairo_save(cr);
  const Rect outer{r.x + 0.5, r.y + 0.5, r.w - 1, r.h - 1};
  // Drop shadow one pixel below.
  RoundedRect(cr, {outer.x, outer.y + 1, outer.w, outer.h}, 4);
  SetColour(cr, palette::kShadow);
  cairo_fill(cr);

  Rgb top, bottom, edge;
  if (isDefault && look != ButtonLook::kDisabled) {
    top = look == ButtonLook::kPressed ? palette::kAccentPressed
                                       : (look == ButtonLook::kHover ? palette::kAccentBright : Rgb{0x5A, 0x6E, 0xE3});
    bottom = look == ButtonLook::kPressed ? palette::kAccentPressed : palette::kAccent;
    edge = look == ButtonLook::kPressed ? palette::kAccentPressed : palette::kAccentBright;
  } else {
    Rgb face = look == ButtonLook::kHover     ? palette::kFaceHover
               : look == ButtonLook::kPressed ? palette::kFacePressed
                                              : palette::kFace;
    // Lifting the top by 6 can't overflow: the brightest face channel is 0x40, which gives 0x46. A
    // pressed face stays flat.
    top = look == ButtonLook::kPressed ? face : Rgb{static_cast<uint8_t>(face.r + 6), static_cast<uint8_t>(face.g + 6),
                                                   static_cast<uint8_t>(face.b + 6)};
    bottom = face;
    edge = look == ButtonLook::kPressed ? palette::kShadow : palette::kRaisedEdge;
  }
  cairo_pattern_t* grad = cairo_pattern_create_linear(0, r.y, 0, r.y + r.h);
  AddStop(grad, 0, top);
  AddStop(grad, 1, bottom);
  RoundedRect(cr, outer, 4);
  cairo_set_source(cr, grad);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(grad);
  cairo_set_line_width(cr, 1);
  SetColour(cr, edge);
  cairo_stroke(cr);

  UseSystemFont(cr, FontWeight::kRegular, kButtonTextPx);
  const std::string text = Ellipsize(cr, ToDisplayText(label), r.w - 12);
  const FontMetrics m = CurrentFontMetrics(cr);
  const double tx = std::round(r.CentreX() - TextWidth(cr, text) / 2);
  // Centres the box from ascent to descent: with 11 and 3 the baseline lies 4 px below the middle.
  // A pressed label moves down one more.
  const double baseline = std::round(r.CentreY() + (m.ascent - m.descent) / 2) + (look == ButtonLook::kPressed ? 1 : 0);
  Rgb ink = look == ButtonLook::kDisabled ? palette::kDim : (isDefault ? palette::kWhite : palette::kLabel);
  SetColour(cr, ink);
  DrawTextLine(cr, tx, baseline, text);
  cairo_restore(cr);
}

void DrawProgressBar(cairo_t* cr, const Rect& r, double fraction) {
  fraction = std::clamp(fraction, 0.0, 1.0);
  cairo_save(cr);
  const Rect track{r.x + 0.5, r.y + 0.5, r.w - 1, r.h - 1};
  RoundedRect(cr, track, 3);
  SetColour(cr, palette::kLcdBackground);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  SetColour(cr, palette::kFrame);
  cairo_stroke(cr);
  // The inside of the frame is 2 px narrower: a 202 px bar at 0.5 fills 100. A fraction that
  // rounds to 0 px draws no fill.
  const double fillWidth = std::round((r.w - 2) * fraction);
  if (fillWidth > 0) {
    const Rect fill{r.x + 1, r.y + 1, fillWidth, r.h - 2};
    cairo_pattern_t* grad = cairo_pattern_create_linear(0, fill.y, 0, fill.y + fill.h);
    AddStop(grad, 0, palette::kAccentBright);
    AddStop(grad, 1, palette::kAccent);
    RoundedRect(cr, fill, 2);
    cairo_set_source(cr, grad);
    cairo_fill(cr);
    cairo_pattern_destroy(grad);
  }
  cairo_restore(cr);
}

}  // namespace plimb2::x11
