// The tab strip: hit tests with and without paging, the two-phase page switch and the pages'
// visibility.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/CTabControl.h"
#include "controls/XETabPage.h"
#include "tests/toolkit/ControlSupport.h"

namespace {

using namespace toolkit_test;

class TestPage : public CGsvWindowLayer, public XETabPage {
 public:
  TestPage(std::string name, Journal& journal) : name_(std::move(name)), journal_(journal) {}
  CGsvWindowLayer* GetPageLayer() override { return this; }
  const std::string& GetPageName() const override { return name_; }
  void OnTabSelected() override { journal_.push_back(name_ + ".Selected"); }
  void OnTabDeselected() override { journal_.push_back(name_ + ".Deselected"); }

 private:
  std::string name_;
  Journal& journal_;
};

class TabControlTest : public ControlFixture {
 protected:
  static constexpr int kLeft = 10, kTop = 20;

  void SetUp() override {
    ControlFixture::SetUp();
    tabs = MakeStrip(58 * 12, 29, 2);
    arrows = MakeBitmap(48, 24, 0xFF777777);
    params.x = kLeft;
    params.y = kTop;
    params.tabBitmap = tabs.get();
    params.pagingImage = arrows.get();
  }
  void TearDown() override {
    strip.Destroy();
    pages.clear();
    ControlFixture::TearDown();
  }
  void Make(int count, bool show = true) {
    ASSERT_TRUE(strip.Create(&params, 80169, 0));
    Place(strip);
    if (!show) strip.Hide(false);
    for (int i = 0; i < count; ++i) {
      pages.push_back(std::make_unique<TestPage>("p" + std::to_string(i), journal));
      ASSERT_TRUE(pages.back()->Create(0, 0, 200, 100, nullptr));
      strip.AddPage(&window, pages.back().get());
    }
  }
  std::vector<int> Shown() const {
    std::vector<int> out;
    for (size_t i = 0; i < pages.size(); ++i)
      if (pages[i]->IsVisible()) out.push_back(static_cast<int>(i));
    return out;
  }

  std::unique_ptr<CGsvBmp> tabs, arrows;
  CTabControlParams params;
  Journal journal;
  std::vector<std::unique_ptr<TestPage>> pages;
  CTabControl strip;
};

TEST_F(TabControlTest, PressSelectsTheTabUnderItWithinTheRow) {
  Make(3);
  struct Case {
    int x, y, tab;
  } cases[] = {{120, 10, 2}, {0, 0, 0}, {57, 5, 0}, {58, 5, 1}, {120, 32, 2}, {120, 33, -1}, {174, 10, -1}};
  for (const Case& c : cases) EXPECT_EQ(strip.TabAt(c.x, c.y, nullptr), c.tab) << c.x << "," << c.y;
  Click(kLeft + 120, kTop + 10);
  EXPECT_EQ(log.entries, (Journal{"Value(2)"}));
  Click(kLeft + 120, kTop + 33);
  EXPECT_EQ(log.entries.size(), 1u);
}

TEST_F(TabControlTest, PagingShowsGroupsAndTheArrowsMoveBetweenThem) {
  params.paging = true;
  params.tabsPerGroup = 5;
  Make(12);
  EXPECT_EQ(strip.GroupCount(), 3);
  EXPECT_EQ(strip.GetWidth(), 58 * 5 + 64);
  // Group 0: the right arrow sits after five tabs.
  const int right0 = 58 * 5 + 4;
  EXPECT_EQ(strip.TabAt(right0 + 5, 10, nullptr), 5);
  Click(kLeft + right0 + 5, kTop + 10);
  EXPECT_EQ(strip.GetGroup(), 1);
  EXPECT_EQ(strip.GetCurrentIndex(), 5);
  // Group 1: the right arrow moves past the left arrow's room and selects page 10.
  const int right1 = 58 * 5 + 36;
  Click(kLeft + right1 + 5, kTop + 10);
  EXPECT_EQ(strip.GetGroup(), 2);
  EXPECT_EQ(strip.GetCurrentIndex(), 10);
  EXPECT_EQ(log.entries, (Journal{"Value(5)", "Value(10)"}));
  EXPECT_EQ(strip.FirstShownTab(), 10);
  EXPECT_EQ(strip.EndShownTab(), 12);
  // Two tabs after the left arrow's 32 pixels: page 11, then nothing beside it.
  EXPECT_EQ(strip.TabAt(32 + 58 + 5, 10, nullptr), 11);
  EXPECT_EQ(strip.TabAt(32 + 2 * 58 + 5, 10, nullptr), -1);
  // The left arrow goes back to the first tab of the group before.
  Click(kLeft + 10, kTop + 10);
  EXPECT_EQ(strip.GetGroup(), 1);
  EXPECT_EQ(log.entries.back(), "Value(5)");
}

TEST_F(TabControlTest, PagesSwitchOnTheNextRefresh) {
  Make(3);
  EXPECT_EQ(Shown(), (std::vector<int>{0}));
  // Pages sit under the tab row.
  EXPECT_EQ(pages[1]->GetRect().left, kLeft);
  EXPECT_EQ(pages[1]->GetRect().top, kTop + 29);
  strip.SelectTab(0);
  EXPECT_EQ(strip.GetPreviousIndex(), -1);
  strip.SelectTab(2);
  EXPECT_EQ(strip.GetCurrentIndex(), 2);
  EXPECT_EQ(Shown(), (std::vector<int>{0}));
  strip.OnIdle();
  EXPECT_EQ(Shown(), (std::vector<int>{2}));
  EXPECT_EQ(journal, (Journal{"p0.Deselected", "p2.Selected"}));
  // Only the shown page holds pixels.
  for (size_t i = 0; i < pages.size(); ++i) EXPECT_EQ(pages[i]->GetOffscreen() != nullptr, i == 2) << i;
  strip.SelectTab(7);
  strip.SelectTab(-1);
  EXPECT_EQ(strip.GetPreviousIndex(), -1);
  EXPECT_EQ(strip.GetCurrentPage(), pages[2].get());
  EXPECT_EQ(strip.GetPage(3), nullptr);
}

TEST_F(TabControlTest, CurrentTabShowsTheSelectedRowOfTheArtwork) {
  Make(3);
  strip.SelectTab(1);
  strip.OnIdle();
  strip.Update(true, false);
  // Row 0 of the tab bitmap is the selected look, row 1 the others'.
  EXPECT_EQ(FrameOf(LayerPixel(kLeft + 20, kTop + 10)), 1);
  EXPECT_EQ(FrameOf(LayerPixel(kLeft + 58 + 20, kTop + 10)), 0);
  EXPECT_EQ(FrameOf(LayerPixel(kLeft + 2 * 58 + 20, kTop + 10)), 1);
}

TEST_F(TabControlTest, HiddenStripKeepsItsPagesHidden) {
  Make(2, false);
  EXPECT_TRUE(Shown().empty());
  strip.Show(false);
  EXPECT_EQ(Shown(), (std::vector<int>{0}));
  strip.Hide(false);
  EXPECT_TRUE(Shown().empty());
}

// A strip on a page that is not shown (a sub-strip built before its page shows) leaves its
// first page hidden, without pixels; the holder shows it when it shows itself.
TEST_F(TabControlTest, StripOnAHiddenLayerLeavesItsFirstPageWithoutPixels) {
  layer.Hide(false);
  Make(2);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(pages[0]->GetOffscreen(), nullptr);
  EXPECT_EQ(strip.GetCurrentPage(), pages[0].get());
  layer.Show(false);
  strip.ShowCurrentPage();
  EXPECT_EQ(Shown(), (std::vector<int>{0}));
  EXPECT_NE(pages[0]->GetOffscreen(), nullptr);
}

TEST_F(TabControlTest, RemovedPagesLeaveTheWindowAndCreateNeedsItsImages) {
  Make(2);
  strip.RemovePage(pages[1].get());
  EXPECT_EQ(strip.GetPageCount(), 1);
  EXPECT_EQ(pages[1]->GetOwningTabControl(), nullptr);
  EXPECT_EQ(pages[1]->GetWindow(), nullptr);
  EXPECT_EQ(pages[0]->GetOwningTabControl(), &strip);
  CTabControl other;
  CTabControlParams none;
  EXPECT_FALSE(other.Create(&none, 1, 0));
  // Paging needs its arrows.
  none.tabBitmap = tabs.get();
  none.paging = true;
  none.pagingImage = nullptr;
  EXPECT_FALSE(other.Create(&none, 1, 0));
}

}  // namespace
