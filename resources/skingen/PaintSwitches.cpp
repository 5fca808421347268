// Switches. Frames of one strip differ only in state: an unlit frame is a control face with a dim
// label; a lit frame fills with about 30% accent, gets a 1-pixel accent border and a bright label.
#include <cmath>

#include "resources/skingen/Painters.h"

namespace plimb2::skin {
namespace {

// Labels on dark faces; dim but readable (4.5:1 on the control face).
const Colour kDimLabel = Rgb(0x9CA2AB);
// Light faces of the page switches.
const Colour kLightFace = Rgb(0xD6DBE0);
const Colour kLightFaceLow = Rgb(0xC2C8CF);
const Colour kLightEdge = Rgb(0x6E7782);

bool Lit(const Frame& f) {
  bool lit = f.index % 2 == 1;
  if (f.entry.IntOption("inverted", 0)) lit = !lit;
  return lit;
}

void DarkFace(cairo_t* cr, Box b, double radius, bool lit, Colour accent) {
  if (!lit) {
    RaisedFace(cr, b, radius, pal::kFace);
    return;
  }
  Fill(cr, b, accent, radius);
  Box inner = b.Inset(1);
  VerticalGradient(cr, inner, Mix(pal::kFace, accent, 0.38), Mix(pal::kFace, accent, 0.26),
                   std::max(0.0, radius - 1));
}

void LightFace(cairo_t* cr, Box b, double radius, bool lit, Colour accent) {
  Fill(cr, b, lit ? accent : kLightEdge, radius);
  Box inner = b.Inset(1);
  if (lit)
    VerticalGradient(cr, inner, Mix(kLightFace, accent, 0.40), Mix(kLightFaceLow, accent, 0.32),
                     std::max(0.0, radius - 1));
  else
    VerticalGradient(cr, inner, kLightFace, kLightFaceLow, std::max(0.0, radius - 1));
}

}  // namespace

void PaintLedSwitch(Frame& f) {
  bool lit = Lit(f);
  Box b = f.Bounds();
  DarkFace(f.cr, b, 3, lit, pal::kAccent);
  // The LED: a bar along the top of the button.
  double ledH = f.h >= 14 ? 3 : 2;
  Box led{4, 3, f.w - 8, ledH};
  if (lit) {
    Fill(f.cr, led.Inset(-1), WithAlpha(pal::kAccentBright, 0.35), 2);
    Fill(f.cr, led, pal::kAccentBright, 1);
  } else {
    Fill(f.cr, led, pal::kShadow, 1);
  }
}

void PaintChip(Frame& f) {
  bool lit = Lit(f);
  cairo_t* cr = f.cr;
  DarkFace(cr, f.Bounds(), 2, lit, pal::kAccent);
  bool ledLeft = f.entry.Option("led") == "left";
  double ledX = ledLeft ? 3 : f.w - 7;
  Box led{ledX, (f.h - 4) / 2, 4, 4};
  if (lit) {
    Fill(cr, led.Inset(-1), WithAlpha(pal::kAccentBright, 0.4), 3);
    Fill(cr, led, pal::kAccentBright, 2);
  } else {
    Fill(cr, led, pal::kShadow, 2);
  }
  TextStyle style{FontFace::Regular, 8, lit ? pal::kLabelBright : kDimLabel};
  double tx = ledLeft ? 9 : 2, tw = f.w - 11;
  f.text.DrawInBox(cr, tx, 0, tw, f.h, f.Label(), style, ledLeft ? Align::Left : Align::Right);
}

void PaintArrowButton(Frame& f) {
  RaisedFace(f.cr, f.Bounds(), 2, pal::kFace);
  char dir = f.entry.Option("direction") == "up" ? 'u' : 'd';
  Arrow(f.cr, {3, 4, f.w - 6, f.h - 8}, dir, pal::kLabel);
}

void PaintCheck(Frame& f) {
  cairo_t* cr = f.cr;
  bool on = Lit(f);
  Box b = f.Bounds();
  Fill(cr, b, on ? pal::kAccent : kLightEdge, 2);
  Fill(cr, b.Inset(1), on ? pal::kAccent : Rgb(0xF4F6F8), 1);
  if (!on) {
    HLine(cr, 1, f.w - 1, 1, Rgb(0xC9CED4));
    return;
  }
  // The check mark.
  cairo_set_line_width(cr, f.w >= 12 ? 1.8 : 1.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, f.w * 0.24, f.h * 0.52);
  cairo_line_to(cr, f.w * 0.43, f.h * 0.72);
  cairo_line_to(cr, f.w * 0.77, f.h * 0.28);
  SetColour(cr, Rgb(0xFFFFFF));
  cairo_stroke(cr);
}

void PaintPush(Frame& f) {
  std::string litStyle = f.entry.Option("lit", "accent");
  bool values = litStyle == "values";  // frames are values, not on and off
  bool lit = !values && Lit(f);
  Colour accent = litStyle == "warning" ? pal::kWarning : pal::kAccent;
  double radius = f.h >= 10 ? 2 : 1;
  LightFace(f.cr, f.Bounds(), radius, lit, accent);
  std::string label = f.Label();
  if (label.empty()) return;
  double size = f.h >= 13 ? 8.5 : 7.5;
  TextStyle style{FontFace::Bold, size, lit ? pal::kInk : pal::kInkDim};
  if (values) style.colour = pal::kInk;
  f.text.DrawInBox(f.cr, 1, 0, f.w - 2, f.h, label, style);
}

void PaintButton(Frame& f) {
  std::string scheme = f.entry.Option("scheme");
  bool lit = f.entry.frames > 1 && Lit(f);
  if (scheme.empty()) {
    LightFace(f.cr, f.Bounds(), 3, lit, pal::kAccent);
    TextStyle style{FontFace::Bold, 9, pal::kInk};
    f.text.DrawInBox(f.cr, 0, 0, f.w, f.h, f.Label(), style);
    return;
  }
  Colour colour = SchemeColour(scheme);
  DarkFace(f.cr, f.Bounds(), 3, lit, colour);
  TextStyle style{FontFace::Bold, 10, lit ? pal::kLabelBright : Mix(colour, pal::kLabel, 0.45)};
  f.text.DrawInBox(f.cr, 0, 0, f.w, f.h, f.Label(), style);
}

void PaintFace(Frame& f) {
  // The button writes its own text in black: the faces are light.
  bool lit = Lit(f);
  Colour scheme = SchemeColour(f.entry.Option("scheme"));
  Colour face = Rgb(0xA9B1C0), faceLow = Rgb(0x959DAD);
  Fill(f.cr, f.Bounds(), lit ? pal::kAccentBright : Rgb(0x2E333B), 2);
  Box inner = f.Bounds().Inset(1);
  if (lit)
    VerticalGradient(f.cr, inner, Mix(face, scheme, 0.35), Mix(faceLow, scheme, 0.35), 1);
  else
    VerticalGradient(f.cr, inner, face, faceLow, 1);
}

void PaintSlide(Frame& f) {
  cairo_t* cr = f.cr;
  bool horizontal = f.entry.Option("style") == "hslide";
  std::vector<std::string> labels = f.entry.Labels();
  int positions = f.entry.frames;
  int max = positions - 1;
  if (horizontal) {
    // Band j from the left holds position max - j, which the pages write as value j: the labels
    // name the values in order.
    double bw = f.w / positions;
    Fill(cr, f.Bounds(), kLightEdge, 3);
    Fill(cr, f.Bounds().Inset(1), Rgb(0x8C949E), 2);
    for (int j = 0; j < positions; ++j) {
      int p = max - j;
      Box band{j * bw + 1, 1, bw - 2, f.h - 2};
      bool on = p == f.index;
      if (on) LightFace(cr, band, 2, true, pal::kAccent);
      TextStyle style{FontFace::Bold, 8, on ? pal::kInk : Rgb(0x2A2F36)};
      f.text.DrawInBox(cr, band.x, band.y, band.w, band.h, j < static_cast<int>(labels.size()) ? labels[j] : "", style);
    }
    return;
  }
  // Vertical: a slot on the left, the knob in band j from the top for position max - j, and the
  // name of value j (what the pages write for that position) beside it.
  double bh = f.h / positions;
  Box slot{6, bh / 2 - 1, 6, f.h - bh + 2};
  Fill(cr, slot, Rgb(0x30353D), 3);
  for (int j = 0; j < positions; ++j) {
    int p = max - j;
    bool on = p == f.index;
    double cy = j * bh + bh / 2;
    HLine(cr, 14, 18, std::floor(cy), kLightEdge);
    TextStyle style{on ? FontFace::Bold : FontFace::Regular, 9, on ? pal::kInk : pal::kInkDim};
    f.text.DrawInBox(cr, 21, j * bh, f.w - 21, bh, j < static_cast<int>(labels.size()) ? labels[j] : "", style,
                     Align::Left);
    if (on) {
      Box knob{2, cy - 6, 14, 12};
      LightFace(cr, knob, 3, true, pal::kAccent);
      HLine(cr, 5, 13, std::floor(cy), pal::kAccent);
    }
  }
}

void PaintCell(Frame& f) {
  cairo_t* cr = f.cr;
  bool on = f.index >= 1;
  bool dim = f.entry.IntOption("dim", 0) != 0;
  bool circle = f.entry.Option("shape") == "circle";
  bool solid = f.entry.Option("fill") == "solid";
  // A third frame (never shown) is the brighter "on".
  Colour onColour = f.index == 2 ? pal::kAccentBright : pal::kAccent;
  Colour offColour = Rgb(0x8C949E);
  if (dim) {
    onColour = Rgb(0x7A828D);
    offColour = Rgb(0xAAB1BA);
  }
  Colour c = on ? onColour : offColour;
  double w = f.w, h = f.h;
  double side = std::min(w, h);
  Box b{(w - side) / 2, (h - side) / 2, side, side};
  if (f.w > 8) b = f.Bounds().Inset(1);
  if (on && solid) {
    if (circle) {
      cairo_arc(cr, b.x + b.w / 2, b.y + b.h / 2, b.w / 2, 0, 2 * M_PI);
      SetColour(cr, c);
      cairo_fill(cr);
    } else {
      Fill(cr, b, c, f.w > 8 ? 2 : 0.5);
    }
    return;
  }
  // Off cells and hollow "Frame" cells: an outline.
  cairo_set_line_width(cr, 1);
  if (circle)
    cairo_arc(cr, b.x + b.w / 2, b.y + b.h / 2, b.w / 2 - 0.5, 0, 2 * M_PI);
  else
    RoundedRect(cr, b.Inset(0.5), f.w > 8 ? 1.5 : 0);
  SetColour(cr, c);
  cairo_stroke(cr);
  if (on) {  // hollow and lit: a stronger ring
    if (circle)
      cairo_arc(cr, b.x + b.w / 2, b.y + b.h / 2, b.w / 2 - 1, 0, 2 * M_PI);
    else
      RoundedRect(cr, b.Inset(1), 0);
    SetColour(cr, WithAlpha(c, 0.6));
    cairo_stroke(cr);
  }
}

void PaintPageArrow(Frame& f) {
  RaisedFace(f.cr, f.Bounds().Inset(1), 3, pal::kFace);
  Arrow(f.cr, {8, 7, 8, 10}, f.index == 0 ? 'l' : 'r', pal::kLabel);
}

}  // namespace plimb2::skin
