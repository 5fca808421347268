/*
 * Keeps a grid list of items that shows one page at a time and turns mouse and key input into
 * requests to its listener. A pointer position becomes a slot on the page, and the top line turns
 * that slot into an item index; drawing goes the same way back, from slot to cell rectangle. The
 * list does not set an item's selected flag itself: SelectItem asks the listener, which has to
 * answer through the item's SetSelected, and NotifySelectionChanged then marks the list for
 * redrawing. A press is remembered in press_ until release, drag or removal settles it. Update
 * passes changed items to Draw, which repaints either single cells or the whole area.
 */
#include "toolkit/GsvList.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "toolkit/GsvBitmapFont.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvLock.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvOffscreenContext.h"
#include "toolkit/GsvWindowLayer.h"

namespace {

// MoveSelectionByKey tests for an arrow with a range from kVkLeft to kVkDown, so the four arrow
// codes have to stay consecutive.
constexpr int kVkReturn = 13;
constexpr int kVkLeft = 37;
constexpr int kVkUp = 38;
constexpr int kVkRight = 39;
constexpr int kVkDown = 40;
constexpr int kCharReturn = 13;
// Fewer dirty items than this on the page are redrawn cell by cell.
constexpr int kPartialLimit = 5;
// Compared with the horizontal plus the vertical distance: 2 right and 1 down is 3 and still a
// click, 2 right and 2 down is 4 and starts a drag.
constexpr int kDragOutDistance = 4;

}  // namespace

// --- CGsvCtrlListItem ---

void CGsvCtrlListItem::SetText(const char* text) {
  CGsvUiLock lock;
  if (!text) text = "";
  // strnlen stops at kMaxText, so longer text is cut there and the comparison below sees the same
  // cut length.
  const size_t n = strnlen(text, kMaxText);
  if (text_.size() == n && std::memcmp(text_.data(), text, n) == 0) return;
  text_.assign(text, n);
  // The flag belongs to the item alone. The list looks at it in an Update that is forced or finds
  // the list itself dirty, so after changing items the caller marks the list too.
  dirty_ = true;
}

// Copies into the caller's buffer and returns it, or null when there is no room even for the
// terminator. With "abcdef" and len 4 the result is "abc".
char* CGsvCtrlListItem::GetText(char* out, int len) const {
  CGsvUiLock lock;
  if (!out || len < 1) return nullptr;
  // Always terminated: at most len - 1 characters.
  const size_t n = std::min({text_.size(), static_cast<size_t>(len - 1), static_cast<size_t>(kMaxText)});
  std::memcpy(out, text_.data(), n);
  out[n] = '\0';
  return out;
}

void CGsvCtrlListItem::SetEnabled(bool enabled) {
  CGsvUiLock lock;
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  dirty_ = true;
}

void CGsvCtrlListItem::SetVisible(bool visible) {
  CGsvUiLock lock;
  if (visible_ == visible) return;
  visible_ = visible;
  dirty_ = true;
}

void CGsvCtrlListItem::SetSelected(bool selected) {
  CGsvUiLock lock;
  if (selected_ == selected) return;
  selected_ = selected;
  dirty_ = true;
}

void CGsvCtrlListItem::SetIcon(CGsvBmp* icon) {
  CGsvUiLock lock;
  // Compares pointers, not pixels: setting the same bitmap again after changing its contents does
  // not mark the item, so that case needs SetDirty.
  if (icon_ == icon) return;
  icon_ = icon;
  dirty_ = true;
}

void CGsvCtrlListItem::SetFill(bool fill) {
  CGsvUiLock lock;
  if (fill_ == fill) return;
  fill_ = fill;
  dirty_ = true;
}

void CGsvCtrlListItem::SetFrame(bool frame) {
  CGsvUiLock lock;
  if (frame_ == frame) return;
  frame_ = frame;
  dirty_ = true;
}

void CGsvCtrlListItem::SetDirty(bool dirty) {
  CGsvUiLock lock;
  dirty_ = dirty;
}

void CGsvCtrlListItem::SetData(uint32_t data) {
  CGsvUiLock lock;
  // The data is not part of what DrawItemContent paints, so no redraw is asked for.
  data_ = data;
}

uint32_t CGsvCtrlListItem::GetData() const {
  CGsvUiLock lock;
  return data_;
}

// --- CGsvCtrlList: items ---

CGsvCtrlList::CGsvCtrlList() = default;

CGsvCtrlList::~CGsvCtrlList() {
  if (IsCreated()) Destroy();
}

// Rejects an empty grid before touching any state, since the cell sizes and slot arithmetic divide
// by columns and rows. The list ends up disabled, and presses are refused until it is enabled.
bool CGsvCtrlList::Create(int x, int y, int width, int height, const CGsvListConfig& config, int id, int tag) {
  CGsvUiLock lock;
  if (config.columns < 1 || config.rows < 1) return false;
  config_ = config;
  immediate_ = config.immediate != 0;
  CGsvControl::Create(x, y, width, height, id);
  SetTag(tag);
  // Cell sizes stay fractional so that rounding does not add up across the grid: 90 pixels in 4
  // columns give 22.5 each and column origins 0, 22, 45, 67.
  cellWidth_ = static_cast<float>(width) / static_cast<float>(config.columns);
  cellHeight_ = static_cast<float>(height) / static_cast<float>(config.rows);
  // Every cell starts as shown, so the first cell-by-cell pass also clears the empty ones.
  cellShown_.assign(static_cast<size_t>(GetItemsPerPage()), 1);
  topLine_ = 0;
  press_ = Press{};
  Enable(false);
  return true;
}

// Appends an item the list owns. Its pointer stays good while the list grows, because the vector
// moves owning pointers, not items. Null means the limit is reached (maxItems_ 0 sets none) or the
// vector could not grow.
CGsvCtrlListItem* CGsvCtrlList::AddItem() {
  CGsvUiLock lock;
  if (maxItems_ > 0 && GetItemCount() >= maxItems_) return nullptr;
  std::unique_ptr<CGsvCtrlListItem> item(new CGsvCtrlListItem);
  item->index_ = GetItemCount();
  try {
    items_.push_back(std::move(item));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  SetDirty(true);
  return items_.back().get();
}

CGsvCtrlListItem* CGsvCtrlList::GetItem(int index) const {
  CGsvUiLock lock;
  if (index < 0 || index >= GetItemCount()) return nullptr;
  return items_[static_cast<size_t>(index)].get();
}

int CGsvCtrlList::GetItemCount() const {
  CGsvUiLock lock;
  return static_cast<int>(items_.size());
}

// Items after a removal each move up one slot, so besides the new index they need repainting in
// their new cell.
void CGsvCtrlList::Renumber(int from) {
  for (int i = from; i < GetItemCount(); ++i) {
    items_[static_cast<size_t>(i)]->index_ = i;
    items_[static_cast<size_t>(i)]->dirty_ = true;
  }
}

// Destroys the item, so pointers to it from AddItem or GetItem are dead afterwards. The cell left
// empty at the end is cleared by DrawItems through cellShown_.
bool CGsvCtrlList::RemoveItem(int index) {
  CGsvUiLock lock;
  if (index < 0 || index >= GetItemCount()) return false;
  items_.erase(items_.begin() + index);
  Renumber(index);
  // From the removed index on, the remembered index would name a different item, so the gesture is
  // dropped. A press on an earlier item goes on.
  if (press_.index >= index) press_ = Press{};
  SetDirty(true);
  return true;
}

void CGsvCtrlList::RemoveAllItems() {
  CGsvUiLock lock;
  while (!items_.empty()) RemoveItem(0);
  SetDirty(true);
}

// --- lines ---

int CGsvCtrlList::GetItemsPerLine() const { return config_.columnFirst ? config_.rows : config_.columns; }
int CGsvCtrlList::GetLinesPerView() const { return config_.columnFirst ? config_.columns : config_.rows; }
int CGsvCtrlList::GetItemsPerPage() const { return config_.columns * config_.rows; }

// Rounds up: 7 items at 3 per line give (7 + 2) / 3 = 3 lines; an empty list gives 0.
int CGsvCtrlList::GetLineCount() const {
  const int perLine = std::max(GetItemsPerLine(), 1);
  // A last line that is only partly full counts, so that it can become the top line.
  return (GetItemCount() + perLine - 1) / perLine;
}

int CGsvCtrlList::LineOfIndex(int index) const { return index / std::max(GetItemsPerLine(), 1); }

// Clamps to the last line, not the last full page, so the view may end in empty slots; an empty
// list stays at 0. A real change marks all items, because each slot now shows another one.
void CGsvCtrlList::SetTopLine(int line) {
  CGsvUiLock lock;
  line = std::clamp(line, 0, std::max(GetLineCount() - 1, 0));
  if (line == topLine_) return;
  topLine_ = line;
  for (auto& item : items_) item->dirty_ = true;
  SetDirty(true);
}

void CGsvCtrlList::EnsureVisible(int index, int mode) {
  CGsvUiLock lock;
  const int L = LineOfIndex(index), V = std::max(GetLinesPerView(), 1);
  if (mode == 0) {
    if (L < topLine_)
      SetTopLine(L);
    else if (L >= topLine_ + V)
      SetTopLine(L - V + 1);
  } else if (mode == 1) {
    SetTopLine(L - L % V);
  }
  SetDirty(true);
}

bool CGsvCtrlList::IsOutOfView(int index) const {
  CGsvUiLock lock;
  const int L = LineOfIndex(index);
  return L < topLine_ || L >= topLine_ + GetLinesPerView();
}

// Returns the lowest selected index or -1. Shift ranges and key moves start from it, since no
// separate anchor is kept.
int CGsvCtrlList::GetFirstSelected() const {
  CGsvUiLock lock;
  for (int i = 0; i < GetItemCount(); ++i)
    if (items_[static_cast<size_t>(i)]->selected_) return i;
  return -1;
}

// --- selection requests and notifications ---

bool CGsvCtrlList::IsEnabledItem(int index) const {
  // GetItem gives null outside the list, so callers may pass the -1 of a missed hit test directly.
  const CGsvCtrlListItem* item = GetItem(index);
  return item && item->enabled_;
}

bool CGsvCtrlList::Notify(int code, int value, void* data) {
  CGsvUiLock lock;
  CGsvControlListener* l = GetListener();
  return l && l->OnControlNotify(this, code, value, data);
}

// Sends requests only; selected_ changes when the listener calls SetSelected. Mode 0 makes the
// item the single selection, mode 1 adds it and mode 2 toggles it. A disabled or missing item
// sends nothing.
void CGsvCtrlList::SelectItem(int index, int mode) {
  CGsvUiLock lock;
  if (!IsEnabledItem(index)) return;
  CGsvCtrlListItem* item = items_[static_cast<size_t>(index)].get();
  // The listener may change the list while it answers: every item is looked up again before it
  // is named.
  auto present = [this](const CGsvCtrlListItem* p) {
    return std::any_of(items_.begin(), items_.end(), [p](const auto& i) { return i.get() == p; });
  };
  switch (mode) {
    case 0: {
      // A snapshot, because the listener may add or remove items between requests and would upset
      // a loop over items_. The present check compares addresses and does not touch an item that
      // may be gone.
      std::vector<CGsvCtrlListItem*> selected;
      for (auto& i : items_)
        if (i->selected_) selected.push_back(i.get());
      for (CGsvCtrlListItem* s : selected)
        if (present(s)) Notify(kGsvListSelectRequest, 0, s);
      if (present(item)) Notify(kGsvListSelectRequest, 1, item);
      break;
    }
    case 1:
      if (!item->selected_) Notify(kGsvListSelectRequest, 1, item);
      break;
    case 2:
      Notify(kGsvListSelectRequest, item->selected_ ? 0 : 1, item);
      break;
    default:
      break;
  }
}

void CGsvCtrlList::NotifySelectionChanged() {
  CGsvUiLock lock;
  // The listener's changes marked items only; this lets the next Update reach them.
  SetDirty(true);
  Notify(kGsvListSelectionChanged, 0, nullptr);
}

// --- geometry ---

CGsvPoint CGsvCtrlList::GetCellOrigin(int col, int row) const {
  // Gives the origin in the coordinates of the control's rectangle. One past the last column or
  // row is accepted, as CellRect uses it for the far edge.
  const CGsvRect& r = GetRect();
  return {r.left + static_cast<int>(static_cast<float>(col) * cellWidth_),
          r.top + static_cast<int>(static_cast<float>(row) * cellHeight_)};
}

// Slots run along rows, or down columns when columnFirst is set: in a grid of 3 columns and 2
// rows, slot 4 is column 1, row 1, or else column 2, row 0.
CGsvPoint CGsvCtrlList::GetCellOfSlot(int slot) const {
  if (config_.columnFirst) return {slot / config_.rows, slot % config_.rows};
  return {slot % config_.columns, slot / config_.columns};
}

CGsvPoint CGsvCtrlList::GetSlotOrigin(int slot) const {
  const CGsvPoint cell = GetCellOfSlot(slot);
  return GetCellOrigin(cell.x, cell.y);
}

// Takes a point relative to the control's top left. dx and dy receive the cell's origin minus the
// point, also when the point lies beside the grid and the answer is -1; with cells 20 wide, x 47
// gives dx 40 - 47 = -7.
int CGsvCtrlList::GetSlotAtPoint(int x, int y, int* dx, int* dy) const {
  if (cellWidth_ <= 0 || cellHeight_ <= 0) return -1;
  // floor rather than a plain cast: x -5 with cells 20 wide is -0.25, which a cast would turn into
  // column 0.
  const int col = static_cast<int>(std::floor(static_cast<float>(x) / cellWidth_));
  const int row = static_cast<int>(std::floor(static_cast<float>(y) / cellHeight_));
  if (dx) *dx = static_cast<int>(static_cast<float>(col) * cellWidth_) - x;
  if (dy) *dy = static_cast<int>(static_cast<float>(row) * cellHeight_) - y;
  // A point beside the grid names no slot (it would name one of another row or column).
  if (col < 0 || row < 0 || col >= config_.columns || row >= config_.rows) return -1;
  return config_.columnFirst ? config_.rows * col + row : config_.columns * row + col;
}

int CGsvCtrlList::GetIndexOfSlot(int slot) const {
  if (slot < 0 || slot >= GetItemsPerPage()) return -1;
  const int index = slot + topLine_ * GetItemsPerLine();
  return index < GetItemCount() ? index : -1;
}

int CGsvCtrlList::GetSlotOfIndex(int index) const {
  const int slot = index - topLine_ * GetItemsPerLine();
  return slot >= 0 && slot < GetItemsPerPage() ? slot : -1;
}

int CGsvCtrlList::IndexAtPoint(int x, int y) const { return GetIndexOfSlot(GetSlotAtPoint(x, y, nullptr, nullptr)); }

// The rectangle is relative to the control. Right and bottom are the origin of the next cell, so
// neighbours meet without gap or overlap although their widths may differ by a pixel.
CGsvRect CGsvCtrlList::CellRect(int slot) const {
  const CGsvPoint cell = GetCellOfSlot(slot);
  const CGsvRect& r = GetRect();
  const CGsvPoint a = GetCellOrigin(cell.x, cell.y), b = GetCellOrigin(cell.x + 1, cell.y + 1);
  return {a.x - r.left, a.y - r.top, b.x - r.left, b.y - r.top};
}

// --- mouse ---

void CGsvCtrlList::ContextClick(int index, int x, int y) {
  CGsvPoint p{x, y};
  ClientToScreen(p);
  if (CGsvWindowLayer* layer = GetLayer()) layer->ScreenToClient(p);
  // The listener gets the point in the layer's client coordinates, or screen coordinates without a
  // layer. It lives on this stack frame and is valid only during the call; index is -1 over an
  // empty place.
  GsvListPoint point{p.x, p.y};
  Notify(kGsvListContextClick, index, &point);
}

bool CGsvCtrlList::OnLButtonDown(CGsvMouse*, int x, int y, uint32_t modifiers) {
  // SelectItem and Notify take the lock again while it is held here, so it has to be re-entrant on
  // one thread.
  CGsvUiLock lock;
  if (!IsEnabled()) return false;
  if (CGsvControlListener* l = GetListener(); l && l->OnControlClicked(this, x, y, modifiers)) return true;
  const int index = IndexAtPoint(x, y);
  // The press still goes on as an ordinary one after the context notification.
  if (modifiers & kGsvModControl) ContextClick(index, x, y);
  press_ = Press{};
  if (!IsEnabledItem(index)) return true;
  const bool multiple = config_.multipleSelection != 0;
  if (multiple && (modifiers & kGsvModCommand)) {
    // The toggle waits for the release, so that dragging with Command held leaves the selection as
    // it is.
    press_.action = kToggleOnRelease;
  } else if (multiple && (modifiers & kGsvModShift)) {
    // The range runs between the first selected item and the pressed one, both included, or from
    // item 0 when nothing is selected. Mode 1 adds without deselecting: with 2 and 5 selected, a
    // press on 7 asks for 3, 4, 6 and 7.
    const int first = std::max(GetFirstSelected(), 0);
    const int lo = std::min(first, index), hi = std::max(first, index);
    for (int i = lo; i <= hi; ++i) {
      // Looked up each time round, as the listener may have shortened the list while answering.
      const CGsvCtrlListItem* item = GetItem(i);
      if (item && (!config_.highlightNavigation || item->fill_)) SelectItem(i, 1);
    }
    NotifySelectionChanged();
    press_.action = kRangeDone;
  } else {
    // An item already selected keeps the whole selection at the press, so that several items can
    // be dragged out together; a plain release then reduces it.
    if (!items_[static_cast<size_t>(index)]->selected_) {
      SelectItem(index, 0);
      NotifySelectionChanged();
    }
    press_.action = kSelectOnRelease;
  }
  press_.index = index;
  press_.dragPending = true;
  press_.point.Set(x, y);
  return true;
}

bool CGsvCtrlList::OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  CGsvUiLock lock;
  CGsvMouse* m = mouse ? mouse : CGsvMouse::GetInstance();
  // mouse may be null, in which case the shared instance is asked. The capture goes before the
  // listener is called.
  if (m && m->HasCapture(this)) m->ReleaseCapture();
  if (CGsvControlListener* l = GetListener(); l && l->OnControlButtonUp(this, x, y, modifiers)) return true;
  const int index = IndexAtPoint(x, y);
  if (index >= 0) {
    const CGsvCtrlListItem* item = GetItem(index);
    if (press_.action == kToggleOnRelease && (!config_.highlightNavigation || item->fill_)) {
      SelectItem(index, 2);
      NotifySelectionChanged();
    } else if (press_.action == kSelectOnRelease) {
      // A press on an item of a multiple selection reduces the selection to it here.
      SelectItem(index, 0);
      NotifySelectionChanged();
    }
  }
  press_ = Press{};
  return true;
}

// Returns false until the pointer has moved kDragOutDistance from the press. That step ends the
// click and, with dragOut set, tells the listener once per press.
bool CGsvCtrlList::OnMouseDrag(CGsvMouse*, int x, int y, uint32_t modifiers) {
  CGsvUiLock lock;
  if (CGsvControlListener* l = GetListener(); l && l->OnControlMouseDrag(this, x, y, modifiers)) return true;
  if (!press_.dragPending || std::abs(x - press_.point.x) + std::abs(y - press_.point.y) < kDragOutDistance)
    return false;
  press_.dragPending = false;
  // With no action left, the release after a drag does not change the selection, even when
  // dragging out is switched off.
  press_.action = kNone;
  if (!config_.dragOut) return false;
  GsvListDragOutRecord record{press_.index, x, y, 0, 0};
  GetSlotAtPoint(x, y, &record.dx, &record.dy);
  CGsvPoint screen{x, y};
  ClientToScreen(screen);
  record.screenX = screen.x;
  record.screenY = screen.y;
  Notify(kGsvListDragOut, press_.index, &record);
  return true;
}

bool CGsvCtrlList::OnLButtonDblClk(CGsvMouse*, int x, int y, uint32_t modifiers) {
  CGsvUiLock lock;
  if (!IsEnabled()) return false;
  if (CGsvControlListener* l = GetListener(); l && l->OnControlClicked(this, x, y, modifiers)) return true;
  const int index = IndexAtPoint(x, y);
  if (index < 0) return false;
  SelectItem(index, 0);
  // Checked again after SelectItem, because the listener may have removed or disabled the item
  // while answering.
  if (IsEnabledItem(index)) Notify(kGsvListActivate, index, GetItem(index));
  return true;
}

bool CGsvCtrlList::OnRButtonDown(CGsvMouse*, int x, int y, uint32_t modifiers) {
  CGsvUiLock lock;
  if (!IsEnabled()) return false;
  if (CGsvControlListener* l = GetListener(); l && l->OnControlRButtonDown(this, x, y, modifiers)) return true;
  const int index = IndexAtPoint(x, y);
  if (index < 0) return false;
  // A right press inside a selection leaves it whole, so a context menu can apply to all of it.
  if (!items_[static_cast<size_t>(index)]->selected_) {
    SelectItem(index, 0);
    NotifySelectionChanged();
  }
  if (config_.contextOnPress) ContextClick(index, x, y);
  return true;
}

bool CGsvCtrlList::OnRButtonUp(CGsvMouse*, int x, int y, uint32_t modifiers) {
  CGsvUiLock lock;
  if (CGsvControlListener* l = GetListener(); l && l->OnControlRButtonUp(this, x, y, modifiers)) return true;
  // contextOnPress decides which half of the click opens the context: if set, OnRButtonDown has
  // already sent it. On release it is also sent over an empty place, with index -1.
  if (config_.contextOnPress) return false;
  ContextClick(IndexAtPoint(x, y), x, y);
  return true;
}

bool CGsvCtrlList::OnCaptureLost(CGsvMouse*) {
  if (CGsvControlListener* l = GetListener()) l->OnControlCaptureLost(this);
  return true;
}

// --- keys ---

bool CGsvCtrlList::DoKeyDown(int ch, int virtualKey, uint32_t modifiers) {
  return MoveSelectionByKey(ch, virtualKey, modifiers);
}

// Moves by delta, in strides of delta, so that skipping disabled items stays in the same column or
// row: from 5 with 4 columns, down tries 9, then 13. Returns f when nothing enabled lies that way.
int CGsvCtrlList::Step(int f, int delta) const {
  if (delta == 0) return f;
  // Disabled items cannot be selected: the move goes on to the next enabled one.
  for (int i = f + delta; i >= 0 && i < GetItemCount(); i += delta)
    if (items_[static_cast<size_t>(i)]->enabled_) return i;
  return f;
}

// Unlike Step it answers -1 when no filled, enabled item is left, so the caller can tell that
// there was no move.
int CGsvCtrlList::NextFilled(int f, int direction) const {
  for (int i = f + direction; i >= 0 && i < GetItemCount(); i += direction) {
    const CGsvCtrlListItem& item = *items_[static_cast<size_t>(i)];
    if (item.fill_ && item.enabled_) return i;
  }
  return -1;
}

// True means the key was used, even if nothing moved; false follows a kGsvListUnhandledKey
// notification. With highlightNavigation only up and down count and only filled items are stops.
bool CGsvCtrlList::MoveSelectionByKey(int ch, int virtualKey, uint32_t modifiers) {
  CGsvUiLock lock;
  GsvListKeyRecord key{virtualKey, static_cast<int32_t>(modifiers)};
  const bool isReturn = ch == kCharReturn || virtualKey == kVkReturn;
  const bool arrow = virtualKey >= kVkLeft && virtualKey <= kVkDown;
  const bool upDown = virtualKey == kVkUp || virtualKey == kVkDown;
  const int f = GetFirstSelected();
  int target = -1;
  if (f < 0) {
    if (config_.highlightNavigation ? !upDown : !arrow) {
      Notify(kGsvListUnhandledKey, -1, &key);
      return false;
    }
    // Without a selection, any accepted arrow picks the first eligible item, whatever its
    // direction; starting at -1 makes item 0 the first candidate.
    target = config_.highlightNavigation ? NextFilled(-1, 1) : Step(-1, 1);
    if (target < 0) return true;
  } else if (isReturn) {
    if (IsEnabledItem(f)) Notify(kGsvListActivate, f, GetItem(f));
    return true;
  } else if (config_.highlightNavigation) {
    if (!upDown) {
      Notify(kGsvListUnhandledKey, f, &key);
      return false;
    }
    target = NextFilled(f, virtualKey == kVkUp ? -1 : 1);
    if (target < 0) return true;
  } else {
    if (!arrow) {
      Notify(kGsvListUnhandledKey, f, &key);
      return false;
    }
    // Stride of each axis in indices: with columnFirst and 5 rows, right moves 5 items and down 1;
    // otherwise, with 3 columns, right moves 1 and down 3.
    const int across = config_.columnFirst ? config_.rows : 1;   // left and right
    const int along = config_.columnFirst ? 1 : config_.columns;  // up and down
    int delta = 0;
    if (virtualKey == kVkLeft) delta = -across;
    if (virtualKey == kVkRight) delta = across;
    if (virtualKey == kVkUp) delta = -along;
    if (virtualKey == kVkDown) delta = along;
    // At an edge this is f itself, and the request below then reduces a multiple selection to that
    // first item.
    target = Step(f, delta);
  }
  SelectItem(target, 0);
  // The list does not scroll by itself here; the listener is told and can call EnsureVisible.
  if (IsOutOfView(target)) Notify(kGsvListMovedOutOfView, target, nullptr);
  NotifySelectionChanged();
  return true;
}

// --- drag and drop: the listener's ---

bool CGsvCtrlList::OnDragEnter(CGsvDropTarget*, CGsvDragInfo* info, int x, int y, uint32_t m, int* op) {
  // Drag callbacks are the listener's to answer. Without one they return false and leave op
  // unwritten.
  CGsvControlListener* l = GetListener();
  return l && l->OnControlDragEnter(this, info, x, y, m, op);
}

bool CGsvCtrlList::OnDragOver(CGsvDropTarget*, CGsvDragInfo* info, int x, int y, uint32_t m, int* op) {
  CGsvControlListener* l = GetListener();
  return l && l->OnControlDragOver(this, info, x, y, m, op);
}

bool CGsvCtrlList::OnDragLeave(CGsvDropTarget*) {
  CGsvControlListener* l = GetListener();
  return l && l->OnControlDragLeave(this);
}

bool CGsvCtrlList::OnDrop(CGsvDropTarget*, CGsvDragInfo* info, int x, int y, uint32_t m, int* op) {
  CGsvControlListener* l = GetListener();
  return l && l->OnControlDrop(this, info, x, y, m, op);
}

// --- drawing ---

void CGsvCtrlList::SetDirty(bool dirty) {
  CGsvUiLock lock;
  CGsvControl::SetDirty(dirty);
}

bool CGsvCtrlList::IsDirty() const {
  CGsvUiLock lock;
  return CGsvControl::IsDirty();
}

// Does nothing without a layer that has an offscreen. now replaces the immediate_ setting from
// Create and stays in force for later draws.
void CGsvCtrlList::Update(bool force, bool now) {
  CGsvUiLock lock;
  CGsvWindowLayer* layer = GetLayer();
  CGsvOffscreenContext* offscreen = layer ? layer->GetOffscreen() : nullptr;
  if (!offscreen) return;
  if (!IsVisible()) {
    CGsvControl::Update(force, now);
    return;
  }
  if (!IsDirty() && !force) return;
  SetDirty(false);
  immediate_ = now;
  // Marks items off the page as well. A forced page with 3 items is still drawn cell by cell,
  // since 3 is below kPartialLimit.
  if (force)
    for (auto& item : items_) item->dirty_ = true;
  Draw(offscreen);
}

void CGsvCtrlList::Draw(CGsvOffscreenContext* offscreen) {
  CGsvUiLock lock;
  if (!offscreen || !IsVisible() || !IsCreated()) return;
  // Counts only what is on the page. Zero is a valid result and still leads to DrawItems, which
  // clears cells whose item was removed.
  int dirty = 0;
  for (int slot = 0; slot < GetItemsPerPage(); ++slot) {
    const CGsvCtrlListItem* item = GetItem(GetIndexOfSlot(slot));
    if (item && item->dirty_) ++dirty;
  }
  partial_ = dirty < kPartialLimit;
  if (partial_) {
    DrawItems(offscreen, false);
    return;
  }
  // The background wipes every cell at once, so DrawItems must then redraw all visible items,
  // dirty or not, and one invalidation covers the whole area.
  GsvCopyArea(offscreen, GetRect(), config_.background, config_.backgroundX, config_.backgroundY);
  DrawItems(offscreen, true);
  if (CGsvWindowLayer* layer = GetLayer()) layer->InvalidateRect(&GetRect(), immediate_);
}

void CGsvCtrlList::DrawItems(CGsvOffscreenContext* offscreen, bool force) {
  // A size that no longer fits the page resets every cell to shown, so that each empty one is
  // cleared once.
  if (cellShown_.size() != static_cast<size_t>(GetItemsPerPage())) cellShown_.assign(GetItemsPerPage(), 1);
  for (int slot = 0; slot < GetItemsPerPage(); ++slot) {
    const int index = GetIndexOfSlot(slot);
    CGsvCtrlListItem* item = GetItem(index);
    if (item && item->visible_) {
      DrawItem(offscreen, index, force);
      cellShown_[static_cast<size_t>(slot)] = 1;
      continue;
    }
    // A hidden item leaves its cell as an empty slot does.
    if (item) item->dirty_ = false;
    if (cellShown_[static_cast<size_t>(slot)]) {
      // In a full redraw the background is already back, so only the flag changes. The flag keeps
      // an empty cell from being cleared again on each pass.
      if (partial_) ClearSlot(offscreen, slot);
      cellShown_[static_cast<size_t>(slot)] = 0;
    }
  }
}

void CGsvCtrlList::DrawItem(CGsvOffscreenContext* offscreen, int index, bool force) {
  CGsvCtrlListItem* item = GetItem(index);
  const int slot = GetSlotOfIndex(index);
  if (!offscreen || !item || !item->visible_ || slot < 0) return;
  if (!item->dirty_ && !force) return;
  item->dirty_ = false;
  const CGsvRect cell = CellRect(slot);
  const int w = cell.Width(), h = cell.Height();
  if (w <= 0 || h <= 0) return;
  // The cell is composed in a bitmap of its own and copied over in one piece, so drawing beyond
  // its edges cannot reach the neighbours.
  CGsvOffscreenContext content(w, h);
  if (!content.IsCreated()) return;
  // The cell is drawn over its own background in both modes, so that a cell looks the same
  // however the list was redrawn.
  if (config_.background)
    content.DrawBitmap(0, 0, w, h, config_.background, config_.backgroundX + cell.left, config_.backgroundY + cell.top);
  DrawItemContent(&content, item, w, h);
  const CGsvRect& r = GetRect();
  const CGsvRect target{r.left + cell.left, r.top + cell.top, r.left + cell.right, r.top + cell.bottom};
  GsvCopyArea(offscreen, target, content.GetBitmap(), 0, 0);
  // A full redraw invalidates the whole list in Draw, so single cells report themselves only in
  // partial mode.
  if (partial_)
    if (CGsvWindowLayer* layer = GetLayer()) layer->InvalidateRect(&target, immediate_);
}

void CGsvCtrlList::ClearSlot(CGsvOffscreenContext* offscreen, int slot) {
  const CGsvRect cell = CellRect(slot);
  const CGsvRect& r = GetRect();
  // Only the part inside the margins is restored, since fills and frames are drawn within them.
  const CGsvRect area{cell.left + config_.marginX, cell.top + config_.marginY, cell.right - config_.marginX,
                      cell.bottom - config_.marginY};
  if (area.Width() <= 0 || area.Height() <= 0) return;
  const CGsvRect target{r.left + area.left, r.top + area.top, r.left + area.right, r.top + area.bottom};
  GsvCopyArea(offscreen, target, config_.background, config_.backgroundX + area.left, config_.backgroundY + area.top);
  if (CGsvWindowLayer* layer = GetLayer()) layer->InvalidateRect(&target, immediate_);
}

void CGsvCtrlList::DrawItemContent(CGsvOffscreenContext* cell, const CGsvCtrlListItem* item, int w, int h) {
  const int mx = config_.marginX, my = config_.marginY;
  const CGsvRect content{mx, my, w - mx, h - my};
  const CGsvBmp* strip = config_.strip;
  if (item->selected_) {
    GsvFillStraight(cell, content, config_.selectedFillColour);
    if (config_.selectedStrip) strip = config_.selectedStrip;
  } else if (item->fill_) {
    GsvFillStraight(cell, content, config_.fillColour);
  }
  if (item->frame_) GsvFrameStraight(cell, content, config_.frameColour);
  // Comes after the selection test, so the disabled strip wins for an item that is both selected
  // and disabled.
  if (!item->enabled_ && config_.disabledStrip) strip = config_.disabledStrip;
  int textStart = mx;
  if (config_.showIcons && item->icon_) {
    const CGsvBmp* icon = item->icon_;
    const int contentHeight = std::max(content.Height(), 0);
    const int iconHeight = std::min(icon->GetHeight(), contentHeight);
    const int ix = mx + config_.textX;
    // Centres the icon vertically; one taller than the content starts at the top margin and loses
    // its lower rows.
    const int iy = my + std::max((contentHeight - icon->GetHeight()) / 2, 0);
    cell->DrawBitmap(ix, iy, icon->GetWidth(), iconHeight, icon, 0, 0);
    textStart = ix + icon->GetWidth();
  }
  if (!strip || item->text_.empty()) return;
  // Without a configured size, a glyph takes the full strip width and one kCodes-th of its height,
  // as the strip stacks its glyphs vertically.
  const int gw = config_.glyphWidth > 0 ? config_.glyphWidth : strip->GetWidth();
  const int gh = config_.glyphHeight > 0 ? config_.glyphHeight : strip->GetHeight() / CGsvBitmapFont::kCodes;
  if (gw <= 0) return;
  const int available = std::max(w - mx - textStart, 0);
  // Whole glyphs only, so long text is cut and not squeezed: 96 pixels at 8 per glyph hold 12.
  const int count = std::min({static_cast<int>(item->text_.size()), CGsvCtrlListItem::kMaxText, available / gw});
  // textX 0 means centred: 5 glyphs of 8 in 96 pixels start (96 - 40) / 2 = 28 after textStart.
  const int x = textStart + (config_.textX != 0 ? config_.textX : std::max((available - gw * count) / 2, 0));
  cell->DrawFixedFontText(x, my + config_.textY, item->text_.c_str(), count, strip, gw, gh);
}

void CGsvCtrlList::Erase(CGsvOffscreenContext* offscreen) {
  GsvCopyArea(offscreen, GetRect(), config_.background, config_.backgroundX, config_.backgroundY);
}

void CGsvCtrlList::Destroy() {
  CGsvUiLock lock;
  RemoveAllItems();
  // Swapping with an empty vector releases the storage, which clear would keep.
  std::vector<uint8_t>().swap(cellShown_);
  config_ = CGsvListConfig{};
  // One cell instead of none keeps the slot arithmetic from dividing by zero if the list is asked
  // after Destroy.
  config_.columns = config_.rows = 1;
  press_ = Press{};
  topLine_ = 0;
  CGsvControl::Destroy();
}
