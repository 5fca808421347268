// The small controls: tempo knob frames, the endless encoder, the category icon, the key and
// octave selectors, the arpeggio length bar and the slider.
#include <gtest/gtest.h>

#include <memory>

#include "controls/CGsvCtrlNonLinearKnob.h"
#include "controls/CGsvCtrlRotaryEncoder.h"
#include "controls/CXBCtrlCatImage.h"
#include "controls/XEKeySelectors.h"
#include "controls/XESliders.h"
#include "tests/toolkit/ControlSupport.h"

namespace {

using namespace toolkit_test;

TEST(TempoKnobFrames, TwoSegmentsSplitAtTheBreak) {
  struct Case {
    int v, lo, hi, b, n, frame;
  } cases[] = {
      {40, 40, 300, 120, 129, 0}, {119, 40, 300, 120, 129, 62}, {120, 40, 300, 120, 129, 64},
      {300, 40, 300, 120, 129, 127}, {200, 40, 300, 120, 129, 92},
      // Ranges that leave a segment without width: a value outside the range, a maximum of 0.
      {0, 0, 0, 0, 129, 64}, {0, 0, 0, 0, 1, 0}, {-3, 0, 10, -1, 10, 0}, {12, 0, 10, 11, 10, 9},
      {0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CGsvCtrlNonLinearKnob::SegmentFrame(c.v, c.lo, c.hi, c.b, c.n), c.frame)
        << c.v << " in " << c.lo << ".." << c.hi << " break " << c.b;
}

class SmallControlsTest : public ControlFixture {};

TEST_F(SmallControlsTest, TempoKnobDrawsTheFrameOfItsSegment) {
  auto strip = MakeStrip(10, 10, 129);
  CGsvKnobParams p;
  p.x = 20;
  p.y = 20;
  p.strip = strip.get();
  p.frameCount = 129;
  p.minimum = 40;
  p.maximum = 300;
  CGsvCtrlNonLinearKnob knob;
  ASSERT_TRUE(knob.Create(&p, 80140, 0));
  knob.SetBreakValue(120);
  knob.SetLinearFrameMapping(1);
  Place(knob);
  const int cases[][2] = {{40, 0}, {119, 62}, {120, 64}, {300, 127}};
  for (const auto& c : cases) {
    knob.SetValue(c[0], true);
    knob.Update(false, false);
    EXPECT_EQ(FrameOf(LayerPixel(25, 25)), c[1]) << c[0];
  }
  // Without the mapping it is the plain knob.
  knob.SetLinearFrameMapping(0);
  EXPECT_EQ(knob.NonLinearFrameIndex(), knob.FrameIndex());
}

TEST(EncoderPosition, WrapsBothWays) {
  struct Case {
    int64_t acc;
    int ppp, positions, position;
  } cases[] = {
      {125, 10, 12, 0}, {115, 10, 12, 11}, {-1, 10, 12, 0}, {-125, 10, 12, 0}, {-135, 10, 12, 11},
      // Nothing to divide by: one pixel per position, one position.
      {7, 0, 12, 7}, {7, 10, 0, 0}, {-7, -3, 5, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CGsvCtrlRotaryEncoder::WrappedPosition(c.acc, c.ppp, c.positions), c.position) << c.acc;
}

TEST_F(SmallControlsTest, EncoderDragWrapsPastTheLastPosition) {
  auto strip = MakeStrip(12, 12, 12);
  CGsvSelectKnobParams p;
  p.x = 100;
  p.y = 100;
  p.strip = strip.get();
  p.positions = 12;
  p.pixelsPerPosition = 10;
  CGsvCtrlRotaryEncoder encoder;
  ASSERT_TRUE(encoder.Create(&p, 80150, 0));
  Place(encoder);
  log.onValue = [&encoder](CGsvControl*, int v) { encoder.SetValue(v, true); };
  encoder.SetValue(11, false);
  Press(105, 105);
  DragTo(105, 95);
  EXPECT_EQ(encoder.GetValue(), 0);
  DragTo(105, 115);
  EXPECT_EQ(encoder.GetValue(), 10);
  Release(105, 115);
  // Circular gestures do not turn it.
  GsvSetKnobMode(kGsvKnobCircular);
  log.Take();
  Press(105, 105);
  log.Take();
  DragTo(105, 60);
  EXPECT_TRUE(log.entries.empty());
  Release(105, 60);
}

TEST(CategoryIconFrame, FromTheStateAndTheIdsLowBits) {
  auto state = [](int s0, int s2, int s3, int s4, int s5, int s6) {
    CCatImageState st;
    st.s[0] = s0;
    st.s[2] = s2;
    st.s[3] = s3;
    st.s[4] = s4;
    st.s[5] = s5;
    st.s[6] = s6;
    return st;
  };
  struct Case {
    CCatImageState st;
    int k, frame;
  } cases[] = {
      {state(3, 1, 5, 1, 0, 9), 14, 18}, {state(3, 1, 5, 1, 2, 0), 15, 19}, {state(3, 1, 5, 1, 2, 0), 14, 18},
      {state(11, 0, 1, 0, 0, 0), 3, 14},  {state(4, 0, 1, 1, 0, 0), 3, 12},  {state(4, 0, 1, 0, 0, 0), 3, 4},
      {state(0, 1, 0, 0, 0, 0), 3, 17},   {state(0, 0, 0, 0, 0, 0), 3, 13},  {state(0, 0, 3, 0, 0, 0), 3, 16},
      // Words outside the known range still pick a frame of the strip.
      {state(0, 0, 9, 0, 0, 0), 3, 19},   {state(55, 0, 1, 0, 0, 0), 3, 19}, {state(-4, 0, 1, 0, 0, 0), 3, 0},
      {state(0, 0, 0x7FFFFFFF, 0, 0, 0), 3, 19},
  };
  for (const Case& c : cases) EXPECT_EQ(CXBCtrlCatImage::FrameFor(c.st, c.k), c.frame) << c.frame;
}

TEST_F(SmallControlsTest, CategoryIconDrawsOnlyFramesOfItsStrip) {
  auto strip = MakeStrip(16, 8, CXBCtrlCatImage::kFrames);
  CCatImageParams p;
  p.x = 200;
  p.y = 10;
  p.w = 16;
  p.h = 8;
  p.strip = strip.get();
  CXBCtrlCatImage icon;
  ASSERT_TRUE(icon.Create(&p, 0x1003, 0));
  Place(icon);
  CCatImageState st;
  st.s[3] = 1;
  st.s[0] = 250;
  icon.SetState(st, true);
  icon.Update(false, false);
  EXPECT_EQ(FrameOf(LayerPixel(205, 12)), 19);
  CCatImageState back;
  ASSERT_TRUE(icon.GetState(&back));
  EXPECT_EQ(back.s[0], 250);
  EXPECT_TRUE(icon.OnLButtonDown(nullptr, 1, 1, 0));
  icon.Destroy();
  EXPECT_FALSE(icon.GetState(&back));
}

TEST_F(SmallControlsTest, KeySelectorArrowOverTheKey) {
  auto keyboard = MakeBitmap(539, 30, 0xFF444444);
  auto arrow = MakeBitmap(7, 5, 0xFFFF0000);
  CKeySelectorParams p;
  p.x = 10;
  p.y = 100;
  p.keyboard = keyboard.get();
  p.arrow = arrow.get();
  XEKeySelector keys;
  ASSERT_TRUE(keys.Create(&p, 51, 0));
  EXPECT_EQ(keys.GetWidth(), 543);
  EXPECT_EQ(keys.GetHeight(), 36);
  EXPECT_EQ(XEKeySelector::ArrowX(60), 246);
  EXPECT_EQ(XEKeySelector::ArrowX(0), 1);
  EXPECT_EQ(XEKeySelector::ArrowX(127), XEKeySelector::ArrowX(127 + 40));
  EXPECT_EQ(XEKeySelector::ArrowX(-5), 1);
  keys.Enable(false);
  Place(keys);
  keys.SetValue(60, true);
  keys.Update(false, false);
  EXPECT_EQ(LayerPixel(10 + 246, 100), 0xFFFF0000u);
  EXPECT_EQ(LayerPixel(10 + 245, 100), 0u);
  EXPECT_EQ(LayerPixel(12, 106), 0xFF444444u);
  // A press only takes the mouse: the page sets the value.
  Click(300, 110);
  EXPECT_EQ(keys.GetValue(), 60);
  EXPECT_EQ(log.entries, (Journal{"Clicked(290,10,0)", "ButtonUp(290,10,0)"}));
}

TEST_F(SmallControlsTest, OctaveSelectorTakesTheOctaveUnderThePointer) {
  auto keyboard = MakeBitmap(539, 24, 0xFF444444);
  CKeySelectorParams p;
  p.x = 0;
  p.y = 100;
  p.keyboard = keyboard.get();
  XEOctaveSelector octave;
  ASSERT_TRUE(octave.Create(&p, 52, 0));
  octave.SetMax(10);
  octave.Enable(false);
  Place(octave);
  Press(100, 110);
  EXPECT_EQ(octave.GetValue(), 2);
  DragTo(120, 110);
  DragTo(540, 110);
  DragTo(700, 110);
  Release(700, 110);
  EXPECT_EQ(octave.GetValue(), 10);
  EXPECT_EQ(log.entries, (Journal{"Clicked(100,10,0)", "Value(2)", "Value(10)", "ButtonUp(700,10,0)"}));
  octave.SetValue(2, true);
  octave.Update(false, false);
  EXPECT_EQ(LayerPixel(98, 101), XEOctaveSelector::kFrameColour);
  EXPECT_EQ(LayerPixel(98 + 50, 100 + 25), XEOctaveSelector::kFrameColour);
  EXPECT_EQ(LayerPixel(100, 110), 0xFF444444u);
}

TEST_F(SmallControlsTest, ArpLengthBarFillsItsShareOfTheBar) {
  auto back = MakeBitmap(130, 10, 0xFF222222);
  CArpLengthBarParams p;
  p.x = 10;
  p.y = 200;
  p.back = back.get();
  XEArpLengthBar bar;
  ASSERT_TRUE(bar.Create(&p, 53, 0));
  bar.SetMax(127);
  bar.Enable(false);
  Place(bar);
  bar.SetValue(64, true);
  EXPECT_EQ(bar.FillWidth(), 64);
  bar.Update(false, false);
  EXPECT_EQ(LayerPixel(10 + 64, 205), XEArpLengthBar::kBarColour);
  EXPECT_EQ(LayerPixel(10 + 65, 205), 0xFF222222u);
  // Press and drag report the value under the pointer at every step.
  Press(10 + 64, 205);
  DragTo(10 + 64, 206);
  DragTo(10 + 500, 206);
  Release(10 + 500, 206);
  EXPECT_EQ(log.entries, (Journal{"Clicked(64,5,0)", "Value(64)", "Value(64)", "Value(127)", "ButtonUp(500,6,0)"}));
  // A value set beyond the range still fills only the bar.
  bar.SetValue(1000, true);
  EXPECT_EQ(bar.FillWidth(), 128);
}

TEST(ArpLengthBarGeometry, NarrowBarsAndEmptyRangesSurvive) {
  auto back = MakeBitmap(2, 10);
  CArpLengthBarParams p;
  p.back = back.get();
  XEArpLengthBar bar;
  ASSERT_TRUE(bar.Create(&p, 1, 0));
  bar.SetMax(127);
  EXPECT_EQ(bar.ValueAt(1), 0);
  bar.SetMin(5);
  bar.SetMax(3);
  bar.SetValue(4, false);
  EXPECT_EQ(bar.ValueAt(1), 5);
  EXPECT_EQ(bar.FillWidth(), 0);
}

TEST_F(SmallControlsTest, SliderStaysWithinItsRange) {
  auto background = MakeBitmap(kWidth, kHeight, 0xFF101010);
  auto handle = MakeBitmap(6, 4, 0xFFFF0000);
  CSliderParams p;
  p.x = 100;
  p.y = 250;
  p.w = 101;
  p.h = 10;
  p.handle = handle.get();
  p.background = background.get();
  p.backgroundX = 100;
  p.backgroundY = 250;
  XESlider slider;
  ASSERT_TRUE(slider.Create(&p, 54, 0));
  slider.SetMax(100);
  slider.Enable(false);
  Place(slider);
  Press(150, 255);
  EXPECT_EQ(slider.GetValue(), 50);
  DragTo(20, 255);
  EXPECT_EQ(slider.GetValue(), 0);
  DragTo(400, 255);
  EXPECT_EQ(slider.GetValue(), 100);
  Release(400, 255);
  EXPECT_EQ(log.entries.back(), "ButtonUp(300,5,0)");
  slider.SetValue(50, true);
  slider.Update(false, false);
  EXPECT_EQ(slider.HandleX(), 50);
  EXPECT_EQ(LayerPixel(150, 253), 0xFFFF0000u);
  EXPECT_EQ(LayerPixel(150, 252), 0xFF101010u);
  slider.SetValue(5000, true);
  EXPECT_EQ(slider.HandleX(), 100);
  XESlider none;
  CSliderParams zero;
  ASSERT_TRUE(none.Create(&zero, 2, 0));
  EXPECT_EQ(none.ValueAt(10), 0);
}

}  // namespace
