// The utilities over records the editor never had (left out of the sync, or a sync cancelled at
// its first question): each receives what it reads or keeps of them first, so the instrument and
// what the editor holds end as they end for an editor that received everything. A receive that
// fails refuses the utility: nothing changes, nothing goes out, and the musician is told why.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "link/synth/ImageOrigins.h"
#include "tests/synth/SynthFixture.h"
#include "toolkit/GsvMessageBox.h"

namespace synthtest {
namespace {

using namespace Q52730;
using plimb2sim::Fault;
using plimb2sim::Match;

// What the connect's sync leaves out.
struct LeftOut {
  uint32_t programBanks = 0;        // bit b: program bank b
  bool programs = false;            // every program bank and the current program
  uint32_t combinationBanks = 0;    // bit b: combination bank b
  bool combinations = false;        // every combination bank and the current combination
  bool songs = false;               // the songs and the current multi
  bool kits = false;
  bool patterns = false;
  bool cancelled = false;           // the sync refused at its first request (the global data) and cancelled
};

// Makes song from the instrument's song 0, renamed: a song that exists beside the current one.
void AddSong(plimb2sim::SimMemory& m, size_t song) {
  m.multis[song] = m.multis[0];
  std::memcpy(m.multis[song].data.data(), "Their Other Song        ", 24);
  m.multis[song].data[40] ^= 0x5A;
}

// Sets a program's tempo, so that its arpeggiator is there to copy.
void SetTempo(plimb2sim::SimMemory& m, size_t bank, size_t number) {
  auto program = m.Program(bank, number);
  program[1236] = 0x10;
  program[1237] = 0x27;
}

class NeverHadUtilities : public SynthFixture {
 public:
  struct Case {
    const char* name;
    LeftOut leftOut;
    int32_t mode;  // the mode the utility runs in
    int32_t command, a1, a2, a3, a4;
    ImageSlice target;  // the record the utility changes (with targetIndex)
    int32_t targetIndex;
    std::function<void(plimb2sim::SimMemory&)> instrument;  // what the instrument holds besides its fill
    std::function<void(NeverHadUtilities&)> select;          // the selections the utility works on
  };
  struct Outcome {
    bool ok = false;
    LinkStatus status = 0;
    Bytes instrument;  // the instrument's memory after
    Bytes image;       // the model's image after
    Bytes imageBefore;
    Bytes instrumentBefore;
    std::vector<bool> held;  // per record: the editor holds it whole after
    std::string note, told;
  };

  // A new model beside a new instrument, connected with the sync leaving out what leftOut says.
  void Connect(const Case& c, const LeftOut& leftOut) {
    model.reset();
    sim.ClearFaults();
    sim.WithMemory([&](plimb2sim::SimMemory& m) {
      m = FilledMemory();
      if (c.instrument) c.instrument(m);
    });
    SetSetup(SetupId(kSetupAllSw), 0);
    SetSetup(SetupId(kSetupProgSw), !leftOut.programs);
    for (int32_t b = 0; b < 10; ++b) SetSetup(SetupProgBankId(b), !((leftOut.programBanks >> b) & 1));
    SetSetup(SetupId(kSetupCombiSw), !leftOut.combinations);
    for (int32_t b = 0; b < 7; ++b) SetSetup(SetupCombiBankId(b), !((leftOut.combinationBanks >> b) & 1));
    SetSetup(SetupId(kSetupMultiSw), !leftOut.songs);
    SetSetup(SetupId(kSetupDrumkitSw), !leftOut.kits);
    SetSetup(SetupId(kSetupArpPatSw), !leftOut.patterns);
    SetSetup(SetupId(kSetupFavoriteSw), 1);
    {
      gsv::MessageBoxScript script;
      if (leftOut.cancelled) {
        sim.AddFault({Match::Function(0x72, 0x03), Fault::Action::kStatus, 0x01, -1});
        script.Press("Cancel");
      }
      ASSERT_TRUE(Model().Connect(false, true));
      ASSERT_EQ(script.pending(), 0u) << "the sync asked no question";
      sim.ClearFaults();
    }
    ASSERT_TRUE(Model().IsConnected());
    loop.RunUntilIdle();
    Model().ApplyReceived();
    if (Model().GetMode() != c.mode) Model().SetMode(c.mode);
    loop.RunUntilIdle();
    Model().ApplyReceived();
    ASSERT_EQ(Model().GetMode(), c.mode);
    if (c.select) c.select(*this);
    loop.RunUntilIdle();
    Model().ApplyReceived();
  }

  // The utility, run once the sync left out what leftOut says, with fault armed when given.
  Outcome Run(const Case& c, const LeftOut& leftOut, const Fault* fault = nullptr) {
    Outcome out;
    Connect(c, leftOut);
    if (HasFatalFailure()) return out;
    out.imageBefore = Slice(0, img::kImageSize);
    out.instrumentBefore = sim.Memory().ToImage();
    if (fault) sim.AddFault(*fault);
    sim.ClearTranscript();
    testing::internal::CaptureStderr();
    out.status = 0x12345678;
    out.ok = Model().ExecuteCommand(c.command, c.a1, c.a2, c.a3, c.a4, &out.status);
    out.told = testing::internal::GetCapturedStderr();
    loop.RunUntilIdle();
    Model().ApplyReceived();
    out.note = Model().GetCommandNote();
    out.instrument = sim.Memory().ToImage();
    out.image = Slice(0, img::kImageSize);
    out.held.resize(static_cast<size_t>(kRecordCount));
    for (int32_t n = 0; n < kRecordCount; ++n)
      out.held[static_cast<size_t>(n)] = IsHeld(Model().OriginOf(ImageRecord(n)));
    return out;
  }

  Bytes RecordBytes(const Bytes& image, ImageRecord record) {
    const SliceRange r = RangeOf(record);
    return Bytes(image.begin() + r.offset, image.begin() + r.offset + r.size);
  }

  IGlobalArraySection* Kits() { return dynamic_cast<IGlobalArraySection*>(Model().Sections().drumKit->Section()); }
  IGlobalArraySection* Patterns() {
    return dynamic_cast<IGlobalArraySection*>(Model().Sections().arpPattern->Section());
  }
  void SelectKit(int32_t kit) {
    ASSERT_NE(Kits(), nullptr);
    Kits()->Select(kit, 0);
  }
  void SelectPattern(int32_t pattern, int32_t step) {
    ASSERT_NE(Patterns(), nullptr);
    Patterns()->Select(pattern, 0);
    Model().Sections().arpPattern->SetCurrentStep(step);
  }
};

const auto kKit44 = [](NeverHadUtilities& t) { t.SelectKit(44); };
const auto kPattern1000 = [](NeverHadUtilities& t) { t.SelectPattern(1000, 5); };

constexpr int32_t kBankD = 3;
constexpr uint32_t kLeaveD = 1u << kBankD;

// Every kind of utility, each over a record the editor never had: the source, or the target it
// keeps bytes of.
const std::vector<NeverHadUtilities::Case>& Cases() {
  using C = NeverHadUtilities::Case;
  static const std::vector<C> cases = {
      // The current program's utilities.
      {"Copy Oscillator from D-010 of a bank never synced", {.programBanks = kLeaveD}, 2, kCmdCopyOscillator, kBankD, 10,
       0, 0, kSliceCurrentProgram, 0, nullptr, nullptr},
      {"Swap Oscillators of a current program never had", {.programs = true}, 2, kCmdSwapOscillators, 0, 0, 0, 0,
       kSliceCurrentProgram, 0,
       [](plimb2sim::SimMemory& m) { m.Program(0, 0)[1288] = static_cast<uint8_t>((m.Program(0, 0)[1288] & 0xF8) | 1); },
       nullptr},
      {"Swap LFOs of OSC1 after a cancelled sync", {.cancelled = true}, 2, kCmdSwapLFOsOfOSC1, 0, 0, 0, 0,
       kSliceCurrentProgram, 0, nullptr, nullptr},
      {"Swap LFOs of OSC2 of a current program never had", {.programs = true}, 2, kCmdSwapLFOsOfOSC2, 0, 0, 0, 0,
       kSliceCurrentProgram, 0, nullptr, nullptr},
      {"Copy EG from D-007 of a bank never synced", {.programBanks = kLeaveD}, 2, kCmdCopyEG, kBankD, 7, 2, 0,
       kSliceCurrentProgram, 0, nullptr, nullptr},
      {"Copy LFO from D-007 into a current program never had", {.programs = true}, 2, kCmdCopyLFO, kBankD, 7, 2, 1,
       kSliceCurrentProgram, 0, nullptr, nullptr},
      {"Copy Arpeggiator from D-001 of a bank never synced", {.programBanks = kLeaveD}, 2, kCmdCopyArpeggiator, 0,
       kBankD, 1, 0, kSliceCurrentProgram, 0, [](plimb2sim::SimMemory& m) { SetTempo(m, kBankD, 1); }, nullptr},
      {"Copy Drum Track from combination C-005 never had", {.combinationBanks = 1u << 2}, 2, kCmdCopyDrumTrack, 1, 2, 5,
       0, kSliceCurrentProgram, 0, nullptr, nullptr},
      {"Copy Insert Effect from a song never had", {.songs = true}, 2, kCmdCopyInsertEffect, 2, 0, 5, 0,
       kSliceCurrentProgram, 0, [](plimb2sim::SimMemory& m) { AddSong(m, 5); }, nullptr},
      {"Copy MFX from D-011 of a bank never synced", {.programBanks = kLeaveD}, 2, kCmdCopyMasterEffect, 0, kBankD, 11,
       0, kSliceCurrentProgram, 0, nullptr, nullptr},
      {"Copy Step Seq from combination C-008 never had", {.combinationBanks = 1u << 2}, 2, kCmdCopyStepSequencer, 1, 2,
       8, 0, kSliceCurrentProgram, 0, nullptr, nullptr},
      // The current combination's and the current multi's.
      {"Swap Insert Effects of a current combination never had", {.combinations = true}, 0, kCmdSwapInsertEffects, 3, 4,
       0, 0, kSliceCurrentCombination, 0, nullptr, nullptr},
      {"Swap MFX of a current multi never had", {.songs = true}, 4, kCmdSwapMasterEffects, 0, 0, 0, 0,
       kSliceCurrentMulti, 0, nullptr, nullptr},
      {"Copy From Program D-009 into a current combination never had", {.programBanks = kLeaveD, .combinations = true},
       0, kCmdCopyFromProgram, kBankD << 8 | 9, 0x0F, 9 << 8 | 2, 0x0101, kSliceCurrentCombination, 0, nullptr, nullptr},
      {"Copy From Combination into a song's multi never had", {.songs = true}, 4, kCmdCopyFromCombination, 0, 5, 3, 0,
       kSliceCurrentMulti, 0, nullptr, nullptr},
      {"Copy From Song of a song never had", {.songs = true}, 4, kCmdCopyFromSong, 5, 0, 0, 0, kSliceCurrentMulti, 0,
       [](plimb2sim::SimMemory& m) { AddSong(m, 5); }, nullptr},
      {"GM Initialize of a song never had", {.songs = true}, 4, kCmdGMInitialize, 0, 0, 0, 0, kSliceCurrentMulti, 0,
       nullptr, nullptr},
      // The global data's.
      {"Copy Scale after a cancelled sync", {.cancelled = true}, 2, kCmdCopyScale, 4, 0, 2, 0, kSliceGlobal, 0, nullptr,
       nullptr},
      {"Reset Controller MIDI Assign after a cancelled sync", {.cancelled = true}, 2, kCmdResetControllerAssign, 0, 0, 0,
       0, kSliceGlobal, 0, nullptr, nullptr},
      // The drum kits'.
      {"Copy Drum Kit 3 to 44 never synced", {.kits = true}, 2, kCmdCopyDrumKit, 3, 0, 0, 0, kSliceDrumKits, 44, nullptr,
       kKit44},
      {"Initialize Drum Kit 50 never synced", {.kits = true}, 2, kCmdInitializeDrumKits, 50, 0, 0, 0, kSliceDrumKits, 50,
       nullptr, kKit44},
      {"Copy Key Setup on kit 44 never synced", {.kits = true}, 2, kCmdCopyKeySetup, 10, 20, 60, 0, kSliceDrumKits, 44,
       nullptr, kKit44},
      {"Swap Key Setup on kit 44 never synced", {.kits = true}, 2, kCmdSwapKeySetup, 36, 38, 0, 0, kSliceDrumKits, 44,
       nullptr, kKit44},
      // The arpeggio patterns'.
      {"Copy Pattern 7 to 1000 never synced", {.patterns = true}, 2, kCmdCopyArpPattern, 7, 0, 0, 0, kSliceArpPatterns,
       1000 - 5, nullptr, kPattern1000},
      {"Initialize Arpeggio Pattern 1100 never synced", {.patterns = true}, 2, kCmdInitializeArpPatterns, 1100, 0, 0, 0,
       kSliceArpPatterns, 1100 - 5, nullptr, kPattern1000},
      {"Initialize Steps of pattern 1000 never synced", {.patterns = true}, 2, kCmdInitializeSteps, 1, 0, 0, 0,
       kSliceArpPatterns, 1000 - 5, nullptr, kPattern1000},
      {"Copy Steps of pattern 1000 never synced", {.patterns = true}, 2, kCmdCopySteps, 0, 3, 20, 0, kSliceArpPatterns,
       1000 - 5, nullptr, kPattern1000},
      {"Delete Step of pattern 1000 never synced", {.patterns = true}, 2, kCmdDeleteStep, 1000, 0, 0, 0,
       kSliceArpPatterns, 1000 - 5, nullptr, kPattern1000},
      {"Insert Step into pattern 1000 never synced", {.patterns = true}, 2, kCmdInsertStep, 1000, 0, 0, 0,
       kSliceArpPatterns, 1000 - 5, nullptr, kPattern1000},
      {"Rotate Steps of pattern 1000 never synced", {.patterns = true}, 2, kCmdRotateSteps, 1, 0, 0, 0,
       kSliceArpPatterns, 1000 - 5, nullptr, kPattern1000},
  };
  return cases;
}

// Each utility ends as it ends for an editor that received everything: the instrument's memory,
// the record it changed, and every record the editor holds whole.
TEST_F(NeverHadUtilities, AUtilityOverARecordNeverHadWorksOnTheInstrumentsOwn) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Outcome everything = Run(c, LeftOut{});
    if (HasFatalFailure()) return;
    const ImageRecord target = RecordOf(c.target, c.targetIndex);
    if (!everything.ok || RecordBytes(everything.image, target) == RecordBytes(everything.imageBefore, target)) {
      ADD_FAILURE() << "with everything received, the utility fails or changes nothing of its record";
      continue;
    }

    const Outcome partial = Run(c, c.leftOut);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(partial.ok) << partial.note << partial.told;
    EXPECT_TRUE(partial.instrument == everything.instrument) << "the instrument did not end as the utility leaves it";
    EXPECT_TRUE(partial.held[static_cast<size_t>(target.Number())]) << "the record is not held whole";
    EXPECT_TRUE(RecordBytes(partial.image, target) == RecordBytes(everything.image, target))
        << "the record is not what the utility makes of the instrument's";
    int32_t differ = 0, first = -1;
    for (int32_t n = 0; n < kRecordCount; ++n) {
      const ImageRecord r(n);
      if (!partial.held[static_cast<size_t>(n)] || RecordBytes(partial.image, r) == RecordBytes(everything.image, r))
        continue;
      ++differ;
      if (first < 0) first = n;
    }
    EXPECT_EQ(differ, 0) << "records held whole that differ from the instrument's, the first " << first;
    EXPECT_TRUE(sim.Violations().empty());
  }
}

// A receive that the instrument refuses refuses the utility: the image and the instrument stay as
// they were, and the status and the command's note say why.
TEST_F(NeverHadUtilities, AUtilityWhoseReceiveFailsChangesNothingAndSaysWhy) {
  struct Refusal {
    size_t utility;  // a row of Cases()
    Match request;   // the receive the instrument refuses
    const char* record;
  };
  const auto row = [](const char* name) {
    for (size_t i = 0; i < Cases().size(); ++i)
      if (std::string(Cases()[i].name) == name) return i;
    ADD_FAILURE() << "no case " << name;
    return size_t{0};
  };
  const Refusal refusals[] = {
      {row("Swap Key Setup on kit 44 never synced"), Match::Function(0x72, 0x04), "drum kit 44"},
      {row("Copy Drum Kit 3 to 44 never synced"), Match::Function(0x72, 0x04), "drum kit 3"},
      {row("Insert Step into pattern 1000 never synced"), Match::Function(0x72, 0x16), "arpeggio pattern 1000"},
      {row("Copy Oscillator from D-010 of a bank never synced"), Match::Function(0x72, 0x00), "program D-010"},
      {row("Swap LFOs of OSC1 after a cancelled sync"), Match::Function(0x74, 0x00), "the current program"},
      {row("Copy From Combination into a song's multi never had"), Match::Function(0x74, 0x02), "the current multi"},
      {row("Copy From Song of a song never had"), Match::Function(0x72, 0x02), "song 005"},
      {row("Copy Scale after a cancelled sync"), Match::Function(0x72, 0x03), "the global data"},
  };
  for (const Refusal& r : refusals) {
    const Case& c = Cases()[r.utility];
    SCOPED_TRACE(c.name);
    const Fault fault{r.request, Fault::Action::kStatus, 0x01, 1};
    const Outcome out = Run(c, c.leftOut, &fault);
    if (HasFatalFailure()) return;
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.status, linkstatus::kDeviceStatusBase | 0x01);
    EXPECT_TRUE(out.instrument == out.instrumentBefore) << "the instrument changed";
    // What changed in the image is only what came whole from the instrument before the refusal.
    for (int32_t n = 0; n < kRecordCount; ++n) {
      const ImageRecord record(n);
      if (RecordBytes(out.image, record) == RecordBytes(out.imageBefore, record)) continue;
      EXPECT_EQ(Model().OriginOf(record), RecordOrigin::kInstrument) << "record " << n << " changed";
      EXPECT_TRUE(RecordBytes(out.image, record) == RecordBytes(out.instrument, record))
          << "record " << n << " is not the instrument's";
    }
    const SliceRange rest = {img::kCurrentSoundRecordsOffset, img::kImageSize - img::kCurrentSoundRecordsOffset};
    EXPECT_TRUE(Bytes(out.image.begin() + rest.offset, out.image.end()) ==
                Bytes(out.imageBefore.begin() + rest.offset, out.imageBefore.end()))
        << "the current-sound records or the mode changed";
    const std::string why = "Nothing was changed: the editor never had " + std::string(r.record) +
                            " and could not receive it from the instrument. The instrument answered with status 01h.";
    EXPECT_EQ(out.note, why) << out.told;
  }
}

}  // namespace
}  // namespace synthtest
