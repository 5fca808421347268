// The switches: creation, the gesture traces, SetValue with the press mark, the space bar, the
// strip images and the text placement, and the slide switches' bands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolkit/ControlSupport.h"
#include "toolkit/GsvBitmapFont.h"
#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvSwitches.h"

namespace {

using namespace toolkit_test;

// Plays mouse and key gestures on switch controls and checks what reaches their listener, what
// value they keep and which strip image they paint. Gestures are given in layer coordinates, while
// the journal shows them relative to the control, so a press at (15, 15) on a switch placed at
// (10, 10) reads as (5, 5). Each Take hands over the reports since the last one, so leftover
// reports must be taken before the next check. Pixels are read only after an Update has painted
// the control. The value belongs to the listener: a gesture reports, and the value moves only when
// SetValue is called.
class SwitchTest : public ControlFixture {};

TEST_F(SwitchTest, CreateRefusesABadRecordAndCountsTheImages) {
  auto strip = MakeStrip(20, 10, 8);
  CGsvCtrlSwitch s;
  EXPECT_FALSE(s.Create(nullptr, 1, 0));
  CGsvSwitchParams p;
  EXPECT_FALSE(s.Create(&p, 1, 0));  // no strip
  p.strip = strip.get();
  p.stateCount = 0;
  EXPECT_FALSE(s.Create(&p, 1, 0));
  EXPECT_FALSE(s.IsCreated());

  // The image count is the states, plus one if there is a disabled image, doubled unless
  // singleImage is set: 3 states with a disabled image and pressed looks give (3 + 1) * 2 = 8.
  // With no height given, the frame height is the strip's 80 rows divided by that count, here 10.
  struct Case {
    int states;
    uint8_t single, disabledImage;
    int images, frameHeight;
  } cases[] = {
      {2, 1, 0, 2, 40}, {2, 0, 0, 4, 20}, {3, 1, 1, 4, 20}, {3, 0, 1, 8, 10}, {1, 1, 0, 1, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.states) + " states, single " + std::to_string(c.single));
    CGsvCtrlSwitch sw;
    p = CGsvSwitchParams{};
    p.x = 5;
    p.y = 6;
    p.strip = strip.get();
    p.stateCount = c.states;
    p.singleImage = c.single;
    p.hasDisabledImage = c.disabledImage;
    ASSERT_TRUE(sw.Create(&p, 7, 9));
    EXPECT_EQ(sw.GetImageCount(), c.images);
    EXPECT_EQ(sw.GetHeight(), c.frameHeight);
    EXPECT_EQ(sw.GetWidth(), 20);
    EXPECT_EQ(sw.GetMin(), 0);
    EXPECT_EQ(sw.GetMax(), c.states - 1);
    EXPECT_EQ(sw.GetId(), 7);
    EXPECT_EQ(sw.GetTag(), 9);
    EXPECT_TRUE(sw.IsEnabled());
    // Create leaves the switch hidden though enabled, so the drawing and gesture tests call Place
    // before they use it.
    EXPECT_FALSE(sw.IsVisible());
  }
}

// A placed switch at (10, 10) whose four images are, in order, state 0 normal, state 0 pressed,
// state 1 normal and state 1 pressed.
struct TwoState : SwitchTest {
  void SetUp() override {
    SwitchTest::SetUp();
    strip = MakeStrip(20, 10, 4);  // two states, normal and pressed images
    CGsvSwitchParams p;
    p.x = 10;
    p.y = 10;
    p.strip = strip.get();
    p.stateCount = 2;
    p.singleImage = 0;
    ASSERT_TRUE(sw.Create(&p, 1, 0));
    sw.SetCursorId(10);
    Place(sw);
  }
  // Declared before the switch so that it is destroyed after it: the parameter record passes only
  // a raw pointer to the strip.
  std::unique_ptr<CGsvBmp> strip;
  CGsvCtrlSwitch sw;
};

// The press reports the current value with the press mark between Begin and End, and the release
// reports it without the mark. With a listener that only records, the value stays 0 through both.
TEST_F(TwoState, APressReportsTheMarkedValueAndTheReleaseThePlainOneWithoutChangingIt) {
  Press(15, 15);
  EXPECT_EQ(log.Take(), (Journal{"Clicked(5,5,0)", "Begin", "Value(0|P)"}));
  EXPECT_TRUE(mouse->HasCapture(&sw));
  EXPECT_TRUE(sw.IsPressed());
  EXPECT_EQ(view.LastCursorShape(), XC_hand2);
  sw.Update(false, false);
  EXPECT_EQ(FrameOf(LayerPixel(15, 15)), 1);  // state 0, pressed image
  Release(15, 15);
  EXPECT_EQ(log.Take(), (Journal{"Value(0)", "End"}));
  EXPECT_FALSE(mouse->GetCapture());
  EXPECT_FALSE(sw.IsPressed());
  EXPECT_EQ(sw.GetValue(), 0);
  sw.Update(false, false);
  EXPECT_EQ(FrameOf(LayerPixel(15, 15)), 0);

  // The listener decides: it sets 1 on the press, and the release then reports 1.
  log.onValue = [](CGsvControl* c, int v) {
    // The mark is bit 31, the sign bit, so it is tested on the unsigned form. Only the press
    // report carries it, so the value flips once per click and not again on the release.
    if (static_cast<uint32_t>(v) & kGsvPressMark) c->SetValue(c->GetValue() ? 0 : 1, true);
  };
  Click(15, 15);
  EXPECT_EQ(log.Take(), (Journal{"Clicked(5,5,0)", "Begin", "Value(0|P)", "Value(1)", "End"}));
  EXPECT_EQ(sw.GetValue(), 1);
}

TEST_F(TwoState, PressesThatEndEarly) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; the switch and the
    // log come in as arguments.
    void (*setUp)(CGsvCtrlSwitch&, ListenerLog&);
    Journal reports;
    bool captured;
  } cases[] = {
      {"no listener", [](CGsvCtrlSwitch& s, ListenerLog&) { s.SetListener(nullptr); }, {}, false},
      {"the listener takes the click", [](CGsvCtrlSwitch&, ListenerLog& l) { l.answers["Clicked"] = true; },
       {"Clicked(5,5,0)"}, false},
      {"disabled", [](CGsvCtrlSwitch& s, ListenerLog&) { s.Disable(false); }, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.setUp(sw, log);
    Press(15, 15);
    EXPECT_EQ(log.Take(), c.reports);
    EXPECT_EQ(mouse->HasCapture(&sw), c.captured);
    EXPECT_FALSE(sw.IsPressed());
    Release(15, 15);
    log.Take();
    // All rows share one switch, so whatever setUp changed is put back here: the listener, the
    // enabled state and the prepared answers. Otherwise a later row would end early for an earlier
    // row's reason.
    sw.SetListener(&log);
    sw.Enable(false);
    log.answers.clear();
  }
  // A disabled switch does not handle the press: the layer's control loop goes on.
  sw.Disable(false);
  EXPECT_FALSE(sw.OnLButtonDown(mouse, 5, 5, 0));
  EXPECT_FALSE(sw.OnLButtonDblClk(mouse, 5, 5, 0));
}

TEST_F(TwoState, ADoubleClickIsASecondPressAndARightPressGoesToTheListener) {
  DoubleClick(15, 15);
  EXPECT_EQ(log.Take(), (Journal{"Clicked(5,5,0)", "Begin", "Value(0|P)", "Value(0)", "End", "Clicked(5,5,0)",
                                 "Begin", "Value(0|P)", "Value(0)", "End"}));
  Wait(1000);
  view.Press(CGsvHeadlessView::kRightButton, 12, 13);
  // A right press gives one report at (12 - 10, 13 - 10) and no Begin, value or End.
  EXPECT_EQ(log.Take(), (Journal{"RDown(2,3,0)"}));
}

// Bit 31 sets the pressed state, and a value without it clears that state. The number is then
// clamped as a signed int: 0x80000001 is negative and becomes 0, while 7 becomes the maximum, 1.
TEST_F(TwoState, SetValueReadsThePressMarkAndClamps) {
  struct Case {
    uint32_t value;
    bool pressed;
    int stored;
  } cases[] = {
      {0x80000001u, true, 0}, {1, false, 1}, {0x80000000u, true, 0}, {7, false, 1}, {0xFFFFFFFFu, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(c.value));
    sw.SetDirty(false);
    // The old state is read first because dirtiness is expected only from a change. The rows run
    // on one switch and the pressed state alternates, so their order matters.
    const bool wasPressed = sw.IsPressed();
    const int wasValue = sw.GetValue();
    sw.SetValue(static_cast<int>(c.value), true);
    EXPECT_EQ(sw.IsPressed(), c.pressed);
    EXPECT_EQ(sw.GetValue(), c.stored);
    EXPECT_EQ(sw.IsDirty(), wasPressed != c.pressed || wasValue != c.stored);
  }
  // Without redraw nothing is marked.
  sw.SetDirty(false);
  sw.SetValue(static_cast<int>(0x80000001u), false);
  EXPECT_FALSE(sw.IsDirty());
  EXPECT_TRUE(sw.IsPressed());
}

TEST_F(TwoState, TheSpaceBarReportsAPressWhileTheMouseDoesNotHoldTheSwitch) {
  sw.SetTakesFocusOnClick(true);
  Click(15, 15);
  EXPECT_TRUE(sw.HasKeyFocus());
  // Drops the reports of the click that gave the switch the key focus.
  log.Take();
  view.Key(XK_space);
  // The key gives only the marked report, without Begin, End or a second, plain value.
  EXPECT_EQ(log.Take(), (Journal{"Value(0|P)"}));
  EXPECT_FALSE(sw.DoChar(' '));  // never consumed
  log.Take();
  view.Key(XK_a);
  EXPECT_EQ(log.Take(), Journal{});
  // While the mouse holds the switch the space bar does nothing.
  Press(15, 15);
  log.Take();
  view.Key(XK_space);
  EXPECT_EQ(log.Take(), Journal{});
  Release(15, 15);
}

// With pressed looks the frame is value * 2, plus 1 while pressed, so value 2 gives 4. With single
// images it is the value itself. The disabled image follows all state images: 3 * 2 = 6, or 3 with
// single images.
TEST_F(SwitchTest, TheImageFollowsStateLookAndEnabling) {
  auto strip = MakeStrip(20, 10, 8);
  struct Case {
    uint8_t single, disabledImage;
    uint32_t value;
    bool enabled;
    int frame;
    bool dimmed;
  } cases[] = {
      {1, 0, 2, true, 2, false},
      {0, 0, 0x80000001u, true, 1, false},  // value 0 (bit 31 clamps to the minimum), pressed
      {0, 0, 2, true, 4, false},
      {0, 1, 2, false, 6, false},  // the disabled image of three states, whatever the value
      {0, 1, 0, false, 6, false},
      {1, 1, 1, false, 3, false},
      {1, 0, 1, false, 1, true},  // the state image at the disabled opacity
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.single) + std::to_string(c.disabledImage) + " " + Hex(c.value));
    CGsvCtrlSwitch sw;
    CGsvSwitchParams p;
    p.x = 10;
    p.y = 10;
    // An explicit height keeps the frames on the strip's 10-row grid. Dividing the 80 rows by 3, 4
    // or 6 images would cut across the strip's frames.
    p.h = 10;
    p.strip = strip.get();
    p.stateCount = 3;
    p.singleImage = c.single;
    p.hasDisabledImage = c.disabledImage;
    ASSERT_TRUE(sw.Create(&p, 1, 0));
    Place(sw);
    sw.SetValue(static_cast<int>(c.value), false);
    if (!c.enabled) sw.Disable(false);
    Offscreen()->ClearRect(0, 0, 100, 100);
    sw.Update(true, false);
    const uint32_t pixel = LayerPixel(12, 12);
    if (c.dimmed) {
      // Over the cleared area the image's opacity ends up as the pixel's alpha, about half of 255.
      EXPECT_EQ(pixel >> 24, 128u) << Hex(pixel);
    } else {
      EXPECT_EQ(FrameOf(pixel), c.frame) << Hex(pixel);
    }
  }
}

TEST_F(SwitchTest, TheBackgroundAreaIsRestoredBeforeTheImage) {
  auto strip = MakeBitmap(10, 20);
  SetPixel(*strip, 0, 0, 0xFF0000FF);  // the rest of frame 0 is transparent
  auto background = MakeBitmap(100, 100, 0xFF224466);
  // Background (30, 40) lies under the switch's corner at (50, 60), so this pixel must appear at
  // (53, 64).
  SetPixel(*background, 33, 44, 0xFF00FF00);
  CGsvCtrlSwitch sw;
  CGsvSwitchParams p;
  p.x = 50;
  p.y = 60;
  p.strip = strip.get();
  p.background = background.get();
  p.backgroundX = 30;
  p.backgroundY = 40;
  p.stateCount = 2;
  ASSERT_TRUE(sw.Create(&p, 1, 0));
  Place(sw);
  // White is in neither bitmap, so any spot where the background was not restored would show.
  GsvFillStraight(Offscreen(), {0, 0, 100, 100}, 0xFFFFFFFF);
  sw.Update(true, false);
  EXPECT_EQ(Hex(LayerPixel(50, 60)), "FF0000FF");
  // Background (33, 44) and (35, 45) under transparent strip pixels (the blend may take one off).
  EXPECT_TRUE(NearPixel(LayerPixel(53, 64), 0xFF00FF00, 1)) << Hex(LayerPixel(53, 64));
  EXPECT_TRUE(NearPixel(LayerPixel(55, 65), 0xFF224466, 1)) << Hex(LayerPixel(55, 65));
}

// Vertically, 0 gives the offset, 1 gives (H - fh) / 2 + o and 2 gives H - fh - o; the last row is
// (12 - 9) / 2 - 1 = 0. The width limit is W - m for left and right, and the full W for centred or
// other values.
TEST(TextSwitchPlacement, AlignmentsMarginsAndOffsets) {
  struct Case {
    int hAlign, margin, vAlign, offset, w, h, tw, fh;
    GsvTextPlacement expected;
  } cases[] = {
      {2, 4, 1, 0, 100, 13, 30, 9, {66, 2, 96}},  // right: W - m - tw
      {1, 4, 0, 1, 100, 13, 30, 9, {39, 1, 100}},  // centred: (W - tw) / 2 + m
      {0, 4, 2, 1, 100, 13, 30, 9, {4, 3, 96}},    // left: m; bottom: H - fh - o
      {7, 4, 7, 5, 100, 13, 30, 9, {0, 0, 100}},   // other values: 0
      {2, 4, 2, 9, 20, 13, 30, 9, {0, 0, 16}},     // negative offsets count as 0
      {1, 0, 1, -1, 101, 12, 30, 9, {35, 0, 101}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hAlign) + "/" + std::to_string(c.vAlign));
    const GsvTextPlacement p =
        CGsvCtrlTextSwitch::PlaceText(c.hAlign, c.margin, c.vAlign, c.offset, c.w, c.h, c.tw, c.fh);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
    EXPECT_EQ(p.widthLimit, c.expected.widthLimit);
  }
}

// A font whose glyphs are solid white blocks: 'A' 10 pixels wide, every row of a 4-high cell.
struct BlockFont {
  BlockFont() {
    // Glyph cells are stacked by character code, four rows each, so 'A' (65) fills rows 260 to
    // 263.
    strip = MakeBitmap(10, 4 * CGsvBitmapFont::kCodes);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 10; ++x) SetPixel(*strip, x, 'A' * 4 + y, 0xFFFFFFFF);
    font.strip = strip.get();
    font.cellHeight = 4;
    font.textHeight = 4;
    // Equal draw width and advance leave no gap between glyphs, so a run of 'A' is one solid
    // block.
    font.drawWidth[int{'A'}] = font.advance[int{'A'}] = 10;
  }
  std::unique_ptr<CGsvBmp> strip;
  CGsvBitmapFont font;
};

TEST_F(SwitchTest, TheTextSwitchDrawsItsTextWhereThePlacementSaysAndDimsItWhenDisabled) {
  BlockFont block;
  auto strip = MakeBitmap(100, 13, 0xFF000000);
  CGsvCtrlTextSwitch sw;
  CGsvTextSwitchParams p;
  EXPECT_FALSE(sw.Create(&p, 1, 0));  // no text
  p.strip = strip.get();
  p.stateCount = 1;
  p.font = &block.font;
  p.text = "AAA";  // 30 pixels
  p.colour = 0xFFFF0000;
  p.hAlign = 2;
  p.hMargin = 4;
  p.vAlign = 1;
  ASSERT_TRUE(sw.Create(&p, 1, 0));
  Place(sw);
  sw.Update(true, false);
  // Ink from x 66 to 95, rows (13 - 4) / 2 = 4 to 7.
  EXPECT_EQ(LayerPixel(65, 5), 0xFF000000u);
  EXPECT_NE(LayerPixel(66, 5), 0xFF000000u);
  EXPECT_NE(LayerPixel(95, 7), 0xFF000000u);
  EXPECT_EQ(LayerPixel(96, 5), 0xFF000000u);
  EXPECT_EQ(LayerPixel(70, 3), 0xFF000000u);
  const uint32_t lit = LayerPixel(70, 5);
  EXPECT_GE((lit >> 16) & 0xFF, 250u);

  sw.Disable(true);
  sw.Update(false, false);
  // The colour's alpha at half: the text is half way between the strip's black and red (the
  // strip itself, without a disabled image, at the disabled opacity over the cleared area).
  const uint32_t dim = LayerPixel(70, 5);
  EXPECT_NEAR(static_cast<int>((dim >> 16) & 0xFF), 128, 4) << Hex(dim);

  // Null data leaves the text as it was.
  sw.SetData(nullptr, true);
  EXPECT_STREQ(sw.GetData(), "AAA");
  sw.SetData("A", true);
  EXPECT_STREQ(sw.GetData(), "A");
}

// --- slide switches ---

TEST_F(SwitchTest, SlideSwitchBandsPickPositionsFromTheTopAndFromTheLeft) {
  auto vStrip = MakeStrip(10, 50, 5);
  auto hStrip = MakeStrip(100, 10, 5);
  CGsvCtrlSlideSwitch vertical;
  CGsvCtrlHorizontalSlideSwitch horizontal;
  CGsvSlideSwitchParams p;
  EXPECT_FALSE(vertical.Create(&p, 1, 0));
  p.x = 10;
  p.y = 10;
  p.strip = vStrip.get();
  p.positions = 0;
  EXPECT_FALSE(vertical.Create(&p, 1, 0));
  p.positions = 5;
  ASSERT_TRUE(vertical.Create(&p, 1, 0));
  // The same record serves both controls; moving x keeps them apart, so a press reaches only one
  // of them.
  p.x = 100;
  p.strip = hStrip.get();
  ASSERT_TRUE(horizontal.Create(&p, 2, 0));
  EXPECT_EQ(vertical.GetHeight(), 50);
  EXPECT_EQ(horizontal.GetWidth(), 100);
  EXPECT_EQ(vertical.GetMax(), 4);
  Place(vertical);
  Place(horizontal);
  // Setting the value reports nothing: the first row's journal starts at Clicked although nothing
  // was taken before it.
  vertical.SetValue(2, false);
  horizontal.SetValue(2, false);

  // A press, then drags and the release; every step reports a position that differs from the
  // value (2, which nobody changes).
  struct Case {
    const char* what;
    int pressX, pressY;
    std::vector<std::pair<int, int>> drags;
    Journal reports;
  } cases[] = {
      {"vertical top", 15, 10, {}, {"Clicked(5,0,0)", "Begin", "Value(4)", "End"}},
      {"vertical bottom", 15, 59, {}, {"Clicked(5,49,0)", "Begin", "Value(0)", "End"}},
      {"vertical, the band of the value", 15, 35, {}, {"Clicked(5,25,0)", "Begin", "End"}},
      {"vertical drag above and below", 15, 35, {{15, -20}, {15, 200}},
       {"Clicked(5,25,0)", "Begin", "Value(4)", "Value(0)", "End"}},
      {"horizontal left", 100, 15, {}, {"Clicked(0,5,0)", "Begin", "Value(4)", "End"}},
      {"horizontal right", 199, 15, {}, {"Clicked(99,5,0)", "Begin", "Value(0)", "End"}},
      {"horizontal drag", 150, 15, {{100, 15}, {199, 15}, {145, 15}},
       {"Clicked(50,5,0)", "Begin", "Value(4)", "Value(0)", "End"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Press(c.pressX, c.pressY);
    for (auto [x, y] : c.drags) DragTo(x, y);
    // The release adds only End. In the top row position 4 still differs from the value 2, yet it
    // is not reported again.
    Release(c.pressX, c.pressY);
    EXPECT_EQ(log.Take(), c.reports);
    EXPECT_FALSE(mouse->GetCapture());
  }
}

// The value is the frame index, with no pressed looks between the frames. When disabled, the
// vertical switch is painted at half opacity and the horizontal one keeps its full image.
TEST_F(SwitchTest, SlideSwitchImagesAndTheHorizontalOneHasNoDimmedLook) {
  auto strip = MakeStrip(10, 20, 4);
  CGsvCtrlSlideSwitch vertical;
  CGsvCtrlHorizontalSlideSwitch horizontal;
  CGsvSlideSwitchParams p;
  p.strip = strip.get();
  p.positions = 4;
  ASSERT_TRUE(vertical.Create(&p, 1, 0));
  p.x = 50;
  ASSERT_TRUE(horizontal.Create(&p, 2, 0));
  Place(vertical);
  Place(horizontal);
  vertical.SetValue(3, false);
  horizontal.SetValue(9, false);  // clamped to 3
  EXPECT_EQ(horizontal.GetValue(), 3);
  vertical.Update(true, false);
  horizontal.Update(true, false);
  EXPECT_EQ(FrameOf(LayerPixel(5, 5)), 3);
  EXPECT_EQ(FrameOf(LayerPixel(55, 5)), 3);
  vertical.Disable(false);
  horizontal.Disable(false);
  vertical.Update(true, false);
  horizontal.Update(true, false);
  // An alpha of 128 also shows that the opaque image painted earlier no longer lies beneath, since
  // blending over it would leave the pixel opaque.
  EXPECT_EQ(LayerPixel(5, 5) >> 24, 128u);
  EXPECT_EQ(FrameOf(LayerPixel(55, 5)), 3);
}

}  // namespace
