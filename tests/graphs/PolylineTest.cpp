// A translucent curve stroked as one path: where its segments meet, no pixel is covered twice.
#include <gtest/gtest.h>

#include "controls/graphs/GraphPaint.h"
#include "tests/toolkit/PixelSupport.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {

TEST(Polyline, TranslucentJointsAreNotDarkerThanTheCurve) {
  CGsvOffscreenContext offscreen(40, 40);
  toolkit_test::Fill(*offscreen.GetBitmap(), 0xFFFFFFFF);
  graph_paint::Polyline line;
  line.Add(5, 30);
  line.Add(20, 8);  // a sharp joint
  line.Add(35, 30);
  line.Stroke(&offscreen, 0x800000FF, 3.0f);
  // Full coverage once: half blue over white. Twice would leave less red.
  int lightest = 255, covered = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const int red = (toolkit_test::PixelAt(*offscreen.GetBitmap(), x, y) >> 16) & 0xFF;
      lightest = std::min(lightest, red);
      covered += red < 255;
    }
  EXPECT_GT(covered, 60);
  EXPECT_GE(lightest, 126);
}

}  // namespace
