// A record the image writes as a copy of another, the way the instrument copies it too (a program
// change copies the stored sound into the current one, a song select the song into the current
// multi and the current multi into the song before, a Write the current sound into a slot), comes
// from where its source came from: the current sound after a selection of a sound the project
// never had is none of the project's either, and no restore or Write sends it to the instrument.
// Where the copy keeps bytes of the record before that differ (the tempo and arpeggiator bytes a
// selection keeps), the record holds both.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "link/synth/ImageOrigins.h"
#include "link/synth/ImageTemplates.h"
#include "model/ParamRow.h"
#include "model/SetupTable.h"
#include "tests/plugin/WaitingChunkFixture.h"

namespace synthtest {
namespace {

using Q52730::ImageRecord;
using Q52730::RecordOf;
using Q52730::RecordOrigin;
using Q52730::SoundRef;

constexpr int32_t kBankB = 1, kBankD = 3, kNumber = 5, kSlot = 10;
constexpr size_t kMultiTempoByte = 1236;
constexpr int32_t kFlagWrite = 4;
constexpr size_t kTempoByte = 1236;

const char* NameOf(RecordOrigin origin) {
  switch (origin) {
    case RecordOrigin::kInitial: return "initial";
    case RecordOrigin::kInstrument: return "instrument";
    case RecordOrigin::kFile: return "file";
    case RecordOrigin::kChunk: return "chunk";
    case RecordOrigin::kEdit: return "edit";
    case RecordOrigin::kPartEdit: return "edited in part";
  }
  return "?";
}

const ImageRecord kCurrentProgram = RecordOf(Q52730::kSliceCurrentProgram, 0);
const ImageRecord kCurrentCombination = RecordOf(Q52730::kSliceCurrentCombination, 0);
const ImageRecord kCurrentMulti = RecordOf(Q52730::kSliceCurrentMulti, 0);
ImageRecord Song(int32_t song) { return RecordOf(Q52730::kSliceMultiBank, song); }
ImageRecord Program(int32_t bank, int32_t number) {
  return RecordOf(static_cast<Q52730::ImageSlice>(Q52730::kSliceProgramBank + bank), number);
}
ImageRecord Combination(int32_t bank, int32_t number) {
  return RecordOf(static_cast<Q52730::ImageSlice>(Q52730::kSliceCombinationBank + bank), number);
}

Bytes Part(const uint8_t* bytes, int32_t size) { return Bytes(bytes, bytes + size); }

class CopiedRecordsTest : public WaitingChunkFixture {
 protected:
  // The instrument as filled, for each case afresh.
  void FreshInstrument() {
    sim.WithMemory([](plimb2sim::SimMemory& memory) { memory = FilledMemory(); });
    sim.ClearFaults();
  }
  // A new instance beside the instrument in mode, its sync leaving out bank D of programs and
  // combinations (and the songs, when songs is false), settled.
  CRemoteSynthImpl& ConnectedWithout(uint8_t mode, bool songs = true) {
    sim.WithMemory([mode](plimb2sim::SimMemory& m) { m.mode = mode; });
    CRemoteSynthImpl& m = Open();
    const auto set = [&](int32_t id, int32_t value) { m.SetupSection().SetValueEx(id, value, kSetNotify | kSetForce, 0); };
    set(SetupId(kSetupAllSw), 0);
    set(SetupProgBankId(kBankD), 0);
    set(SetupCombiBankId(kBankD), 0);
    if (!songs) set(SetupId(kSetupMultiSw), 0);
    Settle(m);
    if (m.GetLinkMode() != mode) m.SetMode(mode);
    EXPECT_EQ(m.GetLinkMode(), mode);
    return m;
  }
  // "Load ARP when changing" for programs and combinations, on both.
  void LoadArp(CRemoteSynthImpl& m, bool on) {
    uint8_t& byte = m.GetImage()[img::kGlobalOffset + 4];
    byte = static_cast<uint8_t>(on ? byte | 0x18 : byte & ~0x18);
    const uint8_t value = byte;
    sim.WithMemory([&](plimb2sim::SimMemory& memory) { memory.global[4] = value; });
  }
  void AwaitCurrent(CRemoteSynthImpl& m, int32_t mode, SoundRef sound) {
    EXPECT_TRUE(Eventually([&] {
      loop.RunUntilIdle();
      m.ApplyReceived();
      const SoundRef now = m.GetCurrentSound(mode);
      return now.bank == sound.bank && now.number == sound.number && !m.IsPreviewActive();
    }));
    loop.RunUntilIdle();
  }
  // The project restored into a new instance beside the instrument, connected and settled.
  CRemoteSynthImpl& Restore(const Bytes& project) {
    CRemoteSynthImpl& m = Open();
    EXPECT_EQ(SetChunk(project, false), 1);
    Settle(m);
    return m;
  }
};

// ---- the rule ----

// A copy takes its source's origin; where it kept bytes of its own that differ, the two meet.
TEST(CopiedOriginTest, ACopyTakesItsSourcesOriginAndMeetsItsOwnWhereItKeptBytes) {
  using O = RecordOrigin;
  struct Case {
    const char* what;
    O source, own;
    bool kept;
    O expected;
  };
  const Case cases[] = {
      {"an initial source over the instrument's", O::kInitial, O::kInstrument, false, O::kInitial},
      {"the instrument's over an edit", O::kInstrument, O::kEdit, false, O::kInstrument},
      {"an edit over the instrument's", O::kEdit, O::kInstrument, false, O::kEdit},
      {"a file's over an initial record", O::kFile, O::kInitial, false, O::kFile},
      {"a chunk's over an edit", O::kChunk, O::kEdit, false, O::kChunk},
      {"the instrument's keeping the instrument's bytes", O::kInstrument, O::kInstrument, true, O::kInstrument},
      {"a file's keeping a file's bytes", O::kFile, O::kFile, true, O::kFile},
      {"the instrument's keeping an edit's bytes", O::kInstrument, O::kEdit, true, O::kEdit},
      {"a file's keeping the instrument's bytes", O::kFile, O::kInstrument, true, O::kEdit},
      {"a chunk's keeping a file's bytes", O::kChunk, O::kFile, true, O::kEdit},
      {"an initial source keeping an edit's bytes", O::kInitial, O::kEdit, true, O::kInitial},
      {"the instrument's keeping initial bytes", O::kInstrument, O::kInitial, true, O::kInitial},
      {"one held in part over the instrument's", O::kPartEdit, O::kInstrument, false, O::kPartEdit},
      {"the instrument's over one held in part", O::kInstrument, O::kPartEdit, false, O::kInstrument},
      {"one held in part keeping the instrument's bytes", O::kPartEdit, O::kInstrument, true, O::kPartEdit},
      {"the instrument's keeping bytes held in part", O::kInstrument, O::kPartEdit, true, O::kPartEdit},
      {"one held in part keeping initial bytes", O::kPartEdit, O::kInitial, true, O::kInitial},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NameOf(Q52730::CopiedOrigin(c.source, c.own, c.kept)), std::string(NameOf(c.expected))) << c.what;
}

// ---- selections ----

enum class Path { kPanel, kEditor, kKeptPreview };
enum class Source { kLeftOut, kSynced, kEdited, kPreset };
enum class Before { kAsReceived, kTempoEdited };

struct SelectionCase {
  const char* what;
  bool combination;
  Path path;
  Source source;
  Before before;
  bool loadArp;
  RecordOrigin expected;
};

const SelectionCase kSelectionCases[] = {
    {"a program the sync left out, on the panel", false, Path::kPanel, Source::kLeftOut, Before::kAsReceived, false,
     RecordOrigin::kInitial},
    {"a program the sync left out, from the editor", false, Path::kEditor, Source::kLeftOut, Before::kAsReceived,
     false, RecordOrigin::kInitial},
    {"a program the sync left out, kept from a preview", false, Path::kKeptPreview, Source::kLeftOut,
     Before::kAsReceived, false, RecordOrigin::kInitial},
    {"a program the sync left out, on the panel, loading ARP", false, Path::kPanel, Source::kLeftOut,
     Before::kAsReceived, true, RecordOrigin::kInitial},
    {"a program the sync left out after an edit of the tempo", false, Path::kPanel, Source::kLeftOut,
     Before::kTempoEdited, false, RecordOrigin::kInitial},
    {"a combination the sync left out, on the panel", true, Path::kPanel, Source::kLeftOut, Before::kAsReceived, false,
     RecordOrigin::kInitial},
    {"a combination the sync left out, from the editor", true, Path::kEditor, Source::kLeftOut, Before::kAsReceived,
     false, RecordOrigin::kInitial},
    {"a combination the sync left out, kept from a preview", true, Path::kKeptPreview, Source::kLeftOut,
     Before::kAsReceived, false, RecordOrigin::kInitial},
    {"a program received, on the panel", false, Path::kPanel, Source::kSynced, Before::kAsReceived, false,
     RecordOrigin::kInstrument},
    {"a combination received, from the editor", true, Path::kEditor, Source::kSynced, Before::kAsReceived, false,
     RecordOrigin::kInstrument},
    {"a preset program, on the panel", false, Path::kPanel, Source::kPreset, Before::kAsReceived, false,
     RecordOrigin::kInstrument},
    {"a program edited in the editor, from the editor", false, Path::kEditor, Source::kEdited, Before::kAsReceived,
     false, RecordOrigin::kEdit},
    {"a combination edited in the editor, on the panel", true, Path::kPanel, Source::kEdited, Before::kAsReceived,
     false, RecordOrigin::kEdit},
    {"a program received after an edit of the tempo, which it keeps", false, Path::kPanel, Source::kSynced,
     Before::kTempoEdited, false, RecordOrigin::kEdit},
    {"a program received after an edit of the tempo, loading ARP", false, Path::kPanel, Source::kSynced,
     Before::kTempoEdited, true, RecordOrigin::kInstrument},
    {"a combination received after an edit of the tempo, which it keeps", true, Path::kEditor, Source::kSynced,
     Before::kTempoEdited, false, RecordOrigin::kEdit},
};

// The current sound after a selection has the origin of the sound selected; a restore of the
// project sends it to the instrument only when the project had it.
TEST_F(CopiedRecordsTest, TheCurrentSoundAfterASelectionComesFromWhereTheSoundSelectedCameFrom) {
  for (const SelectionCase& c : kSelectionCases) {
    SCOPED_TRACE(c.what);
    FreshInstrument();
    const int32_t mode = c.combination ? 0 : 2;
    CRemoteSynthImpl& m = ConnectedWithout(static_cast<uint8_t>(mode));
    LoadArp(m, c.loadArp);
    const ImageRecord current = c.combination ? kCurrentCombination : kCurrentProgram;
    const int32_t currentAt = c.combination ? img::kCurrentCombinationOffset : img::kCurrentProgramOffset;
    const int32_t size = c.combination ? img::kCombinationSize : img::kProgramSize;
    if (c.before == Before::kTempoEdited) {
      // An edit of the tempo the instrument took (edits go out at once).
      m.GetImage()[currentAt + kTempoByte] ^= 0x11;
      const Bytes edited = Part(m.GetImage() + currentAt, size);
      sim.WithMemory([&](plimb2sim::SimMemory& memory) {
        (c.combination ? memory.currentCombination : memory.currentProgram) = edited;
      });
    }
    ASSERT_EQ(m.OriginOf(current), c.before == Before::kTempoEdited ? RecordOrigin::kEdit : RecordOrigin::kInstrument);
    const int32_t bank = c.source == Source::kLeftOut ? kBankD : kBankB;
    const SoundRef sound = c.source == Source::kPreset ? SoundRef{11, kNumber}
                                                       : SoundRef{static_cast<uint8_t>(bank), kNumber};
    if (c.source == Source::kEdited) {
      const int32_t at = c.combination ? img::CombinationOffset(bank, kNumber) : img::ProgramOffset(bank, kNumber);
      std::memcpy(m.GetImage() + at, "Edited in the editor    ", 24);
      ASSERT_EQ(m.OriginOf(c.combination ? Combination(bank, kNumber) : Program(bank, kNumber)), RecordOrigin::kEdit);
    }
    switch (c.path) {
      case Path::kPanel:
        if (c.source == Source::kPreset)
          sim.SelectOnPanel(121, 1, kNumber);  // g(1), list index 11
        else
          sim.SelectOnPanel(0, static_cast<uint8_t>(bank), kNumber);
        break;
      case Path::kEditor: m.SelectSound(sound); break;
      case Path::kKeptPreview:
        ASSERT_TRUE(m.BeginPreview(1));
        m.SelectSound(sound);
        ASSERT_TRUE(m.EndPreview(true));
        break;
    }
    AwaitCurrent(m, mode, sound);
    EXPECT_EQ(NameOf(m.OriginOf(current)), std::string(NameOf(c.expected)));

    // What the instrument plays after a restore: its own current sound when the project never
    // had it, else the project's.
    const Bytes ours = Part(m.GetImage() + currentAt, size);
    const Bytes project = GetChunk(false);
    ASSERT_FALSE(project.empty());
    const plimb2sim::SimMemory before = sim.Memory();
    const Bytes theirs = c.combination ? before.currentCombination : before.currentProgram;
    Restore(project);
    const plimb2sim::SimMemory after = sim.Memory();
    const Bytes restored = c.combination ? after.currentCombination : after.currentProgram;
    EXPECT_TRUE(restored == (c.expected == RecordOrigin::kInitial ? theirs : ours))
        << "the instrument's current sound after the restore is named \""
        << std::string(restored.begin(), restored.begin() + 24) << "\"";
    EXPECT_TRUE(sim.Violations().empty()) << sim.Violations().front();
  }
}

// ---- song selects ----

enum class SongEdit { kNone, kSongSelected, kCurrentMulti };

struct SongSelectCase {
  const char* what;
  SongEdit edit;
  RecordOrigin currentMulti, songBefore;
};

const SongSelectCase kSongSelectCases[] = {
    {"both as received", SongEdit::kNone, RecordOrigin::kInstrument, RecordOrigin::kInstrument},
    {"the song selected edited in the editor", SongEdit::kSongSelected, RecordOrigin::kEdit, RecordOrigin::kInstrument},
    {"the current multi edited in the editor", SongEdit::kCurrentMulti, RecordOrigin::kInstrument, RecordOrigin::kEdit},
};

// A song select copies the current multi into the song before and the song selected into the
// current multi: each takes the origin of what it was copied from.
TEST_F(CopiedRecordsTest, ASongSelectGivesTheCurrentMultiAndTheSongBeforeTheOriginsOfTheirSources) {
  constexpr int32_t kSongBefore = 0, kSongSelected = 1;
  for (const SongSelectCase& c : kSongSelectCases) {
    SCOPED_TRACE(c.what);
    FreshInstrument();
    sim.WithMemory([](plimb2sim::SimMemory& memory) {
      plimb2sim::SimMemory::Multi& multi = memory.multis[kSongSelected];
      multi.emptyFlag = 0;
      multi.song = plimb2sim::SimMemory::DefaultSong(multi);
      multi.kind9.assign(plimb2sim::SimMemory::kKind9Block, 0);
    });
    CRemoteSynthImpl& m = ConnectedWithout(4);
    ASSERT_EQ(m.GetCurrentSound(4).number, kSongBefore);
    ASSERT_EQ(m.OriginOf(kCurrentMulti), RecordOrigin::kInstrument);
    ASSERT_EQ(m.OriginOf(Song(kSongSelected)), RecordOrigin::kInstrument);
    if (c.edit == SongEdit::kSongSelected) std::memcpy(m.GetImage() + img::MultiRecordOffset(kSongSelected), "Edited", 6);
    if (c.edit == SongEdit::kCurrentMulti) std::memcpy(m.GetImage() + img::kCurrentMultiOffset, "Edited", 6);
    m.SelectSound(SoundRef{0, kSongSelected});
    AwaitCurrent(m, 4, SoundRef{0, kSongSelected});
    EXPECT_EQ(Part(m.GetImage() + img::kCurrentMultiOffset, img::kMultiSize),
              Part(m.GetImage() + img::MultiRecordOffset(kSongSelected), img::kMultiSize));
    EXPECT_EQ(NameOf(m.OriginOf(kCurrentMulti)), std::string(NameOf(c.currentMulti))) << "the current multi";
    EXPECT_EQ(NameOf(m.OriginOf(Song(kSongBefore))), std::string(NameOf(c.songBefore))) << "the song before";
  }
}

// ---- writes ----

enum class Write { kWriteSound, kTransmitWrite };
enum class Current { kLeftOut, kAsReceived, kEdited };

struct WriteCase {
  const char* what;
  uint8_t mode;
  Write write;
  Current current;
  RecordOrigin slot;  // the slot written, in the image
};

const WriteCase kWriteCases[] = {
    {"a Write of a program the sync left out", 2, Write::kWriteSound, Current::kLeftOut, RecordOrigin::kInstrument},
    {"a Write of a combination the sync left out", 0, Write::kWriteSound, Current::kLeftOut, RecordOrigin::kInstrument},
    {"a Write of a current multi the sync left out", 4, Write::kWriteSound, Current::kLeftOut, RecordOrigin::kInitial},
    // Refused: the slot stays the instrument's, as the sync received it.
    {"a transmission's Write of a program the sync left out", 2, Write::kTransmitWrite, Current::kLeftOut,
     RecordOrigin::kInstrument},
    {"a transmission's Write of a combination the sync left out", 0, Write::kTransmitWrite, Current::kLeftOut,
     RecordOrigin::kInstrument},
    {"a transmission's Write of a program received", 2, Write::kTransmitWrite, Current::kAsReceived,
     RecordOrigin::kInstrument},
    {"a transmission's Write of a program edited in the editor", 2, Write::kTransmitWrite, Current::kEdited,
     RecordOrigin::kEdit},
};

// A Write copies the current sound into a slot on both sides: the slot takes the current sound's
// origin, and a current sound the image never had is written as the instrument holds it, never as
// the image's initial one; a restore of the project sends the slot only when the project had it.
TEST_F(CopiedRecordsTest, AWrittenSlotHoldsWhatTheInstrumentWroteAndTheOriginOfTheCurrentSound) {
  for (const WriteCase& c : kWriteCases) {
    SCOPED_TRACE(c.what);
    FreshInstrument();
    const bool program = c.mode == 2, combination = c.mode == 0;
    CRemoteSynthImpl& m = ConnectedWithout(c.mode, c.mode != 4);
    const ImageRecord current = program ? kCurrentProgram : combination ? kCurrentCombination : kCurrentMulti;
    const int32_t currentAt = program       ? img::kCurrentProgramOffset
                              : combination ? img::kCurrentCombinationOffset
                                            : img::kCurrentMultiOffset;
    const int32_t size = program ? img::kProgramSize : combination ? img::kCombinationSize : img::kMultiSize;
    if (c.current == Current::kLeftOut && c.mode != 4) {
      sim.SelectOnPanel(0, kBankD, kNumber);
      AwaitCurrent(m, c.mode, SoundRef{kBankD, kNumber});
    }
    if (c.current == Current::kEdited) {
      // An edit the instrument took (edits go out at once).
      std::memcpy(m.GetImage() + currentAt, "Edited in the editor    ", 24);
      const Bytes edited = Part(m.GetImage() + currentAt, size);
      sim.WithMemory([&](plimb2sim::SimMemory& memory) {
        (program ? memory.currentProgram : memory.currentCombination) = edited;
      });
    }
    ASSERT_EQ(NameOf(m.OriginOf(current)), std::string(NameOf(c.current == Current::kLeftOut    ? RecordOrigin::kInitial
                                                              : c.current == Current::kEdited ? RecordOrigin::kEdit
                                                                                              : RecordOrigin::kInstrument)));
    const plimb2sim::SimMemory before = sim.Memory();
    const Bytes theirs = program ? before.currentProgram : combination ? before.currentCombination : before.currentMulti;
    const int32_t slotAt = program       ? img::ProgramOffset(0, kSlot)
                           : combination ? img::CombinationOffset(0, kSlot)
                                         : img::MultiRecordOffset(0);
    const ImageRecord slot = program ? Program(0, kSlot) : combination ? Combination(0, kSlot) : Song(0);
    LinkStatus status = 0;
    // A transmission names the current sound to send: one the editor never had leaves it nothing
    // to send or write, and it fails so.
    const bool refused = c.write == Write::kTransmitWrite && c.current == Current::kLeftOut;
    plimb2sim::SimMemory earlier = before;
    const Bytes slotBefore = program       ? Part(earlier.Program(0, kSlot).data(), size)
                             : combination ? Part(earlier.Combination(0, kSlot).data(), size)
                                           : earlier.multis[0].data;
    if (c.write == Write::kWriteSound)
      ASSERT_TRUE(m.ExecuteCommand(Q52730::kCmdWriteSound, c.mode, 0, c.mode == 4 ? 0 : kSlot, 0, &status));
    else
      ASSERT_EQ(m.ExecuteCommand(Q52730::kCmdTransmitSounds, c.mode, 0, kSlot, kFlagWrite, &status), !refused);
    if (refused) EXPECT_EQ(status, linkstatus::kNotHeld);
    loop.RunFor(50);
    m.ApplyReceived();
    EXPECT_EQ(NameOf(m.OriginOf(slot)), std::string(NameOf(c.slot))) << "the slot";
    plimb2sim::SimMemory written = sim.Memory();
    const Bytes stored = program       ? Part(written.Program(0, kSlot).data(), size)
                         : combination ? Part(written.Combination(0, kSlot).data(), size)
                                       : written.multis[0].data;
    // The instrument wrote its current sound as it had it, or nothing.
    EXPECT_TRUE(stored == (refused ? slotBefore : theirs))
        << "the instrument's slot is named \"" << std::string(stored.begin(), stored.begin() + 24) << "\"";
    if (c.slot == RecordOrigin::kInstrument)
      EXPECT_TRUE(Part(m.GetImage() + slotAt, size) == stored) << "the image's slot is not the instrument's";

    // A restore sends the slot only when the project had it.
    const Bytes ours = Part(m.GetImage() + slotAt, size);
    const Bytes project = GetChunk(false);
    ASSERT_FALSE(project.empty());
    Restore(project);
    plimb2sim::SimMemory after = sim.Memory();
    const Bytes restored = program       ? Part(after.Program(0, kSlot).data(), size)
                           : combination ? Part(after.Combination(0, kSlot).data(), size)
                                         : after.multis[0].data;
    EXPECT_TRUE(restored == (c.slot == RecordOrigin::kInitial ? stored : ours))
        << "the instrument's slot after the restore is named \"" << std::string(restored.begin(), restored.begin() + 24)
        << "\"";
    EXPECT_TRUE(sim.Violations().empty()) << sim.Violations().front();
  }
}

// A name given to a current sound the sync left out, beside the instrument: the image holds that
// sound only in part, so a Write stores the instrument's own sound under the name, and the image
// holds it whole from then on.
TEST_F(CopiedRecordsTest, AWriteOfACurrentSoundNamedInPartStoresTheInstrumentsSoundUnderTheName) {
  const char kName[] = "Named in part           ";
  for (const uint8_t mode : {uint8_t{2}, uint8_t{0}, uint8_t{4}}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    FreshInstrument();
    const bool program = mode == 2, combination = mode == 0;
    CRemoteSynthImpl& m = ConnectedWithout(mode, mode != 4);
    if (mode != 4) {
      sim.SelectOnPanel(0, kBankD, kNumber);
      AwaitCurrent(m, mode, SoundRef{kBankD, kNumber});
    }
    const ImageRecord current = program ? kCurrentProgram : combination ? kCurrentCombination : kCurrentMulti;
    const int32_t currentAt = program       ? img::kCurrentProgramOffset
                              : combination ? img::kCurrentCombinationOffset
                                            : img::kCurrentMultiOffset;
    ASSERT_EQ(NameOf(m.OriginOf(current)), std::string(NameOf(RecordOrigin::kInitial)));
    Q52730::ISection* section = m.GetSoundSection(mode);
    ASSERT_NE(section, nullptr);
    section->SetValueText(kRecordNameId, kName);
    loop.RunFor(50);
    m.ApplyReceived();
    EXPECT_EQ(NameOf(m.OriginOf(current)), std::string(NameOf(RecordOrigin::kPartEdit)));

    const plimb2sim::SimMemory before = sim.Memory();
    Bytes expected = program ? before.currentProgram : combination ? before.currentCombination : before.currentMulti;
    std::memcpy(expected.data(), kName, 24);
    // A current multi received runs at the song tempo the editor holds.
    if (mode == 4) {
      const int32_t tempo = m.GetSongTempo();
      expected[kMultiTempoByte] = static_cast<uint8_t>(tempo & 0xFF);
      expected[kMultiTempoByte + 1] = static_cast<uint8_t>(tempo >> 8 & 0xFF);
    }
    const int32_t index = mode == 4 ? 0 : kSlot;
    LinkStatus status = 0;
    ASSERT_TRUE(m.ExecuteCommand(Q52730::kCmdWriteSound, mode, 0, index, 0, &status));
    loop.RunFor(50);
    m.ApplyReceived();
    plimb2sim::SimMemory written = sim.Memory();
    const int32_t size = static_cast<int32_t>(expected.size());
    const Bytes stored = program       ? Part(written.Program(0, kSlot).data(), size)
                         : combination ? Part(written.Combination(0, kSlot).data(), size)
                                       : Part(written.multis[0].data.data(), size);
    EXPECT_TRUE(stored == expected) << "the instrument's slot is named \""
                                    << std::string(stored.begin(), stored.begin() + 24) << "\"";
    EXPECT_TRUE(Part(m.GetImage() + currentAt, size) == expected) << "the image's current sound";
    EXPECT_TRUE(Q52730::IsHeld(m.OriginOf(current))) << NameOf(m.OriginOf(current));
    EXPECT_TRUE(sim.Violations().empty()) << sim.Violations().front();
  }
}

}  // namespace
}  // namespace synthtest
