// The controls' straight-alpha painting: the pixel operation, and what the window composes from
// fills and focus frames drawn over transparent and opaque pixels.
#include <gtest/gtest.h>

#include "tests/toolkit/ControlSupport.h"
#include "toolkit/GsvControlPaint.h"

namespace {

using namespace toolkit_test;

TEST(OverStraight, ColourOverPixel) {
  struct Case {
    uint32_t dst, colour, expected;
  } cases[] = {
      {0xFF102030, 0xFFA0B0C0, 0xFFA0B0C0},  // opaque: the colour
      {0xFF102030, 0x00A0B0C0, 0xFF102030},  // transparent: nothing
      {0x00000000, 0x55A0B0C0, 0x55A0B0C0},  // over nothing: the colour as it is
      {0x00FFFFFF, 0x80204060, 0x80204060},
      {0xFF000000, 0x80FFFFFF, 0xFF808080},  // half over black
      {0xFFFFFFFF, 0x40000000, 0xFFBFBFBF},
      {0x80FF0000, 0x800000FF, 0xC05500AA},  // both half: alpha 0.75, two thirds of the top one
  };
  for (const Case& c : cases)
    EXPECT_EQ(Hex(GsvOverStraight(c.dst, c.colour)), Hex(c.expected)) << Hex(c.dst) << " " << Hex(c.colour);
}

class ControlPaintTest : public ControlFixture {};

// A partly transparent focus frame over transparent pixels reaches the screen in its colour at its
// alpha (before, cairo stored it premultiplied and the composition multiplied it again).
TEST_F(ControlPaintTest, AFadedFocusFrameComposesAsItsColourAtItsAlpha) {
  Journal journal;
  RecordingControl c("C", journal);
  c.Place(layer, 20, 20, 30, 10);
  c.SetFocusColour(0xFFC0E040);
  c.SetFocusMargin(3);
  c.DrawFocusFrame(Offscreen());
  layer.InvalidateNow();
  view.DisplayNow();
  // The inner frame has alpha 85: on the view's black, a third of the colour.
  EXPECT_EQ(Hex(view.PixelAt(19, 25)), "FF404B15");
  EXPECT_EQ(Hex(view.PixelAt(18, 25)), "FF80952B");
  EXPECT_EQ(Hex(view.PixelAt(17, 25)), "FFC0E040");
}

TEST_F(ControlPaintTest, FillsAndFramesClipAndKeepStraightAlpha) {
  GsvFillStraight(Offscreen(), {-5, -5, 3, 2}, 0x80FF0000);
  EXPECT_EQ(Hex(LayerPixel(0, 0)), "80FF0000");
  EXPECT_EQ(Hex(LayerPixel(2, 1)), "80FF0000");
  EXPECT_EQ(LayerPixel(3, 0), 0u);
  EXPECT_EQ(LayerPixel(0, 2), 0u);
  GsvFrameStraight(Offscreen(), {10, 10, 14, 13}, 0xFF00FF00);
  for (int x = 10; x < 14; ++x) {
    EXPECT_EQ(LayerPixel(x, 10), 0xFF00FF00u);
    EXPECT_EQ(LayerPixel(x, 12), 0xFF00FF00u);
  }
  EXPECT_EQ(LayerPixel(10, 11), 0xFF00FF00u);
  EXPECT_EQ(LayerPixel(13, 11), 0xFF00FF00u);
  EXPECT_EQ(LayerPixel(11, 11), 0u);
  EXPECT_EQ(LayerPixel(14, 11), 0u);
  // Nothing outside the bitmap, nothing without one.
  GsvFillStraight(Offscreen(), {900, 900, 1000, 1000}, 0xFFFFFFFF);
  GsvFillStraight(nullptr, {0, 0, 1, 1}, 0xFFFFFFFF);
}

}  // namespace
