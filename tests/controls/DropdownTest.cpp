// The dropdown list: items and value range, the menu it pops up (scripted), the item enables
// and the text it shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/XEDropdownList.h"
#include "tests/toolkit/ControlSupport.h"
#include "toolkit/GsvPopupMenu.h"

namespace {

using namespace toolkit_test;

class DropdownTest : public ControlFixture {
 protected:
  static constexpr int kLeft = 40, kTop = 60;

  void SetUp() override {
    ControlFixture::SetUp();
    skin = MakeStrip(80, 16, 2);
    params.x = kLeft;
    params.y = kTop;
    params.strip = skin.get();
    params.stateCount = 2;
    ASSERT_TRUE(list.Create(&params, 11, 0));
    Place(list);
  }
  void AddItems(int n) {
    for (int i = 0; i < n; ++i) list.AddItem(("item " + std::to_string(i)).c_str(), false);
  }
  // A click on the list with the menu answering choice (-1: dismissed).
  gsv::PopupMenuCall Pick(int choice) {
    gsv::PopupMenuScript script;
    if (choice >= 0)
      script.Choose(choice);
    else
      script.Dismiss();
    Click(kLeft + 10, kTop + 8);
    EXPECT_EQ(script.calls().size(), 1u);
    return script.calls().empty() ? gsv::PopupMenuCall{} : script.calls().front();
  }

  std::unique_ptr<CGsvBmp> skin;
  CDropdownListParams params;
  XEDropdownList list;
};

TEST_F(DropdownTest, ValueNamesAnItemOrNothing) {
  EXPECT_EQ(list.GetValue(), XEDropdownList::kNoSelection);
  AddItems(4);
  EXPECT_EQ(list.GetMax(), 4);
  EXPECT_EQ(list.GetStoredMax(), 3);
  struct Case {
    int min, value, stored;
    const char* shown;
  } cases[] = {
      {0, 2, 2, "item 2"}, {0, 5, XEDropdownList::kNoSelection, ""}, {0, -1, XEDropdownList::kNoSelection, ""},
      {-2, -1, -1, "item 1"}, {-2, 2, XEDropdownList::kNoSelection, ""}, {-2, -2, -2, "item 0"},
  };
  for (const Case& c : cases) {
    list.SetMin(c.min);
    list.SetValue(c.value, true);
    EXPECT_EQ(list.GetValue(), c.stored) << c.min << " " << c.value;
    EXPECT_EQ(list.ShownText(), c.shown) << c.min << " " << c.value;
  }
}

TEST_F(DropdownTest, MenuChoiceReportsMinPlusIndex) {
  AddItems(4);
  list.SetMin(-2);
  list.SetValue(-1, false);
  const gsv::PopupMenuCall call = Pick(0);
  EXPECT_EQ(call.items, (std::vector<std::string>{"item 0", "item 1", "item 2", "item 3"}));
  // One checked item: the menu opens as a popup button's, over the current item.
  EXPECT_TRUE(call.buttonStyle);
  EXPECT_EQ(log.entries, (Journal{"Value(" + ValueText(-2) + ")"}));
  EXPECT_EQ(list.GetValue(), -2);
  EXPECT_TRUE(list.HasKeyFocus());
}

TEST_F(DropdownTest, DismissedMenuChangesNothing) {
  AddItems(3);
  list.SetValue(1, false);
  const gsv::PopupMenuCall call = Pick(-1);
  EXPECT_EQ(call.items.size(), 3u);
  EXPECT_TRUE(log.entries.empty());
  EXPECT_EQ(list.GetValue(), 1);
  // Nothing selected: no item is checked.
  list.SetValue(7, false);
  EXPECT_FALSE(Pick(-1).buttonStyle);
}

TEST_F(DropdownTest, MenuOffersItemsUpToTheStoredMaximum) {
  AddItems(6);
  list.SetMax(2);
  EXPECT_EQ(Pick(-1).items.size(), 3u);
  list.SetMax(40);
  EXPECT_EQ(Pick(-1).items.size(), 6u);
}

// Enables count bytes: a caller's array of exactly count bytes is never read beyond its end.
TEST_F(DropdownTest, ItemEnablesReadCountBytes) {
  AddItems(10);
  auto flags = std::make_unique<char[]>(8);
  const char values[8] = {1, 0, 1, 1, 0, 1, 1, 0};
  for (int i = 0; i < 8; ++i) flags[i] = values[i];
  list.SetItemEnables(flags.get(), 8);
  Pick(-1);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(list.IsItemEnabled(i), i >= 8 || values[i] != 0) << i;
  // One byte controls the first item only.
  const char first = 0;
  list.SetItemEnables(&first, 1);
  Pick(-1);
  EXPECT_FALSE(list.IsItemEnabled(0));
  EXPECT_TRUE(list.IsItemEnabled(1));
  list.SetItemEnables(&first, 0);
  EXPECT_TRUE(list.IsItemEnabled(0));
}

TEST_F(DropdownTest, RemoveAllItemsLeavesMinAndShowsNothing) {
  AddItems(3);
  list.SetValue(1, false);
  list.RemoveAllItems();
  EXPECT_EQ(list.GetValue(), -1);
  EXPECT_EQ(list.GetMin(), 0);
  EXPECT_EQ(list.ShownText(), "");
  EXPECT_TRUE(Pick(-1).items.empty());
}

// A held text (a value no item names) stands in for the item until it is cleared or an item is
// chosen; the menu offers the items, checks none of them, and a choice reports its item.
TEST_F(DropdownTest, AHeldTextStandsInForTheItem) {
  AddItems(2);
  list.SetValue(1, false);
  list.SetDirty(false);
  list.SetHeldText("Five\t");
  EXPECT_TRUE(list.IsDirty());
  EXPECT_EQ(list.ShownText(), "Five ");
  EXPECT_EQ(list.GetValue(), 1);
  EXPECT_FALSE(Pick(-1).buttonStyle);
  const gsv::PopupMenuCall call = Pick(0);
  EXPECT_EQ(call.items, (std::vector<std::string>{"item 0", "item 1"}));
  EXPECT_EQ(log.entries, (Journal{"Value(" + ValueText(0) + ")"}));
  EXPECT_EQ(list.ShownText(), "item 0");
  list.SetHeldText("Five");
  list.SetHeldText("");
  EXPECT_EQ(list.ShownText(), "item 0");
  EXPECT_TRUE(Pick(-1).buttonStyle);
}

TEST_F(DropdownTest, DisplayTextStandsInAndControlCharactersShowAsBlanks) {
  list.AddItemWithDisplayText("Long name", "Short\tone", false);
  list.AddItem("Other\x01", false);
  list.SetValue(0, false);
  EXPECT_EQ(list.ShownText(), "Short one");
  std::string text;
  EXPECT_TRUE(list.GetItemText(&text, 0));
  EXPECT_EQ(text, "Long name");
  list.SetValue(1, false);
  EXPECT_EQ(list.ShownText(), "Other ");
  EXPECT_FALSE(list.GetItemText(&text, 2));
  EXPECT_EQ(text, "");
}

TEST_F(DropdownTest, CreateNeedsARecordWithASkin) {
  XEDropdownList other;
  EXPECT_FALSE(other.Create(nullptr, 1, 0));
  CDropdownListParams bare;
  EXPECT_FALSE(other.Create(&bare, 1, 0));
}

}  // namespace
