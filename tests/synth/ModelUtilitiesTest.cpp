// The utility commands against the simulated instrument: the source and destination records
// before and after, and what reached the instrument.
#include <cstring>

#include "tests/synth/SynthFixture.h"

namespace synthtest {
namespace {

using namespace Q52730;

constexpr int32_t kOsc1 = 1380, kOsc2 = 1760;

class ModelUtilitiesTest : public SynthFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Model().Connect(false, true));
    ASSERT_EQ(Model().GetLinkMode(), 2);
    sim.ClearTranscript();
  }
  uint8_t* Image() { return Model().GetImage(); }
  uint8_t* Current() { return Image() + img::kCurrentProgramOffset; }
  Bytes CurrentProgram() { return Slice(img::kCurrentProgramOffset, img::kProgramSize); }
  Bytes SimCurrentProgram() { return sim.Memory().currentProgram; }
  bool Run(int32_t command, int32_t a1 = 0, int32_t a2 = 0, int32_t a3 = 0, int32_t a4 = 0) {
    return Model().ExecuteCommand(command, a1, a2, a3, a4, nullptr);
  }
  // The changed current program reached the instrument whole.
  void ExpectProgramSent() { EXPECT_EQ(SimCurrentProgram(), CurrentProgram()); }
  IGlobalArraySection* Kits() { return dynamic_cast<IGlobalArraySection*>(Model().Sections().drumKit->Section()); }
  IGlobalArraySection* Patterns() { return dynamic_cast<IGlobalArraySection*>(Model().Sections().arpPattern->Section()); }
  Bytes Kit(int32_t kit) { return Slice(img::UserDrumKitOffset(kit), img::kDrumKitSize); }
  Bytes SimKit(int32_t kit) { return SimSlice(img::UserDrumKitOffset(kit), img::kDrumKitSize); }
  uint8_t* Pattern(int32_t number) { return Image() + img::ArpPatternOffset(number - 5); }
  Bytes PatternBytes(int32_t number) { return Slice(img::ArpPatternOffset(number - 5), img::kArpPatternSize); }
  Bytes SimPattern(int32_t number) { return SimSlice(img::ArpPatternOffset(number - 5), img::kArpPatternSize); }
};

TEST_F(ModelUtilitiesTest, CopyOscillatorKeepsTheDrumBytesWhenOnlyOneSideIsDrums) {
  // Source: program B-003 with drums in oscillator 1; destination: the current program, double.
  uint8_t* source = Image() + img::ProgramOffset(1, 3);
  source[1288] = (source[1288] & 0xF8) | 2;
  Current()[1288] = (Current()[1288] & 0xF8) | 1;
  const Bytes before = CurrentProgram();
  const Bytes sourceBefore(source, source + img::kProgramSize);
  ASSERT_TRUE(Run(kCmdCopyOscillator, 1, 3, 0, 0));
  const Bytes after = CurrentProgram();
  for (int i = 0; i < 380; ++i) {
    const bool kept = i == 1 || i == 2 || i == 3 || i == 120;
    ASSERT_EQ(after[static_cast<size_t>(kOsc1 + i)], kept ? before[static_cast<size_t>(kOsc1 + i)] : sourceBefore[static_cast<size_t>(kOsc1 + i)]) << i;
  }
  EXPECT_EQ(Bytes(after.begin() + kOsc2, after.end()), Bytes(before.begin() + kOsc2, before.end()));
  EXPECT_EQ(Bytes(source, source + img::kProgramSize), sourceBefore);
  ExpectProgramSent();
  EXPECT_FALSE(Run(kCmdCopyOscillator, 10, 3, 0, 0));   // bank 10 names nothing
  EXPECT_FALSE(Run(kCmdCopyOscillator, 1, -1, 0, 0));   // no negative index
  EXPECT_FALSE(Run(kCmdCopyOscillator, 1, 3, 2, 0));
}

TEST_F(ModelUtilitiesTest, SwapsWithinTheCurrentProgram) {
  Current()[1288] = (Current()[1288] & 0xF8) | 1;
  Bytes before = CurrentProgram();
  ASSERT_TRUE(Run(kCmdSwapOscillators));
  Bytes after = CurrentProgram();
  EXPECT_EQ(Bytes(after.begin() + kOsc1, after.begin() + kOsc1 + 380), Bytes(before.begin() + kOsc2, before.begin() + kOsc2 + 380));
  EXPECT_EQ(Bytes(after.begin() + kOsc2, after.begin() + kOsc2 + 380), Bytes(before.begin() + kOsc1, before.begin() + kOsc1 + 380));
  ExpectProgramSent();

  before = CurrentProgram();
  ASSERT_TRUE(Run(kCmdSwapLFOsOfOSC2));
  after = CurrentProgram();
  EXPECT_EQ(Bytes(after.begin() + 1808, after.begin() + 1836), Bytes(before.begin() + 1836, before.begin() + 1864));
  EXPECT_EQ(Bytes(after.begin() + 1836, after.begin() + 1864), Bytes(before.begin() + 1808, before.begin() + 1836));
  ExpectProgramSent();

  Current()[1288] = (Current()[1288] & 0xF8) | 0;  // single: nothing to swap
  EXPECT_FALSE(Run(kCmdSwapOscillators));
}

TEST_F(ModelUtilitiesTest, CopyEgAndLfoBetweenKindsUseTheConverters) {
  const uint8_t* stored = Image() + img::ProgramOffset(0, 7);
  const Bytes before = CurrentProgram();
  // Amp EG of oscillator 1 into the pitch EG: pitch bytes 20-23 from amp bytes 16-19.
  ASSERT_TRUE(Run(kCmdCopyEG, 0, 7, 2, 0));
  const Bytes after = CurrentProgram();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(after[static_cast<size_t>(1312 + 20 + i)], stored[kOsc1 + 280 + 16 + i]) << i;
  EXPECT_EQ(after[1312 + 7], 0);
  EXPECT_EQ(Bytes(after.begin() + 1340, after.end()), Bytes(before.begin() + 1340, before.end()));
  ExpectProgramSent();
  // The same kind copies the bytes: LFO1 of oscillator 2 into LFO2 of oscillator 1.
  ASSERT_TRUE(Run(kCmdCopyLFO, 0, 7, 2, 1));
  EXPECT_EQ(Slice(img::kCurrentProgramOffset + kOsc1 + 76, 28), Bytes(stored + kOsc2 + 48, stored + kOsc2 + 76));
  ExpectProgramSent();
  EXPECT_FALSE(Run(kCmdCopyEG, 0, 7, 5, 0));
  EXPECT_FALSE(Run(kCmdCopyLFO, 0, 128, 0, 1));
}

TEST_F(ModelUtilitiesTest, CopyArpeggiatorAndDrumTrackFromAStoredProgram) {
  uint8_t* source = Image() + img::ProgramOffset(3, 1);
  source[1236] = 0x10;
  source[1237] = 0x27;  // a tempo of 100.00
  ASSERT_TRUE(Run(kCmdCopyArpeggiator, 0, 3, 1, 0));
  EXPECT_EQ(Slice(img::kCurrentProgramOffset + 1236, 2), Bytes(source + 1236, source + 1238));
  EXPECT_EQ(Slice(img::kCurrentProgramOffset + 1240, 16), Bytes(source + 1240, source + 1256));
  ExpectProgramSent();
  source[1236] = source[1237] = 0;
  EXPECT_FALSE(Run(kCmdCopyArpeggiator, 0, 3, 1, 0));  // a program without tempo has no arpeggiator to give

  ASSERT_TRUE(Run(kCmdCopyDrumTrack, 0, 3, 1, 0));
  EXPECT_EQ(Slice(img::kCurrentProgramOffset + 652, 12), Bytes(source + 652, source + 664));
  ExpectProgramSent();
  EXPECT_FALSE(Run(kCmdCopyDrumTrack, 1, 0, 0, 1));  // program settings only come from a program
}

TEST_F(ModelUtilitiesTest, EffectCopiesFollowTheSlotRules) {
  uint8_t* source = Image() + img::ProgramOffset(0, 11);
  for (int k = 0; k < 5; ++k) source[24 + 76 * k + 64] = static_cast<uint8_t>(10 + k);
  source[24 + 76 * 4 + 64] = 62;  // not allowed in IFX5
  const Bytes before = CurrentProgram();
  ASSERT_TRUE(Run(kCmdCopyInsertEffect, 0, 0, 11, 0));  // all insert effects
  const Bytes after = CurrentProgram();
  EXPECT_EQ(Bytes(after.begin() + 24, after.begin() + 328), Bytes(source + 24, source + 328));
  EXPECT_EQ(Bytes(after.begin() + 328, after.begin() + 404), Bytes(before.begin() + 328, before.begin() + 404));
  ExpectProgramSent();
  // One slot into one slot: a type the destination refuses fails.
  EXPECT_FALSE(Run(kCmdCopyInsertEffect, 0, 0, 11, 4 | 5 << 8));
  // Master effect 1 into master effect 1 leaves master effect 2.
  source[404 + 64] = 5;
  const Bytes mfx2 = Slice(img::kCurrentProgramOffset + 472, 68);
  ASSERT_TRUE(Run(kCmdCopyMasterEffect, 0, 0, 11, 0 | 6 << 8));
  EXPECT_EQ(Slice(img::kCurrentProgramOffset + 404, 68), Bytes(source + 404, source + 472));
  EXPECT_EQ(Slice(img::kCurrentProgramOffset + 472, 68), mfx2);

  // A two-slot effect in IFX1 spans IFX2: swapping IFX2 and IFX3 is refused.
  Current()[24 + 64] = 125;
  const Bytes unchanged = CurrentProgram();
  EXPECT_FALSE(Run(kCmdSwapInsertEffects, 1, 2));
  EXPECT_EQ(CurrentProgram(), unchanged);
  Current()[24 + 64] = 3;
  Current()[100 + 64] = 7;
  Current()[176 + 64] = 8;
  const Bytes ifx2 = Slice(img::kCurrentProgramOffset + 100, 76), ifx3 = Slice(img::kCurrentProgramOffset + 176, 76);
  ASSERT_TRUE(Run(kCmdSwapInsertEffects, 1, 2));
  EXPECT_EQ(Slice(img::kCurrentProgramOffset + 100, 76), ifx3);
  EXPECT_EQ(Slice(img::kCurrentProgramOffset + 176, 76), ifx2);
  ExpectProgramSent();
  EXPECT_FALSE(Run(kCmdSwapInsertEffects, 1, 5));
}

TEST_F(ModelUtilitiesTest, StepSequencerFromAProgramWithItsSettings) {
  uint8_t* source = Image() + img::ProgramOffset(2, 2);
  LinkStatus status = 0x55;
  ASSERT_TRUE(Model().ExecuteCommand(kCmdCopyStepSequencer, 0, 2, 2, 1, &status));
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(Slice(img::kCurrentProgramOffset + 664, 572), Bytes(source + 664, source + 1236));
  ExpectProgramSent();
  EXPECT_FALSE(Model().ExecuteCommand(kCmdCopyStepSequencer, 0, 2, 2, 1, nullptr));  // the status is required
}

TEST_F(ModelUtilitiesTest, ScalesAndControllerAssignments) {
  // Pure Major in key D into user octave scale 3; Stretch into the all-notes scale.
  ASSERT_TRUE(Run(kCmdCopyScale, 1, 2, 3));
  const int t[12] = {40, -35, 50, 80, 5, 35, -40, 45, -30, 0, 85, 10};
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(static_cast<int8_t>(Image()[14 + 12 * 3 + i]), static_cast<int8_t>(((t[i] - 45) * 128) / 330)) << i;
  ASSERT_TRUE(Run(kCmdCopyScale, 13, 0, 16));  // user octave scale 3 repeated over the 128 notes
  for (int n = 0; n < 128; ++n) EXPECT_EQ(Image()[206 + n], Image()[14 + 36 + n % 12]) << n;
  ASSERT_TRUE(Run(kCmdCopyScale, 9, 0, 16));
  EXPECT_EQ(static_cast<int8_t>(Image()[206]), -12);
  EXPECT_EQ(static_cast<int8_t>(Image()[206 + 127]), 15);
  EXPECT_FALSE(Run(kCmdCopyScale, 26, 0, 0));
  EXPECT_FALSE(Run(kCmdCopyScale, 0, -1, 0));
  EXPECT_FALSE(Run(kCmdCopyScale, 0, 0, 17));
  EXPECT_TRUE(SimSlice(img::kGlobalOffset, img::kGlobalSize) != Slice(img::kGlobalOffset, img::kGlobalSize));  // not sent
}

TEST_F(ModelUtilitiesTest, DrumKitCopiesInitializationAndKeySetups) {
  ASSERT_NE(Kits(), nullptr);
  Kits()->Select(44, 0);
  ASSERT_TRUE(Run(kCmdCopyDrumKit, 3));
  EXPECT_EQ(Kit(44), Kit(3));
  EXPECT_EQ(SimKit(44), Kit(44));
  EXPECT_FALSE(Run(kCmdCopyDrumKit, 67));
  EXPECT_FALSE(Run(kCmdCopyDrumKit, -1));

  // Keys 120-127 onto 124: 120-123 land on 124-127, the rest falls off the end.
  const Bytes before = Kit(44);
  ASSERT_TRUE(Run(kCmdCopyKeySetup, 120, 127, 124));
  const Bytes after = Kit(44);
  const auto key = [](const Bytes& kit, int k) { return Bytes(kit.begin() + 24 + 68 * k, kit.begin() + 24 + 68 * (k + 1)); };
  for (int k = 0; k < 4; ++k) EXPECT_EQ(key(after, 124 + k), key(before, 120 + k)) << k;
  for (int k = 0; k < 124; ++k) ASSERT_EQ(key(after, k), key(before, k)) << k;
  EXPECT_EQ(SimKit(44), after);

  ASSERT_TRUE(Run(kCmdSwapKeySetup, 0, 1));
  EXPECT_EQ(key(Kit(44), 0), key(after, 1));
  EXPECT_EQ(SimKit(44), Kit(44));

  EXPECT_FALSE(Run(kCmdInitializeDrumKits, 10));  // not a user kit
  ASSERT_TRUE(Run(kCmdInitializeDrumKits, 50));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Kit(50).data()), 11), "InitDrumkit");
  EXPECT_EQ(SimKit(50), Kit(50));
}

TEST_F(ModelUtilitiesTest, PatternAndStepUtilitiesRefuseStepsPastTheLast) {
  ASSERT_NE(Patterns(), nullptr);
  Patterns()->Select(1000, 0);
  ASSERT_EQ(Patterns()->GetCurrentIndex(), 1000);
  ASSERT_TRUE(Run(kCmdCopyArpPattern, 7));
  EXPECT_EQ(PatternBytes(1000), PatternBytes(7));
  EXPECT_EQ(SimPattern(1000), PatternBytes(1000));

  const auto step = [&](int s) { return Bytes(Pattern(1000) + 40 + 8 * s, Pattern(1000) + 48 + 8 * s); };
  // Rotate forward over a length of 4: A B C D becomes D A B C, the rest stays.
  ASSERT_TRUE(Model().Sections().arpPattern->Section());
  Model().Sections().arpPattern->Section()->SetValueEx(3, 4, kSetNotify, 0);
  const int32_t length = Model().Sections().arpPattern->Section()->GetValue(3);
  ASSERT_EQ(length, 4);
  std::vector<Bytes> before;
  for (int s = 0; s < 64; ++s) before.push_back(step(s));
  ASSERT_TRUE(Run(kCmdRotateSteps, 0));
  EXPECT_EQ(step(0), before[3]);
  EXPECT_EQ(step(1), before[0]);
  EXPECT_EQ(step(3), before[2]);
  for (int s = 4; s < 64; ++s) ASSERT_EQ(step(s), before[static_cast<size_t>(s)]) << s;
  EXPECT_EQ(SimPattern(1000), PatternBytes(1000));

  // Copy steps: a range past step 63 is refused and changes nothing.
  const Bytes earlier = PatternBytes(1000);
  EXPECT_FALSE(Run(kCmdCopySteps, 60, 64, 0));
  EXPECT_FALSE(Run(kCmdCopySteps, -1, 3, 10));
  EXPECT_FALSE(Run(kCmdCopySteps, 0, 3, 64));
  EXPECT_EQ(PatternBytes(1000), earlier);
  ASSERT_TRUE(Run(kCmdCopySteps, 0, 3, 62));  // steps 0 and 1 land on 62 and 63, the rest is dropped
  EXPECT_EQ(step(62), Bytes(earlier.begin() + 40, earlier.begin() + 48));
  EXPECT_EQ(step(63), Bytes(earlier.begin() + 48, earlier.begin() + 56));
  EXPECT_EQ(PatternBytes(1000).size(), 552u);
  EXPECT_EQ(SimPattern(1001), PatternBytes(1001));  // the next pattern untouched on both sides

  Model().Sections().arpPattern->SetCurrentStep(5);
  const Bytes beforeInsert = PatternBytes(1000);
  ASSERT_TRUE(Run(kCmdInsertStep, 1000));
  EXPECT_EQ(step(6), Bytes(beforeInsert.begin() + 40 + 40, beforeInsert.begin() + 48 + 40));
  EXPECT_EQ(Bytes(Pattern(1000) + 40 + 40, Pattern(1000) + 46 + 40), (Bytes{0x00, 0x32, 0x40, 0x00, 0x00, 0x00}));
  ASSERT_TRUE(Run(kCmdDeleteStep, 1000));
  const Bytes afterDelete = PatternBytes(1000);
  EXPECT_EQ(Bytes(afterDelete.begin(), afterDelete.begin() + 40 + 8 * 63),
            Bytes(beforeInsert.begin(), beforeInsert.begin() + 40 + 8 * 63));
  EXPECT_FALSE(Run(kCmdInsertStep, 3));  // a preset pattern

  ASSERT_TRUE(Run(kCmdInitializeSteps, 1));
  for (int s = 0; s < 64; ++s) EXPECT_EQ(Bytes(Pattern(1000) + 40 + 8 * s, Pattern(1000) + 46 + 8 * s), (Bytes{0x00, 0x32, 0x40, 0x00, 0xFF, 0x0F})) << s;
  EXPECT_EQ(SimPattern(1000), PatternBytes(1000));

  EXPECT_FALSE(Run(kCmdInitializeArpPatterns, 1000));  // not among the initializable patterns
  ASSERT_TRUE(Run(kCmdInitializeArpPatterns, 1100));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Pattern(1100)), 14), "InitArpPattern");
  EXPECT_EQ(SimPattern(1100), PatternBytes(1100));
}

TEST_F(ModelUtilitiesTest, SongUtilities) {
  // Song 0 exists; song 5 is made so that there is a source.
  ASSERT_TRUE(Model().ExecuteCommand(kCmdCreateSong, 4, 5, 1, 2, nullptr));
  Model().SetSongName(5, "SOURCE SONG");
  Model().MarkSongUsed(5);  // as the song browser does after the command
  const Bytes source = Slice(img::MultiRecordOffset(5), img::kMultiRecordSize);
  const int32_t song = Image()[img::CurrentSoundRecordOffset(2) + 1];
  ASSERT_NE(song, 5);
  ASSERT_TRUE(Run(kCmdCopyFromSong, 5));
  EXPECT_EQ(Slice(img::MultiRecordOffset(song), img::kMultiRecordSize), source);
  EXPECT_EQ(Slice(img::kCurrentMultiOffset, img::kMultiSize), Bytes(source.begin(), source.begin() + img::kMultiSize));
  EXPECT_EQ(sim.Memory().currentMulti, Bytes(source.begin(), source.begin() + img::kMultiSize));
  EXPECT_FALSE(Run(kCmdCopyFromSong, song));  // onto itself
  EXPECT_FALSE(Run(kCmdCopyFromSong, 77));    // an empty song
  EXPECT_FALSE(Run(kCmdCopyFromSong, 128));
}

}  // namespace
}  // namespace synthtest
