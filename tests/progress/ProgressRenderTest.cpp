#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/progress/ProgressWindowPainter.h"
#include "platform/x11/DialogStyle.h"

namespace {

namespace pw = progress_window;

// An RGB24 render of the progress window's face.
class Render {
 public:
  Render(const std::string& text, int percent, bool cancelEnabled = true)
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, pw::kWidth, pw::kHeight)) {
    plimb2::x11::DialogButtons buttons = pw::MakeButtons();
    buttons.SetEnabled(0, cancelEnabled);
    cairo_t* cr = cairo_create(surface_);
    pw::Paint(cr, text, percent, buttons);
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
  }
  ~Render() { cairo_surface_destroy(surface_); }
  uint32_t At(int x, int y) const {
    const auto* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
  }
  void Save(const char* name) const {
    cairo_surface_write_to_png(surface_, (std::string(PLIMB2_ARTEFACT_DIR "/") + name).c_str());
  }

 private:
  cairo_surface_t* surface_;
};

bool IsAccent(uint32_t px) {
  const int r = px >> 16 & 0xFF, g = px >> 8 & 0xFF, b = px & 0xFF;
  return b > 0xB0 && b > r + 0x40 && b > g + 0x30;
}

// Pixels that differ between two renders inside [x0, x1) x [y0, y1).
int Differences(const Render& a, const Render& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += a.At(x, y) != b.At(x, y);
  return n;
}

TEST(ProgressRenderTest, TheBarFillsWithThePercentage) {
  const int y = static_cast<int>(pw::kBar.CentreY());
  const int inner = static_cast<int>(pw::kBar.w) - 2;
  for (int percent : {0, 25, 50, 100}) {
    Render r("Receiving...\n" + std::to_string(percent) + " %", percent);
    int lit = 0;
    for (int x = static_cast<int>(pw::kBar.x); x < pw::kBar.x + pw::kBar.w; ++x) lit += IsAccent(r.At(x, y));
    EXPECT_NEAR(lit, inner * percent / 100, 2) << percent;
  }
  Render half("Receiving...\n50 %", 50);
  half.Save("progress-window-headless.png");
}

TEST(ProgressRenderTest, LongTextStaysInItsArea) {
  std::string longLine;
  for (int i = 0; i < 20; ++i) longLine += "Receiving all programs ";
  const Render empty("", 40);
  const Render full(longLine + "\n" + longLine + "\n" + longLine, 40);
  // Text lies above the bar and button, and inside the margins.
  EXPECT_GT(Differences(empty, full, 0, 0, pw::kWidth, 34), 200);
  EXPECT_EQ(Differences(empty, full, 0, 34, pw::kWidth, pw::kHeight), 0);
  EXPECT_EQ(Differences(empty, full, pw::kWidth - 20, 0, pw::kWidth, pw::kHeight), 0);
  EXPECT_EQ(Differences(empty, full, 0, 0, 20, pw::kHeight), 0);
  // The second line stops short of the button's column.
  EXPECT_EQ(Differences(empty, full, static_cast<int>(pw::kCancel.x) - 6, 20, pw::kWidth, pw::kHeight), 0);
  full.Save("progress-window-long-text.png");
}

TEST(ProgressRenderTest, PercentSignsAndStrayBytesAreDrawnNotInterpreted) {
  // A text that a formatter would eat, and a byte that is not UTF-8: both must draw something.
  const Render empty("", 0);
  const Render percent("%s %d %%", 0);
  const Render latin1("Caf\xE9", 0);
  EXPECT_GT(Differences(empty, percent, 0, 0, pw::kWidth, 34), 50);
  EXPECT_GT(Differences(empty, latin1, 0, 0, pw::kWidth, 34), 50);
}

TEST(ProgressRenderTest, ADisabledCancelLooksDisabled) {
  const Render on("x", 10, true);
  const Render off("x", 10, false);
  const auto& b = pw::kCancel;
  EXPECT_GT(Differences(on, off, static_cast<int>(b.x), static_cast<int>(b.y), static_cast<int>(b.x + b.w),
                        static_cast<int>(b.y + b.h)),
            20);
  EXPECT_EQ(Differences(on, off, 0, 0, static_cast<int>(b.x) - 1, pw::kHeight), 0);
}

TEST(ProgressRenderTest, TheButtonStandsWhereTheBottomUpLayoutPlacesIt) {
  // The layout is given from the bottom left: Cancel at (238, 17), 72 x 24, in a window 72 high.
  const int left = 238, bottom = 17, width = 72, height = 24;
  const int top = pw::kHeight - bottom - height;
  auto paint = [](bool withButton) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pw::kWidth, pw::kHeight);
    cairo_t* cr = cairo_create(s);
    pw::Paint(cr, "", 0, withButton ? pw::MakeButtons() : plimb2::x11::DialogButtons{});
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
  };
  cairo_surface_t* with = paint(true);
  cairo_surface_t* without = paint(false);
  auto at = [](cairo_surface_t* s, int x, int y) {
    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s))[x] &
           0xFFFFFF;
  };
  int x0 = pw::kWidth, y0 = pw::kHeight, x1 = -1, y1 = -1;
  for (int y = 0; y < pw::kHeight; ++y)
    for (int x = 0; x < pw::kWidth; ++x)
      if (at(with, x, y) != at(without, x, y)) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  cairo_surface_destroy(with);
  cairo_surface_destroy(without);
  EXPECT_EQ(y0, top);
  EXPECT_EQ(x0, left);
  EXPECT_LE(x1, left + width - 1);
  EXPECT_LE(y1, top + height);  // the drop shadow reaches one row below
  EXPECT_GE(y1, top + height - 2);
}

}  // namespace
