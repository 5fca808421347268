#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/GsvSwitches.h"

// The dropdown list: a skinned box that shows the current choice of a parameter and, on a press,
// pops up a menu of all choices (CGsvPopupMenu). Its value is min + the index of the shown item;
// kNoSelection (the initial value) shows nothing. A choice from the menu sets the value and is
// reported with OnControlValueChanged(list, value). The space bar does not operate it; a press
// takes the key focus.
//
// Item enables: SetItemEnables(flags, count) keeps the caller's array of count bytes (not
// copied: the caller keeps it alive and may change it, each popup reads it again); item i < count
// is enabled exactly when flags[i] is not 0, items from count on stay enabled. count is a number
// of bytes, never a last index, so nothing is read beyond the array.
//
// Main thread only.

struct CDropdownListParams : CGsvTextSwitchParams {
  int32_t rightInset = 10;  // pixels kept free right of the text (the arrow)
};

class XEDropdownList : public CGsvCtrlTextSwitch {
 public:
  static constexpr int32_t kNoSelection = static_cast<int32_t>(0x80000000u);

  struct Item {
    std::string menuText;
    std::string displayText;
  };

  XEDropdownList() = default;
  ~XEDropdownList() override;

  // The text switch's Create (false for a null record or one without a skin), then no items, no
  // enable flags, no selection, a press takes the key focus, no space bar.
  bool Create(const CDropdownListParams* params, int id, int tag);

  // Appends {menuText, displayText or menuText}; min 0, max count - 1.
  void AddItemWithDisplayText(const char* menuText, const char* displayText, bool redraw);
  void AddItem(const char* text, bool redraw) { AddItemWithDisplayText(text, nullptr, redraw); }
  // Value -1; min and max stay.
  void RemoveAllItems();
  // The menu text of item index (from 0, not from min); "" and false outside the items.
  bool GetItemText(std::string* out, int index) const;
  void SetItemEnables(const char* flags, int count);
  // Whether the menu offers item index as choosable (the enable rule above).
  bool IsItemEnabled(int index) const;

  // Pops the menu up under the control's bottom-left corner; always true.
  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  void Draw(CGsvOffscreenContext* offscreen) override;
  // Stored as it comes when it names an item (value - min in 0 .. count - 1), else kNoSelection.
  void SetValue(int value, bool redraw) override;
  // The number of items (the stored maximum is count - 1).
  int GetMax() const override { return static_cast<int>(items_.size()); }
  void DrawText(CGsvOffscreenContext* offscreen) override;

  int GetItemCount() const { return static_cast<int>(items_.size()); }
  int GetStoredMax() const { return CGsvControl::GetMax(); }
  int GetRightInset() const { return rightInset_; }
  const char* GetEnableFlags() const { return enableFlags_; }
  int GetEnableCount() const { return enableCount_; }
  // The text drawn for the current value: the held text when there is one, else the value's
  // display text; non-printable characters as blanks; empty when the value names no item.
  std::string ShownText() const;
  // A text drawn instead of the value's item: the parameter holds a value that no item names
  // (the value stands at the nearest item). Empty: none. The menu then checks no item; a choice
  // from it drops the held text.
  void SetHeldText(const std::string& text);

 private:
  std::vector<Item> items_;
  std::string heldText_;
  const char* enableFlags_ = nullptr;
  int32_t enableCount_ = 0;
  int32_t rightInset_ = 10;
  // What the text switch keeps to itself.
  CGsvBmp* skin_ = nullptr;
  CGsvBmp* background_ = nullptr;
  int32_t backgroundX_ = 0, backgroundY_ = 0;
  bool hasDisabledImage_ = false;
  int32_t disabledImage_ = 0;
  const CGsvBitmapFont* font_ = nullptr;
  int32_t hAlign_ = 0, hMargin_ = 0, vAlign_ = 1, vOffset_ = 0;
};
