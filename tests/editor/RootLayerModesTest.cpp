// Mode, category and sound selection of the root layer.
#include <gtest/gtest.h>

#include "tests/editor/RootLayerFakes.h"
#include "toolkit/GsvPopupMenu.h"
#include "toolkit/GsvSwitches.h"

namespace {

using namespace root_test;
using Q52730::SoundRef;

// gtest builds a new fixture for each test but not for each table row, so model state carries over
// from one row to the next unless the loop resets it.
class RootLayerModes : public RootFixture {};

// Presses are button positions, not modes: button 3 asks for mode 6 and button 4 for mode 8.
// Pressing the selected one again asks for the earlier sound mode instead, so 3, 3 from mode 4
// gives 6, 4. In the favorites row linkMode is already 8 at the second press, so the 2 has to come
// from a sound mode noted before that.
TEST_F(RootLayerModes, PressingGlobalOrFavoritesAgainReturnsToTheSoundModeBeforeThem) {
  struct Case {
    const char* name;
    int32_t startMode;
    std::vector<int> presses;
    std::vector<int32_t> modes;  // what SetMode was asked, in order
  } cases[] = {
      {"global twice from program", 2, {3, 3}, {6, 2}},
      {"global twice from combination", 0, {3, 3}, {6, 0}},
      {"global twice from the sequencer", 4, {3, 3}, {6, 4}},
      {"favorites twice from program", 2, {4, 4}, {8, 2}},
      {"favorites, global, favorites from combination", 0, {4, 3, 4}, {8, 6, 8}},
      {"program then combination", 2, {2, 0}, {2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model.mode = c.startMode;
    model.SetMode(c.startMode);
    TestRoot& r = Open();
    r.RefreshAll();
    // Drops the entry from the setup's own SetMode, which would otherwise lead the recorded list.
    model.setModes.clear();
    for (int press : c.presses) r.SelectModeButton(press);
    EXPECT_EQ(model.setModes, c.modes);
    root.reset();
  }
}

// The refused request returns the old mode 2, so button 2 has to stay selected. The same press
// once modes are accepted again moves to 0, which shows that only the refusal held it back.
TEST_F(RootLayerModes, AModeThatDoesNotChangeLeavesTheSwitchesAsTheyAre) {
  TestRoot& r = Open();
  r.RefreshAll();
  ASSERT_EQ(r.GetSelectedModeButton(), 2);
  model.refuseModes = true;
  r.SelectModeButton(0);
  EXPECT_EQ(r.GetSelectedModeButton(), 2);
  model.refuseModes = false;
  r.SelectModeButton(0);
  EXPECT_EQ(r.GetSelectedModeButton(), 0);
}

// A true result means the layer consumed the click. With the sequencer stopped the click is passed
// on to the switch, yet the mode request has already been made by then.
TEST_F(RootLayerModes, AModeSwitchClickIsIgnoredWhileTheSequencerRuns) {
  model.SetMode(4);
  model.running = true;
  TestRoot& r = Open();
  r.RefreshAll();
  model.setModes.clear();
  EXPECT_TRUE(ClickControl(80130, 2));
  EXPECT_TRUE(model.setModes.empty());
  model.running = false;
  EXPECT_FALSE(ClickControl(80130, 2));
  EXPECT_EQ(model.setModes, std::vector<int32_t>{2});
  (void)r;
}

// One layer goes through all rows, so a strip left visible by an earlier row would fail a later
// one. Strips are not in mode order: mode 4 is strip 1 and mode 6 is strip 3, while mode 5 lands
// on strip 0.
TEST_F(RootLayerModes, RefreshAllShowsTheStripOfTheModeAndDisablesTheSoundControlsInGlobalMode) {
  struct Case {
    int32_t mode;
    int strip;
  } cases[] = {{0, 0}, {1, 0}, {2, 2}, {3, 2}, {4, 1}, {6, 3}, {8, 4}, {5, 0}};
  TestRoot& r = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    model.mode = c.mode;
    r.RefreshAll();
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(r.GetMainTab(i)->IsVisible(), i == c.strip) << i;
      EXPECT_EQ(r.modeSwitches_[i]->GetValue(), i == c.strip ? 1 : 0) << i;
    }
    EXPECT_EQ(r.GetLastModeButton(), c.strip);
    for (CGsvControl* control : std::vector<CGsvControl*>{r.numberField_, r.nameField_, r.soundUp_, r.soundDown_,
                                                          r.tempoField_, r.categoryMenuButton_, r.bankImage_,
                                                          r.categoryImage_, r.categoryKnob_})
      EXPECT_EQ(control->IsEnabled(), c.mode != 6) << control->GetId();
  }
}

TEST_F(RootLayerModes, ShowPageChangesTheModeAndSelectsThePageAfterIt) {
  TestRoot& r = Open();
  r.RefreshAll();
  model.setModes.clear();
  r.ShowPage(6, 5, -1);
  EXPECT_EQ(model.setModes, std::vector<int32_t>{6});
  EXPECT_EQ(r.GetMainTab(3)->GetCurrentIndex(), 5);
  // The full refresh that the mode's notification brings keeps that page.
  r.RefreshAll();
  EXPECT_TRUE(r.GetMainTab(3)->IsVisible());
  EXPECT_EQ(r.GetMainTab(3)->GetCurrentIndex(), 5);
  // The same mode changes nothing but the page.
  model.setModes.clear();
  r.ShowPage(6, 1, 3);
  EXPECT_TRUE(model.setModes.empty());
  EXPECT_EQ(r.GetMainTab(3)->GetCurrentIndex(), 1);
}

// A result of 255 goes with no selection. Category 12 steps by number within the bank and skips
// invalid ones: from 5, with 6 and 7 invalid, the step up gives 8. Category 11 walks the user
// banks as one run, 6 to 9 for programs and 3 to 6 for combinations, so 127 in bank 8 is followed
// by 0 in bank 9, and going down 0 in bank 4 leads to 127 in bank 3. The outer ends do not wrap.
TEST_F(RootLayerModes, SteppingFollowsTheBrowserCategoryAndStopsAtTheEnds) {
  struct Case {
    const char* name;
    int32_t mode;
    // Rows for mode 2 vary only the program category and rows for mode 0 only the combination one;
    // the other stays at 12.
    int32_t programCategory, combiCategory;
    SoundRef from;
    std::set<int32_t> invalid;
    bool up;
    int result;
    std::vector<SoundRef> selected;
  } cases[] = {
      {"number order up", 2, 12, 12, {1, 5}, {}, true, 6, {{1, 6}}},
      {"number order up past invalid numbers", 4, 12, 12, {0, 5}, {6, 7}, true, 8, {{0, 8}}},
      {"number order up at 127", 2, 12, 12, {1, 127}, {}, true, 255, {}},
      {"number order up with nothing valid above", 4, 12, 12, {0, 120}, {121, 122, 123, 124, 125, 126, 127}, true,
       255, {}},
      {"number order down past invalid numbers", 4, 12, 12, {0, 9}, {8, 7}, false, 6, {{0, 6}}},
      {"favorites down from 0", 8, 12, 12, {0, 0}, {}, false, 255, {}},
      {"number order down with nothing valid below", 4, 12, 12, {0, 3}, {0, 1, 2}, false, 255, {}},
      {"user programs up from U-D 127", 2, 11, 12, {9, 127}, {}, true, 255, {}},
      {"user programs up from U-C 127", 2, 11, 12, {8, 127}, {}, true, 0, {{9, 0}}},
      {"user combinations up from C 127", 0, 12, 11, {2, 127}, {}, true, 0, {{3, 0}}},
      {"user combinations up from U-D 127", 0, 12, 11, {6, 127}, {}, true, 255, {}},
      {"user combinations down from U-B 000", 0, 12, 11, {4, 0}, {}, false, 127, {{3, 127}}},
      {"user combinations down from U-A 000", 0, 12, 11, {3, 0}, {}, false, 255, {}},
      {"user programs down from U-A 000", 2, 11, 12, {6, 0}, {}, false, 255, {}},
      {"user programs down within a bank", 2, 11, 12, {7, 10}, {}, false, 9, {{7, 9}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model.SetMode(c.mode);
    model.programCategory = c.programCategory;
    model.combiCategory = c.combiCategory;
    model.current = c.from;
    model.invalidNumbers = c.invalid;
    model.selected.clear();
    TestRoot& r = Open();
    EXPECT_EQ(c.up ? r.StepSoundUp() : r.StepSoundDown(), c.result);
    EXPECT_EQ(model.selected, c.selected);
    // Each selection is followed by its pause, nothing else is.
    EXPECT_EQ(r.pauses, c.selected.empty() ? std::vector<int>{} : std::vector<int>{50});
    root.reset();
  }
}

TEST_F(RootLayerModes, TheArrowsStepAndWaitAndTheArrowKeysSetTheFieldToTheResult) {
  model.current = {1, 10};
  TestRoot& r = Open();
  EXPECT_TRUE(ClickControl(80135));
  EXPECT_EQ(model.current, (SoundRef{1, 11}));
  // The step waits 50 itself and the click adds another 50; the arrow key below adds 100 instead.
  EXPECT_EQ(r.pauses, (std::vector<int>{50, 50}));
  r.pauses.clear();
  EXPECT_TRUE(r.OnControlKeyDown(r.numberField_, 31, 0, 0));
  EXPECT_EQ(model.current, (SoundRef{1, 10}));
  EXPECT_EQ(r.numberField_->GetValue(), 10);
  EXPECT_EQ(r.pauses, (std::vector<int>{50, 100}));
  // Other keys are left to the field.
  EXPECT_FALSE(r.OnControlKeyDown(r.nameField_, '5', 0, 0));
  EXPECT_FALSE(r.OnControlKeyDown(r.tempoField_, 30, 0, 0));
}

// A user-bank position counts 128 sounds per bank: 130 is one bank past bank 6 with 2 left over,
// so {7, 2}. Position 600 is beyond the last one, 511, and stops at {9, 127}; a song number stops
// at 127 too. Text with a stray letter is dropped whole, not read as 12, and the twenty-digit
// number is dropped rather than clamped.
TEST_F(RootLayerModes, ATypedNumberSelectsInTheUserBanksOrTheSongsAndIgnoresText) {
  struct Case {
    const char* name;
    int32_t mode;
    int32_t programCategory, combiCategory;
    const char* text;
    std::vector<SoundRef> selected;
  } cases[] = {
      {"user programs, position 600", 2, 11, 12, "600", {{9, 127}}},
      {"user programs, position 130", 2, 11, 12, "130", {{7, 2}}},
      {"user combinations, position 0", 0, 12, 11, "0", {{3, 0}}},
      {"songs, number 300", 4, 12, 12, "300", {{0, 127}}},
      {"favorites, number 12", 8, 12, 12, "12", {{0, 12}}},
      {"not a number", 2, 11, 12, "12a", {}},
      {"empty", 4, 12, 12, "", {}},
      {"too long for any number", 2, 11, 12, "99999999999999999999", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model.SetMode(c.mode);
    model.programCategory = c.programCategory;
    model.combiCategory = c.combiCategory;
    model.current = {0, 1};
    model.selected.clear();
    TestRoot& r = Open();
    r.OnControlTextEntered(r.numberField_, c.text);
    EXPECT_EQ(model.selected, c.selected);
    EXPECT_EQ(r.pauses, c.selected.empty() ? std::vector<int>{} : std::vector<int>{100});
    root.reset();
  }
}

// From {0, 5} the step has a valid target in {0, 6}, so only the running sequencer holds it back.
// SelectSoundRef is tried as the direct path, with bank 0 and number 9.
TEST_F(RootLayerModes, NoSoundIsSentWhileTheSequencerRuns) {
  model.SetMode(4);
  model.running = true;
  model.current = {0, 5};
  TestRoot& r = Open();
  r.StepSoundUp();
  const uint8_t ref[2] = {0, 9};
  r.SelectSoundRef(ref);
  EXPECT_TRUE(model.selected.empty());
}

TEST_F(RootLayerModes, ACategoryButtonSetsTheCategoryAndSelectsItsSoundOutsideGlobalMode) {
  TestRoot& r = Open();
  model.SetMode(6);  // global, sound mode still program
  r.RefreshAll();
  // linkMode is still 2 here, so the button has to go by the mode itself and not by the sound
  // mode.
  EXPECT_FALSE(ClickControl(80147, 5));
  EXPECT_TRUE(model.categoryAsks.empty());
  EXPECT_TRUE(model.selected.empty());
  EXPECT_EQ(model.programCategory, 12);

  model.SetMode(2);
  r.RefreshAll();
  EXPECT_FALSE(ClickControl(80147, 5));  // not consumed
  EXPECT_EQ(model.programCategory, 5);
  EXPECT_EQ(model.categoryAsks, (std::vector<std::pair<int32_t, int32_t>>{{2, 5}}));
  EXPECT_EQ(model.selected, (std::vector<SoundRef>{{1, 105}}));
  EXPECT_EQ(r.categoryButtons_[5]->GetValue(), 1);

  // The knob does the same and waits; in sequencer mode it only waits.
  r.OnControlValueChanged(r.categoryKnob_, 3);
  EXPECT_EQ(model.programCategory, 3);
  EXPECT_EQ(model.selected.back(), (SoundRef{1, 103}));
  model.SetMode(4);
  r.OnControlValueChanged(r.categoryKnob_, 7);
  EXPECT_EQ(model.selected.size(), 2u);
  // Both waits come from the knob; the button adds none.
  EXPECT_EQ(r.pauses, (std::vector<int>{100, 100}));
}

TEST_F(RootLayerModes, TheCategoryMenuSetsTheChosenCategoryAndAsksForTheBigBrowser) {
  model.SetMode(0);
  TestRoot& r = Open();
  // The answer is queued first because the menu opens and closes inside the click.
  gsv::PopupMenuScript script;
  script.Choose(3);
  EXPECT_TRUE(ClickControl(80137));
  ASSERT_EQ(script.calls().size(), 1u);
  EXPECT_EQ(model.combiCategory, 3);
  CBackgroundRequest request;
  ASSERT_TRUE(r.TakeRequest(&request));
  EXPECT_EQ(request, (CBackgroundRequest{4, 3, 0, 0}));
  EXPECT_TRUE(r.categoryMenuButton_->IsPressed());
  // Until the idle tick releases the button, further presses open nothing.
  EXPECT_TRUE(ClickControl(80137));
  EXPECT_EQ(script.calls().size(), 1u);
}

TEST_F(RootLayerModes, TheGroupSwitchShowsOnSequencerPagesAndAppliesTheGroupToItsPages) {
  TestRoot& r = Open();
  model.SetMode(4);
  r.RefreshAll();
  ASSERT_NE(r.groupSwitch_, nullptr);
  EXPECT_TRUE(r.groupSwitch_->IsVisible());
  EXPECT_FALSE(r.groupSwitch_->IsEnabled());  // the pages show all sixteen tracks at once
  model.SetMode(0);
  r.RefreshAll();
  EXPECT_FALSE(r.groupSwitch_->IsVisible());

  // The page is fetched from the sequencer strip while that strip is hidden. Two groups give the
  // switch something to choose, and the page is put into groupPages_ by hand.
  auto* page = dynamic_cast<CombiMultiLayerBase*>(r.GetMainTab(1)->GetPage(1));
  ASSERT_NE(page, nullptr);
  page->SetGroupCount(2);
  r.groupPages_.push_back(page);
  model.SetMode(4);
  r.RefreshAll();
  // The strip's report of page 1 makes the layer look at the page again and enable the switch.
  r.OnControlValueChanged(r.GetMainTab(1), 1);
  EXPECT_TRUE(r.groupSwitch_->IsEnabled());
  r.ApplyTimbreGroup(1);
  EXPECT_EQ(page->GetTimbreGroup(), 1);
  // Group 1 sits one below the switch's maximum.
  EXPECT_EQ(r.groupSwitch_->GetValue(), r.groupSwitch_->GetMax() - 1);
}

TEST_F(RootLayerModes, TheBankFilterButtonSetsTheCurrentBankAndAsksForAnUpdateOnItsRelease) {
  model.current = {7, 3};
  TestRoot& r = Open();
  ASSERT_NE(r.bankFilterButton_, nullptr);
  EXPECT_FALSE(ClickControl(80138));
  EXPECT_EQ(static_cast<BlueBrowserData*>(r.GetBlueBrowserData())->GetBankFilter(), 7);
  EXPECT_EQ(r.bankFilterButton_->GetValue(), 1);
  // A value with the press mark is the button going down and leaves it lit; the bare value that
  // follows is the release, which puts out the light and leaves updateBlueBrowsers_ set.
  r.OnControlValueChanged(r.bankFilterButton_, 1 | static_cast<int>(kGsvPressMark));
  EXPECT_EQ(r.bankFilterButton_->GetValue(), 1);
  r.OnControlValueChanged(r.bankFilterButton_, 1);
  EXPECT_EQ(r.bankFilterButton_->GetValue(), 0);
  EXPECT_TRUE(r.updateBlueBrowsers_);
}

}  // namespace
