// The group switch's choice of timbres 1-8 or 9-16 on the sequencer's pages: on pages built
// before the choice and on pages built after it, never on a page that shows both groups side by
// side, and without building a page for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/CMMPCtrlFlash.h"
#include "tests/editor/RootLayerFakes.h"
#include "toolkit/GsvSwitches.h"

namespace {

using namespace root_test;

constexpr int kSequencerStrip = 1;

class RootLayerGroups : public RootFixture {
 protected:
  // The sequencer strip's page at index as held: looking it up this way builds nothing.
  CombiMultiLayerBase* Held(int index) {
    const std::vector<XETabPage*>& pages = root->GetMainTab(kSequencerStrip)->GetHeldPages();
    return index < static_cast<int>(pages.size()) ? dynamic_cast<CombiMultiLayerBase*>(pages[index]) : nullptr;
  }
  // Which tracks the page shows, by their indicators: '1' shown, '0' hidden, track 1 first.
  static std::string Shown(const CombiMultiLayerBase* page) {
    std::string out;
    for (const CMMPCtrlFlash* indicator : page->GetIndicators()) out += indicator->IsVisible() ? '1' : '0';
    return out;
  }
  // Whether each held page of each main strip still waits to be built.
  std::vector<bool> Waiting() {
    std::vector<bool> out;
    for (int s = 0; s < 5; ++s)
      for (XETabPage* page : root->GetMainTab(s)->GetHeldPages())
        out.push_back(dynamic_cast<CTabPageLayer*>(page)->IsWaitingToBeBuilt());
    return out;
  }
};

constexpr const char* kFirstGroup = "1111111100000000";
constexpr const char* kSecondGroup = "0000000011111111";
constexpr const char* kBoth = "1111111111111111";

TEST_F(RootLayerGroups, TheChosenGroupReachesEveryPageThatShowsOneGroupWhenItIsBuilt) {
  struct Case {
    const char* what;
    int page;        // on the sequencer strip: 0 play, 2 key and velocity zones
    bool builtFirst;  // built before the choice, else after it
    int groupCount;
    const char* afterSecond;  // tracks shown once group 1 is chosen
    const char* afterFirst;   // and then group 0
  };
  const Case cases[] = {
      {"play page built before", 0, true, 2, kSecondGroup, kFirstGroup},
      {"play page built after", 0, false, 2, kSecondGroup, kFirstGroup},
      {"zone page built before", 2, true, 2, kSecondGroup, kFirstGroup},
      {"zone page built after", 2, false, 2, kSecondGroup, kFirstGroup},
      {"play page with both groups side by side, built before", 0, true, 1, kBoth, kBoth},
      {"zone page with both groups side by side, built after", 2, false, 1, kBoth, kBoth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestRoot& r = Open();
    CombiMultiLayerBase* page = Held(c.page);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->IsWaitingToBeBuilt());
    page->SetGroupCount(c.groupCount);
    if (c.builtFirst) {
      ASSERT_EQ(r.GetMainTab(kSequencerStrip)->GetPage(c.page), page);
      // A page built before any choice shows the switch's group.
      EXPECT_EQ(Shown(page), c.groupCount == 2 ? kFirstGroup : kBoth);
    }

    const std::vector<bool> waiting = Waiting();
    r.ApplyTimbreGroup(1);
    EXPECT_EQ(Waiting(), waiting) << "the choice built a page";
    EXPECT_EQ(r.groupSwitch_->GetValue(), r.groupSwitch_->GetMax() - 1);
    if (!c.builtFirst) ASSERT_EQ(r.GetMainTab(kSequencerStrip)->GetPage(c.page), page);
    EXPECT_EQ(Shown(page), c.afterSecond);

    r.ApplyTimbreGroup(0);
    EXPECT_EQ(Shown(page), c.afterFirst);
    root.reset();
  }
}

TEST_F(RootLayerGroups, ThePressedSwitchTogglesTheShownPageAndOtherValuesChangeNothing) {
  TestRoot& r = Open();
  CombiMultiLayerBase* page = Held(0);
  ASSERT_NE(page, nullptr);
  page->SetGroupCount(2);
  model.SetMode(4);
  r.RefreshAll();
  ASSERT_EQ(r.GetMainTab(kSequencerStrip)->GetCurrentPage(), page);
  ASSERT_TRUE(r.groupSwitch_->IsEnabled());
  const auto press = [&] {
    r.OnControlValueChanged(r.groupSwitch_, static_cast<int>(r.groupSwitch_->GetValue() | kGsvPressMark));
  };
  press();
  EXPECT_EQ(Shown(page), kSecondGroup);
  press();
  EXPECT_EQ(Shown(page), kFirstGroup);

  const int switchValue = r.groupSwitch_->GetValue();
  for (int group : {2, -1}) {
    r.ApplyTimbreGroup(group);
    EXPECT_EQ(Shown(page), kFirstGroup) << group;
    EXPECT_EQ(r.groupSwitch_->GetValue(), switchValue) << group;
  }
}

}  // namespace
