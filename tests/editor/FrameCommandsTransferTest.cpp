// The page menu's transfer commands: the command and arguments each id runs, the memory-protect
// refusal, the confirmation and the error boxes by status.
#include <gtest/gtest.h>

#include "tests/editor/FrameCommandsFakes.h"

namespace commands_test {
namespace {

// Drives ExecuteTransferCommand on the root layer against a model that records the commands it
// receives, while a MessageBoxScript supplies the button for each box. An id without a transfer is
// ignored, and a set protect parameter ends the call with an error box. Otherwise an OK / Cancel
// question decides whether the model is called. When the model reports failure, a second box and a
// line on standard error follow. Each test starts from the mode, pattern and step that the fixture
// sets.
constexpr uint32_t kArpProtect = 0x80000208u, kSongProtect = 0x80000209u;

class TransferTest : public CommandsFixture {
 protected:
  void SetUp() override {
    CommandsFixture::SetUp();
    model.mode = 2;
    sections.arp.SelectIndex(9);
    // Steps count from 0 here and from 1 in the texts, so 2 is shown as "Delete Step 3".
    sections.arp.SetCurrentStep(2);
  }
  // The protect ids have their top bit set and do not fit a positive int32_t; the cast keeps the
  // bits and gives a negative id.
  void Protect(uint32_t id, int32_t on) { sections.global.SetValueEx(static_cast<int32_t>(id), on, kSetForce, 0); }
};

TEST_F(TransferTest, EachCommandRunsItsCodeWithItsArgumentsAfterTheConfirmation) {
  // Mode 2, current sound {7, 3}, arpeggio pattern 9.
  struct Case {
    int id;
    // The code comes first, then its four arguments. For codes 3 and 4 these begin with the mode
    // and the two numbers of the current sound, with -1 for a number the command does not name:
    // 1017 gives 7, 3, while 1019 gives 7, -1 and 1015 gives -1, -1. Several ids share one
    // command, such as 1015 and 1022.
    Command command;
  } cases[] = {
      {1013, {1, 0, 0, 0, 0}},     {1012, {2, 0, 0, 0, 0}},      {1015, {3, 2, -1, -1, 255}},
      {1022, {3, 2, -1, -1, 255}}, {1028, {3, 2, -1, -1, 6}},    {1017, {3, 2, 7, 3, 5}},
      {1024, {3, 2, 7, 3, 5}},     {1030, {3, 2, 7, 3, 6}},      {1019, {3, 2, 7, -1, 255}},
      {1026, {3, 2, 7, -1, 255}},  {1014, {4, 2, -1, -1, 255}},  {1021, {4, 2, -1, -1, 255}},
      {1027, {4, 2, -1, -1, 255}}, {1016, {4, 2, 7, 3, 255}},    {1023, {4, 2, 7, 3, 255}},
      {1029, {4, 2, 7, 3, 255}},   {1018, {4, 2, 7, -1, 255}},   {1025, {4, 2, 7, -1, 255}},
      {1003, {8, 0, 0, 0, 0}},     {1006, {11, 0, 0, 0, 0}},     {1007, {12, 0, 0, 0, 0}},
      {1036, {19, 0, 0, 0, 0}},    {1079, {27, 0, 0, 0, 0}},     {1078, {29, 0, 0, 0, 0}},
      {1046, {30, 0, 0, 0, 0}},    {1064, {30, 0, 0, 0, 0}},     {1045, {31, 0, 0, 0, 0}},
      {1067, {34, -1, 0, 0, 0}},   {1048, {35, -1, 255, 0, 0}},  {1047, {36, -1, 0, 0, 0}},
      {1049, {41, 9, 0, 0, 0}},    {1052, {42, -1, 0, 0, 0}},    {1054, {42, 9, 0, 0, 0}},
      {1051, {43, -1, 0, 0, 0}},   {1053, {43, 9, 0, 0, 0}},     {1059, {48, 9, 0, 0, 0}},
      {1060, {49, 9, 0, 0, 0}},    {1042, {51, -1, 255, 0, 0}},  {1044, {52, -1, 255, 0, 0}},
      {1043, {53, -1, 0, 0, 0}},   {1062, {54, 0, 0, 0, 0}},     {1063, {55, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The model's list grows with each command, so without this the size check below would fail
    // from the second case on.
    model.commands.clear();
    gsv::MessageBoxScript boxes;
    boxes.Press("OK");
    root->ExecuteTransferCommand(c.id, "Label");
    // Asserted, not just expected, because the next lines index the first box.
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].type, 1);  // OK / Cancel
    EXPECT_EQ(boxes.calls()[0].caption, root->GetProductName());
    ASSERT_EQ(model.commands.size(), 1u);
    EXPECT_EQ(model.commands[0], c.command);
  }
}

// State changed after SetUp must show up in the commands, so the arguments have to be read when
// the command runs. Sound {4, 127} in mode 0 turns 1024 into {3, 0, 4, 127, 5}, and pattern 200
// becomes the first argument of code 43.
TEST_F(TransferTest, TheArgumentsFollowTheModeTheSoundAndThePattern) {
  model.mode = 0;
  model.current = {4, 127};
  sections.arp.SelectIndex(200);
  gsv::MessageBoxScript boxes;
  boxes.Press("OK").Press("OK").Press("OK");
  root->ExecuteTransferCommand(1024, "Transmit Current Combi");
  root->ExecuteTransferCommand(1025, "Receive Current Combi Bank");
  root->ExecuteTransferCommand(1053, "Receive Current Arpeggio Pattern");
  EXPECT_EQ(model.commands, (std::vector<Command>{{3, 0, 4, 127, 5}, {4, 0, 4, -1, 255}, {43, 200, 0, 0, 0}}));
}

TEST_F(TransferTest, IdsWithoutATransferDoNothing) {
  gsv::MessageBoxScript boxes;
  // Several of these lie right beside ids that do transfer: 1002 below 1003, 1008 above 1007, 1050
  // between 1049 and 1051, 1080 above 1079.
  for (int id : {999, 1000, 1001, 1002, 1008, 1050, 1073, 1076, 1080, 5000, -1})
    root->ExecuteTransferCommand(id, "Label");
  EXPECT_TRUE(boxes.calls().empty());
  EXPECT_TRUE(model.commands.empty());
}

TEST_F(TransferTest, AProtectedMemoryRefusesWithoutAskingOthersAreAsked) {
  struct Case {
    int id;
    const char* label;
    uint32_t protect;
  } cases[] = {
      {1049, "Write Arpeggio Patterns", kArpProtect},
      {1059, "Delete Step", kArpProtect},  // the plain label, without the step
      {1060, "Insert Step", kArpProtect},
      {1079, "Delete Song", kSongProtect},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Protect(c.protect, 1);
    {
      gsv::MessageBoxScript boxes;
      // This OK closes the error box. A question shown in its place would fail the text check
      // below.
      boxes.Press("OK");
      testing::internal::CaptureStderr();
      root->ExecuteTransferCommand(c.id, c.label);
      const std::string said = testing::internal::GetCapturedStderr();
      EXPECT_EQ(Texts(boxes), std::vector<std::string>{std::string(c.label) + " Error\nWrite Protected."});
      EXPECT_EQ(boxes.calls()[0].type, 0);
      EXPECT_EQ(said, root->GetProductName() + ": " + c.label + " Error: Write Protected.\n");
      EXPECT_TRUE(model.commands.empty());
    }
    // The same command runs again with the parameter cleared, which shows that the refusal came
    // from the parameter and not from the id.
    Protect(c.protect, 0);
    {
      gsv::MessageBoxScript boxes;
      boxes.Press("OK");
      root->ExecuteTransferCommand(c.id, c.label);
      ASSERT_EQ(boxes.calls().size(), 1u);
      EXPECT_EQ(boxes.calls()[0].type, 1);
      EXPECT_EQ(model.commands.size(), 1u);
    }
    // The next round expects an empty list after its refusal.
    model.commands.clear();
  }
  // The other protection does not refuse.
  Protect(kSongProtect, 1);
  // The loop left the arpeggio parameter at 0, so just the song parameter is set here and the
  // arpeggio write still gets its question.
  gsv::MessageBoxScript boxes;
  boxes.Press("OK");
  root->ExecuteTransferCommand(1049, "Write Arpeggio Patterns");
  EXPECT_EQ(Texts(boxes), std::vector<std::string>{"Write Arpeggio Patterns?"});
  EXPECT_EQ(model.commands.size(), 1u);
}

TEST_F(TransferTest, OnlyOKRunsTheCommand) {
  gsv::MessageBoxScript boxes;
  // The first question is answered with Cancel and the second is scripted to fail. Neither counts
  // as OK, so both questions appear and the model receives nothing.
  boxes.Press("Cancel").Fail();
  root->ExecuteTransferCommand(1014, "Receive All Prog");
  root->ExecuteTransferCommand(1014, "Receive All Prog");
  EXPECT_EQ(Texts(boxes), (std::vector<std::string>{"Receive All Prog?", "Receive All Prog?"}));
  EXPECT_TRUE(model.commands.empty());
}

// Standard error gets the box's words on one line.
TEST_F(TransferTest, AFailureShowsTheLabelWithTheSuffixOfItsStatus) {
  // The suffix follows the label in the box, and said follows it on standard error, where ": "
  // replaces the line break. The last three statuses, 0 among them, have no text of their own and
  // give a bare " Error".
  struct Case {
    LinkStatus status;
    const char* suffix;
    const char* said;
  } cases[] = {
      {0x80000004u, " Error\nThe instrument did not answer in time (time-out).", " Error: The instrument did not answer in time (time-out)."},
      {0xC0000002u, " Error\nWrite Protected.", " Error: Write Protected."},
      {0xC0000004u, " Error\nMode is Wrong", " Error: Mode is Wrong"},
      {0xC0000041u, " Error\nPreset data.", " Error: Preset data."},
      {0x80000006u, " Error\nNo answer on either MIDI channel.", " Error: No answer on either MIDI channel."},
      {0x80000001u, " Error", " Error"},
      {0xC0000001u, " Error", " Error"},
      {0u, " Error", " Error"},
  };
  model.commandOk = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    model.failure = c.status;
    gsv::MessageBoxScript boxes;
    // The first OK confirms the question, the second closes the error box.
    boxes.Press("OK").Press("OK");
    testing::internal::CaptureStderr();
    root->ExecuteTransferCommand(1014, "Receive All Prog");
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(boxes.calls().size(), 2u);
    EXPECT_EQ(boxes.calls()[1].text, std::string("Receive All Prog") + c.suffix);
    EXPECT_EQ(boxes.calls()[1].type, 0);
    EXPECT_EQ(boxes.calls()[1].caption, root->GetProductName());
    EXPECT_EQ(said, root->GetProductName() + ": Receive All Prog" + c.said + "\n");
  }
}


TEST_F(TransferTest, TheStepCommandsNameTheStepInTheQuestionAndTheError) {
  model.commandOk = false;
  model.failure = 0x80000004u;
  gsv::MessageBoxScript boxes;
  // Two commands with a question and an error each need four answers.
  boxes.Press("OK").Press("OK").Press("OK").Press("OK");
  root->ExecuteTransferCommand(1059, "Delete Step");
  // Step 63 reads as 64 in both the question and the error.
  sections.arp.SetCurrentStep(63);
  root->ExecuteTransferCommand(1060, "Insert Step");
  EXPECT_EQ(Texts(boxes), (std::vector<std::string>{"Delete Step 3?", "Delete Step 3 Error\nThe instrument did not answer in time (time-out).", "Insert Step 64?",
                                                    "Insert Step 64 Error\nThe instrument did not answer in time (time-out)."}));
}

}  // namespace
}  // namespace commands_test
