#pragma once
#include <map>
#include <memory>
#include <vector>

#include "platform/mainloop/RunLoop.h"
#include "platform/x11/Connection.h"
#include "toolkit/GsvContentView.h"
#include "toolkit/GsvViewInput.h"

class CGsvBmp;

// The editor's content view on X11: one child window of the host's window, on the plug-in's own
// X connection, drawn from a back buffer of the view's size (the window composes into it the way
// CGsvHeadlessView does, then the areas go to the window with XPutImage: the back buffer's
// pixels are the 32-bit TrueColor image the screen's usual visual takes; other visuals go
// through cairo-xlib).
//
// Input: button presses, releases and motion (buttons 4 and 5: the wheel), keys through
// XLookupString with detectable auto-repeat (a held key gives presses only, one release at the
// end). Keys are selected, and the X focus taken, only while a control holds the key focus:
// otherwise the host keeps its keyboard, also while the pointer is over the view. While a modal
// window of the connection is up (an alert, a progress window) pointer and key input is dropped;
// a release still ends a press that came before.
//
// The host may destroy its window (and ours with it) before it closes the editor: the view then
// counts as hidden and requests nothing more; the errors of requests already made are dropped by
// the connection.
//
// Main thread (the connection's loop) only.
class CGsvXContentView final : public IGsvContentView, private plimb2::x11::Connection::EventReceiver {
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
  void SetAcceptsDrops(bool accepts) override { acceptsDrops_ = accepts; }

  void SetWindowTarget(CGsvWindow* window) override { input_.SetWindowTarget(window); }
  void Show() override;
  void Hide() override;
  bool Resize(int width, int height) override;
  bool Reparent(GsvNativeWindow parent) override;
  CGsvViewInput& Input() override { return input_; }

  // Draws what is pending now (it is otherwise drawn from the loop).
  void DisplayNow();
  plimb2::x11::XWindowId xid() const { return xid_; }
  const CGsvBmp& BackBuffer() const { return *back_; }
  // Completed draws, and whether the keyboard is ours.
  int Paints() const { return paints_; }
  bool HoldsKeyboard() const { return keyboard_; }
  bool AcceptsDrops() const { return acceptsDrops_; }

 private:
  CGsvXContentView(plimb2::x11::Connection& connection, plimb2::x11::XWindowId xid, GsvNativeWindow parent, int width,
                   int height);
  void HandleXEvent(_XEvent& event, bool inputAllowed) override;
  void HandleKey(_XEvent& event, bool press);
  void Pending(const CGsvRect& rect);
  void SelectKeys(bool keys);
  void MakeImage();
  void Push(const std::vector<CGsvRect>& areas);
  GsvPointerInput PointerAt(int x, int y, int rootX, int rootY, unsigned state, unsigned long time);

  plimb2::x11::Connection& connection_;
  plimb2::RunLoop::TargetId target_;
  plimb2::x11::XWindowId xid_;
  GsvNativeWindow parent_;
  int width_;
  int height_;
  std::unique_ptr<CGsvBmp> back_;
  struct _cairo_surface* front_ = nullptr;  // for visuals XPutImage cannot take as they are
  struct _XImage* image_ = nullptr;         // over the back buffer's pixels
  struct _XGC* gc_ = nullptr;
  CGsvViewInput input_;
  std::vector<CGsvRect> pending_;
  bool paintPosted_ = false;
  int paints_ = 0;
  bool shown_ = false;
  bool destroyed_ = false;
  bool keyboard_ = false;
  bool acceptsDrops_ = false;
  plimb2::x11::XWindowId focusBefore_ = 0;
  std::map<unsigned, unsigned long> cursors_;
  // The view's origin on the screen, known while an event that gave it is handled.
  bool eventOrigin_ = false;
  CGsvPoint origin_;
};

// Makes CGsvXContentView views on the shared connection (none without a display).
IGsvContentViewFactory& GsvXContentViewFactory();
