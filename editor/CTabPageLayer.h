#pragma once
// The page a tab strip holds: a synth layer that knows its strip, can be activated and closed,
// sizes itself to a background, can build its whole content from a static layout through the
// control factory (binding each control, or giving it a graph binder), and turns a click on a
// sound selector into a browser request to the root layer.
//
// EditTabPageLayerBase is the base of the edit pages: a tab page of one section type that may
// carry a lower tab strip of sub-pages, which it owns.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controls/XETabPage.h"
#include "editor/XESynthLayer.h"

class CGsvBmp;
class CGsvWindow;
class CTabControl;
struct CLayoutItem;
struct CPageMenuCommand;

struct CTabPagePlacement {
  int32_t width = 0;   // 0: the bitmap's
  int32_t height = 0;  // 0: the bitmap's
  CGsvBmp* background = nullptr;
};

class CTabPageLayer : public XESynthLayer, public XETabPage {
 public:
  static constexpr const char* kDefaultBackground = "Background_SubTab";
  static constexpr const char* kDefaultContainer = "Container_SubTab_Base";
  // Layout codes that change how CreateFromLayout builds: the controls of the first report to
  // no listener, those of the other two bind in the program play (2) and program edit (3)
  // sections whatever the page's own section type. No layout of the table uses them today.
  static constexpr int32_t kUnheardLayout = 1033;
  static constexpr int32_t kProgramPlayLayout = 1035;
  static constexpr int32_t kProgramEditLayout = 1041;

  CTabPageLayer(Q52730::IRemoteSynth* model, const std::string& name);
  ~CTabPageLayer() override;

  // XETabPage.
  CGsvWindowLayer* GetPageLayer() override { return this; }
  const std::string& GetPageName() const override { return name_; }

  // The bitmap becomes the page's background; created at (0, 0) of window.
  virtual bool PlaceInParent(const CTabPagePlacement& placement, CGsvWindow* window);
  // The same, later: the page keeps the placement and is placed (created, so built) when it is
  // first shown or handed out by its strip (BuildTabPage). built runs once the page is, with it.
  void PlaceInParentWhenNeeded(const CTabPagePlacement& placement, CGsvWindow* window,
                               std::function<void(CTabPageLayer*)> built = {});
  // A page waiting to be placed is placed now, once, and put under its strip's tabs; true when
  // the page is built (a page that was never made to wait counts as built).
  bool BuildTabPage() override;
  bool IsWaitingToBeBuilt() const { return waiting_; }
  // The page and its controls from a layout page record (children in order); false when the
  // page cannot be created. backgroundName empty: "Background_SubTab".
  virtual bool CreateFromLayout(const CLayoutItem* layout, CGsvWindow* window, const std::string& backgroundName);
  // Shows the owning strip and the page once.
  virtual void Activate();
  // Ends the page's activity; a page on a modal layer finishes that layer.
  virtual void Close();
  // A sound selector asks the root layer for its browser (true, also when unbound).
  bool OnControlClicked(CGsvControl* control, int x, int y, uint32_t modifiers) override;

  bool Show(bool now) override;
  bool Hide(bool now) override;
  bool Attach() override;
  // The lower strip's pages, the strip, the page's place in its own strip, then every control
  // (removed, destroyed and deleted).
  bool Detach() override;
  void OnMoved(int left, int top, int right, int bottom) override;
  bool RouteLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  // Every visible control's idle step, then the page's events.
  void OnIdle(uint32_t elapsedMs) override;

  // The browser kind of a selector kind (1..14), 6 for others.
  static int32_t BrowserKindOf(int32_t selectorKind);

  bool IsActive() const { return active_; }
  CTabControl* GetLowerTabStrip() const { return lowerStrip_; }
  int32_t GetHoldFlag() const { return hold_; }
  void SetHoldFlag(int32_t hold) { hold_ = hold; }

 protected:
  // A page's pixels start as a view of its opaque background: the pages of it that no control
  // draws into stay shared with the image (on the program mode's first page some 1.5 MB).
  const CGsvBmp* OffscreenStart() const override { return BackgroundToShare(); }
  void SetLowerTabStrip(CTabControl* strip) { lowerStrip_ = strip; }
  void BuildLayoutBinder(const CLayoutItem& item, CGsvControl* control, int32_t layoutCode);

 private:
  std::string name_;
  // The placement a page made to wait keeps until it is built; a failed build is not tried again.
  bool waiting_ = false;
  bool buildFailed_ = false;
  CTabPagePlacement pendingPlacement_;
  CGsvWindow* pendingWindow_ = nullptr;
  std::function<void(CTabPageLayer*)> built_;
  CTabControl* lowerStrip_ = nullptr;
  bool active_ = false;
  int32_t hold_ = 0;
  // Layout building: the parameter bases the binders of later items keep.
  int32_t keyTrackBase_ = 0;
  int32_t veloZoneBase_ = 0;
};

class EditTabPageLayerBase : public CTabPageLayer {
 public:
  EditTabPageLayerBase(Q52730::IRemoteSynth* model, int32_t sectionType);

  // The page-menu commands of the page, in menu order; none here.
  virtual void GetPageMenuEntries(std::vector<const CPageMenuCommand*>* /*out*/) {}
  // Every child control from its binding.
  void RefreshAllControls(bool full) override;
  // Received data re-reads the controls at once (and is still queued).
  void OnDataReceived(Q52730::IRemoteSynth* model, int32_t kind, const uint8_t* bankIndex) override;
  // The lower strip at (7, y): tabs tabWidth x 34, gap 5, first and last extra 2 and 4, over the
  // page's background. false, with no strip, when the tab image is missing.
  virtual bool CreateLowerTabStrip(const char* tabBitmapName, int32_t y, int32_t tabWidth);
  // The same with paging, tabsPerGroup tabs at a time.
  virtual bool CreateLowerTabStripPaged(const char* tabBitmapName, int32_t y, int32_t tabWidth, int32_t tabsPerGroup);
};
