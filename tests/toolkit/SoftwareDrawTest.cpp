// The offscreen context's software operations: blends, lighten, clipping, copies, tint, blits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/toolkit/PixelSupport.h"
#include "toolkit/GsvErrorLog.h"
#include "toolkit/GsvOffscreenContext.h"
#include "toolkit/GsvPixelOps.h"

namespace {

using namespace toolkit_test;

// The blend written out per byte, as the pixel word defines it.
uint32_t ReferenceBlend(uint32_t s, uint32_t d, uint32_t a) {
  // The alpha is widened to 16 bits, so 255 gives 65535 and leaves the destination no weight,
  // while 0 still gives the source a weight of 255. That is why a transparent source changes the
  // destination: white under transparent black comes out as 254.
  const uint32_t ws = a * 256 + 255, wd = 65535 - ws;
  uint32_t out = 0;
  for (int k = 0; k < 3; ++k) {
    const uint32_t sk = (s >> (8 * k)) & 0xFF, dk = (d >> (8 * k)) & 0xFF;
    // The two weights add up to 65535 and each widened byte is at most 65535, so the sum is at
    // most 65535 x 65535 and still fits 32 bits.
    out |= (((sk * 256 + 255) * ws + (dk * 256 + 255) * wd) >> 24) << (8 * k);
  }
  // The alphas are added with one extra and capped: 0 over 0 gives 1, and 0 over 254 gives 255.
  const uint32_t alpha = std::min(a + (d >> 24) + 1, 255u);
  return out | alpha << 24;
}

// One source pixel blended over one destination pixel by the context.
uint32_t BlendOne(uint32_t src, uint32_t dst) {
  // Goes through DrawBitmap on a 1 x 1 context, so the context's own path to the blend is
  // exercised, not just the row function.
  CGsvOffscreenContext ctx(1, 1);
  SetPixel(*ctx.GetBitmap(), 0, 0, dst);
  auto s = MakeBitmap(1, 1, src);
  ctx.DrawBitmap(0, 0, 1, 1, s.get(), 0, 0);
  return PixelAt(*ctx.GetBitmap(), 0, 0);
}

uint32_t BlendAlphaOne(uint32_t src, uint32_t dst, float alpha) {
  CGsvOffscreenContext ctx(1, 1);
  SetPixel(*ctx.GetBitmap(), 0, 0, dst);
  auto s = MakeBitmap(1, 1, src);
  ctx.DrawBitmapAlpha(0, 0, 1, 1, s.get(), alpha, 0, 0);
  return PixelAt(*ctx.GetBitmap(), 0, 0);
}

TEST(SoftwareBlend, KnownPixels) {
  struct Case {
    uint32_t src, dst, expected;
  } cases[] = {
      {Bytes(0, 0, 0, 0), Bytes(255, 255, 255, 255), Bytes(254, 254, 254, 255)},
      {Bytes(0, 0, 0, 0), Bytes(0, 0, 0, 0), Bytes(0, 0, 0, 1)},
      {Bytes(255, 255, 255, 128), Bytes(0, 0, 0, 255), Bytes(129, 129, 129, 255)},
      {Bytes(12, 200, 77, 255), Bytes(90, 5, 250, 3), Bytes(12, 200, 77, 255)},   // opaque: copied exactly
      {Bytes(255, 255, 255, 0), Bytes(10, 10, 10, 254), Bytes(11, 11, 11, 255)},  // alpha saturates
  };
  // Half-transparent white over black shows the arithmetic: alpha 128 weighs 33023, so (65535 x
  // 33023 + 255 x 32512) >> 24 is 129, not 128.
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(c.src) + " over " + Hex(c.dst));
    EXPECT_EQ(Hex(BlendOne(c.src, c.dst)), Hex(c.expected));
  }
}

TEST(SoftwareBlend, EqualsThePerByteFormulaForEveryByteValue) {
  // Every (source byte, destination byte, source alpha): source (s, s, s, a) over (d, d, d, d),
  // one row of 256 source values per (a, d), so the colour bytes and the alpha saturation are
  // both covered for every value.
  std::vector<uint32_t> src(256), dst(256);
  for (int s = 0; s < 256; ++s) src[s] = Bytes(uint8_t(s), uint8_t(s), uint8_t(s), 0);
  int64_t wrong = 0;
  for (uint32_t a = 0; a < 256; ++a) {
    // Only the alpha byte is replaced; the colour bytes set up before the loops stay as they are.
    for (int s = 0; s < 256; ++s) src[s] = (src[s] & 0x00FFFFFF) | a << 24;
    for (uint32_t d = 0; d < 256; ++d) {
      const uint32_t before = Bytes(uint8_t(d), uint8_t(d), uint8_t(d), uint8_t(d));
      // BlendRow writes its result over the destination, so the row has to be refilled for each
      // destination value.
      std::fill(dst.begin(), dst.end(), before);
      gsv_pixels::BlendRow(dst.data(), src.data(), 256);
      for (int s = 0; s < 256; ++s)
        if (dst[s] != ReferenceBlend(src[s], before, a) && ++wrong < 5)
          ADD_FAILURE() << Hex(src[s]) << " over " << Hex(before) << " gave " << Hex(dst[s]);
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(SoftwareBlend, RowsOfEveryLengthAndOffset) {
  // Mixed opaque, translucent and transparent pixels through the row loops at every start and
  // length, for the blend, the blend with alpha and lighten.
  std::vector<uint32_t> src, dst;
  for (int i = 0; i < 40; ++i) {
    // The pattern mixes a run of three opaque pixels with lone transparent and translucent ones,
    // so a loop that handles several pixels at once meets both uniform and mixed groups, at
    // positions that shift with start.
    const uint8_t alpha[] = {255, 0, 128, 255, 255, 255, 1, 254};
    src.push_back(Bytes(uint8_t(i * 37), uint8_t(i * 11), uint8_t(200 - i), alpha[i % 8]));
    dst.push_back(Bytes(uint8_t(i * 5), uint8_t(250 - i), uint8_t(i * 3), uint8_t(i * 6)));
  }
  for (int start = 0; start < 5; ++start)
    for (int n = 0; n <= 33; ++n) {
      SCOPED_TRACE(std::to_string(start) + "+" + std::to_string(n));
      // Each operation gets its own copy, since it changes the row it draws into.
      std::vector<uint32_t> blend = dst, alpha = dst, lighten = dst;
      gsv_pixels::BlendRow(blend.data() + start, src.data() + start, n);
      gsv_pixels::BlendRowAlpha(alpha.data() + start, src.data() + start, n, 0.6f);
      gsv_pixels::LightenRow(lighten.data() + start, src.data() + start, n);
      // The check covers the whole row, not just the drawn part. The furthest drawn pixel is 4 +
      // 33 - 1 = 36, so at least three pixels after the end must still hold their old values.
      for (int i = 0; i < 40; ++i) {
        const bool inside = i >= start && i < start + n;
        const uint32_t s = src[i], d = dst[i];
        const uint32_t a = s >> 24;
        uint32_t lit = d;
        // Lighten skips a source pixel with alpha 0; otherwise it takes the larger of each byte
        // pair, alpha included, without weighting by alpha.
        if (a != 0) {
          lit = 0;
          for (int k = 0; k < 4; ++k) lit |= std::max((s >> (8 * k)) & 0xFF, (d >> (8 * k)) & 0xFF) << (8 * k);
        }
        ASSERT_EQ(blend[i], inside ? ReferenceBlend(s, d, a) : d) << i;
        // The scaled alpha is cut to an integer, so 128 becomes 76. A source alpha of 1 becomes 0
        // and is still blended with weight 255 rather than skipped.
        ASSERT_EQ(alpha[i], inside ? ReferenceBlend(s, d, static_cast<uint32_t>(static_cast<float>(a) * 0.6f)) : d)
            << i;
        ASSERT_EQ(lighten[i], inside ? lit : d) << i;
      }
    }
}

TEST(Premultiply, RoundsEveryColourByteToNearest) {
  // Every (colour byte, alpha), in rows long enough for the vector loop and its tail.
  std::vector<uint32_t> src(257), out(257);
  int64_t wrong = 0;
  for (uint32_t a = 0; a < 256; ++a) {
    for (uint32_t c = 0; c < 257; ++c) src[c] = Bytes(uint8_t(c), uint8_t(255 - c % 256), uint8_t(c / 2), uint8_t(a));
    gsv_pixels::PremultiplyRow(out.data(), src.data(), 257);
    for (uint32_t c = 0; c < 257; ++c) {
      uint32_t want = a << 24;
      // Adding 255 before dividing by 510 rounds c x a / 255 to the nearest integer: 128 x 127 /
      // 255 is 63.75, and (32512 + 255) / 510 gives 64. The alpha byte is carried over unscaled.
      for (int k = 0; k < 3; ++k) want |= ((2 * ((src[c] >> (8 * k)) & 0xFF) * a + 255) / 510) << (8 * k);
      // Mismatches are all counted, but only the first four are printed, so a broken loop does not
      // flood the log.
      if (out[c] != want && ++wrong < 5)
        ADD_FAILURE() << Hex(src[c]) << " gave " << Hex(out[c]) << " not " << Hex(want);
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(SoftwareBlend, GlobalAlphaScalesTheSourceAlpha) {
  const uint32_t dst = Bytes(40, 80, 120, 200);
  struct Case {
    uint8_t srcAlpha;
    float alpha;
    uint8_t effective;  // (int)(source alpha x alpha)
  } cases[] = {
      {128, 0.5f, 64},  {255, 0.7f, 178},
      {255, 1.0f, 255}, {200, 0.0f, 0},
      {255, 2.0f, 255},                                                     // above 1: as 1
      {255, -1.0f, 0},  {255, std::numeric_limits<float>::quiet_NaN(), 0},  // below 0 and NaN: as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.srcAlpha) + " x " + std::to_string(c.alpha));
    const uint32_t src = Bytes(250, 20, 130, c.srcAlpha);
    // An effective alpha of 0 is not the same as drawing nothing: the formula still takes byte 0
    // from 40 to 41 and the alpha from 200 to 201.
    EXPECT_EQ(Hex(BlendAlphaOne(src, dst, c.alpha)), Hex(ReferenceBlend(src, dst, c.effective)));
  }
}

TEST(SoftwareBlend, LightenOnlyWhereTheSourceIsVisible) {
  struct Case {
    uint32_t src, dst, expected;
  } cases[] = {
      {Bytes(255, 255, 255, 0), Bytes(1, 2, 3, 4), Bytes(1, 2, 3, 4)},  // transparent source: untouched
      {Bytes(10, 200, 30, 1), Bytes(100, 20, 30, 90), Bytes(100, 200, 30, 90)},
      {Bytes(0, 0, 0, 255), Bytes(9, 9, 9, 9), Bytes(9, 9, 9, 255)},
  };
  // In the second case a source alpha of 1 is enough for the green byte to rise fully to 200, and
  // the result keeps the larger alpha, 90. In the third, opaque black raises only the alpha.
  for (const Case& c : cases) {
    CGsvOffscreenContext ctx(1, 1);
    SetPixel(*ctx.GetBitmap(), 0, 0, c.dst);
    auto s = MakeBitmap(1, 1, c.src);
    ctx.DrawBitmapLighten(0, 0, 1, 1, s.get(), 0, 0);
    EXPECT_EQ(Hex(PixelAt(*ctx.GetBitmap(), 0, 0)), Hex(c.expected)) << Hex(c.src);
  }
}

TEST(SoftwareBlend, SetAlphaDoesNotReachTheSoftwareLoops) {
  CGsvOffscreenContext ctx(1, 1);
  auto s = MakeBitmap(1, 1, Bytes(1, 2, 3, 255));
  // The source is opaque, so it arrives exactly only if the 0.25 is left out of the blend; any
  // lower alpha would mix in the empty destination.
  ctx.SetAlpha(0.25f);
  ctx.DrawBitmap(0, 0, 1, 1, s.get(), 0, 0);
  EXPECT_EQ(Hex(PixelAt(*ctx.GetBitmap(), 0, 0)), Hex(Bytes(1, 2, 3, 255)));
}

// A 8 x 1 (or 1 x 8) source whose pixel i is opaque with byte 0 = i + 1, copied onto an empty
// destination of the same size.
std::string CopyRow(bool vertical, int pos, int srcPos, int len) {
  const int n = 8;
  CGsvOffscreenContext ctx(vertical ? 1 : n, vertical ? n : 1);
  auto src = MakeBitmap(vertical ? 1 : n, vertical ? n : 1);
  // The pixel number sits in byte 0 so it can be printed as one digit, and the opaque alpha makes
  // the blend copy it unchanged.
  for (int i = 0; i < n; ++i) SetPixel(*src, vertical ? 0 : i, vertical ? i : 0, Bytes(uint8_t(i + 1), 0, 0, 255));
  if (vertical)
    ctx.DrawBitmap(0, pos, 1, len, src.get(), 0, srcPos);
  else
    ctx.DrawBitmap(pos, 0, len, 1, src.get(), srcPos, 0);
  std::string out;
  for (int i = 0; i < n; ++i) {
    uint32_t p = PixelAt(*ctx.GetBitmap(), vertical ? 0 : i, vertical ? i : 0);
    // A copied pixel is never 0 because its alpha is 255, so 0 can only mean an untouched
    // destination pixel.
    out += p == 0 ? '.' : static_cast<char>('0' + (p & 0xFF));
  }
  return out;
}

TEST(SoftwareBlend, ClipsToBothBitmaps) {
  struct Case {
    int pos, srcPos, len;
    const char* expected;  // destination pixels: the source pixel number, '.' untouched
  } cases[] = {
      {0, 0, 8, "12345678"},
      {-3, 0, 8, "45678..."},  // from source column 3 at column 0, 3 narrower
      {0, -3, 8, "...12345"},  // source column 0 at column 3, 3 narrower
      {-3, -3, 8, "12345..."},
      {5, 0, 8, ".....123"},
      {0, 6, 8, "78......"},
      {2, 1, 3, "..234..."},
      {0, 0, 0, "........"},
      {8, 0, 4, "........"},
      {0, 8, 4, "........"},
      {-9, 0, 8, "........"},
      {0, -9, 8, "........"},
      {std::numeric_limits<int>::min(), 0, 8, "........"},
      {std::numeric_limits<int>::max(), 0, 8, "........"},
      {0, std::numeric_limits<int>::min(), 8, "........"},
  };
  // A negative start on one side moves the start on the other by the same amount and shortens the
  // run: position -3 drops source pixels 1 to 3 and leaves five. The extreme values are there
  // because adding the length to the largest int, or negating the smallest, does not fit an int.
  for (const Case& c : cases) {
    // Both axes must give the same string, so a slip in only the row or only the column clipping
    // shows up.
    for (bool vertical : {false, true}) {
      SCOPED_TRACE(std::to_string(c.pos) + "/" + std::to_string(c.srcPos) + "/" + std::to_string(c.len) +
                   (vertical ? " vertical" : " horizontal"));
      EXPECT_EQ(CopyRow(vertical, c.pos, c.srcPos, c.len), c.expected);
    }
  }
}

TEST(SoftwareBlend, NothingWithoutPixels) {
  CGsvOffscreenContext ctx(2, 2);
  CGsvBmp empty;
  // A bitmap object without pixels is a different case from a null pointer, and both are tried.
  empty.Create(0, 0);
  ctx.DrawBitmap(0, 0, 2, 2, &empty, 0, 0);
  ctx.DrawBitmap(0, 0, 2, 2, nullptr, 0, 0);
  ctx.DrawBitmapAlpha(0, 0, 2, 2, nullptr, 1.0f, 0, 0);
  ctx.DrawBitmapLighten(0, 0, 2, 2, &empty, 0, 0);
  // Blending even a transparent pixel would leave alpha 1, so plain zeros show that no blend ran
  // at all.
  EXPECT_EQ(Snapshot(*ctx.GetBitmap()), std::vector<uint32_t>(4, 0));

  // A context that could not make its bitmap does nothing either.
  std::vector<std::string> log;
  // The sink refers to the local log, so it is taken out again straight after the constructor,
  // before the log can go out of scope.
  GsvSetErrorLogSink([&](const std::string& m) { log.push_back(m); });
  CGsvOffscreenContext none(0, 5);
  GsvSetErrorLogSink({});
  EXPECT_FALSE(none.IsCreated());
  EXPECT_EQ(none.GetContext(), nullptr);
  // The failed constructor reports once; the drawing calls that follow must simply return.
  EXPECT_EQ(log.size(), 1u);
  auto src = MakeBitmap(2, 2, Bytes(1, 1, 1, 255));
  none.DrawBitmap(0, 0, 2, 2, src.get(), 0, 0);
  none.FillRect(0, 0, 2, 2);
  none.CopyRectWithin({0, 0, 2, 2}, 1, 1);
  EXPECT_FALSE(none.GetBitmap()->HasPixels());
}

// 10 x 10 with pixel (x, y) = y * 16 + x + 1, copied by (dx, dy); checked against a model that
// reads every source pixel from a snapshot taken before the copy.
void ExpectCopyWithin(const CGsvRect& src, int dx, int dy) {
  const int n = 10;
  CGsvOffscreenContext ctx(n, n);
  // The values are distinct, from 1 up to 9 x 16 + 9 + 1 = 154, so a pixel that lands in the wrong
  // place cannot pass for the right one.
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) SetPixel(*ctx.GetBitmap(), x, y, static_cast<uint32_t>(y * 16 + x + 1));
  std::vector<uint32_t> before = Snapshot(*ctx.GetBitmap());
  std::vector<uint32_t> expected = before;
  // The model first cuts the source rectangle to the bitmap: {-5, -5, 4, 4} becomes columns and
  // rows 0 to 3, which a shift of 3 takes to 3 to 6.
  for (int y = std::max(src.top, 0); y < std::min(src.bottom, n); ++y)
    for (int x = std::max(src.left, 0); x < std::min(src.right, n); ++x) {
      // The sum is made in 64 bits because some shifts are the smallest or largest int.
      const int64_t tx = int64_t{x} + dx, ty = int64_t{y} + dy;
      // Targets outside the bitmap are dropped, and pixels that nothing lands on keep their old
      // values, including the part of the source that was moved away from.
      if (tx >= 0 && tx < n && ty >= 0 && ty < n) expected[ty * n + tx] = before[y * n + x];
    }
  ctx.CopyRectWithin(src, dx, dy);
  EXPECT_EQ(Snapshot(*ctx.GetBitmap()), expected);
}

TEST(CopyRectWithin, MovesLikeAMoveInEveryDirection) {
  struct Case {
    CGsvRect src;
    int dx, dy;
  } cases[] = {
      {{0, 0, 10, 10}, 0, 1},
      {{0, 0, 10, 10}, 0, -1},
      {{0, 0, 10, 10}, 1, 0},
      {{0, 0, 10, 10}, -1, 0},
      {{2, 2, 8, 8}, 1, 1},
      {{2, 2, 8, 8}, -1, -1},
      {{2, 2, 8, 8}, 1, -1},
      {{2, 2, 8, 8}, -1, 1},
      {{2, 2, 8, 8}, 7, 7},
      {{2, 2, 8, 8}, -7, 3},
      {{-5, -5, 4, 4}, 3, 3},
      {{6, 6, 20, 20}, -6, -6},
      {{0, 0, 10, 10}, 10, 0},
      {{3, 3, 3, 9}, 1, 1},
      {{0, 0, 10, 10}, 0, 0},
      {{0, 0, 10, 10}, std::numeric_limits<int>::min(), 0},
      {{0, 0, 10, 10}, 0, std::numeric_limits<int>::max()},
  };
  // The one-pixel shifts overlap their source in all eight directions, so a fixed copying order
  // would read pixels it had already overwritten in some of them. A shift of (7, 7) leaves just
  // the corner pixel (9, 9) to write, and the empty rectangle and the shift by a full width must
  // change nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.src.left) + "," + std::to_string(c.src.top) + " by " + std::to_string(c.dx) + "," +
                 std::to_string(c.dy));
    ExpectCopyWithin(c.src, c.dx, c.dy);
  }
}

TEST(CopyRectWithin, RowDownByOneKeepsRowEight) {
  CGsvOffscreenContext ctx(3, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 3; ++x) SetPixel(*ctx.GetBitmap(), x, y, static_cast<uint32_t>(y + 1));
  // Nine rows overlap. Copied from the top down, row 0 would be repeated through to row 9 and give
  // 1 everywhere; the old row 9 falls off the bottom.
  ctx.CopyRectWithin({0, 0, 3, 10}, 0, 1);
  EXPECT_EQ(PixelAt(*ctx.GetBitmap(), 1, 9), 9u);  // old row 8
  EXPECT_EQ(PixelAt(*ctx.GetBitmap(), 1, 1), 1u);  // old row 0, not smeared further
  EXPECT_EQ(PixelAt(*ctx.GetBitmap(), 1, 2), 2u);
}

TEST(Tint, MultipliesEveryByteByTheColour) {
  auto src = MakeBitmap(2, 3);
  SetPixel(*src, 0, 1, Bytes(255, 255, 255, 255));
  SetPixel(*src, 1, 1, Bytes(128, 64, 2, 200));
  SetPixel(*src, 0, 2, Bytes(9, 9, 9, 9));
  CGsvBmp out;
  out.Create(2, 1);
  // The output's size sets the area and the last two arguments are where reading starts in the
  // source, so this 2 x 1 result is source row 1.
  out.Tint(0xFFFFFFFF, src.get(), 0, 1);
  // The product is shifted by 8 instead of divided by 255, so even a white tint lowers 255 to 255
  // x 255 >> 8 = 254.
  EXPECT_EQ(Hex(PixelAt(out, 0, 0)), Hex(Bytes(254, 254, 254, 254)));
  out.Tint(0x80FF4E10, src.get(), 0, 1);  // bytes 10 4E FF 80
  EXPECT_EQ(Hex(PixelAt(out, 0, 0)), Hex(Bytes(0x10 * 255 >> 8, 0x4E * 255 >> 8, 254, 0x80 * 255 >> 8)));
  // Unequal source bytes show that each one meets the colour byte in the same position, alpha
  // included. Small values can drop too: 2 x 255 >> 8 is 1.
  EXPECT_EQ(Hex(PixelAt(out, 1, 0)), Hex(Bytes(0x10 * 128 >> 8, 0x4E * 64 >> 8, 2 * 255 >> 8, 0x80 * 200 >> 8)));
}

TEST(Tint, EveryByteOfLongRows) {
  // 37 x 2 bitmaps (vector loop and tail), every source byte value, several colours.
  auto src = MakeBitmap(37, 2);
  for (int i = 0; i < 74; ++i)
    SetPixel(*src, i % 37, i / 37, Bytes(uint8_t(i * 7), uint8_t(255 - i * 3), uint8_t(i * 11 + 5), uint8_t(i * 13)));
  // The colours include an all-zero one, which must clear the pixels, and one with bytes close to
  // 0, 127, 128 and 255, where a signed or rounded multiply would differ.
  for (uint32_t colour : {0xFFFFFFFFu, 0x80FF4E10u, 0x00000000u, 0x01FE7F80u}) {
    CGsvBmp out;
    out.Create(37, 2);
    out.Tint(colour, src.get(), 0, 0);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 37; ++x) {
        const uint32_t p = PixelAt(*src, x, y);
        uint32_t want = 0;
        for (int k = 0; k < 4; ++k) want |= ((((colour >> (8 * k)) & 0xFF) * ((p >> (8 * k)) & 0xFF)) >> 8) << (8 * k);
        ASSERT_EQ(Hex(PixelAt(out, x, y)), Hex(want)) << x << "," << y << " colour " << Hex(colour);
      }
  }
}

TEST(Tint, AreaOutsideTheSourceBecomesTransparent) {
  // A 3 x 2 source of opaque white; the 4 x 2 result reads from (1, 1): only its top-left two
  // pixels lie inside the source.
  auto src = MakeBitmap(3, 2, 0xFFFFFFFF);
  CGsvBmp out;
  out.Create(4, 2);
  // The old contents are made nonzero, so a pixel that Tint failed to clear would show.
  Fill(out, 0x12345678);
  out.Tint(0xFFFFFFFF, src.get(), 1, 1);
  // The result reads source columns 1 to 4 and rows 1 to 2, of which only columns 1 and 2 of row 1
  // exist; the other six pixels become 0.
  EXPECT_EQ(Snapshot(out), (std::vector<uint32_t>{0xFEFEFEFE, 0xFEFEFEFE, 0, 0, 0, 0, 0, 0}));
  // Wholly outside, above and to the left, and at the far end of the coordinate range.
  for (auto [x, y] : {std::pair{0, 2}, std::pair{0, -2}, std::pair{-4, 0},
                      std::pair{std::numeric_limits<int>::max(), 0}, std::pair{0, std::numeric_limits<int>::min()}}) {
    // The previous pass left zeros, so the fill is repeated. The small offsets sit exactly against
    // the edge: from row -2 the two result rows read rows -2 and -1, one short of the source.
    Fill(out, 0x12345678);
    out.Tint(0xFFFFFFFF, src.get(), x, y);
    EXPECT_EQ(Snapshot(out), std::vector<uint32_t>(8, 0)) << x << "," << y;
  }
}

TEST(Blit, IntoAnotherOffscreenBlendsInSoftware) {
  CGsvOffscreenContext layer(4, 4);
  Fill(*layer.GetBitmap(), Bytes(255, 255, 255, 128));
  CGsvOffscreenContext target(4, 4);
  Fill(*target.GetBitmap(), Bytes(0, 0, 0, 255));
  // The 2 x 2 area at (1, 1) covers (1, 1) to (2, 2), so the checks take both its corners and the
  // nearest corners of the target outside it.
  layer.BlitToArea(&target, 1, 1, 2, 2, 0, 0);
  EXPECT_EQ(Hex(PixelAt(*target.GetBitmap(), 1, 1)), Hex(Bytes(129, 129, 129, 255)));
  EXPECT_EQ(Hex(PixelAt(*target.GetBitmap(), 2, 2)), Hex(Bytes(129, 129, 129, 255)));
  EXPECT_EQ(Hex(PixelAt(*target.GetBitmap(), 0, 0)), Hex(Bytes(0, 0, 0, 255)));
  EXPECT_EQ(Hex(PixelAt(*target.GetBitmap(), 3, 3)), Hex(Bytes(0, 0, 0, 255)));
  layer.BlitTo(&target);
  // This pixel was outside the first blit, so it has been blended once and shows the same 129.
  EXPECT_EQ(Hex(PixelAt(*target.GetBitmap(), 0, 0)), Hex(Bytes(129, 129, 129, 255)));
}

TEST(Resize, ClearsAndReportsFailure) {
  CGsvOffscreenContext ctx(2, 2);
  // Filled first, so the zeros after the resize prove clearing and not merely a fresh context.
  Fill(*ctx.GetBitmap(), 0xFFFFFFFF);
  ASSERT_TRUE(ctx.Resize(3, 1));
  EXPECT_EQ(ctx.GetBitmap()->GetWidth(), 3);
  EXPECT_EQ(Snapshot(*ctx.GetBitmap()), std::vector<uint32_t>(3, 0));
  ctx.SetFillColor(0xFF00FF00);
  ctx.FillRect(0, 0, 3, 1);  // the primitives draw into the new bitmap
  EXPECT_EQ(Hex(PixelAt(*ctx.GetBitmap(), 2, 0)), Hex(0xFF00FF00));

  std::vector<std::string> log;
  // As the sink holds a reference to the local log, it is removed once the two failing calls are
  // done.
  GsvSetErrorLogSink([&](const std::string& m) { log.push_back(m); });
  EXPECT_FALSE(ctx.Resize(0, 4));
  EXPECT_FALSE(ctx.Resize(40000, 1));  // wider than cairo's images
  GsvSetErrorLogSink({});
  EXPECT_EQ(log, (std::vector<std::string>{"Failed to resize.", "Failed to resize."}));
  // A failed resize leaves no drawing context, so the fill below must do nothing. The context
  // object itself stays usable, and a later resize to a valid size brings drawing back.
  EXPECT_EQ(ctx.GetContext(), nullptr);
  ctx.FillRect(0, 0, 3, 1);
  EXPECT_TRUE(ctx.Resize(1, 1));
  EXPECT_NE(ctx.GetContext(), nullptr);
}

TEST(Bitmap, CreateKeepsTheSizeWithoutPixels) {
  CGsvBmp bmp;
  EXPECT_TRUE(bmp.Create(3, 2));
  // Three pixels of four bytes each.
  EXPECT_EQ(bmp.GetRowBytes(), 12);
  EXPECT_EQ(Snapshot(bmp), std::vector<uint32_t>(6, 0));
  // A failed Create drops the earlier 3 x 2 pixels but still records the requested size, so the
  // height reads 7.
  EXPECT_FALSE(bmp.Create(0, 7));
  EXPECT_FALSE(bmp.HasPixels());
  EXPECT_EQ(bmp.GetData(), nullptr);
  EXPECT_EQ(bmp.GetHeight(), 7);
  // Four bytes per pixel at this width no longer fit an int, so Create has to refuse it.
  EXPECT_FALSE(bmp.Create(std::numeric_limits<int>::max(), 1));
  EXPECT_FALSE(bmp.HasPixels());
  // Unlike a failed Create, Release also resets the width, height and row size to 0.
  bmp.Release();
  EXPECT_EQ(bmp.GetWidth(), 0);
  EXPECT_EQ(bmp.GetHeight(), 0);
  EXPECT_EQ(bmp.GetRowBytes(), 0);
}

}  // namespace
