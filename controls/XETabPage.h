#pragma once
#include <string>

class CGsvWindowLayer;
class CTabControl;

// What a tab strip (CTabControl) needs of the pages it holds: the page's window layer, its name
// (written on a strip's only tab), the hooks of becoming and stopping being the current tab, and
// a way to ask for a full redraw. The frame's tab page (CTabPageLayer) is a window layer that
// implements it; a page belongs to at most one strip, which records itself as the page's owner.
//
// Main thread only.
class XETabPage {
 public:
  virtual ~XETabPage() = default;

  // The layer of the page (the page itself).
  virtual CGsvWindowLayer* GetPageLayer() = 0;
  virtual const std::string& GetPageName() const = 0;
  // The strip made the page its current tab, respectively left it.
  virtual void OnTabSelected() {}
  virtual void OnTabDeselected() {}
  // Every control of the page dirty and the whole page invalidated for the next redraw.
  virtual void MarkFullRedraw();
  // A page may wait to be built (its layer created, its controls made and bound) until it is
  // first needed: the strip asks for it before it hands the page out or shows it. True when the
  // page is built; a page that could not be built stays as it is and answers false.
  virtual bool BuildTabPage() { return true; }

  CTabControl* GetOwningTabControl() const { return owner_; }
  void SetOwningTabControl(CTabControl* strip) { owner_ = strip; }

 private:
  CTabControl* owner_ = nullptr;
};
