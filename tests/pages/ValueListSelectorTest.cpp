// The value list selector's own rules over a model that records its previews: what opening
// selects, which preview each button ends and how, the Cancel button of multis and favorites,
// and that a close from outside restores once without closing again.
#include <gtest/gtest.h>

#include "controls/CMMPCtrlScrollBar.h"
#include "pages/global_browsers/RedBrowserBase.h"
#include "tests/editor/FrameCommandsFakes.h"
#include "toolkit/GsvSwitches.h"

namespace {

class PreviewModel : public commands_test::CommandModel {
 public:
  bool BeginPreview(int32_t kind) override {
    begun.push_back(kind);
    previewActive = refuse == 0;
    return previewActive;
  }
  std::vector<int32_t> begun;
  int refuse = 0;
};

// A selector of a global switch whose list holds the given values.
class ListedSelector : public RedBrowserBase {
 public:
  ListedSelector(Q52730::IRemoteSynth* model, int section, std::vector<int32_t> values)
      : RedBrowserBase(model, section, editor_test::kSwitchId, "Test", false), values_(std::move(values)) {}
  void FillList() override {
    GetList()->RemoveAllItems();
    for (int32_t v : values_) AddValueItem("v" + std::to_string(v), v);
    EndFill();
  }
  void ApplyValue(int value) override {
    applied.push_back(value);
    RedBrowserBase::ApplyValue(value);
  }
  std::vector<int32_t> applied;

 private:
  std::vector<int32_t> values_;
};

class Selector : public commands_test::CommandsFixture {
 protected:
  void SetUp() override {
    CommandsFixture::SetUp();
    previews.global = &sections.global;
    sections.global.SetValueEx(editor_test::kSwitchId, 1, kSetForce, 0);
  }
  ListedSelector* Open(std::vector<int32_t> values, int section = 6) {
    CTabPageLayer* opened = nullptr;
    root->OpenModalPage({"Tab_RedBrowser", 80162, 154, "Background_RedBrowser", true},
                        [&] { return new ListedSelector(&previews, section, values); }, &opened);
    return dynamic_cast<ListedSelector*>(opened);
  }
  static std::vector<bool> Selected(ListedSelector* page) {
    std::vector<bool> out;
    for (int i = 0; i < page->GetList()->GetItemCount(); ++i) out.push_back(page->GetList()->GetItem(i)->IsSelected());
    return out;
  }

  PreviewModel previews;
};

TEST_F(Selector, OpeningSelectsEveryItemOfTheOpeningValueOrNoneAndAShortListHasNoScrollRange) {
  struct Case {
    std::vector<int32_t> values;
    std::vector<bool> selected;
  } cases[] = {
      {{0, 1, 1, 0, 1}, {false, true, true, false, true}},
      {{0, 0, 0}, {false, false, false}},
  };
  for (const Case& c : cases) {
    ListedSelector* page = Open(c.values);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetOpeningValue(), 1);
    EXPECT_EQ(Selected(page), c.selected);
    EXPECT_EQ(page->GetScrollBar()->GetMax(), 0);
    EXPECT_TRUE(page->GetOkSwitch()->IsEnabled());
    EXPECT_EQ(page->GetRowsPerPage(), 25);
    // OK without a pick ends no preview that never began, and closes.
    page->OnControlClicked(page->GetOkSwitch(), 1, 1, 0);
    EXPECT_TRUE(previews.begun.empty());
    EXPECT_TRUE(root->GetModalLayer()->IsFinished());
    root->CloseModal();
  }
}

TEST_F(Selector, EachWayOutEndsThePreviewOnceAsItShould) {
  struct Case {
    const char* how;
    std::vector<int32_t> ended;  // EndPreview's keep arguments, in order
  } cases[] = {
      {"ok", {1}},
      {"cancel", {0}},
      {"escape", {0}},
      {"beside", {0}},
      {"ok then escape", {1}},
      {"cancel then ok", {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    previews.endPreviews.clear();
    previews.begun.clear();
    ListedSelector* page = Open({0, 1, 0, 1});
    ASSERT_NE(page, nullptr);
    page->GetList()->SelectItem(0, 0);
    page->GetList()->SelectItem(2, 0);  // a second pick only writes
    EXPECT_EQ(previews.begun, std::vector<int32_t>{2});
    const std::string how = c.how;
    if (how == "ok" || how == "ok then escape") page->OnControlClicked(page->GetOkSwitch(), 1, 1, 0);
    if (how == "cancel" || how == "cancel then ok") page->OnControlClicked(page->GetCancelSwitch(), 1, 1, 0);
    if (how == "escape" || how == "ok then escape")
      page->OnControlKeyDown(page->GetList(), 0, ValueListSelector::kEscapeKey, 0);
    if (how == "cancel then ok") page->OnControlClicked(page->GetOkSwitch(), 1, 1, 0);
    if (how == "beside") Click(2, 2);
    root->OnIdle(16);  // the stack goes; the page's detach ends nothing a second time
    EXPECT_EQ(root->GetModalLayer(), nullptr);
    EXPECT_EQ(previews.endPreviews, c.ended);
  }
}

TEST_F(Selector, ARefusedPreviewIsAskedForAgainAndCancelThenKeepsThePick) {
  previews.refuse = 1;
  ListedSelector* page = Open({0, 1});
  ASSERT_NE(page, nullptr);
  page->GetList()->SelectItem(0, 0);
  page->GetList()->SelectItem(1, 0);
  ASSERT_EQ(page->applied.size(), 2u);
  page->GetList()->SelectItem(0, 0);
  EXPECT_EQ(previews.begun, (std::vector<int32_t>{2, 2, 2}));
  EXPECT_EQ(page->applied, (std::vector<int32_t>{0, 1, 0}));
  page->OnControlClicked(page->GetCancelSwitch(), 1, 1, 0);
  root->OnIdle(16);
  EXPECT_EQ(root->GetModalLayer(), nullptr);
  // Nothing was saved, so nothing goes back: the last pick stays.
  EXPECT_TRUE(previews.endPreviews.empty());
}

TEST_F(Selector, AMultiOrAFavoriteSelectorShowsNoCancelYetEscapeStillCancels) {
  for (int section : {4, 8, 2}) {
    SCOPED_TRACE(section);
    previews.endPreviews.clear();
    ListedSelector* page = Open({0, 1}, section);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetCancelSwitch()->IsVisible(), section != 4 && section != 8);
    page->GetList()->SelectItem(0, 0);
    EXPECT_TRUE(page->OnControlKeyDown(page->GetList(), 0, ValueListSelector::kEscapeKey, 0));
    EXPECT_EQ(previews.endPreviews, std::vector<int32_t>{0});
    root->CloseModal();
  }
}

}  // namespace
