// The effect routing graph: the chain walk (cycles, zero and far targets, double-size effects),
// the common fields of entry 0, and the lanes it draws.
#include <gtest/gtest.h>

#include "controls/graphs/CXBCtrlFxRoutingGraph.h"
#include "tests/graphs/GraphSupport.h"

namespace {

using namespace graphs_test;
using toolkit_test::MakeBitmap;

class FxRouting : public GraphFixture {
 protected:
  void SetUp() override {
    GraphFixture::SetUp();
    CFxRoutingParams p;
    p.x = 20;
    p.y = 25;
    p.width = 560;
    p.height = 90;
    p.background = page.get();
    p.backgroundX = 20;
    p.backgroundY = 25;
    ASSERT_TRUE(graph.Create(&p, 77000, 0));
    PlaceGraph(graph, Record::kText);
  }
  void Chain(int ifx, int target) {
    CFxRoutingEntry e;
    ASSERT_TRUE(graph.GetEntry(&e, ifx - 1));
    e.chain = 1;
    e.chainTarget = target;
    graph.SetEntry(ifx - 1, e, true);
  }
  void Route(int timbre, int busSelect, int effectTypeOfEntry = -1) {
    CFxRoutingEntry e;
    ASSERT_TRUE(graph.GetEntry(&e, timbre));
    e.busSelect = busSelect;
    if (effectTypeOfEntry >= 0) e.effectType = effectTypeOfEntry;
    graph.SetEntry(timbre, e, true);
  }
  int LaneY(int j) const { return 25 + 7 + 18 * j; }
  std::unique_ptr<CGsvBmp> page = MakeBitmap(800, 300, 0xFFE0E0E0);
  CXBCtrlFxRoutingGraph graph;
};

TEST_F(FxRouting, ChainWalkEndsOnCyclesZeroAndFarTargets) {
  for (int ifx = 1; ifx <= 5; ++ifx) {
    CFxRoutingEntry e;
    graph.GetEntry(&e, ifx - 1);
    e.chain = 0;
    graph.SetEntry(ifx - 1, e, false);
  }
  Chain(3, 2);
  Chain(2, 3);  // IFX 3 -> 2 -> 3
  EXPECT_EQ(graph.ChainPath(2), (std::vector<int>{2, 1}));
  EXPECT_EQ(graph.ChainPath(1), (std::vector<int>{1, 2}));
  Chain(1, 0);  // no IFX 0
  EXPECT_EQ(graph.ChainPath(0), (std::vector<int>{0}));
  Chain(1, 6);  // no IFX 6
  EXPECT_EQ(graph.ChainPath(0), (std::vector<int>{0}));
  Chain(1, 1);  // onto itself
  EXPECT_EQ(graph.ChainPath(0), (std::vector<int>{0}));
  Chain(4, 5);
  Chain(1, 4);
  EXPECT_EQ(graph.ChainPath(0), (std::vector<int>{0, 3, 4}));
  // Drawing a cyclic graph ends too.
  Route(0, 4);
  graph.Update(true, true);
}

TEST_F(FxRouting, ChainsIntoTheSecondSlotOfADoubleSizeEffectAreNotFollowed) {
  CFxRoutingEntry e;
  graph.GetEntry(&e, 1);
  e.effectType = 121;  // IFX 2 takes IFX 3's slot too
  graph.SetEntry(1, e, false);
  Chain(1, 3);
  EXPECT_EQ(graph.ChainPath(0), (std::vector<int>{0}));
  e.effectType = 120;
  graph.SetEntry(1, e, false);
  EXPECT_EQ(graph.ChainPath(0), (std::vector<int>{0, 2}));
}

TEST_F(FxRouting, CommonFieldsLiveInEntryZero) {
  CFxRoutingEntry e;
  ASSERT_TRUE(graph.GetEntry(&e, 3));
  EXPECT_EQ(e.chainTarget, 5);
  EXPECT_EQ(e.ifxList[0], -1);
  e.sourceKind = 0;
  e.drumTrackBus = 3;
  e.busSelect = 4;
  graph.SetEntry(3, e, false);
  CFxRoutingEntry zero;
  ASSERT_TRUE(graph.GetEntry(&zero, 0));
  EXPECT_EQ(zero.sourceKind, 0);
  EXPECT_EQ(zero.drumTrackBus, 3);
  EXPECT_EQ(zero.busSelect, 0);
  EXPECT_FALSE(graph.GetEntry(&e, 16));
  EXPECT_FALSE(graph.GetEntry(&e, -1));
  graph.SetEntry(16, e, false);  // ignored
}

TEST_F(FxRouting, LanesOfTheTimbres) {
  CFxRoutingEntry e;
  graph.GetEntry(&e, 0);
  e.effectType = 125;  // IFX 1 holds a double-size effect
  e.busSelect = 3;     // timbre 1 to IFX 2: the lane taken by it, in grey
  graph.SetEntry(0, e, false);
  Route(1, 1);  // bus select 1: no line
  Route(2, 2);  // timbre 3 to IFX 1
  Route(3, 2);  // timbre 4 too: one lane line, two junctions
  graph.SetDirty(true);
  graph.Update(true, true);
  const int x1 = 20 + 7, x2 = 20 + 7 + 19, x3 = 20 + 7 + 38, x4 = 20 + 7 + 57;
  EXPECT_EQ(LayerPixel(x1, LaneY(1) + 10), 0xFFAAAAAAu);
  EXPECT_EQ(LayerPixel(x2, 100), 0xFFE0E0E0u);
  EXPECT_EQ(LayerPixel(x3, 100), 0xFF000386u);
  EXPECT_EQ(LayerPixel(x4, 100), 0xFF000386u);
  EXPECT_EQ(LayerPixel(x3 + 40, LaneY(0)), 0xFF000386u);
  EXPECT_EQ(LayerPixel(580 - 200, LaneY(0)), 0u);  // the band of the effect boxes is left alone
}

}  // namespace
