// DrawImage of a large image with translucent rows blends it a band of rows at a time: the result
// is, pixel for pixel, that of one cairo paint of the whole image premultiplied (the target's
// pixels premultiplied around the paint and made straight again), whatever the mix of opaque and
// translucent rows, the opacity, the target's alpha, the clipping, or an image drawn into itself.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "tests/toolkit/PixelSupport.h"
#include "toolkit/GsvDrawContext.h"
#include "toolkit/GsvPixelOps.h"

namespace {

using namespace toolkit_test;

// Rows in runs of opaque and translucent ones, every pixel different.
std::unique_ptr<CGsvBmp> Source(int w, int h) {
  auto bmp = std::make_unique<CGsvBmp>();
  EXPECT_TRUE(bmp->Create(w, h));
  for (int y = 0; y < h; ++y) {
    const bool opaqueRow = (y / 37) % 2 == 0 || y % 11 == 0;
    for (int x = 0; x < w; ++x)
      bmp->Row(y)[x] = Bytes(static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(y * 3 + x / 5),
                             static_cast<uint8_t>(x ^ y), opaqueRow ? 255 : static_cast<uint8_t>((x * 5 + y) % 256));
  }
  bmp->MarkDirty();
  return bmp;
}

std::unique_ptr<CGsvBmp> Target(int w, int h, bool opaque) {
  auto bmp = std::make_unique<CGsvBmp>();
  EXPECT_TRUE(bmp->Create(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      bmp->Row(y)[x] = Bytes(static_cast<uint8_t>(x + y * 2), static_cast<uint8_t>(x * y), 90,
                             opaque ? 255 : static_cast<uint8_t>(x * 3 + y));
  bmp->MarkDirty();
  return bmp;
}

void ConvertRows(CGsvBmp& bmp, int left, int top, int right, int bottom,
                 void (*row)(uint32_t*, const uint32_t*, int)) {
  left = std::clamp(left, 0, bmp.GetWidth()), right = std::clamp(right, 0, bmp.GetWidth());
  top = std::clamp(top, 0, bmp.GetHeight()), bottom = std::clamp(bottom, 0, bmp.GetHeight());
  for (int y = top; y < bottom && left < right; ++y) row(bmp.Row(y) + left, bmp.Row(y) + left, right - left);
  bmp.MarkDirty();
}

// One paint of src's w x h area from (srcX, srcY) >= 0 at (x, y) of target, at opacity.
void OnePaint(CGsvBmp& target, const CGsvBmp& src, int x, int y, int w, int h, int srcX, int srcY, float opacity) {
  std::vector<uint32_t> premultiplied(static_cast<size_t>(w) * h);
  for (int r = 0; r < h; ++r) gsv_pixels::PremultiplyRow(&premultiplied[static_cast<size_t>(r) * w], src.Row(srcY + r) + srcX, w);
  cairo_surface_t* image = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(premultiplied.data()),
                                                               CAIRO_FORMAT_ARGB32, w, h, w * 4);
  // The area the draw context holds premultiplied: the paint's, one pixel wider on each side.
  ConvertRows(target, x - 1, y - 1, x + w + 1, y + h + 1, gsv_pixels::PremultiplyRow);
  cairo_t* cr = target.GetContext();
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_set_source_surface(cr, image, x, y);
  cairo_paint_with_alpha(cr, opacity);
  cairo_restore(cr);
  cairo_surface_flush(cairo_get_target(cr));
  cairo_surface_destroy(image);
  ConvertRows(target, x - 1, y - 1, x + w + 1, y + h + 1, gsv_pixels::UnpremultiplyRow);
}

TEST(ImageBands, ALargeImageWithTranslucentRowsDrawsAsOnePaint) {
  struct Case {
    const char* name;
    int srcW, srcH;
    bool opaqueTarget;
    float opacity;
    int x, y;
  } cases[] = {
      {"over opaque pixels, full strength", 300, 200, true, 1.0f, 10, 7},
      {"over translucent pixels, full strength", 300, 200, false, 1.0f, 10, 7},
      {"over opaque pixels, at 60 %", 300, 200, true, 0.6f, 4, 12},
      {"over translucent pixels, at 60 %", 300, 200, false, 0.6f, 4, 12},
      {"rows wider than a band holds", 17000, 3, true, 1.0f, 0, 1},
      {"cut at the target's edges", 300, 200, false, 1.0f, 150, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto src = Source(c.srcW, c.srcH);
    auto drawn = Target(std::min(c.srcW + 20, 17020), c.srcH + 20, c.opaqueTarget);
    auto expected = Target(drawn->GetWidth(), drawn->GetHeight(), c.opaqueTarget);
    {
      CGsvDrawContext context(drawn->GetContext());
      context.DrawImageAlpha(c.x, c.y, c.srcW, c.srcH, src.get(), c.opacity, 0, 0);
      context.Flush();
    }
    // cairo clips to the target; the reference paints the part that lands on it.
    const int w = std::min(c.srcW, drawn->GetWidth() - c.x), h = std::min(c.srcH, drawn->GetHeight() - c.y);
    OnePaint(*expected, *src, c.x, c.y, w, h, 0, 0, c.opacity);
    EXPECT_EQ(Snapshot(*drawn), Snapshot(*expected));
  }
}

TEST(ImageBands, APartOfTheSourceDrawsAsOnePaint) {
  auto src = Source(300, 260);
  auto drawn = Target(280, 240, false);
  auto expected = Target(280, 240, false);
  {
    CGsvDrawContext context(drawn->GetContext());
    // From (-5, -3) of the source: the missing left columns and top rows are left out.
    context.DrawImageAlpha(20, 30, 250, 200, src.get(), 1.0f, -5, -3);
    context.Flush();
  }
  OnePaint(*expected, *src, 25, 33, 245, 197, 0, 0, 1.0f);
  EXPECT_EQ(Snapshot(*drawn), Snapshot(*expected));
}

TEST(ImageBands, AnImageDrawnIntoItselfReadsItsPixelsAsTheyWereBefore) {
  for (float opacity : {1.0f, 0.5f}) {
    SCOPED_TRACE(opacity);
    auto drawn = Source(260, 240);
    auto before = Source(260, 240);
    auto expected = Source(260, 240);
    {
      CGsvDrawContext context(drawn->GetContext());
      context.DrawImageAlpha(5, 9, 250, 230, drawn.get(), opacity, 0, 0);
      context.Flush();
    }
    OnePaint(*expected, *before, 5, 9, 250, 230, 0, 0, opacity);
    EXPECT_EQ(Snapshot(*drawn), Snapshot(*expected));
  }
}

}  // namespace
