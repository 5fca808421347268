// The skinned list: drawing a cell on its own, its key navigation and its releases.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/CMMPCtrlList.h"
#include "tests/toolkit/ControlSupport.h"

namespace {

using namespace toolkit_test;

constexpr uint32_t kBackground = 0xFF0000AA;
constexpr uint32_t kSelected = 0xFF00AA00;

// A 4 x 3 list of 20 x 10 cells at (20, 30) over an opaque background.
class SkinnedListTest : public ControlFixture {
 protected:
  static constexpr int kLeft = 20, kTop = 30;

  void SetUp() override {
    ControlFixture::SetUp();
    glyphs = MakeStrip(4, 6, 128);
    background = MakeBitmap(kWidth, kHeight, kBackground);
    params.x = kLeft;
    params.y = kTop;
    params.w = 80;
    params.h = 30;
    params.columns = 4;
    params.rows = 3;
    params.insetX = 1;
    params.insetY = 1;
    params.background = background.get();
    params.backgroundX = kLeft;
    params.backgroundY = kTop;
    params.glyphStrip = glyphs.get();
    params.selectedColour = kSelected;
  }
  void Make(int items) {
    ASSERT_TRUE(list.Create(&params, 9, 0));
    Place(list);
    for (int i = 0; i < items; ++i) list.AddItem()->SetText(("i" + std::to_string(i)).c_str());
    log.onNotify = [](CGsvControl*, int code, int value, void* data) {
      if (code == kGsvListSelectRequest) static_cast<CGsvCtrlListItem*>(data)->SetSelected(value != 0);
    };
  }
  void Select(int index) {
    for (int i = 0; i < list.GetItemCount(); ++i) list.GetItem(i)->SetSelected(i == index);
  }

  std::unique_ptr<CGsvBmp> glyphs, background;
  CListParams params;
  CMMPCtrlList list;
};

// A cell drawn on its own shows what a full redraw shows: its background and its item.
TEST_F(SkinnedListTest, SingleCellRedrawPaintsTheCellAsAFullRedraw) {
  Make(6);
  list.Update(true, false);
  const uint32_t full = LayerPixel(kLeft + 20 + 18, kTop + 8);  // cell 1's inner corner, no text
  EXPECT_EQ(full, kBackground);
  Offscreen()->ClearRect(kLeft, kTop, 80, 30);
  list.SetDirty(true);
  list.UpdateSlot(1, true, false);
  EXPECT_EQ(LayerPixel(kLeft + 20 + 18, kTop + 8), full);
  EXPECT_EQ(LayerPixel(kLeft + 20 + 1, kTop + 1), kBackground);
  // Only that cell.
  EXPECT_EQ(LayerPixel(kLeft + 5, kTop + 5), 0u);
  // A selected cell redrawn on its own shows its fill.
  list.GetItem(2)->SetSelected(true);
  list.UpdateSlot(2, true, false);
  EXPECT_EQ(LayerPixel(kLeft + 40 + 18, kTop + 8), kSelected);
}

TEST_F(SkinnedListTest, EmptiedSlotRedrawnOnItsOwnShowsTheBackground) {
  Make(6);
  Select(5);
  list.Update(true, false);
  EXPECT_EQ(LayerPixel(kLeft + 20 + 18, kTop + 18), kSelected);
  list.RemoveItem(5);
  list.UpdateSlot(5, true, false);
  EXPECT_EQ(LayerPixel(kLeft + 20 + 18, kTop + 18), kBackground);
}

TEST_F(SkinnedListTest, ArrowsMoveByLinesPastDisabledItems) {
  Make(12);
  struct Case {
    int from, disabled;
    unsigned long key;
    int to;
  } cases[] = {
      {2, -1, XK_Down, 6}, {2, 6, XK_Down, 10}, {10, -1, XK_Down, 10}, {6, -1, XK_Up, 2},
      {0, -1, XK_Left, 0}, {3, -1, XK_Right, 4}, {11, -1, XK_Right, 11}, {5, 4, XK_Left, 3},
  };
  list.SetKeyFocus(0);
  for (const Case& c : cases) {
    for (int i = 0; i < 12; ++i) list.GetItem(i)->SetEnabled(i != c.disabled);
    Select(c.from);
    view.Key(c.key);
    EXPECT_EQ(list.GetFirstSelected(), c.to) << c.from << " key " << c.key;
  }
}

TEST_F(SkinnedListTest, ColumnFirstMovesDownTheColumns) {
  params.columnFirst = true;
  Make(12);
  list.SetKeyFocus(0);
  Select(1);
  view.Key(XK_Right);
  EXPECT_EQ(list.GetFirstSelected(), 4);
  view.Key(XK_Down);
  EXPECT_EQ(list.GetFirstSelected(), 5);
  Select(10);
  view.Key(XK_Right);
  EXPECT_EQ(list.GetFirstSelected(), 10);
}

TEST_F(SkinnedListTest, KeysWithoutSelectionAndReturn) {
  Make(4);
  log.describe = [](int code, void* data) {
    if (code != kGsvListUnhandledKey) return std::string();
    return "," + std::to_string(static_cast<GsvListKeyRecord*>(data)->virtualKey);
  };
  EXPECT_FALSE(list.DoKeyDown(13, 0, 0));
  EXPECT_EQ(log.entries.back(), "Notify(7,-1,13)");
  EXPECT_TRUE(list.DoKeyDown(31, 0, 0));
  EXPECT_EQ(list.GetFirstSelected(), 0);
  log.Take();
  EXPECT_TRUE(list.DoKeyDown(13, 0, 0));
  EXPECT_EQ(log.entries.back(), "Notify(2,0)");
  list.GetItem(0)->SetEnabled(false);
  log.Take();
  EXPECT_TRUE(list.DoKeyDown(13, 0, 0));
  for (const std::string& e : log.entries) EXPECT_NE(e, "Notify(2,0)");
  EXPECT_FALSE(list.DoKeyDown('a', 0, 0));
  EXPECT_EQ(log.entries.back(), "Notify(7,0,97)");
}

TEST_F(SkinnedListTest, CreateNeedsStripAndSize) {
  CMMPCtrlList other;
  EXPECT_FALSE(other.Create(nullptr, 1, 0));
  CListParams p = params;
  p.glyphStrip = nullptr;
  EXPECT_FALSE(other.Create(&p, 1, 0));
  p = params;
  p.w = 0;
  EXPECT_FALSE(other.Create(&p, 1, 0));
  Make(0);
  EXPECT_EQ(list.GlyphWidth(), 4);
  EXPECT_EQ(list.GlyphHeight(), 6);
  // int(10 x 0.5) - 6 / 2 - 1
  EXPECT_EQ(list.TextY(), 1);
  EXPECT_TRUE(list.OnRButtonDown(nullptr, 1, 1, 0));
}

}  // namespace
