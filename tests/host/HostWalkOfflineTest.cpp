// The editor of an instance without its instrument (never connected: no instrument answered, or
// another instance holds the lock), headless: every mode, tab and sub-tab of the plan is reached by
// a click, also after leaving it, and the global mode's software setup page shows its MIDI port
// lists, where a musician without a connection goes first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/CTabControl.h"
#include "controls/XEDropdownList.h"
#include "editor/CTabPageLayer.h"
#include "editor/PageMaker.h"
#include "pages/global_browsers/GlobalSoftwareSetupLayer.h"
#include "tests/editor/EditorOnSimFixture.h"
#include "tests/host/HostWalkPlan.h"

namespace {

using hostwalk::WalkStep;

class HostWalkOffline : public editortest::EditorOnSimulator {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CLayoutTable::Acquire());
    AcquireSkin();
    MakeEditor();
    root = AttachView();
    ASSERT_NE(root, nullptr);
    Tick();
    ASSERT_FALSE(Model().IsConnected());
  }
  void TearDown() override {
    EditorOnSimulator::TearDown();
    CLayoutTable::Release();
  }
  void Tick() {
    loop.RunUntilIdle();
    editor->OnTimer();
  }
  void Click(const WalkStep& step) {
    if (step.x >= 0) {
      view.Press(CGsvHeadlessView::kLeftButton, step.x, step.y);
      view.Release(CGsvHeadlessView::kLeftButton, step.x, step.y);
    } else {
      hostwalk::Apply(*root, step);
    }
    Tick();
  }
  // The step's mode is lit and its strip shows; a tab's page (and sub-page) is in view.
  void ExpectShown(const WalkStep& step) {
    EXPECT_EQ(root->GetSelectedModeButton(), step.mode) << "mode " << Model().GetMode();
    CTabControl* strip = root->GetMainTab(step.mode);
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->IsVisible());
    if (step.tab < 0) return;
    EXPECT_EQ(strip->GetCurrentIndex(), step.tab);
    CTabPageLayer* page = hostwalk::PageOf(*root, step);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsVisible());
  }

  BackgroundLayer* root = nullptr;
};

// The plan walked twice, so that each mode is also reached after the others were shown.
TEST_F(HostWalkOffline, EveryModeTabAndSubTabIsReachedAgainAfterLeavingIt) {
  const std::vector<WalkStep> plan = hostwalk::MakePlan(*root);
  ASSERT_FALSE(plan.empty());
  for (int round = 0; round < 2; ++round) {
    for (const WalkStep& step : plan) {
      SCOPED_TRACE(std::to_string(round) + " " + step.name);
      Click(step);
      ExpectShown(step);
    }
  }
  // Back and forth between the modes by their switches alone.
  for (const int mode : {IPageMaker::kGlobalStrip, IPageMaker::kProgramStrip, IPageMaker::kCombinationStrip,
                         IPageMaker::kProgramStrip, IPageMaker::kFavoriteStrip, IPageMaker::kGlobalStrip}) {
    for (const WalkStep& step : plan) {
      if (step.mode != mode || step.tab >= 0) continue;
      SCOPED_TRACE("switch " + step.name);
      Click(step);
      ExpectShown(step);
    }
  }
}

// The global mode's software setup page, with both port lists in view and usable.
TEST_F(HostWalkOffline, TheSoftwareSetupPageShowsItsMidiPortLists) {
  const std::vector<WalkStep> plan = hostwalk::MakePlan(*root);
  // Out of program mode first, as a musician looks around before finding the page.
  for (const WalkStep& step : plan)
    if (step.tab < 0 && step.mode == IPageMaker::kSequencerStrip) Click(step);
  const WalkStep* setup = nullptr;
  for (const WalkStep& step : plan) {
    if (step.mode != IPageMaker::kGlobalStrip || step.tab < 0 || step.sub >= 0) continue;
    if (dynamic_cast<GlobalSoftwareSetupLayer*>(hostwalk::PageOf(*root, step))) setup = &step;
  }
  ASSERT_NE(setup, nullptr) << "the global strip has no software setup page";
  for (const WalkStep& step : plan)
    if (step.tab < 0 && step.mode == IPageMaker::kGlobalStrip) Click(step);
  Click(*setup);
  ExpectShown(*setup);
  auto* page = dynamic_cast<GlobalSoftwareSetupLayer*>(hostwalk::PageOf(*root, *setup));
  ASSERT_NE(page, nullptr);
  for (XEDropdownList* list : {page->GetMidiInList(), page->GetMidiOutList()}) {
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->IsVisible());
    EXPECT_TRUE(list->IsEnabled());
  }
}

}  // namespace
