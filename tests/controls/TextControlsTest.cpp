// The sound selector, the static text and the static bitmap.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/XESoundSelector.h"
#include "controls/XEStaticControls.h"
#include "tests/toolkit/ControlSupport.h"
#include "toolkit/GsvBitmapFont.h"

namespace {

using namespace toolkit_test;

// Only the first colon splits the text, and the space after it is dropped too: "A001: Pad: Warm"
// gives "Pad: Warm". Without a colon the text is shown whole, and with nothing after the colon the
// result is empty.
TEST(SoundSelectorPrefix, ShowsWhatFollowsTheFirstColon) {
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {
      {"A001: Grand Piano", "Grand Piano"}, {"U127:Pad", "Pad"}, {"No prefix", "No prefix"},
      {"Bank:", ""},                         {":", ""},           {"A001: Pad: Warm", "Pad: Warm"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(XESoundSelector::StripPrefix(c.text), c.shown) << c.text;
}

// The selector is created from raw pointers to the image, so the bitmap is declared before the
// selector and is destroyed after it.
class SoundSelectorTest : public ControlFixture {
 protected:
  void SetUp() override {
    ControlFixture::SetUp();
    lcd = MakeBitmap(90, 14, 0xFF303030);
    params.x = 20;
    params.y = 20;
    params.lcdImage = lcd.get();
    params.stripPrefix = true;
    params.selectorKind = 6;
    ASSERT_TRUE(selector.Create(&params, 21, 0));
    Place(selector);
  }
  std::unique_ptr<CGsvBmp> lcd;
  CSoundSelectorParams params;
  XESoundSelector selector;
};

// Stripping the prefix never changes the stored text: every redraw shows the same.
TEST_F(SoundSelectorTest, StrippingIsTheSameAtEveryRedraw) {
  selector.SetData("A001: Pad: Warm", true);
  // The stored text has a second colon, so stripping it in place would pass the first redraw and
  // show "Warm" at the second.
  for (int i = 0; i < 3; ++i) {
    selector.SetDirty(true);
    selector.Update(false, false);
    EXPECT_EQ(selector.ShownText(), "Pad: Warm");
    EXPECT_STREQ(selector.GetData(), "A001: Pad: Warm");
  }
}

TEST_F(SoundSelectorTest, PressGoesToTheListenerAndValueStaysInRange) {
  // The parameters give no size; 90 x 14 is that of the LCD image.
  EXPECT_EQ(selector.GetWidth(), 90);
  EXPECT_EQ(selector.GetHeight(), 14);
  EXPECT_EQ(selector.GetSelectorKind(), 6);
  Press(30, 25);
  EXPECT_TRUE(selector.IsPressed());
  Release(30, 25);
  EXPECT_FALSE(selector.IsPressed());
  // The listener gets positions relative to the control: 30 - 20 = 10 and 25 - 20 = 5.
  EXPECT_EQ(log.entries, (Journal{"Clicked(10,5,0)", "ButtonUp(10,5,0)"}));
  selector.SetMin(0);
  selector.SetMax(10);
  selector.SetValue(4, false);
  EXPECT_EQ(selector.GetValue(), 4);
  // A value above the maximum becomes -1 and is not limited to 10.
  selector.SetValue(11, false);
  EXPECT_EQ(selector.GetValue(), -1);
  XESoundSelector other;
  EXPECT_FALSE(other.Create(nullptr, 1, 0));
}

// Alignment 0 starts at the margin, 1 centres and then adds the margin, 2 ends at the margin.
// Centred, x is (100 - 30) / 2 + 2 = 37; right-aligned, it is 100 - 30 - 3 = 67. The margin
// narrows the width except when centred. Text that is too wide, or a margin that is too large,
// would give a negative start and stops at 0. An unknown alignment such as 7 ignores its margin.
TEST(StaticTextPlace, AlignsWithMarginsAndNeverStartsLeftOfTheEdge) {
  struct Case {
    int hAlign, hMargin, vAlign, vMargin, tw;
    XEStaticTextPlacement expected;
  } cases[] = {
      // 100 x 13, glyph height 9.
      {0, 4, 0, 1, 30, {4, 1, 96}},   {1, 2, 1, 0, 30, {37, 2, 100}}, {2, 3, 2, 1, 30, {67, 3, 97}},
      {1, 0, 1, 0, 140, {0, 2, 100}}, {7, 5, 7, 5, 30, {0, 0, 100}},  {0, 0, 2, 20, 10, {0, 0, 100}},
  };
  for (const Case& c : cases) {
    const XEStaticTextPlacement p = XEStaticText::Place(c.hAlign, c.hMargin, c.vAlign, c.vMargin, 100, 13, c.tw, 9);
    EXPECT_EQ(p.x, c.expected.x) << c.hAlign << "/" << c.vAlign;
    EXPECT_EQ(p.y, c.expected.y) << c.hAlign << "/" << c.vAlign;
    EXPECT_EQ(p.width, c.expected.width) << c.hAlign << "/" << c.vAlign;
  }
}

class StaticControlsTest : public ControlFixture {};

TEST_F(StaticControlsTest, CentredTextRestoresTheBandItMayReach) {
  auto background = MakeBitmap(300, 100, 0xFF0000AA);
  CGsvBitmapFont font;
  font.cellHeight = 13;
  font.textHeight = 9;
  CStaticTextParams p;
  p.x = 10;
  p.y = 10;
  p.w = 50;
  p.h = 13;
  p.background = background.get();
  p.font = &font;
  p.vAlign = 1;
  XEStaticText text;
  ASSERT_TRUE(text.Create(&p, 31, 0));
  // Glyphs 9 high centred in 13 start at row 2, and a font cell of 13 from there ends at 15, two
  // rows below the control's own height.
  EXPECT_EQ(text.RestoredHeight(), 15);
  text.Enable(false);
  Place(text);
  text.Update(false, false);
  // The band covers rows 10 to 24, so row 24 has the background's colour and row 25 is untouched.
  EXPECT_EQ(LayerPixel(10, 24), 0xFF0000AAu);
  EXPECT_EQ(LayerPixel(10, 25), 0u);
  // h 0 takes the font's line height; a null text is ignored.
  p.h = 0;
  p.vAlign = 0;
  XEStaticText line;
  ASSERT_TRUE(line.Create(&p, 32, 0));
  // The line height is the font's cellHeight of 13, not its textHeight of 9.
  EXPECT_EQ(line.GetHeight(), 13);
  line.SetData("abc", false);
  line.SetData(nullptr, false);
  EXPECT_STREQ(line.GetData(), "abc");
  // A static text does not take the press.
  EXPECT_FALSE(line.OnLButtonDown(nullptr, 1, 1, 0));
}

TEST_F(StaticControlsTest, BitmapShowsItsAreaAndAVeilWhenDisabled) {
  auto image = MakeBitmap(40, 40, 0xFF000000);
  // With the source area starting at (10, 10) and the control at (100, 100), this pixel lands on
  // (102, 103).
  SetPixel(*image, 12, 13, 0xFF00FF00);
  CStaticBmpParams p;
  p.x = 100;
  p.y = 100;
  p.w = 20;
  p.h = 20;
  p.bitmap = image.get();
  p.srcX = 10;
  p.srcY = 10;
  XEStaticBmp bmp;
  ASSERT_TRUE(bmp.Create(&p, 41, 0));
  Place(bmp);
  bmp.Update(false, false);
  EXPECT_EQ(LayerPixel(102, 103), 0xFF00FF00u);
  bmp.Disable(true);
  bmp.Update(false, false);
  // Half-transparent white over opaque green.
  EXPECT_TRUE(NearPixel(LayerPixel(102, 103), 0xFF80FF80u, 2)) << Hex(LayerPixel(102, 103));
  // Black under the same veil turns mid-grey; the tolerance of 2 leaves room for rounding in the
  // blend.
  EXPECT_TRUE(NearPixel(LayerPixel(101, 101), 0xFF808080u, 2)) << Hex(LayerPixel(101, 101));
}

}  // namespace
