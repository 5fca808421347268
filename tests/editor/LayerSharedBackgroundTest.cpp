// A shown layer that shares its background starts its offscreen as a view of it where the
// background is opaque, covers the layer and is as wide as it: the layer's drawing is the same
// either way. A layer that does not ask for it never shares.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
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

  // Shown again after a hide (a tab switch): a fresh offscreen of its own, not a view, whose
  // copy-on-write faults would cost every show; the same pixels.
  ASSERT_TRUE(viewing.Hide(false));
  ASSERT_TRUE(viewing.Show(false));
  EXPECT_FALSE(viewing.GetOffscreen()->GetBitmap()->IsViewOf(shared.get()));
  EXPECT_EQ(Pixels(*viewing.GetOffscreen()->GetBitmap()), Pixels(*copying.GetOffscreen()->GetBitmap()));
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerSharedBackground,
                         ::testing::Values(ViewCase{"OpaqueAndTheLayersSize", kW, kH, true, true},
                                           ViewCase{"OpaqueAndTaller", kW, kH + 3, true, true},
                                           ViewCase{"Translucent", kW, kH, false, false},
                                           ViewCase{"OpaqueAndWider", kW + 2, kH, true, false},
                                           ViewCase{"OpaqueAndShorter", kW, kH - 1, true, false}),
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return info.param.name; });

// Kilobytes of the mapping at address that are mapped into the process (Rss) and that it has
// written (Private_Dirty), from its smaps entry; -1 when not found.
std::pair<long, long> MappedAndWrittenKb(const void* address) {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  const auto at = reinterpret_cast<uintptr_t>(address);
  bool inside = false;
  long rss = -1, dirty = -1, kb = 0;
  while (std::getline(smaps, line)) {
    unsigned long from = 0, to = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2 && line.find(':') > line.find(' ')) {
      inside = from <= at && at < to;
      continue;
    }
    if (inside && std::sscanf(line.c_str(), "Rss: %ld kB", &kb) == 1) rss = kb;
    if (inside && std::sscanf(line.c_str(), "Private_Dirty: %ld kB", &kb) == 1) dirty = kb;
  }
  return {rss, dirty};
}

TEST(LayerSharedBackgroundPages, AFreshViewIsNeitherReadNorWrittenByItsFirstDrawing) {
  // Rows of several pages each, so that the pages a drawing touches can be told apart.
  constexpr int kWide = 1500, kTall = 40;
  ViewCase c{"wide", kWide, kTall, true, true};
  std::unique_ptr<CGsvBmp> shared = SharedBackground(c);
  ASSERT_TRUE(shared);
  SharingLayer layer;
  ASSERT_TRUE(layer.Create(0, 0, kWide, kTall, nullptr));
  layer.SetBackgroundBitmap(shared.get());
  ASSERT_TRUE(layer.Show(false));
  CGsvBmp* pixels = layer.GetOffscreen()->GetBitmap();
  ASSERT_TRUE(pixels->IsViewOf(shared.get()));
  // Its pages are mapped only when something touches them: a page first written costs only its
  // copy (one read before would make the write interrupt the process's other cores).
  const uint8_t* base = pixels->GetData();
  EXPECT_EQ(MappedAndWrittenKb(base), std::make_pair(0L, 0L));
  // A write to one row copies the pages around it (the fill touches a row more on either side) and
  // no other: a tenth of the 234 KB.
  layer.GetOffscreen()->SetFillColor(0xFF00FF00u);
  layer.GetOffscreen()->FillRect(0, 20, kWide, 1);
  const long written = MappedAndWrittenKb(base).second;
  EXPECT_GT(written, 0);
  EXPECT_LE(written, 28);
  // A later drawing compares, and brings the background back where it was drawn over.
  layer.Draw();
  for (int y = 0; y < kTall; ++y)
    for (int x = 0; x < kWide; ++x) ASSERT_EQ(pixels->Row(y)[x], shared->Row(y)[x]) << x << "," << y;
}

}  // namespace
