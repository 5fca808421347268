// The list: items and their text, lines and scrolling, the selection requests of presses and
// releases, keyboard navigation, activation, context clicks, drag-out and the redraw.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/toolkit/ControlSupport.h"
#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvList.h"

namespace {

using namespace toolkit_test;

// These run left, up, right, down, while the character codes the key tests pass with them run left
// 28, right 29, up 30, down 31. Both must name the same arrow in a case.
constexpr int kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40;

// Turns the data pointer of a notification into journal text. The code alone decides which type
// the pointer is cast to, so a code must stay paired with its own record. An item request reads
// "Notify(0,1,#5)": code 0, value 1, item 5.
std::string Describe(int code, void* data) {
  switch (code) {
    case kGsvListSelectRequest:
    case kGsvListActivate:
      // A null item is written as ",null", so a request without an item shows up as a journal
      // mismatch instead of a crash.
      return data ? ",#" + std::to_string(static_cast<CGsvCtrlListItem*>(data)->GetIndex()) : ",null";
    case kGsvListDragOut: {
      const auto* r = static_cast<GsvListDragOutRecord*>(data);
      return ",[" + std::to_string(r->index) + " " + std::to_string(r->screenX) + " " + std::to_string(r->screenY) +
             " " + std::to_string(r->dx) + " " + std::to_string(r->dy) + "]";
    }
    case kGsvListContextClick: {
      const auto* p = static_cast<GsvListPoint*>(data);
      return ",(" + std::to_string(p->x) + " " + std::to_string(p->y) + ")";
    }
    case kGsvListUnhandledKey: {
      const auto* k = static_cast<GsvListKeyRecord*>(data);
      return ",[" + std::to_string(k->virtualKey) + " " + std::to_string(k->modifiers) + "]";
    }
    default:
      // Data on a code that has no format here gives ",?", so an unexpected payload breaks the
      // comparison too.
      return data ? ",?" : "";
  }
}

// A 4 x 3 list of 20 x 10 cells at (20, 30), row first unless a test changes the set-up.
class ListTest : public ControlFixture {
 protected:
  // Neither offset is zero and the two differ, so mixing up view and list coordinates, or x and y,
  // changes the expected numbers.
  static constexpr int kLeft = 20, kTop = 30;

  // Only prepares the configuration. The list itself is made by Make, so a test can still change
  // config between the two.
  void SetUp() override {
    ControlFixture::SetUp();
    glyphs = MakeStrip(4, 6, 128);
    config.columns = 4;
    config.rows = 3;
    config.strip = glyphs.get();
    config.glyphWidth = 4;
    config.glyphHeight = 6;
    log.describe = Describe;
  }
  // Creates the list from config as it stands, so changes to config belong before this call. It
  // must return void because ASSERT_TRUE leaves a function with a plain return.
  void Make(int items, int width = 80, int height = 30) {
    ASSERT_TRUE(list.Create(kLeft, kTop, width, height, config, 9, 0));
    Place(list);
    // Item i gets the text "i" and its index. The setter test counts on "i0", and the drawing test
    // finds the glyphs of "i5" and "i10".
    for (int i = 0; i < items; ++i) list.AddItem()->SetText(("i" + std::to_string(i)).c_str());
  }
  // The listener applies the selection requests, as a page does.
  void Apply() {
    // A value of 0 asks for deselection and any other value for selection. The other codes carry
    // different data or none, so the cast is made only after the code is checked.
    log.onNotify = [](CGsvControl*, int code, int value, void* data) {
      if (code == kGsvListSelectRequest) static_cast<CGsvCtrlListItem*>(data)->SetSelected(value != 0);
    };
  }
  // Sets the selection on the items directly, clearing all of them first. This sends no
  // notification, so the journal afterwards holds only what the press or key caused.
  void Select(std::initializer_list<int> indices) {
    for (int i = 0; i < list.GetItemCount(); ++i) list.GetItem(i)->SetSelected(false);
    for (int i : indices) list.GetItem(i)->SetSelected(true);
  }
  // Walks the items by index, so the result is in ascending order whatever order they were
  // selected in.
  std::vector<int> Selected() const {
    std::vector<int> out;
    for (int i = 0; i < list.GetItemCount(); ++i)
      if (list.GetItem(i)->IsSelected()) out.push_back(i);
    return out;
  }
  // The view point of slot (col, row).
  int X(int col) const { return kLeft + col * 20 + 5; }
  // Slot (1, 1) gives the view point (45, 45). Less the list's corner (20, 30) this is (25, 15),
  // the point the journal shows in "Clicked(25,15,0)".
  int Y(int row) const { return kTop + row * 10 + 5; }

  // config holds a plain pointer to this strip, so it is declared before the list: members are
  // destroyed in reverse order and the strip outlives the list.
  std::unique_ptr<CGsvBmp> glyphs;
  CGsvListConfig config;
  CGsvCtrlList list;
};

// --- items ---

TEST_F(ListTest, GetTextAlwaysTerminatesItsOutput) {
  Make(1);
  CGsvCtrlListItem* item = list.GetItem(0);
  item->SetText("hello");
  // len is the size of the buffer with its terminator. With 5 there is room for "hell" and the
  // zero, and with 1 for the zero alone.
  struct Case {
    int len;
    const char* expected;
  } cases[] = {{6, "hello"}, {5, "hell"}, {3, "he"}, {1, ""}};
  for (const Case& c : cases) {
    char out[16];
    // Fills the buffer with a marker so that a write past len can be seen: with len 3, "he" and
    // its zero use bytes 0 to 2 and byte 3 must still be 'X'.
    std::memset(out, 'X', sizeof out);
    EXPECT_EQ(item->GetText(out, c.len), out);
    EXPECT_STREQ(out, c.expected) << c.len;
    EXPECT_EQ(out[c.len], 'X');  // nothing written beyond len
  }
  char one[1];
  // A length of 0 leaves no room even for the terminator, so the result is null rather than an
  // empty string.
  EXPECT_EQ(item->GetText(one, 0), nullptr);
  EXPECT_EQ(item->GetText(nullptr, 10), nullptr);
  // Texts are cut at 256 characters.
  const std::string longText(300, 'k');
  item->SetText(longText.c_str());
  char out[400];
  item->GetText(out, sizeof out);
  EXPECT_EQ(std::strlen(out), 256u);
  item->SetText(nullptr);
  EXPECT_EQ(item->Text(), "");
}

TEST_F(ListTest, ItemSettersMarkThemDirtyOnlyWhenSomethingChanges) {
  Make(1);
  CGsvCtrlListItem* item = list.GetItem(0);
  // The steps run in order on one item and build on each other. The second SetText("x") changes
  // nothing only because the step before it stored "x", so moving a step can change its expected
  // flag.
  struct Step {
    const char* what;
    std::function<void()> change;
    bool dirty;
  } steps[] = {
      {"same text", [&] { item->SetText("i0"); }, false},
      {"new text", [&] { item->SetText("x"); }, true},
      {"same text beyond 256", [&] { item->SetText("x"); }, false},
      {"selected", [&] { item->SetSelected(true); }, true},
      {"selected again", [&] { item->SetSelected(true); }, false},
      {"disabled", [&] { item->SetEnabled(false); }, true},
      {"hidden", [&] { item->SetVisible(false); }, true},
      {"fill", [&] { item->SetFill(true); }, true},
      {"frame", [&] { item->SetFrame(true); }, true},
      {"data", [&] { item->SetData(7); }, false},
  };
  for (const Step& s : steps) {
    // Cleared before each step, so the flag shows this step's effect and not one left by an
    // earlier step.
    item->SetDirty(false);
    s.change();
    EXPECT_EQ(item->IsDirty(), s.dirty) << s.what;
  }
}

TEST_F(ListTest, ItemsCarryTheOwnersDataValueThroughRenumbering) {
  Make(3);
  EXPECT_EQ(list.GetItem(2)->GetData(), 0u);
  list.GetItem(2)->SetData(0xDEADBEEFu);
  list.GetItem(1)->SetData(42);
  // Old item 1 becomes 0 and old item 2 becomes 1. The values 42 and 0xDEADBEEF must move with
  // their items, not stay at their old indices.
  ASSERT_TRUE(list.RemoveItem(0));
  EXPECT_EQ(list.GetItem(1)->GetIndex(), 1);
  EXPECT_EQ(list.GetItem(1)->GetData(), 0xDEADBEEFu);
  EXPECT_EQ(list.GetItem(0)->GetData(), 42u);
  // The new item takes index 2, which the item with 0xDEADBEEF held before the removal, and must
  // still start with the value 0.
  EXPECT_EQ(list.AddItem()->GetData(), 0u);
}

TEST_F(ListTest, AddRemoveAndTheMaximumItemCount) {
  Make(0);
  // With a limit of 2 the third AddItem returns null and the count stays at 2.
  list.SetMaxItemCount(2);
  EXPECT_NE(list.AddItem(), nullptr);
  CGsvCtrlListItem* second = list.AddItem();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(list.AddItem(), nullptr);
  EXPECT_EQ(list.GetItemCount(), 2);
  EXPECT_TRUE(second->IsEnabled() && second->IsVisible() && !second->IsSelected() && second->Text().empty());
  EXPECT_EQ(second->GetIndex(), 1);
  EXPECT_FALSE(list.RemoveItem(2));
  EXPECT_FALSE(list.RemoveItem(-1));
  EXPECT_EQ(list.GetItem(2), nullptr);
  EXPECT_EQ(list.GetItem(-1), nullptr);
  // Adding items may have left the list dirty. Clearing the flag here makes the check after the
  // removal depend on RemoveItem alone.
  list.SetDirty(false);
  ASSERT_TRUE(list.RemoveItem(0));
  EXPECT_TRUE(list.IsDirty());
  // The pointer taken before the removal still names the same item. Only its index falls from 1 to
  // 0, and it becomes dirty because it now belongs in another slot.
  EXPECT_EQ(second->GetIndex(), 0);
  EXPECT_TRUE(second->IsDirty());
  list.RemoveAllItems();
  EXPECT_EQ(list.GetItemCount(), 0);
}

// --- lines and geometry ---

// The last line is always reachable: 9 items of 4 a line are 3 lines.
TEST_F(ListTest, TheLastPartlyFullLineCanBecomeTheTopLine) {
  config.rows = 1;  // one line in view
  struct Case {
    int items, lines;
  } cases[] = {{0, 0}, {1, 1}, {4, 1}, {8, 2}, {9, 3}, {10, 3}, {12, 3}, {13, 4}};
  for (const Case& c : cases) {
    CGsvCtrlList l;
    ASSERT_TRUE(l.Create(0, 0, 80, 10, config, 1, 0));
    for (int i = 0; i < c.items; ++i) l.AddItem();
    EXPECT_EQ(l.GetLineCount(), c.lines) << c.items;
    l.SetTopLine(100);
    EXPECT_EQ(l.GetTopLine(), std::max(c.lines - 1, 0)) << c.items;
  }
  Make(9, 80, 10);
  list.EnsureVisible(8, 0);
  EXPECT_EQ(list.GetTopLine(), 2);
  EXPECT_EQ(list.GetSlotOfIndex(8), 0);
  EXPECT_FALSE(list.IsOutOfView(8));
}

TEST_F(ListTest, EnsureVisibleScrollsTheLeastOrToThePage) {
  Make(24);
  struct Case {
    int top, index, mode, expected;
  } cases[] = {
      {0, 13, 1, 3},  // line 3: the page that starts at line 3
      {0, 5, 1, 0},   {0, 13, 0, 1},  // below the view: line 3 at the bottom
      {4, 5, 0, 1},   // above: line 1 at the top
      {1, 9, 0, 1},   // in view: unchanged
      {0, 23, 1, 3},
  };
  for (const Case& c : cases) {
    // Sets the starting line anew, since each case depends on where the view was before
    // EnsureVisible.
    list.SetTopLine(c.top);
    list.EnsureVisible(c.index, c.mode);
    EXPECT_EQ(list.GetTopLine(), c.expected) << c.index << " mode " << c.mode;
  }
}

TEST_F(ListTest, PointsNameSlotsAndSlotsNameItemsFromTheTopLine) {
  Make(20);
  int dx = 0, dy = 0;
  // The point is relative to the list: column 25 / 20 = 1, row 15 / 10 = 1, slot 1 * 4 + 1 = 5. dx
  // and dy are the cell's corner less the point: 20 - 25 and 10 - 15.
  EXPECT_EQ(list.GetSlotAtPoint(25, 15, &dx, &dy), 5);  // second cell of the second row
  EXPECT_EQ(dx, -5);
  EXPECT_EQ(dy, -5);
  EXPECT_EQ(list.GetIndexOfSlot(5), 5);
  list.SetTopLine(1);
  EXPECT_EQ(list.GetIndexOfSlot(5), 9);
  EXPECT_EQ(list.GetSlotOfIndex(9), 5);
  EXPECT_EQ(list.GetSlotOfIndex(3), -1);
  EXPECT_EQ(list.GetIndexOfSlot(11), 15);
  // Three lines are hidden, so slot 7 holds 3 * 4 + 7 = 19, the last item. The view still has
  // slots after it, but no items for them.
  list.SetTopLine(3);
  EXPECT_EQ(list.GetIndexOfSlot(7), 19);
  EXPECT_EQ(list.GetIndexOfSlot(8), -1);  // beyond the items
  // Beside the grid there is no slot.
  for (auto [x, y] : {std::pair{80, 5}, {-1, 5}, {5, 30}, {5, -1}}) EXPECT_EQ(list.GetSlotAtPoint(x, y, nullptr, nullptr), -1);
  // The origin includes the list's own position, unlike the points given to GetSlotAtPoint.
  EXPECT_EQ(list.GetCellOrigin(1, 2).x, kLeft + 20);
  EXPECT_EQ(list.GetCellOrigin(1, 2).y, kTop + 20);

  // Column first: items run down a column; a line is a column.
  CGsvListConfig columns = config;
  columns.columnFirst = 1;
  CGsvCtrlList c;
  ASSERT_TRUE(c.Create(0, 0, 80, 30, columns, 1, 0));
  EXPECT_EQ(c.GetSlotAtPoint(25, 15, nullptr, nullptr), 4);
  EXPECT_EQ(c.GetItemsPerLine(), 3);
  EXPECT_EQ(c.GetLinesPerView(), 4);
  EXPECT_EQ(c.GetCellOfSlot(4).x, 1);
  EXPECT_EQ(c.GetCellOfSlot(4).y, 1);
  EXPECT_EQ(c.LineOfIndex(7), 2);
}

// --- selection by the mouse ---

TEST_F(ListTest, APressRequestsTheSelectionAndTheListenerAppliesIt) {
  Make(20);
  Select({2});
  // Without a listener that applies them, the requests change nothing.
  Press(X(1), Y(1));
  // In order: deselect item 2, select item 5, then code 1 to close the group. The list only asks,
  // so item 2 stays selected until a listener acts.
  EXPECT_EQ(log.Take(), (Journal{"Clicked(25,15,0)", "Notify(0,0,#2)", "Notify(0,1,#5)", "Notify(1,0)"}));
  EXPECT_EQ(Selected(), (std::vector<int>{2}));
  Release(X(1), Y(1));
  EXPECT_EQ(log.Take(),
            (Journal{"ButtonUp(25,15,0)", "Notify(0,0,#2)", "Notify(0,1,#5)", "Notify(1,0)"}));
  EXPECT_FALSE(mouse->GetCapture());  // the list does not take the capture

  Apply();
  Click(X(1), Y(1));
  EXPECT_EQ(Selected(), (std::vector<int>{5}));
  log.Take();
  // A press on the selected item of a single selection requests nothing until the release.
  Press(X(1), Y(1));
  EXPECT_EQ(log.Take(), (Journal{"Clicked(25,15,0)"}));
  Release(X(1), Y(1));
  EXPECT_EQ(log.Take(), (Journal{"ButtonUp(25,15,0)", "Notify(0,0,#5)", "Notify(0,1,#5)", "Notify(1,0)"}));
}

TEST_F(ListTest, MultipleSelectionByPlainShiftAndCommandPresses) {
  // The list takes its configuration at creation, so this has to come before Make.
  config.multipleSelection = 1;
  Make(20);
  Apply();
  // A shift press asks for the range between the first selected item and the pressed one, leaving
  // out those already selected. With 3 selected, slot (3, 1) is item 7 and the requests are for 4
  // to 7. A range backwards from 6 to 4 is still asked for in ascending order.
  struct Case {
    const char* what;
    std::vector<int> before;
    int col, row;
    unsigned state;
    Journal onPress;
    Journal onRelease;
    std::vector<int> after;
  } cases[] = {
      {"a press on a selected item waits for the release", {2, 5}, 1, 1, 0, {}, {"Notify(0,0,#2)", "Notify(0,0,#5)",
        "Notify(0,1,#5)", "Notify(1,0)"}, {5}},
      {"shift from the first selected", {3}, 3, 1, ShiftMask,
       {"Notify(0,1,#4)", "Notify(0,1,#5)", "Notify(0,1,#6)", "Notify(0,1,#7)", "Notify(1,0)"}, {}, {3, 4, 5, 6, 7}},
      {"shift backwards", {6}, 0, 1, ShiftMask, {"Notify(0,1,#4)", "Notify(0,1,#5)", "Notify(1,0)"}, {}, {4, 5, 6}},
      {"shift with nothing selected starts at 0", {}, 1, 0, ShiftMask, {"Notify(0,1,#0)", "Notify(0,1,#1)", "Notify(1,0)"},
       {}, {0, 1}},
      {"command toggles on the release", {2}, 1, 1, ControlMask, {}, {"Notify(0,1,#5)", "Notify(1,0)"}, {2, 5}},
      {"command toggles off", {2, 5}, 1, 1, ControlMask, {}, {"Notify(0,0,#5)", "Notify(1,0)"}, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one list, so the selection left by the previous case has to go first.
    Select({});
    for (int i : c.before) list.GetItem(i)->SetSelected(true);
    Press(X(c.col), Y(c.row), c.state);
    Journal pressed = log.Take();
    // Every press and release logs its filter call first. Dropping that entry leaves the requests
    // alone, and needs the journal not to be empty.
    pressed.erase(pressed.begin());  // the filter
    EXPECT_EQ(pressed, c.onPress);
    Release(X(c.col), Y(c.row), c.state);
    Journal released = log.Take();
    released.erase(released.begin());
    EXPECT_EQ(released, c.onRelease);
    EXPECT_EQ(Selected(), c.after);
  }
}

TEST_F(ListTest, DisabledItemsAreNotSelectedAndHighlightNavigationRangesTakeOnlyFilledOnes) {
  config.multipleSelection = 1;
  config.highlightNavigation = 1;
  Make(20);
  Apply();
  // Slot (1, 1) is item 5. Once it is disabled, the press and release still reach the filter but
  // lead to no request.
  list.GetItem(5)->SetEnabled(false);
  Press(X(1), Y(1));
  Release(X(1), Y(1));
  EXPECT_EQ(log.Take(), (Journal{"Clicked(25,15,0)", "ButtonUp(25,15,0)"}));
  for (int i : {1, 3, 6}) list.GetItem(i)->SetFill(true);
  Select({0});
  // The press is on item 7, so the range is 0 to 7. Only 1, 3 and 6 are filled in it, and item 7
  // itself is left out because it is not.
  Click(X(3), Y(1), ShiftMask);  // 0 to 7, filled ones only (0 is selected already)
  EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 3, 6}));
}

TEST_F(ListTest, DoubleClickActivatesAndTheRightButtonSelectsAndAsksForTheContext) {
  Make(20);
  Apply();
  DoubleClick(X(1), Y(1));
  Journal j = log.Take();
  // The comparison looks at the last five entries only, because the first click of the pair logs
  // entries before them. This check keeps j.end() - 5 inside the journal.
  ASSERT_GE(j.size(), 5u);
  EXPECT_EQ(Journal(j.end() - 5, j.end()), (Journal{"Clicked(25,15,0)", "Notify(0,0,#5)", "Notify(0,1,#5)",
                                                    "Notify(2,5,#5)", "ButtonUp(25,15,0)"}));
  // No item under the point: not handled.
  EXPECT_FALSE(list.OnLButtonDblClk(mouse, 85, 25, 0));
  // x 85 is to the right of the 80 pixel wide grid, so there is no slot and the call returns
  // false.
  EXPECT_FALSE(list.OnRButtonDown(mouse, 85, 25, 0));
  log.Take();

  // A right press selects an unselected item alone; the context click comes on the release
  // (which the list reads from OnRButtonUp) or, with the flag, at the press.
  Wait(1000);
  // The point (45, 5) is in column 2 of row 0, which is item 2. Item 5 is still selected from the
  // double click and is deselected first.
  EXPECT_TRUE(list.OnRButtonDown(mouse, 45, 5, 0));
  EXPECT_EQ(log.Take(), (Journal{"RDown(45,5,0)", "Notify(0,0,#5)", "Notify(0,1,#2)", "Notify(1,0)"}));
  EXPECT_TRUE(list.OnRButtonUp(mouse, 45, 5, 0));
  // The value 2 is the item's index. The point is given in view coordinates: 45 + 20 and 5 + 30.
  EXPECT_EQ(log.Take(), (Journal{"RUp(45,5,0)", "Notify(6,2,(65 35))"}));
  CGsvListConfig onPress = config;
  onPress.contextOnPress = 1;
  CGsvCtrlList c;
  ASSERT_TRUE(c.Create(kLeft, kTop, 80, 30, onPress, 9, 0));
  c.SetListener(&log);
  c.AddItem();
  EXPECT_TRUE(c.OnRButtonDown(mouse, 5, 5, 0));
  // With the flag set, the context click follows the selection requests within the press. The
  // release then has nothing left to report and returns false.
  EXPECT_EQ(log.Take(), (Journal{"RDown(5,5,0)", "Notify(0,1,#0)", "Notify(1,0)", "Notify(6,0,(25 35))"}));
  EXPECT_FALSE(c.OnRButtonUp(mouse, 5, 5, 0));
  log.Take();
  // A press with the control modifier asks for the context too, and goes on.
  EXPECT_TRUE(list.OnLButtonDown(mouse, 65, 25, kGsvModControl));
  EXPECT_EQ(log.Take(), (Journal{"Clicked(65,25,8)", "Notify(6,11,(85 55))", "Notify(0,0,#2)", "Notify(0,1,#11)",
                                 "Notify(1,0)"}));
}

TEST_F(ListTest, DraggingFourPixelsFromAPressedItemReportsADragOut) {
  config.dragOut = 1;
  Make(20);
  Press(X(1), Y(1));
  log.Take();
  // Two pixels are below the distance of 4, so nothing is reported yet, but the press is kept for
  // the next move.
  DragTo(X(1) + 2, Y(1));
  EXPECT_EQ(log.Take(), Journal{});
  DragTo(X(1) + 4, Y(1));  // |dx| + |dy| = 4
  // The record holds the item, the screen point, and the cell's corner less the pointer. In the
  // list the pointer is at (29, 15), so the offsets are 20 - 29 = -9 and 10 - 15 = -5.
  EXPECT_EQ(log.Take(), (Journal{"Notify(5,5,[5 1049 545 -9 -5])"}));
  DragTo(X(1) + 10, Y(1));  // once only
  Release(X(1) + 10, Y(1));
  // The release then selects nothing.
  EXPECT_EQ(log.Take(), (Journal{"ButtonUp(35,15,0)"}));

  // Without drag-out the press is only forgotten.
  CGsvListConfig plain = config;
  plain.dragOut = 0;
  CGsvCtrlList other;
  ASSERT_TRUE(other.Create(0, 0, 80, 30, plain, 2, 0));
  other.AddItem();
  EXPECT_TRUE(other.OnLButtonDown(mouse, 5, 5, 0));
  // From 5 to 9 is the full 4 pixels, enough for a drag-out in the list above. With the option off
  // the move is reported as not handled.
  EXPECT_FALSE(other.OnMouseDrag(mouse, 9, 5, 0));
  EXPECT_TRUE(other.OnButtonUp(mouse, 9, 5, 0));
}

// --- keys ---

TEST_F(ListTest, ArrowKeysMoveTheSelectionReturnActivatesAndOtherKeysAreReported) {
  struct Case {
    const char* what;
    uint8_t columnFirst, highlight;
    std::vector<int> selected, filled, disabled;
    int ch, vk;
    bool handled;
    Journal heard;
  } cases[] = {
      {"nothing selected, down", 0, 0, {}, {}, {}, 31, kVkDown, true, {"Notify(0,1,#0)", "Notify(1,0)"}},
      {"nothing selected, a letter", 0, 0, {}, {}, {}, 'a', 0, false, {"Notify(7,-1,[0 0])"}},
      {"nothing selected, return", 0, 0, {}, {}, {}, 13, 0, false, {"Notify(7,-1,[0 0])"}},
      {"right", 0, 0, {5}, {}, {}, 29, kVkRight, true, {"Notify(0,0,#5)", "Notify(0,1,#6)", "Notify(1,0)"}},
      {"left", 0, 0, {5}, {}, {}, 28, kVkLeft, true, {"Notify(0,0,#5)", "Notify(0,1,#4)", "Notify(1,0)"}},
      {"up a row", 0, 0, {5}, {}, {}, 30, kVkUp, true, {"Notify(0,0,#5)", "Notify(0,1,#1)", "Notify(1,0)"}},
      {"down a row, out of view", 0, 0, {9}, {}, {}, 31, kVkDown, true,
       {"Notify(0,0,#9)", "Notify(0,1,#13)", "Notify(4,13)", "Notify(1,0)"}},
      {"down on the last row stays", 0, 0, {17}, {}, {}, 31, kVkDown, true,
       {"Notify(0,0,#17)", "Notify(0,1,#17)", "Notify(4,17)", "Notify(1,0)"}},
      {"left at the first stays", 0, 0, {0}, {}, {}, 28, kVkLeft, true,
       {"Notify(0,0,#0)", "Notify(0,1,#0)", "Notify(1,0)"}},
      {"right over a disabled item", 0, 0, {5}, {}, {6}, 29, kVkRight, true,
       {"Notify(0,0,#5)", "Notify(0,1,#7)", "Notify(1,0)"}},
      {"return", 0, 0, {4}, {}, {}, 13, 0, true, {"Notify(2,4,#4)"}},
      {"keypad enter", 0, 0, {4}, {}, {}, 13, 13, true, {"Notify(2,4,#4)"}},
      {"return on a disabled item", 0, 0, {4}, {}, {4}, 13, 0, true, {}},
      {"a letter", 0, 0, {4}, {}, {}, 'x', 0, false, {"Notify(7,4,[0 0])"}},
      {"column first: down", 1, 0, {4}, {}, {}, 31, kVkDown, true, {"Notify(0,0,#4)", "Notify(0,1,#5)", "Notify(1,0)"}},
      {"column first: right", 1, 0, {4}, {}, {}, 29, kVkRight, true,
       {"Notify(0,0,#4)", "Notify(0,1,#7)", "Notify(1,0)"}},
      {"highlight: up to the previous filled", 0, 1, {5}, {2, 5, 9}, {}, 30, kVkUp, true,
       {"Notify(0,0,#5)", "Notify(0,1,#2)", "Notify(1,0)"}},
      {"highlight: down to the next filled", 0, 1, {5}, {2, 5, 9}, {}, 31, kVkDown, true,
       {"Notify(0,0,#5)", "Notify(0,1,#9)", "Notify(1,0)"}},
      {"highlight: none further down", 0, 1, {9}, {2, 5, 9}, {}, 31, kVkDown, true, {}},
      {"highlight: left is not ours", 0, 1, {5}, {2, 5, 9}, {}, 28, kVkLeft, false, {"Notify(7,5,[37 0])"}},
      {"highlight: nothing selected, down", 0, 1, {}, {2, 5, 9}, {}, 31, kVkDown, true,
       {"Notify(0,1,#2)", "Notify(1,0)"}},
      {"highlight: nothing selected, right", 0, 1, {}, {2, 5, 9}, {}, 29, kVkRight, false, {"Notify(7,-1,[39 0])"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Works on a copy, so the flags of one case do not reach the next.
    CGsvListConfig cfg = config;
    cfg.columnFirst = c.columnFirst;
    cfg.highlightNavigation = c.highlight;
    CGsvCtrlList l;
    ASSERT_TRUE(l.Create(kLeft, kTop, 80, 30, cfg, 1, 0));
    // No hook applies the requests here, so the selection set up below stays as it is and the
    // journal shows just what one key asks for.
    l.SetListener(&log);
    for (int i = 0; i < 20; ++i) l.AddItem();
    for (int i : c.selected) l.GetItem(i)->SetSelected(true);
    for (int i : c.filled) l.GetItem(i)->SetFill(true);
    for (int i : c.disabled) l.GetItem(i)->SetEnabled(false);
    EXPECT_EQ(l.MoveSelectionByKey(c.ch, c.vk, 0), c.handled);
    EXPECT_EQ(log.Take(), c.heard);
  }
}

TEST_F(ListTest, KeysReachTheListThroughTheKeyFocus) {
  Make(20);
  // The second key starts from the selection the first one made, so the requests must be applied:
  // right goes from 1 to 2, then down goes 2 + 4 = 6.
  Apply();
  list.SetTakesFocusOnClick(true);
  list.SetKeyFocus(0);
  Select({1});
  view.Key(XK_Right);
  view.Key(XK_Down);
  EXPECT_EQ(Selected(), (std::vector<int>{6}));
  log.Take();
  view.Key(XK_Return);
  EXPECT_EQ(log.Take(), (Journal{"Notify(2,6,#6)"}));
}

// --- drawing ---

TEST_F(ListTest, FewDirtyItemsRedrawCellByCellAndManyTheWholeList) {
  auto background = MakeBitmap(200, 200, 0xFF102030);
  config.background = background.get();
  config.backgroundX = kLeft;
  config.backgroundY = kTop;
  // The margins leave 18 by 8 pixels of content in a 20 by 10 cell, starting at (1, 1). The pixel
  // positions below are built from this.
  config.marginX = 1;
  config.marginY = 1;
  config.selectedFillColour = 0xFFE0E0E0;
  config.textY = 2;
  Make(12);
  // Drops the rectangles left by the set-up. The list mode then keeps one rectangle for each
  // redrawn area, so their number tells a cell redraw from a whole one.
  window.FlushDirtyRects();
  window.SetDirtyRectMode(CGsvWindow::kDirtyList);
  list.Update(true, false);
  EXPECT_FALSE(list.IsPartialRedraw());
  ASSERT_EQ(window.GetDirtyList().size(), 1u);
  EXPECT_EQ(window.GetDirtyList()[0].left, kLeft);
  EXPECT_EQ(window.GetDirtyList()[0].right, kLeft + 80);
  window.FlushDirtyRects();
  // The text "i5", centred in the 18 pixels of cell 5's content: (18 - 8) / 2 from x 1.
  EXPECT_EQ(FrameOf(LayerPixel(kLeft + 20 + 1 + 5, kTop + 10 + 1 + 2)), 'i');
  // Glyphs are 4 pixels wide, so the second one starts at 5 + 4 = 9 from the content's left edge.
  EXPECT_EQ(FrameOf(LayerPixel(kLeft + 20 + 1 + 9, kTop + 10 + 1 + 2)), '5');
  EXPECT_TRUE(NearPixel(LayerPixel(kLeft + 20 + 2, kTop + 10 + 2), 0xFF102030, 1));

  // Two items change: only their cells.
  list.GetItem(5)->SetSelected(true);
  list.GetItem(6)->SetText("z");
  list.SetDirty(true);
  list.Update(false, false);
  EXPECT_TRUE(list.IsPartialRedraw());
  // One rectangle for each changed cell. The cells of items 5 and 6 touch, yet their rectangles
  // are not joined.
  ASSERT_EQ(window.GetDirtyList().size(), 2u);
  EXPECT_EQ(window.GetDirtyList()[0].left, kLeft + 20);
  EXPECT_EQ(window.GetDirtyList()[0].top, kTop + 10);
  EXPECT_EQ(window.GetDirtyList()[0].right, kLeft + 40);
  EXPECT_EQ(Hex(LayerPixel(kLeft + 20 + 2, kTop + 10 + 2)), "FFE0E0E0");  // selected fill
  EXPECT_TRUE(NearPixel(LayerPixel(kLeft + 20, kTop + 10), 0xFF102030, 1));  // the margin stays
  window.FlushDirtyRects();

  // Deselected again, the cell shows the background where the fill was.
  list.GetItem(5)->SetSelected(false);
  list.SetDirty(true);
  list.Update(false, false);
  EXPECT_TRUE(NearPixel(LayerPixel(kLeft + 20 + 2, kTop + 10 + 2), 0xFF102030, 1));
  window.FlushDirtyRects();

  // Removing two items: their slots are cleared once; five dirty items redraw the whole list.
  list.RemoveItem(11);
  list.RemoveItem(10);
  // No SetDirty call is needed before this Update, because a removal marks the list dirty itself.
  list.Update(false, false);
  // This pixel is at (8, 3) in the cell of slot 10. The text "i10" was 12 pixels wide and began at
  // 1 + (18 - 12) / 2 = 4, so the point lay inside its second glyph.
  EXPECT_TRUE(NearPixel(LayerPixel(kLeft + 40 + 8, kTop + 20 + 3), 0xFF102030, 1));
  EXPECT_EQ(window.GetDirtyList().size(), 2u);
  window.FlushDirtyRects();
  for (int i = 0; i < 5; ++i) list.GetItem(i)->SetText("q");
  list.SetDirty(true);
  list.Update(false, false);
  EXPECT_FALSE(list.IsPartialRedraw());
  EXPECT_EQ(window.GetDirtyList().size(), 1u);
}

TEST_F(ListTest, WithoutABackgroundACellIsReplacedSoNoHighlightStaysBehind) {
  config.selectedFillColour = 0xFF00FF00;
  // The alpha is about one half with red at full strength. Multiplied by its alpha the colour
  // would be near 0x80800000, so the check below can tell the two forms apart.
  config.fillColour = 0x80FF0000;
  config.frameColour = 0xFF0000FF;
  Make(4);
  list.GetItem(0)->SetSelected(true);
  list.GetItem(1)->SetFill(true);
  list.GetItem(2)->SetFrame(true);
  list.GetItem(3)->SetVisible(false);
  list.Update(true, false);
  EXPECT_EQ(Hex(LayerPixel(kLeft + 1, kTop + 1)), "FF00FF00");
  EXPECT_TRUE(NearPixel(LayerPixel(kLeft + 20 + 1, kTop + 1), 0x80FF0000, 1));  // straight alpha kept
  // With no margin set, the frame starts at the cell's corner pixel. One pixel further in, the
  // cell must still be transparent.
  EXPECT_EQ(Hex(LayerPixel(kLeft + 40, kTop)), "FF0000FF");
  EXPECT_EQ(LayerPixel(kLeft + 41, kTop + 1) >> 24, 0u);
  EXPECT_EQ(LayerPixel(kLeft + 61, kTop + 1), 0u);  // a hidden item shows nothing
  list.GetItem(0)->SetSelected(false);
  list.SetDirty(true);
  list.Update(false, false);
  // The cell has to be overwritten with transparent pixels. Blending a transparent cell over the
  // old one would leave the green fill standing.
  EXPECT_EQ(LayerPixel(kLeft + 1, kTop + 1), 0u);
}

}  // namespace
