/*
 * Runs a tab page of the editor: creates it at once or on first show, fills it with controls from
 * a layout and ties them to synth parameters. PlaceInParentWhenNeeded stores a placement, which
 * BuildTabPage carries out when Show needs the page. CreateFromLayout makes the controls in layout
 * order, and BuildLayoutBinder binds them, carrying some parameter bases from one item to later
 * ones. A page can hold a lower strip of sub-pages, which follows it in Show and Hide and is taken
 * apart in Detach. Edit pages add that strip and refresh their controls when data arrives.
 */
#include "editor/CTabPageLayer.h"

#include <typeinfo>

#include "controls/CTabControl.h"
#include "controls/XESoundSelector.h"
#include "controls/XETickable.h"
#include "controls/factory/XEControlCreater.h"
#include "controls/graphs/ArpControls.h"
#include "controls/graphs/CXBCtrlKeyTrkGraph.h"
#include "controls/graphs/CXBCtrlVeloZoneGraph.h"
#include "editor/BackgroundLayer.h"
#include "editor/GraphBinders.h"
#include "editor/ModalLayer.h"
#include "model/ArpPatternSection.h"
#include "model/ImageLayout.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControl.h"
#include "toolkit/GsvErrorLog.h"
#include "toolkit/LayoutItem.h"

namespace {

constexpr int32_t kLastSectionType = 12;  // the setup section's; XESynthLayer::GetSection knows 0 to 12

// Null for an empty name or without a repository, so callers test the result.
CGsvBmp* Bitmap(const std::string& name) {
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  return repository && !name.empty() ? repository->GetBitmap(name) : nullptr;
}

bool Is(const char* kind, const char* keyword) { return kind && std::string(kind) == keyword; }

// The image a layout item is drawn over and where it stands on the page.
struct Beneath {
  CGsvBmp* image;
  int x, y;
};

// Of the containers declared before children[index], the last whose area holds the child's
// centre; the page's background when none does.
Beneath ContainerBeneath(const CLayoutItem* children, int32_t index, CGsvBmp* page) {
  const CLayoutItem& item = children[index];
  // An image's item without a size has the image's.
  const CGsvBmp* own = Is(item.kind, "bmp") && item.resource ? Bitmap(item.resource) : nullptr;
  // An item with neither a size nor an image counts as 0 wide, so its left edge serves as its
  // centre.
  const int itemW = item.width > 0 ? item.width : own ? own->GetWidth() : 0;
  const int itemH = item.height > 0 ? item.height : own ? own->GetHeight() : 0;
  const int x = item.x + itemW / 2, y = item.y + itemH / 2;
  // Searching backwards makes the last declared container win where several overlap.
  for (int32_t i = index - 1; i >= 0; --i) {
    const CLayoutItem& c = children[i];
    if (!Is(c.kind, "bmp") || (c.code != GsvLayoutClass::kContainer && c.code != GsvLayoutClass::kHeaderContainer) ||
        !c.resource || !*c.resource)
      continue;
    CGsvBmp* image = Bitmap(c.resource);
    if (!image) continue;
    const int w = c.width > 0 ? c.width : image->GetWidth(), h = c.height > 0 ? c.height : image->GetHeight();
    // The right and bottom edges are outside: a container at x 10 with width 100 holds centres
    // from 10 to 109.
    if (x >= c.x && x < c.x + w && y >= c.y && y < c.y + h) return {image, c.x, c.y};
  }
  return {page, 0, 0};
}

}  // namespace

CTabPageLayer::CTabPageLayer(Q52730::IRemoteSynth* model, const std::string& name) : XESynthLayer(model), name_(name) {}

CTabPageLayer::~CTabPageLayer() { Destroy(); }

// A width or height of 0 is taken from the background, each on its own; without a background it
// stays 0.
bool CTabPageLayer::PlaceInParent(const CTabPagePlacement& placement, CGsvWindow* window) {
  SetBackgroundBitmap(placement.background);
  int width = placement.width, height = placement.height;
  if (placement.background) {
    if (width == 0) width = placement.background->GetWidth();
    if (height == 0) height = placement.background->GetHeight();
  }
  return Create(0, 0, width, height, window);
}

void CTabPageLayer::PlaceInParentWhenNeeded(const CTabPagePlacement& placement, CGsvWindow* window,
                                            std::function<void(CTabPageLayer*)> built) {
  // While a request waits, a further one is dropped and the first placement stands. A page whose
  // build failed is no longer waiting, so a new request gives it another try.
  if (IsCreated() || waiting_) return;
  waiting_ = true;
  buildFailed_ = false;
  // Only the placement struct is copied; its background and the window are used at build time and
  // must live until then.
  pendingPlacement_ = placement;
  pendingWindow_ = window;
  built_ = std::move(built);
}

bool CTabPageLayer::BuildTabPage() {
  // With nothing waiting this reports the last outcome, so a failed build is not repeated at each
  // Show but keeps returning false until a new request.
  if (!waiting_) return !buildFailed_;
  // Cleared first: building may show the page or ask its strip for it again.
  waiting_ = false;
  if (!PlaceInParent(pendingPlacement_, pendingWindow_)) {
    buildFailed_ = true;
    GsvErrorLog(("CTabPageLayer::BuildTabPage() - " + name_).c_str());
    return false;
  }
  if (CTabControl* strip = GetOwningTabControl()) strip->PlacePage(this, false);
  if (built_) {
    // Moved out and cleared before the call, so the callback runs once and may itself store a new
    // one without losing it.
    const std::function<void(CTabPageLayer*)> built = std::move(built_);
    built_ = nullptr;
    built(this);
  }
  return true;
}

// The owning strip is shown before the page, and Show builds the page if it is still waiting.
// Further calls do nothing until Close.
void CTabPageLayer::Activate() {
  if (active_) return;
  if (CTabControl* strip = GetOwningTabControl()) strip->Show(true);
  Show(false);
  active_ = true;
}

// Does not hide or destroy the page; when its strip sits in a modal layer, that layer is marked
// finished.
void CTabPageLayer::Close() {
  if (!active_) return;
  active_ = false;
  CTabControl* strip = GetOwningTabControl();
  if (auto* modal = strip ? dynamic_cast<ModalLayer*>(strip->GetLayer()) : nullptr) modal->SetFinished(true);
}

bool CTabPageLayer::Show(bool now) {
  // A page still waiting must be built first, since the build creates the window layer and may add
  // the lower strip that is used below.
  if (!BuildTabPage()) return false;
  const bool shown = XESynthLayer::Show(now);
  if (lowerStrip_) lowerStrip_->ShowCurrentPage();
  return shown;
}

bool CTabPageLayer::Hide(bool now) {
  const bool hidden = XESynthLayer::Hide(now);
  if (lowerStrip_) lowerStrip_->HideAllPages();
  return hidden;
}

bool CTabPageLayer::Attach() { return XESynthLayer::Attach(); }

// Takes the page apart from the inside out: sub-pages, lower strip, its own place in the owning
// strip, then the remaining controls.
bool CTabPageLayer::Detach() {
  XESynthLayer::Detach();
  if (lowerStrip_) {
    // Each removal shortens the list, so page 0 is the next one every time. The page leaves the
    // strip before it is destroyed, so the strip does not keep a pointer to a deleted page.
    while (lowerStrip_->GetPageCount() > 0) {
      XETabPage* page = lowerStrip_->GetPage(0);
      lowerStrip_->RemovePage(page);
      if (CGsvWindowLayer* layer = page->GetPageLayer()) layer->Destroy();
      delete page;
    }
    // The strip leaves the page's controls before it is deleted, so that RemoveAllControls below
    // does not meet it again.
    RemoveControl(lowerStrip_);
    lowerStrip_->Destroy();
    delete lowerStrip_;
    lowerStrip_ = nullptr;
  }
  if (CTabControl* owner = GetOwningTabControl()) owner->RemovePage(this);
  RemoveAllControls(true);
  return true;
}

void CTabPageLayer::OnMoved(int, int, int, int) {
  if (lowerStrip_) lowerStrip_->LayoutPages();
}

bool CTabPageLayer::RouteLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  // A left press anywhere on the page ends a running preview before the press reaches a control.
  if (Q52730::IRemoteSynth* model = GetModel(); model && model->IsPreviewActive()) model->EndPreview(0);
  return XESynthLayer::RouteLButtonDown(mouse, x, y, modifiers);
}

void CTabPageLayer::OnIdle(uint32_t elapsedMs) {
  for (int i = 0; i < GetControlCount(); ++i) {
    CGsvControl* control = GetControl(i);
    // Hidden controls are not ticked, so their animation time does not advance.
    if (control->IsVisible()) XETickControl(control, static_cast<int>(elapsedMs));
  }
  XESynthLayer::OnIdle(elapsedMs);
}

// Selector kinds count from 1, so kind 1 gives 5 and kind 6 gives 2; anything outside 1 to 14
// gives 6.
int32_t CTabPageLayer::BrowserKindOf(int32_t selectorKind) {
  static constexpr int32_t kKinds[14] = {5, 3, 4, 0, 0, 2, 1, 7, 8, 9, 10, 11, 12, 13};
  return selectorKind >= 1 && selectorKind <= 14 ? kKinds[selectorKind - 1] : 6;
}

bool CTabPageLayer::OnControlClicked(CGsvControl* control, int, int, uint32_t) {
  // The exact type is compared, so a class derived from XESoundSelector is not taken here; that
  // also makes the static_cast below valid.
  if (!control || typeid(*control) != typeid(XESoundSelector)) return false;
  // The page sits in a strip of the root layer, or in the lower strip of an edit page there.
  CTabControl* owner = GetOwningTabControl();
  auto* root = owner ? dynamic_cast<BackgroundLayer*>(owner->GetLayer()) : nullptr;
  if (!root) {
    auto* editPage = owner ? dynamic_cast<CTabPageLayer*>(owner->GetLayer()) : nullptr;
    CTabControl* main = editPage ? editPage->GetOwningTabControl() : nullptr;
    root = main ? dynamic_cast<BackgroundLayer*>(main->GetLayer()) : nullptr;
  }
  const Binding binding = FindControlBinding(control);
  if (root && binding.section) {
    const int32_t kind = BrowserKindOf(static_cast<XESoundSelector*>(control)->GetSelectorKind());
    // The browser edits the section the selector is bound to, which need not be the page's own
    // (a play page shows parameters of the edit section).
    int32_t sectionType = GetSectionType();
    // The page's own type is tried first, then 0 to 12 until the section matches. On a page of
    // type 2 with a selector bound to section 3, the search ends with 3; without a match the
    // page's own type stays.
    for (int32_t t = 0; t <= kLastSectionType && GetSection(sectionType, binding.id) != binding.section; ++t)
      if (GetSection(t, binding.id) == binding.section) sectionType = t;
    // Browser kinds 12 and 13, from selector kinds 13 and 14, go out as request 3 and the others
    // as request 1.
    root->PostRequest(CBackgroundRequest{kind < 12 ? 1 : 3, kind, sectionType, binding.id});
  }
  return true;
}

// --- building from a layout ---

bool CTabPageLayer::CreateFromLayout(const CLayoutItem* layout, CGsvWindow* window, const std::string& backgroundName) {
  if (!layout) return false;
  CGsvBmp* background = Bitmap(backgroundName.empty() ? std::string(kDefaultBackground) : backgroundName);
  // An image without pixels counts as no background, so the size then comes from the layout.
  if (background && !background->HasPixels()) background = nullptr;
  SetBackgroundBitmap(background);
  const int width = background ? background->GetWidth() : layout->width;
  const int height = background ? background->GetHeight() : layout->height;
  hold_ = 0;
  if (!Create(0, 0, width, height, window)) return false;
  if (layout->childCount <= 0 || !layout->children) return true;

  // The bases pass from one item to later ones of the same layout, so each page starts them afresh
  // and the order of the items matters.
  keyTrackBase_ = veloZoneBase_ = 0;
  for (int32_t i = 0; i < layout->childCount; ++i) {
    const CLayoutItem& item = layout->children[i];
    // Each control restores the part of the image it stands on: the item placed in it.
    const Beneath beneath = ContainerBeneath(layout->children, i, background);
    // Positions become relative to the image beneath: an item at x 120 over a container at x 100
    // is placed at 20. The layout's own item stays unchanged.
    CLayoutItem placed = item;
    placed.x -= beneath.x, placed.y -= beneath.y;
    const XEControlCreater factory(beneath.image, beneath.x, beneath.y);
    CGsvControl* control = factory.CreateFromLayoutItem(&placed);
    if (!control) continue;
    if (!AddControl(control, false)) {
      // A control the page did not take still belongs to this loop, which must destroy and delete
      // it.
      control->Destroy();
      delete control;
      continue;
    }
    // The exceptions are keyed on the layout's own code, not the item's class.
    if (layout->code != kUnheardLayout) control->SetListener(this);
    control->Show(false);
    BuildLayoutBinder(item, control, layout->code);
  }
  return true;
}

// Graph items get a binder that covers several parameters, while other items with an id are bound
// to a single one. The casts rely on the factory having made the class that belongs to the item's
// kind.
void CTabPageLayer::BuildLayoutBinder(const CLayoutItem& item, CGsvControl* control, int32_t layoutCode) {
  const int32_t id = item.id;
  if (Is(item.kind, "keytrk")) {
    static constexpr int32_t kBases[6] = {0x1200, 0x2200, 0x0B00, 0x1B00, 0x0E00, 0x1E00};
    // Other ids keep the base set by an earlier item. For 75010 the base is 0x0B00, so the graph
    // uses 0x0B00 to 0x0B06, and as the id is even the last argument is -1.
    if (id >= 75008 && id <= 75013) keyTrackBase_ = kBases[id - 75008];
    const int32_t b = keyTrackBase_;
    AddGraphBinder(kKeyTrackBinders,
                   new CKeyTrkGraphBinder(this, static_cast<CXBCtrlKeyTrkGraph*>(control), {b, b + 1, b + 2},
                                          {b + 3, b + 4, b + 5, b + 6}, {(id & 1) ? 0 : -1}));
  } else if (Is(item.kind, "velozone") || Is(item.kind, "velozonedr")) {
    auto* graph = static_cast<CXBCtrlVeloZoneGraph*>(control);
    XEGraphBinder* binder;
    if (id == 75266) {
      binder = new CVeloZoneGraphBinder(this, graph, {13, 28, 43, 58}, {25, 40, 55}, {27, 42, 57}, {26, 41, 56}, -1,
                                        -1, -1);
    } else {
      if (id == 75265) veloZoneBase_ = 0x1300;
      if (id == 75264) veloZoneBase_ = 0x300;
      // With base 0x1300 the first list is 0x1300, 0x1306, 0x130C and 0x1312, the next three
      // interleave from 0x1318 to 0x1320, and the single ids are 0x1324 and 0x1323. An id other
      // than 75264 and 75265 reuses the base set before it.
      const int32_t a = veloZoneBase_;
      binder = new CVeloZoneGraphBinder(this, graph, {a, a + 6, a + 12, a + 18}, {a + 24, a + 27, a + 30},
                                        {a + 25, a + 28, a + 31}, {a + 26, a + 29, a + 32}, a + 36, a + 35, 0);
    }
    AddGraphBinder(kVeloZoneBinders, binder);
  } else if (Is(item.kind, "arpptsw")) {
    static constexpr int32_t kBases[5] = {0x700, 0x300, 0x400, 0x200, 0x300};
    // The test also keeps the index into kBases within 0 to 4.
    if (id < 74752 || id > 74756) return;  // the layouts use no other id
    auto* graph = static_cast<CXBCtrlArpPat*>(control);
    Q52730::IRemoteSynth* model = GetModel();
    auto* arp = dynamic_cast<CArpPatSectionImpl*>(model ? model->GetArpPatternSection() : nullptr);
    // Without pattern data the graph gets no first pattern, and the binder is still made but with
    // a count of 0.
    const uint8_t* patterns = arp ? arp->GetPatternData(CXBCtrlArpPat::kFirstUserPattern) : nullptr;
    if (patterns) {
      CArpPatternData first;
      first.index = CXBCtrlArpPat::kFirstUserPattern;
      std::copy(patterns, patterns + kArpPatternBytes, first.pattern);
      graph->SetPattern(first, false);
    }
    AddGraphBinder(kArpPatternBinders, new CArpPatternBinder(this, graph, kBases[id - 74752], patterns,
                                                             patterns ? Q52730::image::kArpPatternCount : 0));
  } else if (Is(item.kind, "arpassign")) {
    if (id != 76032 && id != 76033) return;  // the layouts use no other id
    XEIdList ids;
    // Gives 0x0909, 0x0A09 and so on to 0x1809 for 76032, and 0x0809 to 0x1709 for 76033.
    for (int32_t k = 0; k < 16; ++k) ids.push_back(((id == 76032 ? 0x09 : 0x08) + k) * 256 + 9);
    AddGraphBinder(kArpAssignBinders, new CArpAssignBinder(this, static_cast<CXBCtrlArpAssign*>(control), ids));
  } else if (Is(item.kind, "catimage")) {
    // Icon n of a combination (0x12700 + n) or a multi (0x12710 + n) shows timbre or track n,
    // whose block starts at 0x0900 or 0x0800 + 0x100 n; the last two also show the step
    // sequencer's and the pad sampler's switches of the mixer.
    struct Icons {
      int32_t first, block, stepSeq, padSampler;
    };
    static constexpr Icons kIcons[] = {{0x12700, 0x0900, 0x010E, 0x010F}, {0x12710, 0x0800, 0x000B, 0x000C}};
    for (const Icons& icons : kIcons) {
      const int32_t n = id - icons.first;
      // Id 0x12711 gives 17 for the first row and is skipped, then 1 for the second, whose block
      // is 0x0900.
      if (n < 0 || n > 15) continue;
      AddGraphBinder(kCategoryImageBinders,
                     new CCatImageBinder(this, control, GetModel(), icons.block + 0x100 * n,
                                         n == 15 ? icons.stepSeq : -1, n == 14 ? icons.padSampler : -1));
      break;
    }
  } else if (id != -1) {
    // The two program layouts name their section themselves, whatever type the page has. An id of
    // -1 never gets here and leaves the control unbound.
    const int32_t sectionType = layoutCode == kProgramPlayLayout   ? 2
                                : layoutCode == kProgramEditLayout ? 3
                                                                   : GetSectionType();
    BindControlToParam(control, sectionType, id);
    // Shows the parameter's present value at once instead of waiting for its next change.
    RefreshControl(control, true);
  }
}

// --- edit pages ---

EditTabPageLayerBase::EditTabPageLayerBase(Q52730::IRemoteSynth* model, int32_t sectionType)
    : CTabPageLayer(model, std::string()) {
  SetSectionType(sectionType);
}

void EditTabPageLayerBase::RefreshAllControls(bool full) {
  std::vector<CGsvControl*> controls;
  GetControls(&controls);
  for (CGsvControl* control : controls) RefreshControl(control, full);
}

void EditTabPageLayerBase::OnDataReceived(Q52730::IRemoteSynth* model, int32_t kind, const uint8_t* bankIndex) {
  // Any received data refreshes the whole page, whatever its kind, before the base handler sees
  // it.
  RefreshAllControls(true);
  XERemoteSynthEventHandler::OnDataReceived(model, kind, bankIndex);
}

bool EditTabPageLayerBase::CreateLowerTabStrip(const char* tabBitmapName, int32_t y, int32_t tabWidth) {
  // 0 tabs per group turns paging off.
  return CreateLowerTabStripPaged(tabBitmapName, y, tabWidth, 0);
}

bool EditTabPageLayerBase::CreateLowerTabStripPaged(const char* tabBitmapName, int32_t y, int32_t tabWidth,
                                                    int32_t tabsPerGroup) {
  CTabControlParams params;
  params.x = 7, params.y = y, params.w = 0, params.h = 0;
  params.tabWidth = tabWidth, params.tabHeight = 34, params.tabGap = 5;
  params.firstTabExtra = 2, params.lastTabExtra = 4;
  params.tabBitmap = Bitmap(tabBitmapName ? tabBitmapName : "");
  params.background = GetBackgroundBitmap();
  // Repeats the strip's own position, so that it is given the part of the page's background it
  // stands on.
  params.backgroundX = 7, params.backgroundY = y;
  params.paging = tabsPerGroup > 0;
  params.tabsPerGroup = tabsPerGroup;
  params.maxWidth = 0;
  // Without its tab image the strip cannot be made, and the page builds no sub-pages.
  if (!params.tabBitmap || !params.tabBitmap->HasPixels()) {
    GsvErrorLog(("No tab image " + std::string(tabBitmapName ? tabBitmapName : "")).c_str());
    return false;
  }
  auto* strip = new CTabControl;
  if (!strip->Create(&params, static_cast<int>(kUnregisteredId), 0)) {
    delete strip;
    return false;
  }
  // The strip starts hidden and disabled; Activate on a page inside it shows it.
  strip->Show(false);
  strip->SetListener(this);
  strip->Enable(false);
  AddControl(strip, false);
  SetLowerTabStrip(strip);
  return true;
}
