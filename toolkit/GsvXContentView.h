#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/mainloop/RunLoop.h"
#include "platform/x11/Connection.h"
#include "platform/x11/XdndTarget.h"
#include "toolkit/GsvContentView.h"
#include "toolkit/GsvViewInput.h"

class CGsvBmp;
class CGsvXShmPixels;

// The editor's content view on X11: one child window of the host's window, on the plug-in's own
// X connection, drawn from a back buffer of the view's size (the window composes into it the way
// CGsvHeadlessView does, then the areas go to the window with XPutImage: the back buffer's
// pixels are the 32-bit TrueColor image the screen's usual visual takes; other visuals go
// through cairo-xlib). On a server of this host that offers shared memory (MIT-SHM) the back
// buffer lies in a segment the server maps, and the areas go with XShmPutImage instead of over
// the socket; a server that refuses it gets XPutImage.
//
// The open waits for the server once (the parent's attributes, which judge the window's
// creation too); the drop target is installed after the first frame.
//
// Input: button presses, releases and motion (buttons 4 and 5: the wheel), keys through
// XLookupString with detectable auto-repeat (a held key gives presses only, one release at the
// end). Keys are selected, and the X focus taken, only while a control holds the key focus:
// otherwise the host keeps its keyboard, also while the pointer is over the view. While a modal
// window of the connection is up (an alert, a progress window) pointer and key input is dropped;
// a release still ends a press that came before.
//
// What the window shows is kept in a pixmap of the server's that is also the window's
// background, so the server itself repaints every exposure, also while the main thread is busy
// (a connect's pauses, a host call); the view still redraws what is exposed. A view shown before
// its first frame maps its window with that frame.
//
// The window is the view's size, whatever the size of the host's window (a host may size its
// window to ours); a host may resize ours, and ours then keeps the size it was given. The area
// beyond the view shows the colour of the view's bottom right pixel (the panel's own edge), never
// black.
//
// Drops: while the view accepts them, its window is a target of the X drag-and-drop protocol
// (plimb2::x11::XdndTarget, which also says where an embedded view's drags are sent); dragged
// local files reach the toolkit as paths at the pointer's place over the view.
//
// The host may destroy its window (and ours with it) before it closes the editor: the view then
// counts as hidden and requests nothing more; the errors of requests already made are dropped by
// the connection, and those of the view's own teardown are caught there.
//
// Main thread (the connection's loop) only.
class CGsvXContentView final : public IGsvContentView,
                               private plimb2::x11::Connection::EventReceiver,
                               private plimb2::x11::XdndTarget::Client {
 public:
  // Null when parent is not a window of the display or a side is below 1.
  static std::unique_ptr<CGsvXContentView> Create(plimb2::x11::Connection& connection, GsvNativeWindow parent,
                                                  int width, int height);
  ~CGsvXContentView() override;
  CGsvXContentView(const CGsvXContentView&) = delete;
  CGsvXContentView& operator=(const CGsvXContentView&) = delete;

  int GetWidth() const override { return width_; }
  int GetHeight() const override { return height_; }
  bool IsHidden() const override { return !shown_ || destroyed_; }
  void SetNeedsDisplay() override;
  void SetNeedsDisplayInRect(const CGsvRect& rect) override;
  bool ScreenToView(CGsvPoint& point) const override;
  bool ViewToScreen(CGsvPoint& point) const override;
  bool GetPointerLocation(CGsvPoint& screen) const override;
  GsvNativeWindow GetNativeWindow() const override { return destroyed_ ? 0 : xid_; }
  void SetCursorShape(unsigned shape) override;
  void TakeKeyFocus() override;
  void ReleaseKeyFocus() override;
  void SetAcceptsDrops(bool accepts) override;

  void SetWindowTarget(CGsvWindow* window) override { input_.SetWindowTarget(window); }
  void Show() override;
  void Hide() override;
  bool IsOnScreen() const override { return exposed_ && !destroyed_; }
  bool Resize(int width, int height) override;
  bool Reparent(GsvNativeWindow parent) override;
  CGsvViewInput& Input() override { return input_; }

  // Draws what is pending now (it is otherwise drawn from the loop).
  void DisplayNow() override;
  plimb2::x11::XWindowId xid() const { return xid_; }
  // The X window's size, which may exceed the view's.
  int WindowWidth() const { return windowWidth_; }
  int WindowHeight() const { return windowHeight_; }
  const CGsvBmp& BackBuffer() const { return *back_; }
  // Completed draws, and whether the keyboard is ours.
  int Paints() const { return paints_; }
  bool HoldsKeyboard() const { return keyboard_; }
  bool AcceptsDrops() const { return acceptsDrops_; }
  // Whether the frames go through shared memory.
  bool SharesMemory() const { return shm_ != nullptr; }
  // Whether the server may still be reading the last frame's pixels (its completion not in yet).
  bool FrameBeingRead() const;
  const plimb2::x11::XdndTarget& DropTarget() const { return *xdnd_; }

 private:
  CGsvXContentView(plimb2::x11::Connection& connection, plimb2::x11::XWindowId xid, GsvNativeWindow parent, int width,
                   int height);
  void HandleXEvent(_XEvent& event, bool inputAllowed) override;
  void WatchParent(bool watch);
  void FitToView();
  void Map();
  void WindowConfigured(int x, int y, int width, int height);
  void EnsurePixmap(int width, int height);
  void MakeFront();
  void PaintMargin();
  unsigned long PixelOf(uint32_t colour) const;
  void HandleKey(_XEvent& event, bool press);
  void Pending(const CGsvRect& rect);
  void SelectKeys(bool keys);
  bool VisualTakesPixels() const;
  void MakeBackBuffer(int width, int height, std::unique_ptr<CGsvBmp>& back,
                      std::unique_ptr<CGsvXShmPixels>& shm) const;
  void UseSocket();
  void DestroyImage();
  void MakeImage();
  void Push(const std::vector<CGsvRect>& areas);
  GsvPointerInput PointerAt(int x, int y, int rootX, int rootY, unsigned state, unsigned long time);
  void InstallDropTarget(bool install);
  bool TakesDropsAt(int x, int y) const override;
  plimb2::x11::XdndAction DragAt(const std::vector<std::string>& paths, const plimb2::x11::XdndPoint& at,
                                 bool entered) override;
  void DragLeft(const std::vector<std::string>& paths) override;
  plimb2::x11::XdndAction DropAt(const std::vector<std::string>& paths, const plimb2::x11::XdndPoint& at) override;

  plimb2::x11::Connection& connection_;
  plimb2::RunLoop::TargetId target_;
  plimb2::x11::XWindowId xid_;
  GsvNativeWindow parent_;
  int width_;
  int height_;
  std::unique_ptr<CGsvXShmPixels> shm_;  // where back_'s pixels lie, when shared
  std::unique_ptr<CGsvBmp> back_;
  unsigned long pixmap_ = 0;  // what the window shows; its background
  int pixmapWidth_ = 0;
  int pixmapHeight_ = 0;
  int windowX_ = 0;
  int windowY_ = 0;
  int windowWidth_;
  int windowHeight_;
  uint32_t marginColour_ = 0;  // 0: the margin is not painted yet
  struct _cairo_surface* front_ = nullptr;  // over the pixmap, for visuals XPutImage cannot take as they are
  struct _XImage* image_ = nullptr;         // over the back buffer's pixels
  struct _XGC* gc_ = nullptr;
  CGsvViewInput input_;
  std::vector<CGsvRect> pending_;
  bool paintPosted_ = false;
  int paints_ = 0;
  bool shown_ = false;
  bool mapped_ = false;  // shown, and the first frame pushed
  bool exposed_ = false;  // an expose came since the window was last mapped
  bool destroyed_ = false;
  bool keyboard_ = false;
  bool acceptsDrops_ = false;
  bool dropsAfterFrame_ = false;
  bool detectableRepeat_ = false;
  bool socketOnly_ = false;  // the server refused the shared memory
  std::unique_ptr<plimb2::x11::XdndTarget> xdnd_;
  plimb2::x11::XWindowId dropProxyOf_ = 0;  // the top-level whose drags come to us, when not the parent
  plimb2::x11::XWindowId focusBefore_ = 0;
  std::map<unsigned, unsigned long> cursors_;
  // The view's origin on the screen, known while an event that gave it is handled.
  bool eventOrigin_ = false;
  CGsvPoint origin_;
};

// Makes CGsvXContentView views on the shared connection (none without a display).
IGsvContentViewFactory& GsvXContentViewFactory();
