// The program Pitch page: multisample slots of both oscillators, the pitch envelope graph and its
// binder, the velocity-zone graphs of the multisample sub-pages, and the selector kind.
#include <gtest/gtest.h>

#include "controls/XESoundSelector.h"
#include "controls/graphs/CXBCtrlEnvelopeGraph.h"
#include "controls/graphs/CXBCtrlVeloZoneGraph.h"
#include "pages/program_combination/ProgPitchLayer.h"
#include "tests/pages/ProgEditPageFixture.h"

namespace {

using progedittest::kEdit;

class ProgPitchPage : public progedittest::ProgEditPage {
 protected:
  void SetUp() override {
    ProgEditPage::SetUp();
    if (HasFatalFailure()) return;
    Set(kEdit, 0x0000, 1);  // double: both oscillators take edits
    page = Open<ProgPitchLayer>(2);
    ASSERT_NE(page, nullptr);
  }
  ProgPitchLayer* page = nullptr;
};

TEST_F(ProgPitchPage, TheSubPagesAreBuiltFromTheirLayoutsWithEveryIdBound) {
  ExpectSubPagesBound({1044, 1046, 1045, 1047, 1048}, kEdit);
}

// Each slot's level bar on its oscillator's multisample sub-page writes that oscillator's
// parameter, and only that one.
TEST_F(ProgPitchPage, SlotEditsReachTheirOscillatorsParameters) {
  for (int o = 0; o < 2; ++o) {
    ShowTab(o == 0 ? 0 : 2);
    CTabPageLayer* setup = Sub(o == 0 ? 0 : 2);
    for (int k = 0; k < 4; ++k) {
      const int32_t level = 0x0303 + 6 * k + progpitch::kOsc2 * o;
      const int32_t twin = level ^ progpitch::kOsc2;
      SCOPED_TRACE(::testing::Message() << std::hex << level);
      Set(kEdit, progpitch::SlotSwitchId(o, k), 1);  // a slot in use
      const int32_t before = Get(kEdit, twin);
      const int32_t v = OtherValue(kEdit, level);
      Edit(setup, level, v);
      EXPECT_EQ(Get(kEdit, level), v);
      EXPECT_EQ(Get(kEdit, twin), before);
      EXPECT_TRUE(SimHeard(level, v));
    }
  }
}

// The envelope graph follows its six levels and times; a dragged handle writes its level and
// time and nothing else.
TEST_F(ProgPitchPage, ThePitchEnvelopeFollowsItsParametersAndADragWritesItsTwoRows) {
  CXBCtrlEnvelopeGraph* graph = page->GetEnvelopeGraph();
  ASSERT_NE(graph, nullptr);
  Set(kEdit, 0x0102, 40);  // attack level
  Set(kEdit, 0x0101, 30);  // attack time
  CGraphPoint point;
  ASSERT_TRUE(graph->GetPoint(&point, 1));
  EXPECT_EQ(point.level, 40 + 99);
  EXPECT_EQ(point.time, 60);

  const int32_t breakLevel = Get(kEdit, 0x0104);
  const CGraphPoint dragged{1, 99 - 20, 2 * 12};
  page->OnControlTextEntered(graph, &dragged);
  Tick();
  EXPECT_EQ(Get(kEdit, 0x0102), -20);
  EXPECT_EQ(Get(kEdit, 0x0101), 12);
  EXPECT_EQ(Get(kEdit, 0x0104), breakLevel);
  ASSERT_TRUE(graph->GetPoint(&point, 1));
  EXPECT_EQ(point.level, 79);
  EXPECT_EQ(point.time, 24);
}

// The multisample sub-pages' velocity zones follow the bottom velocities of their own
// oscillator.
TEST_F(ProgPitchPage, TheVelocityZonesFollowTheirOscillatorsBottomVelocities) {
  const struct {
    int tab;
    int32_t graphId;
    int32_t offset;
  } cases[] = {{0, 0x12600, 0}, {2, 0x12601, 0x1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    ShowTab(c.tab);
    auto* graph = dynamic_cast<CXBCtrlVeloZoneGraph*>(Sub(c.tab)->FindControl(c.graphId, 0));
    ASSERT_NE(graph, nullptr);
    for (int j = 0; j < 3; ++j) {
      const int32_t id = 0x0318 + 3 * j + c.offset;
      const int32_t v = OtherValue(kEdit, id);
      Set(kEdit, id, v);
      CVeloZoneRecord zone;
      ASSERT_TRUE(graph->GetZone(&zone, j));
      EXPECT_EQ(zone.bottom, v) << j;
    }
  }
}

TEST_F(ProgPitchPage, TheMultisampleSelectorsOpenTheMultisamplesForANonDrumProgram) {
  auto* selector = dynamic_cast<XESoundSelector*>(page->FindControl(progpitch::SlotMultisampleId(1, 3), 0));
  ASSERT_NE(selector, nullptr);
  EXPECT_EQ(selector->GetSelectorKind(), progpitch::kMultisampleSelector);
}

class ProgPitchPageOfADrumProgram : public progedittest::ProgEditPage {
 protected:
  void BeforeEditor() override { Set(kEdit, 0x0000, 2); }
};

TEST_F(ProgPitchPageOfADrumProgram, TheMultisampleSelectorsOpenTheDrumKits) {
  auto* page = Open<ProgPitchLayer>(2);
  ASSERT_NE(page, nullptr);
  for (int o = 0; o < 2; ++o)
    for (int k = 0; k < 4; ++k) {
      auto* selector = dynamic_cast<XESoundSelector*>(page->FindControl(progpitch::SlotMultisampleId(o, k), 0));
      ASSERT_NE(selector, nullptr);
      EXPECT_EQ(selector->GetSelectorKind(), progpitch::kDrumKitSelector);
    }
}

}  // namespace
