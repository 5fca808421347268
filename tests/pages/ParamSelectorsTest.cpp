// The parameter selectors in the opened editor over the model synchronised from the simulated
// instrument: the AMS sources a destination accepts, the texts as the converter writes them, and
// Cancel with and without a preview.
#include <gtest/gtest.h>

#include "pages/global_browsers/AmsSourceMasks.h"
#include "pages/global_browsers/ParamBrowsers.h"
#include "tests/pages/SelectorFixture.h"
#include "toolkit/GsvSwitches.h"

namespace {

using namespace selectortest;

class ParamSelectors : public SelectorOnSimulator {
 protected:
  // Opens the browser for one parameter and casts the modal page to the expected class. The result
  // is null when no page opened or it is of another class, so each test asserts it before use.
  template <class Page>
  Page* OpenParam(int kind, int section, int32_t id) {
    root->OpenParamBrowser(kind, section, id);
    return dynamic_cast<Page*>(ModalPage());
  }
};

TEST_F(ParamSelectors, TheAmsSourceTableGroupsTheDestinationsAsTheInstrumentAcceptsThem) {
  struct Case {
    int32_t id;
    // Must be in ascending order: the test collects the refused sources by rising index and
    // compares the two vectors element by element.
    std::vector<int32_t> refused;
  } cases[] = {
      {0x208, Range(1, 12)},
      {0x118, Range(47, 50)},
      {0x603, {3, 6, 7, 9, 10, 11, 12, 13, 47, 48, 49, 50}},
      {0x1101, {2, 47, 48, 49, 50}},
  };
  EXPECT_EQ(AmsSourceRowCount(), 104);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const AmsSourceRow* row = FindAmsSourceMask(3, c.id);
    ASSERT_NE(row, nullptr);
    std::vector<int32_t> refused;
    for (int v = 0; v < kAmsSourceCount; ++v)
      if (!row->mask[v]) refused.push_back(v);
    EXPECT_EQ(refused, c.refused);
  }
  // A row is found by section and id together: 0x208 has one under section 3 but none under
  // section 2, and an id outside the table gives null.
  EXPECT_EQ(FindAmsSourceMask(2, 0x208), nullptr);
  EXPECT_EQ(FindAmsSourceMask(3, 0x209 + 0x1000), nullptr);
}

TEST_F(ParamSelectors, TheAmsSourceListGreysTheSourcesTheDestinationRefuses) {
  const std::vector<int32_t> ids = AmsDestinations(root);
  ASSERT_FALSE(ids.empty());
  for (int32_t id : ids) {
    SCOPED_TRACE(id);
    const AmsSourceRow* mask = FindAmsSourceMask(3, id);
    auto* page = OpenParam<ParamBrowserForAMSSource>(13, 3, id);
    ASSERT_NE(page, nullptr);
    CParamRow row;
    ASSERT_TRUE(root->GetParamInfo(row, 3, id));
    const std::vector<Item> items = Items(page->GetList());
    // Asserted rather than expected, because the loop below indexes the items up to this count.
    ASSERT_EQ(static_cast<int>(items.size()), kAmsSourceCount);
    for (int v = 0; v < kAmsSourceCount; ++v) {
      EXPECT_EQ(items[v].text, std::string(ValueTextLong(row.converter->ValueToText(v)))) << v;
      EXPECT_EQ(items[v].enabled, mask->mask[v] == 1) << v;
      // A refused source's item carries 0 instead of its own index: if source 5 is refused, item 5
      // has the value 0. An item's value therefore identifies its source only while the item is
      // enabled.
      EXPECT_EQ(items[v].value, mask->mask[v] ? v : 0) << v;
    }
    root->CloseModal();
  }
}

TEST_F(ParamSelectors, CancelEndsTheProgramPreviewButAGlobalPickStaysForItHasNone) {
  // A program parameter: the pick is previewed and Cancel puts the sound back.
  const std::vector<int32_t> ids = AmsDestinations(root);
  ASSERT_FALSE(ids.empty());
  const int32_t id = ids.front();
  const int32_t opening = root->GetParamValue(3, id);
  auto* page = OpenParam<ParamBrowserForAMSSource>(13, 3, id);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetRowsPerPage(), 25);
  const std::vector<Item> items = Items(page->GetList());
  int pick = -1;
  // Takes the first enabled item whose value differs from the opening one. Picking the opening
  // value again would leave the parameter as it was, and the check for a changed value below would
  // fail.
  for (size_t i = 0; i < items.size() && pick < 0; ++i)
    if (items[i].enabled && items[i].value != opening) pick = static_cast<int>(i);
  ASSERT_GE(pick, 0);
  page->GetList()->SelectItem(pick, 0);
  EXPECT_TRUE(Model().IsPreviewActive());
  EXPECT_NE(root->GetParamValue(3, id), opening);
  // The preview has ended and the old value is back as soon as the click is handled; the modal
  // layer is checked only after the tick. It must be gone before the second half opens its own
  // browser.
  page->OnControlClicked(page->GetCancelSwitch(), 1, 1, 0);
  EXPECT_FALSE(Model().IsPreviewActive());
  EXPECT_EQ(root->GetParamValue(3, id), opening);
  Tick();
  ASSERT_EQ(root->GetModalLayer(), nullptr);

  // A global parameter with a list: no preview, so Cancel keeps what was picked.
  CParamRow row;
  int32_t global = -1;
  // Settles on the first candidate that the model knows and that has at least two values, so there
  // is something other than the current value to pick. The row keeps that candidate's range for
  // the steps below.
  for (int32_t candidate : {0x80000100, 0x80000101, 0x80000102, 0x80000104, 0x80000105})
    if (root->GetParamInfo(row, 6, candidate) && row.maximum > row.minimum) {
      global = candidate;
      break;
    }
  ASSERT_NE(global, -1);
  const int32_t before = root->GetParamValue(6, global);
  auto* gpage = OpenParam<GlobalParamBrowser>(12, 6, global);
  ASSERT_NE(gpage, nullptr);
  // Items run upwards from the minimum, so item 0 is the minimum and item 1 the value after it.
  // With a minimum of 0, a current value of 0 picks item 1 and a current value of 3 picks item 0;
  // either way the pick changes the parameter.
  const int index = before == row.minimum ? 1 : 0;
  sim.ClearTranscript();
  gpage->GetList()->SelectItem(index, 0);
  EXPECT_FALSE(Model().IsPreviewActive());
  const int32_t picked = row.minimum + index;
  EXPECT_EQ(root->GetParamValue(6, global), picked);
  gpage->OnControlClicked(gpage->GetCancelSwitch(), 1, 1, 0);
  Tick();
  // The same click on Cancel as in the first half, but with no preview to undo the picked value
  // remains.
  EXPECT_EQ(root->GetParamValue(6, global), picked);
}

// Item 0 and all refused items carry the value 0, so an opening value of 0 can match several
// items. Counting the selected ones shows that the list does not mark every match, and the first
// selected item must hold the opening value.
TEST_F(ParamSelectors, OnlyTheFirstItemOfTheOpeningValueIsSelected) {
  const std::vector<int32_t> ids = AmsDestinations(root);
  ASSERT_FALSE(ids.empty());
  auto* page = OpenParam<ParamBrowserForAMSSource>(13, 3, ids.front());
  ASSERT_NE(page, nullptr);
  const int32_t opening = page->GetOpeningValue();
  int selected = 0, first = -1;
  const std::vector<Item> items = Items(page->GetList());
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].selected) {
      ++selected;
      if (first < 0) first = static_cast<int>(i);
    }
  EXPECT_EQ(selected, 1);
  ASSERT_GE(first, 0);
  EXPECT_EQ(items[first].value, opening);
}

}  // namespace
