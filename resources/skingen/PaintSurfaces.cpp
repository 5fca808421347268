// Backgrounds and panels.
#include <cmath>

#include "resources/skingen/Painters.h"

namespace plimb2::skin {
namespace {

// Shifts the page gradient towards the body colour, more at the top than at the bottom, so a
// sub-page stands out from the page around it.
const Colour kSubPageTop = Mix(pal::kPageTop, pal::kBody, 0.35);
const Colour kSubPageBottom = Mix(pal::kPageBottom, pal::kBody, 0.25);
const Colour kPaper = Rgb(0xF3F5F7);
const Colour kGrid = Rgb(0xD9DEE4);
const Colour kGridStrong = Rgb(0xB7BEC7);

// The side lines come after the top line and so own its corner pixels. The right and bottom lines
// sit at size - 1, the last pixels inside the box.
void DisplayEdges(cairo_t* cr, Box b) {
  HLine(cr, b.x, b.x + b.w, b.y, Mix(pal::kPageTop, pal::kBodyEdge, 0.5));
  VLine(cr, b.x, b.y, b.y + b.h, pal::kBodyLine);
  VLine(cr, b.x + b.w - 1, b.y, b.y + b.h, pal::kBodyLine);
  HLine(cr, b.x, b.x + b.w, b.y + b.h - 1, pal::kBodyLine);
}

}  // namespace

void PaintPage(Frame& f) {
  VerticalGradient(f.cr, f.Bounds(), pal::kPageTop, pal::kPageBottom);
  DisplayEdges(f.cr, f.Bounds());
}

void PaintSubPage(Frame& f) {
  VerticalGradient(f.cr, f.Bounds(), kSubPageTop, kSubPageBottom);
  DisplayEdges(f.cr, f.Bounds());
}

void PaintBrowser(Frame& f) {
  cairo_t* cr = f.cr;
  Colour scheme = SchemeColour(f.entry.Option("scheme"));
  VerticalGradient(cr, f.Bounds(), pal::kBrowserTop, pal::kBrowserBottom);
  Outline(cr, f.Bounds(), pal::kFrame);
  // The two scheme lines lie on rows 1 and 2, just inside the outline, and stop short of its side
  // pixels.
  HLine(cr, 1, f.w - 1, 1, scheme);
  HLine(cr, 1, f.w - 1, 2, WithAlpha(scheme, 0.45));
  // The OK and Cancel row at the foot.
  double foot = f.h - 34;
  HLine(cr, 8, f.w - 8, foot, pal::kFrame);
  // Fills from below the separator down to the outline without covering it: at height 400 the
  // separator is at 366 and the band covers 367 to 399, leaving the last row.
  Fill(cr, {1, foot + 1, f.w - 2, f.h - foot - 2}, WithAlpha(pal::kShadow, 0.55));
}

void PaintAbout(Frame& f) {
  cairo_t* cr = f.cr;
  VerticalGradient(cr, f.Bounds(), pal::kPanelTop, pal::kPanelBottom, 6);
  Outline(cr, f.Bounds(), pal::kFrame, 6);
  // The radius shrinks by the same 1 pixel as the box, so the inner corners run parallel to the
  // outer ones.
  Outline(cr, f.Bounds().Inset(1), WithAlpha(pal::kAccent, 0.35), 5);
  TextStyle title{FontFace::Bold, 40, pal::kLabelBright};
  f.text.DrawInBox(cr, 0, 38, f.w, 48, "PLIMB2", title);
  TextStyle sub{FontFace::Regular, 14, pal::kAccentBright};
  f.text.DrawInBox(cr, 0, 92, f.w, 20, "Plug-In Editor", sub);
  HLine(cr, 40, f.w - 40, 126, WithAlpha(pal::kAccent, 0.8));
  TextStyle small{FontFace::Regular, 10, pal::kDim};
  f.text.DrawInBox(cr, 0, 134, f.w, 14, "Editor and librarian for the PLIMB2 workstation", small);
  // The version line is written by the About box at (width - 228, 171), 220 x 13.
  Fill(cr, {f.w - 232, 168, 226, 19}, WithAlpha(pal::kShadow, 0.6), 3);
}

void PaintBody(Frame& f) {
  Fill(f.cr, f.Bounds(), pal::kBody);
  // Only the top and left edges are lightened.
  HLine(f.cr, 0, f.w, 0, pal::kBodyEdge);
  VLine(f.cr, 0, 0, f.h, pal::kBodyEdge);
}

void PaintTitle(Frame& f) {
  Fill(f.cr, f.Bounds(), pal::kTitle);
  HLine(f.cr, 0, f.w, 0, pal::kTitleEdge);
  // Drawn last, so the accent bar also covers the first 3 pixels of the top line.
  Fill(f.cr, {0, 0, 3, f.h}, pal::kAccent);
}

void PaintRow(Frame& f) {
  Fill(f.cr, f.Bounds(), pal::kBodyLine, 3);
  // The inset of 1 leaves the darker fill below visible as a border.
  VerticalGradient(f.cr, f.Bounds().Inset(1), Mix(pal::kBody, pal::kBodyEdge, 0.6), pal::kBody, 2);
}

void PaintBox(Frame& f) {
  Fill(f.cr, f.Bounds(), pal::kBodyLine, 4);
  Box inner = f.Bounds().Inset(1);
  Fill(f.cr, inner, pal::kBody, 3);
  // The highlight is a straight line across the full width. Clipping it to the rounded inner box
  // keeps its ends off the border and corners; the restore removes the clip for later drawing.
  cairo_save(f.cr);
  RoundedRect(f.cr, inner, 3);
  cairo_clip(f.cr);
  HLine(f.cr, 0, f.w, 1, pal::kBodyEdge);
  cairo_restore(f.cr);
}

// A frame drawn over boxes placed before it: an outline only, clear inside, and clear in the
// top rows that a title strip above it covers (option top=, the number of those rows).
void PaintOutline(Frame& f) {
  // The height shrinks by `top`, so the bottom edge stays in place: in a picture 100 high with
  // top=20 the outline spans 20 to 100.
  const double top = f.entry.IntOption("top", 0);
  Outline(f.cr, {0, top, static_cast<double>(f.w), f.h - top}, pal::kBodyLine, 4);
}

void PaintGraph(Frame& f) {
  cairo_t* cr = f.cr;
  // An empty or unknown grid name leaves plain paper.
  std::string grid = f.entry.Option("grid");
  Fill(cr, f.Bounds(), pal::kBodyLine, 2);
  Box paper = f.Bounds().Inset(1);
  Fill(cr, paper, kPaper, 1);
  double x0 = paper.x, y0 = paper.y, w = paper.w, h = paper.h;
  if (grid == "envelope") {
    for (double x = x0 + 20; x < x0 + w; x += 20) VLine(cr, std::floor(x), y0, y0 + h, kGrid);
    // Quarter lines, the middle one stronger.
    for (int i = 1; i < 4; ++i) HLine(cr, x0, x0 + w, std::floor(y0 + h * i / 4), i == 2 ? kGridStrong : kGrid);
  } else if (grid == "filter") {
    // The width stands for three decades on a logarithmic axis, with strong lines at the two inner
    // decade borders.
    for (int d = 1; d < 3; ++d) VLine(cr, std::floor(x0 + w * d / 3), y0, y0 + h, kGridStrong);
    // Adds the 2 and 5 lines of each decade at log10(k): on paper 300 wide they lie about 30 and
    // 70 pixels into each 100-pixel decade.
    for (int d = 0; d < 3; ++d)
      for (int k : {2, 5}) VLine(cr, std::floor(x0 + w * (d + std::log10(k)) / 3), y0, y0 + h, kGrid);
    HLine(cr, x0, x0 + w, std::floor(y0 + h * 0.45), kGridStrong);
  } else if (grid == "lfo") {
    for (int i = 1; i < 4; ++i) VLine(cr, std::floor(x0 + w * i / 4), y0, y0 + h, kGrid);
    HLine(cr, x0, x0 + w, std::floor(y0 + h / 2), kGridStrong);
  } else if (grid == "keytrack") {
    // A line every 12 of 128 notes, 24 pixels apart on paper 256 wide; the tenth is note 120, the
    // last multiple of 12 in range.
    for (int octave = 1; octave <= 10; ++octave)
      VLine(cr, std::floor(x0 + w * octave * 12 / 128.0), y0, y0 + h, kGrid);
    HLine(cr, x0, x0 + w, std::floor(y0 + h / 2), kGridStrong);
  } else if (grid == "velozone") {
    // Measured from the bottom with the same formula as the vertical scale of PaintVeloScale, so
    // the marks agree when the paper has that scale's height and position.
    for (int v : {32, 64, 96})
      HLine(cr, x0, x0 + w, std::floor(y0 + h - h * v / 127.0), v == 64 ? kGridStrong : kGrid);
    // A fixed offset that does not scale with the width; narrow graphs go without this line.
    if (w > 60) VLine(cr, x0 + 49, y0, y0 + h, kGridStrong);
  }
}

}  // namespace plimb2::skin
