// The program Amp page: level and pan edits of both oscillators, what the oscillator mode
// disables, the amp envelope graphs, the keyboard track's break keys and graph, and the graph's
// steep ramps.
#include <gtest/gtest.h>

#include "controls/graphs/CXBCtrlEnvelopeGraph.h"
#include "controls/graphs/CXBCtrlKeyTrkGraph.h"
#include "pages/program_combination/ProgAmpLayer.h"
#include "tests/pages/ProgEditPageFixture.h"

namespace {

using progedittest::kEdit;
using namespace progamp;

class ProgAmpPage : public progedittest::ProgEditPage {
 protected:
  void SetUp() override {
    ProgEditPage::SetUp();
    if (HasFatalFailure()) return;
    Set(kEdit, 0x0000, 1);
    page = Open<ProgAmpLayer>(4);
    ASSERT_NE(page, nullptr);
  }
  bool Enabled(int32_t id) {
    CGsvControl* control = page->FindControl(id, 0);
    return control && control->IsEnabled();
  }
  ProgAmpLayer* page = nullptr;
};

TEST_F(ProgAmpPage, TheSubPagesAreBuiltFromTheirLayoutsWithEveryIdBound) {
  ExpectSubPagesBound({1065, 1066, 1067, 1068}, kEdit);
}

TEST_F(ProgAmpPage, LevelAndPanEditsReachTheirOscillatorsParameters) {
  for (int32_t id : {kLevelId, kPanId, kPanIntensityId, kLevelId + kOsc2, kPanId + kOsc2, kPanIntensityId + kOsc2}) {
    SCOPED_TRACE(::testing::Message() << std::hex << id);
    const int32_t twin = id ^ kOsc2;
    const int32_t before = Get(kEdit, twin);
    const int32_t v = OtherValue(kEdit, id);
    Edit(page, id, v);
    EXPECT_EQ(Get(kEdit, id), v);
    EXPECT_EQ(Get(kEdit, twin), before);
    EXPECT_TRUE(SimHeard(id, v));
  }
}

TEST_F(ProgAmpPage, SingleAndDrumModesDisableTheOsc2LevelPanAndEnvelopeOnly) {
  for (int32_t mode : {0, 2, 1}) {
    SCOPED_TRACE(mode);
    Set(kEdit, 0x0000, mode);
    for (int32_t id : {kEnvelopeGraphId + 1, kLevelId + kOsc2, kPanId + kOsc2}) EXPECT_EQ(Enabled(id), mode == 1);
    EXPECT_TRUE(Enabled(kLevelId));
    EXPECT_TRUE(Enabled(kEnvelopeGraphId));
  }
}

TEST_F(ProgAmpPage, TheEnvelopeGraphsFollowTheirOscillator) {
  for (int o = 0; o < 2; ++o) {
    auto* graph = dynamic_cast<CXBCtrlEnvelopeGraph*>(page->FindControl(kEnvelopeGraphId + o, 0));
    ASSERT_NE(graph, nullptr);
    Set(kEdit, 0x0D06 + kOsc2 * o, 20 + o);  // sustain level
    Set(kEdit, 0x0D07 + kOsc2 * o, 30 + o);  // release time
    CGraphPoint point;
    ASSERT_TRUE(graph->GetPoint(&point, 3));
    EXPECT_EQ(point.level, 2 * (20 + o));
    ASSERT_TRUE(graph->GetPoint(&point, 5));
    EXPECT_EQ(point.time, 2 * (30 + o));
  }
}

// A centre key set below the low break key takes the low key's value, on both oscillators'
// tracks; their graphs follow.
TEST_F(ProgAmpPage, TheCentreKeyStaysAboveTheLowBreakKey) {
  const struct {
    int tab;
    int32_t graphId, base;
  } cases[] = {{0, 0x12504, kKeyTrackBase}, {2, 0x12505, kKeyTrackBase + kOsc2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    ShowTab(c.tab);
    auto* graph = dynamic_cast<CXBCtrlKeyTrkGraph*>(Sub(c.tab)->FindControl(c.graphId, 0));
    ASSERT_NE(graph, nullptr);
    Set(kEdit, c.base + 2, 96);
    Set(kEdit, c.base + 1, 60);
    Set(kEdit, c.base, 48);
    Set(kEdit, c.base + 1, 20);
    Tick();
    EXPECT_EQ(Get(kEdit, c.base + 1), 48);
    CKeyTrkPoint point;
    ASSERT_TRUE(graph->GetPoint(&point, 1));
    EXPECT_EQ(point.key, 48);
  }
}

// The amp's key-track graphs draw their ramps steeply: with the centre at 60, a ramp of 20 over the
// 12 keys up to the high break key rises to 12 x 20 / 13 = 18, and one of 30 over the 36 keys down
// to the low break key to 36 x 30 / 13 = 83 (a filter's graph reaches 4 and 18).
TEST_F(ProgAmpPage, TheKeyTrackGraphsDrawTheAmpsSteepRamps) {
  const struct {
    int tab;
    int32_t graphId, base;
  } cases[] = {{0, 0x12504, kKeyTrackBase}, {2, 0x12505, kKeyTrackBase + kOsc2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    ShowTab(c.tab);
    auto* graph = dynamic_cast<CXBCtrlKeyTrkGraph*>(Sub(c.tab)->FindControl(c.graphId, 0));
    ASSERT_NE(graph, nullptr);
    Set(kEdit, c.base, 0);
    Set(kEdit, c.base + 2, 127);
    Set(kEdit, c.base + 1, 60);
    Set(kEdit, c.base, 24);
    Set(kEdit, c.base + 2, 72);
    Set(kEdit, c.base + 4, 30);  // Low-Center
    Set(kEdit, c.base + 5, 20);  // Center-High
    Tick();
    const KeyTrkCurve& curve = graph->GetCurve();
    EXPECT_EQ(curve.segments[1].start, (KeyTrkEnd{24, 83}));
    EXPECT_EQ(curve.segments[1].end, (KeyTrkEnd{60, 0}));
    EXPECT_EQ(curve.segments[3].start, (KeyTrkEnd{60, 0}));
    EXPECT_EQ(curve.segments[3].end, (KeyTrkEnd{72, 18}));
  }
}

}  // namespace
