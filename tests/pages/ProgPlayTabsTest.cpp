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

namespace {

// The pixels of a strip's tab row as the view shows them after its pending drawing.
std::vector<uint32_t> TabRow(CGsvHeadlessView& view, const CTabControl& strip) {
  view.DisplayNow();
  const CGsvWindowLayer* holder = strip.GetLayer();
  const int left = strip.GetRect().left + (holder ? holder->GetRect().left : 0);
  const int top = strip.GetRect().top + (holder ? holder->GetRect().top : 0);
  std::vector<uint32_t> row;
  for (int y = top + 2; y < top + strip.GetTabHeight() - 2; y += 4)
    for (int x = left; x < left + strip.GetPitch() * strip.GetPageCount(); ++x) row.push_back(view.PixelAt(x, y));
  return row;
}

// A tab chosen by code (the root layer's mode and page changes) is drawn as current, as a click draws it.
TEST_F(ProgPlayTabs, ATabSelectedByCodeIsDrawnAsAClickDrawsIt) {
  CTabControl* main = root->GetMainTab(pagetest::kProgramTab);
  ASSERT_NE(main, nullptr);
  struct Case {
    const char* name;
    CTabControl* strip;
    pagetest::TabPoint (*point)(int);
    int tab;
  };
  for (const Case& c : {Case{"program strip", main, pagetest::ProgramTabPoint, 3},
                        Case{"play page strip", lower, pagetest::PlayTabPoint, 2}}) {
    SCOPED_TRACE(c.name);
    main->SelectTab(0, true);
    main->OnIdle();
    Tick();
    Click(c.point(c.tab));
    c.strip->OnIdle();
    Tick();
    const std::vector<uint32_t> clicked = TabRow(view, *c.strip);
    Click(c.point(0));
    c.strip->OnIdle();
    Tick();
    const std::vector<uint32_t> first = TabRow(view, *c.strip);
    ASSERT_NE(first, clicked);  // the row shows which tab is current
    for (bool redraw : {true, false}) {
      SCOPED_TRACE(redraw ? "redraw" : "no redraw");
      c.strip->SelectTab(c.tab, redraw);
      c.strip->OnIdle();
      Tick();
      EXPECT_EQ(c.strip->GetCurrentIndex(), c.tab);
      EXPECT_TRUE(TabRow(view, *c.strip) == clicked) << "the row still shows the tab before";
      Click(c.point(0));
      c.strip->OnIdle();
      Tick();
      EXPECT_TRUE(TabRow(view, *c.strip) == first);
    }
  }
}

}  // namespace
