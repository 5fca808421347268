#pragma once
// The opened editor over the model synchronised from the simulated instrument, in combination
// or multi mode, with one page of that mode's main strip: what the combination and multi page
// tests share. A test's SetUp calls ASSERT_NO_FATAL_FAILURE(Open(...)).
#include <gtest/gtest.h>

#include <vector>

#include "controls/CTabControl.h"
#include "tests/editor/EditorOnSimFixture.h"
#include "toolkit/LayoutTable.h"

namespace combimultitest {

template <class Page>
class PageFixture : public editortest::ConnectedEditorOnSimulator {
 protected:
  void SetUp() override {}  // the test's SetUp opens the page
  // The editor in mode, and page index of main tab mainTab; show makes it the current tab.
  void Open(int32_t mode, int mainTab, int index, bool show) {
    mode_ = mode;
    ASSERT_NO_FATAL_FAILURE(OpenOnSimulator({.mode = mode}));
    strip = root->GetMainTab(mainTab);
    ASSERT_NE(strip, nullptr);
    page = dynamic_cast<Page*>(strip->GetPage(index)->GetPageLayer());
    ASSERT_NE(page, nullptr);
    if (show) {
      strip->SelectTab(index, false);
      strip->OnIdle();
      Tick();
      ASSERT_TRUE(page->IsVisible());
    }
    sim.ClearTranscript();
  }
  int32_t Value(int32_t id) { return page->GetParamValue(mode_, id); }
  // A change made elsewhere (another page, the instrument), then the pages' ticks.
  void Set(int32_t id, int32_t value) {
    page->SetParamValue(mode_, id, value);
    Tick();
    Tick();
  }

  CTabControl* strip = nullptr;
  Page* page = nullptr;

 private:
  int32_t mode_ = 0;
};

}  // namespace combimultitest
