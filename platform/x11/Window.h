#pragma once
#include <cairo.h>

#include <string>
#include <string_view>

#include "platform/x11/Connection.h"

namespace plimb2::x11 {

// A top-level window of fixed size drawn through a cairo back buffer. Subclasses paint the whole
// buffer in Paint; Invalidate asks for a repaint on the next pump, Redraw paints and shows now.
class Window {
 public:
  struct Options {
    int width = 0;
    int height = 0;
    std::string title;  // UTF-8
    // Any window of the owner (0: none): the dialog becomes transient for the owner's client
    // window (the one its window manager manages) and is centred over it; without an owner it is
    // centred on the screen. Once mapped, the dialog asks for the keyboard focus.
    XWindowId owner = 0;
    // Centred on the screen even with an owner (which it stays transient for).
    bool centreOnScreen = false;
  };

  Window(Connection& connection, const Options& options);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void Map();
  void SetTitle(std::string_view utf8);
  void Invalidate();
  void Redraw();

  XWindowId xid() const { return xid_; }
  Connection& connection() const { return connection_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool IsExposed() const { return exposed_; }
  // What the window shows (the back buffer), for tests and screenshots.
  cairo_surface_t* backBuffer() const { return back_; }

  // From the connection. inputAllowed is false while another window is modal.
  void HandleEvent(_XEvent& event, bool inputAllowed);

 protected:
  virtual void Paint(cairo_t* cr, int width, int height) = 0;
  virtual void OnButtonPress(int /*x*/, int /*y*/, unsigned /*button*/) {}
  virtual void OnButtonRelease(int /*x*/, int /*y*/, unsigned /*button*/) {}
  virtual void OnMotion(int /*x*/, int /*y*/) {}
  virtual void OnLeave() {}
  virtual void OnKeyPress(unsigned long /*keysym*/, unsigned /*state*/) {}
  // The window manager's close request (WM_DELETE_WINDOW).
  virtual void OnCloseRequest() {}

 private:
  void SetDialogHints(XWindowId top, int x, int y);
  void TakeFocus();
  // Where the window goes: centred over the area (the screen when area is 0).
  void CentredPosition(XWindowId area, int* x, int* y) const;
  void PaintBackBuffer();
  void Present();

  Connection& connection_;
  RunLoop::TargetId target_;
  XWindowId xid_ = 0;
  int width_;
  int height_;
  cairo_surface_t* back_ = nullptr;
  cairo_surface_t* front_ = nullptr;
  bool dirty_ = true;
  bool redrawPosted_ = false;
  bool exposed_ = false;
  bool focusAsked_ = false;
};

}  // namespace plimb2::x11
