// Indicators and the pictures of the pages: badges with frame labels, LEDs, the logo, the MIDI
// indicators, waveforms, routing diagrams, FX routing arrows, scales and number columns.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "resources/skingen/Painters.h"
#include "resources/skingen/PixelLetters.h"

namespace plimb2::skin {
namespace {

// kDiagram is shared by the blocks, wires, arrows and dots of the diagrams, so overlapping parts
// merge without a visible seam.
const Colour kBadge = Rgb(0x2F3B47);
const Colour kBadgeText = Rgb(0xE6F4F7);
const Colour kDiagram = Rgb(0x2A2F36);

// Reading stops at the first token that is not a number, so the values must be separated by
// spaces: "10 60" gives two numbers, "10,60" only the first. An empty string gives an empty list,
// which callers must check before indexing.
std::vector<double> Numbers(const std::string& s) {
  std::vector<double> v;
  std::istringstream in(s);
  double d;
  while (in >> d) v.push_back(d);
  return v;
}

// Strokes the current path and clears it, as cairo_stroke does. The dash pattern is not touched
// here, so a dash set by the caller applies, as in PaintMfxLine. Width, cap and join stay set on
// the context afterwards.
void Stroke(cairo_t* cr, Colour c, double width) {
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColour(cr, c);
  cairo_stroke(cr);
}

// The one-pixel border is what remains of the dark box after the light box, inset by 1, is filled
// over it. With an empty label `size` has no effect.
void Block(cairo_t* cr, TextRenderer& text, Box b, const std::string& label, double size) {
  Fill(cr, b, kDiagram, 2);
  Fill(cr, b.Inset(1), Rgb(0xE9EDF1), 1);
  if (!label.empty()) text.DrawInBox(cr, b.x, b.y, b.w, b.h, label, {FontFace::Bold, size, pal::kInk});
}

// The points form one path, so corners get round joins. The round caps reach 0.6 beyond both ends;
// callers that place a block on a wire draw the block afterwards to cover it.
void Wire(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
  bool first = true;
  for (auto [x, y] : points) {
    if (first)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
    first = false;
  }
  Stroke(cr, kDiagram, 1.2);
}

// One period of an LFO wave, y in -1..1 for t in 0..1.
double LfoValue(int wave, double t) {
  // Starts at 0, peaks at 1 for t = 0.25, crosses 0 at 0.5, reaches -1 at 0.75 and returns to 0,
  // so the period closes without a jump.
  auto tri = [](double t) { return t < 0.25 ? 4 * t : t < 0.75 ? 2 - 4 * t : 4 * t - 4; };
  // Rounds to multiples of 2 / steps: with 4 steps, 0.3 becomes round(0.6) / 2 = 0.5. Since 0 and
  // both extremes are levels too, 4 steps give five levels and 6 steps give seven.
  auto quant = [](double v, int steps) { return std::round(v * steps / 2) / (steps / 2.0); };
  // Fixed tables instead of a random generator give the same picture on each run. Waves 12 to 14
  // hold rows 0 to 2, waves 15 to 17 interpolate rows 3 to 5.
  static const double kRandom[6][8] = {{0.6, -0.4, 0.9, -0.8, 0.2, -0.1, 0.7, -0.6},
                                       {-0.5, 0.8, 0.1, -0.9, 0.5, 0.3, -0.7, 0.6},
                                       {0.9, 0.2, -0.6, 0.4, -0.2, 0.8, -0.9, 0.1},
                                       {0.3, -0.8, 0.6, 0.9, -0.4, -0.1, 0.5, -0.7},
                                       {-0.6, 0.1, 0.8, -0.3, 0.6, -0.9, 0.2, 0.7},
                                       {0.8, -0.2, -0.7, 0.5, 0.9, -0.5, 0.1, -0.8}};
  switch (wave) {
    case 0: return tri(t);
    case 1: return 1 - 2 * t;
    case 2: return t < 0.5 ? 1 : -1;
    case 3: return std::sin(2 * M_PI * t);
    // The factor swings between 0.2 and 1 three times per period, which puts ripples on the sine
    // while keeping it within -1..1.
    case 4: return std::sin(2 * M_PI * t) * (0.6 + 0.4 * std::cos(6 * M_PI * t));
    // Squares the triangle but keeps its sign: 0.5 becomes 0.25 and -0.5 becomes -0.25.
    case 5: { double v = tri(t); return v * std::abs(v); }
    // Falls from 1 to -1, steeply at first: at t = 0.5 it is already 2 * 0.125 - 1 = -0.75. The
    // next case is its mirror image in time.
    case 6: return 2 * std::pow(1 - t, 3) - 1;
    case 7: return 2 * std::pow(t, 3) - 1;
    case 8: return quant(tri(t), 4);
    case 9: return quant(tri(t), 6);
    case 10: return std::floor((1 - t) * 4) / 2 - 1 + 0.25;
    case 11: return std::floor((1 - t) * 6) / 3 - 1 + 1 / 6.0;
    default: {
      const double* r = kRandom[(wave - 12) % 6];
      double pos = t * 8;
      // At t = 1 pos is 8, one past the table, so the index is held at 7. The interpolated waves
      // then have u = 1 and land on r[0], which closes the period.
      int i = std::min(7, static_cast<int>(pos));
      if (wave < 15) return r[i];  // sample and hold
      double u = pos - i;
      // The cosine weight runs from 0 to 1 with zero slope at both ends, so the curve passes
      // through the table values without kinks.
      return r[i] + (r[(i + 1) % 8] - r[i]) * (0.5 - 0.5 * std::cos(M_PI * u));  // continuous
    }
  }
}

// The small routing picture of an overview box: the filters as blocks on the signal line.
void PaintRoutingMini(Frame& f) {
  cairo_t* cr = f.cr;
  // The half pixel puts the wire on the centre of a pixel row; on a whole number it would blur
  // across two rows.
  double h = f.h, w = f.w, cy = std::floor(h / 2) + 0.5;
  double bw = 9, bh = 7;
  // Takes the block's left edge but its vertical centre, so it can be given the wire's y directly.
  auto box = [&](double x, double y) { Block(cr, f.text, {x, y - bh / 2, bw, bh}, "", 9); };
  double left = 2, right = w - 2;
  switch (f.index) {
    case 0:  // single
      // In each case the wire runs straight through and the blocks are drawn over it, so wires
      // must come first.
      Wire(cr, {{left, cy}, {right, cy}});
      box(w / 2 - bw / 2, cy);
      break;
    case 1:  // serial
      Wire(cr, {{left, cy}, {right, cy}});
      box(w * 0.33 - bw / 2, cy);
      box(w * 0.67 - bw / 2, cy);
      break;
    case 2: {  // parallel
      // The lanes are 9 pixels apart and the blocks 7 high, which leaves 2 pixels between the two
      // blocks.
      double up = cy - 4.5, down = cy + 4.5, split = 9, merge = w - 9;
      Wire(cr, {{left, cy}, {split, cy}});
      Wire(cr, {{split, up}, {split, down}});
      Wire(cr, {{split, up}, {merge, up}});
      Wire(cr, {{split, down}, {merge, down}});
      Wire(cr, {{merge, up}, {merge, down}});
      Wire(cr, {{merge, cy}, {right, cy}});
      box(w / 2 - bw / 2, up);
      box(w / 2 - bw / 2, down);
      break;
    }
    default:  // one filter of four poles
      Wire(cr, {{left, cy}, {right, cy}});
      Block(cr, f.text, {w / 2 - 8, cy - bh / 2, 16, bh}, "", 9);
      break;
  }
}

// The routing picture of the Filter page, wires only: it lies over the box of filter A's and
// filter B's rows (label, type drop-down, response graph) and runs in the room between them.
// The options give that box's geometry in the picture's pixels: rows = the tops of the A and B
// rows, columns = the label's left, the drop-down's right, the graph's left and right,
// heights = a row's and a graph's height. The signal enters each row on the left, goes from the
// drop-down into the graph and leaves from the graph's right; the four-pole filter's wires from
// its drop-down on are doubled.
void PaintRoutingWires(Frame& f) {
  cairo_t* cr = f.cr;
  const std::vector<double> rows = Numbers(f.entry.Option("rows"));
  const std::vector<double> columns = Numbers(f.entry.Option("columns"));
  const std::vector<double> heights = Numbers(f.entry.Option("heights"));
  // PaintFilterRouting tests only `rows` before coming here, so the other lists may be short or
  // absent. Nothing is drawn then, and the indexing below relies on these sizes.
  if (rows.size() < 2 || columns.size() < 4 || heights.size() < 2) return;
  const double labelX = columns[0], typeRight = columns[1], graphX = columns[2], graphRight = columns[3];
  const auto centre = [](double top, double h) { return std::floor(top + h / 2) + 0.5; };
  // Both pairs start from the same row tops but use different heights: the signal enters at the
  // middle of the row and leaves at the middle of the graph.
  const double rowY[2] = {centre(rows[0], heights[0]), centre(rows[1], heights[0])};
  const double outY[2] = {centre(rows[0], heights[1]), centre(rows[1], heights[1])};
  // Midway between the bottom of A's graph and the top of B's row. With rows at 10 and 60 and a
  // graph height of 40, that is (50 + 60) / 2, drawn at 55.5.
  const double gapY = std::floor((rows[0] + heights[1] + rows[1]) / 2) + 0.5;  // between the rows
  const double start = labelX - 7, splitX = labelX - 4.5;  // ends short of the label
  // The parallel picture's last wire runs from mergeX to end - 4, so the picture needs about 33
  // pixels to the right of the graph.
  const double mergeX = std::floor(graphRight + 22) + 0.5, end = f.w - 6;
  const bool fourPole = f.index == 3;
  // A wire, doubled for the four-pole filter.
  const auto wire = [&](std::initializer_list<std::pair<double, double>> points) {
    if (!fourPole) {
      Wire(cr, points);
      return;
    }
    // Only y is shifted, so doubling works for horizontal wires; the two copies of a vertical
    // segment would lie on each other. The wires passed to this lambda are horizontal.
    for (double d : {-2.0, 2.0}) {
      bool first = true;
      for (auto [x, y] : points) {
        if (first)
          cairo_move_to(cr, x, y + d);
        else
          cairo_line_to(cr, x, y + d);
        first = false;
      }
      Stroke(cr, kDiagram, 1);
    }
  };
  // The arrow's box ends at `tip`. Wires leading to it stop at tip - 3 or tip - 4, a little inside
  // the 5-pixel box, so no gap shows.
  const auto into = [&](double tip, double y) { Arrow(cr, {tip - 5, y - 3, 5, 6}, 'r', kDiagram); };
  const auto dot = [&](double x, double y) {
    cairo_arc(cr, x, y, 1.8, 0, 2 * M_PI);
    SetColour(cr, kDiagram);
    cairo_fill(cr);
  };
  // Filter r from its drop-down into its graph.
  const auto chain = [&](int r) {
    wire({{typeRight + 1, rowY[r]}, {graphX - 4, rowY[r]}});
    into(graphX - 1, rowY[r]);
  };
  // The input lead of A is common to all routings and stays single even for the four-pole filter.
  Wire(cr, {{start, rowY[0]}, {labelX - 1.5, rowY[0]}});
  dot(start, rowY[0]);
  chain(0);
  switch (f.index) {
    case 1:  // serial: A's output into B's input
      // Leaves A's graph, drops at mergeX into the gap between the rows, runs back left along gapY
      // and goes down at splitX to B's label. The detour keeps the wire off the controls.
      Wire(cr, {{graphRight + 1, outY[0]}, {mergeX, outY[0]}, {mergeX, gapY}, {splitX, gapY}, {splitX, rowY[1]},
                {labelX - 1.5, rowY[1]}});
      chain(1);
      Wire(cr, {{graphRight + 1, outY[1]}, {end - 4, outY[1]}});
      into(end, outY[1]);
      break;
    case 2: {  // parallel: both fed from the input, their outputs mixed
      const double mixY = std::floor((outY[0] + outY[1]) / 2) + 0.5;
      Wire(cr, {{splitX, rowY[0]}, {splitX, rowY[1]}, {labelX - 1.5, rowY[1]}});
      dot(splitX, rowY[0]);
      chain(1);
      // One bracket-shaped path joins both outputs; the mixed signal leaves from its middle, at
      // mixY.
      Wire(cr, {{graphRight + 1, outY[0]}, {mergeX, outY[0]}, {mergeX, outY[1]}, {graphRight + 1, outY[1]}});
      Wire(cr, {{mergeX, mixY}, {end - 4, mixY}});
      dot(mergeX, mixY);
      into(end, mixY);
      break;
    }
    default:  // single, or the four-pole filter: A alone
      wire({{graphRight + 1, outY[0]}, {end - 4, outY[0]}});
      into(end, outY[0]);
      break;
  }
}

}  // namespace

// The label chooses the fill by exact, case-sensitive match, so a renamed label falls back to
// kBadge. The label groups do not overlap, so the order of the tests does not matter.
void PaintBadge(Frame& f) {
  std::string label = f.Label();
  Colour fill = kBadge;
  if (label == "MUT") fill = pal::kWarning;
  if (label == "OFF" || label == "Off" || label == "-") fill = Rgb(0x6A717B);
  if (label == "EXT" || label == "EX2" || label == "ARP" || label == "SMP" || label == "SEQ") fill = pal::kAccent;
  Fill(f.cr, f.Bounds(), fill, 2);
  // Badges asking for pixel letters get them where every letter has one and the label fits.
  if (f.entry.Option("text") == "pixel" && DrawPixelText(f.cr, f.w, f.h, label, kBadgeText)) return;
  double size = f.h >= 12 ? 7.5 : 6.5;
  // Four or more characters in a badge under 30 pixels wide take the small size, even where the
  // height allows the larger one.
  if (label.size() >= 4 && f.w < 30) size = 6.5;
  f.text.DrawInBox(f.cr, 0, 0, f.w, f.h, label, {FontFace::Bold, size, kBadgeText});
}

void PaintLed(Frame& f) {
  cairo_t* cr = f.cr;
  // The rim drawn at r + 1 is exactly half the width and touches the frame's sides. The radius
  // ignores the height, so a frame lower than it is wide would cut the LED.
  double cx = f.w / 2, cy = f.h / 2, r = f.w / 2 - 1;
  cairo_arc(cr, cx, cy, r + 1, 0, 2 * M_PI);
  SetColour(cr, pal::kShadow);
  cairo_fill(cr);
  if (f.index == 1) {
    RadialGradient(cr, cx, cy, r, Rgb(0xE6EAFF), pal::kAccentBright);
  } else {
    RadialGradient(cr, cx, cy, r, Rgb(0x3A3F52), Rgb(0x1E2130));
  }
}

void PaintLogo(Frame& f) {
  bool lit = f.index == 1;
  Colour c = lit ? pal::kAccentBright : Rgb(0x4A505A);
  if (lit) Fill(f.cr, f.Bounds(), WithAlpha(pal::kAccent, 0.18), 4);
  Outline(f.cr, f.Bounds(), WithAlpha(c, lit ? 0.9 : 0.6), 4);
  f.text.DrawInBox(f.cr, 0, 0, f.w, f.h, f.Label(), {FontFace::Bold, 14, c});
}

void PaintMidi(Frame& f) {
  // Frame 0 dark, frames 1 to 4 brighter with the MIDI activity, frame 5 the disabled look.
  cairo_t* cr = f.cr;
  // The disabled look follows the entry's frame count, but the level is divided by a fixed 4. With
  // six frames, frame 1 gives 0.25 and frame 4 gives 1; a different count needs both adapted.
  bool disabled = f.index == f.entry.frames - 1;
  double level = disabled ? 0 : f.index / 4.0;
  Colour face = Mix(pal::kFace, pal::kAccent, 0.85 * level);
  Colour text = disabled ? Rgb(0x5C626B) : Mix(Rgb(0xA4AAB2), pal::kLabelBright, level);
  Fill(cr, f.Bounds(), disabled ? Rgb(0x4A505A) : (level > 0 ? pal::kAccentBright : pal::kShadow), 2);
  VerticalGradient(cr, f.Bounds().Inset(1), disabled ? Rgb(0x383D45) : Mix(face, Rgb(0xFFFFFF), 0.12 * level),
                   disabled ? Rgb(0x30343B) : face, 1);
  double size = f.h >= 14 ? 9 : 8;
  f.text.DrawInBox(cr, 0, 0, f.w, f.h, f.Label(), {FontFace::Bold, size, text});
}

// Any direction other than "up", including a missing option, points down.
void PaintArrowhead(Frame& f) {
  char dir = f.entry.Option("direction") == "up" ? 'u' : 'd';
  Arrow(f.cr, f.Bounds(), dir, pal::kWarning);
}

void PaintFilterRouting(Frame& f) {
  if (f.entry.Option("rows").empty())
    PaintRoutingMini(f);
  else
    PaintRoutingWires(f);
}

void PaintFilterType(Frame& f) {
  cairo_t* cr = f.cr;
  double w = f.w, h = f.h;
  Fill(cr, f.Bounds(), Rgb(0xF3F5F7), 2);
  Outline(cr, f.Bounds(), pal::kBodyLine, 2);
  double top = 3, bottom = h - 3;
  // The high pass starts at the bottom, the others at the top. The band pass moves again before
  // drawing, which replaces this start.
  cairo_move_to(cr, 2, f.index == 1 ? bottom : top);
  switch (f.index) {
    case 0:  // low pass
      cairo_line_to(cr, w * 0.5, top);
      // Both control points share one x, each at the height of its own end, so the slope leaves
      // and arrives horizontally.
      cairo_curve_to(cr, w * 0.65, top, w * 0.65, bottom, w - 2, bottom);
      break;
    case 1:  // high pass
      cairo_curve_to(cr, w * 0.35, bottom, w * 0.35, top, w * 0.5, top);
      cairo_line_to(cr, w - 2, top);
      break;
    case 2:  // band pass
      cairo_move_to(cr, 2, bottom);
      cairo_curve_to(cr, w * 0.4, bottom, w * 0.4, top, w * 0.5, top);
      cairo_curve_to(cr, w * 0.6, top, w * 0.6, bottom, w - 2, bottom);
      break;
    default:  // band reject
      cairo_line_to(cr, w * 0.35, top);
      cairo_curve_to(cr, w * 0.45, top, w * 0.45, bottom, w * 0.5, bottom);
      cairo_curve_to(cr, w * 0.55, bottom, w * 0.55, top, w * 0.65, top);
      cairo_line_to(cr, w - 2, top);
      break;
  }
  Stroke(cr, pal::kAccent, 1.3);
}

void PaintLfo(Frame& f) {
  cairo_t* cr = f.cr;
  Fill(cr, f.Bounds(), pal::kBodyLine, 2);
  Fill(cr, f.Bounds().Inset(1), Rgb(0xF3F5F7), 1);
  // The amplitude leaves 4 pixels above and below a full swing. Screen y grows downwards, hence cy
  // - amp * v.
  double x0 = 3, x1 = f.w - 3, cy = f.h / 2, amp = f.h / 2 - 4;
  HLine(cr, x0, x1, std::floor(cy), Rgb(0xD9DEE4));
  // These waves, and the square at index 2, jump between levels. Other waves are joined point to
  // point, so a new stepped wave must be added here or its edges will slant.
  bool stepped = f.index >= 8 && f.index <= 11;
  bool sampleHold = f.index >= 12 && f.index <= 14;
  int samples = 160;
  double prev = 0;
  for (int i = 0; i <= samples; ++i) {
    double t = static_cast<double>(i) / samples;
    double v = LfoValue(f.index, t);
    double x = x0 + (x1 - x0) * t, y = cy - amp * v;
    // The first point only starts the path, as `prev` holds no sample yet. At a jump the line
    // first runs level to the new x and then goes straight up or down, instead of sloping across
    // one sample.
    if (i == 0)
      cairo_move_to(cr, x, y);
    else if ((stepped || sampleHold || f.index == 2) && std::abs(v - prev) > 1e-6) {
      cairo_line_to(cr, x, cy - amp * prev);  // a vertical step
      cairo_line_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
    prev = v;
  }
  Stroke(cr, pal::kAccent, 1.3);
}

void PaintAmsMixer(Frame& f) {
  cairo_t* cr = f.cr;
  double cy = std::floor(f.h / 2) + 0.5;
  TextStyle io{FontFace::Bold, 8, pal::kInkDim};
  f.text.DrawInBox(cr, 0, 4, 10, 10, "A", io);
  f.text.DrawInBox(cr, 0, f.h - 14, 10, 10, "B", io);
  f.text.DrawInBox(cr, f.w - 18, cy - 6, 18, 12, "Out", io);
  Box block{36, 5, 76, f.h - 10};
  // The leads of A and B turn at x = 24 and enter the block 5 pixels above and below its middle,
  // so they stay apart.
  Wire(cr, {{11, 9.5}, {24, 9.5}, {24, cy - 5}, {block.x, cy - 5}});
  Wire(cr, {{11, f.h - 8.5}, {24, f.h - 8.5}, {24, cy + 5}, {block.x, cy + 5}});
  Wire(cr, {{block.x + block.w, cy}, {f.w - 20, cy}});
  // Drawn last so that it covers the wires' round caps at its edges.
  Block(cr, f.text, block, f.Label(), 8.5);
}

void PaintFxSource(Frame& f) {
  std::vector<std::string> labels = f.entry.Labels();
  std::vector<double> at = Numbers(f.entry.Option("at"));
  TextStyle style{FontFace::Bold, 7.5, pal::kInk};
  // Labels and positions are paired by index, and surplus entries of either list are ignored.
  for (size_t i = 0; i < labels.size() && i < at.size(); ++i) {
    int width = f.text.Measure(labels[i], style);
    // `at` gives the centre of a label, with 2 pixels of padding on each side: a 20-pixel label at
    // 50 gets a box from 38 to 62.
    double bx = std::round(at[i] - width / 2.0 - 2);
    Fill(f.cr, {bx, 1, width + 4.0, f.h - 1}, Rgb(0xE9EDF1), 2);
    Outline(f.cr, {bx, 1, width + 4.0, f.h - 1}, Rgb(0x6E7782), 2);
    f.text.DrawInBox(f.cr, bx, 1, width + 4, f.h - 1, labels[i], style);
  }
}

void PaintFxArrow(Frame& f) {
  cairo_t* cr = f.cr;
  std::string hex = f.entry.Option("colour", "000000");
  // The option must be hexadecimal digits; std::stoul throws on text such as "red" or "#FF0000".
  Colour c = Rgb(static_cast<uint32_t>(std::stoul(hex, nullptr, 16)));
  // The picture is a strip of four equal cells. At a height of 32 the right arrow fills 0 to 8,
  // the left arrow 8 to 16, 16 to 24 stays empty and the disc is centred at 28.
  double q = f.h / 4;
  Arrow(cr, {0, 0, f.w, q}, 'r', c);       // lane end
  Arrow(cr, {0, q, f.w, q}, 'l', c);       // chain arrival
  cairo_arc(cr, f.w / 2, 3 * q + q / 2, std::min(f.w, q) / 2 - 0.2, 0, 2 * M_PI);  // junction
  SetColour(cr, c);
  cairo_fill(cr);
}

void PaintMfxLine(Frame& f) {
  cairo_t* cr = f.cr;
  Fill(cr, f.Bounds(), WithAlpha(pal::kInk, 0.22), 3);
  double dash[] = {3, 2};
  // Set before Stroke, which leaves the dash alone, and cleared afterwards so that later strokes
  // on this context are solid.
  cairo_set_dash(cr, dash, 2, 0);
  RoundedRect(cr, f.Bounds().Inset(0.5), 3);
  Stroke(cr, pal::kInkDim, 1);
  cairo_set_dash(cr, nullptr, 0, 0);
  f.text.DrawInBox(cr, 0, 0, f.w, f.h, "MFX1 uses this slot", {FontFace::Bold, 8, pal::kInk});
}

void PaintChainArrow(Frame& f) {
  cairo_t* cr = f.cr;
  double cx = std::floor(f.w / 2) + 0.5;
  cairo_move_to(cr, cx, 0);
  // The shaft ends one pixel inside the arrow's box, which starts at f.h - 6, so the two join.
  cairo_line_to(cr, cx, f.h - 5);
  Stroke(cr, kDiagram, 1.3);
  Arrow(cr, {cx - 4, f.h - 6, 8, 6}, 'd', kDiagram);
}

void PaintPointLabel(Frame& f) {
  double size = f.h >= 9 ? 7.5 : 5.5;
  f.text.DrawInBox(f.cr, 0, 0, f.w, f.h, f.Label(), {FontFace::Bold, size, Rgb(0xFFFFFF)});
}

void PaintVeloScale(Frame& f) {
  cairo_t* cr = f.cr;
  bool vertical = f.entry.Option("axis") == "vertical";
  TextStyle style{FontFace::Regular, 7, pal::kInkDim};
  const int marks[] = {1, 32, 64, 96, 127};
  if (vertical) {
    // Matches a 175-pixel graph placed 14 pixels below the scale's top.
    double top = 14, h = 175;
    VLine(cr, f.w - 2, top, top + h, pal::kInkDim);
    for (int v : marks) {
      // Dividing by 127 puts the top value exactly at the graph's top: 127 lands on 14, and 64 on
      // floor(189 - 88.2) = 100.
      double y = std::floor(top + h - h * v / 127.0);
      HLine(cr, f.w - 5, f.w - 1, y, pal::kInkDim);
      f.text.Draw(cr, 1, y + 3, std::to_string(v), style);
    }
    return;
  }
  HLine(cr, 0, f.w, 1, pal::kInkDim);
  // Here each of the 128 values has its own column, so the width is divided by 128, unlike the
  // vertical scale.
  for (int v = 0; v <= 127; v += 8) VLine(cr, std::floor(f.w * v / 128.0), 1, 3, pal::kInkDim);
  for (int v : marks) {
    double x = std::floor(f.w * v / 128.0);
    VLine(cr, x, 1, 5, pal::kInk);
    std::string s = std::to_string(v);
    int tw = f.text.Measure(s, style);
    // Centres the number on its mark but keeps it inside the picture: at width 256, mark 127 is at
    // 254, and a 12-pixel text moves from 248 to 244. The picture must be at least as wide as the
    // text, since std::clamp needs low <= high.
    double tx = std::clamp(x - tw / 2.0, 0.0, f.w - tw);
    f.text.Draw(cr, tx, f.h - 2, s, style);
  }
}

void PaintNumbers(Frame& f) {
  int pitch = f.entry.IntOption("pitch", 14), count = f.entry.IntOption("count", 16);
  TextStyle style{FontFace::Bold, 7.5, pal::kInk};
  // The 2 pixels taken off are the gap between cells; the defaults need 16 * 14 - 2 = 222 pixels
  // of width.
  double cell = pitch - 2;
  for (int i = 0; i < count; ++i)
    f.text.DrawInBox(f.cr, i * pitch, 0, cell, f.h, std::to_string(i + 1), style);
}

// Counts down from 12 in the top row to 1 at the bottom; at the default pitch the rows take 12 * 7
// - 1 = 83 pixels.
void PaintToneNumbers(Frame& f) {
  int pitch = f.entry.IntOption("pitch", 7);
  TextStyle style{FontFace::Regular, 6, pal::kInk, 0.62};
  for (int i = 0; i < 12; ++i)
    f.text.DrawInBox(f.cr, 0, i * pitch, f.w, pitch - 1, std::to_string(12 - i), style, Align::Right);
}

void PaintSlotNumbers(Frame& f) {
  bool line = f.entry.IntOption("line", 0) != 0;
  TextStyle style{FontFace::Bold, 8, pal::kLabelBright};
  for (int i = 0; i < 4; ++i) {
    Box b{0, i * 18.0, 11, 13};
    Fill(f.cr, b, kBadge, 2);
    f.text.DrawInBox(f.cr, b.x, b.y, b.w, b.h, std::to_string(i + 1), style);
  }
  // Runs along the right side of the boxes, from about the middle of the first (6.5) to the middle
  // of the last (54 + 6.5 = 60.5). It must follow any change to the 18-pixel pitch or the box
  // size.
  if (line) VLine(f.cr, 11, 6, 61, kBadge);
}

}  // namespace plimb2::skin
