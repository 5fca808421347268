// The meter-ring knob: the lit arc (angles and pixels), dragging with its damping, arrow keys
// and typed entry.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "controls/XEKnob.h"
#include "tests/toolkit/ControlSupport.h"

namespace {

using namespace toolkit_test;

constexpr double kStart = 3.988;
constexpr double kEnd = -0.820;
constexpr double kHalf = 0.05;
constexpr uint32_t kRing = 0xFF20C040;

// Arc ends as the knob computes them.
TEST(KnobArc, RunsFromOriginToValueCoveringTheValuesStep) {
  struct Case {
    int value, min, max, origin;
    double a, b;
  } cases[] = {
      // 0..100 from 0: the first step, widened about its middle to 2 x kHalf.
      {0, 0, 100, 0, kStart + (kEnd - kStart) / 200 + kHalf, kStart + (kEnd - kStart) / 200 - kHalf},
      // At the maximum the far end lies one step beyond the end angle.
      {100, 0, 100, 0, kStart, kStart + 101 * (kEnd - kStart) / 100},
      {50, 0, 100, 0, kStart, kStart + 51 * (kEnd - kStart) / 100},
      // Below the origin: from the value's step to the start of the origin's step.
      {-10, -64, 63, 0, kStart + 54 * (kEnd - kStart) / 127, kStart + 64 * (kEnd - kStart) / 127},
  };
  for (const Case& c : cases) {
    const XEKnobArc arc = XEKnobArcFor(c.value, c.min, c.max, c.origin, kStart, kEnd, kHalf);
    EXPECT_TRUE(arc.lit);
    EXPECT_NEAR(arc.a, c.a, 1e-9) << c.value << " in " << c.min << ".." << c.max;
    EXPECT_NEAR(arc.b, c.b, 1e-9) << c.value << " in " << c.min << ".." << c.max;
  }
  // A range of one value has no step to divide by: nothing is cut out of the ring.
  EXPECT_FALSE(XEKnobArcFor(0, 0, 0, 0, kStart, kEnd, kHalf).lit);
}

class XEKnobTest : public ControlFixture {
 protected:
  static constexpr int kLeft = 100, kTop = 50, kSize = 100;

  void SetUp() override {
    ControlFixture::SetUp();
    ring = MakeBitmap(kSize, kSize, kRing);
    glyphs = MakeStrip(6, 8, 128);
    params.x = kLeft;
    params.y = kTop;
    params.w = kSize;
    params.h = kSize;
    params.centreX = 49.5f;
    params.centreY = 49.5f;
    params.radius = 60;
    params.startAngle = static_cast<float>(kStart);
    params.endAngle = static_cast<float>(kEnd);
    params.minArcHalfWidth = static_cast<float>(kHalf);
    params.ringImage = ring.get();
    params.glyphStrip = glyphs.get();
    params.valueTextX = 35;
    params.valueTextY = 45;
    params.maxChars = 5;
  }
  void Make(int min, int max, int origin, int value) {
    params.min = min;
    params.max = max;
    params.origin = origin;
    ASSERT_TRUE(knob.Create(&params, 7, 0));
    Place(knob);
    knob.SetValue(value, true);
  }
  // The layer's pixel at angle t (radians, y up) and distance 45 from the ring's centre.
  uint32_t AtAngle(double t) {
    knob.Update(false, false);
    const int x = kLeft + static_cast<int>(std::lround(50 + 45 * std::cos(t)));
    const int y = kTop + static_cast<int>(std::lround(50 - 45 * std::sin(t)));
    return LayerPixel(x, y);
  }
  bool Lit(double t) { return (AtAngle(t) >> 24) > 0xC0; }
  bool Cut(double t) { return (AtAngle(t) >> 24) < 0x40; }

  std::unique_ptr<CGsvBmp> ring, glyphs;
  CKnobMeterParams params;
  XEKnob knob;
};

TEST_F(XEKnobTest, RingIsLitOnlyBetweenTheArcEnds) {
  Make(0, 100, 0, 50);
  // Lit from the start (7 o'clock) clockwise over the top to about 1.54 rad.
  EXPECT_TRUE(Lit(3.7));
  EXPECT_TRUE(Lit(1.5708 + 0.2));
  EXPECT_TRUE(Cut(1.2));
  EXPECT_TRUE(Cut(0.0));
  EXPECT_TRUE(Cut(-0.6));
}

TEST_F(XEKnobTest, ValueBelowTheOriginLightsTheStepsUpToTheOrigin) {
  Make(-64, 63, 0, -10);
  // Lit between 1.565 and 1.944 rad only.
  EXPECT_TRUE(Lit(1.75));
  EXPECT_TRUE(Cut(2.15));
  EXPECT_TRUE(Cut(3.5));
  EXPECT_TRUE(Cut(1.35));
  EXPECT_TRUE(Cut(0.0));
}

TEST_F(XEKnobTest, MinimumAndMaximumKeepAVisibleArc) {
  Make(0, 100, 0, 0);
  EXPECT_TRUE(Lit(3.95));
  EXPECT_TRUE(Cut(3.80));
  knob.SetValue(100, true);
  // Everything within the range is lit up to the end angle.
  EXPECT_TRUE(Lit(kEnd + 0.04));
  EXPECT_TRUE(Lit(0.0));
  EXPECT_TRUE(Lit(3.9));
}

TEST_F(XEKnobTest, RangeOfOneValueDrawsTheWholeRing) {
  Make(0, 0, 0, 0);
  EXPECT_TRUE(Lit(3.7));
  EXPECT_TRUE(Lit(1.0));
  EXPECT_TRUE(Lit(-0.6));
}

TEST_F(XEKnobTest, OffAtMinimumShowsTheMinimumImage) {
  auto dark = MakeBitmap(kSize, kSize, 0xFF101010);
  params.minImage = dark.get();
  params.offAtMinimum = true;
  Make(0, 100, 0, 0);
  EXPECT_EQ(AtAngle(3.7), 0xFF101010u);
  EXPECT_EQ(AtAngle(0.0), 0xFF101010u);
  // Above the minimum the ring shows again, lit over the first two steps.
  knob.SetValue(1, true);
  EXPECT_EQ(AtAngle(3.94), kRing);
  EXPECT_TRUE(Cut(3.7));
}

TEST_F(XEKnobTest, DragUpRaisesTheValueWithDampingForSlowMoves) {
  Make(0, 100, 0, 20);
  log.onValue = [this](CGsvControl*, int v) { knob.SetValue(v, true); };
  // Fine: shift, 10 pixels in 50 ms steps of 2 pixels at 0.1 per pixel.
  Press(kLeft + 50, kTop + 20, ShiftMask);
  for (int i = 1; i <= 5; ++i) {
    Wait(50);
    DragTo(kLeft + 50, kTop + 20 - 2 * i, ShiftMask);
  }
  Release(kLeft + 50, kTop + 10, ShiftMask);
  EXPECT_EQ(knob.GetValue(), 21);
  // Slow: 400 ms between events scales 16 pixels to 16 x 50 / 400 = 2.
  log.Take();
  Press(kLeft + 50, kTop + 40);
  Wait(400);
  DragTo(kLeft + 50, kTop + 24);
  Release(kLeft + 50, kTop + 24);
  EXPECT_EQ(knob.GetValue(), 23);
  // Down past the minimum reports the minimum once, and coming back moves at once.
  Press(kLeft + 50, kTop + 10);
  Wait(20);
  DragTo(kLeft + 50, kTop + 90);
  EXPECT_EQ(knob.GetValue(), 0);
  Wait(20);
  DragTo(kLeft + 50, kTop + 88);
  Release(kLeft + 50, kTop + 88);
  EXPECT_EQ(knob.GetValue(), 2);
}

TEST_F(XEKnobTest, PressesOutsideRingAndBoxAreLeftToOthers) {
  params.w = 120;  // a strip right of the ring
  Make(0, 100, 0, 20);
  Click(kLeft + 110, kTop + 50);
  EXPECT_TRUE(log.entries.empty());
  EXPECT_EQ(mouse->GetCapture(), nullptr);
}

TEST_F(XEKnobTest, ArrowKeysStepUnlessTheMouseIsHeld) {
  Make(0, 100, 0, 20);
  log.onValue = [this](CGsvControl*, int v) { knob.SetValue(v, true); };
  knob.SetKeyFocus(0);
  view.Key(XK_Up);
  view.Key(XK_Right);
  EXPECT_EQ(knob.GetValue(), 22);
  view.Key(XK_Down);
  EXPECT_EQ(knob.GetValue(), 21);
  log.Take();
  Press(kLeft + 50, kTop + 20);
  EXPECT_FALSE(knob.DoKeyDown(30, 0, 0));
  EXPECT_EQ(knob.GetValue(), 21);
  Release(kLeft + 50, kTop + 20);
}

TEST_F(XEKnobTest, TypedEntryReportsTheTextWithItsSign) {
  Make(-64, 63, 0, 5);
  knob.SetData("5", true);
  DoubleClick(kLeft + 50, kTop + 20);
  ASSERT_TRUE(knob.IsEditing());
  EXPECT_STREQ(knob.GetEngine()->GetText(), "5");
  EXPECT_TRUE(knob.GetEngine()->HasSelection());
  view.Key(XK_1);
  view.Key(XK_2);
  view.Key(XK_Return);
  EXPECT_FALSE(knob.IsEditing());
  EXPECT_EQ(log.entries.back(), "Text(12)");
  // Codes 2 and 4 in the first place stand for the signs.
  struct Case {
    const char* typed;
    const char* reported;
  } cases[] = {{"\x04" "12", "Text(-12)"}, {"\x02" "7", "Text(+7)"}, {"3\x04", "Text(3\x04)"}};
  for (const Case& c : cases) {
    DoubleClick(kLeft + 50, kTop + 20);
    ASSERT_TRUE(knob.IsEditing());
    knob.GetEngine()->SetText(c.typed);
    view.Key(XK_Return);
    EXPECT_EQ(log.entries.back(), c.reported);
  }
}

TEST_F(XEKnobTest, TypedEntryEndsQuietlyOnEscapeFocusLossAndPressesElsewhere) {
  Make(0, 100, 0, 5);
  knob.SetData("5", true);
  auto reported = [this] {
    for (const std::string& e : log.entries)
      if (e.rfind("Text(", 0) == 0) return true;
    return false;
  };
  DoubleClick(kLeft + 50, kTop + 20);
  ASSERT_TRUE(knob.IsEditing());
  view.Key(XK_Escape);
  EXPECT_FALSE(knob.IsEditing());
  DoubleClick(kLeft + 50, kTop + 20);
  knob.KillKeyFocus(nullptr);
  EXPECT_FALSE(knob.IsEditing());
  DoubleClick(kLeft + 50, kTop + 20);
  Click(kLeft + 50, kTop + 90);  // the ring, not the box
  EXPECT_FALSE(knob.IsEditing());
  EXPECT_FALSE(reported());
  // A listener taking the double click keeps typed entry closed.
  log.answers["DblClk"] = true;
  DoubleClick(kLeft + 50, kTop + 20);
  EXPECT_FALSE(knob.IsEditing());
}

TEST_F(XEKnobTest, TickBlinksTheCaretWhileEditing) {
  Make(0, 100, 0, 5);
  knob.SetData("5", true);
  DoubleClick(kLeft + 50, kTop + 20);
  ASSERT_TRUE(knob.IsEditing());
  knob.GetEngine()->SetSelection(1, 1);
  const bool first = knob.GetEngine()->IsCaretVisible();
  bool changed = false;
  for (int i = 0; i < 30 && !changed; ++i) {
    knob.Tick(16);
    changed = knob.GetEngine()->IsCaretVisible() != first;
  }
  EXPECT_TRUE(changed);
  view.Key(XK_Escape);
  // Without typed entry the caret stays as it was.
  const int counter = knob.GetEngine()->GetBlinkCounter();
  knob.Tick(16);
  EXPECT_EQ(knob.GetEngine()->GetBlinkCounter(), counter);
}

TEST_F(XEKnobTest, DataIsCutToTheBoxAndNeedsABox) {
  Make(0, 100, 0, 5);
  knob.SetData("1234567", true);
  EXPECT_STREQ(knob.GetData(), "12345");
  XEKnob bare;
  params.glyphStrip = nullptr;
  ASSERT_TRUE(bare.Create(&params, 8, 0));
  bare.SetData("12", true);
  EXPECT_STREQ(bare.GetData(), "");
  EXPECT_FALSE(bare.Create(nullptr, 8, 0));
}

}  // namespace
