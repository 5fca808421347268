// plimb2_shot_sheet: every PNG of a folder on one sheet, at full size, each under its name, in
// name order.
//
//   plimb2_shot_sheet --from DIR --sheet SHEET.png [--match TEXT]
//
// --match keeps only the PNGs whose name holds TEXT.
#include <cairo.h>
#include <dirent.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kSheetWidth = 2520;
constexpr int kMargin = 12;
constexpr int kLabelHeight = 18;
constexpr int kMaxSide = 32767;  // cairo's largest image side

int Usage() {
  std::fprintf(stderr, "usage: plimb2_shot_sheet --from DIR --sheet SHEET.png [--match TEXT]\n");
  return 2;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<std::string> PngNames(const std::string& dir, const std::string& match) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (const dirent* e = ::readdir(d))
      if (e->d_name[0] != '.' && EndsWith(e->d_name, ".png") && std::string(e->d_name).find(match) != std::string::npos)
        names.push_back(e->d_name);
    ::closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct Shot {
  std::string name;
  cairo_surface_t* image;
  double x = 0, y = 0;
};

// Shelves: left to right, a new shelf when the row is full; the sheet's height.
int Shelve(std::vector<Shot>& shots, int sheetWidth) {
  double x = kMargin, y = kMargin, shelf = 0;
  for (Shot& s : shots) {
    const double w = cairo_image_surface_get_width(s.image);
    const double h = cairo_image_surface_get_height(s.image) + kLabelHeight;
    if (x + w > sheetWidth - kMargin && x > kMargin) {
      x = kMargin;
      y += shelf + kMargin;
      shelf = 0;
    }
    s.x = x;
    s.y = y;
    x += w + kMargin;
    shelf = std::max(shelf, h);
  }
  return static_cast<int>(y + shelf + kMargin);
}

}  // namespace

int main(int argc, char** argv) {
  std::string from, sheet, match;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return Usage();
    if (a == "--from") from = argv[++i];
    else if (a == "--sheet") sheet = argv[++i];
    else if (a == "--match") match = argv[++i];
    else return Usage();
  }
  if (from.empty() || sheet.empty()) return Usage();

  std::vector<Shot> shots;
  for (const std::string& file : PngNames(from, match)) {
    cairo_surface_t* image = cairo_image_surface_create_from_png((from + "/" + file).c_str());
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "plimb2_shot_sheet: %s/%s: %s\n", from.c_str(), file.c_str(),
                   cairo_status_to_string(cairo_surface_status(image)));
      cairo_surface_destroy(image);
      for (Shot& s : shots) cairo_surface_destroy(s.image);
      return 1;
    }
    shots.push_back({file.substr(0, file.size() - 4), image});
  }
  if (shots.empty()) {
    std::fprintf(stderr, "plimb2_shot_sheet: no PNG in %s (run the page tests first: ctest -L pages)\n",
                 from.c_str());
    return 1;
  }
  // A sheet taller than cairo draws grows wider instead.
  int width = kSheetWidth, height = Shelve(shots, width);
  while (height > kMaxSide && width + kSheetWidth <= kMaxSide) height = Shelve(shots, width += kSheetWidth);
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(out);
  cairo_set_source_rgb(cr, 0.89, 0.90, 0.91);
  cairo_paint(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 12);
  for (const Shot& s : shots) {
    cairo_set_source_rgb(cr, 0.10, 0.11, 0.13);
    cairo_move_to(cr, s.x, s.y + kLabelHeight - 5);
    cairo_show_text(cr, s.name.c_str());
    cairo_set_source_surface(cr, s.image, s.x, s.y + kLabelHeight);
    cairo_paint(cr);
    cairo_surface_destroy(s.image);
  }
  cairo_destroy(cr);
  const cairo_status_t status = cairo_surface_write_to_png(out, sheet.c_str());
  cairo_surface_destroy(out);
  cairo_debug_reset_static_data();
  FcFini();  // the labels' font lookup
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "plimb2_shot_sheet: cannot write %s: %s\n", sheet.c_str(), cairo_status_to_string(status));
    return 1;
  }
  std::printf("%zu shots on %s\n", shots.size(), sheet.c_str());
  return 0;
}
