/*
 * Shows a popup menu and returns the row chosen, or -1. LayoutMenu sizes the rows, PaintMenu draws
 * them and MenuItemAt maps a point back to a row, all from the same layout. MenuWindow puts them
 * in an X window that bypasses the window manager. Run maps it, retries TryGrab from a timer and
 * sits in a modal loop while HandleXEvent moves the highlight or calls Finish, which records the
 * result, releases the grabs and sets done_ to end the loop.
 */
#include "platform/x11/MenuWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/x11/Text.h"
#include "platform/x11/XErrors.h"
#include "platform/x11/XlibSurface.h"

namespace plimb2::x11 {

namespace {

constexpr int kPadding = 4;
constexpr int kRowHeight = 22;
constexpr int kSeparatorHeight = 9;
constexpr int kCheckColumn = 24;
constexpr int kRightPadding = 18;
constexpr int kMinWidth = 120;
constexpr int kMaxWidth = 600;
// How far the pointer must move before a release over an item chooses it.
constexpr int kDragSlop = 3;
constexpr int64_t kGrabRetryMs = 10;
constexpr int64_t kGrabPatienceMs = 1000;

struct Measure {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  cairo_t* cr = cairo_create(surface);
  ~Measure() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
};

// Painting, hit testing and keyboard stepping share this test, so a row that can't be chosen
// doesn't light up either.
bool Choosable(const MenuItem& item) { return item.enabled && !item.separator; }

}  // namespace

MenuLayout LayoutMenu(const std::vector<MenuItem>& items) {
  Measure m;
  UseSystemFont(m.cr, FontWeight::kRegular, kMenuTextPx);
  MenuLayout layout;
  double widest = 0;
  double y = kPadding;
  for (const MenuItem& item : items) {
    const int h = item.separator ? kSeparatorHeight : kRowHeight;
    // x and width stay 0 until the widest item is known. Two items around a separator end at 4 +
    // 22 + 9 + 22 = 57, for a height of 61.
    layout.rows.push_back({0, y, 0, static_cast<double>(h)});
    y += h;
    if (!item.separator) widest = std::max(widest, TextWidth(m.cr, ToDisplayText(item.text)));
  }
  // A widest text of 100.3 gives 101 + 24 + 18 = 143. At the upper limit PaintMenu shortens the
  // text to what is left beside the columns.
  layout.width = std::clamp(static_cast<int>(std::ceil(widest)) + kCheckColumn + kRightPadding, kMinWidth, kMaxWidth);
  layout.height = static_cast<int>(y) + kPadding;
  for (Rect& r : layout.rows) {
    r.x = 1;
    r.w = layout.width - 2;
  }
  return layout;
}

void PaintMenu(cairo_t* cr, const MenuLayout& layout, const std::vector<MenuItem>& items, int highlighted) {
  cairo_save(cr);
  SetColour(cr, palette::kFace);
  cairo_paint(cr);
  cairo_set_line_width(cr, 1);
  SetColour(cr, palette::kRaisedEdge);
  cairo_rectangle(cr, 0.5, 0.5, layout.width - 1, layout.height - 1);
  cairo_stroke(cr);
  UseSystemFont(cr, FontWeight::kRegular, kMenuTextPx);
  const FontMetrics fm = CurrentFontMetrics(cr);
  const double textWidth = layout.width - kCheckColumn - kRightPadding;
  for (size_t i = 0; i < items.size() && i < layout.rows.size(); ++i) {
    const MenuItem& item = items[i];
    const Rect& r = layout.rows[i];
    if (item.separator) {
      SetColour(cr, palette::kFrame);
      // A separator at y 26 is 9 high: floor(30.5) + 0.5 = 30.5, the middle of a pixel row, for a
      // sharp line.
      const double mid = std::floor(r.y + r.h / 2) + 0.5;
      cairo_move_to(cr, r.x + 6, mid);
      cairo_line_to(cr, r.x + r.w - 6, mid);
      cairo_stroke(cr);
      continue;
    }
    const bool lit = static_cast<int>(i) == highlighted && Choosable(item);
    if (lit) {
      SetColour(cr, palette::kAccent);
      cairo_rectangle(cr, r.x, r.y, r.w, r.h);
      cairo_fill(cr);
    }
    const Rgb ink = !item.enabled ? palette::kDim : (lit ? palette::kWhite : palette::kLabel);
    SetColour(cr, ink);
    if (item.checked) {
      // A check mark in the left column.
      const double cx = r.x + kCheckColumn / 2.0, cy = r.y + r.h / 2;
      cairo_save(cr);
      cairo_set_line_width(cr, 2);
      cairo_move_to(cr, cx - 5, cy);
      cairo_line_to(cr, cx - 1.5, cy + 4);
      cairo_line_to(cr, cx + 5, cy - 4);
      cairo_stroke(cr);
      cairo_restore(cr);
    }
    const std::string text = Ellipsize(cr, ToDisplayText(item.text), textWidth);
    const double baseline = std::round(r.y + (r.h - (fm.ascent + fm.descent)) / 2 + fm.ascent);
    DrawTextLine(cr, kCheckColumn, baseline, text);
  }
  cairo_restore(cr);
}

// A separator, a disabled row and the padding give -1, the same as a point outside. HandleXEvent
// tests the bounds itself where it must tell them apart.
int MenuItemAt(const MenuLayout& layout, const std::vector<MenuItem>& items, double x, double y) {
  if (x < 0 || x >= layout.width) return -1;
  for (size_t i = 0; i < items.size() && i < layout.rows.size(); ++i) {
    const Rect& r = layout.rows[i];
    if (y >= r.y && y < r.y + r.h) return Choosable(items[i]) ? static_cast<int>(i) : -1;
  }
  return -1;
}

MenuWindow::MenuWindow(Connection& connection, std::vector<MenuItem> items, int x, int y)
    : connection_(connection),
      target_(connection.loop().NewTarget()),
      items_(std::move(items)),
      layout_(LayoutMenu(items_)) {
  Display* display = connection_.display();
  const int screen = connection_.screen();
  XSetWindowAttributes a{};
  // Keeps the window manager from placing or decorating the menu or giving it focus, which is why
  // the keyboard has to be grabbed.
  a.override_redirect = True;
  a.save_under = True;
  a.background_pixel = BlackPixel(display, screen);
  a.event_mask =
      ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask | StructureNotifyMask;
  xid_ = XCreateWindow(display, connection_.root(), x, y, static_cast<unsigned>(layout_.width),
                       static_cast<unsigned>(layout_.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                       CWOverrideRedirect | CWSaveUnder | CWBackPixel | CWEventMask, &a);
  // Xlib takes format 32 data as an array of longs, and an Atom has that size, so its address can
  // be passed as it is.
  Atom type = connection_.Intern("_NET_WM_WINDOW_TYPE_POPUP_MENU");
  XChangeProperty(display, xid_, connection_.Intern("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&type), 1);
  connection_.AddReceiver(xid_, this);
  back_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, layout_.width, layout_.height);
  front_ = cairo_xlib_surface_create(display, xid_, DefaultVisual(display, screen), layout_.width, layout_.height);
}

MenuWindow::~MenuWindow() {
  // First, so that the grab timer can't call into a half destroyed menu.
  connection_.loop().Purge(target_);
  connection_.RemoveReceiver(xid_);
  Display* display = connection_.display();
  if (grabbed_) {
    XUngrabPointer(display, CurrentTime);
    XUngrabKeyboard(display, CurrentTime);
  }
  // The surface draws into the window, so it goes before the window does.
  DestroyXlibSurface(display, front_);
  cairo_surface_destroy(back_);
  XDestroyWindow(display, xid_);
  connection_.Flush();
}

int MenuWindow::Run() {
  if (items_.empty()) return -1;
  Display* display = connection_.display();
  ::Window root = 0, child = 0;
  int wx = 0, wy = 0;
  unsigned mask = 0;
  // Fails when the pointer is on another screen; then there is no start to measure from, and
  // motion doesn't set moved_.
  startKnown_ = XQueryPointer(display, connection_.root(), &root, &child, &startX_, &startY_, &wx, &wy, &mask);
  Present();
  XMapRaised(display, xid_);
  connection_.Flush();
  // The window must be viewable before the grab; a grab held by another client may end soon.
  grabDeadline_ = connection_.loop().NowMs() + kGrabPatienceMs;
  grabTimer_ = connection_.loop().AddTimer(target_, [this] { TryGrab(); });
  connection_.loop().StartTimer(grabTimer_, 0, kGrabRetryMs);
  connection_.loop().RunModal([this] { return done_; });
  return result_;
}

// Needs both grabs: if the keyboard fails the pointer is let go, so a later try starts afresh.
// Owner events are off, so pointer events from anywhere on the screen come in the menu's own
// coordinates, and a click outside shows as a negative or too large position.
void MenuWindow::TryGrab() {
  if (grabbed_ || done_) return;
  Display* display = connection_.display();
  const unsigned pointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
  const int pointer =
      XGrabPointer(display, xid_, False, pointerEvents, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  if (pointer == GrabSuccess) {
    if (XGrabKeyboard(display, xid_, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess) {
      grabbed_ = true;
      connection_.loop().RemoveTimer(grabTimer_);
      grabTimer_ = 0;
      return;
    }
    XUngrabPointer(display, CurrentTime);
  }
  // Without the grab a click elsewhere would never end the menu.
  if (connection_.loop().NowMs() >= grabDeadline_) Finish(-1);
}

// The first result stands; later calls do nothing. The window is only unmapped here and destroyed
// by the destructor, as the call may come from the menu's own event handler or timer.
void MenuWindow::Finish(int result) {
  if (done_) return;
  done_ = true;
  result_ = result;
  if (grabTimer_) connection_.loop().RemoveTimer(grabTimer_);
  grabTimer_ = 0;
  Display* display = connection_.display();
  if (grabbed_) {
    XUngrabPointer(display, CurrentTime);
    XUngrabKeyboard(display, CurrentTime);
    grabbed_ = false;
  }
  XUnmapWindow(display, xid_);
  connection_.Flush();
  // Lets the modal loop look at done_ again without waiting for another event.
  connection_.loop().Wake();
}

// Draws off screen first and copies the finished picture, so no half painted menu shows.
void MenuWindow::Present() {
  cairo_t* cr = cairo_create(back_);
  PaintMenu(cr, layout_, items_, highlighted_);
  cairo_destroy(cr);
  cairo_surface_flush(back_);
  cr = cairo_create(front_);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, back_, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(front_);
  connection_.Flush();
}

void MenuWindow::Highlight(int row) {
  if (row == highlighted_) return;
  highlighted_ = row;
  Present();
}

void MenuWindow::Step(int direction) {
  const int n = static_cast<int>(items_.size());
  int row = highlighted_;
  for (int k = 0; k < n; ++k) {
    // Adding n keeps the remainder from going negative: with 4 rows, up from 0 is (0 - 1 + 4) % 4
    // = 3. With nothing highlighted, down starts at the first row and up at the last. After n
    // tries the search gives up, so a menu without choosable rows doesn't loop forever.
    row = row < 0 ? (direction > 0 ? 0 : n - 1) : (row + direction + n) % n;
    if (Choosable(items_[static_cast<size_t>(row)])) return Highlight(row);
  }
}

// The input flag is ignored: a menu opened over a modal window still takes input.
void MenuWindow::HandleXEvent(XEvent& event, bool) {
  if (done_) return;
  switch (event.type) {
    case Expose:
      // A count above 0 means more exposures of the series follow; one repaint at the end covers
      // them, as it draws the whole menu.
      if (event.xexpose.count == 0) Present();
      break;
    case MotionNotify: {
      const XMotionEvent& e = event.xmotion;
      if (startKnown_ && (std::abs(e.x_root - startX_) > kDragSlop || std::abs(e.y_root - startY_) > kDragSlop))
        moved_ = true;
      Highlight(MenuItemAt(layout_, items_, e.x, e.y));
      break;
    }
    case ButtonPress: {
      const XButtonEvent& e = event.xbutton;
      const bool inside = e.x >= 0 && e.y >= 0 && e.x < layout_.width && e.y < layout_.height;
      if (!inside) return Finish(-1);
      pressedInside_ = true;
      Highlight(MenuItemAt(layout_, items_, e.x, e.y));
      break;
    }
    case ButtonRelease: {
      const XButtonEvent& e = event.xbutton;
      if (e.button > 3) break;  // the wheel
      const bool inside = e.x >= 0 && e.y >= 0 && e.x < layout_.width && e.y < layout_.height;
      // The release of the press that opened the menu leaves it up unless the pointer was dragged.
      if (!pressedInside_ && !moved_) break;
      const int row = inside ? MenuItemAt(layout_, items_, e.x, e.y) : -1;
      if (row >= 0) return Finish(row);
      if (!inside) return Finish(-1);
      // A release on a separator or a disabled row keeps the menu up. The next release again needs
      // a press inside or an earlier drag.
      pressedInside_ = false;
      break;
    }
    case KeyPress: {
      KeySym sym = XLookupKeysym(&event.xkey, 0);
      if (sym == XK_Escape) return Finish(-1);
      if (sym == XK_Up || sym == XK_KP_Up) Step(-1);
      if (sym == XK_Down || sym == XK_KP_Down) Step(1);
      if ((sym == XK_Return || sym == XK_KP_Enter || sym == XK_space) && highlighted_ >= 0) Finish(highlighted_);
      break;
    }
    default:
      break;
  }
}

}  // namespace plimb2::x11
