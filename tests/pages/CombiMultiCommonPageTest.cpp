// The combination and multi common pages in the opened editor over the model synchronised from
// the simulated instrument: the arpeggiator assignment of each timbre, the scan-zone bars kept in
// order, typed keys, the setup sub-pages and the multi page's track selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/CMMPCtrlFlash.h"
#include "controls/CTabControl.h"
#include "controls/graphs/Q87ZoneSlopeBar.h"
#include "editor/XEControlContainer.h"
#include "pages/program_combination/CombiMultiCommonLayer.h"
#include "tests/pages/CombiMultiPageFixture.h"
#include "toolkit/LayoutTable.h"

namespace {

struct Case {
  int32_t mode;
  int mainTab;
  int32_t firstBlock;
  int32_t arpA, arpB;
  std::vector<int> layouts;
};

const Case kCombinationCase = {0, 0, 0x0900, 0x0300, 0x0400, {1084, 1085}};
const Case kMultiCase = {4, 1, 0x0800, 0x0200, 0x0300, {1102, 1103}};

class CommonPage : public combimultitest::PageFixture<CombiMultiCommonLayer>, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Open(GetParam().mode, GetParam().mainTab, 3, true));
  }
  // The bar's report of a dragged end: part 1 the top, 0 the bottom.
  void Drag(int k, int part, int32_t value) {
    CZoneSlopeReport report{part, value};
    page->OnControlTextEntered(page->GetBar(k), &report);
    Tick();
  }

};

TEST_P(CommonPage, TheIdsAndSubPagesAreThoseOfTheSection) {
  const int32_t a = GetParam().arpA, b = GetParam().arpB;
  const struct {
    int item, index;
    int32_t id;
  } ids[] = {{0, 0, GetParam().firstBlock + 0x09}, {0, 15, GetParam().firstBlock + 0xF09}, {1, 0, a + 0x0A},
             {1, 1, b + 0x0A},  {31, 0, a + 0x0B}, {32, 0, a + 0x0C}, {33, 0, b + 0x0B}, {34, 0, b + 0x0C},
             {35, 0, a + 0x0D}, {36, 0, a + 0x0E}, {37, 0, b + 0x0D}, {38, 0, b + 0x0E}, {0, 16, -1},
             {2, 0, -1},        {39, 0, -1},       {30, 0, -1}};
  for (const auto& c : ids) EXPECT_EQ(page->GetParamId(c.item, c.index), c.id) << c.item << " " << c.index;

  CTabControl* lower = page->GetLowerTabStrip();
  ASSERT_NE(lower, nullptr);
  ASSERT_EQ(lower->GetPageCount(), 2);
  for (int t = 0; t < 2; ++t) {
    auto* sub = dynamic_cast<CTabPageLayer*>(lower->GetPage(t)->GetPageLayer());
    ASSERT_NE(sub, nullptr);
    const CLayoutItem* layout = CLayoutTable::GetInstance()->FindLayer(GetParam().layouts[static_cast<size_t>(t)]);
    ASSERT_NE(layout, nullptr);
    for (int i = 0; i < layout->childCount; ++i) {
      const CLayoutItem& item = layout->children[i];
      if (item.id == -1 || std::string(item.kind) == "text" || std::string(item.kind) == "arpptsw") continue;
      CGsvControl* control = sub->FindControl(item.id, 0);
      ASSERT_NE(control, nullptr) << std::hex << item.id;
      EXPECT_NE(sub->FindControlBinding(control).section, nullptr) << std::hex << item.id;
      // Every id of the sub-page is in its own arpeggiator's block.
      EXPECT_EQ(item.id & ~0xFF, t == 0 ? a : b) << std::hex << item.id;
    }
  }
  EXPECT_EQ(page->GetIndicators().size(), 16u);
}

// Each timbre's arpeggiator list writes that timbre's assignment alone.
TEST_P(CommonPage, AnAssignmentReachesTimbreN) {
  for (int n : {0, 7, 15}) {
    const int32_t id = GetParam().firstBlock + 0x100 * n + 0x09;
    CGsvControl* list = page->FindControl(id, 0);
    ASSERT_NE(list, nullptr) << n;
    const int32_t value = Value(id) == 1 ? 2 : 1;
    const int32_t beside = Value(id + (n == 15 ? -0x100 : 0x100));
    sim.ClearTranscript();
    page->OnControlValueChanged(list, value);
    Tick();
    EXPECT_EQ(Value(id), value) << n;
    EXPECT_EQ(Value(id + (n == 15 ? -0x100 : 0x100)), beside) << n;
    EXPECT_TRUE(synthtest::Eventually([this] { return !SysExSent().empty(); }));
    EXPECT_EQ(SysExSent().size(), 1u) << n;
  }
}

// Dragged ends stop at the other end of their zone; the bars show what the parameters hold.
TEST_P(CommonPage, TheBarsKeepEachZonesTopAboveItsBottom) {
  const int32_t top = page->GetParamId(31), bottom = page->GetParamId(32);
  // The instrument holds each end within the other's: open the zone, then set it.
  Set(top, 127);
  Set(bottom, 40);
  Set(top, 80);
  ASSERT_EQ(Value(top), 80);
  ASSERT_EQ(Value(bottom), 40);
  Q87ZoneSlopeBar* keys = page->GetBar(0);
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys->GetZoneTop(), 80);
  EXPECT_EQ(keys->GetZoneBottom(), 40);
  EXPECT_EQ(keys->GetSlopeBottom(), 40);

  Drag(0, 1, 30);  // the top dragged below the bottom
  EXPECT_EQ(Value(top), 40);
  Drag(0, 0, 100);  // the bottom dragged past the top
  EXPECT_EQ(Value(bottom), 40);
  Drag(0, 0, 0);
  EXPECT_EQ(Value(bottom), 0);
  EXPECT_EQ(keys->GetZoneBottom(), 0);
  Drag(0, 1, 127);
  EXPECT_EQ(Value(top), 127);
  // Slopes are no ends of the zone.
  Drag(0, 2, 64);
  Drag(0, 3, 64);
  EXPECT_EQ(Value(top), 127);
  EXPECT_EQ(Value(bottom), 0);

  // Keys reach 0, velocities stop at 1.
  EXPECT_EQ(page->GetBar(0)->GetMin(), 0);
  EXPECT_EQ(page->GetBar(1)->GetMin(), 0);
  EXPECT_EQ(page->GetBar(2)->GetMin(), 1);
  EXPECT_EQ(page->GetBar(3)->GetMin(), 1);

}

// The zone fields that carry the bars' parameters lie off the page: bound, they stay hidden
// through a full refresh, so nothing the user cannot see takes a click or a key.
TEST_P(CommonPage, TheZoneFieldsOffThePageStayHidden) {
  page->RefreshAllControls(true);
  for (int item = 31; item <= 38; ++item) {
    SCOPED_TRACE(item);
    CGsvControl* field = page->FindControl(page->GetParamId(item), 0);
    ASSERT_NE(field, nullptr);
    EXPECT_NE(page->FindControlBinding(field).section, nullptr);
    EXPECT_FALSE(field->IsVisible());
  }
}

// Typed keys: "0" is key 0, a number past the top is held at it, a text that is neither a
// number nor a key's name writes nothing.
TEST_P(CommonPage, TypedKeysAreWholeNumbersWithinTheRange) {
  const int32_t top = page->GetParamId(33), bottom = page->GetParamId(34);
  Set(top, 127);
  Set(bottom, 30);
  Set(top, 90);
  ASSERT_EQ(Value(bottom), 30);
  ASSERT_EQ(Value(top), 90);
  CGsvControl* field = page->FindControl(bottom, 0);
  ASSERT_NE(field, nullptr);
  page->OnControlTextEntered(field, "0");
  Tick();
  EXPECT_EQ(Value(bottom), 0);
  ASSERT_TRUE(synthtest::Eventually([this] { return !SysExSent().empty(); }));
  sim.ClearTranscript();
  for (const char* text : {"12abc", "", "128x", "abc"}) {
    page->OnControlTextEntered(field, text);
    Tick();
    EXPECT_EQ(Value(bottom), 0) << text;
  }
  EXPECT_TRUE(SysExSent().empty());
  page->OnControlTextEntered(field, "100");  // above the top: held at it
  Tick();
  EXPECT_EQ(Value(bottom), 90);
}

TEST_P(CommonPage, AnIndicatorSelectsTheTrackWithoutAFrame) {
  const bool multi = GetParam().mode == 4;
  const int32_t before = multi ? Value(0x2300) : -1;
  sim.ClearTranscript();
  page->OnControlClicked(page->GetIndicators()[5], 0, 0, 0);
  Tick();
  for (const XEControlContainer* box : page->GetContainers()) EXPECT_FALSE(box->highlightable);
  if (!multi) {
    EXPECT_TRUE(SysExSent().empty());
    return;
  }
  EXPECT_EQ(Value(0x2300), 5);
  // The current track changed elsewhere leaves the page as it is.
  const int now = page->GetHighlightedContainer();
  Set(0x2300, before == 9 ? 10 : 9);
  EXPECT_EQ(page->GetHighlightedContainer(), now);
}

INSTANTIATE_TEST_SUITE_P(Sections, CommonPage, ::testing::Values(kCombinationCase, kMultiCase),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return info.param.mode == 4 ? "Multi" : "Combination";
                         });

}  // namespace
