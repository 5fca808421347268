/*
 * A grid of text cells with mouse and arrow-key selection on top of CGsvCtrlList. A full redraw
 * runs from Update through Draw, DrawItems and DrawSlot to DrawItem, which composes a cell off
 * screen and copies it in; UpdateSlot joins the same path at DrawSlot for one cell. singleSlot_
 * tells the lower steps which of the two is running, because in a full redraw Draw itself
 * invalidates the whole area. drawn_ remembers which slots may still show an item, so that an
 * emptied slot is cleared once.
 */
#include "controls/CMMPCtrlList.h"

#include <algorithm>
#include <string>

#include "controls/XEPaint.h"
#include "toolkit/GsvBitmapFont.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvLock.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvOffscreenContext.h"
#include "toolkit/GsvWindowLayer.h"

namespace {

constexpr int kReturn = 13;
// The four arrow codes must stay consecutive, with kLeft lowest and kDown highest: DoKeyDown tests
// for an arrow by that range.
constexpr int kLeft = 28;
constexpr int kRight = 29;
constexpr int kUp = 30;
constexpr int kDown = 31;

bool ItemEnabled(const CGsvCtrlListItem* item) { return item && item->IsEnabled(); }

}  // namespace

CMMPCtrlList::~CMMPCtrlList() {
  if (IsCreated()) Destroy();
}

bool CMMPCtrlList::Create(const CListParams* p, int id, int tag) {
  CGsvUiLock lock;
  if (!p || !p->glyphStrip || p->w <= 0 || p->h <= 0) return false;
  CGsvListConfig c;
  c.columns = p->columns;
  c.rows = p->rows;
  c.columnFirst = p->columnFirst ? 1 : 0;
  c.multipleSelection = p->multipleSelection;
  c.dragOut = p->dragOut;
  c.showIcons = p->showIcons;
  c.highlightNavigation = p->highlightNavigation;
  c.contextOnPress = p->contextOnPress;
  c.strip = p->glyphStrip;
  c.selectedStrip = p->selectedStrip;
  c.disabledStrip = p->disabledStrip;
  c.glyphWidth = p->glyphW;
  c.glyphHeight = p->glyphH;
  c.marginX = p->insetX;
  c.marginY = p->insetY;
  c.textX = p->textX;
  c.textY = p->textY;
  c.selectedFillColour = p->selectedColour;
  c.fillColour = p->fillColour;
  c.frameColour = p->frameColour;
  c.background = p->background;
  c.backgroundX = p->backgroundX;
  c.backgroundY = p->backgroundY;
  if (!CGsvCtrlList::Create(p->x, p->y, p->w, p->h, c, id, tag)) return false;
  // Kept only once the base has accepted the configuration. The copy holds the glyph strips as
  // pointers, so those bitmaps must last as long as the list draws.
  params_ = *p;
  glyphW_ = p->glyphW > 0 ? p->glyphW : p->glyphStrip->GetWidth();
  glyphH_ = p->glyphH > 0 ? p->glyphH : p->glyphStrip->GetHeight() / CGsvBitmapFont::kCodes;
  const float cellHeight = static_cast<float>(p->h) / static_cast<float>(p->rows);
  // A textY of 0 centres the glyph. The inset is taken off because DrawItemContent adds it back: a
  // 20-pixel cell, a 12-pixel glyph and an inset of 2 give 10 - 6 - 2 = 2, drawn at 4 with 4
  // pixels left below.
  textY_ = p->textY != 0 ? p->textY : static_cast<int>(cellHeight * 0.5f) - glyphH_ / 2 - p->insetY;
  SetMin(0);
  SetMax(p->maxItems);
  SetMaxItemCount(p->maxItems);
  // Starting at 1 counts every slot as painted, so that a single redraw of a slot that is empty
  // from the start clears it instead of skipping it.
  drawn_.assign(static_cast<size_t>(GetItemsPerPage()), 1);
  singleSlot_ = false;
  immediate_ = false;
  SetDirty(true);
  return true;
}

CGsvCtrlListItem* CMMPCtrlList::GetSelectedItem() const {
  CGsvUiLock lock;
  return GetItem(GetFirstSelected());
}

CGsvRect CMMPCtrlList::SlotCell(int slot) const {
  const CGsvPoint cell = GetCellOfSlot(slot);
  // The right and bottom edges come from the next cell's origin, so neighbours share an edge
  // without gap or overlap even where the list's size does not divide evenly.
  const CGsvPoint a = GetCellOrigin(cell.x, cell.y), b = GetCellOrigin(cell.x + 1, cell.y + 1);
  return {a.x, a.y, b.x, b.y};
}

// --- redraw ---

void CMMPCtrlList::Update(bool force, bool now) {
  CGsvUiLock lock;
  CGsvWindowLayer* layer = GetLayer();
  CGsvOffscreenContext* offscreen = layer ? layer->GetOffscreen() : nullptr;
  if (!offscreen) return;
  if (!IsVisible()) {
    CGsvControl::Update(force, now);
    return;
  }
  if (!force && !IsDirty()) return;
  SetDirty(false);
  // Draw has no argument for this, so the choice travels in a member to its InvalidateRect call.
  immediate_ = now;
  Draw(offscreen);
}

void CMMPCtrlList::UpdateSlot(int slot, bool force, bool now) {
  CGsvUiLock lock;
  CGsvWindowLayer* layer = GetLayer();
  CGsvOffscreenContext* offscreen = layer ? layer->GetOffscreen() : nullptr;
  if (!offscreen) return;
  if (!IsVisible()) {
    CGsvControl::Update(force, now);
    return;
  }
  if (!force && !IsDirty()) return;
  // The flag is the whole list's, not the slot's: after this an unforced Update draws nothing
  // until the list is marked dirty again.
  SetDirty(false);
  DrawSlotNow(offscreen, slot, now);
}

void CMMPCtrlList::Draw(CGsvOffscreenContext* offscreen) {
  CGsvUiLock lock;
  if (!offscreen || !IsVisible() || !IsCreated()) return;
  singleSlot_ = false;
  const CGsvRect& area = GetOuterRect();
  const int m = GetFocusMargin();
  // The background origin belongs to the list's own rectangle. The outer one begins a focus margin
  // further up and left, so the source moves back by the same amount and the picture stays
  // aligned.
  GsvCopyArea(offscreen, area, params_.background, params_.backgroundX - m, params_.backgroundY - m);
  // Forced, because the background has just covered every cell, those of unchanged items too.
  DrawItems(offscreen, true);
  if (CGsvWindowLayer* layer = GetLayer()) layer->InvalidateRect(&area, immediate_);
  if (HasKeyFocus()) DrawFocusFrame(offscreen);
}

void CMMPCtrlList::Erase(CGsvOffscreenContext* offscreen) {
  GsvCopyArea(offscreen, GetRect(), params_.background, params_.backgroundX, params_.backgroundY);
}

void CMMPCtrlList::DrawSlotNow(CGsvOffscreenContext* offscreen, int slot, bool) {
  if (!offscreen || !IsVisible() || !IsCreated()) return;
  // Set only around this call, so that DrawItem and ClearSlot invalidate the one cell they touch.
  singleSlot_ = true;
  DrawSlot(offscreen, slot, true);
  singleSlot_ = false;
  if (HasKeyFocus()) {
    DrawFocusFrame(offscreen);
    // The focus frame was drawn again as well, and the cell's own rectangle does not cover it.
    if (CGsvWindowLayer* layer = GetLayer()) layer->InvalidateRect(&GetOuterRect(), true);
  }
}

void CMMPCtrlList::DrawItems(CGsvOffscreenContext* offscreen, bool force) {
  // The page size may differ from the one at creation. The marks then start over, with every slot
  // counted as painted.
  if (drawn_.size() != static_cast<size_t>(GetItemsPerPage())) drawn_.assign(static_cast<size_t>(GetItemsPerPage()), 1);
  for (int slot = 0; slot < GetItemsPerPage(); ++slot) DrawSlot(offscreen, slot, force);
}

void CMMPCtrlList::DrawSlot(CGsvOffscreenContext* offscreen, int slot, bool force) {
  if (slot < 0 || slot >= GetItemsPerPage() || static_cast<size_t>(slot) >= drawn_.size()) return;
  const int index = GetIndexOfSlot(slot);
  CGsvCtrlListItem* item = GetItem(index);
  // A hidden item leaves its cell as an empty slot does.
  if (!item || !item->IsVisible()) {
    // DrawItem is not reached for a hidden item, so its dirty flag is cleared here.
    if (item) item->SetDirty(false);
    // The first pass over an emptied slot clears it and drops the mark; later passes leave it
    // alone until an item is drawn there again.
    if (drawn_[static_cast<size_t>(slot)]) {
      drawn_[static_cast<size_t>(slot)] = 0;
      ClearSlot(offscreen, slot);
    }
    return;
  }
  DrawItem(offscreen, index, force);
  drawn_[static_cast<size_t>(slot)] = 1;
}

void CMMPCtrlList::DrawItem(CGsvOffscreenContext* offscreen, int index, bool force) {
  CGsvCtrlListItem* item = GetItem(index);
  const int slot = GetSlotOfIndex(index);
  if (!offscreen || !item || slot < 0 || !item->IsVisible()) return;
  if (!force && !item->IsDirty()) return;
  item->SetDirty(false);
  const CGsvRect cell = SlotCell(slot);
  const int w = cell.Width(), h = cell.Height();
  if (w <= 0 || h <= 0) return;
  // Composing in a bitmap of the cell's size cuts fills and text at the cell's edges, and the
  // layer receives the finished cell in one copy.
  CGsvOffscreenContext content(w, h);
  if (!content.IsCreated()) return;
  // The cell's own area of the background first, in a full redraw as in a cell's own.
  const CGsvRect& r = GetRect();
  GsvCopyArea(&content, {0, 0, w, h}, params_.background, params_.backgroundX + cell.left - r.left,
              params_.backgroundY + cell.top - r.top);
  DrawItemContent(&content, item, w, h);
  GsvCopyArea(offscreen, cell, content.GetBitmap(), 0, 0);
  if (singleSlot_)
    if (CGsvWindowLayer* layer = GetLayer()) layer->InvalidateRect(&cell, true);
}

void CMMPCtrlList::ClearSlot(CGsvOffscreenContext* offscreen, int slot) {
  // A full redraw needs no clearing here, since Draw has already laid the background under all
  // slots.
  if (!singleSlot_ || !offscreen) return;
  const CGsvRect cell = SlotCell(slot);
  // The same inset rectangle in which DrawItemContent puts fills and frames.
  const CGsvRect inner{cell.left + params_.insetX, cell.top + params_.insetY, cell.right - params_.insetX,
                       cell.bottom - params_.insetY};
  if (inner.Width() <= 0 || inner.Height() <= 0) return;
  const CGsvRect& r = GetRect();
  GsvCopyArea(offscreen, inner, params_.background, params_.backgroundX + inner.left - r.left,
              params_.backgroundY + inner.top - r.top);
  if (CGsvWindowLayer* layer = GetLayer()) layer->InvalidateRect(&inner, true);
}

void CMMPCtrlList::DrawItemContent(CGsvOffscreenContext* cell, const CGsvCtrlListItem* item, int w, int h) {
  const CGsvRect inner{params_.insetX, params_.insetY, w - params_.insetX, h - params_.insetY};
  const CGsvBmp* strip = params_.glyphStrip;
  // Selection wins over the item's own fill, and the frame goes on top of either. The disabled
  // strip is chosen last, so a disabled item uses it even while selected.
  if (item->IsSelected()) {
    GsvFillStraight(cell, inner, params_.selectedColour);
    if (params_.selectedStrip) strip = params_.selectedStrip;
  } else if (item->HasFill()) {
    GsvFillStraight(cell, inner, params_.fillColour);
  }
  if (item->HasFrame()) GsvFrameStraight(cell, inner, params_.frameColour);
  if (!item->IsEnabled() && params_.disabledStrip) strip = params_.disabledStrip;
  const std::string& text = item->Text();
  const int innerW = std::max(inner.Width(), 0);
  if (text.empty() || glyphW_ <= 0) return;
  const int y = params_.insetY + textY_;
  if (params_.proportional && params_.font) {
    // A proportional text is cut where the inner area ends, not after as many characters as
    // fixed cells would fit: its glyphs are mostly narrower than the strip's cell.
    const std::string cut = text.substr(0, static_cast<size_t>(CGsvCtrlListItem::kMaxText));
    // Capping the width at the inner area keeps the centring offset from going negative. With 100
    // pixels inside, a 60-pixel text starts 20 in and has 80 of room.
    const int textW = std::min(GsvGetTextWidth(params_.font, cut.c_str()), innerW);
    const int x = params_.insetX + (params_.textX != 0 ? params_.textX : (innerW - textW) / 2);
    const int room = innerW - (x - params_.insetX);
    if (room <= 0) return;
    // No separate strip stands for the disabled look with this font, so the colour is dimmed
    // instead.
    const uint32_t colour = item->IsEnabled() ? params_.textColour : XEDimmed(params_.textColour, GetDisabledOpacity());
    cell->DrawFontText(x, y, cut.c_str(), room, params_.font, colour, false);
  } else {
    // Only whole glyphs are drawn: 100 pixels at 16 a glyph hold 6, which take 96 and start 2
    // pixels in when centred.
    const int count = std::min({static_cast<int>(text.size()), CGsvCtrlListItem::kMaxText, innerW / glyphW_});
    if (count <= 0) return;
    const int x = params_.insetX + (params_.textX != 0 ? params_.textX : std::max((innerW - count * glyphW_) / 2, 0));
    cell->DrawFixedFontText(x, y, text.c_str(), count, strip, glyphW_, glyphH_);
  }
}

// --- input ---

bool CMMPCtrlList::OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  CGsvUiLock lock;
  const bool handled = CGsvCtrlList::OnLButtonDown(mouse, x, y, modifiers);
  // Focus moves only for a press the base handled, and not when part 0 of this list has it
  // already.
  if (handled && !(HasKeyFocus() && GetFocusPart() == 0)) SetKeyFocus(0);
  return handled;
}

bool CMMPCtrlList::OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  CGsvUiLock lock;
  CGsvMouse* m = mouse ? mouse : CGsvMouse::GetInstance();
  // Released before the listener is asked, so the capture ends even when the listener takes the
  // event and the method returns early.
  if (m && m->HasCapture(this)) m->ReleaseCapture();
  if (CGsvControlListener* l = GetListener(); l && l->OnControlButtonUp(this, x, y, modifiers)) {
    ForgetPress();
    return true;
  }
  // The item under the release point counts here. With highlightNavigation on, it must also have a
  // fill to be selected.
  const int index = GetIndexOfSlot(GetSlotAtPoint(x, y, nullptr, nullptr));
  const CGsvCtrlListItem* item = GetItem(index);
  if (item && PressTogglesOnRelease() && (!params_.highlightNavigation || item->HasFill())) {
    SelectItem(index, 2);
    NotifySelectionChanged();
  }
  ForgetPress();
  return true;
}

// A right press is answered as handled and leaves the selection alone.
bool CMMPCtrlList::OnRButtonDown(CGsvMouse*, int, int, uint32_t) { return true; }

int CMMPCtrlList::KeyTarget(int b, int ch) const {
  const int rows = params_.rows, columns = params_.columns;
  const bool columnFirst = params_.columnFirst;
  // With 4 rows and 3 columns, right from item 1 goes to 5 when columns fill first and to 2 when
  // rows do. Indexes run on past a row's end, so right from 2 then reaches 3.
  int delta = 0;
  if (ch == kLeft) delta = columnFirst ? -rows : -1;
  if (ch == kRight) delta = columnFirst ? rows : 1;
  if (ch == kUp) delta = columnFirst ? -1 : -columns;
  if (ch == kDown) delta = columnFirst ? 1 : columns;
  // This also keeps a step of 0 out of the loop below, which might never end with it.
  if (delta == 0) return b;
  // Disabled items cannot be selected: the move goes on past them, and stays where no enabled
  // item is left that way.
  for (int i = b + delta; i >= 0 && i < GetItemCount(); i += delta)
    if (ItemEnabled(GetItem(i))) return i;
  return b;
}

bool CMMPCtrlList::DoKeyDown(int ch, int, uint32_t) {
  CGsvUiLock lock;
  // A key the list has no use for is passed on in this record with kGsvListUnhandledKey, and the
  // method returns false.
  GsvListKeyRecord key{ch, 0};
  const bool arrow = ch >= kLeft && ch <= kDown;
  const bool upDown = ch == kUp || ch == kDown;
  const bool highlight = params_.highlightNavigation != 0;
  const int b = GetFirstSelected();
  // Searches from the item next to the given one, so -1 with direction 1 begins at item 0. The
  // result is -1 when no enabled item with a fill lies that way.
  auto filled = [this](int from, int direction) {
    for (int i = from + direction; i >= 0 && i < GetItemCount(); i += direction) {
      const CGsvCtrlListItem* item = GetItem(i);
      if (item && item->HasFill() && item->IsEnabled()) return i;
    }
    return -1;
  };
  int target = -1;
  // Without a selection, the arrow's direction does not matter: the first suitable item is taken.
  // Return counts as unhandled here, as it has no item to activate.
  if (b < 0) {
    if (!highlight && arrow) {
      // The first item that can be selected.
      for (int i = 0; i < GetItemCount() && target < 0; ++i)
        if (ItemEnabled(GetItem(i))) target = i;
    } else if (highlight && upDown) {
      target = filled(-1, 1);
    } else {
      Notify(kGsvListUnhandledKey, -1, &key);
      return false;
    }
    // With nothing to select the key is still used up, and no notification goes out.
    if (target < 0) return true;
  } else if (ch == kReturn) {
    SelectItem(b, 0);
    // Return on a disabled item is used up without activating it.
    if (ItemEnabled(GetItem(b))) Notify(kGsvListActivate, b, GetItem(b));
    return true;
  } else if (highlight) {
    if (!upDown) {
      Notify(kGsvListUnhandledKey, b, &key);
      return false;
    }
    target = filled(b, ch == kUp ? -1 : 1);
    if (target < 0) return true;
  } else if (arrow) {
    // The result may be the current item when no enabled one lies that way; it is then selected
    // and notified again.
    target = KeyTarget(b, ch);
  } else {
    Notify(kGsvListUnhandledKey, b, &key);
    return false;
  }
  SelectItem(target, 0);
  // Sent after the selection is set and before the change is announced, so a handler that scrolls
  // can do so first.
  if (IsOutOfView(target)) Notify(kGsvListMovedOutOfView, target, nullptr);
  NotifySelectionChanged();
  return true;
}
