// The key-track curve and the velocity-zone layout as tables, and what the two draw.
#include <gtest/gtest.h>

#include "controls/graphs/CXBCtrlKeyTrkGraph.h"
#include "controls/graphs/CXBCtrlVeloZoneGraph.h"
#include "tests/graphs/GraphSupport.h"

namespace {

using namespace graphs_test;
using toolkit_test::MakeBitmap;

// Points 0 to 2 carry the keys k0, k1 and k2. Point 3 has only a ramp, because the last segment
// always runs to key 127. The ramps r0 to r3 belong to the outer low, inner low, inner high and
// outer high segments, and only point 0 is switched on.
KeyTrkCurve Curve(int k0, int k1, int k2, int r0, int r1, int r2, int r3, int mode = 0) {
  const CKeyTrkPoint p[4] = {{0, k0, r0, 1}, {1, k1, r1, 0}, {2, k2, r2, 0}, {3, 0, r3, 0}};
  return ComputeKeyTrkCurve(p, mode);
}

// Both ends go into one string, so a single comparison covers four numbers and a failure prints
// the whole segment.
std::string Text(const KeyTrkSegment& s) {
  return "(" + std::to_string(s.start.key) + "," + std::to_string(s.start.intensity) + ")-(" +
         std::to_string(s.end.key) + "," + std::to_string(s.end.intensity) + ")";
}

// Intensity grows outwards from 0 at the centre key by keys x ramp / divisor, which is 60 in mode
// 0. Keys 40, 64, 88 with ramps 30, 20, 20, 60 give 24 x 20 / 60 = 8 at the inner low end, 8 + 40
// x 30 / 60 = 28 at key 0 and 8 + 39 x 60 / 60 = 47 at key 127. Clipping an inner segment does not
// move the outer one, which starts from the unclipped value: 100 x 99 / 60 = 165.
TEST(KeyTrackCurve, SegmentsByRampTable) {
  struct Case {
    const char* what;
    KeyTrkCurve curve;
    const char* segments[5];
    // An inner low ramp of 100 sets lowVertical. A vertical step in an outer segment, as with the
    // outer high ramp -100, leaves both flags false.
    bool lowVertical, highVertical;
  } cases[] = {
      {"all ramps 0: flat from key 0 to 127", Curve(30, 60, 90, 0, 0, 0, 0),
       {"(0,0)-(30,0)", "(30,0)-(60,0)", "(60,0)-(60,0)", "(60,0)-(90,0)", "(90,0)-(127,0)"}, false, false},
      {"inner low +100: vertical at the centre", Curve(30, 60, 90, 50, 100, 0, 0),
       {"(0,0)-(0,0)", "(60,0)-(60,100)", "(60,0)-(60,0)", "(60,0)-(90,0)", "(90,0)-(127,0)"}, true, false},
      {"a ramp past 99 ends where it crosses 99", Curve(0, 100, 127, 0, 99, 0, 0),
       {"(0,165)-(0,165)", "(40,99)-(100,0)", "(100,0)-(100,0)", "(100,0)-(127,0)", "(127,0)-(127,0)"}, false, false},
      {"inner high -99 clipped at -99", Curve(0, 20, 127, 0, 0, -99, 0),
       {"(0,0)-(0,0)", "(0,0)-(20,0)", "(20,0)-(20,0)", "(20,0)-(80,-99)", "(127,-176)-(127,-176)"}, false, false},
      {"outer ramps continue from the inner ends", Curve(40, 64, 88, 30, 20, 20, 60),
       {"(0,28)-(40,8)", "(40,8)-(64,0)", "(64,0)-(64,0)", "(64,0)-(88,8)", "(88,8)-(127,47)"}, false, false},
      {"outer high vertical step", Curve(40, 64, 88, 0, 0, 20, -100),
       {"(0,0)-(40,0)", "(40,0)-(64,0)", "(64,0)-(64,0)", "(64,0)-(88,8)", "(88,8)-(88,-100)"}, false, false},
      // The clipped start takes (6 x -99 / -97) x -97 / 6 in integers: -97.
      {"mode 2: ramp -97 divides by 6", Curve(0, 12, 127, 0, -97, 0, 0, 2),
       {"(0,-194)-(0,-194)", "(6,-97)-(12,0)", "(12,0)-(12,0)", "(12,0)-(127,0)", "(127,0)-(127,0)"}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.curve.lowVertical, c.lowVertical);
    EXPECT_EQ(c.curve.highVertical, c.highVertical);
    for (int s = 0; s < 5; ++s) {
      // Beyond a vertical inner step the outer segment is not compared, so its text in the table
      // is a filler.
      if ((s == 0 && c.lowVertical) || (s == 4 && c.highVertical)) continue;
      EXPECT_EQ(Text(c.curve.segments[s]), c.segments[s]) << "segment " << s;
    }
  }
  EXPECT_EQ(KeyTrkDivisor(-97, 2), 6);
  EXPECT_EQ(KeyTrkDivisor(-97, 0), 60);
  EXPECT_EQ(KeyTrkDivisor(50, 2), 13);
}

class KeyTrack : public GraphFixture {
 protected:
  void Make(int id) {
    CKeyTrkParams p;
    p.x = 10;
    p.y = 20;
    p.width = 383;
    p.height = 48;
    p.graph = graphImage.get();
    p.keyStrip = keys.get();
    ASSERT_TRUE(graph.Create(&p, id, 0));
    PlaceGraph(graph, Record::kText);
  }
  // Plain colours, so a pixel that differs from them was drawn by the graph.
  std::unique_ptr<CGsvBmp> graphImage = MakeBitmap(383, 48, 0xFFF0F0F0);
  std::unique_ptr<CGsvBmp> keys = MakeBitmap(383, 12, 0xFF101010);
  CXBCtrlKeyTrkGraph graph;
};

TEST_F(KeyTrack, SwitchedPagesCoverTheCurveWhileOff) {
  Make(75011);
  graph.SetPoint(0, CKeyTrkPoint{0, 30, 0, 0}, true);
  graph.Update(true, true);
  const uint32_t covered = LayerPixel(200, 40);
  EXPECT_NE(covered, 0xFFF0F0F0u);
  EXPECT_NE(LayerPixel(200, 20 + 48 + 5), 0xFF101010u);  // the key strip too
  graph.SetPoint(0, CKeyTrkPoint{0, 30, 0, 1}, true);
  graph.Update(true, true);
  // Row 30 lies above the flat line at 44, so the bare image shows here once the cover is gone.
  EXPECT_EQ(LayerPixel(200, 30), 0xFFF0F0F0u);
  EXPECT_EQ(graph.KeyX(127), 10 + 1 + 3 * 127);  // three pixels per key in 383
  // The flat line at intensity 0: y = 20 + 1 + 99 x 48 / 199 = 44.
  EXPECT_EQ(LayerPixel(200, 44), 0xFF4E62DBu);
  CKeyTrkPoint out;
  ASSERT_TRUE(graph.GetPoint(&out, 2));
  EXPECT_EQ(out.on, 1);
  EXPECT_FALSE(graph.GetPoint(&out, 4));
}

class VeloZone : public GraphFixture {
 protected:
  void SetUp() override {
    GraphFixture::SetUp();
    CVeloZoneParams p;
    p.x = 300;
    p.y = 10;
    p.width = 102;
    p.height = 175;
    p.image = image.get();
    ASSERT_TRUE(graph.Create(&p, 75200, 0));
    PlaceGraph(graph, Record::kText);
  }
  // The slot and the record's own index are kept equal. The marker fields stay at their defaults.
  void Zone(int i, int on, int bottom, int fade = 0, int shape = 0, int mode = 0) {
    CVeloZoneRecord z;
    z.index = i;
    z.on = on;
    z.bottom = bottom;
    z.fade = fade;
    z.fadeShape = shape;
    z.mode = mode;
    graph.SetZone(i, z, true);
  }
  std::unique_ptr<CGsvBmp> image = MakeBitmap(102, 175, 0xFFF8F8F8);
  CXBCtrlVeloZoneGraph graph;
};

// Each zone with room starts where the one above ends and is indented by 10 more pixels, while the
// right edge stays at 44. The edges fit 169 minus a height: the top of velocity 127 is 169 - 163 =
// 6, and a bottom velocity of 1 ends at 169 - 1 = 168.
TEST_F(VeloZone, ZonesStackDownwardsByBottomVelocity) {
  Zone(0, 1, 100);
  Zone(1, 1, 64);
  Zone(2, 1, 1);
  Zone(3, 1, 120);  // above the zone before it: empty
  EXPECT_EQ(graph.HeightOf(127), 163);
  EXPECT_EQ(graph.HeightOf(0), 1);
  const std::vector<VeloZoneLayout> l = graph.Layout();
  ASSERT_EQ(l.size(), 4u);
  const int expected[4][4] = {{6, 6, 44, 42}, {16, 42, 44, 88}, {26, 88, 44, 168}, {36, 169, 44, 169}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(l[i].left, expected[i][0]);
    EXPECT_EQ(l[i].top, expected[i][1]);
    EXPECT_EQ(l[i].right, expected[i][2]);
    EXPECT_EQ(l[i].bottom, expected[i][3]);
  }
  EXPECT_TRUE(l[3].Empty());
}

// Zone 0 would end at 42 for its bottom velocity of 100. Mode 2 takes it down to 168, so a pixel
// at height 100 tells the two layouts apart.
TEST_F(VeloZone, ModeTwoDrawsOneZoneFromVelocityOne) {
  Zone(0, 1, 100, 0, 0, 2);
  Zone(1, 1, 64);
  const std::vector<VeloZoneLayout> l = graph.Layout();
  EXPECT_EQ(l[0].top, 6);
  EXPECT_EQ(l[0].bottom, 168);
  EXPECT_TRUE(l[1].Empty());
  graph.Update(true, true);
  EXPECT_EQ(LayerPixel(300 + 6 + 3, 10 + 100), 0xFF70B0E0u);  // zone 0's fourth column
  EXPECT_EQ(LayerPixel(300 + 16 + 3, 10 + 100), 0xFFF8F8F8u);  // zone 1 not drawn
}

TEST_F(VeloZone, MarksHideAndShow) {
  EXPECT_TRUE(graph.MarksShown());
  graph.HideMarks();
  EXPECT_FALSE(graph.MarksShown());
  graph.ShowMarks();
  EXPECT_TRUE(graph.MarksShown());
  CVeloZoneRecord z;
  EXPECT_TRUE(graph.GetZone(&z, 3));
  EXPECT_EQ(z.fadeShape, 2);  // the last zone ends square
  EXPECT_FALSE(graph.GetZone(&z, 4));
}

}  // namespace
