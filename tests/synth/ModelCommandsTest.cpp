// The transfer commands against the simulated instrument: what it receives, the image after and
// the status; refusals that send nothing and leave the status alone.
#include <cstring>

#include "link/SysExMessages.h"
#include "tests/synth/SynthFixture.h"

namespace synthtest {
namespace {

using plimb2sim::Fault;
using plimb2sim::Match;
using namespace Q52730;

// Run puts this value in the status before a command, so a status left alone can be told from one
// written, even from a written 0.
constexpr LinkStatus kUntouched = 0x12345678;

struct Outcome {
  bool ok;
  LinkStatus status;
};

// The instrument's own System Exclusive messages from the editor (no short messages).
std::vector<Bytes> SysExFromEditor(plimb2sim::CSimInstrument& sim) {
  // The size test comes first, so the header bytes can be read, and more than six bytes means that
  // CountFunction may read m[6] of what is returned.
  std::vector<Bytes> out;
  for (const Bytes& m : FromEditor(sim))
    if (m.size() > 6 && m[0] == 0xF0 && m[1] == 0x42) out.push_back(m);
  return out;
}

// Expects messages that SysExFromEditor has filtered, since it reads m[6] without a size check. A
// negative sub counts the function whatever its next byte is; otherwise m[7] must match too.
size_t CountFunction(const std::vector<Bytes>& messages, uint8_t fn, int sub = -1) {
  size_t n = 0;
  for (const Bytes& m : messages) n += m[6] == fn && (sub < 0 || m[7] == sub);
  return n;
}

// Fixture that starts from a connected, synced model. A fatal failure in SetUp keeps the test body
// from running, so the tests can take the connection for granted.
class ModelCommandsTest : public SynthFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Model().Connect(false, true));
    ASSERT_TRUE(Model().IsConnected());
    // The connect has already sent messages of its own. Without this, the exact counts and the
    // "sent nothing" checks would include them.
    sim.ClearTranscript();
  }
  // Returns the command's result together with the status it left, which is still kUntouched if
  // the command wrote none. Arguments not given are 0, which is a real bank or number and not
  // "all"; "all" is -1.
  Outcome Run(int32_t command, int32_t a1 = 0, int32_t a2 = 0, int32_t a3 = 0, int32_t a4 = 0) {
    LinkStatus status = kUntouched;
    const bool ok = Model().ExecuteCommand(command, a1, a2, a3, a4, &status);
    return {ok, status};
  }
  uint8_t* Image() { return Model().GetImage(); }
  Bytes ImageProgram(int32_t bank, int32_t number) { return Slice(img::ProgramOffset(bank, number), img::kProgramSize); }
  Bytes SimProgram(size_t bank, size_t number) {
    // Works on a local copy of the simulator's memory and returns bytes of its own, so the result
    // stays valid after the copy is gone.
    plimb2sim::SimMemory memory = sim.Memory();
    const auto p = memory.Program(bank, number);
    return Bytes(p.begin(), p.end());
  }
  // Every block the instrument keeps, compared with the image.
  void ExpectInstrumentEqualsImage() {
    // The instrument's memory is laid out as an image here, so one offset serves both sides. The
    // checks are EXPECTs with a block name, so one run reports all the blocks that differ.
    const Bytes theirs = sim.Memory().ToImage();
    const uint8_t* ours = Image();
    const auto same = [&](const char* what, int32_t offset, int32_t size) {
      EXPECT_EQ(0, std::memcmp(ours + offset, theirs.data() + offset, static_cast<size_t>(size))) << what;
    };
    same("global", img::kGlobalOffset, img::kGlobalSize);
    same("favorites", img::kFavoritesOffset, img::kFavoriteCount * img::kFavoriteSize);
    same("drum kits", img::kDrumKitsOffset, img::kUserDrumKitCount * img::kDrumKitSize);
    same("arpeggio patterns", img::kArpPatternsOffset, img::kArpPatternCount * img::kArpPatternSize);
    same("program banks", img::ProgramOffset(0, 0), img::kUserProgramBankCount * img::kProgramBankSize);
    same("combination banks", img::CombinationOffset(0, 0), img::kCombinationBankCount * img::kCombinationBankSize);
    // The instrument's own empty flag decides which songs are compared. A song that the image
    // holds in a slot the instrument counts as empty is passed over, not reported.
    for (int32_t m = 0; m < img::kMultiRecordCount; ++m)
      if (theirs[img::MultiRecordOffset(m) + img::kMultiEmptyFlagByte] == 0)
        same("song", img::MultiRecordOffset(m), img::kMultiSize);
    same("current program", img::kCurrentProgramOffset, img::kProgramSize);
    same("current combination", img::kCurrentCombinationOffset, img::kCombinationSize);
    same("current multi", img::kCurrentMultiOffset, img::kMultiSize);
  }
};

TEST_F(ModelCommandsTest, TransmitAllAfterASyncLeavesTheInstrumentEqualToTheImage) {
  // Edits the instrument does not know yet.
  Image()[img::ProgramOffset(7, 3) + 100] ^= 0x5A;
  // XOR with a nonzero value always changes the byte. The sync left both sides alike, so without
  // such edits the comparison could pass even if nothing were sent. Number 127 is the last of its
  // bank, which also shows that the bank's end arrives.
  Image()[img::CombinationOffset(5, 127) + 30] ^= 0x5A;
  Image()[img::kFavoritesOffset + 17] ^= 0x5A;
  Image()[img::UserDrumKitOffset(50) + 900] ^= 0x5A;
  Image()[img::ArpPatternOffset(1279) + 41] ^= 0x5A;
  Image()[img::kCurrentProgramOffset + 5] ^= 0x5A;
  const Outcome r = Run(kCmdTransmitAll);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.status, 0u);
  ExpectInstrumentEqualsImage();
  EXPECT_TRUE(sim.Violations().empty());
}

TEST_F(ModelCommandsTest, ReceiveAllTakesWhatTheInstrumentHolds) {
  // The change is made on the instrument's side only, so the image can match it afterwards only by
  // receiving. Bank 9, number 127 is the last program of the ten banks.
  sim.WithMemory([](plimb2sim::SimMemory& m) {
    m.Program(9, 127)[0] = 'Z';
    m.global[100] ^= 0x33;
  });
  const Outcome r = Run(kCmdReceiveAll);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.status, 0u);
  EXPECT_EQ(ImageProgram(9, 127), SimProgram(9, 127));
  EXPECT_EQ(Slice(img::kGlobalOffset, img::kGlobalSize), SimSlice(img::kGlobalOffset, img::kGlobalSize));
}

TEST_F(ModelCommandsTest, TransmitCurrentProgramWithWriteStoresItInTheBankSlot) {
  Image()[img::kCurrentProgramOffset + 10] = 0x42;
  const Bytes current = Slice(img::kCurrentProgramOffset, img::kProgramSize);
  // The arguments are the mode (2, programs), bank, number and the parts to send. Here 5 sends the
  // current buffer and then a write request, where 2 in the next test sends the stored record
  // alone.
  const Outcome r = Run(kCmdTransmitSounds, 2, 6, 10, 5);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.status, 0u);
  const std::vector<Bytes> sent = SysExFromEditor(sim);
  const Bytes dump = sysex::BuildCurrentBufferDump(0, sysex::kCurrentProgram, current);
  const Bytes write = sysex::BuildWriteRequest(0, 0, 6, 10);
  ASSERT_EQ(sent.size(), 2u);
  // The order matters: the write request carries no program bytes, only the slot, so the buffer
  // has to hold the edited program before it arrives.
  EXPECT_EQ(sent[0], dump);
  EXPECT_EQ(sent[1], write);
  // The command updates the image's slot as well as the instrument's, so both sides agree without
  // a receive.
  EXPECT_EQ(ImageProgram(6, 10), current);
  EXPECT_EQ(SimProgram(6, 10), current);
}

TEST_F(ModelCommandsTest, TransmitOneStoredProgramAndAWholeBank) {
  Image()[img::ProgramOffset(2, 4) + 7] ^= 0x11;
  Outcome r = Run(kCmdTransmitSounds, 2, 2, 4, 2);
  EXPECT_TRUE(r.ok);
  std::vector<Bytes> sent = SysExFromEditor(sim);
  ASSERT_EQ(sent.size(), 1u);
  // One program travels as function 0x00 with its bank and number. The whole bank below is a
  // single 0x0F message, not 128 of these.
  EXPECT_EQ(sent[0], sysex::BuildDump(0, 0x00, 2, 0, 4, ImageProgram(2, 4)));
  EXPECT_EQ(SimProgram(2, 4), ImageProgram(2, 4));

  sim.ClearTranscript();
  Image()[img::ProgramOffset(8, 127) + 7] ^= 0x11;
  // A number of -1 stands for the whole bank. The edit is in program 127, so it reaches the
  // instrument only if the dump is taken to its end.
  r = Run(kCmdTransmitSounds, 3, 8, -1, 2);
  EXPECT_TRUE(r.ok);
  sent = SysExFromEditor(sim);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], sysex::BuildDump(0, 0x0F, 8, 0, 0, Slice(img::ProgramOffset(8, 0), img::kProgramBankSize)));
  EXPECT_EQ(sim.Memory().ToImage()[img::ProgramOffset(8, 127) + 7], Image()[img::ProgramOffset(8, 127) + 7]);
}

TEST_F(ModelCommandsTest, TransmitAllCombinationsAndAllSongs) {
  Image()[img::CombinationOffset(6, 0) + 3] ^= 0x22;
  // Mode 0 is combinations, and -1 for both bank and number takes in all the banks. With 255 as
  // the parts, the current combination goes out too.
  Outcome r = Run(kCmdTransmitSounds, 0, -1, -1, 255);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.status, 0u);
  const std::vector<Bytes> sent = SysExFromEditor(sim);
  EXPECT_EQ(CountFunction(sent, 0x73, 0x11), 7u);  // seven banks
  EXPECT_EQ(CountFunction(sent, 0x75, 0x01), 1u);  // then the current combination
  EXPECT_EQ(CountFunction(sent, 0x77), 0u);        // no single write without an index
  EXPECT_EQ(SimSlice(img::CombinationOffset(0, 0), img::kCombinationBankCount * img::kCombinationBankSize),
            Slice(img::CombinationOffset(0, 0), img::kCombinationBankCount * img::kCombinationBankSize));

  sim.ClearTranscript();
  // The edit is made in the current multi and not in the song's record, so the record can hold it
  // only if the command copies it there before sending.
  Image()[img::kCurrentMultiOffset + 30] ^= 0x22;
  r = Run(kCmdTransmitSounds, 4, -1, -1, 6);
  EXPECT_TRUE(r.ok);
  // The current multi went into its song's record first.
  const int32_t song = Image()[img::CurrentSoundRecordOffset(2) + 1];
  EXPECT_EQ(Slice(img::MultiRecordOffset(song), img::kMultiSize), Slice(img::kCurrentMultiOffset, img::kMultiSize));
  EXPECT_EQ(SimSlice(img::MultiRecordOffset(song), img::kMultiSize), Slice(img::kCurrentMultiOffset, img::kMultiSize));
  EXPECT_EQ(CountFunction(SysExFromEditor(sim), 0x76), 1u);  // the multis stored
}

TEST_F(ModelCommandsTest, StatusesOfTheInstrumentComeBackAsTheirCodes) {
  struct Case {
    const char* what;
    Fault fault;
    LinkStatus status;
  };
  // Transmitting with 5 sends a 0x75 buffer dump and then a 0x77 write, so the first case fails at
  // the second message and the second case at the first. A refusal with 0x02 comes back as
  // 0xC0000002, silence as 0x80000004.
  const Case cases[] = {
      {"write protected", {Match::Function(0x77), Fault::Action::kStatus, 0x02, 1}, 0xC0000002},
      {"time-out", {Match::Function(0x75), Fault::Action::kSilent, 0, 1}, 0x80000004},
  };
  for (const Case& c : cases) {
    sim.AddFault(c.fault);
    const Outcome r = Run(kCmdTransmitSounds, 2, 7, 1, 5);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_EQ(r.status, c.status) << c.what;
    // Keeps a fault that was not used up from reaching the next case.
    sim.ClearFaults();
  }
}

TEST_F(ModelCommandsTest, AllBanksReportTheFirstFailureNotTheLastBank) {
  // Bank A fails, B to UD go through.
  sim.AddFault({Match::Function(0x73, 0x0F), Fault::Action::kStatus, 0x02, 1});
  Outcome r = Run(kCmdTransmitSounds, 2, -1, -1, 2);
  EXPECT_FALSE(r.ok);
  // Nine banks succeed after bank A, so a status overwritten by each bank would end as 0 and hide
  // the failure.
  EXPECT_EQ(r.status, 0xC0000002u);
  EXPECT_EQ(CountFunction(SysExFromEditor(sim), 0x73, 0x0F), 10u);  // every bank still went out

  sim.ClearTranscript();
  // The same rule for receiving: the first bank's request is answered with 0x01, the other nine
  // are still asked for, and 0xC0000001 is what remains.
  sim.AddFault({Match::Function(0x72, 0x0F), Fault::Action::kStatus, 0x01, 1});
  r = Run(kCmdReceiveSounds, 2, -1, -1, 2);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status, 0xC0000001u);
  EXPECT_EQ(CountFunction(SysExFromEditor(sim), 0x72, 0x0F), 10u);
}

TEST_F(ModelCommandsTest, RefusedArgumentsSendNothingAndLeaveTheStatus) {
  struct Case {
    int32_t command, a1, a2, a3, a4;
  };
  // Many rows sit just outside a range: bank 10 after the ten program banks 0 to 9, bank 7 after
  // the seven combination banks, number 128 after 127. Others use -1 or -2 where "all" does not
  // apply, such as a number of -1 with a bank that does not exist.
  const Case cases[] = {
      {0, 0, 0, 0, 0},     {15, 0, 0, 0, 0},      {21, 0, 0, 0, 0},     {26, 0, 0, 0, 0},     {56, 0, 0, 0, 0},
      {3, 2, 15, 0, 2},    {3, 2, 10, -1, 2},     {3, 2, 0, 128, 2},    {3, 2, -2, 0, 2},     {3, 2, 6, -5, 2},
      {3, 2, 12, 3, 5},    {3, 2, 6, 200, 5},     {3, 0, 7, 0, 2},      {3, 4, 0, 128, 2},    {4, 2, 15, 0, 2},
      {4, 0, 0, -2, 2},    {5, 2, 15, 0, 0},      {5, 2, 6, -1, 0},     {5, 2, -1, 3, 0},     {5, 0, 0, -1, 0},
      {5, 0, -1, 0, 0},    {5, 4, 0, -1, 0},      {5, 4, 1, 0, 0},      {25, 4, 128, 1, 255}, {25, 4, -1, 1, 255},
      {34, 58, 0, 0, 0},   {34, -2, 0, 0, 0},     {35, 58, 255, 0, 0},  {36, -2, 0, 0, 0},    {41, 1285, 0, 0, 0},
      {42, -7, 0, 0, 0},   {43, 1285, 0, 0, 0},   {51, 128, 0, 0, 0},   {52, -2, 0, 0, 0},    {53, 128, 0, 0, 0},
  };
  // A copy of the whole image, so that a refused command that changes even one byte is noticed.
  const Bytes before = Slice(0, img::kImageSize);
  for (const Case& c : cases) {
    const Outcome r = Run(c.command, c.a1, c.a2, c.a3, c.a4);
    EXPECT_FALSE(r.ok) << c.command << " " << c.a1 << " " << c.a2 << " " << c.a3 << " " << c.a4;
    EXPECT_EQ(r.status, kUntouched) << c.command << " " << c.a1 << " " << c.a2 << " " << c.a3;
  }
  EXPECT_TRUE(SysExFromEditor(sim).empty());
  EXPECT_TRUE(Slice(0, img::kImageSize) == before);
}

// Unlike the refusals above, these write a status although they too send nothing, so a caller can
// tell the reason.
TEST_F(ModelCommandsTest, WrongModesAndPresetPatternsAnswerWithTheirCodes) {
  for (int32_t command : {3, 4}) {
    const Outcome r = Run(command, 6, 0, 0, 255);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0xC0000004u) << command;
  }
  for (int32_t command : {41, 42, 43}) {
    // Pattern numbers in commands run five ahead of the image's records: 15 is record 10 in the
    // transfer test below. So 3 has no record in the image and is answered as a preset.
    const Outcome r = Run(command, 3);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0xC0000041u) << command;
  }
  EXPECT_TRUE(SysExFromEditor(sim).empty());
  EXPECT_TRUE(Run(kCmdRestoreData).ok);
}

TEST_F(ModelCommandsTest, ReceiveOneProgramBankAndTheCurrentCombination) {
  sim.WithMemory([](plimb2sim::SimMemory& m) {
    m.Program(4, 9)[50] ^= 0x77;
    m.currentCombination[3] ^= 0x77;
  });
  Outcome r = Run(kCmdReceiveSounds, 2, 4, -1, 2);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.status, 0u);
  EXPECT_EQ(ImageProgram(4, 9), SimProgram(4, 9));
  // With 1 as the parts, only the current buffer is meant, so this fetches the current combination
  // and not the stored one at bank 0, number 0.
  r = Run(kCmdReceiveSounds, 0, 0, 0, 1);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(Slice(img::kCurrentCombinationOffset, img::kCombinationSize),
            SimSlice(img::kCurrentCombinationOffset, img::kCombinationSize));
}

TEST_F(ModelCommandsTest, WriteSoundPutsTheCurrentProgramIntoTheInstrumentAndTheImage) {
  Image()[img::kCurrentProgramOffset + 40] ^= 0x19;
  const Bytes current = Slice(img::kCurrentProgramOffset, img::kProgramSize);
  // The last argument is the program's own category, the low five bits of its category byte. The
  // checks below read the current program again instead of using the earlier copy, so they compare
  // with what the command left there.
  const Outcome r = Run(kCmdWriteSound, 2, 7, 5, current[img::kProgramCategoryByte] & 0x1F);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.status, 0u);
  EXPECT_EQ(SimProgram(7, 5), Slice(img::kCurrentProgramOffset, img::kProgramSize));
  EXPECT_EQ(ImageProgram(7, 5), Slice(img::kCurrentProgramOffset, img::kProgramSize));
  EXPECT_EQ(CountFunction(SysExFromEditor(sim), 0x77), 2u);
}

TEST_F(ModelCommandsTest, InitializeTheCurrentUserProgram) {
  // The record holds the bank and then the number of the current program. Setting it by hand makes
  // 6, 2 the slot that the initialize command works on.
  uint8_t* record = Image() + img::CurrentSoundRecordOffset(0);
  record[0] = 6;
  record[1] = 2;
  EXPECT_FALSE(Model().ExecuteCommand(kCmdInitializeCombinations, 0, 0, 0, 0, nullptr));  // combination A-000 is no user bank
  EXPECT_TRUE(Model().ExecuteCommand(kCmdInitializePrograms, 0, 0, 0, 0, nullptr));
  // The length is given because the name is read as eight raw bytes, with no terminator to rely
  // on.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Image() + img::ProgramOffset(6, 2)), 8), "InitProg");
  EXPECT_EQ(SimProgram(6, 2), ImageProgram(6, 2));
  EXPECT_EQ(Slice(img::kCurrentProgramOffset, img::kProgramSize), ImageProgram(6, 2));
}

TEST_F(ModelCommandsTest, CreateSongSendsTheNewSongTemplate) {
  // Mode 4 is songs and 9 is the song's slot, the same index in the image and in the instrument.
  const Outcome r = Run(kCmdCreateSong, 4, 9, 1, 255);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.status, 0u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Image() + img::MultiRecordOffset(9)), 8), "NEW SONG");
  EXPECT_TRUE(sim.Memory().multis[9].Exists());
  EXPECT_EQ(SimSlice(img::MultiRecordOffset(9), img::kMultiSize), Slice(img::MultiRecordOffset(9), img::kMultiSize));
}

TEST_F(ModelCommandsTest, GlobalDrumKitsPatternsAndFavorites) {
  Image()[img::kGlobalOffset + 20] ^= 0x01;
  EXPECT_TRUE(Model().ExecuteCommand(kCmdTransmitGlobal, 0, 0, 0, 0, nullptr));
  EXPECT_EQ(SimSlice(img::kGlobalOffset, img::kGlobalSize), Slice(img::kGlobalOffset, img::kGlobalSize));

  Image()[img::UserDrumKitOffset(45) + 100] ^= 0x01;
  // Drum kit numbers need no shift: 45 is user kit 45 in the image. With -1, as in the receive
  // below, all kits are fetched.
  Outcome r = Run(kCmdTransmitDrumKits, 45, 0);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.status, 0u);
  EXPECT_EQ(SimSlice(img::UserDrumKitOffset(45), img::kDrumKitSize), Slice(img::UserDrumKitOffset(45), img::kDrumKitSize));
  sim.WithMemory([](plimb2sim::SimMemory& m) { m.DrumKit(3)[24] ^= 0x0F; });
  r = Run(kCmdReceiveDrumKits, -1);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(Slice(img::UserDrumKitOffset(3), img::kDrumKitSize), SimSlice(img::UserDrumKitOffset(3), img::kDrumKitSize));

  Image()[img::ArpPatternOffset(10) + 50] ^= 0x01;
  // Command number 15 less the five presets gives record 10, the one edited above.
  r = Run(kCmdTransmitArpPatterns, 15);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(SimSlice(img::ArpPatternOffset(10), img::kArpPatternSize), Slice(img::ArpPatternOffset(10), img::kArpPatternSize));

  sim.ClearTranscript();
  Image()[img::FavoriteOffset(5) + 2] ^= 0x01;
  r = Run(kCmdWriteFavorites, 5, 0);
  EXPECT_TRUE(r.ok);
  const std::vector<Bytes> sent = SysExFromEditor(sim);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(SimSlice(img::FavoriteOffset(5), img::kFavoriteSize), Slice(img::FavoriteOffset(5), img::kFavoriteSize));
  sim.WithMemory([](plimb2sim::SimMemory& m) { m.Favorite(100)[0] ^= 0x01; });
  r = Run(kCmdReceiveFavorites, -1);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(Slice(img::FavoriteOffset(100), img::kFavoriteSize), SimSlice(img::FavoriteOffset(100), img::kFavoriteSize));
  // The message after << is evaluated only when the check fails, so element 0 is not read from an
  // empty list.
  EXPECT_TRUE(sim.Violations().empty()) << sim.Violations()[0];
}

}  // namespace
}  // namespace synthtest

namespace synthtest {
namespace {

// Starts in link mode 2, the program mode that a sound preview is tried in here, with the loop's
// pending work done so that it does not mix with the preview's own.
class ModelPreviewTest : public SynthFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Model().Connect(false, true));
    ASSERT_EQ(Model().GetLinkMode(), 2);
    loop.RunUntilIdle();
  }
};

TEST_F(ModelPreviewTest, ASoundPreviewPlaysOnlyAndIsUndoneWithTheSavedProgram) {
  uint8_t* image = Model().GetImage();
  const Bytes saved = Slice(img::kCurrentProgramOffset, img::kProgramSize);
  const Q52730::SoundRef before = Model().GetCurrentBankIndex();
  EXPECT_FALSE(Model().BeginPreview(3));  // a drum-kit preview needs global mode
  ASSERT_TRUE(Model().BeginPreview(1));
  EXPECT_FALSE(Model().BeginPreview(1));  // one at a time
  // Cleared after the preview has begun, so what is read next comes from the selection alone.
  sim.ClearTranscript();
  Model().SelectSound(Q52730::SoundRef{2, 9});
  // Only the program change went out; the image's current program is the saved one still.
  std::vector<Bytes> sent = FromEditor(sim);
  ASSERT_FALSE(sent.empty());
  // Program change on channel 0 to number 9; only the last message is compared, as others may come
  // before it.
  EXPECT_EQ(sent.back(), (Bytes{0xC0, 9}));
  EXPECT_EQ(Slice(img::kCurrentProgramOffset, img::kProgramSize), saved);
  // The reported position follows the preview although the program bytes do not, so ending it has
  // to put back both.
  EXPECT_EQ(Model().GetCurrentBankIndex(), (Q52730::SoundRef{2, 9}));
  // Gives the undo something to restore; otherwise the image would equal the saved program even if
  // EndPreview did nothing to it.
  image[img::kCurrentProgramOffset + 3] ^= 0x01;  // what the preview showed
  ASSERT_TRUE(Model().EndPreview(false));
  EXPECT_FALSE(Model().IsPreviewActive());
  EXPECT_EQ(Slice(img::kCurrentProgramOffset, img::kProgramSize), saved);
  EXPECT_EQ(sim.Memory().currentProgram, saved);  // sent back to the instrument
  EXPECT_EQ(Model().GetCurrentBankIndex(), before);
  // No preview is active any more, so a second end is refused.
  EXPECT_FALSE(Model().EndPreview(false));
}

}  // namespace
}  // namespace synthtest
