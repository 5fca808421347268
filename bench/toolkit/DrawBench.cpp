// The editor's redraw path: the background image drawn into the root layer's bitmap (software
// blend) and the layer blitted to the view (premultiplied into cairo). Sizes: the skin's
// Background_Base (820 x 600) and the editor's fixed rectangle before the skin (1024 x 640);
// background alpha 255 (the real one) or 200 (every pixel through the blend).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <string>

#include "toolkit/GsvBitmapFont.h"
#include "toolkit/GsvOffscreenContext.h"
#include "toolkit/GsvPixelOps.h"
#include "toolkit/GsvPlatform.h"

namespace {

// A panel-like picture: a vertical gradient with a pattern, every pixel at the given alpha.
std::unique_ptr<CGsvBmp> Background(int width, int height, uint8_t alpha) {
  auto bmp = std::make_unique<CGsvBmp>();
  bmp->Create(width, height);
  for (int y = 0; y < height; ++y) {
    uint32_t* row = bmp->Row(y);
    for (int x = 0; x < width; ++x) {
      const uint32_t g = 0x17 + (0x1F - 0x17) * (height - y) / height + ((x ^ y) & 7);
      row[x] = static_cast<uint32_t>(alpha) << 24 | g << 16 | g << 8 | (g + 4);
    }
  }
  bmp->MarkDirty();
  return bmp;
}

struct View {
  View(int width, int height) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr = cairo_create(surface);
    ctx = std::make_unique<CGsvDrawContext>(cr);
    ctx->SetTargetSize(width, height);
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
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}

// Background_Base drawn full size into the root layer, the layer blitted to the view.
void BM_BackgroundDrawAndBlit(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  auto background = Background(width, height, static_cast<uint8_t>(state.range(2)));
  CGsvOffscreenContext layer(width, height);
  View view(width, height);
  for (auto _ : state) {
    layer.DrawBitmap(0, 0, width, height, background.get(), 0, 0);
    layer.BlitTo(view.ctx.get());
    cairo_surface_flush(view.surface);
  }
  SetPixels(state);
}
BENCHMARK(BM_BackgroundDrawAndBlit)
    ->Args({820, 600, 255})
    ->Args({820, 600, 200})
    ->Args({1024, 640, 255})
    ->Args({1024, 640, 200})
    ->Unit(benchmark::kMillisecond);

void BM_SoftwareBlend(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  auto background = Background(width, height, static_cast<uint8_t>(state.range(2)));
  CGsvOffscreenContext layer(width, height);
  for (auto _ : state) layer.DrawBitmap(0, 0, width, height, background.get(), 0, 0);
  SetPixels(state);
}
BENCHMARK(BM_SoftwareBlend)
    ->Args({820, 600, 255})
    ->Args({820, 600, 200})
    ->Args({1024, 640, 255})
    ->Args({1024, 640, 200})
    ->Args({820, 600, 0})
    ->Unit(benchmark::kMillisecond);

void BM_BlitToView(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  auto background = Background(width, height, static_cast<uint8_t>(state.range(2)));
  CGsvOffscreenContext layer(width, height);
  layer.DrawBitmap(0, 0, width, height, background.get(), 0, 0);
  View view(width, height);
  for (auto _ : state) {
    layer.BlitTo(view.ctx.get());
    cairo_surface_flush(view.surface);
  }
  SetPixels(state);
}
BENCHMARK(BM_BlitToView)
    ->Args({820, 600, 255})
    ->Args({820, 600, 200})
    ->Args({1024, 640, 255})
    ->Args({1024, 640, 200})
    ->Unit(benchmark::kMillisecond);

// The same with the skin's own Background_Base, as the plug-in loads it.
void BM_SkinBackgroundDrawAndBlit(benchmark::State& state) {
  CGsvBmp background;
  GsvSetPluginBundle(PLIMB2_BUNDLE_DIR);
  if (!background.LoadPNG("Background_Base")) {
    state.SkipWithError("no Background_Base in the bundle: build plimb2_skin first");
    return;
  }
  const int width = background.GetWidth(), height = background.GetHeight();
  CGsvOffscreenContext layer(width, height);
  View view(width, height);
  for (auto _ : state) {
    layer.DrawBitmap(0, 0, width, height, &background, 0, 0);
    layer.BlitTo(view.ctx.get());
    cairo_surface_flush(view.surface);
  }
  state.SetLabel(std::to_string(width) + "x" + std::to_string(height));
  state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_SkinBackgroundDrawAndBlit)->Unit(benchmark::kMillisecond);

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
