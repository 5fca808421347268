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
#include "model/SetupTable.h"
#include "tests/plugin/WaitingChunkFixture.h"

namespace synthtest {
namespace {

using Q52730::ImageRecord;
using Q52730::RecordOf;
using Q52730::RecordOrigin;
using Q52730::SoundRef;

constexpr int32_t kBankB = 1, kBankD = 3, kNumber = 5, kSlot = 10;
constexpr int32_t kFlagWrite = 4;
constexpr size_t kTempoByte = 1236;

const char* NameOf(RecordOrigin origin) {
  switch (origin) {
    case RecordOrigin::kInitial: return "initial";
    case RecordOrigin::kInstrument: return "instrument";
    case RecordOrigin::kFile: return "file";
    case RecordOrigin::kChunk: return "chunk";
    case RecordOrigin::kEdit: return "edit";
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

Bytes Part(const Bytes& image, int32_t offset, int32_t size) {
  return Bytes(image.begin() + offset, image.begin() + offset + size);
}
Bytes Part(const uint8_t* bytes, int32_t size) { return Bytes(bytes, bytes + size); }

class CopiedRecordsTest : public WaitingChunkFixture {
 protected:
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

}  // namespace
}  // namespace synthtest
