// Shots of the combination and multi pages built so far, each with every tab of its lower strip,
// for the contact sheet: each page and sub-page is shown and drawn.
#include <gtest/gtest.h>

#include <string>

#include "controls/CTabControl.h"
#include "controls/XETabPage.h"
#include "editor/CTabPageLayer.h"
#include "tests/editor/EditorOnSimFixture.h"
#include "tests/pages/PageShot.h"
#include "toolkit/LayoutTable.h"

namespace {

struct Case {
  int32_t mode;
  int mainTab;
  const char* prefix;
};

class CombiMultiShots : public editortest::ConnectedEditorOnSimulator, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenOnSimulator({.mode = GetParam().mode})); }
  void Show(CTabControl* strip, int tab) {
    strip->SelectTab(tab, false);
    strip->OnIdle();
    Tick();
  }
};

// Play, timbre parameters, key and velocity zones, common, drum track.
TEST_P(CombiMultiShots, EachBuiltPageAndSubPageIsDrawn) {
  CTabControl* main = root->GetMainTab(GetParam().mainTab);
  ASSERT_NE(main, nullptr);
  for (int page = 0; page < 5; ++page) {
    Show(main, page);
    auto* layer = dynamic_cast<CTabPageLayer*>(main->GetPage(page)->GetPageLayer());
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layer->IsVisible()) << page;
    CTabControl* lower = layer->GetLowerTabStrip();
    const int tabs = lower ? lower->GetPageCount() : 0;
    for (int tab = 0; tab < (tabs > 0 ? tabs : 1); ++tab) {
      if (lower) Show(lower, tab);
      const std::string name = std::string(GetParam().prefix) + std::to_string(page) + (lower ? "-" + std::to_string(tab) : "");
      std::string error;
      EXPECT_TRUE(pagetest::WritePageShot(view, *layer, name, &error)) << name << ": " << error;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sections, CombiMultiShots,
                         ::testing::Values(Case{0, 0, "combi-page-"}, Case{4, 1, "multi-page-"}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return info.param.mode == 4 ? "Multi" : "Combination";
                         });

}  // namespace
