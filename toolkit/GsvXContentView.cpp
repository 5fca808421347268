#include "toolkit/GsvXContentView.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <algorithm>

#include "platform/x11/XErrors.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvDrawContext.h"

namespace x11 = plimb2::x11;

namespace {

constexpr uint32_t kBackground = 0xFF000000;
constexpr long kBaseEvents = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                             LeaveWindowMask | StructureNotifyMask | FocusChangeMask;
constexpr long kKeyEvents = KeyPressMask | KeyReleaseMask;

bool ClipTo(CGsvRect& r, int width, int height) {
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  r.right = std::min(r.right, width);
  r.bottom = std::min(r.bottom, height);
  return r.left < r.right && r.top < r.bottom;
}

class XContentViewFactory final : public IGsvContentViewFactory {
 public:
  std::unique_ptr<IGsvContentView> CreateContentView(GsvNativeWindow parent, int width, int height) override {
    x11::Connection* connection = x11::Connection::Shared();
    if (!connection) return nullptr;
    return CGsvXContentView::Create(*connection, parent, width, height);
  }
};

}  // namespace

IGsvContentViewFactory& GsvXContentViewFactory() {
  static XContentViewFactory factory;
  return factory;
}

std::unique_ptr<CGsvXContentView> CGsvXContentView::Create(x11::Connection& connection, GsvNativeWindow parent,
                                                           int width, int height) {
  if (!parent || width < 1 || height < 1) return nullptr;
  Display* display = connection.display();
  const int screen = connection.screen();
  ::Window xid = 0;
  {
    x11::ErrorTrap trap(display);
    XWindowAttributes parentAttributes{};
    if (!XGetWindowAttributes(display, parent, &parentAttributes) || trap.failed()) return nullptr;
    // The screen's own visual whatever the parent's, so the back buffer's pixels go as they are.
    XSetWindowAttributes a{};
    a.background_pixel = BlackPixel(display, screen);
    a.border_pixel = BlackPixel(display, screen);
    a.colormap = DefaultColormap(display, screen);
    a.event_mask = kBaseEvents;
    xid = XCreateWindow(display, parent, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                        DefaultDepth(display, screen), InputOutput, DefaultVisual(display, screen),
                        CWBackPixel | CWBorderPixel | CWColormap | CWEventMask, &a);
    if (trap.failed()) return nullptr;
  }
  // Auto-repeat as presses only (XKB): a per-client setting, so the host's connection keeps its own.
  XkbSetDetectableAutoRepeat(display, True, nullptr);
  auto view = std::unique_ptr<CGsvXContentView>(new CGsvXContentView(connection, xid, parent, width, height));
  if (!view->back_->HasPixels() || (!view->image_ && !view->front_)) return nullptr;
  return view;
}

CGsvXContentView::CGsvXContentView(x11::Connection& connection, x11::XWindowId xid, GsvNativeWindow parent, int width,
                                   int height)
    : connection_(connection),
      target_(connection.loop().NewTarget()),
      xid_(xid),
      parent_(parent),
      width_(width),
      height_(height),
      back_(std::make_unique<CGsvBmp>()),
      input_(this) {
  back_->Create(width_, height_);
  Display* display = connection_.display();
  gc_ = XCreateGC(display, xid_, 0, nullptr);
  MakeImage();
  if (!image_) {
    front_ = cairo_xlib_surface_create(display, xid_, DefaultVisual(display, connection_.screen()), width_, height_);
    if (cairo_surface_status(front_) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(front_);
      front_ = nullptr;
    }
  }
  connection_.AddReceiver(xid_, this);
}

// An XImage over the back buffer when the screen's visual takes its bytes as they are: 24 or 32
// bits of TrueColor with red, green and blue in bytes 2, 1 and 0 of a 32-bit pixel, in the
// host's (little-endian) byte order.
void CGsvXContentView::MakeImage() {
  Display* display = connection_.display();
  const int screen = connection_.screen();
  Visual* visual = DefaultVisual(display, screen);
  const int depth = DefaultDepth(display, screen);
  if (image_) {
    image_->data = nullptr;  // the back buffer's
    XDestroyImage(image_);
    image_ = nullptr;
  }
  if (!back_->HasPixels() || visual->c_class != TrueColor || (depth != 24 && depth != 32) ||
      visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF ||
      ImageByteOrder(display) != LSBFirst)
    return;
  int formats = 0;
  XPixmapFormatValues* list = XListPixmapFormats(display, &formats);
  bool bits32 = false;
  for (int i = 0; i < formats; ++i) bits32 = bits32 || (list[i].depth == depth && list[i].bits_per_pixel == 32);
  if (list) XFree(list);
  if (!bits32) return;
  image_ =
      XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, reinterpret_cast<char*>(back_->GetData()),
                   static_cast<unsigned>(width_), static_cast<unsigned>(height_), 32, back_->GetRowBytes());
}

CGsvXContentView::~CGsvXContentView() {
  input_.SetWindowTarget(nullptr);
  if (keyboard_) ReleaseKeyFocus();
  connection_.loop().Purge(target_);
  connection_.RemoveReceiver(xid_);
  if (front_) cairo_surface_destroy(front_);
  Display* display = connection_.display();
  if (image_) {
    image_->data = nullptr;
    XDestroyImage(image_);
  }
  if (gc_) XFreeGC(display, gc_);
  if (!destroyed_) XDestroyWindow(display, xid_);
  for (const auto& [shape, cursor] : cursors_) XFreeCursor(display, cursor);
  connection_.Flush();
}

// --- drawing ---

void CGsvXContentView::SetNeedsDisplay() { Pending(CGsvRect{0, 0, width_, height_}); }

void CGsvXContentView::SetNeedsDisplayInRect(const CGsvRect& rect) { Pending(rect); }

void CGsvXContentView::Pending(const CGsvRect& rect) {
  CGsvRect r = rect;
  if (!ClipTo(r, width_, height_)) return;
  pending_.push_back(r);
  if (paintPosted_) return;
  paintPosted_ = true;
  connection_.loop().Post(target_, [this] {
    paintPosted_ = false;
    DisplayNow();
  });
}

void CGsvXContentView::DisplayNow() {
  std::vector<CGsvRect> pending;
  pending.swap(pending_);
  if (pending.empty() || !back_->HasPixels()) return;
  {
    CGsvDrawContext context(back_->GetContext());
    context.SetTargetSize(width_, height_);
    for (const CGsvRect& r : pending) {
      context.SetFillColor(kBackground);
      context.FillRect(r);
      input_.Draw(&context, r);
    }
    context.Flush();
  }
  if (destroyed_) return;
  Push(pending);
  connection_.Flush();
  ++paints_;
}

void CGsvXContentView::Push(const std::vector<CGsvRect>& areas) {
  Display* display = connection_.display();
  if (image_) {
    for (const CGsvRect& r : areas)
      XPutImage(display, xid_, gc_, image_, r.left, r.top, r.left, r.top, static_cast<unsigned>(r.Width()),
                static_cast<unsigned>(r.Height()));
    return;
  }
  if (!front_) return;
  for (const CGsvRect& r : areas) {
    cairo_t* cr = cairo_create(front_);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, back_->GetSurface(), 0, 0);
    cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
    cairo_fill(cr);
    cairo_destroy(cr);
  }
  cairo_surface_flush(front_);
}

// --- the window ---

void CGsvXContentView::Show() {
  shown_ = true;
  if (destroyed_) return;
  XMapWindow(connection_.display(), xid_);
  connection_.Flush();
}

void CGsvXContentView::Hide() {
  shown_ = false;
  if (destroyed_) return;
  XUnmapWindow(connection_.display(), xid_);
  connection_.Flush();
}

bool CGsvXContentView::Resize(int width, int height) {
  if (width < 1 || height < 1 || destroyed_) return false;
  auto back = std::make_unique<CGsvBmp>();
  if (!back->Create(width, height)) return false;
  back_ = std::move(back);
  width_ = width;
  height_ = height;
  pending_.clear();
  XResizeWindow(connection_.display(), xid_, static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (image_) MakeImage();
  if (front_) cairo_xlib_surface_set_size(front_, width, height);
  SetNeedsDisplay();
  return true;
}

bool CGsvXContentView::Reparent(GsvNativeWindow parent) {
  if (!parent || destroyed_) return false;
  Display* display = connection_.display();
  x11::ErrorTrap trap(display);
  // A mapped window is unmapped and mapped again by the server.
  XReparentWindow(display, xid_, parent, 0, 0);
  if (trap.failed()) return false;
  parent_ = parent;
  return true;
}

void CGsvXContentView::SetCursorShape(unsigned shape) {
  if (destroyed_) return;
  Display* display = connection_.display();
  auto it = cursors_.find(shape);
  if (it == cursors_.end()) it = cursors_.emplace(shape, XCreateFontCursor(display, shape)).first;
  XDefineCursor(display, xid_, it->second);
  connection_.Flush();
}

// --- coordinates ---

bool CGsvXContentView::ScreenToView(CGsvPoint& point) const {
  if (eventOrigin_) {
    point.x -= origin_.x;
    point.y -= origin_.y;
    return true;
  }
  if (destroyed_) return false;
  Display* display = connection_.display();
  x11::ErrorTrap trap(display);
  int x = 0, y = 0;
  ::Window child = 0;
  if (!XTranslateCoordinates(display, connection_.root(), xid_, point.x, point.y, &x, &y, &child) || trap.failed())
    return false;
  point.Set(x, y);
  return true;
}

bool CGsvXContentView::ViewToScreen(CGsvPoint& point) const {
  if (eventOrigin_) {
    point.x += origin_.x;
    point.y += origin_.y;
    return true;
  }
  if (destroyed_) return false;
  Display* display = connection_.display();
  x11::ErrorTrap trap(display);
  int x = 0, y = 0;
  ::Window child = 0;
  if (!XTranslateCoordinates(display, xid_, connection_.root(), point.x, point.y, &x, &y, &child) || trap.failed())
    return false;
  point.Set(x, y);
  return true;
}

bool CGsvXContentView::GetPointerLocation(CGsvPoint& screen) const {
  Display* display = connection_.display();
  ::Window root = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned mask = 0;
  if (!XQueryPointer(display, connection_.root(), &root, &child, &rootX, &rootY, &x, &y, &mask)) return false;
  screen.Set(rootX, rootY);
  return true;
}

// --- keyboard ---

void CGsvXContentView::SelectKeys(bool keys) {
  XSelectInput(connection_.display(), xid_, kBaseEvents | (keys ? kKeyEvents : 0));
}

void CGsvXContentView::TakeKeyFocus() {
  if (destroyed_) return;
  Display* display = connection_.display();
  x11::ErrorTrap trap(display);
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  if (focus != xid_) focusBefore_ = focus;  // PointerRoot and None included
  SelectKeys(true);
  XSetInputFocus(display, xid_, RevertToParent, CurrentTime);
  keyboard_ = !trap.failed();
  if (!keyboard_) SelectKeys(false);
}

void CGsvXContentView::ReleaseKeyFocus() {
  if (!keyboard_) return;
  keyboard_ = false;
  if (destroyed_) return;
  Display* display = connection_.display();
  x11::ErrorTrap trap(display);
  SelectKeys(false);
  // Given back only while it is still ours: the user may have moved it meanwhile.
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  if (focus == xid_)
    XSetInputFocus(display, focusBefore_ != None ? focusBefore_ : parent_, RevertToParent, CurrentTime);
  focusBefore_ = None;
}

void CGsvXContentView::HandleKey(XEvent& event, bool press) {
  KeySym sym = NoSymbol;
  char text[16];
  XLookupString(&event.xkey, text, sizeof text, &sym, nullptr);
  if (press)
    input_.KeyDown(sym, event.xkey.state);
  else
    input_.KeyUp(sym, event.xkey.state);
}

// --- events ---

GsvPointerInput CGsvXContentView::PointerAt(int x, int y, int rootX, int rootY, unsigned state, unsigned long time) {
  GsvPointerInput in;
  in.view = {x, y};
  in.screen = {rootX, rootY};
  in.state = state;
  in.timeMs = static_cast<uint32_t>(time);
  origin_ = {rootX - x, rootY - y};
  eventOrigin_ = true;
  return in;
}

void CGsvXContentView::HandleXEvent(XEvent& event, bool inputAllowed) {
  // The editor defers its close while toolkit input is handled, so the view outlives its input
  // calls even when a handler runs a nested loop in which the host closes the editor.
  switch (event.type) {
    case Expose: {
      const XExposeEvent& e = event.xexpose;
      Pending(CGsvRect{e.x, e.y, e.x + e.width, e.y + e.height});
      break;
    }
    case ButtonPress:
    case ButtonRelease: {
      const XButtonEvent& e = event.xbutton;
      const bool release = event.type == ButtonRelease;
      if (!inputAllowed && !(release && input_.IsMouseTracking())) break;
      const GsvPointerInput in = PointerAt(e.x, e.y, e.x_root, e.y_root, e.state, e.time);
      if (release)
        input_.PointerRelease(e.button, in);
      else
        input_.PointerPress(e.button, in);
      eventOrigin_ = false;
      break;
    }
    case MotionNotify: {
      if (!inputAllowed) break;
      const XMotionEvent& e = event.xmotion;
      input_.PointerMotion(PointerAt(e.x, e.y, e.x_root, e.y_root, e.state, e.time));
      eventOrigin_ = false;
      break;
    }
    case EnterNotify:
      // Nothing is taken on entering: the host keeps the keyboard.
      input_.Enter();
      break;
    case LeaveNotify:
      input_.Exit();
      break;
    case KeyPress:
    case KeyRelease:
      if (inputAllowed) HandleKey(event, event.type == KeyPress);
      break;
    case DestroyNotify:
      if (event.xdestroywindow.window == xid_) {
        destroyed_ = true;
        keyboard_ = false;
      }
      break;
    default:
      break;
  }
}
