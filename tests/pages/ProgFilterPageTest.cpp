// The program Filter page: the response graphs follow type, bypass, frequency and resonance and
// are dragged within the resonance's range, the routing enables filter B, the oscillator mode
// the OSC2 area, the keyboard-track graphs and break keys of the sub-pages.
#include <gtest/gtest.h>

#include "controls/graphs/CXBCtrlFilterGraph.h"
#include "controls/graphs/CXBCtrlKeyTrkGraph.h"
#include "pages/program_combination/ProgFilterLayer.h"
#include "tests/pages/ProgEditPageFixture.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {

using progedittest::kEdit;
using namespace progfilter;

class ProgFilterPage : public progedittest::ProgEditPage {
 protected:
  void SetUp() override {
    ProgEditPage::SetUp();
    if (HasFatalFailure()) return;
    Set(kEdit, 0x0000, 1);
    // Serial: filter B takes part on both oscillators.
    Set(kEdit, kRoutingId, 1);
    Set(kEdit, kRoutingId + kOsc2, 1);
    page = Open<ProgFilterLayer>(3);
    ASSERT_NE(page, nullptr);
  }
  bool Enabled(int32_t id) {
    CGsvControl* control = page->FindControl(id, 0);
    return control && control->IsEnabled();
  }
  ProgFilterLayer* page = nullptr;
};

TEST_F(ProgFilterPage, TheSubPagesAreBuiltFromTheirLayoutsWithEveryIdBound) {
  ExpectSubPagesBound({1049, 1050, 1051, 1052, 1053, 1054, 1055, 1056}, kEdit);
}

TEST_F(ProgFilterPage, TheRulesOfTheGraphs) {
  EXPECT_EQ(GraphOfParam(0x0806), 0);
  EXPECT_EQ(GraphOfParam(0x0907), 1);
  EXPECT_EQ(GraphOfParam(0x1801), 2);
  EXPECT_EQ(GraphOfParam(0x1900), 3);
  EXPECT_EQ(GraphOfParam(0x0802), -1);
  const struct {
    int32_t type, bypass, drawn;
  } types[] = {{0, 0, 0}, {3, 0, 3}, {1, 1, kBypassedType}, {0, 7, kBypassedType}};
  for (const auto& t : types) EXPECT_EQ(GraphType(t.type, t.bypass), t.drawn);
  const struct {
    int routing, oscillator, mode;
    bool active;
  } routings[] = {{0, 0, 1, false}, {1, 0, 0, true}, {2, 0, 2, true}, {3, 0, 1, false}, {1, 1, 1, true},
                  {2, 1, 0, false}, {1, 1, 2, false}, {-1, 0, 1, false}};
  for (const auto& r : routings)
    EXPECT_EQ(FilterBActive(r.oscillator, r.routing, r.mode), r.active) << r.routing << " " << r.oscillator;
  EXPECT_EQ(RoutingFrame(-1), 0);
  EXPECT_EQ(RoutingFrame(4), 0);
  EXPECT_EQ(RoutingFrame(3), 3);
}

// Filter A's curve is red and filter B's green, as colour words hold them (0xAARRGGBB).
TEST_F(ProgFilterPage, TheCurvesAreRedAndGreen) {
  for (int o = 0; o < 2; ++o) {
    EXPECT_EQ(page->GetResponseGraph(2 * o)->GetParams().curveColour, 0xFFFF0000u);
    EXPECT_EQ(page->GetResponseGraph(2 * o + 1)->GetParams().curveColour, 0xFF207F30u);
  }
}

// Each graph shows its own filter's values, and a bypassed filter its bypassed shape.
TEST_F(ProgFilterPage, EachGraphFollowsItsFilter) {
  for (int g = 0; g < 4; ++g) {
    SCOPED_TRACE(g);
    CXBCtrlFilterGraph* graph = page->GetResponseGraph(g);
    ASSERT_NE(graph, nullptr);
    const int32_t d = GraphOffset(g);
    Set(kEdit, kFrequencyId + d, 40 + g);
    Set(kEdit, kResonanceId + d, 10 + g);
    CGraphPoint point;
    ASSERT_TRUE(graph->GetPoint(&point, 0));
    EXPECT_EQ(point.time, 2 * (40 + g));
    EXPECT_EQ(point.level, 10 + g + 99);
    Set(kEdit, kBypassId + d, 0);
    Set(kEdit, kTypeId + d, 1);
    EXPECT_EQ(graph->GetFilterType(), 1);
    Set(kEdit, kBypassId + d, 1);
    EXPECT_EQ(graph->GetFilterType(), kBypassedType);
    Set(kEdit, kBypassId + d, 0);
    EXPECT_EQ(graph->GetFilterType(), 1);
  }
}

// A drag writes frequency and resonance of its own filter; below the resonance's origin it
// writes 0, and the graph shows what was stored.
TEST_F(ProgFilterPage, ADraggedGraphWritesFrequencyAndAResonanceNeverBelowZero) {
  const struct {
    int g;
    CGraphPoint dragged;
    int32_t frequency, resonance;
  } cases[] = {{0, {0, 99 + 30, 81}, 40, 30}, {1, {0, 50, 20}, 10, 0}, {3, {0, -5, 199}, 99, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.g);
    CGraphPoint point = c.dragged;
    page->OnControlTextEntered(page->GetResponseGraph(c.g), &point);
    Tick();
    EXPECT_EQ(Get(kEdit, kFrequencyId + GraphOffset(c.g)), c.frequency);
    EXPECT_EQ(Get(kEdit, kResonanceId + GraphOffset(c.g)), c.resonance);
    CGraphPoint shown;
    ASSERT_TRUE(page->GetResponseGraph(c.g)->GetPoint(&shown, 0));
    EXPECT_EQ(shown.level, Get(kEdit, kResonanceId + GraphOffset(c.g)) + 99);
  }
}

TEST_F(ProgFilterPage, TheRoutingEnablesFilterBAndTheModeTheOsc2Area) {
  for (int32_t routing : {0, 1, 2, 3}) {
    SCOPED_TRACE(routing);
    Edit(page, kRoutingId, routing);
    EXPECT_EQ(Get(kEdit, kRoutingId), routing);
    const bool on = routing == 1 || routing == 2;
    EXPECT_EQ(Enabled(kTypeId + kFilterB), on);
    EXPECT_EQ(page->GetResponseGraph(1)->IsEnabled(), on);
    EXPECT_TRUE(page->GetResponseGraph(0)->IsEnabled());
  }
  Set(kEdit, kRoutingId + kOsc2, 1);
  EXPECT_TRUE(Enabled(kTypeId + kFilterB + kOsc2));
  for (int32_t mode : {0, 2}) {
    SCOPED_TRACE(mode);
    Set(kEdit, 0x0000, mode);
    for (int32_t id : {kEnvelopeGraphId + 1, kRoutingId + kOsc2, kTypeId + kOsc2, kTypeId + kOsc2 + kFilterB,
                       kResponseGraphId + 2, kResponseGraphId + 3})
      EXPECT_FALSE(Enabled(id)) << std::hex << id;
  }
  Set(kEdit, 0x0000, 1);
  EXPECT_TRUE(Enabled(kResponseGraphId + 2));
  EXPECT_TRUE(Enabled(kTypeId + kOsc2 + kFilterB));
}

// The OSC2 routing picture is drawn faded while OSC2 does not play, and as before once it does.
TEST_F(ProgFilterPage, TheOsc2RoutingPictureFadesOutsideDoubleMode) {
  const auto picture = [this] {
    page->SetRedraw(true);
    Tick();
    std::vector<uint32_t> out;
    CGsvOffscreenContext* offscreen = page->GetOffscreen();
    if (!offscreen || !offscreen->GetBitmap()) return out;
    const CGsvBmp* bmp = offscreen->GetBitmap();
    for (int y = ProgFilterLayer::kRoutingImageY; y < ProgFilterLayer::kRoutingImageY + 10; ++y)
      for (int x = ProgFilterLayer::kRoutingImageX[1]; x < ProgFilterLayer::kRoutingImageX[1] + 60; ++x)
        out.push_back(bmp->Row(y)[x]);
    return out;
  };
  const std::vector<uint32_t> playing = picture();
  ASSERT_FALSE(playing.empty());
  Set(kEdit, 0x0000, 0);
  const std::vector<uint32_t> faded = picture();
  EXPECT_NE(faded, playing);
  Set(kEdit, 0x0000, 1);
  EXPECT_EQ(picture(), playing);
}

// Received program data brings the graphs up to date before the controls; other data does not.
TEST_F(ProgFilterPage, ReceivedProgramDataRefreshesTheGraphs) {
  const int before = page->GetFullUpdateCount();
  page->OnDataReceived(&Model(), 2, nullptr);
  EXPECT_EQ(page->GetFullUpdateCount(), before);
  page->OnDataReceived(&Model(), kEdit, nullptr);
  EXPECT_EQ(page->GetFullUpdateCount(), before + 1);
  Tick();
}

// The keyboard-track graphs of both oscillators follow their break keys, and a break key set
// past its neighbour is put back beside it.
TEST_F(ProgFilterPage, TheKeyTrackGraphsFollowTheirKeysKeptInOrder) {
  const struct {
    int tab;
    int32_t graphId, base;
  } cases[] = {{1, 0x12502, 0x0B00}, {5, 0x12503, 0x1B00}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    ShowTab(c.tab);
    auto* graph = dynamic_cast<CXBCtrlKeyTrkGraph*>(Sub(c.tab)->FindControl(c.graphId, 0));
    ASSERT_NE(graph, nullptr);
    // Low and high out to their ends first, so that the centre can go anywhere between.
    Set(kEdit, c.base, 0);
    Set(kEdit, c.base + 2, 127);
    Set(kEdit, c.base + 1, 60);
    Set(kEdit, c.base + 2, 90);
    Set(kEdit, c.base, 30);
    CKeyTrkPoint point;
    ASSERT_TRUE(graph->GetPoint(&point, 1));
    EXPECT_EQ(point.key, 60);
    Set(kEdit, c.base + 2, 40);  // high below the centre
    Tick();
    EXPECT_EQ(Get(kEdit, c.base + 2), 60);
    ASSERT_TRUE(graph->GetPoint(&point, 2));
    EXPECT_EQ(point.key, 60);
  }
}

}  // namespace
