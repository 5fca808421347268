// The popup menu with scripted choices: where it opens, which style it takes, what it returns,
// and its item operations; the placement on the screen as a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/x11/MenuWindow.h"
#include "tests/toolkit/Recorders.h"
#include "toolkit/GsvErrorLog.h"
#include "toolkit/GsvPopupMenu.h"

namespace {

using namespace toolkit_test;

// A context menu that does not fit flips to the other side of the point: 750 + 100 is past 800, so
// it spans 650 to 750. A button menu is shifted just far enough: 950 + 150 is past 1000, so its
// left edge becomes 850. Its top is the point less rowTop and half a row, 200 - (48 + 11) = 141.
TEST(PopupPlacement, OnTheScreenInBothStyles) {
  const CGsvRect screen{0, 0, 1000, 800};
  struct Case {
    const char* what;
    CGsvPoint at;
    bool buttonStyle;
    // The checked row's offset from the menu's top and its height; the context cases leave both at
    // 0.
    int rowTop, rowHeight;
    CGsvRect expected;
  };
  // A 150 x 100 menu.
  const std::vector<Case> cases = {
      {"context: top left at the point", {300, 200}, false, 0, 0, {300, 200, 450, 300}},
      {"context near the bottom opens upwards", {300, 750}, false, 0, 0, {300, 650, 450, 750}},
      {"context near the right opens leftwards", {900, 200}, false, 0, 0, {750, 200, 900, 300}},
      {"context in the bottom right corner", {990, 790}, false, 0, 0, {840, 690, 990, 790}},
      {"button: the checked row centred on the point", {300, 200}, true, 48, 22, {300, 141, 450, 241}},
      {"button near the top is moved down", {300, 20}, true, 48, 22, {300, 0, 450, 100}},
      {"button near the right is moved in", {950, 400}, true, 4, 22, {850, 385, 1000, 485}},
      {"off the screen to the left", {-40, 200}, false, 0, 0, {0, 200, 150, 300}},
  };
  for (const Case& c : cases) {
    const CGsvRect r = gsv::PlacePopup(150, 100, c.at, c.buttonStyle, c.rowTop, c.rowHeight, screen);
    // Compared as vectors so that a failure prints all four edges.
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
              (std::vector<int>{c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}))
        << c.what;
  }
  // Larger than the screen: its top left corner stays on it.
  const CGsvRect big = gsv::PlacePopup(150, 900, {300, 200}, false, 0, 0, screen);
  // At 900 high it fits neither below nor above the point on a screen of 800.
  EXPECT_EQ(big.top, 0);
}

class PopupMenuTest : public WindowFixture {
 protected:
  // Three items, ids 1 to 3.
  void Fill(CGsvPopupMenu& menu, int menuId = 7) {
    // An ASSERT in a helper ends the helper, not the test that called it. Ids are one more than
    // positions, so a test that confuses the two gets a wrong number.
    ASSERT_TRUE(menu.Create(menuId));
    ASSERT_TRUE(menu.InsertItem(0, 1, "Load...", 0));
    ASSERT_TRUE(menu.InsertItem(1, 2, "Save...", 0));
    ASSERT_TRUE(menu.InsertItem(2, 3, "Import...", 0));
  }
  // Stands in for the user and the screen: it supplies the choices and records each opening. The
  // screen is large enough that menus opened near the view's origin are not moved by its edges.
  gsv::PopupMenuScript script{CGsvRect{0, 0, 1920, 1080}};
};

TEST_F(PopupMenuTest, OneCheckedItemOpensAsAButtonMenuOverThePoint) {
  CGsvPopupMenu menu;
  Fill(menu);
  menu.CheckItem(1, true);
  script.Choose(2);
  // The script chooses by position and Popup() returns the id, so position 2 gives 3.
  EXPECT_EQ(menu.Popup(20, 30, &window), 3);
  ASSERT_EQ(script.calls().size(), 1u);
  const gsv::PopupMenuCall& call = script.calls()[0];
  EXPECT_TRUE(call.buttonStyle);
  // The view's (20, 30) on the screen (the view's origin is 1000, 500).
  EXPECT_EQ(call.at.x, 1020);
  EXPECT_EQ(call.at.y, 530);
  // The checked row (the second, rows of 22 below a 4 pixel edge) is centred on the point.
  const plimb2::x11::MenuLayout layout = plimb2::x11::LayoutMenu({{"Load..."}, {"Save..."}, {"Import..."}});
  EXPECT_EQ(call.placed.left, 1020);
  // Edge, first row and half of the second make 37, so the top is at 493.
  EXPECT_EQ(call.placed.top, 530 - (4 + 22 + 11));
  EXPECT_EQ(call.placed.Width(), layout.width);
  EXPECT_EQ(call.placed.Height(), layout.height);
  EXPECT_EQ(call.items, (std::vector<std::string>{"Load...", "Save...", "Import..."}));
}

TEST_F(PopupMenuTest, NoneOrTwoCheckedOrContextStyleOpenAtThePoint) {
  for (int checked : {0, 2}) {
    CGsvPopupMenu menu;
    Fill(menu);
    for (int i = 0; i < checked; ++i) menu.CheckItem(i, true);
    // Nothing is scripted, so the menu is dismissed; just its recorded placement matters here.
    menu.Popup(20, 30, &window);
  }
  CGsvPopupMenu context;
  Fill(context);
  // One checked item would normally give the button style, so this shows that the context flag
  // passed below wins.
  context.CheckItem(0, true);
  context.PopupInView(20, 30, &view, true);
  ASSERT_EQ(script.calls().size(), 3u);
  for (const gsv::PopupMenuCall& call : script.calls()) {
    EXPECT_FALSE(call.buttonStyle);
    EXPECT_EQ(call.placed.left, 1020);
    EXPECT_EQ(call.placed.top, 530);
  }
}

TEST_F(PopupMenuTest, TheChoiceAndWhatIsNeverChosen) {
  CGsvPopupMenu menu;
  ASSERT_TRUE(menu.Create(5));
  menu.InsertItem(0, 11, "One", 0);
  menu.InsertItem(1, 0, "ignored", kGsvMenuSeparator);
  menu.InsertItem(2, 12, "Disabled", kGsvMenuDisabled);
  menu.InsertItem(3, 13, "Three", 0);
  EXPECT_EQ(menu.GetItemCount(), 4);  // the separator counts

  struct Case {
    int scripted;  // -1: dismissed
    int id;        // what Popup returns
    int code;      // GetSelectResult
  };
  // The result code holds the menu id in the upper 16 bits and the position in the lower: position
  // 3 of menu 5 is 327680 + 3 = 327683. The dismissal follows a successful choice, so the -1 also
  // shows that an earlier result is not kept. Position 9 is past the last item and counts as no
  // choice.
  for (const Case& c : {Case{0, 11, (5 << 16) | 0}, Case{3, 13, (5 << 16) | 3}, Case{-1, 0, -1}, Case{1, 0, -1},
                        Case{2, 0, -1}, Case{9, 0, -1}}) {
    if (c.scripted < 0)
      script.Dismiss();
    else
      script.Choose(c.scripted);
    EXPECT_EQ(menu.Popup(5, 5, &window), c.id) << c.scripted;
    EXPECT_EQ(menu.GetSelectResult(), c.code) << c.scripted;
    EXPECT_EQ(menu.GetSelectResultByID(), c.id == 0 ? -1 : c.id) << c.scripted;
  }
  // Enabling the disabled item makes it choosable; a separator stays unchoosable.
  menu.EnableItem(2, true);
  menu.EnableItem(1, true);
  // Choices queue up and each opening takes the next one, so the two calls below get 2 and then 1.
  script.Choose(2).Choose(1);
  EXPECT_EQ(menu.Popup(5, 5, &window), 12);
  EXPECT_EQ(menu.Popup(5, 5, &window), 0);
  // An empty script dismisses; without a window nothing opens.
  EXPECT_EQ(menu.Popup(5, 5, &window), 0);
  EXPECT_EQ(menu.Popup(5, 5, nullptr), 0);
  EXPECT_FALSE(menu.PopupInView(5, 5, nullptr, false));
}

TEST_F(PopupMenuTest, ItemOperationsNeedTheMenuAndAnIndexInRange) {
  CGsvPopupMenu menu;
  // Before Create() the item operations fail and the count is 0.
  EXPECT_FALSE(menu.InsertItem(0, 1, "a", 0));
  EXPECT_FALSE(menu.RemoveItem(0));
  EXPECT_FALSE(menu.EnableItem(0, true));
  EXPECT_FALSE(menu.CheckItem(0, true));
  EXPECT_EQ(menu.GetItemCount(), 0);
  EXPECT_FALSE(menu.PopupInView(0, 0, &view, false));

  std::vector<std::string> log;
  GsvErrorLogSink previous = GsvSetErrorLogSink([&](const std::string& m) { log.push_back(m); });
  ASSERT_TRUE(menu.Create(1));
  ASSERT_TRUE(menu.InsertItem(0, 1, "a", 0));
  EXPECT_FALSE(menu.Create(2));  // the menu stays as it was
  EXPECT_EQ(log, (std::vector<std::string>{"CGsvPopupMenu::Create() - %s"}));
  // The sink refers to the local log, so it must be replaced before the test ends.
  GsvSetErrorLogSink(previous);
  EXPECT_EQ(menu.GetItemCount(), 1);
  // With one item the valid insert positions are 0 and 1; an index equal to the count appends.
  EXPECT_FALSE(menu.InsertItem(2, 2, "beyond", 0));
  EXPECT_FALSE(menu.InsertItem(-1, 2, "before", 0));
  EXPECT_TRUE(menu.InsertItem(0, 2, "first", 0));
  EXPECT_TRUE(menu.InsertItem(2, 3, "last", 0));
  std::vector<std::string> texts;
  for (const auto& item : menu.Items()) texts.push_back(item.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"first", "a", "last"}));
  EXPECT_TRUE(menu.RemoveItem(1));
  // Two items are left, so index 2, valid a moment ago, is now out of range.
  EXPECT_FALSE(menu.RemoveItem(2));
  EXPECT_EQ(menu.GetItemCount(), 2);
  menu.Destroy();
  EXPECT_EQ(menu.GetItemCount(), 0);
  EXPECT_TRUE(menu.Create(3));  // made again after Destroy
}

TEST_F(PopupMenuTest, TheCaptureEndsBeforeTheMenuOpens) {
  auto layer = MakeLayer("L", 0, 0, kWidth, kHeight);
  auto control = MakeControl("C", *layer, 10, 10, 50, 50);
  mouse->SetCapture(control.get());
  // Empties the journal of what the setup recorded, so the check below sees just what opening the
  // menu causes.
  TakeJournal();
  CGsvPopupMenu menu;
  Fill(menu);
  menu.Popup(20, 20, &window);
  EXPECT_EQ(TakeJournal(), (Journal{"C.CaptureLost"}));
  EXPECT_EQ(mouse->GetCapture(), nullptr);
}

TEST_F(PopupMenuTest, PercentAndMarkupInTextsAreJustText) {
  CGsvPopupMenu menu;
  ASSERT_TRUE(menu.Create(1));
  menu.InsertItem(0, 1, "100% <b>sure</b> %s", 0);
  menu.Popup(0, 0, &window);
  // A text used as a format string would lose its percent signs, and one read as markup would lose
  // its tags, so the recorded text must match exactly.
  EXPECT_EQ(script.calls().at(0).items[0], "100% <b>sure</b> %s");
}

}  // namespace
