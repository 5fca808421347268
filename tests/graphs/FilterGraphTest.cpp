// The filter graph: the response at its sample points, the handle's geometry and drags, type 4.
#include <gtest/gtest.h>

#include <cmath>

#include "controls/graphs/CXBCtrlFilterGraph.h"
#include "tests/graphs/GraphSupport.h"

namespace {

using namespace graphs_test;

// The arguments are cutoff, resonance, type, width and height; type 3 is band reject.
TEST(FilterResponse, FlatResponseLiesAtSixTenthsOfTheHeight) {
  // Band reject at full resonance cancels itself: flat at 0.6 x 39 = 23.4.
  const auto steps = VU07FilterResponse(50, 99, 3, 62, 39);
  ASSERT_EQ(steps.size(), 62u);
  for (const FilterResponseStep& s : steps) {
    EXPECT_NEAR(s.py, 23.4f, 0.1f);
    EXPECT_FALSE(s.silent);
  }
}

// The sweep covers three decades. At width 62 it runs from log10(0.031) x 20 + 32 = 1.8 to
// log10(31) x 20 + 32 = 61.8, which nearly fills the 62 columns.
TEST(FilterResponse, SweepAndScaleByWidth) {
  const auto wide = VU07FilterResponse(50, 0, 0, 62, 39);
  EXPECT_NEAR(wide.front().px, std::log10(62 * 0.0005000000237487257) * 20.0 + 32.0, 1e-4);
  EXPECT_NEAR(wide.back().px, std::log10(1000 * 62 * 0.0005000000237487257) * 20.0 + 32.0, 1e-3);
  const auto narrow = VU07FilterResponse(50, 0, 0, 40, 25);  // the overview: scale 12, offset 24.6
  EXPECT_NEAR(narrow.front().px, std::log10(40 * 0.0005000000237487257) * 12.0 + 24.6, 1e-4);
  EXPECT_TRUE(VU07FilterResponse(50, 0, 0, 1, 25).empty());  // no sweep over a single column
}

TEST(FilterResponse, LowPassStartsFlatAndFallsAway) {
  const auto steps = VU07FilterResponse(50, 0, 0, 62, 39);
  EXPECT_NEAR(steps.front().py, 23.4f, 0.2f);
  EXPECT_GT(steps.back().py, 39.0f);  // far below the area at the top of the sweep
  // y grows downwards, so a falling response means a growing py. The slack of 4 lets the curve
  // rise a little from one step to the next.
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_GE(steps[i].py, steps[i - 1].py - 4.0f) << i;
}

TEST(FilterResponse, BandRejectHasAGapAroundTheCutoff) {
  const auto steps = VU07FilterResponse(50, 0, 3, 62, 39);
  // Both stay -1 if no step is silent, and the ASSERT below then ends the test.
  int first = -1, last = -1;
  for (int i = 0; i < 62; ++i)
    if (steps[i].silent) {
      if (first < 0) first = i;
      last = i;
    }
  ASSERT_GE(first, 0);
  EXPECT_GT(first, 0);
  EXPECT_LT(last, 61);
  EXPECT_FALSE(steps[last + 1].silent);
}

// Compared without tolerance: a cutoff of 140 must give exactly the values of 99.
TEST(FilterResponse, CutoffBeyondTheTopActsAsTheTop) {
  const auto top = VU07FilterResponse(99, 20, 0, 62, 39);
  const auto beyond = VU07FilterResponse(140, 20, 0, 62, 39);
  for (size_t i = 0; i < top.size(); ++i) EXPECT_EQ(top[i].py, beyond[i].py);
}

CFilterGraphParams FactoryLike(int type) {
  CFilterGraphParams p;
  p.x = 60;
  p.y = 50;
  p.width = 62;
  p.height = 39;
  p.filterType = type;
  p.handleSize = 9;
  p.curveColour = 0xFF0000FF;
  p.fillColour = 0x100000FF;
  p.handleFillColour = 0xFF000099;
  return p;
}

class FilterGraph : public GraphFixture {
 protected:
  void SetUp() override {
    GraphFixture::SetUp();
    const CFilterGraphParams p = FactoryLike(0);
    ASSERT_TRUE(graph.Create(&p, 76000, 0));
    PlaceGraph(graph, Record::kPoint);
    // Level is the resonance and time the cutoff, so the handle starts at half height on the left.
    graph.SetPoint(0, CGraphPoint{0, 99, 0}, true);
  }
  int X() const { return 60 + graph.Position(0).x; }
  int Y() const { return 50 + graph.Position(0).y; }
  CXBCtrlVU07FilterGraph graph;
};

// The centre stays half a handle (9 / 2 = 4) inside the edges. That leaves 62 - 9 = 53 pixels
// across, from 4 to 57, and 39 - 9 = 30 down, so level 99 lies 15 below the top position, at 19.
TEST_F(FilterGraph, HandlePosition) {
  EXPECT_EQ(graph.GetPointCount(), 1);
  EXPECT_EQ(graph.Position(0).x, 4);
  EXPECT_EQ(graph.Position(0).y, 19);
  graph.SetPoint(0, CGraphPoint{0, 198, 198}, true);
  EXPECT_EQ(graph.Position(0).x, 57);
  EXPECT_EQ(graph.Position(0).y, 4);
}

TEST_F(FilterGraph, AHorizontalDragCoversTheRangeOverTheWidthLessTheHandleAtAnySpeed) {
  Press(X(), Y());
  Wait(800);  // a slow drag: the speed factor does not apply horizontally
  DragTo(X() + 26, Y());
  Release(X() + 26, Y());
  const Journal j = glog.Take();
  // Entries 0 and 1 come before the point reports; entry 2 is the press and entry 3 the drag.
  ASSERT_GE(j.size(), 4u);
  EXPECT_EQ(j[2], "Point(0,99,0)");
  // 0.5 + 26 x 199 / 53 = 98.1, cut to 98; without the half it would be 97.
  EXPECT_EQ(j[3], "Point(0,99,98)");  // (0.5 + 26 x 199 / 53) sub-steps: resonance unchanged
  Gesture(X(), Y(), {{X() + 400, Y() + 400}});
  const Journal k = glog.Take();
  EXPECT_EQ(k[3], "Point(0,0,198)");
}

TEST_F(FilterGraph, TypeFourDrawsNoHandle) {
  graph.SetDirty(true);
  graph.Update(true, true);
  // Shows that the handle's colour is there at first, as the check after the type change would
  // otherwise prove nothing.
  EXPECT_EQ(LayerPixel(X(), Y()), 0xFF000099u);
  // No SetDirty follows, so this call itself must cause the redraw.
  graph.SetFilterType(4, true);
  graph.Update(true, true);
  EXPECT_NE(LayerPixel(X(), Y()), 0xFF000099u);
}

TEST_F(FilterGraph, TheOverviewIgnoresTheMouse) {
  graph.SetOverview(true);
  Gesture(X(), Y(), {{X() + 20, Y()}});
  // Not even the press is logged, although it lands on the handle.
  EXPECT_EQ(glog.Take(), Journal{});
}

}  // namespace
