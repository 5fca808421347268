// The editor's redraw path: the background image drawn into the root layer's bitmap (software
// blend) and the layer blitted to the view (premultiplied into cairo), at the editor's size.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>

#include "toolkit/GsvBitmapFont.h"
#include "toolkit/GsvOffscreenContext.h"
#include "toolkit/GsvPixelOps.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 640;

// A panel-like picture: a vertical gradient with a pattern, every pixel at the given alpha.
std::unique_ptr<CGsvBmp> Background(uint8_t alpha) {
  auto bmp = std::make_unique<CGsvBmp>();
  bmp->Create(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    uint32_t* row = bmp->Row(y);
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t g = 0x17 + (0x1F - 0x17) * (kHeight - y) / kHeight + ((x ^ y) & 7);
      row[x] = static_cast<uint32_t>(alpha) << 24 | g << 16 | g << 8 | (g + 4);
    }
  }
  bmp->MarkDirty();
  return bmp;
}

struct View {
  View() {
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cr = cairo_create(surface);
    ctx = std::make_unique<CGsvDrawContext>(cr);
    ctx->SetTargetSize(kWidth, kHeight);
  }
  ~View() {
    ctx.reset();
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  cairo_surface_t* surface;
  cairo_t* cr;
  std::unique_ptr<CGsvDrawContext> ctx;
};

void SetPixels(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

// Background_Base drawn full size into the root layer, the layer blitted to the view.
void BM_BackgroundDrawAndBlit(benchmark::State& state) {
  auto background = Background(static_cast<uint8_t>(state.range(0)));
  CGsvOffscreenContext layer(kWidth, kHeight);
  View view;
  for (auto _ : state) {
    layer.DrawBitmap(0, 0, kWidth, kHeight, background.get(), 0, 0);
    layer.BlitTo(view.ctx.get());
    cairo_surface_flush(view.surface);
  }
  SetPixels(state);
}
BENCHMARK(BM_BackgroundDrawAndBlit)->Arg(255)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_SoftwareBlend(benchmark::State& state) {
  auto background = Background(static_cast<uint8_t>(state.range(0)));
  CGsvOffscreenContext layer(kWidth, kHeight);
  for (auto _ : state) layer.DrawBitmap(0, 0, kWidth, kHeight, background.get(), 0, 0);
  SetPixels(state);
}
BENCHMARK(BM_SoftwareBlend)->Arg(255)->Arg(200)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_BlitToView(benchmark::State& state) {
  CGsvOffscreenContext layer(kWidth, kHeight);
  auto background = Background(static_cast<uint8_t>(state.range(0)));
  layer.DrawBitmap(0, 0, kWidth, kHeight, background.get(), 0, 0);
  View view;
  for (auto _ : state) {
    layer.BlitTo(view.ctx.get());
    cairo_surface_flush(view.surface);
  }
  SetPixels(state);
}
BENCHMARK(BM_BlitToView)->Arg(255)->Arg(200)->Unit(benchmark::kMillisecond);

// A 20-character label in a 12-pixel font with a 16-pixel-wide strip.
void BM_FontText(benchmark::State& state) {
  CGsvBmp strip;
  strip.Create(16, 128 * 12);
  for (int y = 0; y < strip.GetHeight(); ++y)
    for (int x = 0; x < 8; ++x) strip.Row(y)[x] = 0xFFFFFFFF;
  strip.MarkDirty();
  CGsvBitmapFont font = GsvSkinFonts()[7].metrics;
  font.strip = &strip;
  CGsvOffscreenContext layer(200, 20);
  for (auto _ : state) layer.DrawFontText(2, 4, "Velocity Split / Zone", 190, &font, 0xFFC9CDD3, false);
}
BENCHMARK(BM_FontText)->Unit(benchmark::kMicrosecond);

}  // namespace
