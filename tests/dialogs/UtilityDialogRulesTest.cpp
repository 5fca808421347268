// The dialogs' rules as tables: typed numbers and keys, the source chooser's ranges, the
// interlocks of the arpeggiator, copy-from-program, step and scale dialogs, and a model without
// drum kit names.
#include "tests/dialogs/DialogsOnSimFixture.h"

#include "dialogs/KeySetupDialogs.h"
#include "model/NamingHelpers.h"

namespace dialogtest {
namespace {

using Rules = DialogsOnSimulator;

TEST(TypedNumbers, AreReadAsLeadingDigitsAndLimited) {
  const struct {
    const char* text;
    int32_t expected;
  } cases[] = {{"12", 12}, {"-5", 0}, {"abc", 0}, {"", 0}, {" 7x", 7}, {"99999999999999", 300}, {"+301", 300}};
  for (const auto& c : cases) EXPECT_EQ(utility::ReadTypedNumber(c.text, 0, 300), c.expected) << c.text;
  EXPECT_EQ(utility::ReadTypedNumber(nullptr, 1, 64), 1);
}

TEST(TypedKeys, AreNumbersOrNoteNames) {
  const struct {
    const char* text;
    int32_t key;
  } cases[] = {{"200", 127}, {"-3", 0}, {"C#2", 37}, {"C4", 60}, {"60", 60}, {"0", 0}, {"C-1", 0}, {"xyz", 0}};
  for (const auto& c : cases) EXPECT_EQ(utility::ReadTypedKey(c.text), c.key) << c.text;
}

TEST(ProtectSettings, FollowTheModeOrTheDialogsMemory) {
  using utility::Protect;
  const struct {
    Protect protect;
    int32_t mode;
    uint32_t id;  // 0: none tested
  } cases[] = {{Protect::kByMode, 0, 0x80000206}, {Protect::kByMode, 1, 0x80000206}, {Protect::kByMode, 2, 0x80000205},
               {Protect::kByMode, 3, 0x80000205}, {Protect::kByMode, 4, 0x80000209}, {Protect::kByMode, 8, utility::kRefusedInMode},
               {Protect::kDrumKit, 8, 0x80000207}, {Protect::kArpPattern, 2, 0x80000208}, {Protect::kSong, 2, 0x80000209},
               {Protect::kNone, 8, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(utility::ProtectSettingId(c.protect, c.mode), c.id) << c.mode;
}

TEST_F(Rules, TheSourcePositionIsLimitedToItsCategoryAndUserAllowsFiveHundredAndEleven) {
  ASSERT_NE(Open<CopyOSCBrowser>(1002), nullptr);
  SourceChooser& chooser = static_cast<CopyOSCBrowser*>(dialog)->GetChooser();
  Choose(0, 0);
  const int32_t last = chooser.GetMaximum();
  ASSERT_GT(last, 10);
  const struct {
    const char* text;
    int32_t position;
  } typed[] = {{"-5", 0}, {"letters", 0}, {"9", 9}, {"100000", last}};
  for (const auto& t : typed) {
    Type(1, t.text);
    EXPECT_EQ(Value(1), t.position) << t.text;
    EXPECT_EQ(Text(1), utility::Digits(t.position, 3) + " " + GetListItemName(&Model(), 2, 0, t.position));
  }
  Choose(0, 11);
  EXPECT_EQ(Value(1), 0);  // a new category starts at 000
  EXPECT_EQ(chooser.GetMaximum(), 511);
  Type(1, "600");
  EXPECT_EQ(Value(1), 511);
  const int32_t users = Model().GetCategoryList(2)->GetBank(11)->GetCount();
  if (users <= 511) EXPECT_EQ(Text(1), std::string("511 ") + kNoSoundName);
  // Past the end, the category's last program is the source.
  SourceChooser::Source source;
  ASSERT_TRUE(chooser.Resolve(&source));
  uint8_t ref[2];
  GetSoundRefInCategory(ref, &Model(), 2, 11, users - 1);
  EXPECT_EQ(source.bankId, GetProgramBankId(ref[0]));
  EXPECT_EQ(source.number, ref[1]);
}

TEST_F(Rules, UserKeepsTheMasterEffectsPositionButResetsTheInsertEffects) {
  const struct {
    int command;
    int32_t position;
  } cases[] = {{1033, 0}, {1035, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    ASSERT_NE(Open(c.command), nullptr);
    Type(1014, "5");
    Choose(1013, 11);
    EXPECT_EQ(Value(1014), c.position);
    root->CloseModal();
  }
}

TEST_F(Rules, TheKindListRefillsTheCategoriesAndSongsRangeOverTheHundredAndTwentyEightSongs) {
  ASSERT_NE(Open<CopyIFXBrowserLayer>(1033), nullptr);
  Choose(1013, 1);
  Type(1014, "3");
  Choose(1012, 2);
  EXPECT_FALSE(Enabled(1013));
  EXPECT_EQ(List(1013)->GetItemCount(), 1);
  Type(1014, "500");
  EXPECT_EQ(Value(1014), 127);
  EXPECT_EQ(Text(1014), "127 " + FormatSoundName(&Model(), 4, 0, 127, false, false));
  Choose(1012, 0);
  EXPECT_TRUE(Enabled(1013));
  EXPECT_EQ(List(1013)->GetItemCount(), 12);
  EXPECT_EQ(Value(1013), 0);
  EXPECT_EQ(Value(1014), 0);
}

// The arpeggiator dialog refills on a new kind only: choosing the kind it last filled for keeps
// the chosen category (the position still starts again).
TEST_F(Rules, TheArpeggiatorDialogRefillsOnlyForANewKind) {
  SetMode(0);
  ASSERT_NE(Open<CopyARPBrowserLayer>(1039), nullptr);
  EXPECT_EQ(Value(1012), 1);
  EXPECT_EQ(List(1015)->GetItemCount(), 3);
  EXPECT_TRUE(Enabled(1016));
  Choose(1015, 2);  // ARP A & B
  EXPECT_FALSE(Enabled(1016));
  Choose(1013, 1);
  Choose(1012, 1);  // first change: refilled
  EXPECT_EQ(Value(1013), 0);
  Choose(1013, 1);
  Type(1014, "2");
  Choose(1012, 1);  // the same kind again: kept
  EXPECT_EQ(Value(1013), 1);
  EXPECT_EQ(Value(1014), 0);
  Choose(1012, 0);
  EXPECT_FALSE(Enabled(1015));
}

TEST_F(Rules, TheDrumTrackDestinationNeverEqualsTheTimbreAndWrapsAfterTheLast) {
  ASSERT_NE(Open<CopyFromProgramBrowser>(1080), nullptr);
  auto* page = static_cast<CopyFromProgramBrowser*>(dialog);
  EXPECT_FALSE(Enabled(9));
  EXPECT_FALSE(Enabled(8));
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(List(7)->IsItemEnabled(i)) << i;
  EXPECT_FALSE(List(9)->IsItemEnabled(0));
  Choose(7, 9);
  Toggle(5);
  EXPECT_EQ(page->GetDrumTrackDestination(), 10);
  EXPECT_EQ(Value(9), 10);
  EXPECT_TRUE(Enabled(9));
  EXPECT_FALSE(List(7)->IsItemEnabled(10));
  EXPECT_FALSE(List(9)->IsItemEnabled(9));
  Toggle(5);
  Choose(7, 15);
  Choose(9, 15);
  Toggle(5);
  EXPECT_EQ(page->GetDrumTrackDestination(), 0);
  Toggle(4);
  EXPECT_TRUE(Enabled(8));
}

TEST_F(Rules, StepFieldsKeepTheirRangeInOrder) {
  SelectPattern(10);
  ASSERT_NE(Open<ARPCopyStepsBrowser>(1058), nullptr);
  Type(1, "70");
  EXPECT_EQ(Text(1), "64");
  Type(1, "10");
  Type(0, "50");
  EXPECT_EQ(Text(0), "10");
  Choose(1, 3);  // dragged below the first step
  EXPECT_EQ(Value(1), 10);
  Type(2, "0");
  EXPECT_EQ(Text(2), "01");
}

TEST_F(Rules, AFirstKeyAboveTheLastStopsAtTheLast) {
  ASSERT_NE(Open<CopyKeySetupBrowser>(1071), nullptr);
  Type(1, "40");
  Type(0, "90");
  EXPECT_EQ(Value(0), 40);
  Choose(1, 10);
  EXPECT_EQ(Value(1), 40);
}

// "Stretch" can be chosen for the all-notes scale only; a change of the destination away from it
// while "Stretch" is chosen disables the item but keeps the choice, and OK then sends nothing and
// says why.
TEST_F(Rules, TheScaleKeyAndStretchFollowTheChoices) {
  ASSERT_NE(Open<CopyScaleBrowser>(1065), nullptr);
  EXPECT_FALSE(Enabled(1));
  EXPECT_FALSE(List(0)->IsItemEnabled(9));
  Choose(0, 2);
  EXPECT_TRUE(Enabled(1));
  Choose(0, 0);
  EXPECT_FALSE(Enabled(1));
  Choose(2, 16);
  EXPECT_TRUE(List(0)->IsItemEnabled(9));
  Choose(0, 9);
  Choose(2, 3);
  EXPECT_FALSE(List(0)->IsItemEnabled(9));
  EXPECT_EQ(Value(0), 9);  // the user's choice stays
  gsv::MessageBoxScript script;
  script.Press("OK");
  PressOk();
  EXPECT_TRUE(recorder->calls.empty());
  EXPECT_EQ(AlertTexts(script), std::vector<std::string>{CopyScaleBrowser::kStretchRefusal});
}

TEST_F(Rules, WithoutDrumKitNamesTheKitFieldShowsTheNumber) {
  recorder->withoutKitNames = true;
  SelectKit(45);
  ASSERT_NE(Open<CopyDKITBrowserLayer>(1069), nullptr);
  EXPECT_EQ(Text(1012), "045");
  Type(1012, "99");
  EXPECT_EQ(Text(1012), "066");
}

}  // namespace
}  // namespace dialogtest
