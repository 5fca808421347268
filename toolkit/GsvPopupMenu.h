#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "toolkit/GsvGeometry.h"

class CGsvWindow;
class IGsvView;

// Item flags of InsertItem.
inline constexpr uint32_t kGsvMenuSeparator = 1;
inline constexpr uint32_t kGsvMenuDisabled = 2;

// The menu that dropdown lists and the page menu pop up at a point of the window: usually made
// on the stack for one popup (Create, InsertItem per entry, CheckItem on the current one, Popup).
// Popup tracks the menu modally (the run loop and the host's calls go on) until an item is
// chosen or the menu dismissed. With exactly one item checked and not in context style the menu
// opens with that item centred on the point, as a popup button's menu; otherwise its top left
// corner is at the point. The menu stays on the screen. On X11 it is our own window (its items
// in the system font at 14 pixels); a gsv::PopupMenuScript stands in for it in tests.
//
// Main thread only.
class CGsvPopupMenu {
 public:
  struct Item {
    int id = 0;
    std::string text;
    bool separator = false;
    bool enabled = true;
    bool checked = false;
  };

  CGsvPopupMenu() = default;
  // Destroy.
  ~CGsvPopupMenu();
  CGsvPopupMenu(const CGsvPopupMenu&) = delete;
  CGsvPopupMenu& operator=(const CGsvPopupMenu&) = delete;

  // false, with "CGsvPopupMenu::Create() - %s" to the error log, when the menu exists already.
  bool Create(int menuId);
  void Destroy();
  // Inserts at index (0 to the item count); flags kGsvMenuSeparator (text and id ignored),
  // kGsvMenuDisabled. false without a menu or for an index outside that range.
  bool InsertItem(int index, int itemId, const char* text, uint32_t flags);
  bool RemoveItem(int index);
  bool EnableItem(int index, bool enabled);
  bool CheckItem(int index, bool checked);
  int GetItemCount() const { return created_ ? static_cast<int>(items_.size()) : 0; }

  // Shows the menu at (x, y) of view (view points) and tracks it until it closes. Any mouse
  // capture ends first (its holder hears OnCaptureLost). false without a view or a menu, or
  // when no menu could be shown.
  bool PopupInView(int x, int y, IGsvView* view, bool contextStyle);
  // PopupInView at (x, y) of window's view; the chosen item's id, 0 when nothing was chosen (or
  // without a window).
  int Popup(int x, int y, CGsvWindow* window);

  // The choice of the last popup: (menuId << 16) | index and the item's id, -1 when nothing
  // was chosen.
  bool IsMenuSelected() const { return selected_; }
  int GetSelectResult() const { return selected_ ? selectedCode_ : -1; }
  int GetSelectResultByID() const { return selected_ ? selectedId_ : -1; }
  const std::vector<Item>& Items() const { return items_; }

  // Dismisses the menus shown in window's view (the editor's close).
  static void DismissMenusOf(CGsvWindow* window);

 private:
  void ResetSelectedItem();
  void Select(int index);

  bool created_ = false;
  int menuId_ = 0;
  std::vector<Item> items_;
  int selectedCode_ = -1;
  int selectedId_ = -1;
  bool selected_ = false;
};

namespace gsv {

// Where a menu of width x height goes on screen for the point at: in popup-button style the row
// (rowTop, rowHeight of the menu) is centred on the point, otherwise the top left corner is at
// the point, opening upwards or leftwards when it would not fit below or right of it. The menu
// is then moved into the screen (its top left corner wins when it is larger).
CGsvRect PlacePopup(int width, int height, const CGsvPoint& at, bool buttonStyle, int rowTop, int rowHeight,
                    const CGsvRect& screen);

struct PopupMenuCall {
  std::vector<std::string> items;  // texts; "-" for a separator
  CGsvPoint at;                    // screen point
  bool buttonStyle = false;
  CGsvRect placed;  // screen rectangle of the menu
};

// Scripted choices for the popups of a test, one per popup: an item index, or a dismissal
// (also when the script is empty). Every popup is recorded with where it would be placed on
// the given screen. Scripts nest. Main thread only.
class PopupMenuScript {
 public:
  explicit PopupMenuScript(CGsvRect screen = CGsvRect{0, 0, 1920, 1080});
  ~PopupMenuScript();
  PopupMenuScript(const PopupMenuScript&) = delete;
  PopupMenuScript& operator=(const PopupMenuScript&) = delete;

  PopupMenuScript& Choose(int index);
  PopupMenuScript& Dismiss();

  const std::vector<PopupMenuCall>& calls() const { return calls_; }
  size_t pending() const { return answers_.size(); }
  const CGsvRect& screen() const { return screen_; }

  // For the menus: the index chosen, or -1.
  int Answer(PopupMenuCall call);

 private:
  PopupMenuScript* previous_;
  CGsvRect screen_;
  std::deque<int> answers_;
  std::vector<PopupMenuCall> calls_;
};

}  // namespace gsv
