#pragma once
#include <cstdint>
#include <vector>

#include "toolkit/GsvList.h"

class CGsvBmp;
struct CGsvBitmapFont;

// The browsers' skinned list: a CGsvCtrlList laid out as a grid of cells with its own item look
// (fills, frames, a proportional or fixed-cell text), its own arrow-key navigation by character
// codes, and a redraw of one cell on its own (UpdateSlot). Every cell, however it is redrawn,
// is drawn over its own area of the background first, so a cell redrawn on its own looks as in
// a full redraw.
//
// Selections and keys reach the listener through CGsvCtrlList::Notify: the list asks, the
// listener applies. Threads as CGsvCtrlList (every operation under the UI lock).

struct CListParams {
  int32_t x = 0, y = 0, w = 0, h = 0;
  int32_t backgroundX = 0, backgroundY = 0;
  CGsvBmp* background = nullptr;
  CGsvBmp* glyphStrip = nullptr;     // required
  CGsvBmp* selectedStrip = nullptr;  // null: glyphStrip
  CGsvBmp* disabledStrip = nullptr;  // null: glyphStrip
  int32_t glyphW = 0, glyphH = 0;    // 0: the strip's width, its height / 128
  int32_t maxItems = 0;              // 0: no limit
  int32_t columns = 1, rows = 1;
  int32_t insetX = 0, insetY = 0;
  int32_t textX = 0;  // 0: centred
  int32_t textY = 0;  // 0: int(cell height x 0.5) - glyphH / 2 - insetY
  bool columnFirst = false;
  // Further behaviour of CGsvCtrlList (0 from the factory).
  uint8_t multipleSelection = 0;
  uint8_t dragOut = 0;
  uint8_t showIcons = 0;
  uint8_t highlightNavigation = 0;
  uint8_t contextOnPress = 0;
  uint32_t selectedColour = 0;
  uint32_t fillColour = 0;
  uint32_t frameColour = 0;
  bool proportional = false;
  const CGsvBitmapFont* font = nullptr;
  uint32_t textColour = 0xFFFFFFFF;
};

class CMMPCtrlList : public CGsvCtrlList {
 public:
  CMMPCtrlList() = default;
  ~CMMPCtrlList() override;

  // false for a null record, one without glyphStrip, or w or h not above 0 (also for fewer than
  // one column or row). Range 0 .. maxItems; dirty, enabled, created, hidden.
  bool Create(const CListParams* params, int id, int tag);

  // The first selected item, or null.
  CGsvCtrlListItem* GetSelectedItem() const;
  // Draws one slot straight into the layer when visible and (force or dirty); a hidden list
  // with a pending erase erases instead.
  virtual void UpdateSlot(int slot, bool force, bool now);
  void Update(bool force, bool now) override;

  // CGsvCtrlList's press, then the key focus (part 0) unless already held as part 0.
  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  // The capture released; OnControlButtonUp (true ends it); a press that toggles on release
  // toggles the item under the point. Always true.
  bool OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  // Swallowed.
  bool OnRButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  void Draw(CGsvOffscreenContext* offscreen) override;
  void Erase(CGsvOffscreenContext* offscreen) override;
  // Character codes: 13 return, 28 left, 29 right, 30 up, 31 down. Other keys are reported with
  // Notify(7, first selected or -1, {character, 0}) and answer false.
  bool DoKeyDown(int ch, int virtualKey, uint32_t modifiers) override;

  const CListParams& GetParams() const { return params_; }
  bool IsSingleSlot() const { return singleSlot_; }
  int GlyphWidth() const { return glyphW_; }
  int GlyphHeight() const { return glyphH_; }
  int TextY() const { return textY_; }

 protected:
  void DrawItems(CGsvOffscreenContext* offscreen, bool force) override;
  void DrawItem(CGsvOffscreenContext* offscreen, int index, bool force) override;
  void ClearSlot(CGsvOffscreenContext* offscreen, int slot) override;
  void DrawItemContent(CGsvOffscreenContext* cell, const CGsvCtrlListItem* item, int width, int height) override;
  virtual void DrawSlotNow(CGsvOffscreenContext* offscreen, int slot, bool now);
  virtual void DrawSlot(CGsvOffscreenContext* offscreen, int slot, bool force);

 private:
  // The cell of a slot in layer coordinates.
  CGsvRect SlotCell(int slot) const;
  // The index one key move from b, or b when there is none.
  int KeyTarget(int b, int ch) const;

  CListParams params_;
  int32_t glyphW_ = 0, glyphH_ = 0, textY_ = 0;
  std::vector<uint8_t> drawn_;
  bool singleSlot_ = false;
  bool immediate_ = false;
};
