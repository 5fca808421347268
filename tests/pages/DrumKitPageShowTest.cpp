// What showing the drum kit page tells the instrument: the key it selects, once per show in
// global mode, whether the page was built in that mode or earlier in another one, and again
// after leaving it (which sends the fixed drum kit message); nothing outside the global mode.
#include <gtest/gtest.h>

#include <vector>

#include "controls/CTabControl.h"
#include "link/SysExMessages.h"
#include "model/Section.h"
#include "pages/global_browsers/GlobalPages.h"
#include "tests/editor/EditorOnSimFixture.h"
#include "toolkit/LayoutTable.h"

namespace {

using synthtest::Bytes;

constexpr int kGlobalStrip = 3;
constexpr int kGlobalMode = 6;
constexpr int kDrumKitTab = 5;

class DrumKitPageShow : public editortest::ConnectedEditorOnSimulator {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenOnSimulator({.settle = 2})); }
  // The page, built now when it was not yet.
  GlobalDrumKitLayer* Page() {
    CTabControl* strip = root->GetMainTab(kGlobalStrip);
    return strip ? dynamic_cast<GlobalDrumKitLayer*>(strip->GetPage(kDrumKitTab)->GetPageLayer()) : nullptr;
  }
  // The drum kit messages sent since the transcript was cleared.
  std::vector<Bytes> DrumKitMessages() {
    std::vector<Bytes> out;
    for (const Bytes& m : synthtest::FromEditor(sim))
      if (m.size() > sysex::kHeaderLength && m[0] == sysex::kStart &&
          m[sysex::kHeaderLength - 1] == static_cast<uint8_t>(sysex::Fn::kDrumKitParameter))
        out.push_back(m);
    return out;
  }
  static Bytes KeySelection(int kit, int key) {
    return sysex::BuildDrumKitParameter(0, static_cast<uint8_t>(key), kit, 0x01, static_cast<uint32_t>(key));
  }
  void ShowInGlobalMode() {
    sim.ClearTranscript();
    root->ShowPage(kGlobalMode, kDrumKitTab, 0);
    Settle(2);
  }
};

// The page looked up (and so built) in program mode, as the walks and other pages may do, and
// shown later in global mode: the instrument hears the key selected, once.
TEST_F(DrumKitPageShow, APageBuiltInProgramModeTellsTheKeyWhenShownInGlobalMode) {
  ASSERT_EQ(Model().GetMode(), 2);
  ASSERT_NE(Page(), nullptr);
  Settle(2);
  ShowInGlobalMode();
  ASSERT_TRUE(Page()->IsVisible());
  ASSERT_EQ(Model().GetMode(), kGlobalMode);
  EXPECT_EQ(DrumKitMessages(), std::vector<Bytes>{KeySelection(0, 0)});
}

// Built on its first show in global mode: the key goes once, not once for the build and once
// for the show.
TEST_F(DrumKitPageShow, APageBuiltOnItsFirstShowTellsTheKeyOnce) {
  ShowInGlobalMode();
  ASSERT_NE(Page(), nullptr);
  ASSERT_TRUE(Page()->IsVisible());
  EXPECT_EQ(DrumKitMessages(), std::vector<Bytes>{KeySelection(0, 0)});
}

// Left (the fixed message moves the instrument off the key) and shown again: the key goes again.
TEST_F(DrumKitPageShow, ShownAgainAfterLeavingItTellsTheKeyAgain) {
  ShowInGlobalMode();
  GlobalDrumKitLayer* page = Page();
  ASSERT_NE(page, nullptr);
  page->OnControlTextEntered(page->FindControl(GlobalDrumKitLayer::kKeyNumberId, 0), "40");
  Settle(2);
  root->ShowPage(kGlobalMode, 0, 0);
  Settle(2);
  ASSERT_FALSE(page->IsVisible());
  ShowInGlobalMode();
  EXPECT_EQ(DrumKitMessages(), std::vector<Bytes>{KeySelection(0, 40)});
}

}  // namespace
