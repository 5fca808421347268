// Decoded images known to be opaque: what the decoder finds, what forgets it, and that drawing
// such an image by copying its rows gives exactly what the blend gives.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/toolkit/PixelSupport.h"
#include "tests/toolkit/PngWriter.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {

using namespace toolkit_test;

// Returns null when the image does not load, so callers assert the result before using it. The
// encoded bytes are gone on return, so the bitmap must hold its own pixels.
std::unique_ptr<CGsvBmp> Decode(const PngSpec& spec) {
  std::vector<uint8_t> png = WritePng(spec);
  auto bmp = std::make_unique<CGsvBmp>();
  if (!bmp->LoadPNGFromMemory(png.data(), png.size())) return nullptr;
  return bmp;
}

PngSpec Spec(int w, int h, int colourType, std::vector<uint8_t> samples, std::vector<uint8_t> palette = {},
             std::vector<uint8_t> trns = {}, bool interlaced = false) {
  // Values are given by position, so their order must match the fields of PngSpec. The 8 is the
  // bit depth, which all images here share.
  return {w, h, colourType, 8, interlaced, std::move(samples), std::move(palette), std::move(trns)};
}

// The verdict depends on the pixels, not on the format. A palette alpha of {0} applies to entry 0
// only, so an image that uses just entry 1 is opaque. For RGB the key has two bytes a channel: {0,
// 1, 0, 2, 0, 3} is the colour (1, 2, 3), which the first pixel has. The nine pixel row puts its
// transparent pixel after a run of eight, where a check in larger steps would have a remainder.
TEST(DecodedOpacity, TheDecoderKnowsWhichImagesAreOpaque) {
  struct Case {
    const char* name;
    PngSpec spec;
    bool opaque;
  } cases[] = {
      {"rgb", Spec(2, 1, PNG_COLOR_TYPE_RGB, {1, 2, 3, 4, 5, 6}), true},
      {"grey", Spec(2, 1, PNG_COLOR_TYPE_GRAY, {7, 8}), true},
      {"rgba, every alpha 255", Spec(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, {1, 2, 3, 255, 4, 5, 6, 255}), true},
      {"rgba, one alpha 254", Spec(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, {1, 2, 3, 255, 4, 5, 6, 254}), false},
      {"rgba, the last of nine pixels 0",
       Spec(9, 1, PNG_COLOR_TYPE_RGB_ALPHA,
            {1, 1, 1, 255, 2, 2, 2, 255, 3, 3, 3, 255, 4, 4, 4, 255, 5, 5, 5, 255, 6, 6, 6, 255, 7, 7, 7, 255, 8, 8, 8,
             255, 9, 9, 9, 0}),
       false},
      {"rgba interlaced, one alpha 0",
       Spec(3, 3, PNG_COLOR_TYPE_RGB_ALPHA,
            {1, 1, 1, 255, 1, 1, 1, 255, 1, 1, 1, 255, 1, 1, 1, 255, 1, 1, 1, 0, 1, 1, 1, 255, 1, 1, 1, 255, 1, 1, 1,
             255, 1, 1, 1, 255},
            {}, {}, true),
       false},
      {"grey and alpha, opaque", Spec(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, {9, 255}), true},
      {"palette without alphas", Spec(2, 1, PNG_COLOR_TYPE_PALETTE, {0, 1}, {1, 2, 3, 4, 5, 6}), true},
      {"palette, an alpha on an unused entry", Spec(1, 1, PNG_COLOR_TYPE_PALETTE, {1}, {1, 2, 3, 4, 5, 6}, {0}),
       true},
      {"palette, an alpha on a used entry", Spec(2, 1, PNG_COLOR_TYPE_PALETTE, {0, 1}, {1, 2, 3, 4, 5, 6}, {0x80}),
       false},
      {"rgb with a colour key that is used",
       Spec(2, 1, PNG_COLOR_TYPE_RGB, {1, 2, 3, 1, 2, 4}, {}, {0, 1, 0, 2, 0, 3}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bmp = Decode(c.spec);
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->IsOpaque(), c.opaque);
  }
}

// Each change starts from a newly decoded opaque image. Asking for the context is enough to lose
// the mark, even if nothing is drawn, since the caller could write through it later. A failed load
// loses it as well.
TEST(DecodedOpacity, AnythingThatMayWriteThePixelsForgetsIt) {
  const PngSpec opaque = Spec(2, 2, PNG_COLOR_TYPE_RGB, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  struct Case {
    const char* name;
    void (*change)(CGsvBmp&);
  } cases[] = {
      {"MarkDirty", [](CGsvBmp& b) { b.MarkDirty(); }},
      {"GetContext", [](CGsvBmp& b) { (void)b.GetContext(); }},
      {"Create", [](CGsvBmp& b) { b.Create(2, 2); }},
      {"Release", [](CGsvBmp& b) { b.Release(); }},
      {"Tint", [](CGsvBmp& b) {
         auto src = MakeBitmap(2, 2, Bytes(1, 2, 3, 4));
         b.Tint(0xFFFFFFFFu, src.get(), 0, 0);
       }},
      {"a failed load", [](CGsvBmp& b) { b.LoadPNGFromMemory("not a png", 9); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bmp = Decode(opaque);
    ASSERT_TRUE(bmp);
    // Without this check a case would also pass if the image had never been marked opaque.
    ASSERT_TRUE(bmp->IsOpaque());
    c.change(*bmp);
    EXPECT_FALSE(bmp->IsOpaque());
  }
}

// A destination whose pixels all differ, with every kind of alpha.
void Pattern(CGsvBmp& bmp) {
  for (int y = 0; y < bmp.GetHeight(); ++y)
    for (int x = 0; x < bmp.GetWidth(); ++x)
      bmp.Row(y)[x] = Bytes(static_cast<uint8_t>(x * 37 + y), static_cast<uint8_t>(y * 59 + 3),
                            static_cast<uint8_t>(x * y + 11), static_cast<uint8_t>((x + y) * 23));
  // Writing through Row is not seen by the bitmap, so the writer has to report it afterwards.
  bmp.MarkDirty();
}

// The same pixels in a bitmap the decoder has not judged: drawn by the blend.
std::unique_ptr<CGsvBmp> Unjudged(const CGsvBmp& src) {
  auto copy = std::make_unique<CGsvBmp>();
  copy->Create(src.GetWidth(), src.GetHeight());
  // Copies width * 4 bytes of each row, which does not depend on how the rows lie in memory
  // relative to one another.
  for (int y = 0; y < src.GetHeight(); ++y)
    std::memcpy(copy->Row(y), src.Row(y), static_cast<size_t>(src.GetWidth()) * 4);
  copy->MarkDirty();
  return copy;
}

std::vector<uint8_t> Rgba(int w, int h, bool opaque) {
  std::vector<uint8_t> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The colours vary with x and y, so a row or column copied from the wrong place gives
      // different pixels. For the translucent image, alpha runs from 0 at (0, 0) to 246 at (6, 0)
      // and wraps to 31 at (7, 0).
      out.insert(out.end(), {static_cast<uint8_t>(x * 13 + y * 7), static_cast<uint8_t>(200 - x * y),
                             static_cast<uint8_t>(y * 31 + 5)});
      out.push_back(opaque ? 255 : static_cast<uint8_t>((x * 41 + y * 17) % 256));
    }
  return out;
}

TEST(OpaqueDraw, DrawingADecodedImageGivesWhatTheBlendGives) {
  // A width of 11 is two steps of four and three pixels over, so the remainder of a row is tested
  // as well.
  constexpr int kW = 11, kH = 7;  // not a multiple of the blend's four-pixel steps
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    bool opaque;
    // The sign picks the call. NaN < 0 is false, so the NaN case goes to DrawBitmapAlpha as
    // intended.
    float alpha;  // < 0: DrawBitmap, else DrawBitmapAlpha
    int x, y, w, h, srcX, srcY;
  } cases[] = {
      {"opaque, whole", true, -1, 0, 0, kW, kH, 0, 0},
      {"opaque, placed and clipped by the target", true, -1, 5, 3, kW, kH, 0, 0},
      {"opaque, from inside the source, negative target", true, -1, -2, -1, 9, 6, 3, 2},
      {"opaque, source offset past its left edge", true, -1, 1, 1, 6, 4, -2, -1},
      {"opaque, alpha 1", true, 1.0f, 2, 1, kW, kH, 1, 0},
      {"opaque, alpha above 1", true, 3.0f, 0, 0, kW, kH, 0, 0},
      {"opaque, alpha 0.5", true, 0.5f, 1, 2, kW, kH, 0, 0},
      {"opaque, alpha just below 1", true, 0.999f, 0, 0, kW, kH, 0, 0},
      {"opaque, alpha 0", true, 0.0f, 0, 0, kW, kH, 0, 0},
      {"opaque, alpha NaN", true, nan, 0, 0, kW, kH, 0, 0},
      {"partly transparent, whole", false, -1, 0, 0, kW, kH, 0, 0},
      {"partly transparent, clipped", false, -1, 4, 2, kW, kH, 1, 1},
      {"partly transparent, alpha 1", false, 1.0f, 0, 0, kW, kH, 0, 0},
      {"partly transparent, alpha 0.3", false, 0.3f, 1, 0, kW, kH, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto decoded = Decode(Spec(kW, kH, PNG_COLOR_TYPE_RGB_ALPHA, Rgba(kW, kH, c.opaque)));
    ASSERT_TRUE(decoded);
    // Makes sure the case takes the path its name promises. If the opaque image were not
    // recognised, both draws would blend and the comparison would prove nothing.
    ASSERT_EQ(decoded->IsOpaque(), c.opaque);
    auto blended = Unjudged(*decoded);
    ASSERT_FALSE(blended->IsOpaque());

    auto draw = [&](const CGsvBmp* src) {
      // The target is 14 by 9, a little larger than the image. Placed at (5, 3), the image keeps 9
      // of its 11 columns and 6 of its 7 rows. A new target with the same pattern for each draw
      // keeps the two results independent.
      CGsvOffscreenContext target(kW + 3, kH + 2);
      Pattern(*target.GetBitmap());
      if (c.alpha < 0)
        target.DrawBitmap(c.x, c.y, c.w, c.h, src, c.srcX, c.srcY);
      else
        target.DrawBitmapAlpha(c.x, c.y, c.w, c.h, src, c.alpha, c.srcX, c.srcY);
      return Snapshot(*target.GetBitmap());
    };
    // The blend's own output is the reference, so no pixel values are worked out by hand, and
    // pixels outside the image are compared too.
    const std::vector<uint32_t> expected = draw(blended.get());
    const std::vector<uint32_t> got = draw(decoded.get());
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE("pixel " + std::to_string(i));
      // Stops at the first pixel that differs, with its index in the trace; index / 14 is the row
      // and index % 14 the column.
      ASSERT_EQ(Hex(got[i]), Hex(expected[i]));
    }
  }
}

TEST(OpaqueDraw, AnOpaqueImageWrittenTranslucentIsBlendedAgain) {
  auto bmp = Decode(Spec(4, 1, PNG_COLOR_TYPE_RGB, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}));
  ASSERT_TRUE(bmp && bmp->IsOpaque());
  SetPixel(*bmp, 1, 0, Bytes(0, 0, 0, 0));  // writes, then MarkDirty
  CGsvOffscreenContext target(4, 1);
  Fill(*target.GetBitmap(), Bytes(200, 100, 50, 255));
  target.DrawBitmap(0, 0, 4, 1, bmp.get(), 0, 0);
  // The transparent pixel leaves the destination as it was; a copy would have cleared it.
  EXPECT_EQ(Hex(PixelAt(*target.GetBitmap(), 1, 0)), Hex(Bytes(200, 100, 50, 255)));
  // The untouched neighbour still covers the target completely, so losing the mark changes the way
  // the image is drawn but not its opaque pixels.
  EXPECT_EQ(Hex(PixelAt(*target.GetBitmap(), 0, 0)), Hex(Bytes(9, 9, 9, 255)));
}

}  // namespace
