// The write and rename dialogs over a model that records its commands: the arguments each
// choice sends (by the kind the dialog was opened for, whatever the link's mode), the interlocks
// of the actions, what is refused before anything is stored, and the failure texts.
#include <gtest/gtest.h>

#include "controls/XEDropdownList.h"
#include "pages/global_browsers/WriteRenameBrowsers.h"
#include "tests/editor/FrameCommandsFakes.h"
#include "toolkit/GsvCharEditText.h"

namespace {

using commands_test::Command;

// A command model whose connection answer is a plain switch, so a test can put the dialog in front
// of an unconnected instrument without a real link.
class WriteModel : public commands_test::CommandModel {
 public:
  bool IsConnected() override { return connected; }
  bool connected = true;
};

// The writer is handed pointers into the fixture's own sections, so a name that a dialog stores
// can be read back from those same sections by the test.
class Dialogs : public commands_test::CommandsFixture {
 protected:
  void SetUp() override {
    CommandsFixture::SetUp();
    writer.global = &sections.global;
    writer.favorites = &sections.favorites;
    writer.drums = &sections.drums;
    writer.arp = &sections.arp;
  }
  // Builds the page inside the factory that OpenModalPage runs and returns it as its real class.
  // The factory captures args by reference, so it has to run before Open returns. A page of
  // another class, or none, comes back as null, which callers assert on first.
  template <class Page, class... Args>
  Page* Open(Args... args) {
    CTabPageLayer* opened = nullptr;
    root->OpenModalPage({"Tab_BlueBrowser", 80162, 154, "Background_BlueBrowser_Small", false},
                        [&] { return new Page(&writer, args...); }, &opened);
    return dynamic_cast<Page*>(opened);
  }
  // Passes the text straight to the page's handler, as a field reports a finished entry, so the
  // page's own parsing and cutting are what gets tested.
  static void Type(CTabPageLayer* page, CGsvCtrlCharEditText* field, const char* text) {
    page->OnControlTextEntered(field, text);
  }
  static void Press(CTabPageLayer* page, CGsvControl* button) { page->OnControlClicked(button, 1, 1, 0); }

  WriteModel writer;
};

// A typed number counts through the user banks in steps of 128. For kind 0 these start at bank 6:
// 130 is 1 * 128 + 2, so bank 7, number 2. 700 is held to 511, which is 3 * 128 + 127, so bank 9,
// number 127, and text without digits gives 0. For kind 1 they start at bank 3: 300 is 2 * 128 +
// 44, so bank 5, number 44.
TEST_F(Dialogs, EachWriteSendsItsCommandByTheDialogsKindWhateverTheLinkMode) {
  struct Case {
    int kind;
    // Varied while the kind stays the same: the first two rows differ in this field alone and must
    // send the same command.
    int32_t linkMode;
    uint8_t bank;        // the current sound's bank
    int action;          // -1: as opened
    const char* typed;   // into the destination; null: as opened
    int initAll;
    // In the rows that send command 5, the second value follows the kind: 2 for kind 0, 0 for kind
    // 1 and 4 for kind 2. In the rows for action 2 it carries initAll instead.
    Command sent;
    const char* shown;   // the destination's text; null: not checked
  } cases[] = {
      {0, 2, 7, 1, "130", 0, {5, 2, 7, 2, -1}, "U130 "},
      {0, 8, 7, 1, "130", 0, {5, 2, 7, 2, -1}, "U130 "},  // the link unfolded after a disconnect
      {0, 2, 7, 1, "700", 0, {5, 2, 9, 127, -1}, "U511 "},
      {0, 2, 7, 1, "abc", 0, {5, 2, 6, 0, -1}, "U000 "},
      {0, 2, 7, -1, nullptr, 0, {5, 2, 7, 3, -1}, "U131 "},  // New at the sound's own slot
      {1, 0, 4, 1, "300", 0, {5, 0, 5, 44, -1}, "U300 "},
      {1, 2, 4, 1, "300", 0, {5, 0, 5, 44, -1}, "U300 "},
      {0, 2, 7, 2, nullptr, 1, {6, 1, 0, 0, 0}, ""},
      {1, 2, 4, 2, nullptr, 0, {23, 0, 0, 0, 0}, ""},
      {1, 0, 4, 2, nullptr, 1, {23, 1, 0, 0, 0}, ""},
      {2, 8, 0, -1, nullptr, 0, {5, 4, 0, 3, 0}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.linkMode) + "/" + std::to_string(c.action));
    writer.linkMode = c.linkMode;
    // The number is 3 in every case, which gives the row opened in bank 7 its U131: (7 - 6) * 128
    // + 3.
    writer.current = {c.bank, 3};
    writer.commands.clear();
    auto* page = Open<WriteBrowser>(c.kind, std::string("Write"));
    ASSERT_NE(page, nullptr);
    // The action is chosen before anything is typed, because a change of action can rewrite the
    // destination field.
    if (c.action >= 0) page->OnControlValueChanged(page->GetActionList(), c.action);
    if (c.typed) Type(page, page->GetDestinationField(), c.typed);
    if (c.initAll) page->GetInitAllBox()->SetValue(1, false);
    // Compares as many characters as the row gives, so "U130 " checks the number and leaves the
    // text after it open.
    if (c.shown) EXPECT_EQ(std::string(page->GetDestinationField()->GetData()).substr(0, strlen(c.shown)), c.shown);
    gsv::MessageBoxScript boxes;
    boxes.Press("OK");
    Press(page, page->GetOkSwitch());
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{"Are you sure?"});
    // Comparing the whole list also proves that nothing else was sent beside the expected command.
    EXPECT_EQ(writer.commands, std::vector<Command>{c.sent});
    // Finished marks the dialog as done, but the page exists until CloseModal, which is why a
    // second press can still be tried on it.
    EXPECT_TRUE(root->GetModalLayer()->IsFinished());
    // The buttons stay deaf after the first press.
    Press(page, page->GetOkSwitch());
    EXPECT_EQ(writer.commands.size(), 1u);
    root->CloseModal();
  }
}

TEST_F(Dialogs, TheActionsOfferedFollowTheBankAndSwitchingResetsTheDestination) {
  writer.current = {2, 5};  // bank C: not a user bank
  auto* page = Open<WriteBrowser>(0, std::string("Write Program"));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetAction(), WriteBrowser::kWrite);
  // One byte per action, in the order Write, New, Initialize. The length is given because a zero
  // byte would otherwise end the string early.
  EXPECT_EQ(std::string(page->GetActionEnables(), 3), std::string("\1\1\0", 3));
  page->OnControlValueChanged(page->GetActionList(), WriteBrowser::kNew);
  EXPECT_EQ(page->GetDestinationField()->GetValue(), 0);  // not in a user bank: UA000
  // Any value other than 0 will do here: it makes the reset visible after the detour through
  // Write.
  Type(page, page->GetDestinationField(), "42");
  page->OnControlValueChanged(page->GetActionList(), WriteBrowser::kWrite);
  page->OnControlValueChanged(page->GetActionList(), WriteBrowser::kNew);
  EXPECT_EQ(page->GetDestinationField()->GetValue(), 0);  // New -> Write -> New resets
  root->CloseModal();

  writer.current = {8, 9};  // UC009
  page = Open<WriteBrowser>(0, std::string("Write/Initialize Program"));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetAction(), WriteBrowser::kNew);
  EXPECT_EQ(std::string(page->GetActionEnables(), 3), std::string("\0\1\1", 3));
  // Bank 8 is the third user bank, so the sound's own slot is 2 * 128 + 9 = 265.
  EXPECT_EQ(page->GetDestinationField()->GetValue(), 2 * 128 + 9);
  Type(page, page->GetDestinationField(), "77");
  page->OnControlValueChanged(page->GetActionList(), WriteBrowser::kInitialize);
  EXPECT_STREQ(page->GetDestinationField()->GetData(), "");
  EXPECT_FALSE(page->GetDestinationField()->IsEnabled());
  EXPECT_FALSE(page->GetNameField()->IsEnabled());
  EXPECT_TRUE(page->GetInitAllBox()->IsEnabled());
  page->OnControlValueChanged(page->GetActionList(), WriteBrowser::kNew);
  EXPECT_EQ(page->GetDestinationField()->GetValue(), 77);  // Initialize -> New keeps the value
  EXPECT_TRUE(page->GetCategoryList()->IsEnabled());
  // A typed name is cut to 24 characters.
  Type(page, page->GetNameField(), "A name far longer than twenty-four");
  EXPECT_STREQ(page->GetNameField()->GetData(), "A name far longer than t");
  // The destination holds the longest "New" text whole.
  EXPECT_GE(WriteBrowser::kDestinationChars, 1 + 3 + 1 + 24);
}

TEST_F(Dialogs, AWriteThatCannotBeDoneStoresNothingAndSaysWhy) {
  struct Case {
    const char* what;
    bool connected;
    // The button for the first box; null scripts none, as the row without a connection never
    // reaches the confirmation.
    const char* answer;
    std::vector<std::string> texts;
    const char* said;  // standard error after the caption; null: nothing
  } cases[] = {
      {"not connected", false, nullptr, {"Write Error! (no connect)"}, "Write Error! (no connect)"},
      {"declined", true, "Cancel", {"Are you sure?"}, nullptr},
      // Write into a category without a sound: no reference the instrument could store into.
      {"no destination", true, "OK", {"Are you sure?", "Write Error!"}, "Write Error!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writer.connected = c.connected;
    // A sound outside the user banks makes the dialog open on Write, the action that the last row
    // needs to fail for want of a destination.
    writer.current = {2, 5};
    writer.commands.clear();
    auto* page = Open<WriteBrowser>(0, std::string("Write Program"));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->GetAction(), WriteBrowser::kWrite);
    gsv::MessageBoxScript boxes;
    if (c.answer) boxes.Press(c.answer);
    // Two expected texts mean that an error box follows the confirmation, and it needs a press of
    // its own.
    if (c.texts.size() > 1) boxes.Press("OK");
    testing::internal::CaptureStderr();
    Press(page, page->GetOkSwitch());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Texts(boxes), c.texts);
    // Compares the first line written, under the caption of the last box shown. With no newline in
    // the output, npos + 1 wraps to 0 and the empty prefix fails the check.
    if (c.said)
      EXPECT_EQ(said.substr(0, said.find('\n') + 1), boxes.calls().back().caption + ": " + c.said + "\n");
    else
      EXPECT_EQ(said, "");
    EXPECT_TRUE(writer.commands.empty());
    // A failed or declined write ends the dialog too; the user is not returned to it for another
    // try.
    EXPECT_TRUE(root->GetModalLayer()->IsFinished());
    root->CloseModal();
  }
}

// A known status adds its reason under the heading, and the heading itself follows the action.
// Statuses without a text of their own, here 0 and 0x12345678, leave the heading alone.
TEST_F(Dialogs, AFailedCommandShowsTheTextOfItsStatus) {
  struct Case {
    LinkStatus status;
    int action;
    const char* text;
    const char* said;  // standard error after the caption
  } cases[] = {
      {0x80000004u, 1, "Write Error!\nThe instrument did not answer in time (time-out).", "Write Error! The instrument did not answer in time (time-out)."},
      {0xC0000002u, 1, "Write Error!\nWrite Protected.", "Write Error! Write Protected."},
      {0xC0000004u, 1, "Write Error!\nProgram bank type is wrong.\nPlease synchronize the program bank before writing.",
       "Write Error! Program bank type is wrong. Please synchronize the program bank before writing."},
      {0, 1, "Write Error!", "Write Error!"},
      {0x80000004u, 2, "Initialize Error!\nThe instrument did not answer in time (time-out).", "Initialize Error! The instrument did not answer in time (time-out)."},
      {0xC0000002u, 2, "Initialize Error!\nWrite Protected.", "Initialize Error! Write Protected."},
      {0x12345678u, 2, "Initialize Error!", "Initialize Error!"},
  };
  writer.commandOk = false;
  // The first slot of the first user bank, where both New and Initialize are offered, so one
  // opening serves the rows of either action.
  writer.current = {6, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    writer.failure = c.status;
    auto* page = Open<WriteBrowser>(0, std::string("Write/Initialize Program"));
    ASSERT_NE(page, nullptr);
    page->OnControlValueChanged(page->GetActionList(), c.action);
    gsv::MessageBoxScript boxes;
    // One press for the confirmation and one for the error box.
    boxes.Press("OK").Press("OK");
    testing::internal::CaptureStderr();
    Press(page, page->GetOkSwitch());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Texts(boxes), (std::vector<std::string>{"Are you sure?", c.text}));
    // The box breaks its text over several lines, while standard error gets the same words on one
    // line, with spaces for the breaks.
    EXPECT_EQ(said, boxes.calls().back().caption + ": " + c.said + "\n");
    root->CloseModal();
  }
}

// The target picks both the section and the command: 0 renames a drum record with command 35, 1 an
// arpeggiator record with command 42. The index of the record is the command's first argument.
TEST_F(Dialogs, RenameStoresTheNameAndTransmitsTheRecordButNeverABuiltInPattern) {
  struct Case {
    int target;
    int32_t index;
    bool refused;
    Command sent;
  } cases[] = {
      {0, 12, false, {35, 12, 0, 0, 0}},
      {1, 7, false, {42, 7, 0, 0, 0}},
      {1, 2, true, {}},
      {1, 4, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.target) + "/" + std::to_string(c.index));
    // One cast is enough: it gives the conditional a common pointer type, to which the other
    // branch converts.
    Q52730::IGlobalArraySection* section =
        c.target == 0 ? static_cast<Q52730::IGlobalArraySection*>(&sections.drums) : &sections.arp;
    // The dialog is not told which record to rename; it takes the one selected in the section, so
    // this must come before Open.
    section->SelectIndex(c.index);
    // Kept as a string of its own, since a successful rename overwrites the name in the bank.
    const std::string before = section->GetBank()->GetSound(c.index)->GetName();
    writer.commands.clear();
    auto* page = Open<RenameBrowser>(c.target, std::string("Rename"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(std::string(page->GetNameField()->GetData()), before);
    Type(page, page->GetNameField(), "Renamed by the test, and then some");
    EXPECT_STREQ(page->GetNameField()->GetData(), "Renamed by the test, and");
    gsv::MessageBoxScript boxes;
    // Rename asks for no confirmation, so a box is expected, and a press scripted, just for a
    // refusal.
    if (c.refused) boxes.Press("OK");
    testing::internal::CaptureStderr();
    Press(page, page->GetOkSwitch());
    const std::string said = testing::internal::GetCapturedStderr();
    if (c.refused) {
      EXPECT_EQ(Texts(boxes), std::vector<std::string>{"Rename Error!"});
      EXPECT_EQ(said, boxes.calls().back().caption + ": Rename Error!\n");
      EXPECT_TRUE(writer.commands.empty());
      // A refusal must come before the name is stored, not merely before the command is sent.
      EXPECT_EQ(section->GetBank()->GetSound(c.index)->GetName(), before);
    } else {
      EXPECT_TRUE(Texts(boxes).empty());
      EXPECT_EQ(writer.commands, std::vector<Command>{c.sent});
      EXPECT_EQ(section->GetBank()->GetSound(c.index)->GetName().substr(0, 24), "Renamed by the test, and");
    }
    EXPECT_TRUE(root->GetModalLayer()->IsFinished());
    root->CloseModal();
  }
}

// Unlike a refused pattern, this rename does reach the model: the command is recorded and then
// reported as failed. The box gives the heading without a reason.
TEST_F(Dialogs, ARenameTheModelCouldNotSendSaysSo) {
  sections.drums.SelectIndex(12);
  writer.commandOk = false;
  auto* page = Open<RenameBrowser>(0, std::string("Rename Drum Kit"));
  ASSERT_NE(page, nullptr);
  Type(page, page->GetNameField(), "Other");
  gsv::MessageBoxScript boxes;
  boxes.Press("OK");
  testing::internal::CaptureStderr();
  Press(page, page->GetOkSwitch());
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(writer.commands, (std::vector<Command>{{35, 12, 0, 0, 0}}));
  EXPECT_EQ(Texts(boxes), std::vector<std::string>{"Rename Error!"});
  EXPECT_EQ(said, boxes.calls().back().caption + ": Rename Error!\n");
  EXPECT_TRUE(root->GetModalLayer()->IsFinished());
}

// Typing changes the field alone; the record is written on OK, so Cancel has nothing to undo.
TEST_F(Dialogs, RenameCancelLeavesTheRecordAlone) {
  sections.drums.SelectIndex(3);
  const std::string before = sections.drums.GetBank()->GetSound(3)->GetName();
  auto* page = Open<RenameBrowser>(0, std::string("Rename Drum Kit"));
  ASSERT_NE(page, nullptr);
  Type(page, page->GetNameField(), "Other");
  Press(page, page->GetCancelSwitch());
  EXPECT_TRUE(writer.commands.empty());
  EXPECT_EQ(sections.drums.GetBank()->GetSound(3)->GetName(), before);
  EXPECT_TRUE(root->GetModalLayer()->IsFinished());
}

}  // namespace
