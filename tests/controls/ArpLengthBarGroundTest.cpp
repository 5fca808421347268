// The arpeggio length bar over its box: enabled or greyed, every pixel of the bar is opaque, so
// the box shows through the dimmed bar and nothing beneath the page does.
#include <gtest/gtest.h>

#include "controls/XESliders.h"
#include "tests/toolkit/ControlSupport.h"

namespace {

using namespace toolkit_test;

class ArpLengthBarGround : public ControlFixture {};

TEST_F(ArpLengthBarGround, TheBarKeepsItsBoxUnderItEnabledOrNot) {
  constexpr uint32_t kBox = 0xFF306090, kBack = 0xFF222222;
  auto box = MakeBitmap(200, 40, kBox);
  auto back = MakeBitmap(130, 10, kBack);
  CArpLengthBarParams p;
  p.x = 20, p.y = 100;
  p.back = back.get();
  p.background = box.get();
  p.backgroundX = 15, p.backgroundY = 5;
  XEArpLengthBar bar;
  ASSERT_TRUE(bar.Create(&p, 53, 0));
  bar.SetMax(63);
  Place(bar);
  bar.SetValue(8, false);
  for (const bool enabled : {true, false}) {
    SCOPED_TRACE(enabled);
    if (enabled)
      bar.Enable(true);
    else
      bar.Disable(true);
    bar.Update(false, false);
    int holes = 0;
    for (int y = 100; y < 110; ++y)
      for (int x = 20; x < 150; ++x) holes += (LayerPixel(x, y) >> 24) != 0xFF;
    EXPECT_EQ(holes, 0);
    // Past the filled part: the bar's picture, dimmed over the box when greyed.
    const uint32_t empty = LayerPixel(140, 105);
    if (enabled)
      EXPECT_EQ(empty, kBack);
    else
      EXPECT_NE(empty, kBack);
  }
}

}  // namespace
