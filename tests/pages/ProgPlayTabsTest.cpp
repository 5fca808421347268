// Clicking each tab of the program mode's strip and of the play page's lower strip, through the
// view as a user does: the tab becomes current, its page is shown and drawn (a shot of each goes
// to the contact sheet), and the other pages of the strip are hidden.
#include <gtest/gtest.h>

#include <string>

#include "tests/pages/PageShot.h"
#include "tests/pages/ProgPlayFixture.h"
#include "tests/pages/ProgramTabPoints.h"

namespace {

using pagetest::ProgPlayPage;

class ProgPlayTabs : public ProgPlayPage {
 protected:
  void Click(pagetest::TabPoint p) {
    view.Press(CGsvHeadlessView::kLeftButton, p.x, p.y);
    view.Release(CGsvHeadlessView::kLeftButton, p.x, p.y);
    Tick();
  }
  void ClickEachTab(CTabControl* strip, int count, pagetest::TabPoint (*point)(int), const std::string& prefix) {
    ASSERT_EQ(strip->GetPageCount(), count);
    for (int i = count - 1; i >= 0; --i) {  // from the last: each click changes the page
      SCOPED_TRACE(prefix + std::to_string(i));
      Click(point(i));
      strip->OnIdle();
      Tick();
      EXPECT_EQ(strip->GetCurrentIndex(), i);
      for (int j = 0; j < strip->GetPageCount(); ++j) {
        CGsvWindowLayer* layer = strip->GetPage(j)->GetPageLayer();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->IsVisible(), j == i) << j;
      }
      std::string error;
      EXPECT_TRUE(pagetest::WritePageShot(view, *strip->GetPage(i)->GetPageLayer(), prefix + std::to_string(i), &error))
          << error;
    }
  }
};

TEST_F(ProgPlayTabs, EachTabOfTheProgramStripAndOfThePlayPageShowsItsPage) {
  CTabControl* main = root->GetMainTab(pagetest::kProgramTab);
  ASSERT_NE(main, nullptr);
  ClickEachTab(main, pagetest::kProgramTabCount, pagetest::ProgramTabPoint, "prog-tab-");
  // The play page (the last clicked), then its sub-pages.
  ASSERT_EQ(main->GetCurrentIndex(), 0);
  ASSERT_TRUE(play->IsVisible());
  ClickEachTab(lower, pagetest::kPlayTabCount, pagetest::PlayTabPoint, "prog-play-tab-");
}

}  // namespace
