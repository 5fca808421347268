// The performance keyboard, the keyboard strips of the pages and the wheel.
#include <cmath>

#include "resources/skingen/Painters.h"
#include "toolkit/GsvControllerKeyboard.h"

namespace plimb2::skin {
namespace {

const Colour kKeyLine = Rgb(0x8E9196);
const Colour kPressedWhiteTop = Mix(pal::kWhiteKeyTop, pal::kAccent, 0.32);
const Colour kPressedWhiteBottom = Mix(pal::kWhiteKeyBottom, pal::kAccent, 0.45);
const Colour kPressedBlackTop = Mix(pal::kBlackKeyTop, pal::kAccent, 0.55);
const Colour kPressedBlackBottom = Mix(pal::kBlackKeyBottom, pal::kAccentBright, 0.55);

namespace kb = gsv_controller_keyboard;
using kb::IsBlack;
using kb::kBlackKeyRows;
using kb::kRunStart;
using kb::kWhiteKeyWidth;

void WhiteKey(cairo_t* cr, Box b, bool pressed) {
  VerticalGradient(cr, b, pressed ? kPressedWhiteTop : pal::kWhiteKeyTop,
                   pressed ? kPressedWhiteBottom : pal::kWhiteKeyBottom);
  VLine(cr, b.x + b.w - 1, b.y, b.y + b.h, kKeyLine);
  HLine(cr, b.x, b.x + b.w - 1, b.y + b.h - 1, Mix(kKeyLine, pal::kWhiteKeyBottom, 0.3));
  if (pressed) HLine(cr, b.x, b.x + b.w - 1, b.y, WithAlpha(pal::kAccent, 0.7));
}

void BlackKey(cairo_t* cr, Box b, bool pressed) {
  Fill(cr, {b.x + 1, b.y, b.w, b.h + 1}, WithAlpha(Rgb(0x000000), 0.25), 1);
  VerticalGradient(cr, b, pressed ? kPressedBlackTop : pal::kBlackKeyTop,
                   pressed ? kPressedBlackBottom : pal::kBlackKeyBottom, 1);
  Fill(cr, {b.x + 1.5, b.y + b.h - 5, b.w - 3, 3}, WithAlpha(Rgb(0xFFFFFF), pressed ? 0.25 : 0.12), 1);
}

// A keyboard of `keys` notes from C over width w: white keys of equal width, black keys narrower
// and 60% high.
void Keys(cairo_t* cr, double x0, double y0, double w, double h, int notes) {
  int whites = 0;
  for (int n = 0; n < notes; ++n) whites += IsBlack(n) ? 0 : 1;
  double kw = w / whites;
  int j = 0;
  for (int n = 0; n < notes; ++n) {
    if (IsBlack(n)) continue;
    double x = std::round(x0 + j * kw), x1 = std::round(x0 + (j + 1) * kw);
    WhiteKey(cr, {x, y0, x1 - x, h}, false);
    ++j;
  }
  j = 0;
  double bw = std::max(3.0, std::round(kw * 0.6));
  for (int n = 0; n < notes; ++n) {
    if (!IsBlack(n)) {
      ++j;
      continue;
    }
    double boundary = std::round(x0 + j * kw);
    BlackKey(cr, {boundary - std::floor(bw / 2), y0, bw, std::round(h * 0.6)}, false);
  }
}

}  // namespace

void PaintControllerKeyboard(Frame& f) {
  cairo_t* cr = f.cr;
  // Picture k: bit 2 presses the white keys of even index, bit 1 those of odd index, bit 4 the
  // black keys; each key stays inside its own segments.
  for (int j = 0; j < kb::kWhiteKeys; ++j) {
    bool pressed = f.index & (j % 2 == 0 ? 2 : 1);
    double x = j * kWhiteKeyWidth;
    WhiteKey(cr, {x, 0, static_cast<double>(kWhiteKeyWidth), f.h}, pressed);
  }
  HLine(cr, 0, f.w, 0, WithAlpha(Rgb(0x000000), 0.35));
  for (int n = 0; n < kb::kNotes; ++n) {
    if (!IsBlack(kb::kBaseNote + n)) continue;
    double x = kRunStart[n], w = kRunStart[n + 1] - kRunStart[n];
    BlackKey(cr, {x, 0, w, static_cast<double>(kBlackKeyRows)}, f.index & 4);
  }
}

void PaintKeyStrip(Frame& f) {
  // 128 notes from C-1; the top octave stops at G.
  Keys(f.cr, 0, 0, f.w, f.h, 128);
}

void PaintOctave(Frame& f) {
  cairo_t* cr = f.cr;
  int keys = f.entry.IntOption("keys", 12);
  Fill(cr, f.Bounds(), pal::kBodyLine, 3);
  Keys(cr, 1, 1, f.w - 2, f.h - 2, keys);
}

void PaintWheel(Frame& f) {
  cairo_t* cr = f.cr;
  // A wheel turning with the value (frame 0 at the bottom, 127 at the top): ridges roll and the
  // marker moves; the sides shade like a cylinder.
  Box b = f.Bounds();
  Fill(cr, b, pal::kShadow);
  Box wheel{2, 1, f.w - 4, f.h - 2};
  cairo_pattern_t* p = cairo_pattern_create_linear(0, wheel.y, 0, wheel.y + wheel.h);
  Colour edge = Rgb(0x15171A), mid = Rgb(0x50565F);
  cairo_pattern_add_color_stop_rgb(p, 0, edge.r, edge.g, edge.b);
  cairo_pattern_add_color_stop_rgb(p, 0.5, mid.r, mid.g, mid.b);
  cairo_pattern_add_color_stop_rgb(p, 1, edge.r, edge.g, edge.b);
  RoundedRect(cr, wheel, 2);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  double v = f.index / 127.0;
  double travel = wheel.h - 12;
  double phase = std::fmod(f.index * 0.8, 4.0);
  for (double y = wheel.y + phase; y < wheel.y + wheel.h; y += 4) {
    double t = (y - wheel.y) / wheel.h;
    double shade = std::sin(t * M_PI);
    HLine(cr, wheel.x + 1, wheel.x + wheel.w - 1, std::floor(y), WithAlpha(Rgb(0x000000), 0.25 + 0.2 * shade));
  }
  double my = std::round(wheel.y + 6 + travel * (1 - v));
  Fill(cr, {wheel.x, my - 1, wheel.w, 3}, pal::kAccentBright, 1);
  Fill(cr, {wheel.x - 1, my - 2, wheel.w + 2, 5}, WithAlpha(pal::kAccent, 0.35), 2);
}

}  // namespace plimb2::skin
