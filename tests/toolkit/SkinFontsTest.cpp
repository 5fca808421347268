// The generated skin's ten fonts, loaded as the plug-in loads them: from the bundle's resources
// through the repository and the registry, measured and drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/FontTable.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/FontRegistry.h"
#include "toolkit/GsvOffscreenContext.h"
#include "toolkit/GsvPlatform.h"

namespace {

class SkinFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CBitmapRepository::Acquire());
    GsvSetPluginBundle(PLIMB2_BUNDLE_DIR);
    ASSERT_TRUE(CFontRegistry::Acquire());
    fonts_ = CFontRegistry::GetInstance();
  }
  void TearDown() override {
    CFontRegistry::Release();
    CBitmapRepository::Release();
    GsvSetPluginBundle("");
  }
  const CGsvBitmapFont* Font(const char* name) {
    const CGsvBitmapFont* f = fonts_->FindFont(name);
    EXPECT_NE(f, nullptr) << name;
    return f;
  }
  CFontRegistry* fonts_ = nullptr;
};

// Columns of row band [0, height) of the target that hold any ink.
std::vector<bool> InkColumns(const CGsvBmp& b) {
  std::vector<bool> ink(b.GetWidth(), false);
  for (int y = 0; y < b.GetHeight(); ++y)
    for (int x = 0; x < b.GetWidth(); ++x)
      if (b.Row(y)[x] >> 24) ink[x] = true;
  return ink;
}

int FirstInk(const std::vector<bool>& ink, int from) {
  for (int x = from; x < static_cast<int>(ink.size()); ++x)
    if (ink[x]) return x;
  return -1;
}

TEST_F(SkinFonts, EveryStripLoadsInItsFormat) {
  for (int i = 0; i < kGsvSkinFontCount; ++i) {
    const GsvFontDescription& d = GsvSkinFonts()[i];
    SCOPED_TRACE(d.name);
    const CGsvBitmapFont* f = Font(d.name);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->strip, nullptr);
    EXPECT_EQ(f->strip->GetHeight(), CGsvBitmapFont::kCodes * f->cellHeight);
    // Wide enough for every printable glyph (the control codes' wider cells have no glyph).
    int widest = 0;
    for (int c = 32; c < 127; ++c) widest = std::max(widest, f->drawWidth[c]);
    EXPECT_GE(f->strip->GetWidth(), widest);
  }
}

TEST_F(SkinFonts, TheGeneratorDrewTheMetricsWeMeasureWith) {
  // The generator copies the toolkit's table into its own records: every entry arrives, in the
  // registry's order.
  auto generated = plimb2::skin::BitmapFonts();
  ASSERT_EQ(generated.size(), static_cast<size_t>(kGsvSkinFontCount));
  for (int i = 0; i < kGsvSkinFontCount; ++i) {
    const GsvFontDescription& ours = GsvSkinFonts()[i];
    const plimb2::skin::BitmapFontSpec& theirs = generated[i];
    SCOPED_TRACE(ours.name);
    EXPECT_EQ(theirs.name, ours.name);
    EXPECT_EQ(theirs.cellHeight, ours.metrics.cellHeight);
    EXPECT_EQ(theirs.textHeight, ours.metrics.textHeight);
    for (int c = 0; c < CGsvBitmapFont::kCodes; ++c) {
      EXPECT_EQ(theirs.advance[c], ours.metrics.advance[c]) << c;
      EXPECT_EQ(theirs.drawWidth[c], ours.metrics.drawWidth[c]) << c;
    }
  }
}

TEST_F(SkinFonts, TextIsMeasuredAndDrawnWithinItsWidths) {
  const CGsvBitmapFont* g10 = Font("FontGeneva10");
  ASSERT_NE(g10, nullptr);
  EXPECT_EQ(GsvGetTextWidth(g10, "ABC"), 18);
  EXPECT_EQ(GsvGetTextWidth(Font("TextW4H9"), "1.5"), 12);

  CGsvOffscreenContext ctx(40, g10->cellHeight);
  ctx.DrawFontText(0, 0, "ABC", 1000, g10, 0xFFFFFFFF, false);
  std::vector<bool> ink = InkColumns(*ctx.GetBitmap());
  EXPECT_EQ(FirstInk(ink, 0), 0);       // "A" starts at the pen
  EXPECT_GE(FirstInk(ink, 12), 12);     // "C" drawn from 12
  EXPECT_EQ(FirstInk(ink, 18), -1);     // nothing beyond the measured width

  ctx.ClearRect(0, 0, 40, g10->cellHeight);
  ctx.DrawFontText(0, 0, "ABC", 10, g10, 0xFFFFFFFF, false);
  EXPECT_EQ(FirstInk(InkColumns(*ctx.GetBitmap()), 10), -1);  // cut at maxWidth
}

TEST_F(SkinFonts, TabStopsAndTheFallbackGlyph) {
  const CGsvBitmapFont* g10 = Font("FontGeneva10");
  ASSERT_NE(g10, nullptr);
  CGsvOffscreenContext tabs(100, g10->cellHeight);
  tabs.DrawFontText(35, 0, "a\rb", 1000, g10, 0xFFFFFFFF, true);
  std::vector<bool> ink = InkColumns(*tabs.GetBitmap());
  EXPECT_EQ(FirstInk(ink, 35), 35);
  EXPECT_EQ(FirstInk(ink, 40), 80);  // the b at the next-but-one stop

  CGsvOffscreenContext high(20, g10->cellHeight), question(20, g10->cellHeight);
  high.DrawFontText(0, 0, "\xE9", 100, g10, 0xFFFFFFFF, false);
  question.DrawFontText(0, 0, "?", 100, g10, 0xFFFFFFFF, false);
  std::vector<bool> highInk = InkColumns(*high.GetBitmap());
  EXPECT_NE(FirstInk(highInk, 0), -1);
  EXPECT_EQ(highInk, InkColumns(*question.GetBitmap()));
}

}  // namespace
