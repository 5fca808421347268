#pragma once
// The editor over the simulated instrument for the headless walks: the model connected, the
// editor opened in a headless view, and the helpers the walks share (the settled ticks, the
// modal page, presses through the view, shots, the plan's pages one after the other).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/CTabControl.h"
#include "editor/CTabPageLayer.h"
#include "tests/editor/EditorOnSimFixture.h"
#include "tests/host/HostWalkPlan.h"
#include "tests/pages/PageShot.h"
#include "toolkit/LayoutTable.h"

namespace hostwalk {

class WalkOnSimulator : public editortest::ConnectedEditorOnSimulator {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenOnSimulator({.settle = 0}));
    Settle();
    sim.ClearTranscript();
  }
  // The model's work and the editor's ticks until both rest: four rounds, each waiting up to 2 s
  // for the instrument's answers.
  bool Settle(int rounds = 4) { return ConnectedEditorOnSimulator::Settle(rounds, 2000); }
  void Shot(const CGsvWindowLayer& layer, const std::string& name) {
    std::string error;
    EXPECT_TRUE(pagetest::WritePageShot(view, layer, name, &error)) << error;
    shots.push_back(name);
  }
  // A click at a point of a page's layer, through the view.
  void PressAt(const CGsvWindowLayer& page, int x, int y) {
    x += page.GetRect().left, y += page.GetRect().top;
    view.Press(CGsvHeadlessView::kLeftButton, x, y);
    view.Release(CGsvHeadlessView::kLeftButton, x, y);
    Settle();
  }
  // A click in the middle of a control of a page.
  void Press(const CGsvWindowLayer& page, const CGsvControl& control) {
    const CGsvRect& r = control.GetRect();
    PressAt(page, r.left + r.Width() / 2, r.top + r.Height() / 2);
  }
  // Every step of the plan taken as a user does (a click where the step has a point); visit sees
  // each page a tab or sub-tab shows, after its shot.
  void WalkPages(const std::function<void(const WalkStep&, CTabPageLayer*)>& visit) {
    const std::vector<WalkStep> plan = MakePlan(*root);
    ASSERT_FALSE(plan.empty());
    for (const WalkStep& step : plan) {
      SCOPED_TRACE(step.name);
      if (step.x >= 0) {
        view.Press(CGsvHeadlessView::kLeftButton, step.x, step.y);
        view.Release(CGsvHeadlessView::kLeftButton, step.x, step.y);
      } else {
        Apply(*root, step);
      }
      Settle();
      if (step.tab < 0) continue;
      CTabPageLayer* page = PageOf(*root, step);
      ASSERT_NE(page, nullptr);
      visit(step, page);
    }
  }

  std::vector<std::string> shots;
};

}  // namespace hostwalk
