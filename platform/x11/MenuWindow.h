#pragma once
#include <cairo.h>

#include <string>
#include <vector>

#include "platform/mainloop/RunLoop.h"
#include "platform/x11/Connection.h"
#include "platform/x11/DialogStyle.h"

namespace plimb2::x11 {

// A popup menu of our own: a list of rows in the system font at 14 pixels, drawn with cairo in
// the dialogs' palette. Layout and painting need no display.

struct MenuItem {
  std::string text;  // shown character for character (ToDisplayText)
  bool separator = false;
  bool enabled = true;
  bool checked = false;
};

struct MenuLayout {
  int width = 0;
  int height = 0;
  std::vector<Rect> rows;  // one per item, in menu coordinates
};

inline constexpr double kMenuTextPx = 14;

MenuLayout LayoutMenu(const std::vector<MenuItem>& items);
// highlighted: the row drawn as selected (-1: none).
void PaintMenu(cairo_t* cr, const MenuLayout& layout, const std::vector<MenuItem>& items, int highlighted);
// The enabled item row at (x, y) of the menu, or -1.
int MenuItemAt(const MenuLayout& layout, const std::vector<MenuItem>& items, double x, double y);

// The menu as an override-redirect window at a screen position, with the pointer and keyboard
// grabbed while it is up (a press outside, Escape or a lost grab dismiss it). An item is chosen
// by a click, by releasing the button over it after the pointer moved (press, drag, release), or
// with the arrow keys and Return.
class MenuWindow final : private Connection::EventReceiver {
 public:
  MenuWindow(Connection& connection, std::vector<MenuItem> items, int x, int y);
  ~MenuWindow() override;
  MenuWindow(const MenuWindow&) = delete;
  MenuWindow& operator=(const MenuWindow&) = delete;

  // Shows the menu and runs the loop's modal loop until it ends: the chosen item, or -1.
  int Run();
  // Ends Run with -1 (any time, also from the loop's other work).
  void Dismiss() { Finish(-1); }

  XWindowId xid() const { return xid_; }
  const MenuLayout& layout() const { return layout_; }
  bool IsGrabbed() const { return grabbed_; }
  int highlighted() const { return highlighted_; }

 private:
  void HandleXEvent(_XEvent& event, bool inputAllowed) override;
  void TryGrab();
  void Finish(int result);
  void Highlight(int row);
  void Step(int direction);
  void Present();

  Connection& connection_;
  RunLoop::TargetId target_;
  RunLoop::TimerId grabTimer_ = 0;
  std::vector<MenuItem> items_;
  MenuLayout layout_;
  XWindowId xid_ = 0;
  cairo_surface_t* back_ = nullptr;
  cairo_surface_t* front_ = nullptr;
  int64_t grabDeadline_ = 0;
  int highlighted_ = -1;
  int result_ = -1;
  bool done_ = false;
  bool grabbed_ = false;
  bool pressedInside_ = false;
  bool moved_ = false;
  int startX_ = 0, startY_ = 0;
  bool startKnown_ = false;
};

}  // namespace plimb2::x11
