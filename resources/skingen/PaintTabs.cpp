// Tab sheets: every tab twice, selected in the top row and unselected in the bottom row, cut by
// the strip at first + i * (width + gap).
#include <cmath>

#include "resources/skingen/Painters.h"

namespace plimb2::skin {
namespace {

struct TabLook {
  Colour faceTop, faceBottom, edge, label, underline;
};

// The selected tab takes the tone of the page it opens; the others are darker.
TabLook LookOf(const ManifestEntry& e, bool selected) {
  std::string style = e.Option("style");
  if (style == "modal") {
    Colour scheme = SchemeColour(e.Option("scheme"));
    if (selected)
      return {Mix(pal::kBrowserTop, pal::kFaceEdge, 0.5), pal::kBrowserTop, pal::kFrame, pal::kLabel, scheme};
    return {pal::kShadow, pal::kShadow, pal::kFrame, pal::kDim, WithAlpha(scheme, 0)};
  }
  if (style == "low") {
    Colour top = Mix(pal::kPageTop, pal::kBody, 0.35);
    if (selected) return {Mix(top, pal::kBodyEdge, 0.4), top, pal::kBodyLine, pal::kInk, pal::kAccent};
    Colour dark = Rgb(0x7D8590);
    return {Mix(dark, pal::kPageTop, 0.2), dark, Rgb(0x656D78), Rgb(0x16181C), WithAlpha(pal::kAccent, 0)};
  }
  if (selected)
    return {Mix(pal::kPageTop, pal::kBodyEdge, 0.45), pal::kPageTop, pal::kBodyLine, pal::kInk, pal::kAccent};
  return {pal::kFaceEdge, pal::kFace, pal::kShadow, Rgb(0xA4AAB2), WithAlpha(pal::kAccent, 0)};
}

void TopRounded(cairo_t* cr, Box b, double r) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, b.x, b.y + b.h);
  cairo_line_to(cr, b.x, b.y + r);
  cairo_arc(cr, b.x + r, b.y + r, r, M_PI, 1.5 * M_PI);
  cairo_arc(cr, b.x + b.w - r, b.y + r, r, 1.5 * M_PI, 2 * M_PI);
  cairo_line_to(cr, b.x + b.w, b.y + b.h);
  cairo_close_path(cr);
}

void Tab(cairo_t* cr, TextRenderer& text, const ManifestEntry& e, Box shape, bool selected,
         const std::string& label) {
  TabLook look = LookOf(e, selected);
  TopRounded(cr, shape, 4);
  SetColour(cr, look.edge);
  cairo_fill(cr);
  Box face{shape.x + 1, shape.y + 1, shape.w - 2, shape.h - (selected ? 1 : 2)};
  cairo_pattern_t* p = cairo_pattern_create_linear(0, face.y, 0, face.y + face.h);
  cairo_pattern_add_color_stop_rgba(p, 0, look.faceTop.r, look.faceTop.g, look.faceTop.b, 1);
  cairo_pattern_add_color_stop_rgba(p, 1, look.faceBottom.r, look.faceBottom.g, look.faceBottom.b, 1);
  TopRounded(cr, face, 3);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  bool twoLines = label.find('\n') != std::string::npos;
  double size = e.Option("style") == "main" ? 10 : (twoLines ? 8.5 : 9);
  TextStyle style{FontFace::Bold, size, look.label};
  double textTop = shape.y + 2, textHeight = shape.h - 9;
  if (!label.empty()) text.DrawInBox(cr, shape.x + 2, textTop, shape.w - 4, textHeight, label, style);
  // The selected tab's accent line under its label (under the strip's own title on modal tabs).
  if (selected) Fill(cr, {shape.x + 8, shape.y + shape.h - 6, shape.w - 16, 2}, look.underline, 1);
}

}  // namespace

void PaintTabSheet(cairo_t* cr, const ManifestEntry& e, TextRenderer& text) {
  std::vector<std::string> labels = e.Labels();
  int first = e.IntOption("first", 0);
  int pitch = e.frameWidth + e.IntOption("gap", 0);
  double h = e.frameHeight;
  for (int row = 0; row < 2; ++row) {
    cairo_save(cr);
    cairo_translate(cr, 0, row * h);
    for (int i = 0; i < e.frames; ++i) {
      // The tab's own shape; the first and last extras and the gaps stay transparent, except
      // that a lone tab fills its extras too.
      double x = first + i * pitch, w = e.frameWidth;
      if (e.frames == 1) {
        x = 0;
        w = e.frameWidth + first + e.IntOption("last", 0);
      }
      std::string label = i < static_cast<int>(labels.size()) ? labels[i] : "";
      Tab(cr, text, e, {x, 0, w, h}, row == 0, label);
    }
    cairo_restore(cr);
  }
}

}  // namespace plimb2::skin
