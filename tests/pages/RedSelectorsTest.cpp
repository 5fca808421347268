// The red value selectors in the opened editor over the model synchronised from the simulated
// instrument: what each lists under its filters, the preview of the first pick, OK, Cancel,
// Escape and a close from outside, with what the image holds and what reached the instrument.
#include <gtest/gtest.h>

#include "controls/CMMPCtrlScrollBar.h"
#include "controls/XEDropdownList.h"
#include "pages/global_browsers/SelectorCategories.h"
#include "pages/global_browsers/SoundBrowsers.h"
#include "tests/pages/SelectorFixture.h"
#include "toolkit/GsvSwitches.h"

namespace {

using namespace selectortest;

constexpr int32_t kIfx1 = 0xA00, kIfx5 = 0xA04, kMfx2 = 0x1001;

class RedSelectors : public SelectorOnSimulator {
 protected:
  // A pick as a click on item index does it: the list asks, the page applies.
  static void Pick(ValueListSelector* page, int index) { page->GetList()->SelectItem(index, 0); }
  int32_t Value(int32_t section, int32_t id) { return root->GetParamValue(section, id); }
  void ChooseFilter(ValueListSelector* page, XEDropdownList* filter, int value) {
    page->OnControlValueChanged(filter, value);
    Tick();
  }
};

TEST_F(RedSelectors, TheEffectSelectorListsTheTypesItsEffectMayTakeUnderEachCategory) {
  struct Case {
    int32_t id;
    int category;  // -1 all
    std::vector<int32_t> values;
  } cases[] = {
      {kIfx5, -1, Range(0, 61)},
      {kIfx5, 11, {}},  // "Double Size": nothing an insert effect 5 may take
      {kIfx5, 0, Range(0, 6)},
      {kIfx1, 11, Range(121, 131)},
      {kMfx2, -1, Range(0, 120)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + "/" + std::to_string(c.category));
    auto* page = OpenSound<EffectBrowser>(3, 2, c.id);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetFilter(), nullptr);
    EXPECT_EQ(page->GetFilter()->GetValue(), -1);
    if (c.category != -1) ChooseFilter(page, page->GetFilter(), c.category);
    EXPECT_EQ(Values(page->GetList()), c.values);
    root->CloseModal();
  }
}

TEST_F(RedSelectors, AnEffectTypeWithoutAMaskRowListsEveryTypeAndTheTextsStayAsTheConverterWritesThem) {
  EXPECT_EQ(FindEffectParamRow(3, kIfx1), nullptr);
  CParamRow row;
  ASSERT_TRUE(root->GetParamInfo(row, 2, kIfx1));
  auto* page = OpenSound<EffectBrowser>(3, 2, kIfx1);
  ASSERT_NE(page, nullptr);
  const std::vector<Item> items = Items(page->GetList());
  ASSERT_FALSE(items.empty());
  for (const Item& item : items)
    EXPECT_EQ(item.text, std::string(ValueTextLong(row.converter->ValueToText(item.value)))) << item.value;
}

TEST_F(RedSelectors, TheFirstPickStartsThePreviewAndCancelRestoresTheSoundOfBeforeIt) {
  const int32_t opening = Value(2, kIfx1);
  auto* page = OpenSound<EffectBrowser>(3, 2, kIfx1);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetOpeningValue(), opening);
  // The opening value is the one item selected.
  for (const Item& item : Items(page->GetList())) EXPECT_EQ(item.selected, item.value == opening) << item.value;
  EXPECT_FALSE(Model().IsPreviewActive());

  std::vector<int32_t> picked;
  for (int index : {3, 5, 8}) {
    sim.ClearTranscript();
    Pick(page, index);
    picked.push_back(Value(2, kIfx1));
    EXPECT_TRUE(Model().IsPreviewActive());
    EXPECT_TRUE(synthtest::Eventually([&] { return !SysExSent().empty(); }));
  }
  EXPECT_EQ(picked, (std::vector<int32_t>{Values(page->GetList())[3], Values(page->GetList())[5],
                                          Values(page->GetList())[8]}));
  EXPECT_NE(Value(2, kIfx1), opening);

  sim.ClearTranscript();
  page->OnControlClicked(page->GetCancelSwitch(), 1, 1, 0);
  EXPECT_TRUE(page->IsCancelPressed());
  EXPECT_FALSE(Model().IsPreviewActive());
  EXPECT_EQ(Value(2, kIfx1), opening);
  EXPECT_TRUE(synthtest::Eventually([&] { return !SysExSent().empty(); }));  // the sound went back
  EXPECT_TRUE(root->GetModalLayer()->IsFinished());
  Tick();
  EXPECT_EQ(root->GetModalLayer(), nullptr);
}

TEST_F(RedSelectors, OkKeepsThePickAndEscapeAfterItDoesNothingMore) {
  auto* page = OpenSound<EffectBrowser>(3, 2, kIfx1);
  ASSERT_NE(page, nullptr);
  Pick(page, 4);
  const int32_t picked = Value(2, kIfx1);
  ASSERT_EQ(picked, Values(page->GetList())[4]);
  page->OnControlClicked(page->GetOkSwitch(), 1, 1, 0);
  EXPECT_FALSE(Model().IsPreviewActive());
  EXPECT_TRUE(page->OnControlKeyDown(page->GetList(), 0, ValueListSelector::kEscapeKey, 0));
  EXPECT_FALSE(page->IsCancelPressed());
  Tick();
  EXPECT_EQ(root->GetModalLayer(), nullptr);
  EXPECT_EQ(Value(2, kIfx1), picked);
}

TEST_F(RedSelectors, EscapeAndACloseFromOutsideCancelLikeTheButtonOnce) {
  const int32_t opening = Value(2, kIfx1);
  for (const char* how : {"escape", "click beside", "mode change"}) {
    SCOPED_TRACE(how);
    auto* page = OpenSound<EffectBrowser>(3, 2, kIfx1);
    ASSERT_NE(page, nullptr);
    Pick(page, 6);
    ASSERT_NE(Value(2, kIfx1), opening);
    const std::string which = how;
    if (which == "escape") {
      EXPECT_TRUE(page->OnControlKeyDown(page->GetList(), 0, ValueListSelector::kEscapeKey, 0));
      EXPECT_FALSE(page->OnControlKeyDown(page->GetList(), 'a', 'a', 0));
    } else if (which == "click beside") {
      root->GetModalLayer()->OnLButtonDown(nullptr, 2, 2, 0);
    } else {
      root->SelectModeButton(3);  // global mode: the pages are refreshed and the stack finished
    }
    Tick();
    EXPECT_EQ(root->GetModalLayer(), nullptr);
    EXPECT_FALSE(Model().IsPreviewActive());
    // After a mode change the image follows what the instrument reports of the new mode.
    if (which != "mode change") EXPECT_EQ(Value(2, kIfx1), opening);
  }
}

TEST_F(RedSelectors, AWheelStepScrollsTwoLinesAndTheBarClampsAtItsEnds) {
  auto* page = OpenSound<EffectBrowser>(3, 2, kMfx2);  // 121 types
  ASSERT_NE(page, nullptr);
  CMMPCtrlScrollBar* bar = page->GetScrollBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetMax(), 121 - 23);
  page->GetList()->SetTopLine(0);
  bar->SetValue(0, false);
  EXPECT_TRUE(page->RouteMouseWheel(nullptr, 50, 50, 0, -1, 0));
  EXPECT_EQ(bar->GetValue(), 2);
  EXPECT_EQ(page->GetList()->GetTopLine(), 2);
  EXPECT_TRUE(page->RouteMouseWheel(nullptr, 50, 50, 0, 0, 0));  // delta 0 scrolls down too
  EXPECT_EQ(bar->GetValue(), 4);
  for (int i = 0; i < 5; ++i) page->RouteMouseWheel(nullptr, 50, 50, 0, 1, 0);
  EXPECT_EQ(bar->GetValue(), 0);
  for (int i = 0; i < 100; ++i) page->RouteMouseWheel(nullptr, 50, 50, 0, -1, 0);
  EXPECT_EQ(bar->GetValue(), 121 - 23);
}

TEST_F(RedSelectors, AFilterRefillKeepsTheSelectionAndAShortListGivesTheBarNoRange) {
  auto* page = OpenSound<EffectBrowser>(3, 2, kIfx1);
  ASSERT_NE(page, nullptr);
  Pick(page, 2);  // a "Dynamics" type
  const int32_t picked = Values(page->GetList())[2];
  ChooseFilter(page, page->GetFilter(), 0);
  EXPECT_EQ(Values(page->GetList()), Range(0, 6));
  EXPECT_EQ(page->GetScrollBar()->GetMax(), 0);
  ASSERT_NE(page->GetList()->GetSelectedItem(), nullptr);
  EXPECT_EQ(static_cast<int32_t>(page->GetList()->GetSelectedItem()->GetData()), picked);
  // The refill leaves the preview and the parameter alone.
  EXPECT_TRUE(Model().IsPreviewActive());
  EXPECT_EQ(Value(2, kIfx1), picked);
  page->OnControlClicked(page->GetCancelSwitch(), 1, 1, 0);
}

}  // namespace

namespace {

using namespace selectortest;

constexpr int32_t kKitSection = 9;
constexpr int32_t kKey0Layer = 0x0D, kKey0Bank = 0x0E, kKey0Sample = 0x0F;

// The drum kit section edits the kits in global mode.
class SampleSelectors : public SelectorOnSimulator {
 protected:
  void SetUp() override {
    SelectorOnSimulator::SetUp();
    root->SelectModeButton(3);
    Tick();
    ASSERT_EQ(Model().GetMode(), 6);
    root->SetParamValue(kKitSection, kKey0Layer, 1);  // a layer that is off edits nothing
  }
};

TEST_F(SampleSelectors, TheStereoBankOffersOnlyItsCategoriesAndTomListsItsSixSamples) {
  root->SetParamValue(kKitSection, kKey0Bank, 1);
  ASSERT_EQ(root->GetParamValue(kKitSection, kKey0Bank), 1);
  auto* page = OpenSound<DrumSampleBrowser>(5, kKitSection, kKey0Sample);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetSampleBank(), 1);
  XEDropdownList* filter = page->GetFilter();
  ASSERT_NE(filter, nullptr);
  // "ALL", then the categories with stereo samples: BD Normal, SD Normal, Stick/Clap, Tom,
  // HH Normal and Cymbals.
  const bool offered[16] = {true, true, false, true, false, true, true, true, false, true,
                            false, false, false, false, false, false};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(filter->IsItemEnabled(i), offered[i]) << i;
  page->OnControlValueChanged(filter, 5);  // Tom
  Tick();
  EXPECT_EQ(Values(page->GetList()), Range(23, 28));
  // The texts are the converter's, the first ':' shown as two blanks.
  CParamRow row;
  ASSERT_TRUE(root->GetParamInfo(row, kKitSection, kKey0Sample));
  for (const Item& item : Items(page->GetList())) {
    std::string text(ValueTextLong(row.converter->ValueToText(item.value)));
    const size_t colon = text.find(':');
    if (colon != std::string::npos) text.replace(colon, 1, "  ");
    EXPECT_EQ(item.text, text);
  }
}

}  // namespace
