/*
 * Turns the strips the root layer holds into a flat list of steps, and turns a step back into a
 * selection or a page. A step carries indices and a click point but no layer pointers, so Apply
 * and PageOf look the strip up again from the root they are given. A step without a usable point
 * keeps x at -1, which is how callers know to use Apply instead of a click.
 */
#include "tests/host/HostWalkPlan.h"

#include "controls/CTabControl.h"
#include "controls/XETabPage.h"
#include "editor/BackgroundLayer.h"
#include "editor/CTabPageLayer.h"
#include "editor/PageMaker.h"
#include "tests/host/HostWalkShowSends.h"

namespace hostwalk {
namespace {

// A mode's switch is found by control id, this base plus the strip's number: strip 2 would have id
// 80130. If the two numberings drift apart, no control matches and the mode step has no point.
constexpr int kModeSwitchFirstId = 80128;
// The order of the walk; a mode left out here gets no steps at all.
constexpr int kModeOrder[] = {IPageMaker::kProgramStrip, IPageMaker::kCombinationStrip, IPageMaker::kSequencerStrip,
                              IPageMaker::kGlobalStrip, IPageMaker::kFavoriteStrip};

CTabPageLayer* LayerOf(XETabPage* page) {
  return page ? dynamic_cast<CTabPageLayer*>(page->GetPageLayer()) : nullptr;
}

// The centre of tab i in the view, when a press there names it.
bool TabPoint(const CTabControl& strip, int i, int* x, int* y) {
  // With a pitch of 100, tab 2 is tried at x = 250. If the strip's own hit test names another tab
  // there, x and y stay untouched.
  const int localX = strip.GetPitch() * i + strip.GetPitch() / 2, localY = strip.GetTabHeight() / 2;
  if (strip.TabAt(localX, localY, nullptr) != i) return false;
  const CGsvWindowLayer* holder = strip.GetLayer();
  // The strip's rectangle is relative to the layer holding it, so that layer's origin is added to
  // get view coordinates.
  const int left = strip.GetRect().left + (holder ? holder->GetRect().left : 0);
  const int top = strip.GetRect().top + (holder ? holder->GetRect().top : 0);
  *x = left + localX, *y = top + localY;
  return true;
}

}  // namespace

bool OpensDialog(int commandId, bool hasUtilityDialog) {
  static constexpr int kWriteAndRename[] = {1000, 1001, 1031, 1032, 1038, 1050, 1068};
  for (int id : kWriteAndRename)
    if (id == commandId) return true;
  return hasUtilityDialog;
}

std::string ModeName(int mode) {
  switch (mode) {
    case IPageMaker::kCombinationStrip: return "combi";
    case IPageMaker::kSequencerStrip: return "multi";
    case IPageMaker::kProgramStrip: return "prog";
    case IPageMaker::kGlobalStrip: return "global";
    case IPageMaker::kFavoriteStrip: return "fav";
    default: return "mode" + std::to_string(mode);
  }
}

std::vector<WalkStep> MakePlan(const BackgroundLayer& root) {
  std::vector<WalkStep> plan;
  for (int mode : kModeOrder) {
    CTabControl* strip = root.GetMainTab(mode);
    if (!strip) continue;
    WalkStep switchStep{"walk-" + ModeName(mode), mode};
    for (int i = 0; i < root.GetControlCount(); ++i)
      if (CGsvControl* c = root.GetControl(i); c && c->GetId() == kModeSwitchFirstId + mode) {
        const CGsvRect& r = c->GetRect();
        switchStep.x = root.GetRect().left + r.left + r.Width() / 2;
        switchStep.y = root.GetRect().top + r.top + r.Height() / 2;
      }
    plan.push_back(switchStep);
    for (int tab = 0; tab < strip->GetPageCount(); ++tab) {
      // The tab index is zero-based, so the first program tab is "walk-prog-0" and its second
      // sub-tab "walk-prog-0-1".
      WalkStep tabStep{switchStep.name + "-" + std::to_string(tab), mode, tab};
      TabPoint(*strip, tab, &tabStep.x, &tabStep.y);
      plan.push_back(tabStep);
      CTabPageLayer* page = LayerOf(strip->GetPage(tab));
      plan.back().showSend = ShowSendOf(page);
      CTabControl* lower = page ? page->GetLowerTabStrip() : nullptr;
      for (int sub = 0; lower && sub < lower->GetPageCount(); ++sub) {
        WalkStep subStep{tabStep.name + "-" + std::to_string(sub), mode, tab, sub};
        TabPoint(*lower, sub, &subStep.x, &subStep.y);
        // Read from the plan because tabStep was copied in before showSend was set; later
        // sub-steps take the same value from the sub-step before them.
        subStep.showSend = plan.back().showSend;  // the page stays in view under its sub-pages
        plan.push_back(subStep);
      }
    }
  }
  return plan;
}

void Apply(BackgroundLayer& root, const WalkStep& step) {
  if (step.tab < 0) {
    root.SelectModeButton(step.mode);
    return;
  }
  CTabControl* strip = root.GetMainTab(step.mode);
  if (!strip) return;
  if (step.sub < 0) {
    strip->SelectTab(step.tab, true);
    return;
  }
  CTabPageLayer* page = LayerOf(strip->GetPage(step.tab));
  if (CTabControl* lower = page ? page->GetLowerTabStrip() : nullptr) lower->SelectTab(step.sub, true);
}

CTabPageLayer* PageOf(const BackgroundLayer& root, const WalkStep& step) {
  CTabControl* strip = root.GetMainTab(step.mode);
  if (!strip || step.tab < 0) return nullptr;
  CTabPageLayer* page = LayerOf(strip->GetPage(step.tab));
  // A tab without a page gives null here, even for a sub-step.
  if (step.sub < 0 || !page) return page;
  CTabControl* lower = page->GetLowerTabStrip();
  return lower ? LayerOf(lower->GetPage(step.sub)) : nullptr;
}

}  // namespace hostwalk
