/*
 * Keeps a list of menu items, shows it as an X11 menu and records which item was picked.
 * PopupInView converts the position to screen coordinates, lays the menu out, places it and blocks
 * in the menu's Run until an index comes back, which Select turns into the stored selection. While
 * a PopupMenuScript exists, its queued answers take the place of the X11 window, but placement and
 * selection run the same code. The current script and the list of open menus are globals without a
 * lock.
 */
#include "toolkit/GsvPopupMenu.h"

#include <X11/Xlib.h>

#include <algorithm>

#include "platform/x11/Connection.h"
#include "platform/x11/MenuWindow.h"
#include "toolkit/GsvErrorLog.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvView.h"
#include "toolkit/GsvWindow.h"

namespace {

gsv::PopupMenuScript* gScript = nullptr;

struct Shown {
  IGsvView* view;
  plimb2::x11::MenuWindow* menu;
};
// Holds pointers to menus that live on the stack of PopupInView, so an entry is valid only while
// that call is running.
std::vector<Shown>& ShownMenus() {
  static std::vector<Shown> shown;
  return shown;
}

std::vector<plimb2::x11::MenuItem> MenuItemsOf(const std::vector<CGsvPopupMenu::Item>& items) {
  std::vector<plimb2::x11::MenuItem> out;
  for (const auto& item : items) out.push_back({item.text, item.separator, item.enabled, item.checked});
  return out;
}

// The lower bound is applied last and wins: something larger than the range starts at low and runs
// over the far end.
int ClampInto(int start, int size, int low, int high) {
  if (start + size > high) start = high - size;
  return std::max(start, low);
}

}  // namespace

CGsvPopupMenu::~CGsvPopupMenu() { Destroy(); }

bool CGsvPopupMenu::Create(int menuId) {
  if (created_) {
    GsvErrorLog("CGsvPopupMenu::Create() - %s");
    return false;
  }
  created_ = true;
  menuId_ = menuId;
  items_.clear();
  ResetSelectedItem();
  return true;
}

void CGsvPopupMenu::Destroy() {
  items_.clear();
  created_ = false;
}

bool CGsvPopupMenu::InsertItem(int index, int itemId, const char* text, uint32_t flags) {
  // An index equal to the size is allowed and appends, unlike in the methods below, which need an
  // existing item.
  if (!created_ || index < 0 || index > static_cast<int>(items_.size())) return false;
  Item item;
  if (flags & kGsvMenuSeparator) {
    item.separator = true;
    item.enabled = false;
  } else {
    item.id = itemId;
    item.text = text ? text : "";
    item.enabled = !(flags & kGsvMenuDisabled);
  }
  items_.insert(items_.begin() + index, std::move(item));
  return true;
}

bool CGsvPopupMenu::RemoveItem(int index) {
  if (!created_ || index < 0 || index >= static_cast<int>(items_.size())) return false;
  items_.erase(items_.begin() + index);
  return true;
}

bool CGsvPopupMenu::EnableItem(int index, bool enabled) {
  if (!created_ || index < 0 || index >= static_cast<int>(items_.size())) return false;
  // A separator stays disabled whatever is asked for, in line with InsertItem.
  items_[static_cast<size_t>(index)].enabled = enabled && !items_[static_cast<size_t>(index)].separator;
  return true;
}

bool CGsvPopupMenu::CheckItem(int index, bool checked) {
  if (!created_ || index < 0 || index >= static_cast<int>(items_.size())) return false;
  items_[static_cast<size_t>(index)].checked = checked;
  return true;
}

void CGsvPopupMenu::ResetSelectedItem() {
  selectedCode_ = -1;
  selectedId_ = -1;
  selected_ = false;
}

void CGsvPopupMenu::Select(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  const Item& item = items_[static_cast<size_t>(index)];
  // Separators and disabled items are never chosen.
  if (item.separator || !item.enabled) return;
  // Packs the menu and the position into one number: menu 3, index 2 gives 3 x 65536 + 2 = 196610.
  selectedCode_ = (menuId_ << 16) | index;
  selectedId_ = item.id;
  selected_ = true;
}

bool CGsvPopupMenu::PopupInView(int x, int y, IGsvView* view, bool contextStyle) {
  if (!view || !created_) return false;
  ResetSelectedItem();
  if (CGsvMouse* mouse = CGsvMouse::GetInstance()) mouse->ReleaseCapture();

  const int checked =
      static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const Item& i) { return i.checked; }));
  // Exactly one ticked item makes the menu open with that row over the given point, as a drop-down
  // button does; contextStyle turns this off.
  const bool buttonStyle = checked == 1 && !contextStyle;
  CGsvPoint at{x, y};
  if (!view->ViewToScreen(at)) return false;
  const std::vector<plimb2::x11::MenuItem> items = MenuItemsOf(items_);
  const plimb2::x11::MenuLayout layout = plimb2::x11::LayoutMenu(items);
  int rowTop = 0, rowHeight = 0;
  // With several ticks the last row's values remain, but PlacePopup reads them only in button
  // style, where there is just one.
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].checked) {
      rowTop = static_cast<int>(layout.rows[i].y);
      rowHeight = static_cast<int>(layout.rows[i].h);
    }

  // Answered before the X connection is requested, so a scripted popup needs no display.
  if (gScript) {
    gsv::PopupMenuCall call;
    for (const Item& item : items_) call.items.push_back(item.separator ? "-" : item.text);
    call.at = at;
    call.buttonStyle = buttonStyle;
    call.placed = gsv::PlacePopup(layout.width, layout.height, at, buttonStyle, rowTop, rowHeight, gScript->screen());
    Select(gScript->Answer(std::move(call)));
    return true;
  }

  plimb2::x11::Connection* connection = plimb2::x11::Connection::Shared();
  if (!connection) return false;
  Display* display = connection->display();
  const CGsvRect screen{0, 0, DisplayWidth(display, connection->screen()),
                        DisplayHeight(display, connection->screen())};
  const CGsvRect placed = gsv::PlacePopup(layout.width, layout.height, at, buttonStyle, rowTop, rowHeight, screen);
  plimb2::x11::MenuWindow menu(*connection, items, placed.left, placed.top);
  // Registered before Run so that DismissMenusOf can reach the menu while it is open, and taken
  // out again before the local menu is destroyed, or the list would hold a dangling pointer.
  ShownMenus().push_back({view, &menu});
  const int index = menu.Run();
  std::erase_if(ShownMenus(), [&](const Shown& s) { return s.menu == &menu; });
  // Select ignores an index out of range, so a menu closed without a choice leaves the selection
  // empty. The true below says that the menu was shown, not that something was picked.
  Select(index);
  return true;
}

// Returns 0 when nothing was chosen, so an item needs a different id to be told apart from that.
int CGsvPopupMenu::Popup(int x, int y, CGsvWindow* window) {
  if (!window) return 0;
  PopupInView(x, y, window->GetContentView(), false);
  return selected_ ? selectedId_ : 0;
}

// Finds menus by the window's content view, the same view Popup passes on. It only asks them to
// close; PopupInView removes the entry once Run has returned.
void CGsvPopupMenu::DismissMenusOf(CGsvWindow* window) {
  IGsvView* view = window ? window->GetContentView() : nullptr;
  if (!view) return;
  for (const Shown& s : ShownMenus())
    if (s.view == view) s.menu->Dismiss();
}

namespace gsv {

CGsvRect PlacePopup(int width, int height, const CGsvPoint& at, bool buttonStyle, int rowTop, int rowHeight,
                    const CGsvRect& screen) {
  int left = at.x, top = 0;
  if (buttonStyle) {
    // Puts the middle of the ticked row at the point: at.y 300 with rowTop 40 and rowHeight 20
    // gives a top of 250.
    top = at.y - (rowTop + rowHeight / 2);
  } else {
    top = at.y;
    // Flips above the point only if the menu fits there: height 200 at y 900 on a screen ending at
    // 1000 moves to 700. If neither side has room, ClampInto shifts it instead.
    if (top + height > screen.bottom && at.y - height >= screen.top) top = at.y - height;
    if (left + width > screen.right && at.x - width >= screen.left) left = at.x - width;
  }
  left = ClampInto(left, width, screen.left, screen.right);
  top = ClampInto(top, height, screen.top, screen.bottom);
  return CGsvRect{left, top, left + width, top + height};
}

// Remembers the script it replaces and the destructor puts that one back, so scripts can nest but
// must end in reverse order of creation.
PopupMenuScript::PopupMenuScript(CGsvRect screen) : previous_(gScript), screen_(screen) { gScript = this; }

PopupMenuScript::~PopupMenuScript() { gScript = previous_; }

PopupMenuScript& PopupMenuScript::Choose(int index) {
  answers_.push_back(index);
  return *this;
}

PopupMenuScript& PopupMenuScript::Dismiss() {
  answers_.push_back(-1);
  return *this;
}

// Records the call even when no answer is queued, then hands out answers in the order they were
// added; an empty queue acts like a dismissal.
int PopupMenuScript::Answer(PopupMenuCall call) {
  calls_.push_back(std::move(call));
  if (answers_.empty()) return -1;
  const int index = answers_.front();
  answers_.pop_front();
  return index;
}

}  // namespace gsv
