// The Pitch page's multisample selectors follow the oscillator mode while the page stays built:
// a press opens the drum kits for a drum program and the multisamples otherwise, however often
// the mode changes, both ways.
#include <gtest/gtest.h>

#include "controls/CTabControl.h"
#include "controls/XETabPage.h"
#include "controls/XESoundSelector.h"
#include "pages/global_browsers/SampleEffectSelectors.h"
#include "pages/program_combination/ProgPitchLayer.h"
#include "tests/pages/ProgEditPageFixture.h"

namespace {

using progedittest::kEdit;

class ProgPitchSelectorKind : public progedittest::ProgEditPage {
 protected:
  // The browser a press on the selector opens, closed again.
  enum class Opened { kNothing, kMultisamples, kDrumKits, kOther };
  Opened PressAndClose(ProgPitchLayer* page, XESoundSelector* selector) {
    page->OnControlClicked(selector, 0, 0, 0);
    Tick();
    CTabControl* strip = root->GetModalTab();
    CGsvWindowLayer* modal = strip && strip->GetPageCount() == 1 ? strip->GetPage(0)->GetPageLayer() : nullptr;
    Opened opened = Opened::kNothing;
    if (auto* multisamples = dynamic_cast<MultisampleBrowser*>(modal))
      opened = multisamples->IsDrums() ? Opened::kOther : Opened::kMultisamples;
    else if (dynamic_cast<DrumKitBrowser*>(modal))
      opened = Opened::kDrumKits;
    else if (modal)
      opened = Opened::kOther;
    if (modal) root->CloseModal();
    Tick();
    return opened;
  }
};

TEST_F(ProgPitchSelectorKind, EverySelectorOpensTheBrowserOfTheModeSetSinceThePageWasBuilt) {
  Set(kEdit, 0x0000, 0);
  auto* page = Open<ProgPitchLayer>(2);
  ASSERT_NE(page, nullptr);
  const struct {
    int32_t mode;
    Opened opens;
  } steps[] = {{2, Opened::kDrumKits}, {1, Opened::kMultisamples}, {2, Opened::kDrumKits}, {0, Opened::kMultisamples}};
  for (const auto& s : steps) {
    SCOPED_TRACE(::testing::Message() << "oscillator mode " << s.mode);
    Set(kEdit, 0x0000, s.mode);  // as the Basic page's oscillator mode writes it
    ASSERT_EQ(page->GetOscillatorMode(), s.mode);
    for (int o = 0; o < 2; ++o)
      for (int k = 0; k < 4; ++k) {
        auto* selector = dynamic_cast<XESoundSelector*>(page->FindControl(progpitch::SlotMultisampleId(o, k), 0));
        ASSERT_NE(selector, nullptr);
        EXPECT_EQ(selector->GetSelectorKind(), progpitch::SelectorKindFor(s.mode)) << o << " " << k;
      }
    auto* first = dynamic_cast<XESoundSelector*>(page->FindControl(progpitch::SlotMultisampleId(0, 0), 0));
    EXPECT_EQ(PressAndClose(page, first), s.opens);
  }
}

}  // namespace
