#pragma once
#include <cstdint>
#include <vector>

#include "toolkit/GsvControl.h"

class CGsvBmp;
class CGsvWindow;
class XETabPage;
struct CGsvBitmapFont;

// The row of tabs above a stack of tab pages. The strip holds the pages (not owned: it never
// deletes one), places them directly under its row, and keeps exactly one of them current and
// visible while it is visible. A press on a tab selects it (SelectTab) and reports the index to
// the listener (OnControlValueChanged); the visible page changes at the strip's next Refresh,
// which the idle tick of the page holding the strip reaches through OnIdle. With paging the tabs
// show in groups of tabsPerGroup with two arrows.
//
// The tab bitmap holds every tab side by side in two rows: the selected look at y 0, the
// unselected look at y tabHeight. The pitch of the tabs is tabWidth + tabGap.
//
// Main thread only.

struct CTabControlParams {
  int32_t x = 0, y = 0;
  int32_t w = 0, h = 0;  // 0: from the metrics and the tab bitmap
  int32_t tabWidth = 55, tabHeight = 29, tabGap = 3, firstTabExtra = 0, lastTabExtra = 0;
  CGsvBmp* tabBitmap = nullptr;  // required
  CGsvBmp* background = nullptr;
  int32_t backgroundX = 0, backgroundY = 0;
  bool paging = false;
  int32_t tabsPerGroup = 1;  // with paging; below 1 counts as 1
  int32_t maxWidth = 0;      // 0: no limit
  // The arrows (left at (0, 0), right at (24, 0), each 24 x 24); null: "Switch_TabSw" from the
  // bitmap repository.
  CGsvBmp* pagingImage = nullptr;
  // The font of a single tab's name; null: "FontHelvB11_Shadow" from the font registry.
  const CGsvBitmapFont* nameFont = nullptr;
};

class CTabControl : public CGsvControl {
 public:
  static constexpr int kArrowSize = 24;
  static constexpr int kArrowInset = 4;
  // Room the left arrow takes before the tabs of a later group.
  static constexpr int kGroupShift = 32;
  // Presses below this control-local y name no tab.
  static constexpr int kTabHitHeight = 32;
  static constexpr uint32_t kNameColour = 0xFFE5E5E5;

  CTabControl() = default;
  ~CTabControl() override;

  // false without a tab bitmap, or with paging without the arrows' image. Enabled without
  // redraw, not dirty, created, hidden.
  bool Create(const CTabControlParams* params, int id, int tag);

  // The first page becomes current (shown when the strip is visible on a shown layer, or on no
  // layer yet; a page that holds the strip shows it when the page shows), later ones are hidden;
  // the page joins window's layer stack, the strip becomes its owner, and it is moved under the
  // tab row.
  void AddPage(CGsvWindow* window, XETabPage* page);
  // Out of the list when listed; in every case out of its window and without an owner. The
  // current index stays.
  void RemovePage(XETabPage* page);
  // The page at index, built first when it waits to be built (BuildTabPage); null beyond the pages.
  XETabPage* GetPage(int index) const;
  XETabPage* GetCurrentPage() const;
  // The pages as held, in order, none of them built by the asking.
  const std::vector<XETabPage*>& GetHeldPages() const { return pages_; }
  int GetPageCount() const { return static_cast<int>(pages_.size()); }
  int GetCurrentIndex() const { return current_; }
  int GetPreviousIndex() const { return previous_; }
  // Records the switch (the pages change at the next Refresh); nothing for a negative index,
  // the current one, or one beyond the pages.
  void SelectTab(int index, bool redraw = true);
  // Every page under the tab row again (after the holding layer moved).
  void LayoutPages();
  // The page under the tab row (a page built late takes its place there).
  void PlacePage(XETabPage* page, bool redraw);

  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  // The pages leave the strip one by one from the front, then the base's Destroy.
  void Destroy() override;
  void Draw(CGsvOffscreenContext* offscreen) override;
  void OnIdle() override { Refresh(); }
  // The base's refresh, then a pending switch: the previous page hidden and told, the current
  // one shown and told, both redrawn in full; only the current page stays shown.
  void Refresh() override;
  void Show(bool redraw) override;
  void Hide(bool redraw) override;
  virtual void ShowCurrentPage();
  virtual void HideAllPages();

  // The tabs shown: first .. end - 1.
  int FirstShownTab() const;
  int EndShownTab() const;
  int GroupCount() const;
  int GetGroup() const { return group_; }
  int GetPitch() const { return tabWidth_ + tabGap_; }
  int GetTabHeight() const { return tabHeight_; }
  // The tab a control-local press selects (arrows included), or -1; the group it moves to.
  int TabAt(int x, int y, int* group) const;

 private:
  CGsvRect LeftArrow() const;
  CGsvRect RightArrow() const;

  std::vector<XETabPage*> pages_;
  int32_t current_ = -1;
  int32_t previous_ = -1;
  int32_t tabWidth_ = 55, tabHeight_ = 29, tabGap_ = 3, firstTabExtra_ = 0, lastTabExtra_ = 0;
  CGsvBmp* tabBitmap_ = nullptr;
  CGsvBmp* background_ = nullptr;
  int32_t backgroundX_ = 0, backgroundY_ = 0;
  bool paging_ = false;
  int32_t tabsPerGroup_ = 1;
  int32_t group_ = 0;
  CGsvBmp* pagingImage_ = nullptr;
  const CGsvBitmapFont* nameFont_ = nullptr;
};
