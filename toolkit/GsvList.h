#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/GsvControl.h"

class CGsvBmp;
class CGsvCtrlList;

// One row of a CGsvCtrlList, owned by the list (made by AddItem, deleted by RemoveItem). Its
// setters mark it dirty only when something changed; none redraws the list or notifies anyone.
// The setters, GetText and the data value take the UI lock.
class CGsvCtrlListItem {
 public:
  static constexpr int kMaxText = 256;

  // Replaces the text when it differs in its first 256 characters; the copy is cut at 256. A
  // null text counts as empty.
  void SetText(const char* text);
  // Copies at most min(len - 1, 256) characters and always terminates; returns out. Null for a
  // null out or a len below 1.
  char* GetText(char* out, int len) const;
  const std::string& Text() const { return text_; }
  void SetEnabled(bool enabled);
  void SetVisible(bool visible);
  void SetSelected(bool selected);
  void SetIcon(CGsvBmp* icon);
  // Draw the cell's content area filled, respectively framed; the fill also marks a stop for
  // keyboard navigation in the highlight-navigation mode.
  void SetFill(bool fill);
  void SetFrame(bool frame);
  void SetDirty(bool dirty);
  // A 32-bit value of the owner's, 0 when the item is made; the list never reads it.
  void SetData(uint32_t data);
  uint32_t GetData() const;

  bool IsEnabled() const { return enabled_; }
  bool IsVisible() const { return visible_; }
  bool IsSelected() const { return selected_; }
  bool IsDirty() const { return dirty_; }
  bool HasFill() const { return fill_; }
  bool HasFrame() const { return frame_; }
  CGsvBmp* GetIcon() const { return icon_; }
  int GetIndex() const { return index_; }

 private:
  friend class CGsvCtrlList;
  CGsvCtrlListItem() = default;

  bool enabled_ = true;
  bool visible_ = true;
  std::string text_;
  bool selected_ = false;
  CGsvBmp* icon_ = nullptr;
  bool dirty_ = true;
  int32_t index_ = 0;
  bool fill_ = false;
  bool frame_ = false;
  uint32_t data_ = 0;
};

// How a list looks and behaves; set by the class that creates it.
struct CGsvListConfig {
  int32_t columns = 1, rows = 1;  // both at least 1
  // 0: items run along a row first (a line is a row); 1: down a column first (a line is a column).
  uint8_t columnFirst = 0;
  uint8_t multipleSelection = 0;
  uint8_t dragOut = 0;
  uint8_t showIcons = 0;
  // Up and down go to the items with the fill flag only.
  uint8_t highlightNavigation = 0;
  // The context click on the right press (else on the right release).
  uint8_t contextOnPress = 0;
  // The fixed-cell font: normal, selected and disabled glyph strips (the last two may be null).
  CGsvBmp* strip = nullptr;
  CGsvBmp* selectedStrip = nullptr;
  CGsvBmp* disabledStrip = nullptr;
  int32_t glyphWidth = 0, glyphHeight = 0;
  // The content area of a cell is inset by the margins.
  int32_t marginX = 0, marginY = 0;
  int32_t textX = 0;  // 0: centred
  int32_t textY = 0;
  uint32_t selectedFillColour = 0, fillColour = 0, frameColour = 0;
  CGsvBmp* background = nullptr;
  int32_t backgroundX = 0, backgroundY = 0;
  // Invalidations reach the window at once.
  uint8_t immediate = 0;
};

// Notification codes of OnControlNotify(list, code, value, data).
enum GsvListNotify : int {
  kGsvListSelectRequest = 0,      // value 1 select, 0 deselect; data the item
  kGsvListSelectionChanged = 1,   // value 0, data null
  kGsvListActivate = 2,           // value index, data the item
  kGsvListMovedOutOfView = 4,     // value index, data null
  kGsvListDragOut = 5,            // value pressed index, data GsvListDragOutRecord
  kGsvListContextClick = 6,       // value index or -1, data GsvListPoint (layer coordinates)
  kGsvListUnhandledKey = 7,       // value first selected or -1, data GsvListKeyRecord
};

struct GsvListDragOutRecord {
  int32_t index, screenX, screenY, dx, dy;
};
struct GsvListPoint {
  int32_t x, y;
};
struct GsvListKeyRecord {
  int32_t virtualKey, modifiers;
};

// A list of items in a fixed grid of cells (columns x rows), scrolled by whole lines, with single
// or multiple selection by mouse and arrow keys, activation by a double-click or return, a
// context click and a drag-out report. The list never decides what a selection means: it sends
// selection requests (code 0) and reports to its listener, which applies them to the items.
//
// A cell is a slot 0 .. items per page - 1; the slot's item is slot + top line x items per line.
// Each visible item is drawn into a cell-sized offscreen and copied into the layer.
//
// Threads: every operation of the list and of its items takes the UI lock, so items may be made,
// changed and removed on another thread while the main thread draws; the inline getters of an
// item read without it (call them on the main thread or under CGsvUiLock). The mouse, key and
// drawing handlers run on the main thread. Listener calls are made while the lock is held and
// may call back into the list.
class CGsvCtrlList : public CGsvControl {
 public:
  CGsvCtrlList();
  ~CGsvCtrlList() override;

  // false for a configuration with fewer than one column or row. The rectangle, the cell sizes
  // (width / columns, height / rows), id and tag; enabled and created, still hidden.
  bool Create(int x, int y, int width, int height, const CGsvListConfig& config, int id, int tag);
  const CGsvListConfig& GetConfig() const { return config_; }

  // Null when the maximum item count is reached or no room can be made.
  CGsvCtrlListItem* AddItem();
  CGsvCtrlListItem* GetItem(int index) const;
  bool RemoveItem(int index);
  void RemoveAllItems();
  int GetItemCount() const;
  // 0: no maximum.
  void SetMaxItemCount(int count) { maxItems_ = count; }

  int GetItemsPerLine() const;
  int GetLinesPerView() const;
  int GetItemsPerPage() const;
  // The lines the items fill, the last one partly full included.
  int GetLineCount() const;
  virtual int LineOfIndex(int index) const;
  // Clamped to 0 .. lines - 1; a change marks every item and the list dirty.
  void SetTopLine(int line);
  int GetTopLine() const { return topLine_; }
  // mode 0: the least scroll that shows the index; 1: the start of its page.
  void EnsureVisible(int index, int mode);
  bool IsOutOfView(int index) const;
  int GetFirstSelected() const;
  // Selection requests (code 0) for index: 0 it alone, 1 add it, 2 toggle it. Nothing for an
  // index outside the list or a disabled item.
  void SelectItem(int index, int mode);
  void NotifySelectionChanged();
  bool Notify(int code, int value, void* data);

  // Geometry; cell origins are in layer coordinates, points given to GetSlotAtPoint local.
  virtual CGsvPoint GetCellOrigin(int col, int row) const;
  virtual CGsvPoint GetCellOfSlot(int slot) const;
  virtual CGsvPoint GetSlotOrigin(int slot) const;
  // -1 outside the list's cells; dx, dy (optional) the cell's left and top minus the point.
  virtual int GetSlotAtPoint(int x, int y, int* dx, int* dy) const;
  virtual int GetIndexOfSlot(int slot) const;
  virtual int GetSlotOfIndex(int index) const;

  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnRButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnRButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnCaptureLost(CGsvMouse* mouse) override;
  void Destroy() override;
  void Draw(CGsvOffscreenContext* offscreen) override;
  void Erase(CGsvOffscreenContext* offscreen) override;
  void Update(bool force, bool now) override;
  // Under the UI lock, as the item operations that mark the list.
  void SetDirty(bool dirty) override;
  bool IsDirty() const override;
  bool OnDragEnter(CGsvDropTarget*, CGsvDragInfo*, int, int, uint32_t, int*) override;
  bool OnDragOver(CGsvDropTarget*, CGsvDragInfo*, int, int, uint32_t, int*) override;
  bool OnDragLeave(CGsvDropTarget*) override;
  bool OnDrop(CGsvDropTarget*, CGsvDragInfo*, int, int, uint32_t, int*) override;
  // Keys while the list holds the key focus.
  bool DoKeyDown(int ch, int virtualKey, uint32_t modifiers) override;

  // The selection moved by a key (virtual keys 37-40, return); false for a key the list does not
  // handle (reported with code 7).
  virtual bool MoveSelectionByKey(int ch, int virtualKey, uint32_t modifiers);
  bool IsPartialRedraw() const { return partial_; }

 protected:
  virtual void DrawItems(CGsvOffscreenContext* offscreen, bool force);
  virtual void DrawItem(CGsvOffscreenContext* offscreen, int index, bool force);
  virtual void ClearSlot(CGsvOffscreenContext* offscreen, int slot);
  virtual void DrawItemContent(CGsvOffscreenContext* cell, const CGsvCtrlListItem* item, int width, int height);
  // The press being held, for lists with a release of their own: whether its release toggles the
  // item (a command press in a multiple selection), and forgetting it.
  bool PressTogglesOnRelease() const { return press_.action == kToggleOnRelease; }
  void ForgetPress() { press_ = Press{}; }

 private:
  struct Press {
    int action = 0;  // 0 none, 1 select on release, 2 toggle on release, 3 range done
    int index = -1;
    bool dragPending = false;
    CGsvPoint point;
  };
  enum PressAction { kNone = 0, kSelectOnRelease = 1, kToggleOnRelease = 2, kRangeDone = 3 };

  int IndexAtPoint(int x, int y) const;
  bool IsEnabledItem(int index) const;
  // The cell of a slot in the list's own coordinates.
  CGsvRect CellRect(int slot) const;
  void ContextClick(int index, int x, int y);
  // The next item from f by delta, skipping disabled ones; f when none is left in range.
  int Step(int f, int delta) const;
  // Highlight navigation: the nearest item with the fill flag from f in direction (+1, -1), or -1.
  int NextFilled(int f, int direction) const;
  void Renumber(int from);

  std::vector<std::unique_ptr<CGsvCtrlListItem>> items_;
  int maxItems_ = 0;
  std::vector<uint8_t> cellShown_;
  int topLine_ = 0;
  float cellWidth_ = 0, cellHeight_ = 0;
  Press press_;
  CGsvListConfig config_;
  bool partial_ = false;
  bool immediate_ = false;
};
