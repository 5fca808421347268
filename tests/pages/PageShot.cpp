/*
 * Copies the part of the view's back buffer that a layer covers into an image of its own and saves
 * that as a PNG. The name, the layer's state and its overlap with the view are checked first; then
 * come a forced redraw, the copy and the test for a flat area, so the folder is made only when
 * there is a picture to save. Each failure leaves its message in *error, and every return after
 * the copy is made destroys it first.
 */
#include "tests/pages/PageShot.h"

#include <cairo.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "toolkit/GsvBmp.h"
#include "toolkit/GsvHeadlessView.h"
#include "toolkit/GsvWindowLayer.h"

namespace pagetest {
namespace {

bool PlainName(const std::string& name) {
  // Refusing a leading dot rules out "." and ".."; a slash fails the character test below, so the
  // name cannot lead to another folder.
  if (name.empty() || name[0] == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
  });
}

bool OneColour(cairo_surface_t* image) {
  cairo_surface_flush(image);
  const uint8_t* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
  // RGB24 leaves the top byte of a pixel undefined, so only the lower 24 bits are compared.
  // Reading the first pixel needs a non-empty image, which the caller's overlap check ensures.
  const uint32_t first = *reinterpret_cast<const uint32_t*>(data) & 0xFFFFFFu;
  for (int y = 0; y < h; ++y) {
    // The stride counts bytes, so the row offset is added before the cast to pixels.
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x)
      if ((row[x] & 0xFFFFFFu) != first) return false;
  }
  return true;
}

}  // namespace

std::string PageShotDir() { return PLIMB2_PAGE_SHOT_DIR; }

bool WritePageShot(CGsvHeadlessView& view, const CGsvWindowLayer& layer, const std::string& name,
                   std::string* error) {
  if (!PlainName(name)) {
    *error = "not a plain file name: '" + name + "'";
    return false;
  }
  if (!layer.IsCreated() || !layer.IsVisible()) {
    *error = "the layer of " + name + " is not shown";
    return false;
  }
  CGsvPoint origin{0, 0};
  if (!layer.ClientToScreen(origin) || !view.ScreenToView(origin)) {
    *error = "the layer of " + name + " is not in the view";
    return false;
  }
  // Clips the layer to the view: at x = -10 and 100 wide in a view 80 wide, it gives x0 = 0 and x1
  // = min(80, 90) = 80.
  const int x0 = std::max(0, origin.x), y0 = std::max(0, origin.y);
  const int x1 = std::min(view.GetWidth(), origin.x + layer.GetWidth());
  const int y1 = std::min(view.GetHeight(), origin.y + layer.GetHeight());
  if (x1 <= x0 || y1 <= y0) {
    *error = "the layer of " + name + " lies outside the view";
    return false;
  }
  view.SetNeedsDisplay();
  view.DisplayNow();
  const CGsvBmp& back = view.BackBuffer();
  if (!back.HasPixels()) {
    *error = "the view has no back buffer";
    return false;
  }
  cairo_surface_flush(back.GetSurface());
  cairo_surface_t* shot = cairo_image_surface_create(CAIRO_FORMAT_RGB24, x1 - x0, y1 - y0);
  cairo_t* cr = cairo_create(shot);
  // The negative offsets bring the back buffer's (x0, y0) to the shot's (0, 0).
  cairo_set_source_surface(cr, back.GetSurface(), -x0, -y0);
  cairo_paint(cr);
  cairo_destroy(cr);
  if (OneColour(shot)) {
    *error = "nothing is drawn in the area of " + name;
    cairo_surface_destroy(shot);
    return false;
  }
  const std::string dir = PageShotDir();
  // A folder left by an earlier shot is fine. mkdir makes one level only, so the parent must
  // exist.
  if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
    *error = "cannot make " + dir + ": " + std::strerror(errno);
    cairo_surface_destroy(shot);
    return false;
  }
  const std::string path = dir + "/" + name + ".png";
  const cairo_status_t status = cairo_surface_write_to_png(shot, path.c_str());
  cairo_surface_destroy(shot);
  if (status != CAIRO_STATUS_SUCCESS) {
    *error = "cannot write " + path + ": " + cairo_status_to_string(status);
    return false;
  }
  return true;
}

}  // namespace pagetest
