#pragma once
// The walk through the editor's modes, tabs and sub-tabs, read off the root layer the editor
// built: one step per mode switch, per tab of the mode's strip and per tab of a page's lower
// strip, with the point a user clicks in the editor's view. The headless walk and the walk in
// the real host follow the same plan.
#include <string>
#include <vector>

class BackgroundLayer;
class CTabPageLayer;

namespace hostwalk {

struct ShowSend;

struct WalkStep {
  std::string name;  // the shot's name: walk-<mode>[-<tab>[-<sub>]]
  int mode = 0;      // the mode button and main strip (IPageMaker::MainStrip)
  int tab = -1;      // the main strip's tab; -1: the mode switch itself
  int sub = -1;      // the page's lower-strip tab; -1: none
  int x = -1, y = -1;  // where to click in the view; -1: no point (select by code)
  const ShowSend* showSend = nullptr;  // what the page in view sends by design on its show
};

// The short name of a main strip ("prog", "combi", ...).
std::string ModeName(int mode);

// Every mode from program mode on, each mode's tabs, each tab's sub-tabs.
std::vector<WalkStep> MakePlan(const BackgroundLayer& root);

// Whether a page-menu command opens a dialog on the modal stack: the write and rename dialogs, or
// a utility dialog (hasUtilityDialog, from the page maker). File panels and transfers are left out.
bool OpensDialog(int commandId, bool hasUtilityDialog);

// Selects the step's tab by code, for a step without a point.
void Apply(BackgroundLayer& root, const WalkStep& step);

// The page the step shows: the tab's page, or its sub-page; null for a mode step.
CTabPageLayer* PageOf(const BackgroundLayer& root, const WalkStep& step);

}  // namespace hostwalk
