/*
 * Chooses the factory that makes content views: the one installed, or else the X11 one. A
 * HeadlessContentViews object installs itself for its lifetime and hands out views that note their
 * calls in its journal. Those views hold a reference to it, so it must outlive them.
 */
#include "toolkit/GsvContentView.h"

#include <string>

#include "toolkit/GsvHeadlessView.h"
#include "toolkit/GsvXContentView.h"

namespace {

IGsvContentViewFactory* gFactory = nullptr;

std::string SizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// A headless view that reports to its factory.
class TrackedView final : public CGsvHeadlessView {
 public:
  TrackedView(gsv::HeadlessContentViews& owner, GsvNativeWindow parent, int width, int height)
      : CGsvHeadlessView(width, height), owner_(owner) {
    // The qualified Hide bypasses the override, so hiding the new view adds no "hide" to the
    // journal.
    Reparent(parent);
    CGsvHeadlessView::Hide();
  }
  ~TrackedView() override {
    owner_.Note("destroy");
    owner_.Gone(this);
  }
  void Show() override {
    owner_.Note("show");
    CGsvHeadlessView::Show();
  }
  void Hide() override {
    owner_.Note("hide");
    CGsvHeadlessView::Hide();
  }
  bool Resize(int width, int height) override {
    owner_.Note("resize(" + SizeText(width, height) + ")");
    return CGsvHeadlessView::Resize(width, height);
  }
  bool Reparent(GsvNativeWindow parent) override {
    if (GetParent()) owner_.Note("reparent(" + std::to_string(parent) + ")");
    return CGsvHeadlessView::Reparent(parent);
  }

 private:
  gsv::HeadlessContentViews& owner_;
};

}  // namespace

IGsvContentViewFactory& GsvContentViewFactory() { return gFactory ? *gFactory : GsvXContentViewFactory(); }

void GsvSetContentViewFactory(IGsvContentViewFactory* factory) { gFactory = factory; }

namespace gsv {

HeadlessContentViews::HeadlessContentViews() : previous_(gFactory) { gFactory = this; }

// Puts back the factory found at construction, so nested objects must end in reverse order.
HeadlessContentViews::~HeadlessContentViews() { gFactory = previous_; }

std::unique_ptr<IGsvContentView> HeadlessContentViews::CreateContentView(GsvNativeWindow parent, int width,
                                                                         int height) {
  // Noted before the checks, so a refused request appears in the journal too.
  Note("create(" + std::to_string(parent) + "," + SizeText(width, height) + ")");
  if (fail_ || !parent || width < 1 || height < 1) return nullptr;
  auto view = std::make_unique<TrackedView>(*this, parent, width, height);
  view->SetScreenOrigin(originX_, originY_);
  view->SetNativeWindow(parent);
  current_ = view.get();
  ++live_;
  return view;
}

void HeadlessContentViews::Gone(CGsvHeadlessView* view) {
  --live_;
  // The end of an older view leaves current_ on the newer one.
  if (current_ == view) current_ = nullptr;
}

std::vector<std::string> HeadlessContentViews::TakeJournal() {
  std::vector<std::string> out;
  // The swap empties the journal, so the next call returns just what was noted since.
  out.swap(journal_);
  return out;
}

}  // namespace gsv
