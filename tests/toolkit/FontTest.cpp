// Bitmap fonts: the metric tables, measuring, proportional and fixed-cell text, the registry.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/toolkit/PixelSupport.h"
#include "tests/toolkit/PngWriter.h"
#include "tests/toolkit/TempFolder.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/FontRegistry.h"
#include "toolkit/GsvBitmapFont.h"
#include "toolkit/GsvOffscreenContext.h"
#include "toolkit/GsvPlatform.h"
#include "toolkit/GsvTextFit.h"

namespace {

using namespace toolkit_test;

const CGsvBitmapFont& Skin(const std::string& name) {
  for (int i = 0; i < kGsvSkinFontCount; ++i)
    if (name == GsvSkinFonts()[i].name) return GsvSkinFonts()[i].metrics;
  ADD_FAILURE() << "no font " << name;
  return GsvSkinFonts()[0].metrics;
}

// Glyph row c of a test strip: its first drawWidth[c] pixels opaque, byte 0 holding c, the other
// colour bytes 255; the rest transparent.
uint32_t GlyphPixel(int c) { return Bytes(static_cast<uint8_t>(c), 255, 255, 255); }

std::unique_ptr<CGsvBmp> MakeStrip(const CGsvBitmapFont& f, int width = 16, int rows = CGsvBitmapFont::kCodes) {
  auto strip = MakeBitmap(width, rows * f.cellHeight);
  for (int c = 0; c < rows; ++c)
    for (int y = 0; y < f.cellHeight; ++y)
      for (int x = 0; x < std::min(f.drawWidth[c], width); ++x)
        SetPixel(*strip, x, c * f.cellHeight + y, GlyphPixel(c));
  return strip;
}

// What text drawn with colour 0xFFFFFFFF left in row 0 of the target: per column the glyph code
// whose tinted pixel is there, or '.' where nothing was drawn.
std::vector<int> Columns(const CGsvBmp& target) {
  std::vector<int> out;
  for (int x = 0; x < target.GetWidth(); ++x) {
    const uint32_t p = PixelAt(target, x, 0);
    int code = '.';
    for (int c = 0; c < CGsvBitmapFont::kCodes; ++c) {
      // White tint of byte b gives b x 255 >> 8; over a transparent pixel with alpha 254.
      const uint32_t tinted = static_cast<uint32_t>(c) * 255 >> 8;
      if (p != 0 && (p & 0xFF) == tinted && ((p >> 8) & 0xFF) == 254) code = c;
    }
    out.push_back(p == 0 ? '.' : code);
  }
  return out;
}

// "AAAABB.." style: one letter per column for the codes that are printable.
std::string Picture(const CGsvBmp& target) {
  std::string s;
  for (int c : Columns(target)) s += static_cast<char>(c);
  return s;
}

struct FontFixture {
  explicit FontFixture(const std::string& name) : font(Skin(name)) {
    strip = MakeStrip(font);
    font.strip = strip.get();
  }
  CGsvBitmapFont font;
  std::unique_ptr<CGsvBmp> strip;
};

TEST(FontMetrics, MeasureAsTheTablesSay) {
  EXPECT_EQ(GsvGetTextWidth(&Skin("FontGeneva10"), "ABC"), 18);
  EXPECT_EQ(GsvGetTextWidth(&Skin("TextW4H9"), "1.5"), 12);
  EXPECT_EQ(GsvGetTextWidth(&Skin("FontGeneva10"), "a\rb"), 5 + 10 + 5);  // the carriage return counts
  EXPECT_EQ(GsvGetTextWidth(&Skin("FontGeneva10"), ""), 0);
  EXPECT_EQ(GsvGetTextWidth(nullptr, "ABC"), 0);
  EXPECT_EQ(GsvGetTextWidth(&Skin("FontGeneva10"), nullptr), 0);
}

TEST(FontMetrics, CodesAbove127MeasureAsTheFallbackGlyph) {
  const CGsvBitmapFont& f = Skin("FontArialB12");
  const int q = f.advance[static_cast<int>('?')];
  EXPECT_EQ(GsvGetTextWidth(&f, "Caf\xE9"), GsvGetTextWidth(&f, "Caf") + q);
  EXPECT_EQ(GsvGetTextWidth(&f, "\x80\xFF"), 2 * q);
}

TEST(FontMetrics, TheTenFonts) {
  struct Row {
    const char* name;
    int cellHeight, textHeight;
  } rows[] = {
      {"TextW4H9", 10, 10},           {"FontGeneva9", 10, 8},          {"FontGeneva9ForControls", 10, 10},
      {"FontGeneva10", 11, 9},        {"FontGeneva10ForLabel", 11, 9}, {"FontHelvB11", 12, 9},
      {"FontHelvB11_Shadow", 12, 12}, {"FontArialB12", 12, 10},        {"FontMiniMoji5", 6, 6},
      {"FontHelvB6_Shadow", 9, 9},
  };
  ASSERT_EQ(std::size(rows), static_cast<size_t>(kGsvSkinFontCount));
  for (int i = 0; i < kGsvSkinFontCount; ++i) {
    const GsvFontDescription& d = GsvSkinFonts()[i];
    SCOPED_TRACE(d.name);
    EXPECT_STREQ(d.name, rows[i].name);  // the registry's order
    EXPECT_EQ(d.metrics.cellHeight, rows[i].cellHeight);
    EXPECT_EQ(d.metrics.textHeight, rows[i].textHeight);
    EXPECT_EQ(d.metrics.strip, nullptr);
    for (int c = 0; c < CGsvBitmapFont::kCodes; ++c) {
      EXPECT_GT(d.metrics.advance[c], 0) << c;
      EXPECT_GT(d.metrics.drawWidth[c], 0) << c;
    }
  }
}

TEST(FontMetrics, TheRulesBesideThePrintableLists) {
  const CGsvBitmapFont& w4 = Skin("TextW4H9");
  for (int c = 0; c < 128; ++c) EXPECT_EQ(w4.advance[c], c == '.' ? 2 : 5) << c;

  const CGsvBitmapFont& g9 = Skin("FontGeneva9");
  const int g9Low[] = {1,  1,  10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10,
                       10, 10, 10, 10, 10, 10, 10, 7,  5,  7,  7,  7,  7,  7,  7,  7};
  for (int c = 0; c < 32; ++c) EXPECT_EQ(g9.advance[c], g9Low[c]) << c;
  EXPECT_EQ(g9.advance[127], 9);
  EXPECT_EQ(g9.advance[int{' '}], 3);
  EXPECT_EQ(g9.advance[int{'~'}], 6);
  EXPECT_EQ(std::vector<int32_t>(g9.advance, g9.advance + 128),
            std::vector<int32_t>(Skin("FontGeneva9ForControls").advance, Skin("FontGeneva9ForControls").advance + 128));

  // The shadow variant differs from its face in three advances and draws 11 pixels of every code.
  const CGsvBitmapFont& h11 = Skin("FontHelvB11");
  const CGsvBitmapFont& h11s = Skin("FontHelvB11_Shadow");
  std::set<int> differ;
  for (int c = 0; c < 128; ++c) {
    if (h11.advance[c] != h11s.advance[c]) differ.insert(c);
    EXPECT_EQ(h11s.drawWidth[c], 11) << c;
    EXPECT_EQ(h11.drawWidth[c], h11.advance[c]) << c;
  }
  EXPECT_EQ(differ, (std::set<int>{'M', 'N', 'r'}));
  EXPECT_EQ(h11s.advance[int{'M'}], 8);
  EXPECT_EQ(h11s.advance[int{'N'}], 7);
  EXPECT_EQ(h11s.advance[int{'r'}], 4);

  const CGsvBitmapFont& h6 = Skin("FontHelvB6_Shadow");
  for (int c = 0; c < 32; ++c) EXPECT_EQ(h6.advance[c], c == 16 ? 4 : 3) << c;
  EXPECT_EQ(h6.advance[127], 4);
  EXPECT_EQ(h6.drawWidth[127], 4);
  EXPECT_EQ(h6.drawWidth[int{' '}], 2);
  EXPECT_EQ(h6.drawWidth[int{'!'}], 3);  // wider than its advance of 2
  EXPECT_EQ(h6.advance[int{'!'}], 2);
  EXPECT_EQ(h6.drawWidth[int{'~'}], 5);

  EXPECT_EQ(Skin("FontArialB12").advance[int{'W'}], 14);
  EXPECT_EQ(Skin("FontGeneva10").advance[int{'W'}], 10);
  EXPECT_EQ(Skin("FontMiniMoji5").advance[0], 4);
  EXPECT_EQ(Skin("FontMiniMoji5").advance[int{'#'}], 6);
}

TEST(FontText, CutAtMaxWidth) {
  FontFixture f("FontGeneva10");
  CGsvOffscreenContext ctx(24, 11);
  ctx.DrawFontText(0, 0, "ABC", 10, &f.font, 0xFFFFFFFF, false);
  EXPECT_EQ(Picture(*ctx.GetBitmap()), "AAAAAABBBB..............");
  ctx.ClearRect(0, 0, 24, 11);
  ctx.DrawFontText(2, 0, "ABC", 100, &f.font, 0xFFFFFFFF, false);
  EXPECT_EQ(Picture(*ctx.GetBitmap()), "..AAAAAABBBBBBCCCCCC....");
  ctx.ClearRect(0, 0, 24, 11);
  ctx.DrawFontText(0, 0, "ABC", 0, &f.font, 0xFFFFFFFF, false);  // nothing fits
  EXPECT_EQ(Picture(*ctx.GetBitmap()), "........................");
}

// The drawn width of a text is where drawing it stops cutting glyphs: drawn in that room it shows
// whole, one column less cuts it. A glyph may draw wider than it advances (here 'W').
TEST(FontTextFit, TheDrawnWidthIsTheRoomATextNeedsWhole) {
  CGsvBitmapFont font = Skin("FontGeneva10");  // 'A' to 'C' advance 6, 'a' and 'b' 5, 'W' 10
  font.drawWidth[int{'W'}] = 12;
  const std::unique_ptr<CGsvBmp> strip = MakeStrip(font);
  font.strip = strip.get();
  const struct {
    const char* text;
    int width;
  } cases[] = {{"ABC", 18}, {"AW", 18}, {"WA", 16}, {"a\rb", 10}, {"W", 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(GsvGetDrawnTextWidth(&font, c.text), c.width);
    CGsvOffscreenContext whole(40, 11), fitted(40, 11), cut(40, 11);
    whole.DrawFontText(0, 0, c.text, 1000, &font, 0xFFFFFFFF, false);
    fitted.DrawFontText(0, 0, c.text, c.width, &font, 0xFFFFFFFF, false);
    cut.DrawFontText(0, 0, c.text, c.width - 1, &font, 0xFFFFFFFF, false);
    EXPECT_EQ(Picture(*fitted.GetBitmap()), Picture(*whole.GetBitmap()));
    EXPECT_NE(Picture(*cut.GetBitmap()), Picture(*whole.GetBitmap()));
  }
  EXPECT_EQ(GsvGetDrawnTextWidth(&font, ""), 0);
  EXPECT_EQ(GsvGetDrawnTextWidth(nullptr, "ABC"), 0);
}

// A text wider than its room is cut after a whole character and ends in two dots, without a
// blank before them; the mark of no name, a run of dashes, is cut to the dashes that fit.
TEST(FontTextFit, ALongTextEndsInDotsAfterAWholeCharacter) {
  const auto chars = [](const std::string& t) { return static_cast<int>(t.size()); };  // one pixel a character
  const struct {
    const char* text;
    int room;
    const char* shown;
  } cases[] = {
      {"Upright Piano", 13, "Upright Piano"},  // fits: kept
      {"Upright Piano", 12, "Upright Pi.."},
      {"Upright Piano", 10, "Upright.."},     // no blank before the dots
      {"------------------------", 20, "--------------------"},
      {"------------------------", 24, "------------------------"},
      {"PortamentoSW : #65", 16, "PortamentoSW :.."},
      {"abc", 2, ".."},
      {"abc", 1, ""},  // not even the dots fit
      {"", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GsvFitTextWithDots(c.text, c.room, chars), c.shown) << c.text << " " << c.room;

  // In a font: measured as drawn, blanks at the end dropped first.
  const CGsvBitmapFont& font = Skin("FontGeneva10");
  EXPECT_EQ(GsvFitTextToWidth(&font, "ABC      ", 18), "ABC");
  EXPECT_EQ(GsvFitTextToWidth(&font, "ABCA", 24), "ABCA");
  EXPECT_EQ(GsvFitTextToWidth(&font, "ABCA", 23), "ABC..");  // the dots advance 2 each
  EXPECT_EQ(GsvFitTextToWidth(&font, "ABCA", 21), "AB..");
}

TEST(FontText, CarriageReturnTabsToMultiplesOf40) {
  FontFixture f("FontGeneva10");  // 'a' and 'b' advance 5
  struct Case {
    int x;
    bool tabs;
    int bAt;
  } cases[] = {
      {30, true, 40},
      {35, true, 80},  // after the a the pen stands on 40 and jumps a full 40
      {30, false, 35},
      {35, false, 40},
  };
  for (const Case& c : cases) {
    CGsvOffscreenContext ctx(100, 11);
    ctx.DrawFontText(c.x, 0, "a\rb", 1000, &f.font, 0xFFFFFFFF, c.tabs);
    std::vector<int> cols = Columns(*ctx.GetBitmap());
    int first = -1;
    for (int x = 0; x < 100 && first < 0; ++x)
      if (cols[x] == 'b') first = x;
    EXPECT_EQ(first, c.bAt) << c.x << (c.tabs ? " tabs" : "");
    EXPECT_EQ(cols[c.x], 'a');
  }
}

TEST(FontText, CodesAbove127DrawTheFallbackGlyph) {
  FontFixture f("FontGeneva10");
  CGsvOffscreenContext ctx(20, 11);
  ctx.DrawFontText(0, 0,
                   "\xE9"
                   "A",
                   100, &f.font, 0xFFFFFFFF, false);
  const int q = f.font.advance[static_cast<int>('?')];
  std::string expected = std::string(q, '?') + std::string(6, 'A');
  expected += std::string(20 - expected.size(), '.');
  EXPECT_EQ(Picture(*ctx.GetBitmap()), expected);

  CGsvOffscreenContext fixed(16, 11);
  fixed.DrawFixedFontText(0, 0, "\x80", 1, f.strip.get(), 8, 11);
  EXPECT_EQ(Hex(PixelAt(*fixed.GetBitmap(), 0, 0)), Hex(GlyphPixel('?')));
}

TEST(FontText, TheColourTintsTheGlyph) {
  FontFixture f("FontGeneva10");
  CGsvOffscreenContext ctx(8, 11);
  Fill(*ctx.GetBitmap(), Bytes(0, 0, 0, 255));
  // A white glyph of full coverage in the accent colour: nearly the colour itself.
  auto white = MakeBitmap(16, 128 * 11, 0xFFFFFFFF);
  f.font.strip = white.get();
  ctx.DrawFontText(0, 0, "A", 100, &f.font, 0xFF4E62DB, false);
  const uint32_t p = PixelAt(*ctx.GetBitmap(), 3, 5);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 0xDB, 1);
  EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 0x62, 1);
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0x4E, 1);
  EXPECT_EQ(p >> 24, 255u);
  EXPECT_EQ(Hex(PixelAt(*ctx.GetBitmap(), 7, 5)), Hex(Bytes(0, 0, 0, 255)));  // beyond the glyph
}

TEST(FontText, MissingOrShortStripsDrawNothing) {
  FontFixture f("FontGeneva10");
  CGsvOffscreenContext ctx(20, 11);
  Fill(*ctx.GetBitmap(), 0x11223344);
  CGsvBitmapFont none = f.font;
  none.strip = nullptr;
  ctx.DrawFontText(0, 0, "ABC", 100, &none, 0xFFFFFFFF, false);
  EXPECT_EQ(Snapshot(*ctx.GetBitmap()), std::vector<uint32_t>(20 * 11, 0x11223344));
  EXPECT_EQ(GsvGetTextWidth(&none, "ABC"), 18);  // still measured

  // A strip of only 64 rows: codes from 64 on have no glyph and draw nothing.
  auto shortStrip = MakeStrip(f.font, 16, 64);
  CGsvBitmapFont cut = f.font;
  cut.strip = shortStrip.get();
  CGsvOffscreenContext ctx2(20, 11);
  ctx2.DrawFontText(0, 0, "1A2", 100, &cut, 0xFFFFFFFF, false);
  EXPECT_EQ(Picture(*ctx2.GetBitmap()), "111111......222222..");
  ctx.DrawFontText(0, 0, nullptr, 100, &f.font, 0xFFFFFFFF, false);
  ctx.DrawFontText(0, 0, "A", 100, nullptr, 0xFFFFFFFF, false);
  EXPECT_EQ(Snapshot(*ctx.GetBitmap()), std::vector<uint32_t>(20 * 11, 0x11223344));
}

TEST(FontText, FixedCellsStraightFromTheStrip) {
  // An 8-pixel-wide strip of 128 rows of 10, every pixel of row c holding GlyphPixel(c).
  auto strip = MakeBitmap(8, 1280);
  for (int y = 0; y < 1280; ++y)
    for (int x = 0; x < 8; ++x) SetPixel(*strip, x, y, GlyphPixel(y / 10));
  struct Case {
    int maxChars, cellWidth, cellHeight;
    std::string row;  // glyph per column, '.' nothing
  } cases[] = {
      {2, 0, 0, "AAAAAAAABBBBBBBB........"},  // the strip's width and height / 128
      {3, 4, 10, "AAAABBBBCCCC............"},
      {9, 6, 0, "AAAAAABBBBBBCCCCCC......"},  // the text ends first
      {0, 0, 0, "........................"},
  };
  for (const Case& c : cases) {
    CGsvOffscreenContext ctx(24, 10);
    ctx.DrawFixedFontText(0, 0, "ABC", c.maxChars, strip.get(), c.cellWidth, c.cellHeight);
    std::string got;
    for (int x = 0; x < 24; ++x) {
      const uint32_t p = PixelAt(*ctx.GetBitmap(), x, 9);
      got += p == 0 ? '.' : static_cast<char>(p & 0xFF);
    }
    EXPECT_EQ(got, c.row) << c.maxChars << " " << c.cellWidth;
  }
}

TEST(FontRegistry, StripsComeFromTheRepository) {
  ASSERT_TRUE(CBitmapRepository::Acquire());
  TempFolder dir;
  const std::string resources = dir / "F.vst/Contents/Resources";
  std::filesystem::create_directories(resources);
  GsvSetPluginBundle(dir / "F.vst");
  // Only FontGeneva10 has an image.
  auto strip = MakeStrip(Skin("FontGeneva10"), 4);
  std::vector<uint8_t> rgba;
  for (uint32_t p : Snapshot(*strip))
    rgba.insert(rgba.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)});
  WriteFile(resources + "/FontGeneva10.png", WriteRgbaPng(4, 128 * 11, rgba));

  ASSERT_TRUE(CFontRegistry::Acquire());
  CFontRegistry* fonts = CFontRegistry::GetInstance();
  ASSERT_NE(fonts, nullptr);
  CGsvBitmapFont* g10 = fonts->FindFont("FontGeneva10");
  ASSERT_NE(g10, nullptr);
  EXPECT_EQ(g10->strip, CBitmapRepository::GetInstance()->GetBitmap("FontGeneva10"));
  ASSERT_NE(g10->strip, nullptr);
  EXPECT_EQ(g10->strip->GetHeight(), 128 * 11);
  EXPECT_EQ(g10->advance[int{'W'}], 10);
  CGsvBitmapFont* h11 = fonts->FindFont("FontHelvB11");
  ASSERT_NE(h11, nullptr);
  EXPECT_EQ(h11->strip, nullptr);  // no image: measures, draws nothing
  EXPECT_EQ(GsvGetTextWidth(h11, "AB"), 16);
  for (const char* other : {"FontGeneva11", "", "fontgeneva10", "Background_Base"})
    EXPECT_EQ(fonts->FindFont(other), nullptr) << other;
  for (int i = 0; i < kGsvSkinFontCount; ++i) EXPECT_NE(fonts->FindFont(GsvSkinFonts()[i].name), nullptr);

  CGsvOffscreenContext ctx(12, 11);
  ctx.DrawFontText(0, 0, "AB", 100, g10, 0xFFFFFFFF, false);
  EXPECT_EQ(Picture(*ctx.GetBitmap()), "AAAA..BBBB..");  // a 4-pixel strip: glyphs cut at 4

  CFontRegistry::Release();
  EXPECT_EQ(CFontRegistry::GetInstance(), nullptr);
  CBitmapRepository::Release();
  GsvSetPluginBundle("");
}

TEST(FontRegistry, WithoutTheRepositoryEveryStripIsNull) {
  ASSERT_EQ(CBitmapRepository::GetInstance(), nullptr);
  ASSERT_TRUE(CFontRegistry::Acquire());
  for (int i = 0; i < kGsvSkinFontCount; ++i)
    EXPECT_EQ(CFontRegistry::GetInstance()->FindFont(GsvSkinFonts()[i].name)->strip, nullptr);
  CFontRegistry::Release();
}

}  // namespace
