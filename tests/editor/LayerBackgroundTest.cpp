// A layer's background painted over an offscreen that holds older pixels gives the pixels it
// gives on a fresh one, whether the background is opaque, has clear pixels, is smaller than the
// layer or missing.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "editor/XELayerBase.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {

constexpr int kW = 24, kH = 10;

class PaintedLayer : public XELayerBase {
 public:
  void Paint() { PaintBackground(GetOffscreen()); }
};

struct BackgroundCase {
  const char* name;
  int width, height;
  int clearX, clearY;  // a fully transparent pixel, -1 for none
};

// Premultiplied pixels: opaque colours that vary, and the transparent one.
std::unique_ptr<CGsvBmp> MakeBackground(const BackgroundCase& c) {
  auto bitmap = std::make_unique<CGsvBmp>();
  if (!bitmap->Create(c.width, c.height)) return nullptr;
  for (int y = 0; y < c.height; ++y) {
    uint32_t* row = bitmap->Row(y);
    for (int x = 0; x < c.width; ++x)
      row[x] = x == c.clearX && y == c.clearY ? 0u : 0xFF000000u | static_cast<uint32_t>(x * 9 + y * 17) << 8;
  }
  bitmap->MarkDirty();
  return bitmap;
}

std::vector<uint32_t> Pixels(PaintedLayer& layer) {
  CGsvBmp* bitmap = layer.GetOffscreen()->GetBitmap();
  std::vector<uint32_t> out;
  for (int y = 0; y < kH; ++y) out.insert(out.end(), bitmap->Row(y), bitmap->Row(y) + kW);
  return out;
}

class LayerBackground : public ::testing::TestWithParam<BackgroundCase> {};

TEST_P(LayerBackground, PaintingOverOldPixelsGivesWhatAFreshOffscreenGets) {
  const BackgroundCase& c = GetParam();
  std::unique_ptr<CGsvBmp> background = c.width > 0 ? MakeBackground(c) : nullptr;
  ASSERT_TRUE(c.width == 0 || background);
  PaintedLayer fresh, used;
  for (PaintedLayer* layer : {&fresh, &used}) {
    ASSERT_TRUE(layer->Create(0, 0, kW, kH, nullptr));
    layer->SetBackgroundBitmap(background.get());
    ASSERT_TRUE(layer->Show(false));
    ASSERT_NE(layer->GetOffscreen(), nullptr);
  }
  fresh.Paint();
  // Older pixels: an opaque red and a half-transparent blue.
  CGsvOffscreenContext* offscreen = used.GetOffscreen();
  offscreen->SetFillColor(0xFFFF0000u);
  offscreen->FillRect(0, 0, kW, kH);
  offscreen->SetFillColor(0x800000FFu);
  offscreen->FillRect(0, 0, kW / 2, kH);
  used.Paint();
  EXPECT_EQ(Pixels(used), Pixels(fresh));
  // Nothing of the older pixels under the clear one (all but transparent, as on a fresh one).
  if (c.clearX >= 0) EXPECT_LT(used.GetOffscreen()->GetBitmap()->Row(c.clearY)[c.clearX] >> 24, 0x10u);
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerBackground,
                         ::testing::Values(BackgroundCase{"Opaque", kW, kH, -1, -1},
                                           BackgroundCase{"OneClearPixel", kW, kH, 5, 7},
                                           BackgroundCase{"ClearInTheLastRow", kW, kH, kW - 1, kH - 1},
                                           BackgroundCase{"Narrower", kW - 3, kH, -1, -1},
                                           BackgroundCase{"Shorter", kW, kH - 2, -1, -1},
                                           BackgroundCase{"Larger", kW + 4, kH + 4, -1, -1},
                                           BackgroundCase{"None", 0, 0, -1, -1}),
                         [](const ::testing::TestParamInfo<BackgroundCase>& info) { return info.param.name; });

}  // namespace
