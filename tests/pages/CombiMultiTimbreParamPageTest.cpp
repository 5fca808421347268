// The combination and multi timbre parameter pages in the opened editor over the model
// synchronised from the simulated instrument: the scale lists, the four column sub-pages from
// their layouts, and an edit of each kind of control reaching timbre or track n alone.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "controls/CTabControl.h"
#include "editor/PageMenuCommands.h"
#include "pages/program_combination/CombiMultiTrackParamLayer.h"
#include "pages/program_combination/MultiTrackParamTabPage.h"
#include "tests/pages/CombiMultiPageFixture.h"
#include "toolkit/GsvSwitches.h"
#include "toolkit/LayoutTable.h"

namespace {

// Each test runs once per Case, for the combination and for the multi, on page 1 of that mode's
// main strip. SetUp opens the editor through the shared fixture and looks up the page's lower
// strip, whose four tabs hold the sub-pages that Sub returns. The tests find controls by parameter
// id, computed as firstBlock + 0x100 * n + offset with n counted from 0. Edits go in through a
// sub-page's control handlers and are checked through Value and the messages sent to the
// simulator.
struct Case {
  int32_t mode;
  int mainTab;
  int32_t firstBlock;
  std::vector<int> layouts;
  std::vector<int32_t> scaleIds;
};

// Layouts are listed in tab order and scaleIds in item order, since the tests index both by
// position. With blocks 0x100 apart, the sixteenth block starts at 0x1800 here and at 0x1700 in
// the multi.
const Case kCombinationCase = {0, 0, 0x0900, {1083, 1079, 1080, 1081}, {0x0103, 0x0104, 0x0105}};
const Case kMultiCase = {4, 1, 0x0800, {1101, 1097, 1098, 1099}, {0x0000, 0x0001, 0x0002}};

class TimbreParamPage : public combimultitest::PageFixture<CombiMultiTrackParamLayer>, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    // A fatal assertion inside Open returns from Open alone. The macro makes SetUp stop as well,
    // before it uses a page that is still null.
    ASSERT_NO_FATAL_FAILURE(Open(GetParam().mode, GetParam().mainTab, 1, false));
    lower = page->GetLowerTabStrip();
    ASSERT_NE(lower, nullptr);
  }
  CTabPageLayer* Sub(int tab) {
    XETabPage* sub = lower->GetPage(tab);
    return sub ? dynamic_cast<CTabPageLayer*>(sub->GetPageLayer()) : nullptr;
  }

  CTabControl* lower = nullptr;
};

TEST_P(TimbreParamPage, TheSubPagesAreBuiltFromTheirLayoutsWithEveryIdBound) {
  // This must be fatal, because the loop below indexes both the strip and the layouts up to 3.
  ASSERT_EQ(lower->GetPageCount(), 4);
  for (int t = 0; t < 4; ++t) {
    SCOPED_TRACE(GetParam().layouts[static_cast<size_t>(t)]);
    CTabPageLayer* sub = Sub(t);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetSectionType(), GetParam().mode);
    // Comparing the two booleans checks both directions: the multi's sub-pages must be of this
    // class and the combination's must not be.
    EXPECT_EQ(dynamic_cast<CMultiTrackParamTabPageLayer*>(sub) != nullptr, GetParam().mode == 4);
    const CLayoutItem* layout = CLayoutTable::GetInstance()->FindLayer(GetParam().layouts[static_cast<size_t>(t)]);
    ASSERT_NE(layout, nullptr);
    for (int i = 0; i < layout->childCount; ++i) {
      const CLayoutItem& item = layout->children[i];
      // Entries without an id and plain texts are passed over; whatever remains must have both a
      // control and a section.
      if (item.id == -1 || std::string(item.kind) == "text") continue;
      CGsvControl* control = sub->FindControl(item.id, 0);
      ASSERT_NE(control, nullptr) << std::hex << item.id;
      EXPECT_NE(sub->FindControlBinding(control).section, nullptr) << item.kind << " " << std::hex << item.id;
    }
  }
  // The scale lists edit the section's own scale.
  for (int item = 0; item < 3; ++item) {
    const int32_t id = GetParam().scaleIds[static_cast<size_t>(item)];
    EXPECT_EQ(page->GetParamId(item), id);
    CGsvControl* list = page->FindControl(id, 0);
    ASSERT_NE(list, nullptr) << item;
    EXPECT_EQ(page->FindControlBinding(list).id, id);
  }
  // One past the last scale item has no parameter, which is reported as -1.
  EXPECT_EQ(page->GetParamId(3), -1);
  EXPECT_EQ(page->GetContainers().size(), 2u);
}

// One edit of each kind of control on each sub-page, for timbre or track 1, 8, 12 and 16: the
// parameter of that timbre alone changes and reaches the instrument as one message.
TEST_P(TimbreParamPage, EditsReachTimbreN) {
  enum How { kValue, kSwitch, kText };
  // The bank numbers count for a timbre with the EX2 status only, the base note with tempo sync
  // only.
  const int32_t external = GetParam().mode == 4 ? 4 : 3;
  const struct {
    int tab;
    int32_t param;
    How how;
    int32_t needs = -1, needed = 0;  // a parameter of the block that enables the row, its value
  } rows[] = {
      {0, 0x34, kValue},  {0, 0x3B, kValue},  {1, 0x02, kText},   {1, 0x21, kSwitch},
      {1, 0x04, kValue},  {1, 0x06, kText, 0x03, external},       {2, 0x0B, kText},
      {2, 0x11, kSwitch}, {2, 0x10, kValue, 0x11, 1},             {3, 0x14, kSwitch},
      {3, 0x20, kSwitch},
  };
  for (const auto& row : rows) {
    lower->SelectTab(row.tab, false);
    lower->OnIdle();
    Tick();
    CTabPageLayer* sub = Sub(row.tab);
    for (int n : {0, 7, 11, 15}) {
      const int32_t id = GetParam().firstBlock + 0x100 * n + row.param;
      // The last block is compared with the one below it, as the id above would leave the timbres:
      // 0x1806 + 0x100 is 0x1906 in the combination, inside the effects. For n = 7 the pair is
      // 0x1006 and 0x1106.
      const int32_t neighbour = id + (n == 15 ? -0x100 : 0x100);
      SCOPED_TRACE(std::to_string(row.tab) + " " + std::to_string(n) + " id " + std::to_string(id));
      // The enabling parameter is set before the transcript is cleared below, so that its own
      // message is not counted with the edit's.
      if (row.needs != -1) {
        page->SetParamValue(GetParam().mode, GetParam().firstBlock + 0x100 * n + row.needs, row.needed);
        Tick();
      }
      CGsvControl* control = sub->FindControl(id, 0);
      ASSERT_NE(control, nullptr);
      ASSERT_TRUE(control->IsEnabled());
      CParamRow info;
      ASSERT_TRUE(page->GetParamInfo(info, GetParam().mode, id));
      const int32_t before = Value(id), beside = Value(neighbour);
      // The target must differ from the present value, or the edit would change nothing. With a
      // minimum of 0, a value of 64 becomes 0 and a value of 0 becomes 1.
      int32_t target = before == info.minimum ? info.minimum + 1 : info.minimum;
      sim.ClearTranscript();
      switch (row.how) {
        case kValue: sub->OnControlValueChanged(control, target); break;
        case kSwitch:
          target = before == 0 ? 1 : 0;
          // The low bit is the inverse of the wanted value: switching on sends the press mark
          // alone, switching off sends it with bit 0 set.
          sub->OnControlValueChanged(control, static_cast<int>(kGsvPressMark | (target == 1 ? 0u : 1u)));
          break;
        case kText: sub->OnControlTextEntered(control, std::to_string(target).c_str()); break;
      }
      Tick();
      EXPECT_EQ(Value(id), target);
      EXPECT_EQ(Value(neighbour), beside);
      EXPECT_TRUE(synthtest::Eventually([this] { return !SysExSent().empty(); }));
      EXPECT_EQ(SysExSent().size(), 1u);
    }
  }
}

TEST_P(TimbreParamPage, ThePageMenuOffersTheWriteFileAndTransferEntries) {
  std::vector<const CPageMenuCommand*> entries;
  page->GetPageMenuEntries(&entries);
  std::vector<std::string> labels;
  // A null entry turns into a visible label, so it shows up as a mismatch in the comparison
  // instead of being dereferenced.
  for (const CPageMenuCommand* e : entries) labels.push_back(e ? e->label : "(null)");
  std::vector<std::string> expected;
  if (GetParam().mode == 4) {
    expected = {"Write SEQ...", "Separator", "Copy From Song...", "GM Initialize...", "Copy From Combination...",
                "Copy Arpeggiator..."};
  } else {
    // The first label depends on the bank the model currently has, so it is read at run time: bank
    // 3 expects the Initialize wording, bank 2 the plain one.
    const int32_t bank = Model().GetCurrentBankIndex().bank;
    expected = {bank >= 3 && bank <= 6 ? "Write/Initialize Combination..." : "Write Combination..."};
  }
  expected.insert(expected.end(), {"Separator", "Load...", "Save...", "Separator", "Import...", "Export...",
                                   "Separator", "Receive All...", "Transmit All..."});
  if (GetParam().mode == 4)
    expected.insert(expected.end(), {"Receive All SEQ...", "Transmit All SEQ...", "Receive 1 SEQ...", "Transmit 1 SEQ..."});
  else
    expected.insert(expected.end(), {"Receive All Combi...", "Transmit All Combi...", "Receive Current Combi Bank...",
                                     "Transmit Current Combi Bank...", "Receive Current Combi...",
                                     "Transmit Current Combi..."});
  EXPECT_EQ(labels, expected);
}

INSTANTIATE_TEST_SUITE_P(Sections, TimbreParamPage, ::testing::Values(kCombinationCase, kMultiCase),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return info.param.mode == 4 ? "Multi" : "Combination";
                         });

}  // namespace
