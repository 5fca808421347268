#pragma once
// The opened editor over the model synchronised from the simulated instrument, in program mode,
// with its play page and the play page's lower tab strip at hand.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "controls/CTabControl.h"
#include "pages/program_combination/ProgPlayLayer.h"
#include "tests/editor/EditorOnSimFixture.h"
#include "toolkit/LayoutTable.h"

namespace pagetest {

constexpr int kProgramTab = 2;
// Layout ids that name no parameter of the page's section: the arpeggio steps view, driven by
// its graph binder.
const std::set<int32_t> kNotParameters = {0x12400};

class ProgPlayPage : public editortest::ConnectedEditorOnSimulator {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenOnSimulator({.connectsIn = 2}));
    CTabControl* strip = root->GetMainTab(kProgramTab);
    ASSERT_NE(strip, nullptr);
    play = dynamic_cast<ProgPlayLayer*>(strip->GetPage(0)->GetPageLayer());
    ASSERT_NE(play, nullptr);
    lower = play->GetLowerTabStrip();
    ASSERT_NE(lower, nullptr);
    sim.ClearTranscript();
  }
  CTabPageLayer* Sub(int tab) {
    XETabPage* page = lower->GetPage(tab);
    return page ? dynamic_cast<CTabPageLayer*>(page->GetPageLayer()) : nullptr;
  }
  void ShowTab(int tab) {
    lower->SelectTab(tab);
    lower->OnIdle();
    Tick();
  }

  ProgPlayLayer* play = nullptr;
  CTabControl* lower = nullptr;
};

}  // namespace pagetest
