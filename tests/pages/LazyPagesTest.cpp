// The main pages are built when first shown or looked up: opening builds the page it shows, a
// page built later binds every control and reads the image as it is then, building sends
// nothing to the instrument, and no page is built twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "controls/XEKnob.h"
#include "controls/graphs/CXBCtrlHorizontalValueBar.h"
#include "editor/IMIDIReceiver.h"
#include "pages/program_combination/ProgAmpLayer.h"
#include "pages/program_combination/ProgPlayLayer.h"
#include "tests/pages/ProgEditPageFixture.h"
#include "toolkit/GsvSwitches.h"

namespace {

using progedittest::kEdit;
using progedittest::kProgramTab;

class LazyPages : public progedittest::ProgEditPage {
 protected:
  static constexpr int kAmpPage = 4;

  std::vector<CTabPageLayer*> HeldPages(int strip) {
    std::vector<CTabPageLayer*> pages;
    if (CTabControl* tabs = root->GetMainTab(strip))
      for (XETabPage* page : tabs->GetHeldPages()) pages.push_back(dynamic_cast<CTabPageLayer*>(page));
    return pages;
  }
  CTabPageLayer* Held(int strip, int index) {
    const std::vector<CTabPageLayer*> pages = HeldPages(strip);
    return index < static_cast<int>(pages.size()) ? pages[static_cast<size_t>(index)] : nullptr;
  }
  // What a knob, a value bar or a slider bound to a parameter shows for the image's value (a slider counts
  // from its top); -1 for other controls.
  static int Shown(CGsvControl* control, int32_t value) {
    const std::type_info& type = typeid(*control);
    if (type == typeid(XEKnob) || type == typeid(CXBCtrlHorizontalValueBar)) return value;
    if (type == typeid(CGsvCtrlSlideSwitch) || type == typeid(CGsvCtrlHorizontalSlideSwitch))
      return control->GetMax() - value;
    return -1;
  }
  // Every knob, value bar and slider bound on layer and on its sub-pages shows its parameter's value of
  // the image.
  void ExpectKnobsShowTheImage(CTabPageLayer* layer) {
    std::vector<CTabPageLayer*> layers{layer};
    if (CTabControl* lower = layer->GetLowerTabStrip())
      for (XETabPage* sub : lower->GetHeldPages()) layers.push_back(dynamic_cast<CTabPageLayer*>(sub));
    int knobs = 0;
    for (CTabPageLayer* l : layers) {
      ASSERT_NE(l, nullptr);
      for (int i = 0; i < l->GetControlCount(); ++i) {
        CGsvControl* control = l->GetControl(i);
        const XESynthLayer::Binding binding = l->FindControlBinding(control);
        if (!binding.section || Shown(control, 0) < 0) continue;
        ++knobs;
        EXPECT_EQ(control->GetValue(), Shown(control, binding.section->GetValue(binding.id))) << std::hex << binding.id;
      }
    }
    EXPECT_GT(knobs, 0);
  }
};

TEST_F(LazyPages, OpeningBuildsOnlyThePageItShows) {
  int built = 0;
  for (int strip = 0; strip < 5; ++strip)
    for (CTabPageLayer* page : HeldPages(strip)) {
      ASSERT_NE(page, nullptr);
      SCOPED_TRACE(page->GetPageName());
      if (page->IsVisible()) {
        ++built;
        EXPECT_FALSE(page->IsWaitingToBeBuilt());
      } else {
        EXPECT_TRUE(page->IsWaitingToBeBuilt());
        EXPECT_FALSE(page->IsCreated());
        EXPECT_EQ(page->GetControlCount(), 0);
      }
    }
  EXPECT_EQ(built, 1);
}

// Values written while the page waited show once it is built; building sends nothing.
TEST_F(LazyPages, APageBuiltLateReadsTheImageAsItIsThenAndSendsNothing) {
  ASSERT_NE(Open<ProgPlayLayer>(0), nullptr);
  CTabPageLayer* amp = Held(kProgramTab, kAmpPage);
  ASSERT_NE(amp, nullptr);
  ASSERT_TRUE(amp->IsWaitingToBeBuilt());
  Set(kEdit, 0x0000, 1);  // double: both oscillators take edits
  const int32_t levels[2] = {OtherValue(kEdit, progamp::kLevelId), OtherValue(kEdit, progamp::kLevelId + progamp::kOsc2)};
  Set(kEdit, progamp::kLevelId, levels[0]);
  Set(kEdit, progamp::kLevelId + progamp::kOsc2, levels[1]);
  Tick();
  ASSERT_EQ(Get(kEdit, progamp::kLevelId), levels[0]);
  ASSERT_EQ(Get(kEdit, progamp::kLevelId + progamp::kOsc2), levels[1]);
  sim.ClearTranscript();

  ASSERT_EQ(Open<ProgAmpLayer>(kAmpPage), amp);
  Tick();
  EXPECT_TRUE(amp->IsVisible());
  EXPECT_FALSE(amp->IsWaitingToBeBuilt());
  EXPECT_TRUE(synthtest::FromEditor(sim).empty());
  for (int o = 0; o < 2; ++o) {
    CGsvControl* level = amp->FindControl(progamp::kLevelId + o * progamp::kOsc2, 0);
    ASSERT_NE(level, nullptr);
    ASSERT_GE(Shown(level, 0), 0);
    EXPECT_EQ(level->GetValue(), Shown(level, levels[o]));
  }
  ExpectKnobsShowTheImage(amp);
  ExpectSubPagesBound({1065, 1066, 1067, 1068}, kEdit);
}

// A lookup builds the page, a show after it and a second lookup build nothing more, and the
// sub-pages of pages built late hear the MIDI the root layer passes on.
TEST_F(LazyPages, ALookupBuildsThePageOnceWithItsSubPages) {
  CTabControl* strip = root->GetMainTab(kProgramTab);
  ASSERT_NE(strip, nullptr);
  CTabPageLayer* amp = Held(kProgramTab, kAmpPage);
  ASSERT_NE(amp, nullptr);
  ASSERT_TRUE(amp->IsWaitingToBeBuilt());
  const int layersBefore = root->GetWindow()->GetLayerCount();

  ASSERT_EQ(strip->GetPage(kAmpPage), amp);
  EXPECT_TRUE(amp->IsCreated());
  EXPECT_FALSE(amp->IsVisible());
  ASSERT_NE(amp->GetLowerTabStrip(), nullptr);
  const int controls = amp->GetControlCount();
  const CGsvControl* first = amp->GetControl(0);
  CTabControl* lower = amp->GetLowerTabStrip();
  const int layersBuilt = root->GetWindow()->GetLayerCount();
  EXPECT_EQ(layersBuilt, layersBefore + lower->GetPageCount());
  // Under the strip's tabs, where a page built at opening would be.
  EXPECT_EQ(amp->GetRect().left, strip->GetRect().left + root->GetRect().left);
  EXPECT_EQ(amp->GetRect().top, strip->GetRect().top + root->GetRect().top + strip->GetTabHeight());

  ASSERT_EQ(Open<ProgAmpLayer>(kAmpPage), amp);
  ASSERT_EQ(strip->GetPage(kAmpPage), amp);
  EXPECT_TRUE(amp->IsVisible());
  EXPECT_EQ(amp->GetControlCount(), controls);
  EXPECT_EQ(amp->GetControl(0), first);
  EXPECT_EQ(amp->GetLowerTabStrip(), lower);
  EXPECT_EQ(root->GetWindow()->GetLayerCount(), layersBuilt);

  for (int s = 0; s < 5; ++s)
    if (CTabControl* tabs = root->GetMainTab(s))
      for (int i = 0; i < tabs->GetPageCount(); ++i) {
        auto* page = dynamic_cast<CTabPageLayer*>(tabs->GetPage(i));
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->IsWaitingToBeBuilt()) << page->GetPageName();
      }
  const std::vector<IMIDIReceiver*>& receivers = root->GetMIDIReceivers();
  auto heard = [&](XETabPage* page) {
    auto* receiver = dynamic_cast<IMIDIReceiver*>(page);
    return !receiver || std::find(receivers.begin(), receivers.end(), receiver) != receivers.end();
  };
  for (int s = 0; s < 5; ++s)
    for (CTabPageLayer* page : HeldPages(s)) {
      EXPECT_TRUE(heard(page)) << page->GetPageName();
      if (CTabControl* sub = page->GetLowerTabStrip())
        for (XETabPage* p : sub->GetHeldPages()) EXPECT_TRUE(heard(p)) << page->GetPageName();
    }
}

}  // namespace
