// The model's current program and combination against the instrument's after each way a stored
// sound becomes the current one: a selection from the editor or on the instrument's panel, a
// sound preview that is kept, and a library file loaded. The stored sounds name as their drum
// program one that is none: the instrument plays them as stored, and so must the image hold them.
#include <atomic>
#include <string>
#include <thread>

#include "files/DataFileService.h"
#include "files/PcgExporter.h"
#include "tests/synth/SynthFixture.h"

namespace synthtest {
namespace {

using plimb2sim::Fault;
using plimb2sim::Match;
using Q52730::SoundRef;

// A program's references (the drum program, the DRUM/SFX program: number, bank) and a
// combination's drum program with its own-drums flag.
constexpr size_t kDrumProgramNumber = 1282, kDrumProgramBank = 1283;
constexpr size_t kDrumSfxNumber = 1266, kDrumSfxBank = 1267;
constexpr size_t kCombiDrumNumber = 1936, kCombiDrumBank = 1937, kOwnDrums = 1270;
// The tempo and arpeggiator bytes a selection keeps unless "Load ARP when changing" is on.
constexpr size_t kTempoByte = 1236, kProgramArpBytes = 20, kCombinationArpBytes = 32;
constexpr uint8_t kBank = 2, kNumber = 5;

class CurrentSound : public SynthFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Model().Connect(false, true));
    ASSERT_EQ(Model().SetMode(2), 2);
    ExpectInStep("after the sync");
  }

  Bytes Program(int32_t bank, int32_t number) { return Slice(img::ProgramOffset(bank, number), img::kProgramSize); }
  Bytes CurrentProgram() { return Slice(img::kCurrentProgramOffset, img::kProgramSize); }
  Bytes CurrentCombination() { return Slice(img::kCurrentCombinationOffset, img::kCombinationSize); }
  Bytes Current(bool combination) { return combination ? CurrentCombination() : CurrentProgram(); }

  // The image's current program and combination are the instrument's.
  void ExpectInStep(const std::string& what) {
    const plimb2sim::SimMemory m = sim.Memory();
    EXPECT_TRUE(CurrentProgram() == m.currentProgram) << what << ": the instrument's current program differs";
    EXPECT_TRUE(CurrentCombination() == m.currentCombination) << what << ": the instrument's current combination differs";
  }

  // The first user program other than (kBank, kNumber) that fits.
  template <typename Fits>
  std::pair<uint8_t, uint8_t> Find(Fits fits) {
    for (int32_t b = 0; b < img::kUserProgramBankCount; ++b)
      for (int32_t n = 0; n < img::kSoundsPerBank; ++n)
        if ((b != kBank || n != kNumber) && fits(Program(b, n).data())) return {uint8_t(b), uint8_t(n)};
    ADD_FAILURE() << "no program fits";
    return {0, 0};
  }
  // Program (kBank, kNumber), in the image and on the instrument, names as its drum program one
  // that is none and as its DRUM/SFX program one of another category.
  Bytes StoreOddProgram() {
    Bytes program = Program(kBank, kNumber);
    const auto [b, n] = Find([](const uint8_t* p) { return !img::IsDrumProgram(p); });
    program[kDrumProgramBank] = b, program[kDrumProgramNumber] = n;
    const auto [sb, sn] = Find([](const uint8_t* p) { return (p[img::kProgramCategoryByte] & 0x1F) != 10; });
    program[kDrumSfxBank] = sb, program[kDrumSfxNumber] = sn;
    std::copy(program.begin(), program.end(), Model().GetImage() + img::ProgramOffset(kBank, kNumber));
    sim.WithMemory([&](plimb2sim::SimMemory& m) { std::copy(program.begin(), program.end(), m.Program(kBank, kNumber).begin()); });
    return program;
  }
  // Combination (kBank, kNumber) likewise: its drum program is none, and its own-drums flag is
  // clear (so that the reference counts).
  Bytes StoreOddCombination() {
    const int32_t at = img::CombinationOffset(kBank, kNumber);
    Bytes combination = Slice(at, img::kCombinationSize);
    const auto [b, n] = Find([](const uint8_t* p) { return !img::IsDrumProgram(p); });
    combination[kCombiDrumBank] = b, combination[kCombiDrumNumber] = n;
    combination[kOwnDrums] &= ~0x20;
    std::copy(combination.begin(), combination.end(), Model().GetImage() + at);
    sim.WithMemory([&](plimb2sim::SimMemory& m) {
      std::copy(combination.begin(), combination.end(), m.Combination(kBank, kNumber).begin());
    });
    return combination;
  }
  // "Load ARP when changing" for programs and combinations (global byte 4 bits 3 and 4), on both.
  void LoadArp(bool on) {
    uint8_t& byte = Model().GetImage()[img::kGlobalOffset + 4];
    byte = static_cast<uint8_t>(on ? byte | 0x18 : byte & ~0x18);
    const uint8_t value = byte;
    sim.WithMemory([&](plimb2sim::SimMemory& m) { m.global[4] = value; });
  }
  // The current program and combination hold an edit in their tempo bytes and one before them,
  // on both (as edits that were sent).
  void EditCurrentSounds() {
    uint8_t* image = Model().GetImage();
    for (const int32_t at : {img::kCurrentProgramOffset, img::kCurrentCombinationOffset}) {
      image[at + 40] ^= 0x01;
      image[at + kTempoByte] ^= 0x11;
    }
    const Bytes program = CurrentProgram(), combination = CurrentCombination();
    sim.WithMemory([&](plimb2sim::SimMemory& m) {
      m.currentProgram = program;
      m.currentCombination = combination;
    });
  }
  // What a selection of stored makes of the current sound before: stored, with the tempo and
  // arpeggiator bytes of before unless they load with the sound.
  static Bytes Selected(const Bytes& stored, const Bytes& before, bool combination, bool loadArp) {
    Bytes out = stored;
    if (!loadArp) {
      const size_t n = combination ? kCombinationArpBytes : kProgramArpBytes;
      std::copy(before.begin() + kTempoByte, before.begin() + kTempoByte + n, out.begin() + kTempoByte);
    }
    return out;
  }
  // Waits until the model names sound as the current one of mode.
  void AwaitCurrent(int32_t mode, SoundRef sound) {
    EXPECT_TRUE(Eventually([&] {
      loop.RunUntilIdle();
      Model().ApplyReceived();
      const SoundRef now = Model().GetCurrentSound(mode);
      return now.bank == sound.bank && now.number == sound.number && !Model().IsPreviewActive();
    }));
    loop.RunUntilIdle();
  }
  // The program change messages the editor sent since the transcript was cleared.
  std::vector<Bytes> SentProgramChanges() {
    std::vector<Bytes> out;
    for (const Bytes& m : FromEditor(sim))
      if (!m.empty() && ((m[0] & 0xF0) == 0xC0 || ((m[0] & 0xF0) == 0xB0 && (m[1] == 0x00 || m[1] == 0x20))))
        out.push_back(m);
    return out;
  }
};

// ---- selections ----

struct SelectCase {
  const char* what;
  bool combination;
  bool panel;    // selected on the instrument's panel, not in the editor
  bool loadArp;  // "Load ARP when changing" on
  SoundRef sound;  // the program bank as its list index
  uint8_t msb, lsb;  // the bank select that names it
};
const SelectCase kSelectCases[] = {
    {"program from the editor", false, false, false, {kBank, kNumber}, 0, kBank},
    {"program from the editor, loading ARP", false, false, true, {kBank, kNumber}, 0, kBank},
    {"program on the panel", false, true, false, {kBank, kNumber}, 0, kBank},
    {"program on the panel, loading ARP", false, true, true, {kBank, kNumber}, 0, kBank},
    {"combination from the editor", true, false, false, {kBank, kNumber}, 0, kBank},
    {"combination on the panel, loading ARP", true, true, true, {kBank, kNumber}, 0, kBank},
    {"g(1) program from the editor", false, false, false, {11, 9}, 121, 1},
    {"g(d) program on the panel", false, true, false, {20, 3}, 120, 0},
};

class CurrentSoundSelection : public CurrentSound, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(CurrentSoundSelection, TheCurrentSoundIsTheStoredOneOnBoth) {
  const SelectCase& c = GetParam();
  SCOPED_TRACE(c.what);
  const int32_t mode = c.combination ? 0 : 2;
  ASSERT_EQ(Model().SetMode(mode), mode);
  LoadArp(c.loadArp);
  EditCurrentSounds();
  const bool user = c.sound.bank < img::kUserProgramBankCount;
  const Bytes stored = c.combination ? StoreOddCombination()
                       : user        ? StoreOddProgram()
                                     : Bytes(Model().GetProgramData(c.sound.bank + 1, c.sound.number),
                                             Model().GetProgramData(c.sound.bank + 1, c.sound.number) + img::kProgramSize);
  const Bytes before = Current(c.combination);
  sim.ClearTranscript();
  if (c.panel)
    sim.SelectOnPanel(c.msb, c.lsb, c.sound.number);
  else
    Model().SelectSound(c.sound);
  AwaitCurrent(mode, c.sound);
  EXPECT_TRUE(Current(c.combination) == Selected(stored, before, c.combination, c.loadArp))
      << "the current sound is not the stored one";
  ExpectInStep(c.what);
  EXPECT_TRUE(sim.Violations().empty()) << sim.Violations().front();
}

INSTANTIATE_TEST_SUITE_P(Selections, CurrentSoundSelection, ::testing::ValuesIn(kSelectCases),
                         [](const ::testing::TestParamInfo<SelectCase>& info) { return "Case" + std::to_string(info.index); });

// ---- previews ----

// A sound preview kept: the instrument holds the sound it selected last, as stored, or the sound
// it had when the preview selected none.
TEST_F(CurrentSound, AKeptPreviewLeavesTheInstrumentsSound) {
  for (const bool combination : {false, true}) {
    for (const bool picked : {true, false}) {
      SCOPED_TRACE(std::string(combination ? "combination" : "program") + (picked ? ", picked" : ", nothing picked"));
      const int32_t mode = combination ? 0 : 2;
      ASSERT_EQ(Model().SetMode(mode), mode);
      ASSERT_EQ(Model().SelectSound(SoundRef{0, 1}).number, 1);
      loop.RunUntilIdle();
      LoadArp(false);
      EditCurrentSounds();
      const Bytes stored = combination ? StoreOddCombination() : StoreOddProgram();
      const Bytes before = Current(combination);
      ASSERT_TRUE(Model().BeginPreview(1));
      if (picked) Model().SelectSound(SoundRef{kBank, kNumber});
      ASSERT_TRUE(Model().EndPreview(true));
      loop.RunUntilIdle();
      EXPECT_TRUE(Current(combination) == (picked ? Selected(stored, before, combination, false) : before));
      ExpectInStep("kept");
    }
  }
}

// A sound chosen on the panel while a preview runs ends it, and the model selects that sound: a
// preset bank named as the instrument named it.
TEST_F(CurrentSound, APanelSelectionDuringAPreviewIsTheSoundTheModelSelects) {
  LoadArp(true);
  ASSERT_TRUE(Model().BeginPreview(1));
  sim.ClearTranscript();
  sim.SelectOnPanel(121, 1, 9);  // g(1), list index 11
  AwaitCurrent(2, SoundRef{11, 9});
  EXPECT_TRUE(CurrentProgram() == Bytes(Model().GetProgramData(12, 9), Model().GetProgramData(12, 9) + img::kProgramSize));
  ExpectInStep("after the panel's selection");
  const std::vector<Bytes> sent = SentProgramChanges();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0][2], 121);
  EXPECT_EQ(sent[1][2], 1);
  EXPECT_EQ(sent[2][1], 9);
}

// ---- selections on the panel while a transfer runs ----

// A transfer sends banks in modes of its own and selects the current sounds itself; a sound
// chosen on the panel meanwhile, before or after those selections, in the image's mode or in the
// one the transfer had the instrument in, is current on both once the transfer has ended, and
// the transfer arrives whole.
struct PanelDuringTransferCase {
  const char* what;
  bool fileLoad;          // the parts a loaded file changed go out; else Transmit All
  int32_t imageMode;      // 0 or 2
  uint8_t fn, kind;       // the panel selects while the reply to this message waits
  int32_t instrumentMode;  // the mode the transfer has the instrument in then (0 or 2)
};
const PanelDuringTransferCase kPanelDuringTransferCases[] = {
    {"Transmit All in program mode, during the program banks", false, 2, 0x73, 0x0F, 2},
    {"Transmit All in program mode, after the current sounds", false, 2, 0x73, 0x12, 0},
    {"Transmit All in combination mode, after the current sounds", false, 0, 0x73, 0x12, 0},
    {"Transmit All in combination mode, during the program banks", false, 0, 0x73, 0x0F, 2},
    {"a loaded file's parts in program mode, during the drum kits", true, 2, 0x73, 0x12, 0},
};

class CurrentSoundPanelDuringTransfer : public CurrentSound,
                                        public ::testing::WithParamInterface<PanelDuringTransferCase> {
 protected:
  ~CurrentSoundPanelDuringTransfer() override { sim.SetTranscriptSink(nullptr); }
};

TEST_P(CurrentSoundPanelDuringTransfer, TheSoundChosenIsCurrentOnBothOnceItEnds) {
  const PanelDuringTransferCase& c = GetParam();
  SCOPED_TRACE(c.what);
  // Neither current sound is the one the panel chooses.
  for (const int32_t mode : {0, 2}) {
    ASSERT_EQ(Model().SetMode(mode), mode);
    Model().SelectSound(SoundRef{0, 1});
  }
  ASSERT_EQ(Model().SetMode(c.imageMode), c.imageMode);
  loop.RunUntilIdle();
  LoadArp(false);
  ExpectInStep("before the transfer");
  // What goes out: an edit of a program bank and of the drum kits.
  const auto edit = [&] {
    Model().GetImage()[img::ProgramOffset(1, 9) + 100] ^= 0x5A;
    Model().GetImage()[img::UserDrumKitOffset(50) + 900] ^= 0x5A;
  };
  edit();
  Bytes file;
  if (c.fileLoad) {
    // An all-data file holds the edits, the image before the load does not: the load sends them.
    ASSERT_TRUE(Q52730::datafile::SaveModel(Model().DataFiles(), file, 1, 0));
    edit();
  }
  const bool combination = c.instrumentMode == 0;
  const Bytes stored = Slice(combination ? img::CombinationOffset(kBank, kNumber) : img::ProgramOffset(kBank, kNumber),
                             combination ? img::kCombinationSize : img::kProgramSize);
  const Bytes before = Current(combination);
  std::atomic<bool> seen{false};
  sim.SetTranscriptSink([&](const plimb2sim::TranscriptEntry& e) {
    if (e.fromEditor && e.bytes.size() > 8 && e.bytes[6] == c.fn && e.bytes[7] == c.kind) seen = true;
  });
  sim.AddFault({Match::Function(c.fn, c.kind), Fault::Action::kDelay, 300, 1});
  std::thread panel([&] {
    if (Eventually([&] { return seen.load(); }, 60000)) sim.SelectOnPanel(0, kBank, kNumber);
  });
  bool ok = false;
  if (c.fileLoad) {
    std::string message;
    ok = Q52730::datafile::LoadModel(Model().DataFiles(), file.data(), file.size(), 0, Q52730::LoadOrigin::kFile,
                                     false, &message);
    EXPECT_TRUE(ok) << message;
  } else {
    LinkStatus status = 1;
    ok = Model().ExecuteCommand(Q52730::kCmdTransmitAll, 0, 0, 0, 0, &status);
    EXPECT_EQ(status, 0u);
  }
  panel.join();
  ASSERT_TRUE(seen) << "the transfer sent no such message";
  EXPECT_TRUE(ok);
  AwaitCurrent(c.instrumentMode, SoundRef{kBank, kNumber});
  EXPECT_EQ(Model().GetMode(), c.imageMode);
  EXPECT_EQ(sim.Mode(), c.imageMode) << "the instrument is not in the image's mode";
  EXPECT_TRUE(Slice(combination ? img::kCurrentCombinationOffset : img::kCurrentProgramOffset,
                    combination ? img::kCombinationSize : img::kProgramSize) ==
              Selected(stored, before, combination, false))
      << "the current sound is not the one chosen";
  ExpectInStep(c.what);
  EXPECT_TRUE(SimSlice(img::ProgramOffset(1, 0), img::kProgramBankSize) == Slice(img::ProgramOffset(1, 0), img::kProgramBankSize))
      << "the program bank did not arrive";
  EXPECT_TRUE(SimSlice(img::kDrumKitsOffset, img::kUserDrumKitCount * img::kDrumKitSize) ==
              Slice(img::kDrumKitsOffset, img::kUserDrumKitCount * img::kDrumKitSize))
      << "the drum kits did not arrive";
  EXPECT_TRUE(sim.Violations().empty()) << sim.Violations().front();
}

INSTANTIATE_TEST_SUITE_P(Transfers, CurrentSoundPanelDuringTransfer, ::testing::ValuesIn(kPanelDuringTransferCases),
                         [](const ::testing::TestParamInfo<PanelDuringTransferCase>& info) {
                           return "Case" + std::to_string(info.index);
                         });

// A mode the instrument announces while Transmit All runs, and a sound chosen in it on the panel
// then, are where both end: the transfer's own mode changes and its last one, to the image's
// mode, do not undo them on the instrument's side only.
TEST_F(CurrentSound, AModeAndSoundChosenDuringTransmitAllAreWhereBothEnd) {
  struct Case {
    int32_t imageMode, announced;
  };
  for (const Case c : {Case{2, 0}, Case{0, 2}}) {
    SCOPED_TRACE(testing::Message() << "image mode " << c.imageMode << ", mode " << c.announced << " announced");
    for (const int32_t mode : {0, 2}) {
      ASSERT_EQ(Model().SetMode(mode), mode);
      Model().SelectSound(SoundRef{0, 1});
    }
    ASSERT_EQ(Model().SetMode(c.imageMode), c.imageMode);
    loop.RunUntilIdle();
    std::atomic<bool> seen{false};
    sim.SetTranscriptSink([&](const plimb2sim::TranscriptEntry& e) {
      if (e.fromEditor && e.bytes.size() > 8 && e.bytes[6] == 0x73 && e.bytes[7] == 0x12) seen = true;
    });
    sim.AddFault({Match::Function(0x73, 0x12), Fault::Action::kDelay, 300, 1});  // the drum kits
    std::thread panel([&] {
      if (!Eventually([&] { return seen.load(); }, 60000)) return;
      sim.SendModeChange(static_cast<uint8_t>(c.announced));
      sim.SelectOnPanel(0, kBank, kNumber);
    });
    LinkStatus status = 1;
    EXPECT_TRUE(Model().ExecuteCommand(Q52730::kCmdTransmitAll, 0, 0, 0, 0, &status));
    panel.join();
    sim.SetTranscriptSink(nullptr);
    ASSERT_TRUE(seen);
    EXPECT_EQ(status, 0u);
    AwaitCurrent(c.announced, SoundRef{kBank, kNumber});
    EXPECT_EQ(Model().GetMode(), c.announced);
    EXPECT_EQ(sim.Mode(), c.announced) << "the instrument is not in the image's mode";
    ExpectInStep("after the transfer");
    EXPECT_TRUE(sim.Violations().empty()) << sim.Violations().front();
  }
}

// A sound chosen on the panel during the connect's warm-up, after the warm-up's own selection
// (while its last mode change waits), is current on both after the connect.
TEST_F(SynthFixture, APanelSelectionDuringTheWarmUpIsCurrentOnBothAfterTheConnect) {
  sim.WithMemory([](plimb2sim::SimMemory& m) { m.mode = 2; });
  std::atomic<int> modeTwo{0};
  sim.SetTranscriptSink([&](const plimb2sim::TranscriptEntry& e) {
    if (e.fromEditor && e.bytes.size() == 9 && e.bytes[6] == 0x4E && e.bytes[7] == 2) ++modeTwo;
  });
  // The warm-up goes to program mode twice: for its selection, and last, to the image's mode.
  sim.AddFault({Match::Function(0x4E, 2), Fault::Action::kDelay, 300, 2});
  std::thread panel([&] {
    if (Eventually([&] { return modeTwo.load() >= 2; }, 60000)) sim.SelectOnPanel(0, kBank, kNumber);
  });
  ASSERT_TRUE(Model().Connect(false, true));
  panel.join();
  sim.SetTranscriptSink(nullptr);
  ASSERT_EQ(modeTwo.load(), 2);
  ASSERT_EQ(Model().GetMode(), 2);
  EXPECT_TRUE(Eventually([&] {
    loop.RunUntilIdle();
    Model().ApplyReceived();
    const Q52730::SoundRef now = Model().GetCurrentSound(2);
    return now.bank == kBank && now.number == kNumber;
  }));
  const plimb2sim::SimMemory m = sim.Memory();
  EXPECT_EQ(m.mode, 2);
  EXPECT_TRUE(Slice(img::kCurrentProgramOffset, img::kProgramSize) == m.currentProgram)
      << "the instrument's current program differs";
  EXPECT_TRUE(Slice(img::kCurrentCombinationOffset, img::kCombinationSize) == m.currentCombination)
      << "the instrument's current combination differs";
  EXPECT_TRUE(sim.Violations().empty()) << sim.Violations().front();
}

// ---- library files ----

struct LibraryCase {
  const char* what;
  SoundRef program;  // the program record, its bank as list index
};
const LibraryCase kLibraryCases[] = {
    {"a user program naming odd references", {kBank, kNumber}},
    {"a GM program", {10, 7}},
    {"a g(1) program", {11, 9}},
};

class CurrentSoundLibrary : public CurrentSound, public ::testing::WithParamInterface<LibraryCase> {
 protected:
  // The records name the case's program and combination (kBank, kNumber), selected on both,
  // which then hold edits; the file is the image as a PCG file.
  Bytes PrepareFile() {
    const LibraryCase& c = GetParam();
    EXPECT_EQ(Model().SetMode(0), 0);
    StoreOddCombination();
    Model().SelectSound(SoundRef{kBank, kNumber});
    EXPECT_EQ(Model().SetMode(2), 2);
    if (c.program.bank == kBank) StoreOddProgram();
    Model().SelectSound(c.program);
    loop.RunUntilIdle();
    LoadArp(false);
    EditCurrentSounds();
    ExpectInStep("before the load");
    Bytes file;
    EXPECT_TRUE(Q52730::CPcgExporter(Model().GetImage()).Write(file, 23));
    return file;
  }
};

TEST_P(CurrentSoundLibrary, TheRecordsSoundsBecomeCurrentAsStoredOnBoth) {
  const LibraryCase& c = GetParam();
  SCOPED_TRACE(c.what);
  const Bytes file = PrepareFile();
  const int32_t bank = c.program.bank < 10 ? c.program.bank : c.program.bank + 1;
  const uint8_t* named = Model().GetProgramData(bank, c.program.number);
  ASSERT_NE(named, nullptr);
  const Bytes program(named, named + img::kProgramSize);
  const Bytes combination = Slice(img::CombinationOffset(kBank, kNumber), img::kCombinationSize);
  std::string message;
  ASSERT_TRUE(Q52730::datafile::LoadModel(Model().DataFiles(), file.data(), file.size(), 0, Q52730::LoadOrigin::kFile,
                                          false, &message))
      << message;
  loop.RunUntilIdle();
  EXPECT_EQ(Model().GetCurrentSound(2).bank, c.program.bank);
  EXPECT_TRUE(CurrentProgram() == program) << "the current program is not the record's";
  EXPECT_TRUE(CurrentCombination() == combination) << "the current combination is not the record's";
  ExpectInStep("after the load");
  EXPECT_TRUE(sim.Violations().empty()) << sim.Violations().front();
}

INSTANTIATE_TEST_SUITE_P(Loads, CurrentSoundLibrary, ::testing::ValuesIn(kLibraryCases),
                         [](const ::testing::TestParamInfo<LibraryCase>& info) { return "Case" + std::to_string(info.index); });

// A current program the instrument refuses to take fails the load and leaves the image as it was.
TEST_F(CurrentSound, ARefusedCurrentProgramOfALibraryFileChangesNothing) {
  StoreOddProgram();
  Model().SelectSound(SoundRef{kBank, kNumber});
  loop.RunUntilIdle();
  EditCurrentSounds();
  Bytes file;
  ASSERT_TRUE(Q52730::CPcgExporter(Model().GetImage()).Write(file, 23));
  const Bytes image = Slice(0, img::kImageSize);
  sim.AddFault({Match::Function(0x75, 0), Fault::Action::kStatus, 0x02});  // write protected
  EXPECT_FALSE(Q52730::datafile::LoadModel(Model().DataFiles(), file.data(), file.size(), 0, Q52730::LoadOrigin::kFile,
                                           false));
  EXPECT_TRUE(Slice(0, img::kImageSize) == image) << "the image changed";
}


// ---- the auto-load file ----

// An auto-loaded file makes program and combination A-000 current as it holds them; the connect
// selects them on the instrument, which then holds the same.
TEST_F(SynthFixture, AnAutoLoadedFilesFirstSoundsAreCurrentAsStoredOnBoth) {
  uint8_t* image = Model().GetImage();
  Bytes program(image + img::ProgramOffset(0, 0), image + img::ProgramOffset(0, 0) + img::kProgramSize);
  Bytes combination(image + img::CombinationOffset(0, 0), image + img::CombinationOffset(0, 0) + img::kCombinationSize);
  // Both name program A-001, which is no drum program of the DRUM/SFX category; A-002 is one.
  image[img::ProgramOffset(0, 1) + img::kProgramOscModeByte] = 0;
  image[img::ProgramOffset(0, 1) + img::kProgramCategoryByte] = 0;
  image[img::ProgramOffset(0, 2) + img::kProgramOscModeByte] = 2;
  image[img::ProgramOffset(0, 2) + img::kProgramCategoryByte] = 10;
  program[kDrumProgramBank] = 0, program[kDrumProgramNumber] = 1;
  program[kDrumSfxBank] = 0, program[kDrumSfxNumber] = 1;
  combination[kCombiDrumBank] = 0, combination[kCombiDrumNumber] = 1;
  combination[kOwnDrums] &= ~0x20;
  std::copy(program.begin(), program.end(), image + img::ProgramOffset(0, 0));
  std::copy(combination.begin(), combination.end(), image + img::CombinationOffset(0, 0));
  const Bytes others = Slice(img::ProgramOffset(0, 1), 2 * img::kProgramSize);
  sim.WithMemory([&](plimb2sim::SimMemory& m) {
    std::copy(program.begin(), program.end(), m.Program(0, 0).begin());
    std::copy(others.begin(), others.end(), m.Program(0, 1).begin());
    std::copy(combination.begin(), combination.end(), m.Combination(0, 0).begin());
    m.global[4] |= 0x18;  // the selections load the tempo too
  });
  const std::string file = config.Path() + "/start.PMB2all";
  ASSERT_TRUE(Q52730::datafile::SaveModelToFile(Model().DataFiles(), file, 1, 0));
  SetSetup(SetupId(kSetupAllSw), 0);
  SetSetup(SetupId(kSetupAutoLoadData), 1);
  SetSetupText(SetupId(kSetupAutoLoadFileName), file.c_str());
  ASSERT_TRUE(Model().SetupSection().SavePreferences());
  model.reset();

  EXPECT_TRUE(Slice(img::kCurrentProgramOffset, img::kProgramSize) == program);
  EXPECT_TRUE(Slice(img::kCurrentCombinationOffset, img::kCombinationSize) == combination);
  ASSERT_TRUE(Model().Connect(false, false));
  loop.RunUntilIdle();
  const plimb2sim::SimMemory m = sim.Memory();
  EXPECT_TRUE(m.currentProgram == program) << "the instrument's current program differs";
  EXPECT_TRUE(m.currentCombination == combination) << "the instrument's current combination differs";
  EXPECT_TRUE(Slice(img::kCurrentProgramOffset, img::kProgramSize) == program);
  EXPECT_TRUE(Slice(img::kCurrentCombinationOffset, img::kCombinationSize) == combination);
}

}  // namespace
}  // namespace synthtest
