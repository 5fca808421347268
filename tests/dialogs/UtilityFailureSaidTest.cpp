// A utility dialog whose command fails or is refused says so in the same words twice: in its
// alert and on standard error, with the model's reason when the model gave one.
#include <functional>
#include <utility>

#include "model/SetupTable.h"
#include "tests/dialogs/DialogsOnSimFixture.h"

namespace dialogtest {
namespace {

using plimb2sim::Fault;
using plimb2sim::Match;

class FailureSaid : public DialogsOnSimulator {
 protected:
  struct Said {
    std::vector<std::string> alerts;
    std::string stderrText;
  };
  // OK with each alert answered: the alerts' texts, and what standard error got meanwhile.
  Said Ok() {
    gsv::MessageBoxScript script;
    script.Press("OK").Press("OK");
    testing::internal::CaptureStderr();
    PressOk();
    Said said;
    said.stderrText = testing::internal::GetCapturedStderr();
    said.alerts = AlertTexts(script);
    return said;
  }
  std::string Line(const std::string& words) { return root->GetProductName() + ": " + words + "\n"; }
};

TEST_F(FailureSaid, AFailedOrRefusedUtilityWritesItsAlertsWordsToStandardError) {
  struct Case {
    const char* what;
    int commandId;
    std::function<void()> choose;
    const char* alert;  // null: none
    const char* line;   // what standard error gets after the caption
  } cases[] = {
      // Program settings from a combination, which has none.
      {"the model refuses", 1040, [&] { Toggle(1015); Choose(1012, 1); }, "Copy Drum Track Error!",
       "Copy Drum Track Error!"},
      {"the memory is protected", 1041, [&] { SetProtect(0x80000205, 1); }, "Copy Step Seq Error!\nWrite Protected.",
       "Copy Step Seq Error! Write Protected."},
      {"the dialog has no source", 1020, [&] { Choose(1, 5); }, "Copy From Combi Error!", "Copy From Combi Error!"},
      {"a copy that is done", 1004, [&] { Type(1, "2"); }, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(Open(c.commandId), nullptr);
    c.choose();
    const Said said = Ok();
    SetProtect(0x80000205, 0);
    if (!c.alert) {
      EXPECT_TRUE(said.alerts.empty());
      EXPECT_EQ(said.stderrText.find(root->GetProductName() + ": "), std::string::npos) << said.stderrText;
      continue;
    }
    EXPECT_EQ(said.alerts, std::vector<std::string>{c.alert});
    EXPECT_NE(said.stderrText.find(Line(c.line)), std::string::npos) << said.stderrText;
  }
}

// The sync left the drum kits out: a copy from a kit the instrument then refuses to send is
// refused, and the alert and standard error both give the model's reason.
class KitsNeverHad : public FailureSaid {
 protected:
  void BeforeConnect() override {
    SetSetup(SetupId(kSetupAllSw), 0);
    SetSetup(SetupId(kSetupDrumkitSw), 0);
  }
};

TEST_F(KitsNeverHad, ARefusedUtilityShowsAndWritesTheModelsReason) {
  SelectKit(45);
  const synthtest::Bytes before = Image(img::UserDrumKitOffset(45), img::kDrumKitSize);
  ASSERT_NE(Open<CopyDKITBrowserLayer>(1069), nullptr);
  Type(1012, "10");
  sim.AddFault({Match::Function(0x72, 0x04), Fault::Action::kStatus, 0x01, 1});
  const Said said = Ok();
  EXPECT_EQ(recorder->calls, (std::vector<Call>{{37, 10, 0, 0, 0, true}}));
  const std::string why =
      "Nothing was changed: the editor never had drum kit 10 and could not receive it from the instrument. "
      "The instrument answered with status 01h.";
  EXPECT_EQ(said.alerts, std::vector<std::string>{"Copy DrumKit Error!\n" + why});
  EXPECT_NE(said.stderrText.find(Line("Copy DrumKit Error! " + why)), std::string::npos) << said.stderrText;
  EXPECT_EQ(Image(img::UserDrumKitOffset(45), img::kDrumKitSize), before);
}

// The instrument's answer comes back cut short, and the model refuses it: one alert gives the
// utility's failure and the refusal, and no second box follows.
TEST_F(KitsNeverHad, ARefusedReplyIsSaidInTheUtilitysOneAlert) {
  SelectKit(45);
  const synthtest::Bytes before = Image(img::UserDrumKitOffset(45), img::kDrumKitSize);
  ASSERT_NE(Open<CopyDKITBrowserLayer>(1069), nullptr);
  Type(1012, "10");
  sim.AddFault({Match::Function(0x72, 0x04), Fault::Action::kTruncate, 100, 1});
  const Said said = Ok();
  ASSERT_EQ(said.alerts.size(), 1u) << testing::PrintToString(said.alerts);
  const std::string& alert = said.alerts[0];
  EXPECT_EQ(alert.rfind("Copy DrumKit Error!\nNothing was changed: the editor never had drum kit 10", 0), 0u) << alert;
  EXPECT_NE(alert.find("\nReceived data refused: "), std::string::npos) << alert;
  EXPECT_NE(said.stderrText.find(root->GetProductName() + ": Copy DrumKit Error! Nothing was changed"), std::string::npos)
      << said.stderrText;
  // Nothing is left to show later, in a box of its own.
  EXPECT_EQ(Model().TakeTold(), "");
  EXPECT_EQ(Image(img::UserDrumKitOffset(45), img::kDrumKitSize), before);
}

}  // namespace
}  // namespace dialogtest
