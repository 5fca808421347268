#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/GsvContentView.h"
#include "toolkit/GsvViewInput.h"

class CGsvBmp;
class CGsvWindow;
struct GsvDragData;

// A view without a display: an in-memory back buffer, the redisplay requests it was given, and
// events injected as the X11 view would deliver them. Screen points are view points moved by a
// screen origin. Injected events carry GsvGetTickCount() as their time and the X button mask of
// the buttons held, so double clicks and drags behave as on a display.
//
// It is also the content view that editors open in tests (gsv::HeadlessContentViews).
//
// Main thread only.
class CGsvHeadlessView : public IGsvContentView {
 public:
  // Stands for the host's window when a window is shown here.
  static constexpr GsvNativeWindow kParentWindow = 1;
  // X button numbers.
  static constexpr unsigned kLeftButton = 1;
  static constexpr unsigned kMiddleButton = 2;
  static constexpr unsigned kRightButton = 3;
  static constexpr unsigned kWheelUp = 4;
  static constexpr unsigned kWheelDown = 5;

  CGsvHeadlessView(int width, int height);
  ~CGsvHeadlessView() override;
  CGsvHeadlessView(const CGsvHeadlessView&) = delete;
  CGsvHeadlessView& operator=(const CGsvHeadlessView&) = delete;

  // Shows window here as the editor does when the host opens it: its parent and content view
  // are set and the view accepts drops. Detach undoes it.
  void Attach(CGsvWindow* window);
  void Detach();

  int GetWidth() const override { return width_; }
  int GetHeight() const override { return height_; }
  bool IsHidden() const override { return hidden_; }
  void SetNeedsDisplay() override;
  void SetNeedsDisplayInRect(const CGsvRect& rect) override;
  bool ScreenToView(CGsvPoint& point) const override;
  bool ViewToScreen(CGsvPoint& point) const override;
  bool GetPointerLocation(CGsvPoint& screen) const override;
  GsvNativeWindow GetNativeWindow() const override { return nativeWindow_; }
  void SetCursorShape(unsigned shape) override;
  void TakeKeyFocus() override;
  void ReleaseKeyFocus() override;
  void SetAcceptsDrops(bool accepts) override { acceptsDrops_ = accepts; }

  // As a content view: Show and Hide set the hidden state (a shown view is on screen unless set
  // off it), Resize makes a new back buffer
  // (cleared, nothing pending), Reparent changes the parent.
  void SetWindowTarget(CGsvWindow* window) override { input_.SetWindowTarget(window); }
  void Show() override { hidden_ = false; }
  void Hide() override { hidden_ = true; }
  bool IsOnScreen() const override { return !hidden_ && !offScreen_; }
  bool Resize(int width, int height) override;
  bool Reparent(GsvNativeWindow parent) override;
  GsvNativeWindow GetParent() const { return parent_; }

  // Set-up.
  void SetScreenOrigin(int x, int y) { origin_ = {x, y}; }
  void SetHidden(bool hidden) { hidden_ = hidden; }
  // Shown but kept off screen, as by a host window not mapped yet.
  void SetOffScreen(bool off) { offScreen_ = off; }
  void SetNativeWindow(GsvNativeWindow id) { nativeWindow_ = id; }

  // Injection, at view points. Buttons are X buttons: 1 left, 2 middle, 3 right, 4 and 5 the
  // wheel. state holds X modifier masks (ShiftMask, ControlMask, Mod1Mask, Mod4Mask).
  void Press(unsigned button, int x, int y, unsigned state = 0);
  void Release(unsigned button, int x, int y, unsigned state = 0);
  // A drag while a button is held, else a move.
  void Move(int x, int y, unsigned state = 0);
  void Click(unsigned button, int x, int y, unsigned state = 0);
  void Scroll(float deltaY, bool precise, int x, int y, unsigned state = 0);
  void Key(unsigned long keysym, unsigned state = 0);  // press and release
  void KeyDown(unsigned long keysym, unsigned state = 0);
  void KeyUp(unsigned long keysym, unsigned state = 0);
  int DragEnter(const GsvDragData& data, int x, int y, unsigned state = 0);
  int DragOver(const GsvDragData& data, int x, int y, unsigned state = 0);
  void DragLeave(const GsvDragData& data);
  bool Drop(const GsvDragData& data, int x, int y, unsigned state = 0);
  CGsvViewInput& Input() override { return input_; }

  // Every redisplay request since the last call, in order; a request for the whole view is its
  // bounds. Requests stay pending for DisplayNow.
  std::vector<CGsvRect> TakeRequests();
  int WholeViewRequests() const { return wholeRequests_; }
  // Draws what is pending: each area is cleared to opaque black, then the window composes it.
  void DisplayNow() override;
  const CGsvBmp& BackBuffer() const { return *back_; }
  uint32_t PixelAt(int x, int y) const;
  bool DumpPng(const std::string& path) const;

  int LastCursorShape() const { return cursorShape_; }
  bool HoldsKeyboard() const { return keyboard_; }
  int KeyboardTakes() const { return keyboardTakes_; }
  bool AcceptsDrops() const { return acceptsDrops_; }

 private:
  GsvPointerInput InputAt(int x, int y, unsigned state) const;

  int width_;
  int height_;
  std::unique_ptr<CGsvBmp> back_;
  CGsvViewInput input_;
  CGsvWindow* window_ = nullptr;
  CGsvPoint origin_;
  bool hidden_ = false;
  bool offScreen_ = false;
  GsvNativeWindow nativeWindow_ = 0;
  GsvNativeWindow parent_ = 0;
  unsigned heldButtons_ = 0;  // X button masks
  std::vector<CGsvRect> requests_;
  std::vector<CGsvRect> pending_;
  int wholeRequests_ = 0;
  int cursorShape_ = -1;
  bool keyboard_ = false;
  int keyboardTakes_ = 0;
  bool acceptsDrops_ = false;
};
