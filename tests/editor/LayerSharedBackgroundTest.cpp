// A shown layer that shares its background starts its offscreen as a view of it where the
// background is opaque, covers the layer and is as wide as it: the layer's drawing is the same
// either way. A layer that does not ask for it never shares.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "editor/XELayerBase.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {

constexpr int kW = 24, kH = 10;

struct ViewCase {
  const char* name;
  int width, height;
  bool opaque;  // as the decoder would judge it
  bool view;
};

class SharingLayer : public XELayerBase {
 public:
  const CGsvBmp* OffscreenStart() const override { return BackgroundToShare(); }
};

std::unique_ptr<CGsvBmp> SharedBackground(const ViewCase& c) {
  auto bitmap = std::make_unique<CGsvBmp>();
  if (!bitmap->CreateShareable(c.width, c.height)) return nullptr;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      bitmap->Row(y)[x] = (c.opaque ? 0xFF000000u : 0x80000000u) | static_cast<uint32_t>(x * 9 + y * 17) << 8;
  bitmap->MarkDirty();
  bitmap->SealShareable();
  GsvMarkDecodedOpaque(*bitmap, c.opaque);
  return bitmap;
}

std::vector<uint32_t> Pixels(const CGsvBmp& bitmap) {
  std::vector<uint32_t> out;
  for (int y = 0; y < kH; ++y) out.insert(out.end(), bitmap.Row(y), bitmap.Row(y) + kW);
  return out;
}

class LayerSharedBackground : public ::testing::TestWithParam<ViewCase> {};

TEST_P(LayerSharedBackground, TheFirstDrawingIsTheSameWhetherTheOffscreenViewsTheBackgroundOrNot) {
  const ViewCase& c = GetParam();
  std::unique_ptr<CGsvBmp> shared = SharedBackground(c);
  ASSERT_TRUE(shared);
  // The same pixels where no view can be made of them.
  auto plain = std::make_unique<CGsvBmp>();
  ASSERT_TRUE(plain->Create(c.width, c.height));
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) plain->Row(y)[x] = shared->Row(y)[x];
  plain->MarkDirty();

  SharingLayer viewing;
  XELayerBase copying, notAsking;
  for (auto [layer, background] : {std::pair<XELayerBase*, CGsvBmp*>{&viewing, shared.get()},
                                   std::pair<XELayerBase*, CGsvBmp*>{&copying, plain.get()},
                                   std::pair<XELayerBase*, CGsvBmp*>{&notAsking, shared.get()}}) {
    ASSERT_TRUE(layer->Create(0, 0, kW, kH, nullptr));
    layer->SetBackgroundBitmap(background);
    ASSERT_TRUE(layer->Show(false));
    ASSERT_NE(layer->GetOffscreen(), nullptr);
  }
  EXPECT_EQ(viewing.GetOffscreen()->GetBitmap()->IsViewOf(shared.get()), c.view);
  EXPECT_FALSE(notAsking.GetOffscreen()->GetBitmap()->IsViewOf(shared.get()));
  EXPECT_EQ(Pixels(*viewing.GetOffscreen()->GetBitmap()), Pixels(*copying.GetOffscreen()->GetBitmap()));
  EXPECT_EQ(Pixels(*notAsking.GetOffscreen()->GetBitmap()), Pixels(*copying.GetOffscreen()->GetBitmap()));

  // Drawn over, then drawn whole again: the background comes back where it was drawn over.
  for (XELayerBase* layer : {static_cast<XELayerBase*>(&viewing), &copying}) {
    layer->GetOffscreen()->SetFillColor(0xFFFF0000u);
    layer->GetOffscreen()->FillRect(3, 2, 5, 4);
    layer->Draw();
  }
  EXPECT_EQ(Pixels(*viewing.GetOffscreen()->GetBitmap()), Pixels(*copying.GetOffscreen()->GetBitmap()));

  // Shown again after a hide: a fresh offscreen, a view again where one can be made.
  ASSERT_TRUE(viewing.Hide(false));
  ASSERT_TRUE(viewing.Show(false));
  EXPECT_EQ(viewing.GetOffscreen()->GetBitmap()->IsViewOf(shared.get()), c.view);
  EXPECT_EQ(Pixels(*viewing.GetOffscreen()->GetBitmap()), Pixels(*copying.GetOffscreen()->GetBitmap()));
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerSharedBackground,
                         ::testing::Values(ViewCase{"OpaqueAndTheLayersSize", kW, kH, true, true},
                                           ViewCase{"OpaqueAndTaller", kW, kH + 3, true, true},
                                           ViewCase{"Translucent", kW, kH, false, false},
                                           ViewCase{"OpaqueAndWider", kW + 2, kH, true, false},
                                           ViewCase{"OpaqueAndShorter", kW, kH - 1, true, false}),
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return info.param.name; });

}  // namespace
