#include "toolkit/GsvXContentView.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <algorithm>

#include "platform/x11/XErrors.h"
#include "platform/x11/XlibSurface.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvBmpFill.h"
#include "toolkit/GsvDrag.h"
#include "toolkit/GsvDrawContext.h"
#include "toolkit/GsvXContentViewShm.h"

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
  std::unique_ptr<CGsvXContentView> view;
  XWindowAttributes parentAttributes{};
  {
    // One round trip: the parent's attributes come last, and their reply comes after the server
    // has judged the window's creation and the shared memory's attach.
    x11::ErrorTrap trap(display);
    // The screen's own visual whatever the parent's, so the back buffer's pixels go as they are.
    XSetWindowAttributes a{};
    a.background_pixel = BlackPixel(display, screen);
    a.border_pixel = BlackPixel(display, screen);
    a.colormap = DefaultColormap(display, screen);
    a.event_mask = kBaseEvents;
    const unsigned long created = NextRequest(display);
    const ::Window xid =
        XCreateWindow(display, parent, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                      DefaultDepth(display, screen), InputOutput, DefaultVisual(display, screen),
                      CWBackPixel | CWBorderPixel | CWColormap | CWEventMask, &a);
    view.reset(new CGsvXContentView(connection, xid, parent, width, height));
    const bool parentKnown = XGetWindowAttributes(display, parent, &parentAttributes) != 0;
    const bool failed = trap.failedBeforeReply();
    if (!parentKnown || (failed && trap.failedAt(created))) {
      view->destroyed_ = true;  // never made, or gone with the parent
      if (view->shm_ && failed && trap.failedAt(view->shm_->AttachSerial())) view->UseSocket();
      return nullptr;
    }
    if (view->shm_ && failed && trap.failedAt(view->shm_->AttachSerial())) view->UseSocket();
  }
  // After the round trip: the server fills the pixmap (fresh memory of its own) while the open
  // builds the layers, instead of before its answer.
  view->EnsurePixmap(width, height);
  XFlush(display);
  if (!view->back_->HasPixels() || !view->pixmap_ || (!view->image_ && !view->front_)) return nullptr;
  view->WatchParent(true);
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
      windowWidth_(width),
      windowHeight_(height),
      input_(this) {
  MakeBackBuffer(width_, height_, back_, shm_);
  Display* display = connection_.display();
  gc_ = XCreateGC(display, xid_, 0, nullptr);
  MakeImage();
  connection_.AddReceiver(xid_, this);
  x11::XdndTarget::Client& client = *this;
  xdnd_ = std::make_unique<x11::XdndTarget>(connection_, xid_, client);
}

// Whether the screen's visual takes the back buffer's bytes as they are: 24 or 32 bits of
// TrueColor with red, green and blue in bytes 2, 1 and 0 of a 32-bit pixel, in the host's
// (little-endian) byte order. Known from the connection's set-up: no round trip.
bool CGsvXContentView::VisualTakesPixels() const {
  Display* display = connection_.display();
  const int screen = connection_.screen();
  Visual* visual = DefaultVisual(display, screen);
  const int depth = DefaultDepth(display, screen);
  if (visual->c_class != TrueColor || (depth != 24 && depth != 32) || visual->red_mask != 0xFF0000 ||
      visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF || ImageByteOrder(display) != LSBFirst)
    return false;
  int formats = 0;
  XPixmapFormatValues* list = XListPixmapFormats(display, &formats);
  bool bits32 = false;
  for (int i = 0; i < formats; ++i) bits32 = bits32 || (list[i].depth == depth && list[i].bits_per_pixel == 32);
  if (list) XFree(list);
  return bits32;
}

// The back buffer, in memory the server shares when it can read the pixels as they are.
void CGsvXContentView::MakeBackBuffer(int width, int height, std::unique_ptr<CGsvBmp>& back,
                                      std::unique_ptr<CGsvXShmPixels>& shm) const {
  back = std::make_unique<CGsvBmp>();
  shm.reset();
  // A server that took the first segment takes the next (a resize's) too.
  if (!socketOnly_ && VisualTakesPixels() && width <= INT32_MAX / 4 / height)
    shm = CGsvXShmPixels::Create(connection_, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  if (!(shm && back->CreateOver(shm->data(), width, height))) {
    shm.reset();
    back->Create(width, height);
  }
  // The first frame writes every pixel: the pages are made in one call rather than one fault each.
  back->PopulatePixels();
}

// The server refused the shared memory: the frames go over the socket (nothing is drawn yet).
void CGsvXContentView::UseSocket() {
  if (pixmap_) connection_.RemoveReceiver(pixmap_);
  DestroyImage();
  back_ = std::make_unique<CGsvBmp>();
  back_->Create(width_, height_);
  shm_.reset();
  socketOnly_ = true;
  MakeImage();
}

void CGsvXContentView::DestroyImage() {
  if (!image_) return;
  image_->data = nullptr;  // the back buffer's
  image_->obdata = nullptr;  // the segment's
  XDestroyImage(image_);
  image_ = nullptr;
}

// An XImage over the back buffer when the screen's visual takes its bytes as they are.
void CGsvXContentView::MakeImage() {
  Display* display = connection_.display();
  const int screen = connection_.screen();
  DestroyImage();
  if (!back_->HasPixels() || !VisualTakesPixels()) return;
  image_ = XCreateImage(display, DefaultVisual(display, screen), static_cast<unsigned>(DefaultDepth(display, screen)),
                        ZPixmap, 0, reinterpret_cast<char*>(back_->GetData()), static_cast<unsigned>(width_),
                        static_cast<unsigned>(height_), 32, back_->GetRowBytes());
  if (shm_) shm_->Adopt(image_);
}

CGsvXContentView::~CGsvXContentView() {
  input_.SetWindowTarget(nullptr);
  if (keyboard_) ReleaseKeyFocus();
  InstallDropTarget(false);
  xdnd_.reset();
  connection_.loop().Purge(target_);
  connection_.RemoveReceiver(xid_);
  if (pixmap_) connection_.RemoveReceiver(pixmap_);
  Display* display = connection_.display();
  x11::DestroyXlibSurface(display, front_);
  DestroyImage();
  back_.reset();  // before the segment its pixels lie in
  CGsvXShmPixels::Leave(std::move(shm_));
  {
    // The host's window, and ours in it, may be gone without our having heard of it yet.
    x11::ErrorTrap trap(display);
    WatchParent(false);
    if (!destroyed_) XDestroyWindow(display, xid_);
  }
  if (gc_) XFreeGC(display, gc_);
  if (pixmap_) XFreePixmap(display, pixmap_);
  for (const auto& [shape, cursor] : cursors_) XFreeCursor(display, cursor);
  connection_.Flush();
}

// --- the window's pixmap and margin ---

// The pixmap grows to width x height at least; what it held stays, the new area is margin.
void CGsvXContentView::EnsurePixmap(int width, int height) {
  if (pixmap_ && width <= pixmapWidth_ && height <= pixmapHeight_) return;
  Display* display = connection_.display();
  const int screen = connection_.screen();
  const int w = std::max(width, pixmapWidth_), h = std::max(height, pixmapHeight_);
  const Pixmap pixmap = XCreatePixmap(display, RootWindow(display, screen), static_cast<unsigned>(w),
                                      static_cast<unsigned>(h), static_cast<unsigned>(DefaultDepth(display, screen)));
  XSetForeground(display, gc_, PixelOf(marginColour_ ? marginColour_ : kBackground));
  XFillRectangle(display, pixmap, gc_, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h));
  if (pixmap_) {
    XCopyArea(display, pixmap_, pixmap, gc_, 0, 0, static_cast<unsigned>(pixmapWidth_),
              static_cast<unsigned>(pixmapHeight_), 0, 0);
    XFreePixmap(display, pixmap_);
    connection_.RemoveReceiver(pixmap_);
  }
  pixmap_ = pixmap;
  // The completions of the shared-memory puts name the pixmap.
  if (shm_) connection_.AddReceiver(pixmap_, this);
  pixmapWidth_ = w;
  pixmapHeight_ = h;
  MakeFront();
  if (destroyed_) return;
  XSetWindowBackgroundPixmap(display, xid_, pixmap_);
  XClearWindow(display, xid_);
}

// A cairo surface over the pixmap when the pixels need converting for the visual.
void CGsvXContentView::MakeFront() {
  if (image_) return;
  Display* display = connection_.display();
  x11::DestroyXlibSurface(display, front_);
  front_ = cairo_xlib_surface_create(display, pixmap_, DefaultVisual(display, connection_.screen()), pixmapWidth_,
                                     pixmapHeight_);
  if (cairo_surface_status(front_) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(front_);
    front_ = nullptr;
  }
}

unsigned long CGsvXContentView::PixelOf(uint32_t colour) const {
  if (image_) return DefaultDepth(connection_.display(), connection_.screen()) == 32 ? colour : colour & 0xFFFFFF;
  Display* display = connection_.display();
  XColor c{};
  c.red = static_cast<unsigned short>((colour >> 16 & 0xFF) * 0x101);
  c.green = static_cast<unsigned short>((colour >> 8 & 0xFF) * 0x101);
  c.blue = static_cast<unsigned short>((colour & 0xFF) * 0x101);
  c.flags = DoRed | DoGreen | DoBlue;
  if (!XAllocColor(display, DefaultColormap(display, connection_.screen()), &c))
    return BlackPixel(display, connection_.screen());
  return c.pixel;
}

// The pixmap beyond the view takes the colour of the view's bottom right pixel.
void CGsvXContentView::PaintMargin() {
  if (!back_->HasPixels() || !pixmap_) return;
  const uint32_t colour = back_->Row(height_ - 1)[width_ - 1] | 0xFF000000u;
  if (colour == marginColour_) return;
  marginColour_ = colour;
  Display* display = connection_.display();
  XSetForeground(display, gc_, PixelOf(colour));
  const CGsvRect areas[] = {{width_, 0, pixmapWidth_, pixmapHeight_}, {0, height_, width_, pixmapHeight_}};
  for (const CGsvRect& r : areas) {
    if (r.Width() <= 0 || r.Height() <= 0) continue;
    XFillRectangle(display, pixmap_, gc_, r.left, r.top, static_cast<unsigned>(r.Width()),
                   static_cast<unsigned>(r.Height()));
    if (!destroyed_)
      XClearArea(display, xid_, r.left, r.top, static_cast<unsigned>(r.Width()), static_cast<unsigned>(r.Height()),
                 False);
  }
}

// --- the parent ---

// Events that name the parent reach the view (a drag's messages, when the parent is the top-level
// that sends its drags to us).
void CGsvXContentView::WatchParent(bool watch) {
  if (!parent_) return;
  if (watch)
    connection_.AddReceiver(parent_, this);
  else
    connection_.RemoveReceiver(parent_);
}

// The window is the view's size unless the host resizes it. It never follows the host's window:
// a host that sizes its window to ours plus a frame would grow with it without end.
void CGsvXContentView::FitToView() {
  if (destroyed_ || (width_ == windowWidth_ && height_ == windowHeight_)) return;
  XResizeWindow(connection_.display(), xid_, static_cast<unsigned>(width_), static_cast<unsigned>(height_));
  WindowConfigured(windowX_, windowY_, width_, height_);
  connection_.Flush();
}

void CGsvXContentView::WindowConfigured(int x, int y, int width, int height) {
  windowX_ = x;
  windowY_ = y;
  windowWidth_ = width;
  windowHeight_ = height;
  EnsurePixmap(width, height);
  PaintMargin();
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
  if (shm_) shm_->Wait();  // the server reads the pixels of the last frame after its put
  {
    CGsvDrawContext context(back_->GetContext());
    context.SetTargetSize(width_, height_);
    for (const CGsvRect& r : pending) {
      // Straight into the pixels: an opaque colour needs no blending.
      GsvFillBitmap(*back_, r.left, r.top, r.Width(), r.Height(), kBackground);
      input_.Draw(&context, r);
    }
    context.Flush();
  }
  if (destroyed_) return;
  Push(pending);
  PaintMargin();
  ++paints_;
  if (shown_) Map();  // a window shown before its first frame maps with it
  connection_.Flush();
  if (dropsAfterFrame_) {
    // Installing asks the server about the host's windows: after the first frame.
    dropsAfterFrame_ = false;
    connection_.loop().Post(target_, [this] { InstallDropTarget(acceptsDrops_ && !destroyed_); });
  }
}

bool CGsvXContentView::FrameBeingRead() const { return shm_ && shm_->Busy(); }

// Into the pixmap, then the window shows those areas from it.
void CGsvXContentView::Push(const std::vector<CGsvRect>& areas) {
  Display* display = connection_.display();
  if (image_ && shm_) {
    for (size_t i = 0; i < areas.size(); ++i) {
      const CGsvRect& r = areas[i];
      shm_->Put(pixmap_, gc_, image_, r.left, r.top, static_cast<unsigned>(r.Width()), static_cast<unsigned>(r.Height()),
                i + 1 == areas.size());
    }
  } else if (image_) {
    for (const CGsvRect& r : areas)
      XPutImage(display, pixmap_, gc_, image_, r.left, r.top, r.left, r.top, static_cast<unsigned>(r.Width()),
                static_cast<unsigned>(r.Height()));
  } else if (front_) {
    for (const CGsvRect& r : areas) {
      cairo_t* cr = cairo_create(front_);
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_set_source_surface(cr, back_->GetSurface(), 0, 0);
      cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
      cairo_fill(cr);
      cairo_destroy(cr);
    }
    cairo_surface_flush(front_);
  } else {
    return;
  }
  for (const CGsvRect& r : areas)
    XClearArea(display, xid_, r.left, r.top, static_cast<unsigned>(r.Width()), static_cast<unsigned>(r.Height()),
               False);
}

// --- the window ---

// Until the first frame is in the pixmap the window stays unmapped: mapped, it would show its
// empty background over the host's window while the open builds the layers.
void CGsvXContentView::Show() {
  shown_ = true;
  if (destroyed_ || paints_ == 0) return;
  Map();
  connection_.Flush();
}

void CGsvXContentView::Map() {
  if (mapped_ || destroyed_) return;
  XMapWindow(connection_.display(), xid_);
  mapped_ = true;
  exposed_ = false;
}

void CGsvXContentView::Hide() {
  shown_ = false;
  exposed_ = false;
  if (destroyed_ || !mapped_) return;
  mapped_ = false;
  XUnmapWindow(connection_.display(), xid_);
  connection_.Flush();
}

bool CGsvXContentView::Resize(int width, int height) {
  if (width < 1 || height < 1 || destroyed_) return false;
  std::unique_ptr<CGsvBmp> back;
  std::unique_ptr<CGsvXShmPixels> shm;
  MakeBackBuffer(width, height, back, shm);
  if (!back->HasPixels()) return false;
  const bool direct = image_ != nullptr;
  DestroyImage();
  if (pixmap_ && shm_) connection_.RemoveReceiver(pixmap_);
  back_ = std::move(back);  // before the segment its old pixels lie in
  shm_ = std::move(shm);
  if (pixmap_ && shm_) connection_.AddReceiver(pixmap_, this);
  width_ = width;
  height_ = height;
  pending_.clear();
  if (direct) MakeImage();
  marginColour_ = 0;  // painted again around the new size
  windowWidth_ = windowHeight_ = 0;
  FitToView();
  SetNeedsDisplay();
  return true;
}

bool CGsvXContentView::Reparent(GsvNativeWindow parent) {
  if (!parent || destroyed_) return false;
  Display* display = connection_.display();
  x11::ErrorTrap trap(display);
  XWindowAttributes a{};
  if (!XGetWindowAttributes(display, parent, &a) || trap.failed()) return false;
  // A mapped window is unmapped and mapped again by the server.
  XReparentWindow(display, xid_, parent, 0, 0);
  if (trap.failed()) return false;
  const bool drops = xdnd_->IsInstalled();
  InstallDropTarget(false);
  WatchParent(false);
  parent_ = parent;
  exposed_ = false;  // until the new parent shows it
  WatchParent(true);
  if (drops) InstallDropTarget(true);
  windowX_ = windowY_ = 0;
  FitToView();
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
  if (keys && !detectableRepeat_) {
    // Auto-repeat as presses only (XKB): a per-client setting, so the host's connection keeps its
    // own. A round trip, so asked when keys are first wanted rather than in the open.
    detectableRepeat_ = true;
    XkbSetDetectableAutoRepeat(connection_.display(), True, nullptr);
  }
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
  if (shm_ && shm_->TakeEvent(event)) return;
  if (xdnd_ && xdnd_->HandleEvent(event, inputAllowed)) return;
  if (event.xany.window != xid_) return;
  // The editor defers its close while toolkit input is handled, so the view outlives its input
  // calls even when a handler runs a nested loop in which the host closes the editor.
  switch (event.type) {
    case Expose: {
      const XExposeEvent& e = event.xexpose;
      exposed_ = mapped_;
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
    case ConfigureNotify:
      if (event.xconfigure.window == xid_)
        WindowConfigured(event.xconfigure.x, event.xconfigure.y, event.xconfigure.width, event.xconfigure.height);
      break;
    case DestroyNotify:
      if (event.xdestroywindow.window == xid_) {
        destroyed_ = true;
        keyboard_ = false;
        InstallDropTarget(false);  // the host's window may outlive ours: its proxy goes now
      }
      break;
    default:
      break;
  }
}

// --- drops ---

void CGsvXContentView::SetAcceptsDrops(bool accepts) {
  acceptsDrops_ = accepts;
  dropsAfterFrame_ = accepts && paints_ == 0 && !destroyed_;
  if (dropsAfterFrame_) return;
  InstallDropTarget(accepts && !destroyed_);
}

// The top-level that sends its drags to us names itself in them: its events come here too (the
// parent's come already).
void CGsvXContentView::InstallDropTarget(bool install) {
  if (!xdnd_) return;
  if (!install) {
    if (dropProxyOf_) connection_.RemoveReceiver(dropProxyOf_);
    dropProxyOf_ = 0;
    xdnd_->Uninstall();
    return;
  }
  xdnd_->Install();
  const x11::XWindowId top = xdnd_->ProxiedWindow();
  if (top && top != parent_ && top != xid_) {
    dropProxyOf_ = top;
    connection_.AddReceiver(top, this);
  }
}

bool CGsvXContentView::TakesDropsAt(int x, int y) const {
  return acceptsDrops_ && shown_ && !destroyed_ && x >= 0 && y >= 0 && x < width_ && y < height_;
}

namespace {

x11::XdndAction ActionOf(int operation) {
  switch (GsvDropOperationOf(operation)) {
    case kGsvDropMove:
      return x11::XdndAction::kMove;
    case kGsvDropCopy:
      return x11::XdndAction::kCopy;
    case kGsvDropLink:
      return x11::XdndAction::kLink;
    default:
      return x11::XdndAction::kNone;
  }
}

GsvDragData DragDataOf(const std::vector<std::string>& paths) {
  GsvDragData data;
  data.paths = paths;
  return data;
}

}  // namespace

x11::XdndAction CGsvXContentView::DragAt(const std::vector<std::string>& paths, const x11::XdndPoint& at,
                                         bool entered) {
  const GsvDragData data = DragDataOf(paths);
  const GsvPointerInput in = PointerAt(at.x, at.y, at.rootX, at.rootY, at.state, at.time);
  const int operation = entered ? input_.DragEntered(data, in) : input_.DragUpdated(data, in);
  eventOrigin_ = false;
  return ActionOf(operation);
}

void CGsvXContentView::DragLeft(const std::vector<std::string>& paths) { input_.DragExited(DragDataOf(paths)); }

x11::XdndAction CGsvXContentView::DropAt(const std::vector<std::string>& paths, const x11::XdndPoint& at) {
  const GsvDragData data = DragDataOf(paths);
  const GsvPointerInput in = PointerAt(at.x, at.y, at.rootX, at.rootY, at.state, at.time);
  const int operation = input_.PerformDropOperation(data, in);
  eventOrigin_ = false;
  return ActionOf(operation);
}
