// LCD fields, dropdowns, value bars, zone bars and scroll-bar buttons. The controls draw their
// texts themselves (black or blue), so every text area is light; fields are inset by one pixel
// with no gradient.
#include <cmath>

#include "resources/skingen/Painters.h"

namespace plimb2::skin {
namespace {

const Colour kInsetDark = Rgb(0x3C4652);
const Colour kInsetLight = Rgb(0xE3E8EC);
const Colour kTrack = Rgb(0x262A31);
const Colour kTrackEdge = Rgb(0x4C545F);

void Lcd(cairo_t* cr, Box b) { InsetField(cr, b, pal::kLcd, kInsetDark, kInsetLight); }

}  // namespace

void PaintEdit(Frame& f) { Lcd(f.cr, f.Bounds()); }

void PaintSelector(Frame& f) {
  Lcd(f.cr, f.Bounds());
  // A small mark at the right end: the field opens a selector.
  double mh = std::min(5.0, f.h - 6);
  Arrow(f.cr, {f.w - 6, std::floor((f.h - mh) / 2), 3, mh}, 'r', pal::kLcdDim);
}

void PaintSelectorBox(Frame& f) {
  Fill(f.cr, f.Bounds(), Rgb(0x5E6670), 1.5);
  Fill(f.cr, f.Bounds().Inset(1), Rgb(0xF6F8FA), 1);
}

void PaintDropdown(Frame& f) {
  cairo_t* cr = f.cr;
  std::string scheme = f.entry.Option("scheme");
  bool pressed = f.index == 1;
  Box b = f.Bounds();
  if (scheme.empty()) {
    // Page dropdowns: a light raised face, the arrow in the 13 pixels at the left; the divider
    // leaves a clear column before the text, which starts at 13.
    Fill(cr, b, Rgb(0x5E6670), 2);
    VerticalGradient(cr, b.Inset(1), Rgb(0xF1F3F5), Rgb(0xD3D8DE), 1);
    double aw = std::min(7.0, f.w - 4), ah = std::min(4.0, f.h - 6);
    Arrow(cr, {2, std::floor((f.h - ah) / 2), aw, ah}, 'd', pal::kInkDim);
    VLine(cr, 11, 2, f.h - 2, Rgb(0xB3BAC3));
    return;
  }
  // Browser dropdowns: dark faces (their texts are in the scheme colour), the arrow in the
  // right inset.
  Colour colour = SchemeColour(scheme);
  double inset = f.entry.IntOption("inset", 22);
  Fill(cr, b, pressed ? colour : pal::kFrame, 3);
  VerticalGradient(cr, b.Inset(1), pressed ? Mix(pal::kFace, colour, 0.3) : Mix(pal::kFace, pal::kFaceEdge, 0.4),
                   pressed ? Mix(pal::kFace, colour, 0.2) : pal::kShadow, 2);
  VLine(cr, f.w - inset, 3, f.h - 3, pal::kFrame);
  Arrow(cr, {f.w - inset / 2 - 4, std::floor(f.h / 2 - 2), 8, 5}, 'd', colour);
}

void PaintValueBarBack(Frame& f) {
  cairo_t* cr = f.cr;
  int bw = 0, bh = 0;
  std::string bar = f.entry.Option("bar");
  if (size_t x = bar.find('x'); x != std::string::npos) {
    bw = std::stoi(bar.substr(0, x));
    bh = std::stoi(bar.substr(x + 1));
  }
  // The track frames the bar area at (2, 1).
  Box frame{1, 0, bw + 2.0, std::min<double>(bh + 2, f.h)};
  Fill(cr, frame, kTrackEdge);
  VerticalGradient(cr, {2, 1, static_cast<double>(bw), static_cast<double>(bh)}, pal::kShadow, kTrack);
  int number = f.entry.IntOption("number", -1);
  if (number >= 0) Lcd(cr, {static_cast<double>(number), 0, f.w - number, f.h});
}

void PaintValueBarFill(Frame& f) {
  VerticalGradient(f.cr, f.Bounds(), pal::kAccentBright, pal::kAccent);
  if (f.h >= 6) HLine(f.cr, 0, f.w, 0, WithAlpha(Rgb(0xFFFFFF), 0.35));
}

void PaintValueBarRandom(Frame& f) {
  cairo_t* cr = f.cr;
  Fill(cr, f.Bounds(), Mix(pal::kFace, pal::kAccent, 0.35));
  cairo_set_line_width(cr, 2);
  for (double x = -f.h; x < f.w; x += 6) {
    cairo_move_to(cr, x, f.h);
    cairo_line_to(cr, x + f.h, 0);
  }
  SetColour(cr, WithAlpha(pal::kAccent, 0.6));
  cairo_stroke(cr);
  TextStyle style{FontFace::Bold, 8, pal::kLabelBright};
  Fill(cr, {f.w / 2 - 14, 1, 28, f.h - 2}, WithAlpha(pal::kShadow, 0.75), 2);
  f.text.DrawInBox(cr, 0, 0, f.w, f.h, "RND", style);
}

void PaintTrack(Frame& f) {
  Fill(f.cr, f.Bounds(), kTrackEdge);
  VerticalGradient(f.cr, f.Bounds().Inset(1), pal::kShadow, kTrack);
}

void PaintZoneTrack(Frame& f) {
  cairo_t* cr = f.cr;
  // Four rows of track and one row of panel between stacked bars.
  Fill(cr, {0, 0, f.w, f.h - 1}, kTrack);
  HLine(cr, 0, f.w, f.h - 1, pal::kBody);
  for (int octave = 0; octave <= 10; ++octave)
    VLine(cr, std::floor(f.w * octave * 12 / 128.0), 0, f.h - 1, Rgb(0x3E444D));
}

void PaintZone(Frame& f) {
  VerticalGradient(f.cr, f.Bounds(), pal::kAccentBright, pal::kAccent);
}

void PaintSlope(Frame& f) {
  cairo_t* cr = f.cr;
  Fill(cr, f.Bounds(), Mix(pal::kAccentBright, Rgb(0xFFFFFF), 0.35));
  cairo_set_line_width(cr, 1);
  for (double x = -f.h; x < f.w; x += 3) {
    cairo_move_to(cr, x, f.h);
    cairo_line_to(cr, x + f.h, 0);
  }
  SetColour(cr, WithAlpha(pal::kAccent, 0.5));
  cairo_stroke(cr);
}

void PaintScrollButton(Frame& f) {
  cairo_t* cr = f.cr;
  bool pressed = f.index % 2 == 1;
  bool increment = f.index >= 2;
  bool vertical = f.entry.Option("orientation") == "vertical";
  Colour colour = SchemeColour(f.entry.Option("scheme"));
  Box b = f.Bounds();
  Fill(cr, b, pressed ? colour : pal::kFrame, 2);
  VerticalGradient(cr, b.Inset(1), pressed ? Mix(pal::kFace, colour, 0.45) : pal::kFace,
                   pressed ? Mix(pal::kFace, colour, 0.3) : pal::kShadow, 1);
  char dir = vertical ? (increment ? 'd' : 'u') : (increment ? 'r' : 'l');
  Box a = vertical ? Box{3, 4, f.w - 6, f.h - 8} : Box{4, 3, f.w - 8, f.h - 6};
  Arrow(cr, a, dir, pressed ? pal::kLabelBright : colour);
}

}  // namespace plimb2::skin
