// The envelope graph: point geometry, hit priority, drags clamped to the range, the arrow keys
// and the overview graph that ignores the mouse.
#include <gtest/gtest.h>

#include "controls/graphs/CXBCtrlEnvelopeGraph.h"
#include "tests/graphs/GraphSupport.h"

namespace {

using namespace graphs_test;

constexpr uint8_t kFlags[6] = {1, 1, 1, 1, 0, 1};

CEnvelopeGraphParams FactoryLike() {
  CEnvelopeGraphParams p;
  p.x = 40;
  p.y = 30;
  p.width = 140;
  p.height = 65;
  p.pointCount = 6;
  p.handleSize = 11;
  p.minimum = 0;
  p.maximum = 198;
  p.lineColour = 0xFF0000FF;
  p.fillColour = 0x7E0000FF;
  p.handleFillColour = 0xFF000099;
  p.keyStepAdjust = 0;
  p.signedLevels = 1;
  p.pointFlags = kFlags;
  return p;
}

class EnvelopeGraph : public GraphFixture {
 protected:
  void SetUp() override {
    GraphFixture::SetUp();
    const CEnvelopeGraphParams p = FactoryLike();
    ASSERT_TRUE(graph.Create(&p, 75000, 0));
    PlaceGraph(graph, Record::kPoint);
  }
  void Set(int i, int level, int time) { graph.SetPoint(i, CGraphPoint{i, level, time}, true); }
  // Layer coordinates of point i.
  int X(int i) const { return 40 + graph.Position(i).x; }
  int Y(int i) const { return 30 + graph.Position(i).y; }
  CXBCtrlEnvelopeGraph graph;
};

TEST_F(EnvelopeGraph, RectangleAndSegmentWidth) {
  EXPECT_EQ(graph.GetRect().left, 38);
  EXPECT_EQ(graph.GetRect().top, 28);
  EXPECT_EQ(graph.GetRect().right, 184);
  EXPECT_EQ(graph.GetRect().bottom, 99);
  EXPECT_EQ(graph.SegmentWidth(), 25);
}

TEST_F(EnvelopeGraph, PointsLieWhereLevelAndTimePutThem) {
  struct Case {
    int level, time, x, y;
  } cases[] = {
      {198, 0, 5, 5},     // point 0: time unused; the maximum lies d below the top
      {0, 198, 30, 59},   // a full segment to the right; level 0 at H - s + d
      {99, 0, 30, 32},    // time 0 sits on its predecessor
      {99, 99, 42, 32},   // half a segment (integer division)
      {150, 50, 48, 19},
      {198, 198, 73, 5},
  };
  for (int i = 0; i < 6; ++i) Set(i, cases[i].level, cases[i].time);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(graph.Position(i).x, cases[i].x);
    EXPECT_EQ(graph.Position(i).y, cases[i].y);
  }
  CGraphPoint p;
  EXPECT_TRUE(graph.GetPoint(&p, 4));
  EXPECT_EQ(p.index, 4);
  EXPECT_EQ(p.level, 150);
  EXPECT_FALSE(graph.GetPoint(&p, 6));
  EXPECT_FALSE(graph.GetPoint(&p, -1));
  graph.SetPoint(6, CGraphPoint{6, 1, 1}, true);  // ignored
  graph.SetPoint(-1, CGraphPoint{-1, 1, 1}, true);
  EXPECT_EQ(graph.Position(5).x, 73);
}

TEST_F(EnvelopeGraph, OverlappingPointsGrabTheHigherIndexAndUnflaggedPointsNone) {
  Set(0, 0, 0);
  Set(1, 0, 100);
  Set(2, 0, 0);  // on point 1
  Set(3, 198, 198);
  Set(4, 198, 198);  // the fifth point has no handle
  Set(5, 198, 0);  // but the sixth, on the same spot, has
  EXPECT_EQ(graph.PointAt(graph.Position(4).x + 2, graph.Position(4).y + 2), 5);
  Set(5, 0, 0);  // alone, the fifth point grabs nothing
  EXPECT_EQ(graph.PointAt(graph.Position(4).x + 2, graph.Position(4).y + 2), kGraphNoPoint);
  EXPECT_EQ(graph.PointAt(200, 200), kGraphNoPoint);

  Click(X(1), Y(1));
  EXPECT_EQ(glog.Take(), (Journal{"Clicked(19,61,0)", "Begin", "Point(2,0,0)", "Point(2,0,0)", "End"}));
  EXPECT_EQ(graph.GetKeyboardPoint(), 2);
}

TEST_F(EnvelopeGraph, APressBesideEveryHandleGrabsNothing) {
  for (int i = 0; i < 6; ++i) Set(i, 0, 0);
  Click(170, 40);
  EXPECT_EQ(glog.Take(), (Journal{"Clicked(132,12,0)"}));
  EXPECT_EQ(graph.GetSelected(), kGraphNoPoint);
  EXPECT_EQ(graph.GetKeyboardPoint(), kGraphNoPoint);
}

TEST_F(EnvelopeGraph, DragsStopAtTheRangeLimits) {
  for (int i = 0; i < 6; ++i) Set(i, 99, 99);
  Gesture(X(3), Y(3), {{X(3) + 400, Y(3) - 400}});
  Journal j = glog.Take();
  ASSERT_GE(j.size(), 4u);
  EXPECT_EQ(j[j.size() - 2], "Point(3,99,99)");  // the stored point at the end: the binder never set it
  EXPECT_EQ(j[j.size() - 3], "Point(3,198,198)");
  Gesture(X(3), Y(3), {{X(3) - 400, Y(3) + 400}});
  j = glog.Take();
  EXPECT_EQ(j[j.size() - 3], "Point(3,0,0)");
}

TEST_F(EnvelopeGraph, ShiftDragsMoveHalfASubStepPerPixel) {
  for (int i = 0; i < 6; ++i) Set(i, 99, 99);
  Gesture(X(3), Y(3), {{X(3) + 30, Y(3) - 30}}, ShiftMask);
  const Journal j = glog.Take();
  EXPECT_EQ(j[j.size() - 3], "Point(3,100,101)");
}

TEST_F(EnvelopeGraph, TheBinderCorrectsAReportInPlace) {
  for (int i = 0; i < 6; ++i) Set(i, 99, 99);
  // The binder answers every changed time with the maximum; the graph compares with that.
  glog.correct = [](CGraphPoint& p) {
    if (p.time != 99) p.time = 198;
  };
  Press(X(3), Y(3));
  Wait(10);
  DragTo(X(3) + 1, Y(3));  // time 107, corrected to 198
  Wait(10);
  DragTo(X(3) + 60, Y(3));  // 198 (clamped): the same as the corrected report
  Release(X(3) + 60, Y(3));
  EXPECT_EQ(glog.Take(), (Journal{"Clicked(43,34,0)", "Begin", "Point(3,99,99)", "Point(3,99,107)", "Point(3,99,99)",
                                  "End"}));
}

TEST_F(EnvelopeGraph, ArrowKeysNudgeTheLastDraggedPoint) {
  for (int i = 0; i < 6; ++i) Set(i, 99, 99);
  EXPECT_FALSE(graph.DoKeyDown(29, 0, 0));  // no keyboard point yet
  Click(X(3), Y(3));
  glog.Take();
  EXPECT_TRUE(graph.DoKeyDown(29, 0, 0));
  EXPECT_TRUE(graph.DoKeyDown(28, 0, 0));
  EXPECT_TRUE(graph.DoKeyDown(30, 0, 0));
  EXPECT_TRUE(graph.DoKeyDown(31, 0, 0));
  EXPECT_FALSE(graph.DoKeyDown('a', 0, 0));
  EXPECT_EQ(glog.Take(), (Journal{"Point(3,99,101)", "Point(3,99,97)", "Point(3,100,99)", "Point(3,98,99)"}));
  Set(3, 198, 198);
  EXPECT_TRUE(graph.DoKeyDown(29, 0, 0));  // clamped: the same as the stored point
  EXPECT_TRUE(graph.DoKeyDown(30, 0, 0));
  EXPECT_EQ(glog.Take(), (Journal{"Point(3,198,198)"}));
}

TEST_F(EnvelopeGraph, TheOverviewIgnoresTheMouse) {
  for (int i = 0; i < 6; ++i) Set(i, 99, 99);
  graph.SetOverview(true);
  Gesture(X(3), Y(3), {{X(3) + 20, Y(3)}});
  EXPECT_EQ(glog.Take(), Journal{});
}

TEST_F(EnvelopeGraph, CreateRefusesBadGeometry) {
  CXBCtrlEnvelopeGraph g;
  CEnvelopeGraphParams p = FactoryLike();
  p.pointCount = 1;
  EXPECT_FALSE(g.Create(&p, 1, 0));
  p = FactoryLike();
  p.width = 0;
  EXPECT_FALSE(g.Create(&p, 1, 0));
  EXPECT_FALSE(g.Create(nullptr, 1, 0));
  // A graph narrower than its handle has segments of width 0: positions and drags stay finite.
  p = FactoryLike();
  p.width = 4;
  p.height = 4;
  ASSERT_TRUE(g.Create(&p, 1, 0));
  EXPECT_EQ(g.SegmentWidth(), -1);
  g.SetPoint(1, CGraphPoint{1, 198, 198}, true);
}

}  // namespace
