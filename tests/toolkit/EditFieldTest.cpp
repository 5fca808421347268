// The edit field: creation, its value by keys and drags, typed entry from a double-click to
// return, escape or the loss of the focus, and drawing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/toolkit/ControlSupport.h"
#include "toolkit/GsvBitmapFont.h"
#include "toolkit/GsvCharEditText.h"

namespace {

using namespace toolkit_test;

class EditFieldTest : public ControlFixture {
 protected:
  static constexpr int kLeft = 100, kTop = 100;

  void SetUp() override {
    ControlFixture::SetUp();
    strip = MakeStrip(6, 8, 128);  // cell c shows FrameColour(c)
    params.x = kLeft;
    params.y = kTop;
    params.strip = strip.get();
    params.columns = 5;
    params.minimum = 0;
    params.maximum = 100;
    params.keyStep = 5;
  }
  void Make(CGsvCtrlCharEditText& f, const CGsvEditTextParams& p) {
    ASSERT_TRUE(f.Create(&p, 1, 0));
    Place(f);
  }
  // Keeps the value as the owner does: every report is applied.
  void ApplyReports() {
    log.onValue = [](CGsvControl* c, int v) { c->SetValue(v, true); };
  }

  std::unique_ptr<CGsvBmp> strip;
  CGsvEditTextParams params;
};

TEST_F(EditFieldTest, CreateRefusesBadRecordsAndSizesTheField) {
  CGsvCtrlCharEditText f;
  EXPECT_FALSE(f.Create(nullptr, 1, 0));
  CGsvEditTextParams p = params;
  p.strip = nullptr;
  EXPECT_FALSE(f.Create(&p, 1, 0));
  p = params;
  p.columns = 0;
  EXPECT_FALSE(f.Create(&p, 1, 0));
  p = params;
  p.rows = 0;
  EXPECT_FALSE(f.Create(&p, 1, 0));
  EXPECT_FALSE(f.IsCreated());
  EXPECT_STREQ(f.GetData(), "");

  CGsvBitmapFont font;
  font.advance[int{'W'}] = 9;
  struct Case {
    const char* what;
    int w, h, rows;
    bool proportional;
    int width, height;
  } cases[] = {
      {"fixed cells", 0, 0, 1, false, 5 * 6 + 1, 8},
      {"two rows", 0, 0, 2, false, 31, 16},
      {"a proportional font: W cells", 0, 0, 1, true, 5 * 9 - 1, 8},
      {"given size", 40, 12, 1, false, 40, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CGsvCtrlCharEditText g;
    p = params;
    p.w = c.w;
    p.h = c.h;
    p.rows = c.rows;
    p.proportional = c.proportional;
    p.font = &font;
    ASSERT_TRUE(g.Create(&p, 3, 4));
    EXPECT_EQ(g.GetWidth(), c.width);
    EXPECT_EQ(g.GetHeight(), c.height);
    EXPECT_EQ(g.GetFocusMargin(), 3);
    EXPECT_TRUE(g.TakesFocusOnClick());
    EXPECT_TRUE(g.IsEnabled());
    EXPECT_EQ(g.GetMax(), 100);
    EXPECT_EQ(g.GetEngine()->GetLengthLimit(), 5);
    EXPECT_FALSE(g.GetEngine()->IsLengthLimitOn());
  }
}

TEST_F(EditFieldTest, SetDataKeepsAtMostTheColumnsAndSetValueOnlyStores) {
  CGsvCtrlCharEditText f;
  Make(f, params);
  f.SetData("123456789", false);
  EXPECT_STREQ(f.GetData(), "12345");
  f.SetData(nullptr, false);
  EXPECT_STREQ(f.GetData(), "12345");
  f.SetDirty(false);
  f.SetValue(500, true);  // beyond the range: stored as it comes, not drawn
  EXPECT_EQ(f.GetValue(), 500);
  EXPECT_FALSE(f.IsDirty());
}

TEST_F(EditFieldTest, ArrowKeysStepTheValueWithinTheRange) {
  CGsvCtrlCharEditText f;
  Make(f, params);
  ApplyReports();
  f.SetValue(50, false);
  Click(kLeft + 5, kTop + 4);
  ASSERT_TRUE(f.HasKeyFocus());
  log.Take();
  struct Case {
    unsigned long key;
    int value;
    Journal reports;
  } cases[] = {
      {XK_Up, 55, {"Value(55)"}},   {XK_Right, 60, {"Value(60)"}}, {XK_Down, 55, {"Value(55)"}},
      {XK_Left, 50, {"Value(50)"}}, {XK_a, 50, {}},                {XK_Return, 50, {}},
  };
  for (const Case& c : cases) {
    view.Key(c.key);
    EXPECT_EQ(f.GetValue(), c.value) << c.key;
    EXPECT_EQ(log.Take(), c.reports) << c.key;
  }
  // At the ends the value stops and nothing is reported.
  f.SetValue(98, false);
  view.Key(XK_Up);
  view.Key(XK_Up);
  EXPECT_EQ(log.Take(), (Journal{"Value(100)"}));
  // Keys are consumed, and ignored while the mouse holds the field.
  EXPECT_TRUE(f.DoKeyDown(9, 0, 0));
  Press(kLeft + 5, kTop + 4);
  log.Take();
  view.Key(XK_Down);
  EXPECT_EQ(log.Take(), Journal{});
  Release(kLeft + 5, kTop + 4);
}

TEST_F(EditFieldTest, VerticalDragsChangeTheValueByTheFactorsAndTheDragSpeed) {
  CGsvCtrlCharEditText f;
  params.dragFactor = 1.0;
  params.fineDragFactor = 0.1;
  Make(f, params);
  struct Case {
    const char* what;
    int start;
    int steps, dy, waitMs;
    unsigned state;
    int reported;
  } cases[] = {
      {"ten pixels up", 50, 1, -10, 0, 0, 60},
      {"ten steps of one", 50, 10, -1, 10, 0, 60},
      {"fine: a tenth per pixel", 50, 1, -25, 0, ShiftMask, 52},
      {"slow: 50 / 400 ms per pixel", 50, 1, -16, 400, 0, 52},
      {"down, clamped at the minimum", 5, 1, 30, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f.SetValue(c.start, false);
    Press(kLeft + 5, kTop + 4);
    int y = kTop + 4;
    for (int i = 0; i < c.steps; ++i) {
      Wait(c.waitMs);
      y += c.dy;
      DragTo(kLeft + 5, y, c.state);
    }
    Release(kLeft + 5, y);
    std::string last;
    for (const std::string& e : log.Take())
      if (e.rfind("Value", 0) == 0) last = e;
    EXPECT_EQ(last, "Value(" + std::to_string(c.reported) + ")");
  }
  // Coming back from beyond the top moves the value at once.
  f.SetValue(95, false);
  Press(kLeft + 5, kTop + 4);
  DragTo(kLeft + 5, kTop - 50);
  DragTo(kLeft + 5, kTop - 48);
  Release(kLeft + 5, kTop - 48);
  EXPECT_EQ(log.Take(), (Journal{"Clicked(5,4,0)", "Value(100)", "Value(98)", "ButtonUp(5,-48,0)", "CaptureLost"}));
}

TEST_F(EditFieldTest, DoubleClickOpensTypedEntryReturnReportsAndTheOwnerSetsTheText) {
  CGsvCtrlCharEditText f;
  Make(f, params);
  f.SetData("12", false);
  DoubleClick(kLeft + 5, kTop + 4);
  ASSERT_TRUE(f.IsEditing());
  EXPECT_EQ(f.GetFocusPart(), 1);
  EXPECT_TRUE(f.HasKeyFocus());
  EXPECT_STREQ(f.GetEngine()->GetText(), "12");
  EXPECT_EQ(f.GetEngine()->GetSelectionStart(), 0);
  EXPECT_EQ(f.GetEngine()->GetSelectionEnd(), 2);
  log.Take();
  view.Key(XK_4);  // replaces the selected text
  view.Key(XK_2);
  view.Key(XK_3);
  view.Key(XK_BackSpace);
  EXPECT_STREQ(f.GetEngine()->GetText(), "42");
  EXPECT_STREQ(f.GetData(), "12");  // the grid waits for the owner
  log.onText = [](CGsvControl* c, const char* text) { c->SetData(text, true); };
  view.Key(XK_Return);
  EXPECT_EQ(log.Take(), (Journal{"Text(42)"}));
  EXPECT_FALSE(f.IsEditing());
  EXPECT_FALSE(f.HasKeyFocus());
  EXPECT_FALSE(view.HoldsKeyboard());
  EXPECT_STREQ(f.GetData(), "42");
  // Idle again: typing goes nowhere.
  view.Key(XK_7);
  EXPECT_STREQ(f.GetData(), "42");
}

TEST_F(EditFieldTest, EscapeAndTheLossOfTheFocusEndTypedEntry) {
  CGsvCtrlCharEditText f, other;
  Make(f, params);
  CGsvEditTextParams p = params;
  p.x = 200;
  Make(other, p);
  f.SetData("12", false);
  struct Case {
    const char* what;
    bool lossCancels;
    std::function<void()> end;
    Journal reports;
  } cases[] = {
      {"escape", true, [this] { view.Key(XK_Escape); }, {}},
      {"a click on another field", true, [this] { Click(205, kTop + 4); }, {}},
      {"escape, loss commits", false, [this] { view.Key(XK_Escape); }, {}},
      {"a click elsewhere, loss commits", false, [this] { Click(205, kTop + 4); }, {"Text(129)"}},
      {"the focus taken away", true, [this] { window.KillKeyFocus(nullptr); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f.SetFocusLossCancels(c.lossCancels);
    DoubleClick(kLeft + 5, kTop + 4);
    ASSERT_TRUE(f.IsEditing());
    view.Key(XK_Right);
    view.Key(XK_9);
    log.Take();
    c.end();
    Journal reports;
    for (const std::string& e : log.Take())
      if (e.rfind("Text", 0) == 0) reports.push_back(e);
    EXPECT_EQ(reports, c.reports);
    EXPECT_FALSE(f.IsEditing());
    EXPECT_STREQ(f.GetData(), "12");
  }
  // Hiding the field ends typed entry quietly.
  f.SetFocusLossCancels(false);
  DoubleClick(kLeft + 5, kTop + 4);
  log.Take();
  f.Hide(true);
  EXPECT_FALSE(f.IsEditing());
  EXPECT_FALSE(f.HasKeyFocus());
  EXPECT_EQ(log.Take(), (Journal{}));
}

TEST_F(EditFieldTest, TypedEntryKeepsTheEnginesRulesAndTheRightPressGoesNowhere) {
  CGsvCtrlCharEditText f;
  Make(f, params);
  f.GetEngine()->SetAcceptedChars("0123456789");
  f.GetEngine()->SetLengthLimitOn(true);
  DoubleClick(kLeft + 5, kTop + 4);
  for (unsigned long key : {XK_1, XK_a, XK_2, XK_3, XK_4, XK_5, XK_6}) view.Key(key);
  EXPECT_STREQ(f.GetEngine()->GetText(), "12345");
  // While editing the right press is not handled; idle, the listener decides.
  EXPECT_FALSE(f.OnRButtonDown(mouse, 1, 1, 0));
  view.Key(XK_Escape);
  EXPECT_FALSE(f.OnRButtonDown(mouse, 1, 1, 0));
  log.answers["RDown"] = true;
  EXPECT_TRUE(f.OnRButtonDown(mouse, 1, 1, 0));
  // Without the double-click flag a double-click is a press.
  f.SetDoubleClickEdits(false);
  DoubleClick(kLeft + 5, kTop + 4);
  EXPECT_FALSE(f.IsEditing());
}

TEST_F(EditFieldTest, DrawsTheFrameAreaTheGridAndTheEngine) {
  auto background = MakeBitmap(300, 300, 0xFF203040);
  auto frame = MakeBitmap(37, 14, 0);
  SetPixel(*frame, 0, 0, 0xFFFF00FF);  // the frame picture's top left
  params.background = background.get();
  params.frameImage = frame.get();
  params.backgroundX = 97;
  params.backgroundY = 97;
  params.selectionColour = 0xFF0000FF;
  CGsvCtrlCharEditText f;
  Make(f, params);
  f.SetFocusColour(0);  // no focus frame over the probes
  f.SetData("AB", false);
  f.Update(true, false);
  EXPECT_EQ(Hex(LayerPixel(kLeft - 3, kTop - 3)), "FFFF00FF");  // the frame at the margin's corner
  EXPECT_TRUE(NearPixel(LayerPixel(kLeft - 2, kTop - 2), 0xFF203040, 1));
  EXPECT_EQ(FrameOf(LayerPixel(kLeft, kTop)), 'A');
  EXPECT_EQ(FrameOf(LayerPixel(kLeft + 6, kTop + 7)), 'B');
  EXPECT_TRUE(NearPixel(LayerPixel(kLeft + 12, kTop), 0xFF203040, 1));  // no cell after the text

  DoubleClick(kLeft + 5, kTop + 4);
  f.Update(false, false);
  // The engine draws: the whole text selected, the band under the glyphs.
  EXPECT_EQ(FrameOf(LayerPixel(kLeft, kTop)), 'A');
  view.Key(XK_End);  // not a key of ours: nothing changes
  view.Key(XK_Down);  // to the end: no selection, the caret after "AB"
  f.OnIdle();  // one blink step: the caret shows
  f.Update(false, false);
  EXPECT_EQ(f.GetEngine()->GetBlinkCounter(), 480);
  EXPECT_EQ(Hex(LayerPixel(kLeft + 11, kTop + 3)), "FFFFFFFF");

  view.Key(XK_Escape);
  f.Disable(true);
  f.Update(false, false);
  // The glyph blended at half over the field's background.
  const int red = static_cast<int>(LayerPixel(kLeft, kTop) >> 16 & 0xFF);
  EXPECT_GT(red, 0x20);
  EXPECT_LT(red, 'A');

  // Hidden: the frame area gets its background back.
  f.Hide(true);
  EXPECT_TRUE(NearPixel(LayerPixel(kLeft - 3, kTop - 3), 0xFF203040, 1));
  EXPECT_TRUE(NearPixel(LayerPixel(kLeft, kTop), 0xFF203040, 1));
}

}  // namespace
