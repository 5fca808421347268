/*
 * Shows a strip of tabs cut from one bitmap and switches between pages that each have a window
 * layer of their own. Switching takes two steps: SelectTab records the old and new index, and the
 * next Refresh hides one page, shows the other and calls their hooks. A previous_ of -1 means that
 * no switch is pending. With paging on, the tabs are shown in groups, and hit testing and drawing
 * share the same group bounds and arrow rectangles. The pages' layers follow the strip's
 * visibility.
 */
#include "controls/CTabControl.h"

#include <algorithm>

#include "controls/XETabPage.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/FontRegistry.h"
#include "toolkit/GsvBitmapFont.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvOffscreenContext.h"
#include "toolkit/GsvWindow.h"
#include "toolkit/GsvWindowLayer.h"

namespace {

bool Inside(const CGsvRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

CTabControl::~CTabControl() {
  if (IsCreated()) Destroy();
}

bool CTabControl::Create(const CTabControlParams* p, int id, int tag) {
  // Everything that can fail is checked before the first field is assigned, so a refused call
  // leaves the control as it was.
  if (!p || !p->tabBitmap) return false;
  CGsvBmp* arrows = nullptr;
  if (p->paging) {
    arrows = p->pagingImage;
    if (!arrows)
      if (CBitmapRepository* repository = CBitmapRepository::GetInstance())
        arrows = repository->GetBitmap("Switch_TabSw");
    if (!arrows) return false;
  }
  tabWidth_ = p->tabWidth;
  tabHeight_ = p->tabHeight;
  tabGap_ = p->tabGap;
  firstTabExtra_ = p->firstTabExtra;
  lastTabExtra_ = p->lastTabExtra;
  tabBitmap_ = p->tabBitmap;
  background_ = p->background;
  backgroundX_ = p->backgroundX;
  backgroundY_ = p->backgroundY;
  paging_ = p->paging;
  // At least 1, because SelectTab and GroupCount divide by it.
  tabsPerGroup_ = p->paging ? std::max(p->tabsPerGroup, 1) : 1;
  group_ = 0;
  pagingImage_ = arrows;
  nameFont_ = p->nameFont;
  if (!nameFont_)
    if (CFontRegistry* fonts = CFontRegistry::GetInstance()) nameFont_ = fonts->FindFont("FontHelvB11_Shadow");
  int w = p->w;
  if (w == 0) {
    // The two extra shifts leave room for an arrow on either side of a full group. maxWidth limits
    // only this derived width, not one given in the record.
    w = paging_ ? GetPitch() * tabsPerGroup_ + 2 * kGroupShift : tabBitmap_->GetWidth();
    if (p->maxWidth > 0) w = std::min(w, p->maxWidth);
  }
  // The bitmap holds two rows, the current tab's look above the other tabs' look, so one row is
  // half its height.
  const int h = p->h != 0 ? p->h : tabBitmap_->GetHeight() / 2;
  CGsvControl::Create(p->x, p->y, w, h, id);
  SetTag(tag);
  Enable(false);
  SetDirty(false);
  return true;
}

// --- pages ---

void CTabControl::PlacePage(XETabPage* page, bool redraw) {
  CGsvWindowLayer* layer = page ? page->GetPageLayer() : nullptr;
  if (!layer) return;
  const CGsvWindowLayer* holder = GetLayer();
  // The strip's rectangle is relative to its layer, so the layer's own offset is added. A strip at
  // (10, 20) in a layer at (100, 50) with tabs 24 high puts the page at (110, 94). The result is
  // not tracked: after the strip or its layer moves, LayoutPages has to run.
  const int x = GetRect().left + (holder ? holder->GetRect().left : 0);
  const int y = GetRect().top + (holder ? holder->GetRect().top : 0) + tabHeight_;
  layer->MoveTo(x, y, redraw);
}

void CTabControl::AddPage(CGsvWindow* window, XETabPage* page) {
  CGsvWindowLayer* layer = page ? page->GetPageLayer() : nullptr;
  // A page without a layer, or one already added, is ignored, so a page occurs in pages_ at most
  // once.
  if (!layer || std::find(pages_.begin(), pages_.end(), page) != pages_.end()) return;
  if (pages_.empty()) {
    current_ = 0;
    // A strip on a hidden page: its page would make and draw an offscreen only to drop it.
    const CGsvWindowLayer* holder = GetLayer();
    if (IsVisible() && (!holder || holder->IsVisible()))
      layer->Show(false);
    else
      layer->Hide(false);
    page->MarkFullRedraw();
  } else {
    layer->Hide(false);
  }
  pages_.push_back(page);
  if (window) window->AddLayer(layer, false);
  page->SetOwningTabControl(this);
  PlacePage(page, true);
}

// The page is taken out of the strip and its window but not deleted. As pages_ holds plain
// pointers, a page has to be removed before it is destroyed.
void CTabControl::RemovePage(XETabPage* page) {
  if (!page) return;
  auto it = std::find(pages_.begin(), pages_.end(), page);
  if (it != pages_.end()) pages_.erase(it);
  // A pending switch names pages by index: one that no longer exists is dropped.
  if (previous_ >= GetPageCount()) previous_ = -1;
  if (CGsvWindowLayer* layer = page->GetPageLayer())
    if (CGsvWindow* window = layer->GetWindow()) window->RemoveLayer(layer, false);
  page->SetOwningTabControl(nullptr);
}

XETabPage* CTabControl::GetPage(int index) const {
  if (index < 0 || index >= GetPageCount()) return nullptr;
  XETabPage* page = pages_[static_cast<size_t>(index)];
  // Asking for a page may build it. Code that only needs a layer reads pages_ directly to avoid
  // that.
  page->BuildTabPage();
  return page;
}

XETabPage* CTabControl::GetCurrentPage() const { return GetPage(current_); }

void CTabControl::SelectTab(int index, bool redraw) {
  if (index < 0 || index == current_ || index >= GetPageCount()) return;
  // Only the indices change here; the layers stay as they are until Refresh sees previous_.
  previous_ = current_;
  current_ = index;
  // Brings the group of the chosen tab into view: with 3 tabs per group, tab 7 is in group 7 / 3 =
  // 2.
  if (paging_) group_ = index / tabsPerGroup_;
  if (redraw) SetDirty(true);
}

void CTabControl::LayoutPages() {
  for (XETabPage* page : pages_) PlacePage(page, true);
}

void CTabControl::ShowCurrentPage() {
  for (int i = 0; i < GetPageCount(); ++i)
    if (CGsvWindowLayer* layer = pages_[static_cast<size_t>(i)]->GetPageLayer()) {
      if (i == current_)
        layer->Show(false);
      else
        layer->Hide(false);
    }
}

void CTabControl::HideAllPages() {
  for (XETabPage* page : pages_)
    if (CGsvWindowLayer* layer = page->GetPageLayer()) layer->Hide(false);
}

void CTabControl::Refresh() {
  // A tab chosen without redraw still shows as current once its pages switch.
  if (previous_ != -1) SetDirty(true);
  CGsvControl::Refresh();
  if (previous_ == -1) return;
  // The page left is not built for its hiding; the page shown is.
  XETabPage* before = previous_ >= 0 && previous_ < GetPageCount() ? pages_[static_cast<size_t>(previous_)] : nullptr;
  XETabPage* now = GetPage(current_);
  // Cleared before the hooks run, so a SelectTab made from inside one of them stays pending for
  // the next Refresh instead of being wiped.
  previous_ = -1;
  if (before) {
    if (CGsvWindowLayer* layer = before->GetPageLayer()) layer->Hide(false);
    before->OnTabDeselected();
  }
  if (now) {
    if (CGsvWindowLayer* layer = now->GetPageLayer()) layer->Show(false);
    now->OnTabSelected();
  }
  if (before) before->MarkFullRedraw();
  if (now) now->MarkFullRedraw();
  // Settles every layer, not just the two above: after selections 0 to 1 to 2 without a Refresh
  // between them, page 0 is hidden only here. On a hidden strip it also hides the page just shown.
  if (IsVisible())
    ShowCurrentPage();
  else
    HideAllPages();
}

void CTabControl::Show(bool redraw) {
  CGsvControl::Show(redraw);
  ShowCurrentPage();
}

void CTabControl::Hide(bool redraw) {
  CGsvControl::Hide(redraw);
  HideAllPages();
}

// RemovePage erases the front page on each pass, which is what ends the loop.
void CTabControl::Destroy() {
  while (!pages_.empty()) RemovePage(pages_.front());
  current_ = previous_ = -1;
  CGsvControl::Destroy();
}

// --- tabs shown ---

int CTabControl::GroupCount() const { return (GetPageCount() + tabsPerGroup_ - 1) / tabsPerGroup_; }

int CTabControl::FirstShownTab() const { return paging_ ? group_ * tabsPerGroup_ : 0; }

int CTabControl::EndShownTab() const {
  return paging_ ? std::min((group_ + 1) * tabsPerGroup_, GetPageCount()) : GetPageCount();
}

CGsvRect CTabControl::LeftArrow() const {
  return {kArrowInset, kArrowInset, kArrowInset + kArrowSize, kArrowInset + kArrowSize};
}

CGsvRect CTabControl::RightArrow() const {
  // The arrow follows the last shown tab. In later groups the tabs start kGroupShift further right
  // to make room for the left arrow, so this one moves along with them.
  const int x = GetPitch() * (EndShownTab() - FirstShownTab()) + (group_ == 0 ? kArrowInset : kGroupShift + kArrowInset);
  return {x, kArrowInset, x + kArrowSize, kArrowInset + kArrowSize};
}

// Takes control-local coordinates and returns a tab index or -1. The arrows are tested first and
// answer with the first tab of the neighbouring group, whose number goes out through group.
int CTabControl::TabAt(int x, int y, int* group) const {
  if (group) *group = group_;
  if (paging_ && group_ > 0 && Inside(LeftArrow(), x, y)) {
    if (group) *group = group_ - 1;
    return (group_ - 1) * tabsPerGroup_;
  }
  if (paging_ && group_ + 1 < GroupCount() && Inside(RightArrow(), x, y)) {
    if (group) *group = group_ + 1;
    return (group_ + 1) * tabsPerGroup_;
  }
  if (y > kTabHitHeight) return -1;
  // Undoes the shift that Draw applies to the tabs of later groups.
  if (paging_ && group_ > 0) x -= kGroupShift;
  const int pitch = GetPitch();
  // A negative x has to be refused before the division, which truncates towards zero and would
  // turn -5 / 80 into tab 0.
  if (x < 0 || pitch <= 0) return -1;
  const int i = x / pitch;
  if (i >= EndShownTab() - FirstShownTab()) return -1;
  return FirstShownTab() + i;
}

bool CTabControl::OnLButtonDown(CGsvMouse*, int x, int y, uint32_t) {
  int group = group_;
  const int index = TabAt(x, y, &group);
  // A press that hits no tab is still consumed.
  if (index < 0) return true;
  if (group != group_) {
    group_ = group;
    SetDirty(true);
  }
  SelectTab(index);
  // Sent even when the tab was already current. At this point the index has changed but the pages
  // have not switched yet.
  if (CGsvControlListener* l = GetListener()) l->OnControlValueChanged(this, index);
  return true;
}

bool CTabControl::OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  return OnLButtonDown(mouse, x, y, modifiers);
}

// --- drawing ---

void CTabControl::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen) return;
  const CGsvRect& r = GetRect();
  // Painted before the visibility test, so drawing a hidden strip covers its tabs with the
  // background.
  if (background_) GsvCopyArea(offscreen, r, background_, backgroundX_, backgroundY_);
  if (!IsVisible() || !tabBitmap_) return;
  const int first = FirstShownTab(), end = EndShownTab(), count = GetPageCount();
  const int pitch = GetPitch();
  if (paging_ && pagingImage_) {
    if (group_ > 0) {
      const CGsvRect a = LeftArrow();
      offscreen->DrawBitmap(r.left + a.left, r.top + a.top, kArrowSize, kArrowSize, pagingImage_, 0, 0);
    }
    if (group_ + 1 < GroupCount()) {
      const CGsvRect a = RightArrow();
      offscreen->DrawBitmap(r.left + a.left, r.top + a.top, kArrowSize, kArrowSize, pagingImage_, kArrowSize, 0);
    }
  }
  for (int i = first; i < end; ++i) {
    const int d = i - first;
    int x = r.left - 1 + d * pitch;
    // The first tab is wider by firstTabExtra_, so the tabs after it start that much further
    // right.
    if (i > 0) x += firstTabExtra_;
    if (paging_ && group_ > 0) x += kGroupShift;
    int srcX = 0, w = 0;
    if (i == 0) {
      w = count == 1 ? tabWidth_ + firstTabExtra_ + lastTabExtra_ : tabWidth_ + firstTabExtra_ + tabGap_;
    } else {
      // The bitmap holds the tabs side by side, so each is cut from its own columns: with an extra
      // of 4 and a pitch of 80, tab 2 starts at 4 + 2 * 80 = 164. The index is the absolute one,
      // also in later groups.
      srcX = firstTabExtra_ + i * pitch;
      w = i == count - 1 ? tabWidth_ + lastTabExtra_ : pitch;
    }
    const int srcY = i == current_ ? 0 : tabHeight_;
    offscreen->DrawBitmap(x, r.top, w, tabHeight_, tabBitmap_, srcX, srcY);
  }
  // A strip of one tab names its page on it.
  if (end == 1 && nameFont_) {
    if (XETabPage* page = pages_.empty() ? nullptr : pages_.front()) {
      const char* name = page->GetPageName().c_str();
      // Centred in the tab's plain width, after the first tab's extra: extra 4, width 80 and a
      // text 50 wide give 4 + 30 / 2 = 19 from the left edge.
      const int x = r.left + firstTabExtra_ + (tabWidth_ - GsvGetTextWidth(nameFont_, name)) / 2;
      const int y = r.top + 3 + (tabHeight_ - nameFont_->textHeight) / 2;
      offscreen->DrawFontText(x, y, name, tabWidth_ + firstTabExtra_ + lastTabExtra_, nameFont_, kNameColour, false);
    }
  }
}
