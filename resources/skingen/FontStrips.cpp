#include "resources/skingen/FontStrips.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace plimb2::skin {
namespace {

// Coverage of one cell: width x height bytes.
struct Coverage {
  int width = 0, height = 0;
  std::vector<uint8_t> a;
  Coverage(int w, int h) : width(w), height(h), a(static_cast<size_t>(w) * h, 0) {}
  uint8_t& At(int x, int y) { return a[static_cast<size_t>(y) * width + x]; }
};

// Places a rendered glyph with its pen at x on the font's baseline; nothing lands right of the
// first `room` columns.
void Place(const GlyphBitmap& g, int x, int baseline, int room, Coverage* cell) {
  for (int gy = 0; gy < g.height; ++gy) {
    int y = baseline - g.top + gy;
    if (y < 0 || y >= cell->height) continue;
    for (int gx = 0; gx < g.width; ++gx) {
      int cx = x + gx;
      if (cx < 0 || cx >= room || cx >= cell->width) continue;
      cell->At(cx, y) = std::max(cell->At(cx, y), g.coverage[static_cast<size_t>(gy) * g.width + gx]);
    }
  }
}

// Columns [first, last] that carry ink; first > last when none.
void InkColumns(const GlyphBitmap& g, int* first, int* last) {
  *first = g.width;
  *last = -1;
  for (int x = 0; x < g.width; ++x)
    for (int y = 0; y < g.height; ++y)
      if (g.coverage[static_cast<size_t>(y) * g.width + x] > 24) {
        *first = std::min(*first, x);
        *last = std::max(*last, x);
      }
}

// A text glyph fitted into `room` columns: condensed when its ink is wider.
bool TextGlyph(TextRenderer& text, const BitmapFontSpec& font, int code, int room, Coverage* cell) {
  GlyphBitmap g;
  double scale = 1.0;
  for (int attempt = 0; attempt < 6; ++attempt) {
    if (!text.RenderGlyph(font.face, font.pixelSize, static_cast<uint32_t>(code), scale, &g)) return false;
    int first, last;
    InkColumns(g, &first, &last);
    if (last < first) return true;  // no ink
    int ink = last - first + 1;
    if (ink <= room) {
      // Left-aligned: keep the glyph's own bearing when it fits, never left of column 0.
      int x = std::clamp(g.left + first, 0, room - ink) - first;
      // A glyph that would mostly fall below the cell (an underscore) moves up into it.
      int baseline = font.baseline;
      int below = baseline - g.top + g.height - cell->height;
      if (below > 0 && 2 * below >= g.height) baseline -= below;
      Place(g, x, baseline, room, cell);
      return true;
    }
    if (room <= 2) {
      // Too narrow to condense: fold the ink columns onto the room (darkest wins), so thin marks
      // such as ':' and '|' stay crisp.
      for (int gy = 0; gy < g.height; ++gy) {
        int y = font.baseline - g.top + gy;
        if (y < 0 || y >= cell->height) continue;
        for (int gx = first; gx <= last; ++gx) {
          int cx = (gx - first) * room / ink;
          cell->At(cx, y) = std::max(cell->At(cx, y), g.coverage[static_cast<size_t>(gy) * g.width + gx]);
        }
      }
      return true;
    }
    scale *= static_cast<double>(room) / (ink + 0.4);
  }
  return false;
}

// Notes from the 32nd (0) to the whole note (5), and a sixteenth rest (6), drawn into the cell.
void MusicGlyph(int which, const BitmapFontSpec& font, int room, Coverage* cell) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, cell->width, cell->height);
  cairo_t* cr = cairo_create(s);
  double h = font.cellHeight;
  double base = std::min<double>(font.baseline + 0.5, h - 1.5);
  double headRx = std::max(1.2, std::min(room * 0.32, h * 0.22));
  double headRy = headRx * 0.78;
  double headX = headRx + 0.4, headY = base - headRy;
  double stemX = headX + headRx - 0.6;
  double stemTop = std::max(0.8, base - h * 0.8);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_set_line_width(cr, std::max(0.9, h / 11));
  if (which == 6) {
    // Rest: a slanted stroke with two hooks.
    double x0 = room * 0.25, x1 = room * 0.8;
    cairo_move_to(cr, x1, stemTop + 0.5);
    cairo_line_to(cr, x0 + 0.5, base);
    cairo_stroke(cr);
    for (int k = 0; k < 2; ++k) {
      double y = stemTop + 1 + k * h * 0.22;
      double x = x1 - k * (x1 - x0) * 0.35;
      cairo_arc(cr, x - headRy * 1.1, y + headRy * 0.4, headRy * 0.9, 0, 2 * M_PI);
      cairo_fill(cr);
    }
  } else {
    cairo_save(cr);
    cairo_translate(cr, headX, headY);
    cairo_rotate(cr, -0.35);
    cairo_scale(cr, headRx, headRy);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    bool hollow = which >= 4;  // half and whole notes
    if (hollow) {
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      cairo_save(cr);
      cairo_translate(cr, headX, headY);
      cairo_rotate(cr, -0.35);
      cairo_scale(cr, headRx * 0.55, headRy * 0.5);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
    }
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    if (which != 5) {  // every note but the whole note has a stem
      cairo_move_to(cr, stemX, headY);
      cairo_line_to(cr, stemX, stemTop);
      cairo_stroke(cr);
    }
    int flags = which <= 2 ? 3 - which : 0;  // 32nd 3, 16th 2, 8th 1
    for (int k = 0; k < flags; ++k) {
      double y = stemTop + k * std::max(1.6, h * 0.18);
      cairo_move_to(cr, stemX, y);
      cairo_line_to(cr, std::min<double>(room - 0.3, stemX + room * 0.45), y + h * 0.2);
      cairo_stroke(cr);
    }
  }
  cairo_destroy(cr);
  cairo_surface_flush(s);
  const uint8_t* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < cell->height; ++y)
    for (int x = 0; x < std::min(room, cell->width); ++x) cell->At(x, y) = data[y * stride + x];
  cairo_surface_destroy(s);
}

// Coverage of thin stems at these sizes is mostly partial; a mild gamma keeps small text dark
// enough to read against light fields.
double Ink(uint8_t coverage) { return std::pow(coverage / 255.0, 0.75); }

// White glyph with alpha; under a shadow font, a black copy one pixel right and down first.
void Compose(const Coverage& cell, bool shadow, int row, RgbaImage* out) {
  for (int y = 0; y < cell.height; ++y)
    for (int x = 0; x < cell.width; ++x) {
      double white = Ink(cell.a[static_cast<size_t>(y) * cell.width + x]);
      double black = 0;
      if (shadow && x > 0 && y > 0) black = Ink(cell.a[static_cast<size_t>(y - 1) * cell.width + (x - 1)]);
      double alpha = white + black * (1 - white);
      uint8_t* p = out->At(x, row * cell.height + y);
      if (alpha <= 0) continue;
      uint8_t level = static_cast<uint8_t>(std::lround(255 * white / alpha));
      p[0] = p[1] = p[2] = level;
      p[3] = static_cast<uint8_t>(std::lround(255 * alpha));
    }
}

}  // namespace

bool RenderFontStrip(const BitmapFontSpec& font, int stripWidth, TextRenderer& text, RgbaImage* out,
                     std::string* error) {
  *out = RgbaImage(stripWidth, 128 * font.cellHeight);
  for (int code = 0; code < 128; ++code) {
    bool music = code >= kFirstNoteCode && code <= kRestCode;
    bool printable = code > 32 && code < 127;
    if (!music && !printable) continue;
    // Ink stays left of the next glyph (one blank column) and, with its shadow, inside the
    // columns that are drawn.
    int room = std::min(font.advance[code] - 1, font.drawWidth[code] - (font.shadow ? 1 : 0));
    room = std::max(1, std::min(room, stripWidth - (font.shadow ? 1 : 0)));
    Coverage cell(stripWidth, font.cellHeight);
    if (music) {
      MusicGlyph(code - kFirstNoteCode, font, room, &cell);
    } else if (!TextGlyph(text, font, code, room, &cell)) {
      *error = std::string(font.name) + ": cannot render code " + std::to_string(code);
      return false;
    }
    Compose(cell, font.shadow, code, out);
  }
  return true;
}

}  // namespace plimb2::skin
