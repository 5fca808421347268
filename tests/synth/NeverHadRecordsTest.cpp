// The instrument never receives a record the editor never had (received, loaded, given by the host
// or edited): not with a loaded file's parts, not with Transmit All, not with a command that names
// such records. The musician is told how many were left out. What a file holds is the musician's
// and goes out, whatever the image had before. What a command sent is the instrument's once it
// took it; songs sent one by one only once it has stored them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/DataFileService.h"
#include "files/DataFileTypes.h"
#include "files/PcgFormat.h"
#include "link/synth/ImageOrigins.h"
#include "tests/files/PcgTestWriter.h"
#include "tests/synth/SynthFixture.h"

namespace synthtest {
namespace {

namespace ft = Q52730::datafile;
using namespace Q52730;
using plimb2sim::Fault;
using plimb2sim::Match;

struct Stored {
  std::string what;
  int32_t offset, size;
};

// What the instrument keeps of the image.
std::vector<Stored> StoredParts() {
  std::vector<Stored> out;
  for (int32_t b = 0; b < 10; ++b)
    out.push_back({"program bank " + std::to_string(b), img::ProgramOffset(b, 0), img::kProgramBankSize});
  for (int32_t b = 0; b < 7; ++b)
    out.push_back({"combination bank " + std::to_string(b), img::CombinationOffset(b, 0), img::kCombinationBankSize});
  out.push_back({"songs", img::kMultiBankOffset, img::kMultiRecordCount * img::kMultiRecordSize});
  out.push_back({"drum kits", img::kDrumKitsOffset, img::kUserDrumKitCount * img::kDrumKitSize});
  out.push_back({"arpeggio patterns", img::kArpPatternsOffset, img::kArpPatternCount * img::kArpPatternSize});
  out.push_back({"favorites", img::kFavoritesOffset, img::kFavoriteCount * img::kFavoriteSize});
  out.push_back({"current program", img::kCurrentProgramOffset, img::kProgramSize});
  out.push_back({"current combination", img::kCurrentCombinationOffset, img::kCombinationSize});
  return out;
}

// The parts of after that differ from before, skipping one range.
std::vector<std::string> Changed(const Bytes& before, const Bytes& after, int32_t skipOffset = -1,
                                 int32_t skipSize = 0) {
  std::vector<std::string> out;
  for (const Stored& s : StoredParts()) {
    for (int32_t i = s.offset; i < s.offset + s.size; ++i) {
      if (i >= skipOffset && i < skipOffset + skipSize) continue;
      if (before[static_cast<size_t>(i)] != after[static_cast<size_t>(i)]) {
        out.push_back(s.what);
        break;
      }
    }
  }
  return out;
}

std::string Counted(int32_t n) {
  return n == 1 ? "1 record was not sent because the editor never had it"
                : std::to_string(n) + " records were not sent because the editor never had them";
}

class NeverHadRecords : public SynthFixture {
 protected:
  // Only program bank A (and whatever more programBanks names) is exchanged at the connect.
  void SelectProgramBanks(uint32_t programBanks) {
    SetSetup(SetupId(kSetupAllSw), 0);
    SetSetup(SetupId(kSetupProgSw), 1);
    for (int32_t b = 0; b < 10; ++b) SetSetup(SetupProgBankId(b), (programBanks >> b) & 1);
    for (SetupParamId id : {kSetupCombiSw, kSetupMultiSw, kSetupFavoriteSw, kSetupArpPatSw, kSetupDrumkitSw})
      SetSetup(SetupId(id), 0);
  }
  void ConnectWithBanks(uint32_t programBanks) {
    SelectProgramBanks(programBanks);
    ASSERT_TRUE(Model().Connect(false, true));
    ASSERT_TRUE(Model().IsConnected());
    Model().ApplyReceived();
  }
  Bytes SimImage() { return sim.Memory().ToImage(); }
  uint8_t* Image() { return Model().GetImage(); }
  std::string File(const char* name) { return config.Path() + "/" + name; }
};

// A selected-parts file holding bank A, loaded once bank C (never received) is selected too: the
// instrument gets the file's bank A and nothing the editor never had, with the all switch on or off.
TEST_F(NeverHadRecords, ASelectedPartsFileSendsNothingTheEditorNeverHad) {
  for (const bool all : {false, true}) {
    SCOPED_TRACE(all ? "all switch on" : "all switch off");
    model.reset();
    sim.WithMemory([](plimb2sim::SimMemory& m) { m = FilledMemory(); });
    ConnectWithBanks(1u << 0);
    Image()[img::ProgramOffset(0, 9) + 20] ^= 0x11;  // an edit the file holds
    const std::string file = File("a.PMB2trx");
    ASSERT_TRUE(Model().SaveFile(file, ft::kSelectedParts, 0)) << Model().GetFileError();
    SetSetup(SetupProgBankId(2), 1);
    if (all) SetSetup(SetupId(kSetupAllSw), 1);
    const Bytes edited = Slice(img::ProgramOffset(0, 9), img::kProgramSize);
    const Bytes before = SimImage();
    ASSERT_TRUE(Model().LoadFile(file, 0)) << Model().GetFileError();
    const Bytes after = SimImage();
    EXPECT_EQ(Changed(before, after, img::ProgramOffset(0, 9), img::kProgramSize), std::vector<std::string>{});
    EXPECT_EQ(Bytes(after.begin() + img::ProgramOffset(0, 9), after.begin() + img::ProgramOffset(0, 10)), edited)
        << "the file's program did not reach the instrument";
    EXPECT_TRUE(sim.Violations().empty());
  }
}

// What a file holds goes out though the image's records it replaces were never had: the file's
// records are the musician's, but where their bytes are the initial ones: a file saved while the
// editor never had them holds those, which never go out over the instrument's.
TEST_F(NeverHadRecords, AFilesPartsGoOutOverRecordsTheEditorNeverHad) {
  struct Case {
    const char* name;
    bool fromTheInstrument;  // the file's bank C: the instrument's (edited), else the initial one
  } cases[] = {{"the file's bank holds the instrument's programs", true},
               {"the file's bank holds the initial programs", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model.reset();
    sim.WithMemory([](plimb2sim::SimMemory& m) { m = FilledMemory(); });
    ConnectWithBanks(c.fromTheInstrument ? 0b101u : 0b001u);
    if (!c.fromTheInstrument) SetSetup(SetupProgBankId(2), 1);
    if (c.fromTheInstrument) Image()[img::ProgramOffset(2, 4) + 30] ^= 0x22;
    const std::string file = File("c.PMB2trx");
    ASSERT_TRUE(Model().SaveFile(file, ft::kSelectedParts, 0)) << Model().GetFileError();
    const Bytes saved = Slice(img::ProgramOffset(2, 0), img::kProgramBankSize);
    // A new instance that never had bank C loads the file.
    model.reset();
    ConnectWithBanks(0b001u);
    SetSetup(SetupProgBankId(2), 1);
    ASSERT_TRUE(IsInitialRecord(Image(), RecordOf(static_cast<ImageSlice>(kSliceProgramBank + 2), 4)));
    const Bytes instruments = SimSlice(img::ProgramOffset(2, 0), img::kProgramBankSize);
    ASSERT_NE(instruments, saved);
    ASSERT_TRUE(Model().LoadFile(file, 0)) << Model().GetFileError();
    EXPECT_EQ(Slice(img::ProgramOffset(2, 0), img::kProgramBankSize), saved);
    if (c.fromTheInstrument)
      EXPECT_EQ(SimSlice(img::ProgramOffset(2, 0), img::kProgramBankSize), saved)
          << "the file's bank C did not reach the instrument";
    else
      EXPECT_EQ(SimSlice(img::ProgramOffset(2, 0), img::kProgramBankSize), instruments)
          << "the file's initial programs replaced the instrument's bank C";
  }
}

// A library file holding two programs of bank C, loaded while the editor never had bank C: the
// two go out, the rest of the bank does not, and a current-program record naming a program of
// bank C the file does not hold leaves the current program as it was.
TEST_F(NeverHadRecords, ALibraryFilesPartOfABankGoesOutWithoutTheRestOfTheBank) {
  ConnectWithBanks(1u << 0);
  // Two programs the instrument can take: bank A's, renamed.
  Bytes records = Slice(img::ProgramOffset(0, 5), 2 * img::kProgramSize);
  records[0] = 'Q';
  records[img::kProgramSize] = 'R';
  const Bytes file = pcgtest::Pcg(
      pcgtest::Outer("PRG1", pcg::kPlainVersion,
                     {pcgtest::Bank("PBK1", pcg::kRecordVersion, 2, img::kProgramSize, 2, records)}),
      pcg::kThisProduct);
  uint8_t* record = Image() + img::CurrentSoundRecordOffset(0);
  record[0] = 2;
  record[1] = 50;
  const Bytes current = Slice(img::kCurrentProgramOffset, img::kProgramSize);
  const Bytes before = SimImage();
  std::string message;
  ASSERT_TRUE(datafile::LoadModel(Model().DataFiles(), file.data(), file.size(), 0, LoadOrigin::kFile, false,
                                  &message))
      << message;
  const Bytes after = SimImage();
  EXPECT_EQ(Bytes(after.begin() + img::ProgramOffset(2, 0), after.begin() + img::ProgramOffset(2, 2)), records);
  EXPECT_EQ(Changed(before, after, img::ProgramOffset(2, 0), 2 * img::kProgramSize), std::vector<std::string>{});
  EXPECT_EQ(Slice(img::kCurrentProgramOffset, img::kProgramSize), current);
  EXPECT_EQ(Model().OriginOf(RecordOf(kSliceCurrentProgram, 0)), RecordOrigin::kInstrument);
}

// A sound preview's undo puts a current program the editor never had back into the image only:
// the instrument keeps the program the undo selects again.
TEST_F(NeverHadRecords, APreviewsUndoSendsNoCurrentProgramTheEditorNeverHad) {
  SelectProgramBanks(1u << 0);
  SetSetup(SetupId(kSetupProgSw), 0);
  ASSERT_TRUE(Model().Connect(false, true));
  loop.RunUntilIdle();
  Model().ApplyReceived();
  ASSERT_EQ(Model().GetLinkMode(), 2);
  const ImageRecord current = RecordOf(kSliceCurrentProgram, 0);
  ASSERT_EQ(Model().OriginOf(current), RecordOrigin::kInitial);
  const Bytes saved = Slice(img::kCurrentProgramOffset, img::kProgramSize);
  ASSERT_TRUE(Model().BeginPreview(1));
  Model().SelectSound(SoundRef{2, 9});
  Image()[img::kCurrentProgramOffset + 3] ^= 0x01;  // what the preview showed
  ASSERT_TRUE(Model().EndPreview(false));
  EXPECT_EQ(Slice(img::kCurrentProgramOffset, img::kProgramSize), saved);
  EXPECT_EQ(Model().OriginOf(current), RecordOrigin::kInitial);
  EXPECT_FALSE(IsInitialRecord(SimImage().data(), current)) << "the undo sent the initial current program";
}

// A utility that changes the current multi sends it with its song's record: not a song record the
// editor never had (the song select takes the instrument's).
TEST_F(NeverHadRecords, AUtilityOnTheCurrentMultiSendsNoSongRecordTheEditorNeverHad) {
  SelectProgramBanks(1u << 0);
  SetSetup(SetupId(kSetupCombiSw), 1);
  for (int32_t b = 0; b < 7; ++b) SetSetup(SetupCombiBankId(b), b == 0);
  ASSERT_TRUE(Model().Connect(false, true));
  Model().SetMode(4);
  loop.RunUntilIdle();
  Model().ApplyReceived();
  ASSERT_EQ(Model().GetMode(), 4);
  // The current song is the instrument's, so the utility has a whole record to send.
  LinkStatus received = 1;
  ASSERT_TRUE(Model().ExecuteCommand(kCmdReceiveSounds, 4, 0, 0, 1, &received));
  ASSERT_EQ(Model().OriginOf(RecordOf(kSliceCurrentMulti, 0)), RecordOrigin::kInstrument);
  const int32_t song = Image()[img::CurrentSoundRecordOffset(2) + 1];
  ASSERT_EQ(Model().OriginOf(RecordOf(kSliceMultiBank, song)), RecordOrigin::kInitial);
  const Bytes stored = SimSlice(img::MultiRecordOffset(song), img::kMultiSize);
  ASSERT_TRUE(Model().ExecuteCommand(kCmdCopyFromCombination, 0, 5, 3, 0, nullptr));
  EXPECT_EQ(SimSlice(img::MultiRecordOffset(song), img::kMultiSize), stored)
      << "the song record the editor never had was sent";
}

// A change of the current track sends the current song whole: one the editor never had stays the
// instrument's, and the musician is told.
TEST_F(NeverHadRecords, ACurrentTrackChangeSendsNoCurrentSongTheEditorNeverHad) {
  ConnectWithBanks(1u << 0);
  Model().SetMode(4);
  loop.RunUntilIdle();
  Model().ApplyReceived();
  ASSERT_EQ(Model().GetMode(), 4);
  ASSERT_EQ(Model().OriginOf(RecordOf(kSliceCurrentMulti, 0)), RecordOrigin::kInitial);
  const Bytes instruments = sim.Memory().currentMulti;
  ASSERT_NE(Slice(img::kCurrentMultiOffset, img::kMultiSize), instruments);
  ISection* multi = Model().GetSoundSection(4);
  ASSERT_NE(multi, nullptr);
  testing::internal::CaptureStderr();
  multi->SetValueTextEx(0x2300, "5", kSetNotify | kSetSend, 1);
  loop.RunUntilIdle();
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Model().Sections().multi->GetCurrentTrack(), 4);
  EXPECT_EQ(sim.Memory().currentMulti, instruments) << "the current song the editor never had was sent";
  EXPECT_NE(told.find("Current Track: " + Counted(1)), std::string::npos) << told;
  EXPECT_TRUE(sim.Violations().empty());
}

// The initializes, over a record the editor never had: the command, its argument, the current
// sound record it reads (-1: none; 0 program, 1 combination) and the record it initializes.
struct Initialize {
  const char* name;
  int32_t command, a1;
  int32_t soundRecord, bank, index;
  ImageRecord record;
  int32_t offset, size;
};
const Initialize kInitializes[] = {
    {"a drum kit", kCmdInitializeDrumKits, 44, -1, 0, 0, RecordOf(kSliceDrumKits, 44), img::UserDrumKitOffset(44),
     img::kDrumKitSize},
    {"an arpeggio pattern", kCmdInitializeArpPatterns, 1100, -1, 0, 0, RecordOf(kSliceArpPatterns, 1100 - 5),
     img::ArpPatternOffset(1100 - 5), img::kArpPatternSize},
    {"a program", kCmdInitializePrograms, 0, 0, 6, 5, RecordOf(static_cast<ImageSlice>(kSliceProgramBank + 6), 5),
     img::ProgramOffset(6, 5), img::kProgramSize},
    {"every user program", kCmdInitializePrograms, 1, 0, 9, 127,
     RecordOf(static_cast<ImageSlice>(kSliceProgramBank + 9), 127), img::ProgramOffset(9, 127), img::kProgramSize},
    {"a combination", kCmdInitializeCombinations, 0, 1, 4, 9,
     RecordOf(static_cast<ImageSlice>(kSliceCombinationBank + 4), 9), img::CombinationOffset(4, 9),
     img::kCombinationSize},
};

// An initialize writes its kind's template over a record the editor never had: the template is
// the editor's whole, goes to the instrument, and is its own from then on.
TEST_F(NeverHadRecords, AnInitializeOverARecordTheEditorNeverHadSendsTheTemplate) {
  for (const Initialize& c : kInitializes) {
    SCOPED_TRACE(c.name);
    model.reset();
    sim.WithMemory([](plimb2sim::SimMemory& m) { m = FilledMemory(); });
    ConnectWithBanks(1u << 0);
    ASSERT_EQ(Model().OriginOf(c.record), RecordOrigin::kInitial);
    if (c.soundRecord >= 0) {
      Image()[img::CurrentSoundRecordOffset(c.soundRecord)] = static_cast<uint8_t>(c.bank);
      Image()[img::CurrentSoundRecordOffset(c.soundRecord) + 1] = static_cast<uint8_t>(c.index);
    }
    LinkStatus status = 0;
    EXPECT_TRUE(Model().ExecuteCommand(c.command, c.a1, 0, 0, 0, &status));
    EXPECT_EQ(status, 0u);
    const Bytes initialized = Slice(c.offset, c.size);
    EXPECT_EQ(SimSlice(c.offset, c.size), initialized);
    EXPECT_EQ(Model().OriginOf(c.record), RecordOrigin::kInstrument);
    EXPECT_TRUE(sim.Violations().empty());
  }
}

// The same initialize, its sends refused: the template is still what the musician made of the
// record, whole. It stays theirs, for the project's save and the next transmission, and the
// instrument keeps its own record meanwhile.
TEST_F(NeverHadRecords, AnInitializeWhoseSendFailsLeavesTheTemplateTheMusiciansToSend) {
  for (const Initialize& c : kInitializes) {
    SCOPED_TRACE(c.name);
    model.reset();
    sim.ClearFaults();
    sim.WithMemory([](plimb2sim::SimMemory& m) { m = FilledMemory(); });
    ConnectWithBanks(1u << 0);
    ASSERT_EQ(Model().OriginOf(c.record), RecordOrigin::kInitial);
    if (c.soundRecord >= 0) {
      Image()[img::CurrentSoundRecordOffset(c.soundRecord)] = static_cast<uint8_t>(c.bank);
      Image()[img::CurrentSoundRecordOffset(c.soundRecord) + 1] = static_cast<uint8_t>(c.index);
    }
    const Bytes instruments = SimSlice(c.offset, c.size);
    for (uint8_t function : {0x73, 0x75, 0x76, 0x77})
      sim.AddFault({Match::Function(function), Fault::Action::kStatus, 0x01, -1});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Model().ExecuteCommand(c.command, c.a1, 0, 0, 0, nullptr));
    testing::internal::GetCapturedStderr();
    sim.ClearFaults();
    EXPECT_EQ(SimSlice(c.offset, c.size), instruments) << "a refused send changed the instrument's record";
    EXPECT_NE(Slice(c.offset, c.size), instruments) << "the template is not in the image";
    EXPECT_EQ(Model().OriginOf(c.record), RecordOrigin::kEdit);
    EXPECT_TRUE(Model().PendingPlan().Sends(c.record)) << "the next transmission would leave the template out";
  }
}

// What a command sent is the instrument's once it took it: no longer counted as the project's.
TEST_F(NeverHadRecords, WhatACommandSentIsTheInstrumentsOnceItTookIt) {
  struct Case {
    const char* name;
    ImageRecord record;
    int32_t editedByte;
    int32_t command, a1, a2, a3, a4;
  } cases[] = {
      {"Transmit Global", RecordOf(kSliceGlobal, 0), img::kGlobalOffset + 40, kCmdTransmitGlobal, 0, 0, 0, 0},
      {"Transmit Drum Kits", RecordOf(kSliceDrumKits, 3), img::UserDrumKitOffset(3), kCmdTransmitDrumKits, 3, 0, 0,
       0},
      {"Transmit Arpeggio Patterns", RecordOf(kSliceArpPatterns, 2), img::ArpPatternOffset(2),
       kCmdTransmitArpPatterns, 5 + 2, 0, 0, 0},
      {"Transmit Programs", RecordOf(static_cast<ImageSlice>(kSliceProgramBank + 6), 3), img::ProgramOffset(6, 3) + 30,
       kCmdTransmitSounds, 2, 6, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model.reset();
    ASSERT_TRUE(Model().Connect(false, true));
    Model().ApplyReceived();
    ASSERT_EQ(Model().OriginOf(c.record), RecordOrigin::kInstrument);
    Image()[c.editedByte] ^= 0x01;
    ASSERT_EQ(Model().OriginOf(c.record), RecordOrigin::kEdit);
    LinkStatus status = 0;
    EXPECT_TRUE(Model().ExecuteCommand(c.command, c.a1, c.a2, c.a3, c.a4, &status));
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(SimImage()[static_cast<size_t>(c.editedByte)], Image()[c.editedByte]);
    EXPECT_EQ(Model().OriginOf(c.record), RecordOrigin::kInstrument);
    EXPECT_TRUE(sim.Violations().empty());
  }
}

// Transmit All sends what the editor has and nothing else, and says how much it left out. Of a
// bank it has one program of, that program goes, and stays in its slot once the bank is stored.
TEST_F(NeverHadRecords, TransmitAllSendsOnlyWhatTheEditorHas) {
  ConnectWithBanks(1u << 0);
  Image()[img::ProgramOffset(0, 3) + 12] ^= 0x33;
  const Bytes edited = Slice(img::ProgramOffset(0, 3), img::kProgramSize);
  LinkStatus received = 1;
  ASSERT_TRUE(Model().ExecuteCommand(kCmdReceiveSounds, 2, 2, 5, 2, &received));
  Image()[img::ProgramOffset(2, 5) + 12] ^= 0x33;
  const Bytes one = Slice(img::ProgramOffset(2, 5), img::kProgramSize);
  const Bytes before = SimImage();
  testing::internal::CaptureStderr();
  LinkStatus status = 0x12345678;
  const bool ok = Model().ExecuteCommand(kCmdTransmitAll, 0, 0, 0, 0, &status);
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(ok);
  EXPECT_EQ(status, 0u);
  const Bytes after = SimImage();
  std::vector<std::string> changed = Changed(before, after, img::ProgramOffset(0, 3), img::kProgramSize);
  EXPECT_EQ(changed, std::vector<std::string>{"program bank 2"});
  EXPECT_EQ(Changed(before, after, img::ProgramOffset(2, 5), img::kProgramSize),
            std::vector<std::string>{"program bank 0"});
  EXPECT_EQ(SimSlice(img::ProgramOffset(0, 3), img::kProgramSize), edited);
  EXPECT_EQ(SimSlice(img::ProgramOffset(2, 5), img::kProgramSize), one);
  // Nine program banks but one program, the combination banks, the songs, the favorites, the drum
  // kits, the arpeggio patterns and the current combination.
  const int32_t never = 9 * 128 - 1 + 7 * 128 + 128 + 128 + 58 + 1280 + 1;
  EXPECT_NE(told.find("Transmit All: " + Counted(never)), std::string::npos) << told;
  EXPECT_TRUE(sim.Violations().empty());
}

// Songs sent one by one become the instrument's only once it stored them: a failed store leaves
// them the project's, for the next transmission and in the count of what differs.
TEST_F(NeverHadRecords, SongsSentOneByOneStayTheProjectsWhenTheStoreFails) {
  struct Case {
    const char* name;
    bool transmitAll;
  } cases[] = {{"a chunk's transmission", false}, {"Transmit All", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model.reset();
    sim.WithMemory([](plimb2sim::SimMemory& m) { m = FilledMemory(); });
    ConnectWithBanks(1u << 0);
    const ImageRecord song = RecordOf(kSliceMultiBank, 3);
    // The song the sync left out, received, then edited: the project's.
    LinkStatus received = 1;
    ASSERT_TRUE(Model().ExecuteCommand(kCmdReceiveSounds, 4, 0, 3, 2, &received));
    Image()[img::MultiRecordOffset(3) + 40] ^= 0x01;
    ASSERT_EQ(Model().OriginOf(song), RecordOrigin::kEdit);
    CRemoteSynthImpl::TransmitPlan plan = Model().PendingPlan();
    ASSERT_EQ(plan.slices[kSliceMultiBank], CRemoteSynthImpl::SliceSend::kRecords);
    sim.AddFault({Match::Function(0x76, 0x02), Fault::Action::kStatus, 0x01, 1});
    LinkStatus status = 0;
    testing::internal::CaptureStderr();
    if (c.transmitAll)
      Model().ExecuteCommand(kCmdTransmitAll, 0, 0, 0, 0, &status);
    else
      status = Model().TransmitStages(Image(), "Transmitting...", false, &plan);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(linkstatus::IsFailure(status));
    EXPECT_EQ(Model().OriginOf(song), RecordOrigin::kEdit) << "the song counts as stored";
    EXPECT_TRUE(Model().PendingPlan().Sends(song)) << "the next transmission would leave the song out";
  }
}

// A command that names records the editor never had leaves them out and says how many; one that
// names nothing else sends nothing and fails.
TEST_F(NeverHadRecords, ACommandLeavesOutTheRecordsTheEditorNeverHad) {
  struct Case {
    const char* name;
    int32_t command, a1, a2, a3, a4;
    bool sendsSomething;  // bank A's edited program and the current program go out
    int32_t never;
  } cases[] = {
      {"a program bank never received", kCmdTransmitSounds, 2, 2, -1, 2, false, 128},
      {"one program never received", kCmdTransmitSounds, 2, 2, 5, 2, false, 1},
      {"every program bank and the current program", kCmdTransmitSounds, 2, -1, -1, 255, true, 9 * 128},
      {"the current combination", kCmdTransmitSounds, 0, -1, -1, 1, false, 1},
      {"every combination bank", kCmdTransmitSounds, 0, -1, -1, 2, false, 7 * 128},
      {"every song", kCmdTransmitSounds, 4, 0, -1, 2, false, 128},
      {"every drum kit", kCmdTransmitDrumKits, -1, 255, 0, 0, false, 58},
      {"one drum kit, written", kCmdWriteDrumKits, 3, 0, 0, 0, false, 1},
      {"every arpeggio pattern", kCmdTransmitArpPatterns, -1, 0, 0, 0, false, 1280},
      {"one favorite", kCmdTransmitFavorites, 7, 0, 0, 0, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model.reset();
    sim.WithMemory([](plimb2sim::SimMemory& m) { m = FilledMemory(); });
    ConnectWithBanks(1u << 0);
    Image()[img::ProgramOffset(0, 0) + 12] ^= 0x44;
    const Bytes edited = Slice(img::ProgramOffset(0, 0), img::kProgramSize);
    const Bytes before = SimImage();
    testing::internal::CaptureStderr();
    LinkStatus status = 0x12345678;
    const bool ok = Model().ExecuteCommand(c.command, c.a1, c.a2, c.a3, c.a4, &status);
    const std::string told = testing::internal::GetCapturedStderr();
    const Bytes after = SimImage();
    EXPECT_EQ(Changed(before, after, img::ProgramOffset(0, 0), img::kProgramSize), std::vector<std::string>{});
    EXPECT_NE(told.find(Counted(c.never)), std::string::npos) << told;
    EXPECT_EQ(Model().GetCommandNote(), Counted(c.never) + ".");
    if (c.sendsSomething) {
      EXPECT_TRUE(ok);
      EXPECT_EQ(status, 0u);
      EXPECT_EQ(SimSlice(img::ProgramOffset(0, 0), img::kProgramSize), edited);
    } else {
      EXPECT_FALSE(ok);
      EXPECT_EQ(status, linkstatus::kNotHeld);
      EXPECT_EQ(Bytes(after.begin() + img::ProgramOffset(0, 0), after.begin() + img::ProgramOffset(0, 1)),
                Bytes(before.begin() + img::ProgramOffset(0, 0), before.begin() + img::ProgramOffset(0, 1)));
    }
    EXPECT_TRUE(sim.Violations().empty());
  }
}

}  // namespace
}  // namespace synthtest
