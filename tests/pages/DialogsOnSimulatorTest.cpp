// The write and rename dialogs against the simulated instrument: after OK the instrument's memory
// holds the new name and record, and so does the editor's image; and a shot of every selector
// and dialog as it opens, for review.
#include <gtest/gtest.h>

#include <cstring>

#include "controls/XEDropdownList.h"
#include "model/NamingHelpers.h"
#include "model/Sound.h"
#include "model/SoundLibrary.h"
#include "pages/global_browsers/ParamBrowsers.h"
#include "pages/global_browsers/SoundBrowsers.h"
#include "pages/global_browsers/WriteRenameBrowsers.h"
#include "tests/pages/PageShot.h"
#include "tests/pages/SelectorFixture.h"
#include "toolkit/GsvCharEditText.h"
#include "toolkit/GsvMessageBox.h"

namespace {

using namespace selectortest;

// Drives the modal dialogs by calling their control callbacks directly, then compares two copies
// of the result: the simulator's raw memory and the editor's model. NameOf reads a record's name
// at a byte offset, and Stored builds the padded form it is compared with. After an OK click the
// tests tick the editor and wait for the simulator to go idle before they read its memory. The
// last test opens selectors and dialogs in turn and writes a picture of each.
std::string NameOf(const std::vector<uint8_t>& bytes, size_t offset) {
  return ReadSoundName(bytes.data() + offset, kSoundNameLength);
}
// A record's name as stored: padded with blanks to 24 characters.
std::string Stored(std::string name) {
  // The resize also cuts a longer name, so the result has exactly kSoundNameLength characters.
  name.resize(kSoundNameLength, ' ');
  return name;
}

class DialogsOnSimulator : public SelectorOnSimulator {};

TEST_F(DialogsOnSimulator, WriteNewStoresTheNamedProgramInTheInstrumentsUserBank) {
  root->OpenWriteDialog();
  auto* page = dynamic_cast<WriteBrowser*>(ModalPage());
  ASSERT_NE(page, nullptr);
  page->OnControlValueChanged(page->GetActionList(), WriteBrowser::kNew);
  page->OnControlTextEntered(page->GetDestinationField(), "130");  // UB002
  page->OnControlTextEntered(page->GetNameField(), "Round Trip Program");
  // The script has to be in place before the OK click, because that click raises the question it
  // answers.
  gsv::MessageBoxScript boxes;
  boxes.Press("OK");
  page->OnControlClicked(page->GetOkSwitch(), 1, 1, 0);
  EXPECT_EQ(boxes.calls().size(), 1u);  // only the question: the write succeeded
  Tick();
  EXPECT_EQ(root->GetModalLayer(), nullptr);
  ASSERT_TRUE(sim.WaitIdle(5000));
  // Bank 7, slot 2, with 128 programs to a bank: record 7 * 128 + 2 = 898, turned into a byte
  // offset by the record size.
  const size_t record = (7 * 128 + 2) * plimb2sim::SimMemory::kProgram;
  EXPECT_EQ(NameOf(sim.Memory().programs, record), Stored("Round Trip Program"));
  auto* library = dynamic_cast<Q52730::ISoundLibrary*>(&Model());
  // The typed name is 18 characters long, so substr drops whatever follows it in the formatted
  // text.
  EXPECT_EQ(FormatSoundName(library, 2, 7, 2, false, false).substr(0, 18), "Round Trip Program");
}

TEST_F(DialogsOnSimulator, RenameStoresTheDrumKitsNameInTheInstrumentAndTheImage) {
  root->SelectModeButton(3);
  Tick();
  CTabControl* global = root->GetMainTab(3);
  ASSERT_NE(global, nullptr);
  global->SelectTab(5, false);
  auto* kits = dynamic_cast<Q52730::IGlobalArraySection*>(Model().GetDrumKitSection());
  ASSERT_NE(kits, nullptr);
  // The selection comes before the dialog opens, since the name field is expected to start with
  // the name of kit 12.
  kits->SelectIndex(12);
  root->OpenRenameDialog(0);
  auto* page = dynamic_cast<RenameBrowser*>(ModalPage());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(std::string(page->GetNameField()->GetData()), kits->GetBank()->GetSound(12)->GetName());
  page->OnControlTextEntered(page->GetNameField(), "Kit Renamed");
  // No answer is scripted: a rename is expected to finish without any message box.
  gsv::MessageBoxScript boxes;
  page->OnControlClicked(page->GetOkSwitch(), 1, 1, 0);
  EXPECT_TRUE(boxes.calls().empty());
  Tick();
  ASSERT_TRUE(sim.WaitIdle(5000));
  EXPECT_EQ(NameOf(sim.Memory().drumKits, 12 * plimb2sim::SimMemory::kDrumKit), Stored("Kit Renamed"));
  EXPECT_EQ(kits->GetBank()->GetSound(12)->GetName(), Stored("Kit Renamed"));
}

TEST_F(DialogsOnSimulator, EverySelectorAndDialogIsDrawnAsItOpens) {
  struct Case {
    const char* name;
    int how;  // 0 sound selector, 1 parameter selector, 2 write
    int kind, section;
    int32_t id;
  } cases[] = {
      {"selector-effect", 0, 3, 2, 0xA00},
      {"selector-program", 0, 0, 5, 0x7FFF0},
      {"selector-drum-kit-program", 0, 10, 2, 0x7FFF0},
      {"selector-drum-program", 0, 8, 5, 0x7FFF0},
      {"selector-drum-instrument", 0, 11, 2, 0x504},
      {"selector-ams-source", 1, 13, 3, -1},  // the first AMS destination the model holds
      {"dialog-write-program", 2, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.how == 0) root->OpenSoundBrowser(c.kind, c.section, c.id);
    if (c.how == 1) {
      // The -1 in the table is never passed on; the id is looked up in the running editor instead.
      const std::vector<int32_t> ams = AmsDestinations(root);
      ASSERT_FALSE(ams.empty());
      root->OpenParamBrowser(c.kind, c.section, ams.front());
    }
    if (c.how == 2) root->OpenWriteDialog();
    CTabPageLayer* page = ModalPage();
    ASSERT_NE(page, nullptr);
    Tick();
    std::string error;
    EXPECT_TRUE(pagetest::WritePageShot(view, *page, c.name, &error)) << error;
    // Closed here so that ModalPage finds the next case's dialog in the next round.
    root->CloseModal();
  }
}

}  // namespace
