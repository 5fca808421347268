/*
 * Renders glyphs with FreeType and blends them straight into the pixels of a Cairo image surface.
 * RenderGlyph is the base of the rest: Measure sums its advances, Draw places its coverage along a
 * pen, and DrawInBox splits text into lines, measures each and hands it to Draw. The two faces are
 * shared state that each glyph request resizes, and Open must succeed before anything is rendered.
 */
#include "resources/skingen/Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <sstream>

namespace plimb2::skin {
namespace {

// FreeType takes sizes in 1/64 units, and at 72 dpi a point is a pixel, so 10.5 pixels becomes
// 672. The matrix is 16.16 fixed point and scales x only. Both settings stay on the face, so they
// are set again before each glyph.
void SetSize(FT_Face face, double pixelSize, double xScale) {
  FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(pixelSize * 64)), 72, 72);
  FT_Matrix m;
  m.xx = static_cast<FT_Fixed>(std::lround(xScale * 65536));
  m.xy = 0;
  m.yx = 0;
  m.yy = 0x10000;
  FT_Set_Transform(face, &m, nullptr);
}

// A newline at the end adds no extra line, while a blank line in the middle is kept. Empty text
// still yields one line, so the line count minus one in DrawInBox cannot wrap.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  if (lines.empty()) lines.push_back("");
  return lines;
}

// Premultiplied "over" of one coverage value in a colour onto an ARGB32 pixel.
void Blend(uint32_t* px, uint8_t coverage, const Colour& c) {
  // The pixel's channels are already multiplied by alpha but the colour's are not, hence c.r * a
  // below. Opaque white at coverage 51 over a clear pixel gives 0x33333333.
  double a = coverage / 255.0 * c.a;
  if (a <= 0) return;
  uint32_t d = *px;
  double da = ((d >> 24) & 0xFF) / 255.0, dr = ((d >> 16) & 0xFF) / 255.0,
         dg = ((d >> 8) & 0xFF) / 255.0, db = (d & 0xFF) / 255.0;
  double oa = a + da * (1 - a), orr = c.r * a + dr * (1 - a), og = c.g * a + dg * (1 - a),
         ob = c.b * a + db * (1 - a);
  auto q = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  *px = (q(oa) << 24) | (q(orr) << 16) | (q(og) << 8) | q(ob);
}

}  // namespace

// The faces go before the library that owns them. The null checks cover an Open that failed
// halfway or was not called.
TextRenderer::~TextRenderer() {
  if (regular_) FT_Done_Face(regular_);
  if (bold_) FT_Done_Face(bold_);
  if (library_) FT_Done_FreeType(library_);
}

bool TextRenderer::Open(const std::string& regularPath, const std::string& boldPath,
                        std::string* error) {
  if (FT_Init_FreeType(&library_) != 0) {
    *error = "FreeType did not start";
    return false;
  }
  if (FT_New_Face(library_, regularPath.c_str(), 0, &regular_) != 0) {
    *error = "cannot load the font " + regularPath;
    return false;
  }
  if (FT_New_Face(library_, boldPath.c_str(), 0, &bold_) != 0) {
    *error = "cannot load the font " + boldPath;
    return false;
  }
  return true;
}

bool TextRenderer::RenderGlyph(FontFace f, double pixelSize, uint32_t code, double xScale,
                               GlyphBitmap* out) {
  FT_Face face = Face(f);
  SetSize(face, pixelSize, xScale);
  if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return false;
  // The glyph slot is reused by the next load on this face, so the bitmap is copied out below.
  FT_GlyphSlot g = face->glyph;
  const FT_Bitmap& b = g->bitmap;
  // A blank glyph such as a space has no rows; it passes and still delivers its advance.
  if (b.pixel_mode != FT_PIXEL_MODE_GRAY && b.rows > 0) return false;
  out->width = static_cast<int>(b.width);
  out->height = static_cast<int>(b.rows);
  out->left = g->bitmap_left;
  out->top = g->bitmap_top;
  // Rounds 1/64 units to whole pixels: 416 (6.5 pixels) becomes 448 >> 6 = 7.
  out->advance = static_cast<int>((g->advance.x + 32) >> 6);
  out->coverage.assign(static_cast<size_t>(out->width) * out->height, 0);
  for (int y = 0; y < out->height; ++y)
    for (int x = 0; x < out->width; ++x)
      out->coverage[static_cast<size_t>(y) * out->width + x] = b.buffer[y * b.pitch + x];
  return true;
}

// Adds the same rounded advances that move the pen in Draw, and skips the same failing glyphs, so
// measured and drawn widths agree. Each byte is taken as one character code, 0 to 255.
int TextRenderer::Measure(const std::string& text, const TextStyle& style) {
  int width = 0;
  GlyphBitmap g;
  for (unsigned char c : text)
    if (RenderGlyph(style.face, style.pixelSize, c, style.condense, &g)) width += g.advance;
  return width;
}

void TextRenderer::Draw(cairo_t* cr, double x, double baseline, const std::string& text,
                        const TextStyle& style) {
  cairo_surface_t* target = cairo_get_target(cr);
  // Pixels are written directly, so any other kind of surface gets no text.
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return;
  double ox = x, oy = baseline;
  cairo_user_to_device(cr, &ox, &oy);
  double cx0, cy0, cx1, cy1;
  // The clip comes back in user coordinates as a bounding box; its corners are moved to device
  // pixels to match the pen.
  cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
  cairo_user_to_device(cr, &cx0, &cy0);
  cairo_user_to_device(cr, &cx1, &cy1);
  cairo_surface_flush(target);
  uint8_t* data = cairo_image_surface_get_data(target);
  int stride = cairo_image_surface_get_stride(target);
  int sw = cairo_image_surface_get_width(target), sh = cairo_image_surface_get_height(target);
  // Rounded outwards to whole pixels, then limited to the surface, which keeps the writes below
  // inside its memory.
  int clipX0 = std::max(0, static_cast<int>(std::floor(cx0))), clipY0 = std::max(0, static_cast<int>(std::floor(cy0)));
  int clipX1 = std::min(sw, static_cast<int>(std::ceil(cx1))), clipY1 = std::min(sh, static_cast<int>(std::ceil(cy1)));
  int pen = static_cast<int>(std::lround(ox));
  int base = static_cast<int>(std::lround(oy));
  GlyphBitmap g;
  for (unsigned char c : text) {
    if (!RenderGlyph(style.face, style.pixelSize, c, style.condense, &g)) continue;
    for (int gy = 0; gy < g.height; ++gy) {
      // With the baseline at 20 and top = 8, the first glyph row lands on 12.
      int py = base - g.top + gy;
      if (py < clipY0 || py >= clipY1) continue;
      auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(py) * stride);
      for (int gx = 0; gx < g.width; ++gx) {
        int px = pen + g.left + gx;
        if (px < clipX0 || px >= clipX1) continue;
        Blend(&row[px], g.coverage[static_cast<size_t>(gy) * g.width + gx], style.colour);
      }
    }
    pen += g.advance;
  }
  // Tells Cairo that the pixels changed behind its back, the counterpart of the flush above.
  cairo_surface_mark_dirty(target);
}

void TextRenderer::DrawInBox(cairo_t* cr, double x, double y, double w, double h,
                             const std::string& text, const TextStyle& style, Align align) {
  std::vector<std::string> lines = SplitLines(text);
  // Cap height of DejaVu is about 0.73 em; lines are 1.15 em apart.
  double cap = style.pixelSize * 0.73, lineGap = std::round(style.pixelSize * 1.15);
  // Two lines at size 10 take 7.3 + 12 = 19.3 pixels; in a box 30 high the first baseline falls at
  // y + round(12.65) = y + 13, the second at y + 25.
  double blockHeight = cap + lineGap * (lines.size() - 1);
  double baseline = y + std::round((h - blockHeight) / 2 + cap);
  for (const std::string& line : lines) {
    int width = Measure(line, style);
    double lx = x;
    // Text wider than the box sticks out on both sides: w = 20 and width = 25 give x - 3.
    if (align == Align::Centre) lx = x + std::floor((w - width) / 2.0);
    if (align == Align::Right) lx = x + w - width;
    Draw(cr, lx, baseline, line, style);
    baseline += lineGap;
  }
}

}  // namespace plimb2::skin
