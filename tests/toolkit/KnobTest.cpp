// The knobs: angle to fraction, the circular, relative and linear gestures with their reports,
// the option swap and command default, the frame formulas; the selector's positions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/toolkit/ControlSupport.h"
#include "toolkit/GsvKnobs.h"

namespace {

using namespace toolkit_test;

constexpr double kDeg = 3.14159265358979323846 / 180.0;

TEST(KnobFraction, AngleToFractionAroundTheKnobsTravelAndDeadZone) {
  const double start = CGsvCtrlKnob::kStartDegrees * kDeg, sweep = CGsvCtrlKnob::kSweepDegrees * kDeg,
               zone = CGsvCtrlKnob::kHalfDeadZoneDegrees * kDeg;
  struct Case {
    double degrees, fraction;
  } cases[] = {
      {246, 0.0},             // seven o'clock: the start
      {245, 1.0 / 312},       // just into the travel
      {180, 66.0 / 312},      // nine o'clock
      {90, 0.5},              // twelve o'clock
      {0, 246.0 / 312},       // three o'clock
      {300, 306.0 / 312},     // just before the end
      {294, 1.0},             // five o'clock: the end
      {260, 0.0},             // the dead zone's half next to the start
      {270, 0.0},             // six o'clock belongs to it
      {271, 1.0},             // beyond six o'clock, the half next to the end
      {293.5, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    EXPECT_NEAR(GsvKnobFraction(c.degrees * kDeg, start, sweep, zone), c.fraction, 1e-6);
  }
  // A counter-clockwise sweep: from 0 degrees over 90, dead zone 270 degrees after its end.
  EXPECT_NEAR(GsvKnobFraction(45 * kDeg, 0, 90 * kDeg, 135 * kDeg), 0.5, 1e-6);
  EXPECT_NEAR(GsvKnobFraction(100 * kDeg, 0, 90 * kDeg, 135 * kDeg), 1.0, 1e-6);
  EXPECT_NEAR(GsvKnobFraction(350 * kDeg, 0, 90 * kDeg, 135 * kDeg), 0.0, 1e-6);
  EXPECT_EQ(GsvKnobFraction(1.0, 0, 0, 1.0), 0.0);
}

TEST(KnobFraction, PointsAndTurnsAroundTheCentre) {
  // A 40 x 40 control: the centre is (20, 20), y grows downwards.
  EXPECT_NEAR(GsvKnobAngle(30, 20, 40, 40, 0) / kDeg, 0, 1e-9);
  EXPECT_NEAR(GsvKnobAngle(20, 10, 40, 40, 0) / kDeg, 90, 1e-9);
  EXPECT_NEAR(GsvKnobAngle(20, 39, 40, 40, 0) / kDeg, 270, 1e-9);
  // With r the pivot moves r right and r down, to (30, 30).
  EXPECT_NEAR(GsvKnobAngle(30, 20, 40, 40, 10) / kDeg, 90, 1e-9);
  EXPECT_NEAR(GsvKnobAngle(20, 30, 40, 40, 10) / kDeg, 180, 1e-9);
  struct Turn {
    int px, py, qx, qy;
    double degrees;
  } turns[] = {
      {20, 0, 40, 20, 90},    // twelve to three o'clock, clockwise
      {40, 20, 20, 0, -90},   // back
      {20, 40, 0, 20, 90},    // six to nine, clockwise
      {0, 21, 20, 0, 92.86},     // across nine o'clock towards twelve
      {10, 39, 30, 39, -55.52},  // across six o'clock, counter-clockwise
  };
  for (const Turn& t : turns) {
    SCOPED_TRACE(std::to_string(t.px) + "," + std::to_string(t.py) + " -> " + std::to_string(t.qx) + "," +
                 std::to_string(t.qy));
    EXPECT_NEAR(GsvKnobTurn(t.px, t.py, t.qx, t.qy, 40, 40) / kDeg, t.degrees, 0.1);
  }
}

class KnobTest : public ControlFixture {
 protected:
  static constexpr int kLeft = 100, kTop = 100;

  void Make(int minimum, int maximum, int linearStep = 1) {
    strip = MakeStrip(40, 40, 10);
    CGsvKnobParams p;
    p.x = kLeft;
    p.y = kTop;
    p.strip = strip.get();
    p.frameCount = 10;
    p.minimum = minimum;
    p.maximum = maximum;
    p.linearStep = linearStep;
    ASSERT_TRUE(knob.Create(&p, 1, 0));
    Place(knob);
  }
  // The view point of a local point.
  void PressAt(int x, int y, unsigned state = 0) { Press(kLeft + x, kTop + y, state); }
  void DragAt(int x, int y, unsigned state = 0) { DragTo(kLeft + x, kTop + y, state); }
  void ReleaseAt(int x, int y) { Release(kLeft + x, kTop + y); }
  // Reports of the gesture so far, without the click and release filters.
  Journal Reports() {
    Journal out;
    for (const std::string& e : log.Take())
      if (e.rfind("Clicked", 0) != 0 && e.rfind("ButtonUp", 0) != 0) out.push_back(e);
    return out;
  }

  std::unique_ptr<CGsvBmp> strip;
  CGsvCtrlKnob knob;
};

TEST_F(KnobTest, CreateRefusesABadRecord) {
  auto s = MakeStrip(40, 40, 2);
  CGsvCtrlKnob k;
  CGsvKnobParams p;
  EXPECT_FALSE(k.Create(nullptr, 1, 0));
  EXPECT_FALSE(k.Create(&p, 1, 0));
  p.strip = s.get();
  p.frameCount = 0;
  EXPECT_FALSE(k.Create(&p, 1, 0));
  EXPECT_FALSE(k.IsCreated());
  p.frameCount = 2;
  p.minimum = 40;
  p.maximum = 300;
  ASSERT_TRUE(k.Create(&p, 1, 0));
  EXPECT_EQ(k.GetHeight(), 40);
  EXPECT_EQ(k.GetMin(), 40);
  EXPECT_EQ(k.GetValue(), 40);
}

// Circular knobs add their minimum: a 40 to 300 knob reports 40 to 300.
TEST_F(KnobTest, CircularPressesReportTheWholeRange) {
  Make(40, 300);
  GsvSetKnobMode(kGsvKnobCircular);
  struct Case {
    const char* where;
    int x, y;
    int reported;
  } cases[] = {
      {"twelve o'clock", 20, 0, 170},
      {"six o'clock", 20, 39, 40},
      {"left of six", 19, 39, 40},
      {"right of six", 21, 39, 300},
      {"left of nine, higher", 0, 10, 117},  // 153.4 degrees: 40 + (int)(260 x 0.2967)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    PressAt(c.x, c.y);
    ReleaseAt(c.x, c.y);
    EXPECT_EQ(Reports(), (Journal{"Begin", "Value(" + std::to_string(c.reported) + ")", "End"}));
  }
}

TEST_F(KnobTest, CircularDragAcrossTheGapStaysAtTheEndItCameFrom) {
  Make(0, 127);
  GsvSetKnobMode(kGsvKnobCircular);
  PressAt(28, 33);  // about 302 degrees: just before the end
  DragAt(19, 39);   // into the gap, the half next to the start
  DragAt(12, 33);   // past the start, into the travel
  DragAt(20, 0);    // back to twelve o'clock
  ReleaseAt(20, 0);
  EXPECT_EQ(Reports(), (Journal{"Begin", "Value(123)", "Value(127)", "Value(63)", "End"}));
}

TEST_F(KnobTest, LinearDragsMoveByTheStepOnItsMultiplesAndByOneWithShift) {
  Make(0, 127, 5);
  struct Case {
    const char* what;
    int value, dy;
    unsigned state;
    int reported;
  } cases[] = {
      {"up one", 7, -1, 0, 10},       {"down one", 7, 1, 0, 5},  {"up from a multiple", 10, -1, 0, 15},
      {"shift up", 7, -1, ShiftMask, 8}, {"shift down", 7, 1, ShiftMask, 6},
      {"up three", 7, -3, 0, 20},     {"at the top", 125, -1, 0, 127},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    knob.SetValue(c.value, false);
    PressAt(20, 20);
    DragAt(20, 20 + c.dy, c.state);
    ReleaseAt(20, 20 + c.dy);
    EXPECT_EQ(Reports(), (Journal{"Begin", "Value(" + std::to_string(c.value) + ")",
                                  "Value(" + std::to_string(c.reported) + ")", "End"}));
  }
  // A drag that changes nothing reports nothing; the value clamps at the bottom.
  knob.SetValue(0, false);
  PressAt(20, 20);
  DragAt(25, 20);
  DragAt(25, 40);
  ReleaseAt(25, 40);
  EXPECT_EQ(Reports(), (Journal{"Begin", "Value(0)", "End"}));
}

TEST_F(KnobTest, RelativeTurnsAddToTheValueAndSmallTurnsAddUp) {
  Make(0, 127);
  GsvSetKnobMode(kGsvKnobRelativeCircular);
  // From twelve o'clock 150 degrees clockwise (far out: the knob holds the capture).
  PressAt(20, 0);
  DragAt(120, 193);
  ReleaseAt(120, 193);
  EXPECT_EQ(Reports(), (Journal{"Begin", "Value(63)", "End"}));

  knob.SetValue(0, false);
  PressAt(20, 0);
  DragAt(23, -180);  // about 0.9 degrees: no change yet
  DragAt(27, -180);  // about 2.0
  DragAt(31, -180);  // about 3.1: one step
  ReleaseAt(31, -180);
  EXPECT_EQ(Reports(), (Journal{"Begin", "Value(1)", "End"}));

  // Counter-clockwise below the minimum reports the minimum; the accumulator keeps the excess.
  knob.SetValue(10, false);
  PressAt(20, 0);
  DragAt(-180, 20);  // 90 degrees counter-clockwise: -38
  DragAt(-180, 9);   // about 3 degrees back: still below 0
  ReleaseAt(-180, 9);
  EXPECT_EQ(Reports(), (Journal{"Begin", "Value(0)", "End"}));
}

TEST_F(KnobTest, OptionSwapsLinearAndCircularAndTheModeHoldsForTheGesture) {
  Make(0, 127);
  knob.SetValue(20, false);
  struct Case {
    const char* what;
    int global;
    unsigned state;
    Journal reports;
  } cases[] = {
      {"linear with option is circular", kGsvKnobLinear, Mod1Mask, {"Begin", "Value(63)", "End"}},
      {"circular with option is linear", kGsvKnobCircular, Mod1Mask, {"Begin", "Value(20)", "Value(21)", "End"}},
      {"relative with option is linear", kGsvKnobRelativeCircular, Mod1Mask,
       {"Begin", "Value(20)", "Value(21)", "End"}},
      {"linear", kGsvKnobLinear, 0, {"Begin", "Value(20)", "Value(21)", "End"}},
      {"circular", kGsvKnobCircular, 0, {"Begin", "Value(63)", "End"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GsvSetKnobMode(c.global);
    PressAt(20, 0, c.state);
    // The host's mode changes in the middle of the gesture: it counts from the next press.
    GsvSetKnobMode(c.global == kGsvKnobLinear ? kGsvKnobCircular : kGsvKnobLinear);
    DragAt(20, -1);
    ReleaseAt(20, -1);
    EXPECT_EQ(Reports(), c.reports);
  }
}

TEST_F(KnobTest, CommandPressSetsTheListenersDefaultFirstAndTheReleaseCanBeKept) {
  Make(0, 127);
  log.hasDefault = true;
  log.defaultValue = 64;
  PressAt(20, 20, ControlMask);  // command
  EXPECT_EQ(log.Take(), (Journal{"Clicked(20,20,2)", "Default", "Begin", "Value(64)"}));
  EXPECT_EQ(knob.GetValue(), 64);
  EXPECT_EQ(view.LastCursorShape(), -1);  // no cursor of its own yet

  // The listener keeps the capture at the first release; the second ends the gesture.
  log.answers["ButtonUp"] = true;
  ReleaseAt(20, 20);
  EXPECT_TRUE(mouse->HasCapture(&knob));
  log.answers["ButtonUp"] = false;
  ReleaseAt(20, 20);
  EXPECT_FALSE(mouse->GetCapture());
  EXPECT_EQ(log.Take(), (Journal{"ButtonUp(20,20,0)", "ButtonUp(20,20,0)", "End"}));
  EXPECT_EQ(view.LastCursorShape(), XC_left_ptr);

  // Without a default the value stays.
  log.hasDefault = false;
  knob.SetValue(3, false);
  PressAt(20, 20, ControlMask);
  EXPECT_EQ(Reports(), (Journal{"Default", "Begin", "Value(3)"}));
  ReleaseAt(20, 20);
}

TEST_F(KnobTest, ADoubleClickGoesToTheListenerFirstAndDragsNeedTheCapture) {
  Make(0, 127);
  log.answers["DblClk"] = true;
  DoubleClick(kLeft + 20, kTop + 20);
  EXPECT_EQ(Reports(), (Journal{"Begin", "Value(0)", "End", "DblClk(20,20,0)"}));
  // A drag that reaches the knob without its capture does nothing.
  EXPECT_FALSE(knob.OnMouseDrag(mouse, 20, 0, 0));
  EXPECT_EQ(log.Take(), Journal{});
}

TEST_F(KnobTest, FramesFollowTheFormulas) {
  strip = MakeStrip(40, 40, 10);
  struct Case {
    const char* what;
    int minimum, maximum, value;
    bool linear;
    int frame;
  } cases[] = {
      {"float, bottom", 0, 99, 0, false, 0},
      {"float, middle", 0, 99, 50, false, 4},
      {"float, top", 0, 99, 99, false, 9},
      {"linear, middle", 0, 99, 50, true, 5},
      {"linear, top", 0, 99, 99, true, 9},
      {"linear, offset range", 40, 300, 120, true, 3},
      // The float formula counts from the minimum, so a bipolar range uses every frame.
      {"float, bipolar bottom", -64, 63, -64, false, 0},
      {"float, bipolar centre", -64, 63, 0, false, 4},
      {"float, bipolar top", -64, 63, 63, false, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CGsvCtrlKnob k;
    CGsvKnobParams p;
    p.strip = strip.get();
    p.frameCount = 10;
    p.minimum = c.minimum;
    p.maximum = c.maximum;
    ASSERT_TRUE(k.Create(&p, 1, 0));
    k.SetLinearFrameMapping(c.linear);
    k.SetValue(c.value, false);
    EXPECT_EQ(k.FrameIndex(), c.frame);
    Place(k);
    k.Update(true, false);
    EXPECT_EQ(FrameOf(LayerPixel(10, 10)), c.frame);
  }
  // One frame: always frame 0.
  CGsvCtrlKnob one;
  CGsvKnobParams p;
  p.strip = strip.get();
  p.frameCount = 1;
  ASSERT_TRUE(one.Create(&p, 1, 0));
  one.SetValue(127, false);
  EXPECT_EQ(one.FrameIndex(), 0);
}

// --- the selector ---

class SelectKnobTest : public KnobTest {
 protected:
  void MakeSelector(int positions, int pixelsPerPosition, float sweep = -300.0f) {
    strip = MakeStrip(40, 40, positions);
    CGsvSelectKnobParams p;
    p.x = kLeft;
    p.y = kTop;
    p.strip = strip.get();
    p.positions = positions;
    p.pixelsPerPosition = pixelsPerPosition;
    p.startAngle = 240.0f;
    p.sweep = sweep;
    ASSERT_TRUE(selector.Create(&p, 2, 0));
    Place(selector);
  }
  CGsvCtrlSelectKnob selector;
};

TEST_F(SelectKnobTest, FractionsBecomePositions) {
  MakeSelector(4, 10);
  struct Case {
    double f;
    int position;
  } cases[] = {{0.5, 1}, {1.0, 3}, {0.0, 0}, {0.99, 3}, {0.3, 1}, {0.28, 0}};
  for (const Case& c : cases) EXPECT_EQ(selector.PositionOfFraction(c.f), c.position) << c.f;
  EXPECT_EQ(selector.GetMax(), 3);
}

TEST_F(SelectKnobTest, GesturesInEachMode) {
  MakeSelector(12, 15);
  struct Case {
    const char* what;
    int mode;
    int value;
    int pressX, pressY;
    std::vector<std::pair<int, int>> drags;  // local points
    Journal reports;
  } cases[] = {
      // The accumulator starts in the middle of the position: 3 x 15 + 7 = 52; the reports are
      // those that differ from the value, which nobody changes.
      {"linear", kGsvKnobLinear, 3, 20, 20, {{20, 13}, {20, 12}, {20, 28}}, {"Begin", "Value(4)", "Value(2)", "End"}},
      {"circular, twelve o'clock", kGsvKnobCircular, 0, 20, 0, {}, {"Begin", "Value(5)", "End"}},
      {"circular drag to three o'clock", kGsvKnobCircular, 0, 20, 0, {{39, 20}, {39, 21}},
       {"Begin", "Value(5)", "Value(9)", "End"}},
      // 90 degrees clockwise with k 0.1665: 12 x 0.2615 - 1/24 gives 3.
      {"relative", kGsvKnobRelativeCircular, 0, 20, 0, {{220, 20}}, {"Begin", "Value(3)", "End"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GsvSetKnobMode(c.mode);
    selector.SetValue(c.value, false);
    PressAt(c.pressX, c.pressY);
    for (auto [x, y] : c.drags) DragAt(x, y);
    ReleaseAt(20, 20);
    EXPECT_EQ(Reports(), c.reports);
  }
}

TEST_F(SelectKnobTest, WithoutASweepACircularGestureDragsLinearly) {
  MakeSelector(12, 15, 0.0f);
  GsvSetKnobMode(kGsvKnobCircular);
  selector.SetValue(3, false);
  PressAt(20, 20);
  DragAt(20, 12);
  ReleaseAt(20, 12);
  EXPECT_EQ(Reports(), (Journal{"Begin", "Value(4)", "End"}));
  EXPECT_EQ(selector.GetGestureMode(), kGsvKnobLinear);
}

TEST_F(SelectKnobTest, TheFrameIsThePositionWithoutADimmedLook) {
  MakeSelector(6, 10);
  selector.SetValue(4, false);
  selector.Disable(false);
  selector.Update(true, false);
  EXPECT_EQ(FrameOf(LayerPixel(kLeft + 5, kTop + 5)), 4);
}

}  // namespace
