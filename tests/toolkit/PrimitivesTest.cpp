// The cairo primitives and image drawing of the draw contexts.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/toolkit/PixelSupport.h"
#include "toolkit/GsvColour.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {

using namespace toolkit_test;

constexpr float kPi = 3.14159265f;
constexpr uint32_t kRed = 0xFFFF0000;

// The bitmap as rows of '#' (the colour exactly), '+' (partly) and '.' (0).
std::vector<std::string> Picture(const CGsvBmp& bmp, uint32_t colour) {
  std::vector<std::string> rows;
  for (int y = 0; y < bmp.GetHeight(); ++y) {
    std::string row;
    for (int x = 0; x < bmp.GetWidth(); ++x) {
      const uint32_t p = PixelAt(bmp, x, y);
      row += p == colour ? '#' : p == 0 ? '.' : '+';
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(Primitives, ColourWordsLandInMemoryOrder) {
  CGsvOffscreenContext ctx(3, 1);
  ctx.SetFillColor(0xFF4E62DB);
  ctx.FillRect(0, 0, 1, 1);
  ctx.SetFillColor(kRed);
  ctx.FillRect(1, 0, 1, 1);
  ctx.SetFillColor(0x80FF0000);  // translucent: stored with straight alpha
  ctx.FillRect(2, 0, 1, 1);
  EXPECT_EQ(Hex(PixelAt(*ctx.GetBitmap(), 0, 0)), Hex(Bytes(0xDB, 0x62, 0x4E, 0xFF)));
  EXPECT_EQ(Hex(PixelAt(*ctx.GetBitmap(), 1, 0)), Hex(Bytes(0, 0, 0xFF, 0xFF)));
  EXPECT_EQ(Hex(PixelAt(*ctx.GetBitmap(), 2, 0)), Hex(Bytes(0, 0, 0xFF, 0x80)));
  EXPECT_EQ(gsv_palette::kAccent, 0xFF4E62DBu);
}

TEST(Primitives, RectanglesInEveryForm) {
  CGsvOffscreenContext ctx(6, 4);
  ctx.SetFillColor(kRed);
  ctx.FillRect(CGsvRect{1, 1, 5, 3});
  EXPECT_EQ(Picture(*ctx.GetBitmap(), kRed), (std::vector<std::string>{"......", ".####.", ".####.", "......"}));
  ctx.ClearRect(2, 1, 2, 1);
  ctx.ClearRect(CGsvRect{4, 2, 5, 3});
  EXPECT_EQ(Picture(*ctx.GetBitmap(), kRed), (std::vector<std::string>{"......", ".#..#.", ".###..", "......"}));
  ctx.FillRect(0.0f, 0.0f, 6.0f, 4.0f);
  ctx.ClearRect(0.0f, 3.0f, 6.0f, 1.0f);
  EXPECT_EQ(Picture(*ctx.GetBitmap(), kRed), (std::vector<std::string>{"######", "######", "######", "......"}));
}

TEST(Primitives, FrameRectTouchesTheInnerEdgeOnly) {
  CGsvOffscreenContext ctx(12, 12);
  ctx.SetStrokeColor(kRed);
  ctx.SetLineWidth(1);
  ctx.FrameRect(0, 0, 10, 10);
  std::vector<std::string> expected(12, std::string(12, '.'));
  for (int i = 0; i < 10; ++i) expected[0][i] = expected[9][i] = expected[i][0] = expected[i][9] = '#';
  EXPECT_EQ(Picture(*ctx.GetBitmap(), kRed), expected);
}

TEST(Primitives, LineToDrawsAJoinedPolyline) {
  CGsvOffscreenContext ctx(10, 10);
  ctx.SetStrokeColor(kRed);
  ctx.MoveTo(2, 2);
  ctx.LineTo(7, 2);
  ctx.LineTo(7, 7);
  const CGsvBmp& b = *ctx.GetBitmap();
  // Centres of the pixels; the ends reach half way into the end pixels.
  for (int x = 3; x <= 6; ++x) EXPECT_EQ(PixelAt(b, x, 2), kRed) << x;
  for (int y = 3; y <= 6; ++y) EXPECT_EQ(PixelAt(b, 7, y), kRed) << y;
  EXPECT_NE(PixelAt(b, 2, 2), 0u);
  EXPECT_NE(PixelAt(b, 7, 2), 0u);  // the joint belongs to both segments
  EXPECT_NE(PixelAt(b, 7, 7), 0u);
  int lit = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) lit += PixelAt(b, x, y) != 0;
  EXPECT_EQ(lit, 11);  // nothing but the two segments (closing back to the start adds nothing)
  // A LineTo without a MoveTo draws nothing and starts the pen there.
  CGsvOffscreenContext fresh(4, 4);
  fresh.SetStrokeColor(kRed);
  fresh.LineTo(3, 3);
  EXPECT_EQ(Snapshot(*fresh.GetBitmap()), std::vector<uint32_t>(16, 0));
}

// Which of the four quadrants around (10, 10) a pie filled: bit 0 upper right, 1 upper left,
// 2 lower left, 3 lower right (on screen), sampled inside each quadrant.
int Quadrants(const CGsvBmp& b) {
  int mask = 0;
  if (PixelAt(b, 14, 6)) mask |= 1;
  if (PixelAt(b, 5, 6)) mask |= 2;
  if (PixelAt(b, 5, 14)) mask |= 4;
  if (PixelAt(b, 14, 14)) mask |= 8;
  return mask;
}

TEST(Primitives, PieAnglesAreYUp) {
  enum { kUR = 1, kUL = 2, kLL = 4, kLR = 8 };
  struct Case {
    const char* name;
    void (*draw)(CGsvDrawContext&);
    int quadrants;
  } cases[] = {
      {"ccw 0..pi/2", [](CGsvDrawContext& c) { c.FillPie(false, 10, 10, 9, 0, kPi / 2); }, kUR},
      {"cw 0..pi/2", [](CGsvDrawContext& c) { c.FillPie(true, 10, 10, 9, 0, kPi / 2); }, kUL | kLL | kLR},
      {"ccw pi/2..pi", [](CGsvDrawContext& c) { c.FillPie(false, 10, 10, 9, kPi / 2, kPi); }, kUL},
      {"ccw pi..3pi/2", [](CGsvDrawContext& c) { c.FillPie(false, 10, 10, 9, kPi, 3 * kPi / 2); }, kLL},
      {"cw 0..-pi/2", [](CGsvDrawContext& c) { c.FillPie(true, 10, 10, 9, 0, -kPi / 2); }, kLR},
      {"sweep -pi/2", [](CGsvDrawContext& c) { c.FillPieSweep(10, 10, 9, 0, -kPi / 2); }, kUR},
      {"sweep +pi/2", [](CGsvDrawContext& c) { c.FillPieSweep(10, 10, 9, 0, kPi / 2); }, kLR},
      {"sweep -pi from pi/2", [](CGsvDrawContext& c) { c.FillPieSweep(10, 10, 9, kPi / 2, -kPi); }, kUL | kLL},
      {"circle", [](CGsvDrawContext& c) { c.FillCircle(10, 10, 9); }, kUR | kUL | kLL | kLR},
  };
  for (const Case& c : cases) {
    CGsvOffscreenContext ctx(21, 21);
    ctx.SetFillColor(kRed);
    c.draw(ctx);
    EXPECT_EQ(Quadrants(*ctx.GetBitmap()), c.quadrants) << c.name;
    EXPECT_EQ(PixelAt(*ctx.GetBitmap(), 0, 0), 0u) << c.name;  // outside the radius
  }
}

TEST(Primitives, ClearPieClearsTheWedgeOnly) {
  struct Case {
    bool clockwise;
    float start, end;
    int kept;
  } cases[] = {
      {false, 0, kPi / 2, 2 | 4 | 8},
      {true, 0, kPi / 2, 1},
  };
  for (const Case& c : cases) {
    CGsvOffscreenContext ctx(21, 21);
    ctx.SetFillColor(kRed);
    ctx.FillRect(0, 0, 21, 21);
    ctx.ClearPie(c.clockwise, 10, 10, 9, c.start, c.end);
    EXPECT_EQ(Quadrants(*ctx.GetBitmap()), c.kept);
    EXPECT_EQ(PixelAt(*ctx.GetBitmap(), 0, 0), kRed);  // outside the circle
  }
  CGsvOffscreenContext ctx(21, 21);
  ctx.SetFillColor(kRed);
  ctx.FillRect(0, 0, 21, 21);
  ctx.ClearPieSweep(10, 10, 9, 0, kPi / 2);  // clockwise: the lower right
  EXPECT_EQ(Quadrants(*ctx.GetBitmap()), 1 | 2 | 4);
}

TEST(Primitives, ArcsAreStrokedAroundThePixelCentre) {
  // A quarter arc of radius 8 around the centre of pixel (10, 10), counter-clockwise from 0.
  CGsvOffscreenContext ctx(21, 21);
  ctx.SetStrokeColor(kRed);
  ctx.StrokeArc(false, 10, 10, 8, 0, kPi / 2);
  const CGsvBmp& b = *ctx.GetBitmap();
  EXPECT_NE(PixelAt(b, 18, 10), 0u);  // start: right of the centre
  EXPECT_NE(PixelAt(b, 10, 2), 0u);   // end: above it
  EXPECT_NE(PixelAt(b, 16, 4), 0u);   // on the way, upper right
  EXPECT_EQ(PixelAt(b, 10, 18), 0u);  // not below
  EXPECT_EQ(PixelAt(b, 2, 10), 0u);   // nor left
  EXPECT_EQ(PixelAt(b, 10, 10), 0u);  // no line to the centre
  EXPECT_EQ(PixelAt(b, 18, 11), 0u);  // the arc ends at angle 0

  CGsvOffscreenContext sweep(21, 21);
  sweep.SetStrokeColor(kRed);
  sweep.StrokeArcSweep(10, 10, 8, 0, kPi / 2);  // clockwise: down
  EXPECT_NE(PixelAt(*sweep.GetBitmap(), 10, 18), 0u);
  EXPECT_EQ(PixelAt(*sweep.GetBitmap(), 10, 2), 0u);

  CGsvOffscreenContext circle(21, 21);
  circle.SetStrokeColor(kRed);
  circle.FrameCircle(10, 10, 8);
  for (auto [x, y] : {std::pair{18, 10}, std::pair{10, 2}, std::pair{2, 10}, std::pair{10, 18}})
    EXPECT_NE(PixelAt(*circle.GetBitmap(), x, y), 0u) << x << "," << y;
  EXPECT_EQ(PixelAt(*circle.GetBitmap(), 10, 10), 0u);
}

TEST(Primitives, SetAlphaScalesThePrimitives) {
  CGsvOffscreenContext ctx(2, 1);
  ctx.SetFillColor(kRed);
  ctx.SetAlpha(0.5f);
  ctx.FillRect(0, 0, 1, 1);
  ctx.SetAlpha(1.0f);
  ctx.FillRect(1, 0, 1, 1);
  EXPECT_EQ(Hex(PixelAt(*ctx.GetBitmap(), 0, 0)), Hex(Bytes(0, 0, 255, 128)));
  EXPECT_EQ(Hex(PixelAt(*ctx.GetBitmap(), 1, 0)), Hex(kRed));
}

// The layers hold straight alpha and the window composes them so: a translucent primitive or
// image drawn into a layer must read back as its colour at its alpha, whatever lay there, and an
// opaque pixel under it must blend as cairo's OVER does.
TEST(Primitives, TranslucentDrawingKeepsTheLayerStraight) {
  CGsvOffscreenContext ctx(4, 1);
  ctx.SetFillColor(Bytes(0x30, 0x40, 0x60, 0xFF));  // opaque under pixel 3
  ctx.FillRect(3, 0, 1, 1);
  ctx.SetFillColor(0x80FF0000);
  ctx.FillRect(0, 0, 1, 1);  // onto transparent
  ctx.FillRect(1, 0, 1, 1);
  ctx.FillRect(1, 0, 1, 1);  // twice: alpha 0x80 over 0x80 gives 0xC0, still pure red
  ctx.FillRect(3, 0, 1, 1);  // over opaque: half way to red
  const CGsvBmp& b = *ctx.GetBitmap();
  EXPECT_EQ(Hex(PixelAt(b, 0, 0)), Hex(Bytes(0, 0, 0xFF, 0x80)));
  EXPECT_EQ(Hex(PixelAt(b, 1, 0)), Hex(Bytes(0, 0, 0xFF, 0xC0)));
  EXPECT_EQ(PixelAt(b, 2, 0), 0u);
  const uint32_t over = PixelAt(b, 3, 0);
  EXPECT_EQ(over >> 24, 0xFFu);
  EXPECT_NEAR(int((over >> 16) & 0xFF), 0x60 / 2 + 0x80, 1) << Hex(over);  // red: (0x60 x 127 + 255 x 128) / 255
  EXPECT_NEAR(int(over & 0xFF), 0x30 / 2, 1) << Hex(over);

  // An antialiased edge: every partly covered pixel stays pure red.
  CGsvOffscreenContext round(9, 9);
  round.SetFillColor(kRed);
  round.FillCircle(4.5f, 4.5f, 3.7f);
  int partial = 0;
  for (uint32_t p : Snapshot(*round.GetBitmap())) {
    if (p == 0 || p == kRed) continue;
    ++partial;
    EXPECT_EQ(p & 0x00FFFFFFu, 0x00FF0000u) << Hex(p);
  }
  EXPECT_GT(partial, 0);
}

TEST(Primitives, NoContextDrawsNothing) {
  CGsvDrawContext none;
  auto src = MakeBitmap(2, 2, kRed);
  none.SetFillColor(kRed);
  none.FillRect(0, 0, 2, 2);
  none.MoveTo(0, 0);
  none.LineTo(1, 1);
  none.FillCircle(1, 1, 1);
  none.DrawBitmap(0, 0, 2, 2, src.get(), 0, 0);
  none.Flush();
  EXPECT_EQ(none.GetFillColor(), kRed);  // values are still kept
  EXPECT_EQ(Snapshot(*src), std::vector<uint32_t>(4, kRed));
}

// A view: a draw context over a cairo image of its own, as the window wraps for one redraw.
struct View {
  explicit View(int w, int h, uint32_t fill) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr = cairo_create(surface);
    uint32_t* p = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
    for (int i = 0; i < w * h; ++i) p[i] = fill;
    cairo_surface_mark_dirty(surface);
    ctx = std::make_unique<CGsvDrawContext>(cr);
    ctx->SetTargetSize(w, h);
    width = w;
  }
  ~View() {
    ctx.reset();
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  uint32_t At(int x, int y) {
    cairo_surface_flush(surface);
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface))[y * width + x];
  }
  cairo_surface_t* surface;
  cairo_t* cr;
  std::unique_ptr<CGsvDrawContext> ctx;
  int width;
};

TEST(DrawImage, StraightAlphaIsComposedOverTheView) {
  View view(4, 1, Bytes(0, 0, 0, 255));
  auto src = MakeBitmap(4, 1);
  SetPixel(*src, 0, 0, Bytes(10, 20, 30, 255));     // opaque: exact
  SetPixel(*src, 1, 0, Bytes(255, 255, 255, 128));  // half white over black: 128
  SetPixel(*src, 2, 0, Bytes(255, 255, 255, 0));    // transparent: untouched
  SetPixel(*src, 3, 0, Bytes(0, 0, 255, 51));       // 20 % red
  view.ctx->DrawBitmap(0, 0, 4, 1, src.get(), 0, 0);
  EXPECT_EQ(Hex(view.At(0, 0)), Hex(Bytes(10, 20, 30, 255)));
  EXPECT_EQ(Hex(view.At(1, 0)), Hex(Bytes(128, 128, 128, 255)));
  EXPECT_EQ(Hex(view.At(2, 0)), Hex(Bytes(0, 0, 0, 255)));
  EXPECT_EQ(Hex(view.At(3, 0)), Hex(Bytes(0, 0, 51, 255)));
  // The view's own Lighten does nothing.
  view.ctx->DrawBitmapLighten(0, 0, 4, 1, src.get(), 0, 0);
  EXPECT_EQ(Hex(view.At(2, 0)), Hex(Bytes(0, 0, 0, 255)));
}

TEST(DrawImage, AlphaScalesTheSource) {
  View view(2, 1, Bytes(0, 0, 0, 255));
  auto src = MakeBitmap(1, 1, Bytes(200, 100, 50, 255));
  view.ctx->DrawBitmapAlpha(0, 0, 1, 1, src.get(), 0.5f, 0, 0);
  view.ctx->SetAlpha(0.5f);
  view.ctx->DrawImageAlpha(1, 0, 1, 1, src.get(), 0.5f, 0, 0);  // both alphas: a quarter
  auto near = [](uint32_t got, uint32_t want) {
    for (int k = 0; k < 4; ++k)
      if (std::abs(int((got >> (8 * k)) & 0xFF) - int((want >> (8 * k)) & 0xFF)) > 1) return false;
    return true;
  };
  EXPECT_PRED2(near, view.At(0, 0), Bytes(100, 50, 25, 255)) << Hex(view.At(0, 0));
  EXPECT_PRED2(near, view.At(1, 0), Bytes(50, 25, 12, 255)) << Hex(view.At(1, 0));
}

TEST(DrawImage, ClipsTheSourceAndDrawsUpright) {
  // Source 4 x 3, pixel (x, y) opaque with byte 0 = 1 + x + 4y; view 6 x 5.
  auto src = MakeBitmap(4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) SetPixel(*src, x, y, Bytes(uint8_t(1 + x + 4 * y), 0, 0, 255));
  struct Case {
    int x, y, w, h, srcX, srcY;
    std::vector<std::string> picture;  // the view: source pixel number in hex, '.' untouched
  } cases[] = {
      {0, 0, 4, 3, 0, 0, {"1234..", "5678..", "9abc..", "......", "......"}},
      {1, 1, 2, 2, 1, 1, {"......", ".67...", ".ab...", "......", "......"}},
      {0, 0, 4, 3, -2, -1, {"......", "..12..", "..56..", "......", "......"}},  // at (x - srcX, y - srcY)
      {2, 2, 9, 9, 2, 1, {"......", "......", "..78..", "..bc..", "......"}},    // cut at the source's edge
      {4, 0, 4, 3, 0, 0, {"....12", "....56", "....9a", "......", "......"}},    // cut by the view
      {0, 0, 2, 2, 4, 0, {"......", "......", "......", "......", "......"}},    // nothing left
      {0, 0, 2, 2, -2, 0, {"......", "......", "......", "......", "......"}},
  };
  for (const Case& c : cases) {
    View view(6, 5, 0);
    view.ctx->DrawImage(c.x, c.y, c.w, c.h, src.get(), c.srcX, c.srcY);
    std::vector<std::string> got;
    for (int y = 0; y < 5; ++y) {
      std::string row;
      for (int x = 0; x < 6; ++x) {
        const uint32_t p = view.At(x, y);
        row += p == 0 ? '.' : "0123456789abc"[p & 0xFF];
      }
      got.push_back(row);
    }
    EXPECT_EQ(got, c.picture) << c.x << "," << c.y << " " << c.w << "x" << c.h << " from " << c.srcX << "," << c.srcY;
  }
}

TEST(DrawImage, BlitOfALayerReachesTheView) {
  CGsvOffscreenContext layer(3, 2);
  layer.SetFillColor(0xFF102030);
  layer.FillRect(0, 0, 3, 2);
  View view(5, 3, 0);
  layer.BlitToArea(view.ctx.get(), 2, 1, 3, 2, 0, 0);
  EXPECT_EQ(Hex(view.At(2, 1)), Hex(0xFF102030));
  EXPECT_EQ(Hex(view.At(4, 2)), Hex(0xFF102030));
  EXPECT_EQ(view.At(1, 1), 0u);
}

}  // namespace

namespace {

TEST(DrawImage, OfTheOwnBitmapReadsBeforeItWrites) {
  CGsvOffscreenContext ctx(4, 1);
  for (int x = 0; x < 4; ++x)
    toolkit_test::SetPixel(*ctx.GetBitmap(), x, 0, toolkit_test::Bytes(uint8_t(x + 1), 0, 0, 255));
  ctx.DrawImage(1, 0, 3, 1, ctx.GetBitmap(), 0, 0);
  EXPECT_EQ(toolkit_test::Snapshot(*ctx.GetBitmap()),
            (std::vector<uint32_t>{0xFF000001, 0xFF000001, 0xFF000002, 0xFF000003}));
}

}  // namespace
