// The root layer's status display, the typed tempo and the page menu.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "editor/PageMenuCommands.h"
#include "tests/editor/RootLayerFakes.h"
#include "toolkit/GsvMessageBox.h"
#include "toolkit/GsvPopupMenu.h"

namespace {

using namespace root_test;
using editor_test::kProgramTempo;

// Tempos are kept in hundredths, so 12000 stands for 120.00. Both helpers go straight to the
// program section, which lets a test set or read the tempo without passing through the layer under
// test.
class RootLayerStatus : public RootFixture {
 protected:
  void SetTempo(int32_t tempo) { program.SetValue(kProgramTempo, tempo); }
  int32_t Tempo() { return program.GetValue(kProgramTempo); }
};

TEST(RootLayerTempo, TypedTempoTextIsReadAsATempoOrRefused) {
  struct Case {
    const char* text;
    bool ok;
    // Expected result in hundredths. It is compared only where ok is true, so the 0 in the refused
    // rows is filler.
    int32_t tempo;
  } cases[] = {
      {"120", true, 12000},       {"98.7", true, 9870},      {"98.07", true, 9807},   {"98.70", true, 9870},
      {"98.75", true, 9875},      {"040.00", true, 4000},    {"300", true, 30000},    {"300.00", true, 30000},
      {"120.", true, 12000},      {" 120 ", true, 12000},    {"", false, 0},          {".5", false, 0},
      {"abc", false, 0},          {"12a", false, 0},         {"98,7", false, 0},      {"98.755", false, 0},
      {"1.2.3", false, 0},        {"-120", false, 0},        {"+120", false, 0},      {"120 5", false, 0},
      // A number outside 40.00-300.00 takes the nearer end of the range.
      {"39.99", true, 4000},      {"300.01", true, 30000},   {"0", true, 4000},       {"12", true, 4000},
      {"999", true, 30000},       {"99999999999999999999999", true, 30000},           {"4294967416", true, 30000},
  };
  auto check = [&](const char* locale) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(locale) + " \"" + c.text + "\"");
      // No accepted row expects -1, so this start value shows whether a refused text wrote to the
      // output.
      int32_t tempo = -1;
      EXPECT_EQ(BackgroundLayer::ParseTempoText(c.text, &tempo), c.ok);
      if (c.ok) EXPECT_EQ(tempo, c.tempo);
      if (!c.ok) EXPECT_EQ(tempo, -1);  // untouched
    }
  };
  check("C");
  // The plug-in lives in the host's process: a comma locale must not change the reading.
  const std::string old = std::setlocale(LC_NUMERIC, nullptr);
  // setlocale returns null when a locale is not installed. The French one is tried only if the
  // German one fails, and with neither present the comma pass is skipped without failing the test.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) check("comma");
  // The locale belongs to the whole process, so it is put back for the tests that follow. The name
  // was copied into a string because a later setlocale call may overwrite the buffer it returned.
  std::setlocale(LC_NUMERIC, old.c_str());
  int32_t tempo = 0;
  EXPECT_FALSE(BackgroundLayer::ParseTempoText(nullptr, &tempo));
}

TEST_F(RootLayerStatus, TypedTempoSetsTheTempoAndTextThatIsNoTempoChangesNothing) {
  SetTempo(12000);
  TestRoot& r = Open();
  r.RefreshAll();
  EXPECT_EQ(Text(80156), "120.00");
  r.OnControlTextEntered(r.tempoField_, "98.7");
  EXPECT_EQ(Tempo(), 9870);
  EXPECT_EQ(Text(80156), "098.70");
  for (const char* bad : {"abc", "98,5", "", "."}) {
    SCOPED_TRACE(bad);
    // The bad text is put into the field first, as typing would do. Otherwise the old 098.70 would
    // still be standing there and the last check would pass even if the handler rewrote nothing.
    r.tempoField_->SetData(bad, false);
    r.OnControlTextEntered(r.tempoField_, bad);
    EXPECT_EQ(Tempo(), 9870);
    EXPECT_EQ(Text(80156), "098.70");  // the display is put back
  }
}

TEST_F(RootLayerStatus, ATypedTempoOutsideTheRangeTakesItsNearerEnd) {
  SetTempo(12000);
  TestRoot& r = Open();
  r.RefreshAll();
  const struct {
    const char* text;
    int32_t tempo;
    const char* shown;
  } cases[] = {{"12", 4000, "040.00"}, {"999", 30000, "300.00"}, {"39.5", 4000, "040.00"}, {"0", 4000, "040.00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Starting again from 120.00 keeps one case from passing on the result of the one before: 39.5
    // and 0 follow each other and both expect 4000.
    SetTempo(12000);
    r.tempoField_->SetData(c.text, false);
    r.OnControlTextEntered(r.tempoField_, c.text);
    EXPECT_EQ(Tempo(), c.tempo);
    EXPECT_EQ(Text(80156), c.shown);
  }
}

TEST_F(RootLayerStatus, TheTempoShowsThreeDigitsDashesBelowFortyOrExtOnAnExternalClock) {
  TestRoot& r = Open();
  SetTempo(9870);
  r.UpdateTempoDisplay();
  EXPECT_EQ(Text(80156), "098.70");
  // The knob works in whole beats: 9870 / 100 gives 98, with the fraction dropped and not rounded
  // up to 99. The LED timer gets the same whole number.
  EXPECT_EQ(r.tempoKnob_->GetValue(), 98);
  EXPECT_TRUE(r.tempoKnob_->IsEnabled());
  EXPECT_EQ(r.GetTempoLedTimer()->GetTempo(), 98);
  // A false result means the click was not consumed. This is the counterpart of the external-clock
  // case below, where the same click returns true.
  EXPECT_FALSE(ClickControl(80156));

  model.SetMode(4);  // no tempo to read: no sequencer section
  r.UpdateTempoDisplay();
  EXPECT_EQ(Text(80156), "---.--");

  model.SetMode(2);
  model.clock[2] = 1;
  r.UpdateTempoDisplay();
  EXPECT_EQ(Text(80156), "EXT");
  EXPECT_FALSE(r.tempoKnob_->IsEnabled());
  EXPECT_TRUE(ClickControl(80156));  // swallowed: the tempo cannot be typed
  EXPECT_TRUE(r.OnControlDblClk(r.tempoField_, 1, 1, 0));
  model.clock[2] = 0;
  // The display is not updated after the clock flag is cleared, so the double-click handler must
  // look at the clock at the moment of the click and not at what was last shown.
  EXPECT_FALSE(r.OnControlDblClk(r.tempoField_, 1, 1, 0));
  EXPECT_TRUE(r.OnControlDblClk(r.nameField_, 1, 1, 0));
}

TEST_F(RootLayerStatus, TheTempoKnobSetsTheTempo) {
  TestRoot& r = Open();
  // The knob's whole beats are scaled back to hundredths: 133 * 100 = 13300.
  r.OnControlValueChanged(r.tempoKnob_, 133);
  EXPECT_EQ(Tempo(), 13300);
}

TEST_F(RootLayerStatus, WhileTheSequencerRunsTheNameFieldSaysSoAndTheTempoControlsAreDisabled) {
  model.SetMode(4);
  model.running = true;
  TestRoot& r = Open();
  // One call has to update the name field, blank the two neighbouring texts, hide both images and
  // disable both tempo controls, since nothing else is refreshed before the checks.
  r.UpdateSoundDisplay();
  EXPECT_EQ(Text(80134), "SEQ Running....");
  EXPECT_EQ(Text(80133), "");
  EXPECT_EQ(Text(80137), "");
  EXPECT_FALSE(r.tempoField_->IsEnabled());
  EXPECT_FALSE(r.tempoKnob_->IsEnabled());
  EXPECT_FALSE(r.bankImage_->IsVisible());
  EXPECT_FALSE(r.categoryImage_->IsVisible());
  // Not while the sequencer stands.
  model.running = false;
  r.UpdateSoundDisplay();
  // This checks that the notice has gone, and leaves open which sound name takes its place.
  EXPECT_NE(Text(80134), "SEQ Running....");
}

// The first bank with a letter depends on the mode: in mode 2 bank 5 hides it and bank 6 shows it,
// while in mode 0 the change lies between banks 2 and 3. Neighbouring banks can share a frame, as
// 6 and 9 do in mode 2.
TEST_F(RootLayerStatus, TheBankLetterIsShownForUserAndOtherBanksOnly) {
  struct Case {
    int32_t mode;
    uint8_t bank;
    bool shown;
    // Compared only when the image is visible; the hidden rows carry 0 as filler.
    int frame;
  } cases[] = {{2, 0, false, 0}, {2, 5, false, 0}, {2, 6, true, 6}, {2, 9, true, 6},  {2, 10, true, 10},
               {0, 2, false, 0}, {0, 3, true, 6},  {0, 6, true, 6},  {4, 0, false, 0}, {8, 0, true, 0}};
  TestRoot& r = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " bank " << int(c.bank));
    model.SetMode(c.mode);
    model.current = {c.bank, 1};
    r.UpdateSoundFields();
    EXPECT_EQ(r.bankImage_->IsVisible(), c.shown);
    if (c.shown) EXPECT_EQ(r.bankImage_->GetValue(), c.frame);
  }
}

TEST_F(RootLayerStatus, TheLogoIsLitOnlyWhenThePortsAreFoundAndConnected) {
  TestRoot& r = Open();
  for (bool found : {false, true})
    for (bool connected : {false, true}) {
      model.portsFound = found, model.portsConnected = connected;
      r.UpdateLogo();
      // The loops run through the four combinations. Either flag alone leaves the image on frame
      // 0.
      EXPECT_EQ(r.logo_->GetValue(), found && connected ? 1 : 0);
    }
}

// A program page with its own page-menu entries.
class MenuPage : public EditTabPageLayerBase {
 public:
  MenuPage(Q52730::IRemoteSynth* model, std::vector<int32_t> ids) : EditTabPageLayerBase(model, 2), ids_(ids) {}
  void GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) override {
    // Entries are added in the order of the ids, and the tests below rely on that order when they
    // choose an entry by its position.
    for (int32_t id : ids_) out->push_back(FindPageMenuCommand(id));
  }

 private:
  std::vector<int32_t> ids_;
};

class RootLayerPageMenu : public RootLayerStatus {
 protected:
  // The program strip shows a page with these entries.
  TestRoot& OpenWithPage(std::vector<int32_t> ids) {
    TestRoot& r = Open();
    r.RefreshAll();
    // The page is created with a plain new and handed to the strip; nothing here deletes it.
    auto* page = new MenuPage(&model, ids);
    CTabPagePlacement placement;
    placement.width = 100, placement.height = 100;
    EXPECT_TRUE(page->PlaceInParent(placement, &window));
    CTabControl* strip = r.GetMainTab(2);
    strip->AddPage(&window, page);
    // The new page is taken to be the last one, hence count - 1. It has to be selected because the
    // page menu is built from the page being shown.
    strip->SelectTab(strip->GetPageCount() - 1, false);
    return r;
  }
};

TEST_F(RootLayerPageMenu, APageWithoutEntriesStillOffersAllSoundOffWithoutASeparator) {
  OpenWithPage({});
  // The script must exist before the click so that it can record the menu. With no Choose call it
  // answers as a user who closes the menu without picking anything.
  gsv::PopupMenuScript script;
  EXPECT_TRUE(ClickControl(80167));
  ASSERT_EQ(script.calls().size(), 1u);
  EXPECT_EQ(script.calls()[0].items, std::vector<std::string>{"All Sound Off"});
  EXPECT_EQ(root->pageMenuButton_->GetValue(), 0);
  EXPECT_TRUE(model.journal.empty());  // dismissed
}

TEST_F(RootLayerPageMenu, TheEntriesOfThePageComeBeforeASeparatorAndPresetDataDisablesTheirCommands) {
  TestRoot& r = OpenWithPage({1000, 1037, 1070, 1050});
  sections.drums.SelectIndex(3);  // a preset kit
  gsv::PopupMenuScript script;
  // Choose takes a position counted from zero, not a command id: 1 is the second entry, which came
  // from id 1037.
  script.Choose(1);  // "Initialize Drum Kit...": disabled, nothing runs
  EXPECT_TRUE(ClickControl(80167));
  ASSERT_EQ(script.calls().size(), 1u);
  EXPECT_EQ(script.calls()[0].items, (std::vector<std::string>{"Write Program...", "Initialize Drum Kit...",
                                                               "Rename Arpeggio Pattern...", "-", "All Sound Off"}));
  EXPECT_TRUE(model.journal.empty());

  // A write runs between the notifications of a page-menu command as a request to the tick.
  script.Choose(0);
  EXPECT_TRUE(ClickControl(80167));
  // The journal holds just the opening and closing notifications. The write itself is waiting as a
  // request, which the next lines take out.
  EXPECT_EQ(model.journal, (std::vector<std::string>{"begin", "end 1"}));
  CBackgroundRequest request;
  ASSERT_TRUE(r.TakeRequest(&request));
  EXPECT_EQ(request.type, 2);

  // Renaming a preset pattern is refused with the label without its dots.
  gsv::MessageBoxScript boxes;
  boxes.Press("OK");
  sections.global.SetValue(0x6200, 3);
  script.Choose(2);
  EXPECT_TRUE(ClickControl(80167));
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "Rename Arpeggio Pattern Error!\nPreset data.");
  EXPECT_EQ(boxes.calls()[0].type, 0);
  EXPECT_EQ(boxes.calls()[0].style, 4);
}

TEST_F(RootLayerPageMenu, ThePageMenuIsIgnoredWhileTheSequencerRuns) {
  model.SetMode(4);
  model.running = true;
  Open();
  root->RefreshAll();
  gsv::PopupMenuScript script;
  // The click is still consumed, so the true result alone proves little; the empty script shows
  // that no menu was opened.
  EXPECT_TRUE(ClickControl(80167));
  EXPECT_TRUE(script.calls().empty());
}

}  // namespace
