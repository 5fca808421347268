// The value bar and the zone slope bar: the fill table, presses at the edges, drags, keys, typed
// entry, a bar without width; the zone bar's handle pick, unclamped drags and marks.
#include <gtest/gtest.h>

#include "controls/graphs/CXBCtrlHorizontalValueBar.h"
#include "controls/graphs/Q87ZoneSlopeBar.h"
#include "tests/graphs/GraphSupport.h"

namespace {

using namespace graphs_test;
using toolkit_test::MakeBitmap;

TEST(ValueBarFill, SignedAndUnsignedRangesFillFromTheOrigin) {
  struct Case {
    int v, lo, hi, o, w, start, length;
  } cases[] = {
      {0, -64, 63, 0, 63, 31, 1},     // a one-pixel mark at the origin
      {-64, -64, 63, 0, 63, 0, 32},   // from the left edge to the origin pixel inclusive
      {63, -64, 63, 0, 63, 31, 32},   // from the origin to the right edge
      {1, -64, 63, 0, 63, 31, 2},
      {-1, -64, 63, 0, 63, 30, 2},
      {0, 0, 127, 0, 63, 0, 0},       // an unsigned bar at its minimum: no fill
      {127, 0, 127, 0, 63, 0, 63},
      {64, 0, 127, 0, 63, 0, 32},
      {1, 0, 127, 0, 63, 0, 1},
      {5, 5, 5, 5, 63, 0, 0},         // a range of one value
      {10, 0, 10, 10, 63, 63, 1},     // the origin at the maximum: a mark there
      {3, 0, 10, 3, 0, 0, 1},         // a bar without width
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.v << " in " << c.lo << ".." << c.hi << " origin " << c.o);
    const ValueBarFill f = ValueBarFillOf(c.v, c.lo, c.hi, c.o, c.w);
    EXPECT_EQ(f.start, c.start);
    EXPECT_EQ(f.length, c.length);
  }
}

class ValueBar : public GraphFixture {
 protected:
  void SetUp() override {
    GraphFixture::SetUp();
    CValueBarParams p;
    p.x = 100;
    p.y = 40;
    p.pageBackground = page.get();
    p.backgroundX = 100;
    p.backgroundY = 40;
    p.barX = 2;
    p.barY = 1;
    p.barImage = fill.get();
    p.numberX = 71;
    p.numberY = 2;
    p.digitCount = 4;
    p.cellWidth = 6;
    p.cellHeight = 9;
    p.digitStrip = strip.get();
    p.minimum = 0;
    p.maximum = 127;
    p.showNumber = 1;
    p.skin = skin.get();
    ASSERT_TRUE(bar.Create(&p, 5000, 0));
    PlaceGraph(bar, Record::kText);
  }
  std::unique_ptr<CGsvBmp> page = MakeBitmap(400, 200, 0xFFC0C0C0);
  std::unique_ptr<CGsvBmp> fill = MakeBitmap(63, 11, 0xFF4E62DB);
  std::unique_ptr<CGsvBmp> skin = MakeBitmap(96, 13, 0xFF202020);
  std::unique_ptr<CGsvBmp> strip = MakeBitmap(6, 9 * 128, 0xFFFFFFFF);
  CXBCtrlHorizontalValueBar bar;
};

TEST_F(ValueBar, SizeComesFromTheSkinAndBarFromItsImage) {
  EXPECT_EQ(bar.GetWidth(), 96);
  EXPECT_EQ(bar.GetHeight(), 13);
  EXPECT_EQ(bar.GetParams().barWidth, 63);
  EXPECT_EQ(bar.GetParams().barHeight, 11);
}

TEST_F(ValueBar, APressReportsTheValueUnderThePointer) {
  bar.SetValue(50, false);
  Click(102, 45);  // the bar's left edge
  Click(102 + 62, 45);  // its last pixel: 62 x 128 / 63
  Click(102 + 63, 45);  // beyond the bar, before the number box: not a bar press
  EXPECT_EQ(glog.Take(), (Journal{"Clicked(2,5,0)", "Value(0)", "ButtonUp(2,5,0)", "CaptureLost", "Clicked(64,5,0)",
                                  "Value(125)", "ButtonUp(64,5,0)", "CaptureLost", "Clicked(65,5,0)",
                                  "ButtonUp(65,5,0)"}));
  bar.SetValue(0, false);
  Click(102, 45);  // the value it has: nothing reported
  EXPECT_EQ(glog.Take(), (Journal{"Clicked(2,5,0)", "ButtonUp(2,5,0)", "CaptureLost"}));
}

TEST_F(ValueBar, ShiftDragsMoveOneUnitPerTenPixels) {
  Press(102 + 20, 45);  // 20 x 128 / 63 = 40
  for (int dx = 1; dx <= 25; ++dx) {
    Wait(10);
    DragTo(102 + 20 + dx, 45, ShiftMask);
  }
  Release(102 + 45, 45);
  EXPECT_EQ(glog.Take(), (Journal{"Clicked(22,5,0)", "Value(40)", "Value(41)", "Value(42)", "Value(43)", "ButtonUp(47,5,0)",
                                  "CaptureLost"}));
}

TEST_F(ValueBar, DragsStayInTheRange) {
  Press(102 + 20, 45);
  Wait(10);
  DragTo(700, 45);
  Wait(10);
  DragTo(0, 45);
  Release(0, 45);
  EXPECT_EQ(glog.Take(), (Journal{"Clicked(22,5,0)", "Value(40)", "Value(127)", "Value(0)", "ButtonUp(-100,5,0)",
                                  "CaptureLost"}));
}

TEST_F(ValueBar, NumberBoxDragsVertically) {
  bar.SetValue(60, false);
  Press(100 + 72, 44);
  Wait(10);
  DragTo(100 + 72, 41);  // three pixels up at full speed: 3 units
  Release(100 + 72, 41);
  EXPECT_EQ(glog.Take(), (Journal{"Clicked(72,4,0)", "Value(63)", "ButtonUp(72,1,0)", "CaptureLost"}));
}

TEST_F(ValueBar, ArrowKeysStepAndStopAtTheEnds) {
  bar.SetValue(127, false);
  EXPECT_TRUE(bar.DoKeyDown(29, 0, 0));
  EXPECT_TRUE(bar.DoKeyDown(30, 0, 0));
  EXPECT_TRUE(bar.DoKeyDown(28, 0, 0));
  bar.SetValue(0, false);
  EXPECT_TRUE(bar.DoKeyDown(31, 0, 0));
  EXPECT_TRUE(bar.DoKeyDown(30, 0, 0));
  EXPECT_FALSE(bar.DoKeyDown('x', 0, 0));
  EXPECT_EQ(glog.Take(), (Journal{"Value(126)", "Value(1)"}));
}

TEST_F(ValueBar, TypedEntryReportsTheTextAndEnds) {
  bar.SetData("64", false);
  DoubleClick(100 + 72, 44);
  ASSERT_TRUE(bar.IsEditing());
  EXPECT_STREQ(bar.GetEngine()->GetText(), "64");
  EXPECT_TRUE(bar.DoChar('1'));  // replaces the selected text
  bar.DoKeyDown(13, 0, 0);
  EXPECT_FALSE(bar.IsEditing());
  const Journal j = glog.Take();
  EXPECT_EQ(j.back(), "Text(1)");
  DoubleClick(100 + 72, 44);
  ASSERT_TRUE(bar.IsEditing());
  bar.DoKeyDown(27, 0, 0);  // escape: nothing reported
  EXPECT_FALSE(bar.IsEditing());
  for (const std::string& e : glog.Take()) EXPECT_EQ(e.rfind("Text(", 0), std::string::npos) << e;
}

TEST_F(ValueBar, DrawsTheFillOfTheValue) {
  bar.SetValue(64, true);
  bar.Update(true, true);
  EXPECT_EQ(LayerPixel(102, 41), 0xFF4E62DBu);       // first fill pixel
  EXPECT_EQ(LayerPixel(102 + 31, 41), 0xFF4E62DBu);  // 32 pixels for 64 of 0..127
  EXPECT_EQ(LayerPixel(102 + 32, 41), 0xFF202020u);  // the skin beyond
}

// A bar image without width: presses, drags and the fill divide by the bar's width.
TEST(ValueBarWithoutWidth, NothingDividesByTheBarWidth) {
  auto page = MakeBitmap(100, 20, 0xFFC0C0C0);
  CGsvBmp empty;
  empty.Create(0, 11);
  CValueBarParams p;
  p.pageBackground = page.get();
  p.barImage = &empty;
  p.width = 40;
  p.height = 13;
  p.minimum = 3;
  p.maximum = 90;
  CXBCtrlHorizontalValueBar bar;
  ASSERT_TRUE(bar.Create(&p, 1, 0));
  EXPECT_EQ(bar.GetParams().barWidth, 0);
  EXPECT_EQ(bar.BarValueAt(0), 3);
  EXPECT_EQ(bar.BarValueAt(17), 3);
  EXPECT_FALSE(bar.InBar(0, 0));
}

class ZoneBar : public GraphFixture {
 protected:
  void SetUp() override {
    GraphFixture::SetUp();
    CZoneSlopeBarParams p;
    p.x = 20;
    p.y = 100;
    p.background = back.get();
    p.zone = zone.get();
    p.slope = slope.get();
    ASSERT_TRUE(bar.Create(&p, 6000, 0));
    PlaceGraph(bar, Record::kZone);
    bar.SetZoneBottom(20, false);
    bar.SetZoneTop(100, false);
    bar.SetSlopeBottom(30, false);
    bar.SetSlopeTop(90, false);
  }
  // Layer x of value v's handle.
  int HandleX(int v) const { return 20 + 675 * v / 128; }
  std::unique_ptr<CGsvBmp> back = MakeBitmap(675, 5, 0xFF303030);
  std::unique_ptr<CGsvBmp> zone = MakeBitmap(675, 4, 0xFF00A000);
  std::unique_ptr<CGsvBmp> slope = MakeBitmap(675, 4, 0xFFA0A000);
  Q87ZoneSlopeBar bar;
};

TEST_F(ZoneBar, APressPicksTheNearHandleOrTheHalfOfTheZone) {
  struct Case {
    int x;
    const char* report;
  } cases[] = {
      {HandleX(100) + 3, "Zone(1,100)"},  // zone top
      {HandleX(20) - 3, "Zone(0,19)"},    // zone bottom
      {HandleX(90) + 3, "Zone(3,90)"},    // slope top
      {HandleX(30) + 3, "Zone(2,30)"},    // slope bottom
      {HandleX(50) + 3, "Zone(0,50)"},    // far from every handle, below the middle (60)
      {HandleX(70) + 3, "Zone(1,70)"},    // above it
      {HandleX(125) + 3, "Zone(1,125)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    Click(c.x, 101);
    const Journal j = glog.Take();
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j[1], c.report);
  }
  Click(HandleX(50), 110);  // below the bar area
  EXPECT_EQ(glog.Take(), Journal{});
}

TEST_F(ZoneBar, DragsReportUnclampedValues) {
  Press(HandleX(100) + 2, 101);
  for (int i = 1; i <= 50; ++i) {
    Wait(10);
    DragTo(HandleX(100) + 2 + 10 * i, 101, ShiftMask);
  }
  Release(HandleX(100) + 502, 101);
  const Journal j = glog.Take();
  EXPECT_EQ(j[1], "Zone(1,100)");
  EXPECT_EQ(j.back(), "Zone(1,150)");  // 500 pixels with shift: 50 values past the top
}

TEST_F(ZoneBar, MarksOutsideTheRangeChangeNothing) {
  bar.Command({4, 60}, true);
  bar.Command({4, 128}, true);
  bar.Command({4, -1}, true);
  bar.Command({5, 61}, true);
  EXPECT_EQ(bar.GetMark(60), 1);
  EXPECT_EQ(bar.GetMark(61), -1);
  EXPECT_EQ(bar.GetMark(128), 0);
  bar.Command({6, 0}, true);
  EXPECT_EQ(bar.GetMark(60), 0);
  bar.Command({0, 200}, true);  // set values are clamped
  EXPECT_EQ(bar.GetZoneBottom(), 127);
}

TEST_F(ZoneBar, DrawsZoneSlopesAndMarks) {
  bar.Command({4, 64}, false);
  bar.SetDirty(true);
  bar.Update(true, true);
  EXPECT_EQ(LayerPixel(HandleX(10), 101), 0xFF303030u);  // outside the zone: the strip
  EXPECT_EQ(LayerPixel(HandleX(60), 101), 0xFF00A000u);  // the full-level range: the zone alone
  const uint32_t slopePart = LayerPixel(HandleX(25), 101);  // the zone with the slope over it
  EXPECT_NE(slopePart, 0xFF00A000u);
  EXPECT_NE(slopePart, 0xFF303030u);
  EXPECT_EQ(LayerPixel(HandleX(64) + 2, 101), 0xFF003983u);  // a mark inside the zone
}

}  // namespace
