// Clicking each tab of the program mode's strip and of the play page's lower strip, through the
// view as a user does: the tab becomes current, its page is shown and drawn (a shot of each goes
// to the contact sheet), and the other pages of the strip are hidden.
#include <gtest/gtest.h>

#include <string>

#include "tests/pages/PageShot.h"
#include "tests/pages/ProgPlayFixture.h"

namespace {

using pagetest::ProgPlayPage;

class ProgPlayTabs : public ProgPlayPage {
 protected:
  // A view point that selects tab index of strip: on the tab, or on the arrow that pages to it.
  bool PointOf(CTabControl* strip, int index, CGsvPoint* out) {
    const CGsvRect& r = strip->GetRect();
    for (int y = 2; y < r.Height(); y += 3)
      for (int x = 0; x < r.Width(); ++x) {
        int group = 0;
        if (strip->TabAt(x, y, &group) != index) continue;
        CGsvPoint p{r.left + x + 2, r.top + y};
        int check = 0;
        if (strip->TabAt(x + 2, y, &check) != index) continue;  // not on an edge
        CGsvWindowLayer* layer = strip->GetLayer();
        if (!layer || !layer->ClientToScreen(p) || !view.ScreenToView(p)) return false;
        *out = p;
        return true;
      }
    return false;
  }
  void ClickEachTab(CTabControl* strip, const std::string& prefix) {
    for (int i = 0; i < strip->GetPageCount(); ++i) {
      SCOPED_TRACE(prefix + std::to_string(i));
      CGsvPoint p;
      ASSERT_TRUE(PointOf(strip, i, &p));
      view.Press(CGsvHeadlessView::kLeftButton, p.x, p.y);
      view.Release(CGsvHeadlessView::kLeftButton, p.x, p.y);
      Tick();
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
  ASSERT_GE(main->GetPageCount(), 2);
  ClickEachTab(main, "prog-tab-");
  // Back to the play page, then its sub-pages.
  CGsvPoint p;
  ASSERT_TRUE(PointOf(main, 0, &p));
  view.Press(CGsvHeadlessView::kLeftButton, p.x, p.y);
  view.Release(CGsvHeadlessView::kLeftButton, p.x, p.y);
  Tick();
  ASSERT_EQ(main->GetCurrentIndex(), 0);
  ASSERT_TRUE(play->IsVisible());
  ClickEachTab(lower, "prog-play-tab-");
}

}  // namespace
