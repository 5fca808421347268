/*
 * Turns manifest entries into RGBA images and stores them as PNG files in one folder. A font entry
 * goes to the strip renderer; other entries are painted on a Cairo image surface, as one sheet or
 * frame by frame, and then converted to straight alpha. WriteSkin works in manifest order, stops
 * at the first failure, and prunes the folder only once the whole manifest has been written.
 */
#include "resources/skingen/SkinWriter.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#include "resources/FontTable.h"
#include "resources/skingen/FontStrips.h"
#include "resources/skingen/Painters.h"

namespace plimb2::skin {
namespace {

// Cairo's premultiplied ARGB32 to straight RGBA.
RgbaImage FromSurface(cairo_surface_t* s) {
  // Cairo may hold back drawing, so flush before the pixels are read directly.
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  const uint8_t* data = cairo_image_surface_get_data(s);
  RgbaImage out(w, h);
  for (int y = 0; y < h; ++y) {
    // Rows lie stride bytes apart, which can be more than 4 * w.
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      uint32_t p = row[x];
      uint32_t a = p >> 24;
      uint8_t* o = out.At(x, y);
      // Skipping clear pixels also keeps the division by a below from dividing by zero.
      if (a == 0) continue;
      // Undoes the premultiplication with a rounded division: c = 64 at a = 128 gives (16320 + 64)
      // / 128 = 128. The cap keeps a channel larger than its alpha from wrapping in the byte.
      auto un = [a](uint32_t c) { return static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
      o[0] = un((p >> 16) & 0xFF);
      o[1] = un((p >> 8) & 0xFF);
      o[2] = un(p & 0xFF);
      o[3] = static_cast<uint8_t>(a);
    }
  }
  return out;
}

}  // namespace

bool RenderEntry(const ManifestEntry& e, TextRenderer& text, RgbaImage* out, std::string* error) {
  if (e.kind == "font") {
    const BitmapFontSpec* font = FindBitmapFont(e.name);
    if (!font) {
      *error = e.name + ": no metrics for this font";
      return false;
    }
    return RenderFontStrip(*font, e.frameWidth, text, out, error);
  }
  Painter painter = PainterFor(e);
  if (!painter.frame && !painter.sheet) {
    *error = e.name + ": nothing draws kind '" + e.kind + "' with style '" + e.Option("style") + "'";
    return false;
  }
  ImageSize size = SizeOf(e);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.width, size.height);
  cairo_t* cr = cairo_create(s);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
  // A sheet painter lays out the whole image itself and wins when both kinds are set.
  if (painter.sheet) {
    painter.sheet(cr, e, text);
  } else {
    for (int i = 0; i < e.frames; ++i) {
      // Save and restore confine the shift and the clip to one frame; without them the offsets
      // would add up and the clips would intersect to nothing.
      cairo_save(cr);
      // With frames 20 wide side by side, frame 3 starts at x = 60.
      double dx = e.layout == Layout::Side ? i * e.frameWidth : 0;
      double dy = e.layout == Layout::Vertical ? i * e.frameHeight : 0;
      cairo_translate(cr, dx, dy);
      cairo_rectangle(cr, 0, 0, e.frameWidth, e.frameHeight);
      cairo_clip(cr);
      Frame f{cr, e, i, static_cast<double>(e.frameWidth), static_cast<double>(e.frameHeight), text};
      painter.frame(f);
      cairo_restore(cr);
    }
  }
  // A Cairo context keeps its first error, so one check after all painting is enough, but it must
  // come before the context is destroyed.
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    *error = e.name + ": " + cairo_status_to_string(status);
    return false;
  }
  *out = FromSurface(s);
  cairo_surface_destroy(s);
  return true;
}

bool WriteSkin(const Manifest& m, TextRenderer& text, const std::string& dir, std::string* error) {
  std::error_code made;
  std::filesystem::create_directories(dir, made);
  if (made) {
    *error = "cannot make " + dir + ": " + made.message();
    return false;
  }
  for (const ManifestEntry& e : m.entries) {
    RgbaImage image;
    if (!RenderEntry(e, text, &image, error)) return false;
    std::string path = dir + "/" + e.name + ".png";
    std::string temp = path + ".part";
    // A failed write leaves an earlier image under the final name untouched.
    if (!WritePng(temp, image, error)) {
      std::remove(temp.c_str());
      return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
      std::remove(temp.c_str());
      *error = "cannot rename " + temp;
      return false;
    }
  }
  // An image dropped from the manifest must not linger where the editor would still find it.
  std::set<std::string> names;
  for (const ManifestEntry& e : m.entries) names.insert(e.name + ".png");
  std::error_code ec;
  for (const auto& file : std::filesystem::directory_iterator(dir, ec)) {
    std::string leaf = file.path().filename().string();
    if (file.path().extension() == ".png" && !names.count(leaf)) std::filesystem::remove(file.path(), ec);
  }
  return true;
}

}  // namespace plimb2::skin
