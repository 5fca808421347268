/*
 * Creates a fixed-size X11 dialog window, paints it into an image surface and copies that to the
 * screen. The constructor sets up the window, its hints and both surfaces but paints nothing; Map
 * shows it, and the first Expose triggers painting and copying. HandleEvent receives X events and
 * passes input to the subclass hooks. Three flags steer drawing: dirty_ says the back buffer is
 * stale, redrawPosted_ that a repaint is queued, and exposed_ that copying to the window is
 * worthwhile.
 */
#include "platform/x11/Window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/x11/DialogStyle.h"
#include "platform/x11/XErrors.h"
#include "platform/x11/XlibSurface.h"

namespace plimb2::x11 {

namespace {

// The atoms a window of ours names, asked for together.
constexpr const char* kWindowAtoms[] = {"WM_PROTOCOLS",         "WM_DELETE_WINDOW",           "_NET_WM_NAME",
                                        "UTF8_STRING",          "_NET_WM_WINDOW_TYPE",        "_NET_WM_WINDOW_TYPE_DIALOG",
                                        "_NET_WM_STATE",        "_NET_WM_STATE_ABOVE",        "_NET_WM_STATE_MODAL",
                                        "_NET_ACTIVE_WINDOW"};

// A TrueColor visual's pixel is made here; others ask the server.
unsigned long PixelOf(Display* display, int screen, Rgb c) {
  const Visual* visual = DefaultVisual(display, screen);
  // With 8-bit channels at these masks the pixel can be composed without a server round trip: red
  // 0x12, green 0x34, blue 0x56 gives 0x123456.
  if (visual->c_class == TrueColor && visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 &&
      visual->blue_mask == 0xFF)
    return static_cast<unsigned long>(c.r) << 16 | static_cast<unsigned long>(c.g) << 8 | c.b;
  XColor colour{};
  // X colours have 16 bits per channel. Multiplying by 257 maps the full range exactly: 0 stays 0
  // and 255 becomes 65535.
  colour.red = static_cast<unsigned short>(c.r * 257);
  colour.green = static_cast<unsigned short>(c.g * 257);
  colour.blue = static_cast<unsigned short>(c.b * 257);
  colour.flags = DoRed | DoGreen | DoBlue;
  if (XAllocColor(display, DefaultColormap(display, screen), &colour)) return colour.pixel;
  return BlackPixel(display, screen);
}

}  // namespace

// Sizes are raised to at least 1 because X refuses a window with a zero dimension. They are set
// before the body runs, as CentredPosition reads them.
Window::Window(Connection& connection, const Options& options)
    : connection_(connection),
      target_(connection.loop().NewTarget()),
      width_(std::max(options.width, 1)),
      height_(std::max(options.height, 1)) {
  Display* display = connection_.display();
  const int screen = connection_.screen();
  XAtom atoms[std::size(kWindowAtoms)];
  connection_.InternAll(kWindowAtoms, static_cast<int>(std::size(kWindowAtoms)), atoms);
  XSetWindowAttributes attributes{};
  // The server fills newly exposed areas with this colour until the back buffer is copied over
  // them.
  attributes.background_pixel = PixelOf(display, screen, palette::kPanelTop);
  // StructureNotifyMask brings the MapNotify and UnmapNotify that HandleEvent depends on. Client
  // messages such as the close request need no mask.
  attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                          LeaveWindowMask | KeyPressMask | StructureNotifyMask;
  const XWindowId top = options.owner ? ClientWindowOf(display, options.owner) : 0;
  int x = 0, y = 0;
  // centreOnScreen changes only the position; top is still handed to SetDialogHints, so the window
  // stays transient for its owner.
  CentredPosition(options.centreOnScreen ? 0 : top, &x, &y);
  xid_ = XCreateWindow(display, connection_.root(), x, y, width_, height_, 0, CopyFromParent, InputOutput,
                       CopyFromParent, CWBackPixel | CWEventMask, &attributes);
  connection_.Register(xid_, this);

  // Announcing this protocol makes the window manager send a message on close, which ends in
  // OnCloseRequest, instead of cutting off the client.
  Atom deleteWindow = connection_.Intern("WM_DELETE_WINDOW");
  XSetWMProtocols(display, xid_, &deleteWindow, 1);
  XClassHint classHint{const_cast<char*>("plimb2"), const_cast<char*>("PLIMB2")};
  XSetClassHint(display, xid_, &classHint);

  SetTitle(options.title);
  SetDialogHints(top, x, y);

  // The buffer holds no picture yet. Paint is virtual and cannot reach the subclass from this
  // constructor, so dirty_ starts true and painting waits.
  back_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
  front_ = cairo_xlib_surface_create(display, xid_, DefaultVisual(display, screen), width_, height_);
}

Window::~Window() {
  // Goes first because a repaint queued by Invalidate captures this. The front surface is likewise
  // released before the window it draws on is destroyed.
  connection_.loop().Purge(target_);
  connection_.Unregister(xid_);
  DestroyXlibSurface(connection_.display(), front_);
  cairo_surface_destroy(back_);
  XDestroyWindow(connection_.display(), xid_);
  connection_.Flush();
}

void Window::SetDialogHints(XWindowId top, int x, int y) {
  Display* display = connection_.display();
  XSizeHints* size = XAllocSizeHints();
  // The position is asked for as the user's: most managers place a window themselves unless its
  // position is the user's, and a manager that reads the hint's own fields finds it there too.
  size->flags = PMinSize | PMaxSize | PPosition | USPosition;
  size->x = x;
  size->y = y;
  // Equal minimum and maximum sizes tell the window manager that the window cannot be resized,
  // which matters because the surfaces are never reallocated.
  size->min_width = size->max_width = width_;
  size->min_height = size->max_height = height_;
  XSetWMNormalHints(display, xid_, size);
  XFree(size);

  // A dialog takes keys (Return, Escape): window managers give focus only to windows that say so.
  XWMHints* wm = XAllocWMHints();
  wm->flags = InputHint | StateHint;
  wm->input = True;
  wm->initial_state = NormalState;
  XSetWMHints(display, xid_, wm);
  XFree(wm);

  Atom dialog = connection_.Intern("_NET_WM_WINDOW_TYPE_DIALOG");
  XChangeProperty(display, xid_, connection_.Intern("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&dialog), 1);
  // The order matters: the property below takes one or two entries from the front, so the modal
  // state must come last to be dropped without an owner.
  Atom states[2] = {connection_.Intern("_NET_WM_STATE_ABOVE"), connection_.Intern("_NET_WM_STATE_MODAL")};
  if (top) XSetTransientForHint(display, xid_, top);
  // Modal only makes sense towards an owner.
  XChangeProperty(display, xid_, connection_.Intern("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(states), top ? 2 : 1);
}

void Window::CentredPosition(XWindowId top, int* outX, int* outY) const {
  Display* display = connection_.display();
  const int screen = connection_.screen();
  // Starts with the whole screen as the area, which also stays in force when the owner's geometry
  // cannot be read.
  int areaX = 0, areaY = 0, areaW = DisplayWidth(display, screen), areaH = DisplayHeight(display, screen);
  if (top) {
    // The owner may vanish between these requests, and the trap keeps the resulting X error from
    // reaching the default handler. Its origin is translated to root coordinates because window
    // attributes are relative to the parent.
    ErrorTrap trap(display);
    XWindowAttributes a{};
    ::Window child = 0;
    int x = 0, y = 0;
    if (XGetWindowAttributes(display, top, &a) &&
        XTranslateCoordinates(display, top, connection_.root(), 0, 0, &x, &y, &child) && !trap.failedBeforeReply()) {
      areaX = x, areaY = y, areaW = a.width, areaH = a.height;
    }
  }
  // A 400x300 window over an owner of 1000x900 at (100, 50) lands at x = 100 + 300 = 400 and y =
  // 50 + 200 = 250.
  int x = areaX + (areaW - width_) / 2;
  int y = areaY + (areaH - height_) / 3;  // a little above the middle, where the eye expects a dialog
  // Keeps the window on the screen even when its owner is partly outside. The inner max stops the
  // upper bound falling below 0, which std::clamp does not allow; a window larger than the screen
  // starts at 0.
  x = std::clamp(x, 0, std::max(0, DisplayWidth(display, screen) - width_));
  y = std::clamp(y, 0, std::max(0, DisplayHeight(display, screen) - height_));
  *outX = x;
  *outY = y;
}

// A dialog that appears asks for the keyboard at once: from a window manager that follows EWMH,
// and from the server, since a manager whose focus follows the pointer would leave the keys with
// the window under it.
void Window::TakeFocus() {
  // Called on the first MapNotify and not from Map, since the server refuses focus to a window
  // that is not yet viewable.
  Display* display = connection_.display();
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = xid_;
  e.xclient.message_type = connection_.Intern("_NET_ACTIVE_WINDOW");
  e.xclient.format = 32;
  e.xclient.data.l[0] = 1;  // from an application
  e.xclient.data.l[1] = CurrentTime;
  // Sent to the root window with these masks, the request reaches the window manager, which
  // listens there for substructure events.
  XSendEvent(display, connection_.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  ErrorTrap trap(display);  // not viewable any more: nothing to do
  XSetInputFocus(display, xid_, RevertToParent, CurrentTime);
}

void Window::Map() {
  XMapRaised(connection_.display(), xid_);
  connection_.Flush();
}

void Window::SetTitle(std::string_view utf8) {
  Display* display = connection_.display();
  const std::string title(utf8);
  XChangeProperty(display, xid_, connection_.Intern("_NET_WM_NAME"), connection_.Intern("UTF8_STRING"), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                  static_cast<int>(title.size()));
  // The legacy name is Latin-1: keep its ASCII part.
  std::string ascii;
  // Works byte by byte, so a character of two UTF-8 bytes becomes two question marks.
  for (unsigned char c : title) ascii += c < 0x80 ? static_cast<char>(c) : '?';
  XStoreName(display, xid_, ascii.c_str());
  connection_.Flush();
}

// Several calls before the loop runs share one queued repaint. The task checks dirty_ again
// because a Redraw or an Expose may have painted in the meantime.
void Window::Invalidate() {
  dirty_ = true;
  if (redrawPosted_) return;
  redrawPosted_ = true;
  connection_.loop().Post(target_, [this] {
    redrawPosted_ = false;
    if (dirty_) Redraw();
  });
}

void Window::Redraw() {
  // Paints even while the window is hidden, so the back buffer is current and a later Expose only
  // has to copy it.
  PaintBackBuffer();
  if (exposed_) Present();
}

void Window::PaintBackBuffer() {
  cairo_t* cr = cairo_create(back_);
  Paint(cr, width_, height_);
  cairo_destroy(cr);
  cairo_surface_flush(back_);
  dirty_ = false;
}

void Window::Present() {
  cairo_t* cr = cairo_create(front_);
  // SOURCE replaces the window's pixels instead of blending over what was there.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, back_, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(front_);
  connection_.Flush();
}

void Window::HandleEvent(XEvent& event, bool inputAllowed) {
  switch (event.type) {
    case Expose:
      // count tells how many Expose events still follow. Waiting for the last is enough, as
      // Present copies the whole buffer and not just the damaged area.
      if (event.xexpose.count == 0) {
        exposed_ = true;
        if (dirty_) PaintBackBuffer();
        Present();
      }
      break;
    case MapNotify:
      // Only the first mapping asks for focus; a window mapped again later does not take the
      // keyboard.
      if (!focusAsked_) {
        focusAsked_ = true;
        TakeFocus();
      }
      break;
    case UnmapNotify:
      // Redraw keeps updating the back buffer from here on but copies nothing until the next
      // Expose.
      exposed_ = false;
      break;
    case ButtonPress:
      if (inputAllowed) OnButtonPress(event.xbutton.x, event.xbutton.y, event.xbutton.button);
      break;
    case ButtonRelease:
      if (inputAllowed) OnButtonRelease(event.xbutton.x, event.xbutton.y, event.xbutton.button);
      break;
    case MotionNotify:
      if (inputAllowed) OnMotion(event.xmotion.x, event.xmotion.y);
      break;
    case LeaveNotify:
      // Passed on even while another window is modal, so a subclass can still clear its hover
      // state.
      OnLeave();
      break;
    case KeyPress:
      if (inputAllowed) {
        KeySym sym = NoSymbol;
        char buffer[16];
        // Used for the keysym with modifiers such as Shift applied; the translated text in buffer
        // is ignored.
        XLookupString(&event.xkey, buffer, sizeof buffer, &sym, nullptr);
        OnKeyPress(sym, event.xkey.state);
      }
      break;
    case ClientMessage:
      // A close request is dropped, not deferred, while another window is modal.
      if (inputAllowed && event.xclient.message_type == connection_.Intern("WM_PROTOCOLS") &&
          static_cast<Atom>(event.xclient.data.l[0]) == connection_.Intern("WM_DELETE_WINDOW"))
        OnCloseRequest();
      break;
    default:
      break;
  }
}

}  // namespace plimb2::x11
