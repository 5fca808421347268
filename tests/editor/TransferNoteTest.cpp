// A transfer command's error box says what the command left out because the editor never had it,
// and standard error gets the box's words; a command that succeeded shows no box for it (the
// model's own line on standard error tells).
#include <gtest/gtest.h>

#include "tests/editor/FrameCommandsFakes.h"

namespace commands_test {
namespace {

constexpr const char kNote[] = "58 records were not sent because the editor never had them.";

class TransferNoteTest : public CommandsFixture {};

TEST_F(TransferNoteTest, TheErrorBoxCarriesTheCommandsNote) {
  struct Case {
    const char* name;
    bool ok;
    LinkStatus status;
    const char* note;
    std::vector<std::string> boxes;
    std::string said;  // standard error, after the caption
  } cases[] = {
      {"nothing sent: the editor never had it", false, 0x80000007u, kNote,
       {"Transmit All Drum Kits?", std::string("Transmit All Drum Kits Error\n") + kNote},
       std::string("Transmit All Drum Kits Error: ") + kNote},
      {"a time-out after part went out", false, 0x80000004u, kNote,
       {"Transmit All Drum Kits?", std::string("Transmit All Drum Kits Error\nThe instrument did not answer in time (time-out).\n") + kNote},
       std::string("Transmit All Drum Kits Error: The instrument did not answer in time (time-out). ") + kNote},
      {"a failure with nothing left out", false, 0x80000004u, "",
       {"Transmit All Drum Kits?", "Transmit All Drum Kits Error\nThe instrument did not answer in time (time-out)."}, "Transmit All Drum Kits Error: The instrument did not answer in time (time-out)."},
      {"a success that left records out", true, 0u, kNote, {"Transmit All Drum Kits?"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model.commandOk = c.ok;
    model.failure = c.status;
    model.commandNote = c.note;
    gsv::MessageBoxScript boxes;
    boxes.Press("OK").Press("OK");
    testing::internal::CaptureStderr();
    root->ExecuteTransferCommand(1048, "Transmit All Drum Kits");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Texts(boxes), c.boxes);
    EXPECT_EQ(said, c.said.empty() ? std::string() : root->GetProductName() + ": " + c.said + "\n");
  }
}

}  // namespace
}  // namespace commands_test
