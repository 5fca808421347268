// A bitmap's plain fill: the area cut to the bitmap takes the colour as it is, whatever the
// pixels held (a half-transparent pixel is replaced, not blended); every other pixel stays.
#include <gtest/gtest.h>

#include <cstdint>

#include "toolkit/GsvBmp.h"
#include "toolkit/GsvBmpFill.h"

namespace {

constexpr int kWidth = 7, kHeight = 5;
constexpr uint32_t kBefore = 0x80336699, kColour = 0xFF000000;

struct FillCase {
  const char* name;
  int x, y, w, h;
  int left, top, right, bottom;  // the area expected to take the colour
};

constexpr FillCase kCases[] = {
    {"inside", 1, 2, 3, 2, 1, 2, 4, 4},
    {"over the top left corner", -2, -3, 4, 5, 0, 0, 2, 2},
    {"over the bottom right corner", 5, 3, 10, 10, 5, 3, 7, 5},
    {"the whole bitmap and more", -1, -1, 100, 100, 0, 0, 7, 5},
    {"empty", 2, 2, 0, 3, 0, 0, 0, 0},
    {"negative size", 2, 2, -3, 3, 0, 0, 0, 0},
    {"left of the bitmap", -9, 0, 4, 5, 0, 0, 0, 0},
    {"below the bitmap", 0, 5, 7, 1, 0, 0, 0, 0},
};

TEST(BitmapFill, TheAreaCutToTheBitmapTakesTheColourAndNothingElseChanges) {
  for (const FillCase& c : kCases) {
    SCOPED_TRACE(c.name);
    CGsvBmp bmp;
    ASSERT_TRUE(bmp.Create(kWidth, kHeight));
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) bmp.Row(y)[x] = kBefore;
    bmp.MarkDirty();
    GsvFillBitmap(bmp, c.x, c.y, c.w, c.h, kColour);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
        EXPECT_EQ(bmp.Row(y)[x], inside ? kColour : kBefore) << x << "," << y;
      }
  }
}

}  // namespace
