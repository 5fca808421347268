// The window's composition: the visible layers blitted, bottom to top, into the view for the
// areas of one redisplay. The editor's size (Background_Base, 820 x 600): an opaque root layer,
// then pages of 559 x 230 whose pixels are partly transparent (the premultiplying path).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "toolkit/GsvHeadlessView.h"
#include "toolkit/GsvOffscreenContext.h"
#include "toolkit/GsvWindow.h"
#include "toolkit/GsvWindowLayer.h"

namespace {

constexpr int kWidth = 820, kHeight = 600;

struct Scene {
  explicit Scene(int layerCount) {
    view.Attach(&window);
    window.SetDirtyRectMode(CGsvWindow::kDirtyList);
    for (int i = 0; i < layerCount; ++i) {
      auto layer = std::make_unique<CGsvWindowLayer>();
      const bool root = i == 0;
      const int w = root ? kWidth : 559, h = root ? kHeight : 230;
      layer->Create(root ? 0 : 20 + 30 * i, root ? 0 : 60 + 40 * i, w, h, &window);
      CGsvBmp* bmp = layer->GetOffscreen()->GetBitmap();
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const uint32_t alpha = root ? 255 : ((x / 8 + y / 8) % 2 ? 255 : 0);
          bmp->Row(y)[x] = alpha << 24 | static_cast<uint32_t>((x * 7 + y * 3 + i * 40) & 0xFFFFFF);
        }
      bmp->MarkDirty();
      layer->Show(false);
      layers.push_back(std::move(layer));
    }
    window.FlushDirtyRects();
    view.DisplayNow();
  }
  ~Scene() { window.RemoveAllLayers(false); }
  CGsvWindow window;
  CGsvHeadlessView view{kWidth, kHeight};
  std::vector<std::unique_ptr<CGsvWindowLayer>> layers;
};

// The whole view redrawn.
void BM_ComposeWholeView(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    scene.window.InvalidateRectNow(nullptr);
    scene.view.DisplayNow();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_ComposeWholeView)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

// One tick's worth of small changes: 20 control-sized areas collected and flushed.
void BM_ComposeTwentyControls(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (int i = 0; i < 20; ++i) {
      const CGsvRect r{40 + 35 * i, 100 + 10 * i, 40 + 35 * i + 32, 100 + 10 * i + 24};
      scene.window.AddDirtyRect(&r);
    }
    scene.window.FlushDirtyRects();
    scene.view.DisplayNow();
  }
}
BENCHMARK(BM_ComposeTwentyControls)->Arg(1)->Arg(6)->Unit(benchmark::kMicrosecond);

}  // namespace
