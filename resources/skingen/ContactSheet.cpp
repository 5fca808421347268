/*
 * Loads every image and plans its tile, assigns positions, and only then creates the sheet,
 * because its height depends on the layout. The tiles, images and places run parallel to the
 * manifest's entries and share one index. A tile keeps a pointer to its entry, so the manifest
 * must stay unchanged until drawing ends. Pixels go from straight alpha to cairo's premultiplied
 * form for drawing, and back to RGBA for the final PNG.
 */
#include "resources/skingen/ContactSheet.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "resources/PngIo.h"
#include "resources/skingen/Canvas.h"
#include "resources/skingen/Preview.h"

namespace plimb2::skin {
namespace {

constexpr int kSheetWidth = 1800;
constexpr int kMargin = 10;
constexpr int kLabelHeight = 16;
constexpr int kMaxColumnHeight = 300;
constexpr int kFontScale = 3;

// The caller owns the returned surface and must destroy it.
cairo_surface_t* ToSurface(const RgbaImage& img) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height);
  cairo_surface_flush(s);
  uint8_t* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < img.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* p = img.At(x, y);
      uint32_t a = p[3];
      // cairo wants colour multiplied by alpha, here rounded to nearest: 200 at alpha 128 gives
      // (25600 + 127) / 255 = 100. The result can't exceed alpha, as premultiplied pixels require.
      auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
      row[x] = (a << 24) | (pm(p[0]) << 16) | (pm(p[1]) << 8) | pm(p[2]);
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

// How an entry is laid out on the sheet: frames in a grid of columns, at a scale.
struct Tile {
  const ManifestEntry* entry;
  int perColumn = 1, columns = 1, scale = 1, gap = 0;
  int frameW = 0, frameH = 0;
  int width = 0, height = 0;  // of the picture, without the label
};

Tile Plan(const ManifestEntry& e) {
  Tile t{&e};
  ImageSize size = SizeOf(e);
  if (e.kind == "font") {
    t.frameW = e.frameWidth;
    t.frameH = e.frameHeight;
    t.perColumn = 8;
    t.columns = 16;
    t.scale = kFontScale;
    t.gap = 2;
  } else if (e.layout == Layout::Vertical && e.frames > 1 && size.height > kMaxColumnHeight) {
    t.frameW = e.frameWidth;
    t.frameH = e.frameHeight;
    t.gap = 2;
    // Frames 40 high give 300 / 42 = 7 to a column, so 20 frames need (20 + 6) / 7 = 3 columns; a
    // frame taller than the limit still gets a column of its own.
    t.perColumn = std::max(1, kMaxColumnHeight / (e.frameHeight + t.gap));
    t.columns = (e.frames + t.perColumn - 1) / t.perColumn;
  } else {
    t.frameW = size.width;
    t.frameH = size.height;
  }
  // Small images twice as large, so that their pixels can be judged.
  if (e.kind != "font" && t.frameW * t.columns <= 60 && t.frameH * t.perColumn <= 160) t.scale = 2;
  // The scale must be final by here, but the gap is not scaled: 16 font columns of 8 pixels at
  // scale 3 take 16 * (24 + 2) = 416.
  t.width = t.columns * (t.frameW * t.scale + t.gap);
  t.height = t.perColumn * (t.frameH * t.scale + t.gap);
  return t;
}

void DrawTile(cairo_t* cr, const Tile& t, cairo_surface_t* img, double x, double y, TextRenderer& text) {
  const ManifestEntry& e = *t.entry;
  ImageSize size = SizeOf(e);
  std::string caption = e.name + "  " + std::to_string(size.width) + "x" + std::to_string(size.height);
  if (e.frames > 1) caption += "  " + std::to_string(e.frames) + (e.layout == Layout::TabSheet ? " tabs" : " frames");
  text.Draw(cr, x, y + 11, caption, {FontFace::Bold, 10, Rgb(0x1A1C20)});
  double top = y + kLabelHeight;
  Colour backdrop = e.kind == "font" ? Rgb(0x30343B) : Rgb(0x8A9098);
  Fill(cr, {x, top, static_cast<double>(t.width), static_cast<double>(t.height)}, backdrop);
  // A single cell shows the picture unsplit, even if it has several frames, so it is drawn once
  // from its top.
  bool whole = t.columns == 1 && t.perColumn == 1;
  int frames = whole ? 1 : (e.kind == "font" ? 128 : e.frames);
  for (int i = 0; i < frames; ++i) {
    // Glyphs run along rows (code 65 is column 1, row 4); frames run down columns (frame 9 at 7
    // per column is column 1, row 2).
    int col = e.kind == "font" ? i % 16 : i / t.perColumn;
    int row = e.kind == "font" ? i / 16 : i % t.perColumn;
    double fx = x + col * (t.frameW * t.scale + t.gap), fy = top + row * (t.frameH * t.scale + t.gap);
    cairo_save(cr);
    cairo_rectangle(cr, fx, fy, t.frameW * t.scale, t.frameH * t.scale);
    cairo_clip(cr);
    cairo_translate(cr, fx, fy);
    cairo_scale(cr, t.scale, t.scale);
    // The strip is shifted up by i frames, in unscaled image pixels, and the clip hides its other
    // frames.
    cairo_set_source_surface(cr, img, 0, whole ? 0 : -static_cast<double>(i) * t.frameH);
    // The filter belongs to the current source, so it must be set after it; nearest keeps enlarged
    // pixels sharp.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
  }
}

}  // namespace

bool WriteContactSheet(const Manifest& m, const std::string& dir, TextRenderer& text,
                       const std::string& sheetPath, std::string* error) {
  std::vector<Tile> tiles;
  std::vector<RgbaImage> images;
  for (const ManifestEntry& e : m.entries) {
    RgbaImage img;
    if (!ReadPng(dir + "/" + e.name + ".png", &img, error)) return false;
    images.push_back(std::move(img));
    tiles.push_back(Plan(e));
  }
  RgbaImage preview;
  if (!RenderPreviews(m, dir, &preview, error)) return false;
  // Shelf layout under the previews: tiles left to right, a new shelf when the row is full.
  struct Place {
    double x, y;
  };
  std::vector<Place> places;
  const double previewTop = kMargin + kLabelHeight;
  double x = kMargin, y = previewTop + preview.height + kMargin, shelf = 0;
  for (const Tile& t : tiles) {
    // The 90 is an allowance for the size and frame count that DrawTile adds after the name.
    double w = std::max<double>(t.width, text.Measure(t.entry->name, {FontFace::Bold, 10}) + 90);
    double h = t.height + kLabelHeight;
    // The second test keeps a tile wider than the sheet on the empty shelf it already starts,
    // where wrapping would not help.
    if (x + w > kSheetWidth - kMargin && x > kMargin) {
      x = kMargin;
      y += shelf + kMargin;
      shelf = 0;
    }
    places.push_back({x, y});
    x += w + kMargin;
    shelf = std::max(shelf, h);
  }
  // The last shelf was never added to y, so its height goes in here.
  int height = static_cast<int>(y + shelf + kMargin);
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSheetWidth, height);
  cairo_t* cr = cairo_create(sheet);
  // An opaque base keeps every sheet pixel opaque, so premultiplied and straight colours are equal
  // when copied out below.
  Fill(cr, {0, 0, static_cast<double>(kSheetWidth), static_cast<double>(height)}, Rgb(0xE4E6E9));
  text.Draw(cr, kMargin, kMargin + 11,
            "Previews: the front panel with a program page, and a dialog with a value selector over it "
            "(composed from the images below at the editor's positions, text in the bitmap fonts)",
            {FontFace::Bold, 10, Rgb(0x1A1C20)});
  {
    cairo_surface_t* img = ToSurface(preview);
    cairo_set_source_surface(cr, img, kMargin, previewTop);
    cairo_paint(cr);
    cairo_surface_destroy(img);
  }
  for (size_t i = 0; i < tiles.size(); ++i) {
    cairo_surface_t* img = ToSurface(images[i]);
    DrawTile(cr, tiles[i], img, places[i].x, places[i].y, text);
    cairo_surface_destroy(img);
  }
  cairo_destroy(cr);
  RgbaImage out;
  {
    cairo_surface_flush(sheet);
    out = RgbaImage(kSheetWidth, height);
    const uint8_t* data = cairo_image_surface_get_data(sheet);
    int stride = cairo_image_surface_get_stride(sheet);
    for (int yy = 0; yy < height; ++yy) {
      const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(yy) * stride);
      for (int xx = 0; xx < kSheetWidth; ++xx) {
        uint8_t* o = out.At(xx, yy);
        o[0] = (row[xx] >> 16) & 0xFF;  // the sheet is opaque
        o[1] = (row[xx] >> 8) & 0xFF;
        o[2] = row[xx] & 0xFF;
        o[3] = 255;
      }
    }
  }
  cairo_surface_destroy(sheet);
  return WritePng(sheetPath, out, error);
}

}  // namespace plimb2::skin
