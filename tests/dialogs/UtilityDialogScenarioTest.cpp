// One scenario per utility dialog over the simulated instrument: opened as the root layer opens
// it, its choices made, OK pressed; the command packed and run once, the alert shown (or none),
// the image's records before and after.
#include "tests/dialogs/DialogsOnSimFixture.h"

#include "editor/ModeHelpers.h"
#include "model/NamingHelpers.h"
#include "model/RecordHelpers.h"

namespace dialogtest {
namespace {

namespace rec = Q52730::records;

// Each test follows one order: open the dialog, make the choices, work out the source and the
// expected bytes, and only then press OK. The source is looked up through the model's category
// lists and not read back from the dialog, so the expected call does not depend on what the dialog
// packed.
class Scenario : public DialogsOnSimulator {
 protected:
  // The stored sound at a position of a category, as {bank id, number}.
  std::pair<int32_t, int32_t> SoundAt(int32_t listKind, int32_t category, int32_t position) {
    // The reference is a bank's list index and a sound number; 0xFF in both means that nothing is
    // at the position. GetProgramBankId turns the list index into the bank id that the recorded
    // calls carry.
    uint8_t ref[2];
    GetSoundRefInCategory(ref, &Model(), listKind, category, position);
    // An ASSERT cannot stand here because the method returns a value, so on an empty position the
    // test goes on with a meaningless pair after the failure is noted.
    EXPECT_FALSE(ref[0] == 0xFF && ref[1] == 0xFF);
    return {GetProgramBankId(ref[0]), ref[1]};
  }
  // Gives a pointer into the model's own data, not a copy. Tests build their expected bytes from
  // it before OK, so the later comparison does not depend on what the command does.
  const uint8_t* StoredProgram(std::pair<int32_t, int32_t> sound) {
    return Model().GetProgramData(sound.first, sound.second);
  }
  // The offset counts from the start of the program record, so the same rec:: offset serves here
  // and on the pointer from StoredProgram.
  synthtest::Bytes Current(int32_t offset, int32_t size) { return Image(img::kCurrentProgramOffset + offset, size); }
  // Runs OK with every alert answered; the texts shown.
  std::vector<std::string> Ok() {
    gsv::MessageBoxScript script;
    // Three answers are queued although no test here expects more than one alert, so an unexpected
    // second one is answered too and shows up in the compared texts.
    for (int i = 0; i < 3; ++i) script.Press("OK");
    PressOk();
    return AlertTexts(script);
  }
  using Texts = std::vector<std::string>;
  using Calls = std::vector<Call>;
};

TEST_F(Scenario, CopyOscillatorCopiesTheChosenProgramsOscillator) {
  ASSERT_NE(Open<CopyOSCBrowser>(1002), nullptr);
  // Controls 0 and 1 pick the source program by category and position; lists 2 and 3 pick the
  // source and destination oscillator. Index 1 is the second oscillator, which is why the bytes
  // are taken at kOsc2Offset.
  Choose(0, 1);
  Type(1, "3");
  Choose(2, 1);
  Choose(3, 1);
  const auto source = SoundAt(2, 1, 3);
  EXPECT_EQ(Text(1), "003 " + GetListItemName(&Model(), 2, 1, 3));
  const synthtest::Bytes wanted(StoredProgram(source) + rec::kOsc2Offset,
                                StoredProgram(source) + rec::kOsc2Offset + rec::kOscBlockSize);
  // The current oscillator must differ from the source beforehand, or the equality after OK would
  // hold even if nothing had been copied.
  ASSERT_NE(Current(rec::kOsc2Offset, rec::kOscBlockSize), wanted);
  EXPECT_EQ(Ok(), Texts{});
  // A recorded call starts with the command number, then four arguments and a flag. Here they are
  // the source's bank id and number, then the source and destination oscillator, both counted from
  // 0.
  EXPECT_EQ(recorder->calls, (Calls{{7, source.first, source.second, 1, 1, false}}));
  EXPECT_EQ(Current(rec::kOsc2Offset, rec::kOscBlockSize), wanted);
}

TEST_F(Scenario, CopyLfoCopiesTheChosenLfo) {
  ASSERT_NE(Open<CopyLFOBrowser>(1005), nullptr);
  Choose(0, 0);
  Type(1, "5");
  Choose(2, 3);
  Choose(3, 3);
  const auto source = SoundAt(2, 0, 5);
  // Choice 3 on both sides is the last of four LFOs counted from 0: the second one of the second
  // oscillator, hence kOsc2Offset plus kOscLfo2 in the source and in the current program alike.
  const int32_t at = rec::kOsc2Offset + rec::kOscLfo2;
  const synthtest::Bytes wanted(StoredProgram(source) + at, StoredProgram(source) + at + rec::kOscLfoSize);
  EXPECT_EQ(Ok(), Texts{});
  EXPECT_EQ(recorder->calls, (Calls{{10, source.first, source.second, 3, 3, false}}));
  EXPECT_EQ(Current(at, rec::kOscLfoSize), wanted);
}

TEST_F(Scenario, CopyEgCopiesThePitchEnvelope) {
  ASSERT_NE(Open<CopyEGBrowser>(1004), nullptr);
  Choose(0, 0);
  Type(1, "2");
  // The lists for the source and destination envelope are left alone. Both stay at 0, the pitch
  // envelope, and arrive as the two zeros of the call.
  const auto source = SoundAt(2, 0, 2);
  const synthtest::Bytes wanted(StoredProgram(source) + rec::kPitchEgOffset,
                                StoredProgram(source) + rec::kPitchEgOffset + rec::kPitchEgSize);
  EXPECT_EQ(Ok(), Texts{});
  EXPECT_EQ(recorder->calls, (Calls{{9, source.first, source.second, 0, 0, false}}));
  EXPECT_EQ(Current(rec::kPitchEgOffset, rec::kPitchEgSize), wanted);
}

TEST_F(Scenario, CopyInsertEffectPacksSourceAndDestination) {
  ASSERT_NE(Open<CopyIFXBrowserLayer>(1033), nullptr);
  EXPECT_EQ(Value(1012), 0);  // Program in program mode
  Choose(1013, 0);
  Type(1014, "1");
  Choose(1015, 1);
  Choose(1016, 2);
  const auto source = SoundAt(2, 0, 1);
  EXPECT_EQ(Ok(), Texts{});
  // The leading 0 is the kind of source, a program. Both slots share the last argument, source in
  // the high byte and destination in the low: slots 1 and 2 give 1 << 8 | 2 = 0x0102.
  EXPECT_EQ(recorder->calls, (Calls{{16, 0, source.first, source.second, 0x0102, false}}));
  EXPECT_FALSE(synthtest::FromEditor(sim).empty());  // the current program went out
}

TEST_F(Scenario, SwapInsertEffectPassesBothSlots) {
  // Two one-slot effects that the model may swap, told apart by their second byte.
  uint8_t* program = Model().GetImage() + img::kCurrentProgramOffset;
  // Every slot gets the same type first, so the second byte is what tells slots 0 and 2 apart.
  for (int slot = 0; slot < 5; ++slot) rec::GetEffectSlot(program, slot)[rec::kEffectTypeByte] = 0;
  rec::GetEffectSlot(program, 0)[1] = 0x11;
  rec::GetEffectSlot(program, 2)[1] = 0x22;
  ASSERT_NE(Open<SwapIFXBrowserLayer>(1034), nullptr);
  // Only the second slot is chosen. The first keeps its opening value 0, which gives the arguments
  // 0 and 2.
  Choose(1013, 2);
  EXPECT_EQ(Ok(), Texts{});
  EXPECT_EQ(recorder->calls, (Calls{{17, 0, 2, 0, 0, false}}));
  EXPECT_EQ(rec::GetEffectSlot(program, 0)[1], 0x22);
  EXPECT_EQ(rec::GetEffectSlot(program, 2)[1], 0x11);
}

// "All MFXs" disables the destination, whose last value is still packed.
TEST_F(Scenario, CopyMasterEffectWithAllStillPacksTheDestination) {
  ASSERT_NE(Open<CopyMFXBrowserLayer>(1035), nullptr);
  // The order matters: another source is selected while the destination is set to 1, and "All"
  // comes last. Source 0 in the high byte and the kept 1 in the low byte give 0x0001.
  Choose(1015, 6);
  Choose(1016, 1);
  Choose(1015, 0);
  EXPECT_FALSE(Enabled(1016));
  const auto source = SoundAt(2, Value(1013), 0);
  EXPECT_EQ(Ok(), Texts{});
  EXPECT_EQ(recorder->calls, (Calls{{18, 0, source.first, source.second, 0x0001, false}}));
}

TEST_F(Scenario, CopyArpeggiatorInProgramModeOffersOneArpeggiator) {
  ASSERT_NE(Open<CopyARPBrowserLayer>(1039), nullptr);
  // The list still holds two entries although a program offers no choice: both lists are disabled
  // and the call carries 0 for them.
  EXPECT_EQ(List(1015)->GetItemCount(), 2);
  EXPECT_FALSE(Enabled(1015));
  EXPECT_FALSE(Enabled(1016));
  // Nothing is typed, so the source is position 0 of whichever category the dialog opened on, read
  // from its list.
  const auto source = SoundAt(2, Value(1013), 0);
  // The arpeggiator's part of a program is the 12 bytes from 1244 up to, but not including, 1256.
  const synthtest::Bytes wanted(StoredProgram(source) + 1244, StoredProgram(source) + 1256);
  EXPECT_EQ(Ok(), Texts{});
  EXPECT_EQ(recorder->calls, (Calls{{13, 0, source.first, source.second, 0, false}}));
  EXPECT_EQ(Current(1244, 12), wanted);
}

// The settings box keeps its value when a combination source disables it, and the value is sent
// (the model then refuses: a combination carries no program settings).
TEST_F(Scenario, CopyDrumTrackSendsTheSettingsFlagAlsoWhenItsBoxIsDisabled) {
  ASSERT_NE(Open<CopyDrumTrkBrowserLayer>(1040), nullptr);
  EXPECT_TRUE(Enabled(1015));
  Toggle(1015);
  EXPECT_EQ(Value(1015), 1);
  // Changing the source to a combination after the box is ticked is what disables it; the ticked
  // value must outlive that change.
  Choose(1012, 1);
  EXPECT_FALSE(Enabled(1015));
  // List kind 0 is the combinations and kind 2 the programs, while in the call 1 stands for a
  // combination and 0 for a program.
  const auto source = SoundAt(0, 0, 0);
  EXPECT_EQ(Ok(), Texts{"Copy Drum Track Error!"});
  EXPECT_EQ(recorder->calls, (Calls{{14, 1, source.first, source.second, 1, false}}));

  // The same flag with a program as source is accepted. One call is expected, not two, so the
  // recorder has to be empty again once the second dialog is open.
  ASSERT_NE(Open<CopyDrumTrkBrowserLayer>(1040), nullptr);
  Toggle(1015);
  const auto program = SoundAt(2, Value(1013), 0);
  // Twelve bytes, 652 up to 664, are compared; they have to be read from the stored program before
  // OK.
  const synthtest::Bytes wanted(StoredProgram(program) + 652, StoredProgram(program) + 664);
  EXPECT_EQ(Ok(), Texts{});
  EXPECT_EQ(recorder->calls, (Calls{{14, 0, program.first, program.second, 1, false}}));
  EXPECT_EQ(Current(652, 12), wanted);
}

TEST_F(Scenario, CopyStepSeqRefusesProtectedProgramsWithoutCallingTheModel) {
  // This setting is the write protect of the program memory. With it on, the dialog itself
  // refuses, so the alert has its second line and no call is recorded.
  SetProtect(0x80000205, 1);
  ASSERT_NE(Open<CopyStepSeqBrowser>(1041), nullptr);
  EXPECT_NE(Control(3), nullptr);  // program mode: "Program Settings too"
  EXPECT_EQ(Ok(), Texts{"Copy Step Seq Error!\nWrite Protected."});
  EXPECT_TRUE(recorder->calls.empty());

  SetProtect(0x80000205, 0);
  ASSERT_NE(Open<CopyStepSeqBrowser>(1041), nullptr);
  Toggle(3);
  const auto source = SoundAt(2, Value(1), 0);
  EXPECT_EQ(Ok(), Texts{});
  // With the protect off the same dialog reaches the model: 0 for a program source, its bank id
  // and number, and 1 for the ticked settings box.
  EXPECT_EQ(recorder->calls, (Calls{{22, 0, source.first, source.second, 1, true}}));
}

// In program mode the model refuses the copy; the arguments are packed as chosen.
TEST_F(Scenario, CopyFromProgramPacksItsPartsAndShowsTheModelsRefusal) {
  ASSERT_NE(Open<CopyFromProgramBrowser>(1080), nullptr);
  Toggle(2);  // IFXs
  Toggle(5);  // Drum Track
  Toggle(4);  // ARP
  Choose(8, 1);
  Type(1, "4");
  const auto source = SoundAt(2, Value(0), 4);
  EXPECT_EQ(Ok(), Texts{"Copy From Program Error!"});
  // Bank id and number travel in one argument here, the bank above bit 8: bank id 2 and number 4
  // would give 0x0204. The low byte of the third argument is the destination timbre, 0 in this
  // test.
  EXPECT_EQ(recorder->calls, (Calls{{24, source.first << 8 | source.second, 0x105, 9 << 8, 0x101, false}}));
}

// An empty category has no combination to copy from: whatever is typed, the position stays 000
// and OK shows the failure without asking the model.
TEST_F(Scenario, CopyFromAnEmptyCombinationCategoryFailsWithoutCallingTheModel) {
  ASSERT_NE(Open<CopyFromCombiBrowser>(1020), nullptr);
  // The test relies on category 5 having no combinations in the simulated image; a fill that put
  // one there would break it.
  Choose(1, 5);
  Type(2, "7");
  EXPECT_EQ(Value(2), 0);
  EXPECT_EQ(Text(2), std::string("000 ") + kNoSoundName);
  EXPECT_EQ(Ok(), Texts{"Copy From Combi Error!"});
  EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(Scenario, CopyFromCombinationTestsTheProtectOfTheMode) {
  SetProtect(0x80000205, 1);  // program mode: the program setting
  ASSERT_NE(Open<CopyFromCombiBrowser>(1020), nullptr);
  // Nothing is chosen in the dialog. The second line of the alert tells this refusal from the one
  // for a missing source, which has the first line only.
  EXPECT_EQ(Ok(), Texts{"Copy From Combi Error!\nWrite Protected."});
  EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(Scenario, CopyFromSongOntoItselfFailsAndAProtectedSongIsNotAsked) {
  ASSERT_NE(Open<CopyFromSongBrowser>(1075), nullptr);
  EXPECT_EQ(Text(0).substr(0, 4), "000 ");
  EXPECT_EQ(Ok(), Texts{"Copy From Song Error!"});
  // The current song is also song 0, so source and destination are the same. The dialog does not
  // catch this: the call is made and the model's refusal raises the alert.
  EXPECT_EQ(recorder->calls, (Calls{{28, 0, 0, 0, 0, true}}));

  SetProtect(0x80000209, 1);
  ASSERT_NE(Open<CopyFromSongBrowser>(1075), nullptr);
  EXPECT_EQ(Ok(), Texts{"Copy From Song Error!\nWrite Protected."});
  EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(Scenario, CopyDrumKitCopiesTheLastGmKitIntoTheCurrentKit) {
  SelectKit(45);
  ASSERT_NE(Open<CopyDKITBrowserLayer>(1069), nullptr);
  EXPECT_EQ(Value(1012), 45);
  EXPECT_EQ(Text(1012).substr(0, 10), "045:(USER)");
  // A number past the end is held to the last kit. The user kits end at 57 and the GM kits follow
  // from 58, so 99 becomes 66.
  Type(1012, "99");
  EXPECT_EQ(Value(1012), 66);
  EXPECT_EQ(Text(1012).substr(0, 9), "066:(GM) ");
  // The GM kits lie outside the user kits' part of the image and count from 0: kit 66 is preset 66
  // - 58 = 8.
  const uint8_t* gm = Model().GetPresetDrumKits() + static_cast<size_t>(8) * img::kDrumKitSize;
  EXPECT_EQ(Ok(), Texts{});
  // Only the source is passed. The destination is the current kit, which is why SelectKit(45) has
  // to come before the dialog is opened.
  EXPECT_EQ(recorder->calls, (Calls{{37, 66, 0, 0, 0, true}}));
  EXPECT_EQ(Image(img::UserDrumKitOffset(45), img::kDrumKitSize), synthtest::Bytes(gm, gm + img::kDrumKitSize));

  SetProtect(0x80000207, 1);
  ASSERT_NE(Open<CopyDKITBrowserLayer>(1069), nullptr);
  EXPECT_EQ(Ok(), Texts{"Copy DrumKit Error!\nWrite Protected."});
  EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(Scenario, InitializeDrumKitRefusesAnInternalKit) {
  SelectKit(3);
  ASSERT_NE(Open<InitUserDKITBrowserLayer>(1070), nullptr);
  const synthtest::Bytes before = Image(img::UserDrumKitOffset(3), img::kDrumKitSize);
  EXPECT_EQ(Ok(), Texts{"Initialize DrumKit Error!"});
  // Unlike a protected memory, an internal kit does not stop the dialog: kit 3 is passed on, the
  // model refuses it, and the image must be as before.
  EXPECT_EQ(recorder->calls, (Calls{{38, 3, 0, 0, 0, true}}));
  EXPECT_EQ(Image(img::UserDrumKitOffset(3), img::kDrumKitSize), before);
}

// A built-in current pattern is never written: the copy refuses before the model is asked.
TEST_F(Scenario, CopyArpeggioPatternCopiesIntoAUserPatternOnly) {
  SelectPattern(2);
  ASSERT_NE(Open<CopyArpPatternBrowserLayer>(1055), nullptr);
  EXPECT_EQ(Ok(), Texts{"Copy Arpeggio Pattern Error!"});
  EXPECT_TRUE(recorder->calls.empty());

  SelectPattern(10);
  ASSERT_NE(Open<CopyArpPatternBrowserLayer>(1055), nullptr);
  EXPECT_EQ(Text(1012).substr(0, 5), "0000 ");
  // The list ends at 1279, so a typed 2000 is held there.
  Type(1012, "2000");
  EXPECT_EQ(Value(1012), 1279);
  EXPECT_EQ(Text(1012).substr(0, 5), "1279 ");
  const synthtest::Bytes wanted = Image(img::ArpPatternOffset(1279), img::kArpPatternSize);
  EXPECT_EQ(Ok(), Texts{});
  // The list counts user patterns from 0, but the call counts the five built-in ones first: 1279 +
  // 5 = 1284. In the same way the selected pattern 10 is user pattern 10 - 5 = 5, whose record
  // receives the copy.
  EXPECT_EQ(recorder->calls, (Calls{{44, 1284, 0, 0, 0, false}}));
  EXPECT_EQ(Image(img::ArpPatternOffset(5), img::kArpPatternSize), wanted);
}

TEST_F(Scenario, InitializeArpeggioPatternRefusesAPatternBelowTheInitialRange) {
  SelectPattern(10);
  ASSERT_NE(Open<InitUserArpPatternBrowserLayer>(1056), nullptr);
  EXPECT_EQ(Ok(), Texts{"Initialize Arpeggio Pattern Error!"});
  // The argument is the selected number with the built-in patterns counted in, so 10 and not 5.
  // The call is made, and the refusal is the model's.
  EXPECT_EQ(recorder->calls, (Calls{{45, 10, 0, 0, 0, false}}));
}

TEST_F(Scenario, InitializeStepsFillsEveryStep) {
  SelectPattern(10);
  ASSERT_NE(Open<InitializeStepsBrowser>(1057), nullptr);
  Choose(0, 1);
  EXPECT_EQ(Ok(), Texts{});
  EXPECT_EQ(recorder->calls, (Calls{{46, 1, 0, 0, 0, false}}));
  const synthtest::Bytes pattern = Image(img::ArpPatternOffset(5), img::kArpPatternSize);
  // Bytes 4 and 5 of each step record must be 0xFF and 0x0F, twelve set bits in all. The loop
  // covers the whole pattern, so a step left out is named by its index.
  for (int s = 0; s < rec::kArpStepCount; ++s) {
    EXPECT_EQ(pattern[rec::kArpStepsOffset + s * rec::kArpStepSize + 4], 0xFF) << s;
    EXPECT_EQ(pattern[rec::kArpStepsOffset + s * rec::kArpStepSize + 5], 0x0F) << s;
  }
}

TEST_F(Scenario, CopyStepWithItsDefaultsIsRefusedAndNeverTouchesABuiltInPattern) {
  SelectPattern(10);
  ASSERT_NE(Open<ARPCopyStepsBrowser>(1058), nullptr);
  // Three texts of "01" are joined here. The dialog shows steps from 1 while the call counts from
  // 0, so the defaults arrive as 0, 0, 0: a step copied onto itself.
  EXPECT_EQ(Text(0) + Text(1) + Text(2), "010101");
  EXPECT_EQ(Ok(), Texts{"Copy Arpeggio Step Error!"});
  EXPECT_EQ(recorder->calls, (Calls{{47, 0, 0, 0, 0, false}}));

  SelectPattern(3);
  ASSERT_NE(Open<ARPCopyStepsBrowser>(1058), nullptr);
  // Moving the destination away from the default rules out the refusal seen above, leaving the
  // built-in pattern 3 as the reason why no call is made.
  Type(2, "5");
  EXPECT_EQ(Ok(), Texts{"Copy Arpeggio Step Error!"});
  EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(Scenario, RotateStepsIsNotAskedWhilePatternsAreProtected) {
  SetProtect(0x80000208, 1);
  // Pattern 10 is a user pattern and could be written, so the protect alone explains the refusal.
  SelectPattern(10);
  ASSERT_NE(Open<ARPRotateStepsBrowser>(1061), nullptr);
  EXPECT_EQ(Ok(), Texts{"Rotate Arpeggio Error!\nWrite Protected."});
  EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(Scenario, CopyKeySetupCopiesARangeOfKeys) {
  SelectKit(45);
  const int32_t keys = img::UserDrumKitOffset(45) + img::kDrumKitKeysOffset;
  ASSERT_NE(Open<CopyKeySetupBrowser>(1071), nullptr);
  // The three controls are the first key, the last key and the destination; "C-1" is key 0, the
  // lowest.
  EXPECT_EQ(Text(0) + Text(1) + Text(2), "C-1C-1C-1");
  const synthtest::Bytes before = Image(keys, 128 * img::kDrumKitKeySize);
  EXPECT_EQ(Ok(), Texts{});  // the first key onto itself: nothing, and no alert
  EXPECT_EQ(recorder->calls, (Calls{{39, 0, 0, 0, 0, false}}));
  EXPECT_EQ(Image(keys, 128 * img::kDrumKitKeySize), before);

  ASSERT_NE(Open<CopyKeySetupBrowser>(1071), nullptr);
  // The last key is typed before the first, so the range goes from 0..62 to 60..62 and is never
  // reversed. A key may be given as a number or a note name: C4 is 60 and C#2 is 37.
  Type(1, "62");
  Type(0, "C4");
  Type(2, "C#2");
  EXPECT_EQ(Text(0) + Text(1) + Text(2), GetNoteName(60) + GetNoteName(62) + GetNoteName(37));
  // Keys 60 to 62 are three keys and land on 37 to 39. Their bytes are taken before OK, and both
  // ranges lie apart.
  const synthtest::Bytes wanted = Image(keys + 60 * img::kDrumKitKeySize, 3 * img::kDrumKitKeySize);
  EXPECT_EQ(Ok(), Texts{});
  EXPECT_EQ(recorder->calls, (Calls{{39, 60, 62, 37, 0, false}}));
  EXPECT_EQ(Image(keys + 37 * img::kDrumKitKeySize, 3 * img::kDrumKitKeySize), wanted);
}

TEST_F(Scenario, SwapKeySetupExchangesTwoKeys) {
  SelectKit(45);
  const int32_t keys = img::UserDrumKitOffset(45) + img::kDrumKitKeysOffset;
  // Both keys are copied out first; after the swap the image no longer holds them at their old
  // places.
  const synthtest::Bytes a = Image(keys + 36 * img::kDrumKitKeySize, img::kDrumKitKeySize);
  const synthtest::Bytes b = Image(keys + 38 * img::kDrumKitKeySize, img::kDrumKitKeySize);
  ASSERT_NE(Open<SwapKeySetupBrowser>(1072), nullptr);
  Type(0, "36");
  Type(1, "D2");
  EXPECT_EQ(Ok(), Texts{});
  EXPECT_EQ(recorder->calls, (Calls{{40, 36, 38, 0, 0, false}}));
  EXPECT_EQ(Image(keys + 36 * img::kDrumKitKeySize, img::kDrumKitKeySize), b);
  EXPECT_EQ(Image(keys + 38 * img::kDrumKitKeySize, img::kDrumKitKeySize), a);
}

TEST_F(Scenario, CopyScaleCopiesAPureScaleInItsKey) {
  ASSERT_NE(Open<CopyScaleBrowser>(1065), nullptr);
  Choose(0, 2);
  Choose(1, 2);
  Choose(2, 3);
  // Each octave scale takes 12 bytes, one per note, starting 14 bytes into the global record:
  // scale 3 begins at 14 + 12 * 3 = 50.
  const synthtest::Bytes before = Image(img::kGlobalOffset + 14 + 12 * 3, 12);
  EXPECT_EQ(Ok(), Texts{});
  EXPECT_EQ(recorder->calls, (Calls{{32, 2, 2, 3, 0, false}}));
  EXPECT_NE(Image(img::kGlobalOffset + 14 + 12 * 3, 12), before);
}

// "Stretch" chosen for the all-notes scale, then a user octave scale as destination: nothing is
// written (neither the octave scale nor the all-notes scale), and the alert says why.
TEST_F(Scenario, CopyScaleOfStretchIntoAnOctaveScaleWritesNothingAndSaysWhy) {
  ASSERT_NE(Open<CopyScaleBrowser>(1065), nullptr);
  Choose(2, 16);
  Choose(0, 9);
  Choose(2, 3);
  // The whole image is kept, so a write anywhere, not just into the two scales, would be noticed.
  const synthtest::Bytes before = Image(0, img::kImageSize);
  EXPECT_EQ(Ok(), Texts{CopyScaleBrowser::kStretchRefusal});
  EXPECT_TRUE(recorder->calls.empty());
  EXPECT_TRUE(Image(0, img::kImageSize) == before);
}

TEST_F(Scenario, ResetControllerAssignSetsTheDefaults) {
  ASSERT_NE(Open<ResetCCAsgnBrowser>(1066), nullptr);
  Choose(0, 1);
  EXPECT_EQ(Ok(), Texts{});
  EXPECT_EQ(recorder->calls, (Calls{{33, 1, 0, 0, 0, false}}));
  // The ids of global settings have the top bit set and do not fit a positive int32_t, hence the
  // cast. The value is read through the section, as the editor sees it.
  EXPECT_EQ(Model().GetGlobalSection()->GetValue(static_cast<int32_t>(0x8000051Du)), 14);
}

// ---- in the other modes ----

TEST_F(Scenario, CopyFromProgramPutsTheProgramIntoTheChosenTimbre) {
  SetMode(0);
  ASSERT_NE(Open<CopyFromProgramBrowser>(1080), nullptr);
  EXPECT_EQ(Value(0), 0);  // outside program mode: PIANO
  std::string shown;
  // The list names timbres from 1 and counts them from 0, so item 2 is "Timbre 3" and 2 is what
  // the low byte of the third argument carries.
  List(7)->GetItemText(&shown, 2);
  EXPECT_EQ(shown, "Timbre 3");
  Choose(7, 2);
  Type(1, "6");
  const auto source = SoundAt(2, 0, 6);
  EXPECT_EQ(Ok(), Texts{});
  EXPECT_EQ(recorder->calls, (Calls{{24, source.first << 8 | source.second, 0, 9 << 8 | 2, 0, false}}));
  const synthtest::Bytes timbre = Image(img::kCurrentCombinationOffset + rec::kTimbreOffset + 2 * rec::kTimbreSize, 2);
  // A timbre starts with the program's number and then its bank, the reverse of the order in the
  // call. The bank byte is a list index, so this check also needs the sound's bank id to equal
  // that index.
  EXPECT_EQ(timbre, (synthtest::Bytes{static_cast<uint8_t>(source.second), static_cast<uint8_t>(source.first)}));
}

// A preset program as the source: the timbre then names that program (its bank by list index),
// not the same number of the next bank.
TEST_F(Scenario, CopyFromAPresetProgramPutsThatProgramIntoTheTimbre) {
  SetMode(0);
  struct Source {
    const char* bank;
    uint8_t listIndex;
  };
  for (const Source& wanted : {Source{"GM", 10}, Source{"g(d)", 20}}) {
    SCOPED_TRACE(wanted.bank);
    // The first program of the bank in a category list, with its place there.
    int32_t category = -1, position = -1;
    uint8_t ref[2] = {0xFF, 0xFF};
    // Both loops stop on the first hit because position is then no longer negative, and ref keeps
    // the sound found. The checks after OK depend on that.
    for (int32_t c = 0; c < 12 && position < 0; ++c) {
      // Reset for each category. Past its end a category repeats its last reference, which ends
      // the inner loop; an empty one gives 0xFF twice and ends at position 0.
      uint8_t last[2] = {0xFF, 0xFF};
      for (int32_t p = 0; p < 22 * 128 && position < 0; ++p) {
        GetSoundRefInCategory(ref, &Model(), 2, c, p);
        if (ref[0] == last[0] && ref[1] == last[1]) break;  // past the category's end
        if (ref[0] == wanted.listIndex) category = c, position = p;
        last[0] = ref[0], last[1] = ref[1];
      }
    }
    ASSERT_GE(position, 0) << "no category lists a program of the bank";
    ASSERT_NE(Open<CopyFromProgramBrowser>(1080), nullptr);
    Choose(0, category);
    Type(1, std::to_string(position).c_str());
    Choose(7, 2);
    EXPECT_NE(Text(1).find(GetListItemName(&Model(), 2, category, position)), std::string::npos) << Text(1);
    EXPECT_EQ(Ok(), Texts{});
    // Asserted rather than expected, because the next line reads the first call.
    ASSERT_EQ(recorder->calls.size(), 1u);
    // The call carries the bank id, while the timbre written below carries the list index ref[0].
    // Mixing up the two would name another bank.
    EXPECT_EQ(recorder->calls[0].a1, GetProgramBankId(ref[0]) << 8 | ref[1]);
    const synthtest::Bytes timbre = Image(img::kCurrentCombinationOffset + rec::kTimbreOffset + 2 * rec::kTimbreSize, 2);
    EXPECT_EQ(timbre, (synthtest::Bytes{ref[1], ref[0]}));
  }
}

TEST_F(Scenario, CopyFromCombinationFillsTheCurrentMulti) {
  SetMode(4);
  ASSERT_NE(Open<CopyFromCombiBrowser>(1020), nullptr);
  Choose(1, 1);
  Type(2, "3");
  const auto source = SoundAt(0, 1, 3);
  const uint8_t* combination = Model().GetImage() + img::CombinationOffset(source.first, source.second);
  const synthtest::Bytes timbres(combination + rec::kTimbreOffset,
                                 combination + rec::kTimbreOffset + rec::kTimbreSize);
  EXPECT_EQ(Ok(), Texts{});
  EXPECT_EQ(recorder->calls, (Calls{{20, source.first, source.second, 0, 0, false}}));
  // Only the first two bytes of the first timbre are compared, its program number and bank.
  EXPECT_EQ(Image(img::kCurrentMultiOffset + rec::kTimbreOffset, 2), synthtest::Bytes(timbres.begin(), timbres.begin() + 2));
}

// In multi mode the effect copies start from the songs: no categories, 128 songs.
TEST_F(Scenario, CopyInsertEffectInMultiModeStartsFromTheSongs) {
  SetMode(4);
  ASSERT_NE(Open<CopyIFXBrowserLayer>(1033), nullptr);
  // Source kind 2 is the songs, next to 0 for programs and 1 for combinations. It is the second
  // value of the call below, followed by song 0.
  EXPECT_EQ(Value(1012), 2);
  EXPECT_FALSE(Enabled(1013));
  EXPECT_EQ(List(1013)->GetItemCount(), 0);
  EXPECT_EQ(Control(1014)->GetMax(), 127);
  EXPECT_EQ(Text(1014), "000 " + FormatSoundName(&Model(), 4, 0, 0, false, false));
  EXPECT_EQ(Ok(), Texts{});
  EXPECT_EQ(recorder->calls, (Calls{{16, 2, 0, 0, 0, false}}));
}

TEST_F(Scenario, CopyStepSeqOutsideProgramModeHasNoSettingsBox) {
  SetMode(0);
  ASSERT_NE(Open<CopyStepSeqBrowser>(1041), nullptr);
  EXPECT_EQ(Control(3), nullptr);
  EXPECT_EQ(Value(0), 1);
  const auto source = SoundAt(0, Value(1), 0);
  // The source combination holds its step sequencer's timbre settings, whatever the fill gave it
  // (without them the copy says "Source timbre is not available.").
  // The stored combination and, where it is the current one, the current buffer the copy reads.
  constexpr int32_t kNoTimbreSettingsByte = 1270;  // bit 5: the settings are absent
  uint8_t* image = Model().GetImage();
  image[img::CombinationOffset(source.first, source.second) + kNoTimbreSettingsByte] &= ~0x20;
  image[img::kCurrentCombinationOffset + kNoTimbreSettingsByte] &= ~0x20;
  EXPECT_EQ(Ok(), Texts{});
  // Without the settings box its argument is 0; the leading 1 is the combination source the dialog
  // opened with.
  EXPECT_EQ(recorder->calls, (Calls{{22, 1, source.first, source.second, 0, true}}));
}

TEST_F(Scenario, InitializeDrumKitForAllUsersResetsEveryUserKit) {
  SelectKit(3);
  ASSERT_NE(Open<InitUserDKITBrowserLayer>(1070), nullptr);
  Toggle(1012);
  // Kit 41 is the last one before the user kits, which run from 42 to 57. It guards the lower edge
  // of the range.
  const synthtest::Bytes internal = Image(img::UserDrumKitOffset(41), img::kDrumKitSize);
  EXPECT_EQ(Ok(), Texts{});
  // With the box ticked, -1 stands for all user kits, so the selected internal kit 3 does not lead
  // to a refusal.
  EXPECT_EQ(recorder->calls, (Calls{{38, -1, 0, 0, 0, true}}));
  const synthtest::Bytes first = Image(img::UserDrumKitOffset(42), img::kDrumKitSize);
  EXPECT_NE(first, Image(img::UserDrumKitOffset(41), img::kDrumKitSize));
  // All user kits must come out the same, so the first one serves as the pattern for the other
  // fifteen.
  for (int kit = 43; kit <= 57; ++kit) EXPECT_EQ(Image(img::UserDrumKitOffset(kit), img::kDrumKitSize), first) << kit;
  EXPECT_EQ(Image(img::UserDrumKitOffset(41), img::kDrumKitSize), internal);
}

// Opened without category lists (multi mode), the block copies list nothing and name no program:
// the envelope copy passes song position 000 as the program (the model refuses it outside program
// mode), the others refuse before calling the model.
TEST_F(Scenario, BlockCopiesInMultiModeNameNoProgram) {
  SetMode(4);
  // An empty call list in a case means that the dialog refused by itself; the first case expects a
  // call with zeros throughout.
  const struct {
    int command;
    Calls calls;
    const char* text;
  } cases[] = {{1004, {{9, 0, 0, 0, 0, false}}, "Copy EG Error!"},
               {1002, {}, "Copy OSC Error!"},
               {1005, {}, "Copy OSC Error!"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    ASSERT_NE(Open(c.command), nullptr);
    EXPECT_EQ(List(0)->GetItemCount(), 0);
    EXPECT_EQ(Control(1)->GetMax(), 0);
    EXPECT_EQ(Ok(), Texts{c.text});
    EXPECT_EQ(recorder->calls, c.calls);
  }
}

}  // namespace
}  // namespace dialogtest
