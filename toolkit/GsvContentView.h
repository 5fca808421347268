#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/GsvView.h"

class CGsvViewInput;
class CGsvWindow;
class CGsvHeadlessView;

// The view the editor shows its window in while the host has it open: one per open, made in the
// host's window (the parent) by the content-view factory. On X11 it is a child window of the
// host's window on the plug-in's own X connection; in tests a CGsvHeadlessView.
//
// Main thread only.
class IGsvContentView : public IGsvView {
 public:
  // The window that gets the view's input and draws into it (null: none, input is dropped).
  virtual void SetWindowTarget(CGsvWindow* window) = 0;
  // Makes the view visible in its parent (the view is made hidden).
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Whether the view has been on screen since it was last shown: the display has exposed it (an
  // ancestor that is not mapped yet keeps it off).
  virtual bool IsOnScreen() const = 0;
  // A new size of the view's bounds; false (size unchanged) when it cannot be had.
  virtual bool Resize(int width, int height) = 0;
  // Moves the view into another parent window, keeping its size; false when that cannot be done.
  virtual bool Reparent(GsvNativeWindow parent) = 0;
  // Composes what is pending and shows it now, without waiting for the loop.
  virtual void DisplayNow() = 0;
  virtual CGsvViewInput& Input() = 0;
};

class IGsvContentViewFactory {
 public:
  virtual ~IGsvContentViewFactory() = default;
  // A hidden width x height view at (0, 0) of parent; null when none can be made (no display,
  // no such parent, a side below 1).
  virtual std::unique_ptr<IGsvContentView> CreateContentView(GsvNativeWindow parent, int width, int height) = 0;
};

// The factory editors use: the one a test installed, else the X11 one.
IGsvContentViewFactory& GsvContentViewFactory();
// Installs factory (null: the X11 one again).
void GsvSetContentViewFactory(IGsvContentViewFactory* factory);

namespace gsv {

// A stand-in for the X11 views in tests: while it exists, editors open CGsvHeadlessView views.
// It keeps a journal of what happens to its views ("create(<parent>,<w>x<h>)", "show", "hide",
// "resize(<w>x<h>)", "reparent(<parent>)", "destroy") and the live view. Main thread only.
class HeadlessContentViews : public IGsvContentViewFactory {
 public:
  HeadlessContentViews();
  ~HeadlessContentViews() override;
  HeadlessContentViews(const HeadlessContentViews&) = delete;
  HeadlessContentViews& operator=(const HeadlessContentViews&) = delete;

  std::unique_ptr<IGsvContentView> CreateContentView(GsvNativeWindow parent, int width, int height) override;

  // The newest view that is still alive, or null.
  CGsvHeadlessView* Current() const { return current_; }
  int LiveViews() const { return live_; }
  std::vector<std::string> TakeJournal();
  // The next views: screen origin, and whether they can be made at all.
  void SetScreenOrigin(int x, int y) {
    originX_ = x;
    originY_ = y;
  }
  void FailCreation(bool fail) { fail_ = fail; }

  // For the views.
  void Note(const std::string& entry) { journal_.push_back(entry); }
  void Gone(CGsvHeadlessView* view);

 private:
  IGsvContentViewFactory* previous_;
  std::vector<std::string> journal_;
  CGsvHeadlessView* current_ = nullptr;
  int live_ = 0;
  int originX_ = 0;
  int originY_ = 0;
  bool fail_ = false;
};

}  // namespace gsv
