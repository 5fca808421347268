// What the host's getChunk returns, at any moment, is what the instance has once every waiting
// chunk has loaded: the newest chunk with the records it carries, the edits made after it over them,
// and the instance's own records (edited, received) where the chunk carries none, each with the
// origin the instance gives it. The host gets its chunk back as given only where it says exactly
// that. Each case gives a chunk (loaded at once, or waiting for a transfer or the sequencer's
// stop), saves meanwhile, lets the wait end and reads the save against the instance.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "files/ChunkBuffer.h"
#include "files/ChunkOrigins.h"
#include "files/DataFileApi.h"
#include "files/DataFileTypes.h"
#include "files/NativeWriter.h"
#include "link/synth/ImageOrigins.h"
#include "link/synth/ImageRecords.h"
#include "tests/plugin/SavedChunkImage.h"
#include "tests/plugin/WaitingChunkFixture.h"

namespace synthtest {
namespace {

using Q52730::ImageRecord;
using Q52730::RecordOrigin;

constexpr uint8_t kProgramMode = 2, kSequencerMode = 4;

// The chunk the host gives: a bank with program bank B alone (the rest initial, saved offline),
// a bank with everything (saved beside the instrument, bank B edited), a program preset, or
// bank B saved offline with a data selection that leaves out program bank A.
enum class Chunk { kBankB, kWhole, kPreset, kBankBWithoutA };
// What the chunk waits for.
enum class Wait { kNothing, kTransfer, kSequencer };
enum class Step {
  kNothing,
  kEditA000,     // a program the bank B chunk does not carry
  kEditB000,     // a program both bank chunks carry
  kEditCurrent,  // the current program, which the preset carries
  kPanelBankC,   // the instrument's panel sends program bank C, which the bank B chunk does not carry
  kPreset,       // the host gives a preset as well
};

struct Case {
  const char* what;
  bool connected;
  Chunk chunk;
  Wait wait;
  Step before;  // before the chunk is given
  Step after;   // after it is given, before the save
  bool hostBytes;  // the save is the chunk as given
};

const Case kCases[] = {
    {"offline, loaded", false, Chunk::kBankB, Wait::kNothing, Step::kNothing, Step::kNothing, true},
    {"offline, loaded over an edit it does not carry", false, Chunk::kBankB, Wait::kNothing, Step::kEditA000,
     Step::kNothing, false},
    {"offline, loaded over an edit it carries", false, Chunk::kBankB, Wait::kNothing, Step::kEditB000, Step::kNothing,
     true},
    {"offline, loaded, then an edit", false, Chunk::kBankB, Wait::kNothing, Step::kNothing, Step::kEditA000, false},
    {"offline, waiting", false, Chunk::kBankB, Wait::kTransfer, Step::kNothing, Step::kNothing, true},
    {"offline, waiting, an edit it carries meanwhile", false, Chunk::kBankB, Wait::kTransfer, Step::kNothing,
     Step::kEditB000, false},
    {"offline, waiting, an edit it does not carry meanwhile", false, Chunk::kBankB, Wait::kTransfer, Step::kNothing,
     Step::kEditA000, false},
    {"offline, waiting over an edit it does not carry", false, Chunk::kBankB, Wait::kTransfer, Step::kEditA000,
     Step::kNothing, false},
    {"offline, waiting over an edit it carries", false, Chunk::kBankB, Wait::kTransfer, Step::kEditB000, Step::kNothing,
     true},
    {"offline, waiting, a preset given too", false, Chunk::kBankB, Wait::kTransfer, Step::kNothing, Step::kPreset,
     false},
    {"offline, loaded over an edit in a bank its selection left out", false, Chunk::kBankBWithoutA,
     Wait::kNothing, Step::kEditA000, Step::kNothing, false},
    {"offline, loaded, a bank its selection left out initial", false, Chunk::kBankBWithoutA, Wait::kNothing,
     Step::kNothing, Step::kNothing, true},
    {"offline, waiting over an edit in a bank its selection left out", false, Chunk::kBankBWithoutA,
     Wait::kTransfer, Step::kEditA000, Step::kNothing, false},
    {"offline, a preset loaded", false, Chunk::kPreset, Wait::kNothing, Step::kNothing, Step::kNothing, false},
    {"offline, a preset waiting", false, Chunk::kPreset, Wait::kTransfer, Step::kNothing, Step::kNothing, true},
    {"offline, a preset waiting, its program edited meanwhile", false, Chunk::kPreset, Wait::kTransfer,
     Step::kNothing, Step::kEditCurrent, false},
    {"connected, loaded, the instrument's records it does not carry kept", true, Chunk::kBankB, Wait::kNothing,
     Step::kNothing, Step::kNothing, false},
    {"connected, loaded whole", true, Chunk::kWhole, Wait::kNothing, Step::kNothing, Step::kNothing, true},
    {"connected, loaded whole over an edit", true, Chunk::kWhole, Wait::kNothing, Step::kEditA000, Step::kNothing,
     true},
    {"connected, whole, waiting for a transfer", true, Chunk::kWhole, Wait::kTransfer, Step::kNothing,
     Step::kNothing, true},
    {"connected, whole, waiting for a transfer, an edit meanwhile", true, Chunk::kWhole, Wait::kTransfer,
     Step::kNothing, Step::kEditB000, false},
    {"connected, bank B, waiting for a transfer", true, Chunk::kBankB, Wait::kTransfer, Step::kNothing,
     Step::kNothing, false},
    {"connected, whole, waiting for the sequencer", true, Chunk::kWhole, Wait::kSequencer, Step::kNothing,
     Step::kNothing, true},
    {"connected, whole, waiting for the sequencer, an edit meanwhile", true, Chunk::kWhole, Wait::kSequencer,
     Step::kNothing, Step::kEditB000, false},
    {"connected, bank B, waiting for the sequencer, bank C from the panel meanwhile", true, Chunk::kBankB,
     Wait::kSequencer, Step::kNothing, Step::kPanelBankC, false},
    {"connected, a preset waiting for its transmission", true, Chunk::kPreset, Wait::kNothing, Step::kNothing,
     Step::kNothing, true},
    {"connected, a preset waiting for its transmission, its program edited meanwhile", true, Chunk::kPreset,
     Wait::kNothing, Step::kNothing, Step::kEditCurrent, false},
};

void Paint(CRemoteSynthImpl& m, int32_t offset, int32_t size, uint8_t seed) {
  for (int32_t i = 0; i < size; ++i) m.GetImage()[offset + i] = static_cast<uint8_t>((i * 13 + seed) & 0x7F);
}

class SavedChunkAfterWaitTest : public WaitingChunkFixture {
 protected:
  void SetUp() override {
    // Bank B alone, saved offline.
    Open();
    Paint(Instance(), img::ProgramOffset(1, 0), img::kProgramBankSize, 3);
    chunks_[0] = GetChunk(false);
    // Everything, saved beside the instrument, bank B edited; and a program preset.
    CRemoteSynthImpl& first = Connected(kProgramMode);
    Paint(first, img::ProgramOffset(1, 0), img::kProgramBankSize, 5);
    chunks_[1] = GetChunk(false);
    Paint(first, img::kCurrentProgramOffset, img::kProgramSize, 7);
    chunks_[2] = GetChunk(true);
    // Bank B, with a selection that leaves out bank A; the next instances select everything.
    CRemoteSynthImpl& narrow = Open();
    Select(narrow, false);
    Paint(narrow, img::ProgramOffset(1, 0), img::kProgramBankSize, 9);
    chunks_[3] = GetChunk(false);
    Select(narrow, true);
    for (const Bytes& chunk : chunks_) ASSERT_FALSE(chunk.empty());
  }
  const Bytes& ChunkOf(Chunk chunk) const { return chunks_[static_cast<size_t>(chunk)]; }
  // The host's calls on a model of the test's own.
  static Bytes Saved(CRemoteSynthImpl& m) {
    Bytes out;
    Q52730::CChunkOutBuffer buffer(out);
    std::ostream stream(&buffer);
    EXPECT_TRUE(m.SaveToStream(stream, Q52730::datafile::kSelectedParts, 0));
    return out;
  }
  static bool Given(CRemoteSynthImpl& m, const Bytes& chunk, bool preset) {
    Q52730::CSpanInBuffer buffer(chunk.data(), chunk.size());
    std::istream stream(&buffer);
    return m.LoadFromStream(stream, preset, false);
  }
  static void Select(CRemoteSynthImpl& m, bool bankA) {
    m.SetupSection().SetValueEx(SetupId(kSetupAllSw), bankA ? 1 : 0, kSetNotify | kSetForce, 0);
    for (int32_t b = 0; b < 10; ++b)
      m.SetupSection().SetValueEx(SetupProgBankId(b), bankA || b != 0 ? 1 : 0, kSetNotify | kSetForce, 0);
  }

  void Do(CRemoteSynthImpl& m, Step step) {
    switch (step) {
      case Step::kNothing: break;
      case Step::kEditA000: Paint(m, img::ProgramOffset(0, 0), img::kProgramSize, 11); break;
      case Step::kEditB000: Paint(m, img::ProgramOffset(1, 0), img::kProgramSize, 13); break;
      case Step::kEditCurrent: Paint(m, img::kCurrentProgramOffset, img::kProgramSize, 17); break;
      case Step::kPanelBankC: {
        const std::string name = "Panel C-000             ";
        sim.WithMemory(
            [&](plimb2sim::SimMemory& memory) { std::memcpy(memory.Program(2, 0).data(), name.data(), 24); });
        sim.SendProgramBankDump(2);
        for (int i = 0; i < 4000 && std::memcmp(m.GetImage() + img::ProgramOffset(2, 0), name.data(), 24) != 0; ++i)
          loop.Pump(5);
        ASSERT_EQ(std::string(reinterpret_cast<const char*>(m.GetImage() + img::ProgramOffset(2, 0)), 24), name);
        break;
      }
      case Step::kPreset: ASSERT_EQ(SetChunk(ChunkOf(Chunk::kPreset), true), 1); break;
    }
  }

  // The save read back over the instance's image: each record it writes is initial in both, or
  // not initial in either with the instance's bytes; of a bank, each record the instance's data
  // selection names that it does not write is initial in the instance.
  void ExpectSavedIsTheInstance(CRemoteSynthImpl& m, const Bytes& saved, bool bank) {
    Bytes image = ImageOf(m);
    CDataFileRecord record;
    record.image = image.data();
    std::memcpy(record.transferSelection, Q52730::datafile::selection::kEverything,
                sizeof Q52730::datafile::selection::kEverything);
    CModifiedFlags modified;
    CDataFileLoadInfo info;
    std::istringstream in(std::string(saved.begin(), saved.end()));
    ASSERT_TRUE(LoadDataFile(in, 0, record, modified, info)) << info.message;
    Q52730::datafile::ChunkTail tail;
    ASSERT_TRUE(Q52730::datafile::ReadChunkTail(saved.data(), saved.size(), tail));
    ASSERT_EQ(tail.origins.size(), static_cast<size_t>(Q52730::kRecordCount)) << "a version 2 origin record";
    std::vector<bool> written(static_cast<size_t>(Q52730::kRecordCount));
    for (const CImageRegion& region : info.regions)
      Q52730::ForEachRecordIn(region.offset, region.size, [&](ImageRecord r) { written[r.Number()] = true; });
    std::vector<bool> named(static_cast<size_t>(Q52730::kRecordCount));
    uint8_t selection[12] = {};
    m.SetupSection().GetTransferSelection(selection);
    for (const CImageRegion& region : Q52730::datafile::SelectedPartsRegions(selection))
      Q52730::ForEachRecordIn(region.offset, region.size, [&](ImageRecord r) { named[r.Number()] = bank; });
    const Bytes ours = ImageOf(m);
    int wrong = 0;
    for (int32_t n = 0; n < Q52730::kRecordCount && wrong < 4; ++n) {
      const ImageRecord r(n);
      if (!written[static_cast<size_t>(n)]) {
        if (named[static_cast<size_t>(n)] && m.OriginOf(r) != RecordOrigin::kInitial) {
          ADD_FAILURE() << "record " << n << " (slice " << static_cast<int>(Q52730::SliceOf(r))
                        << "): the instance's, missing from the save";
          ++wrong;
        }
        continue;
      }
      const bool initialThere = tail.origins[static_cast<size_t>(n)] == static_cast<uint8_t>(RecordOrigin::kInitial);
      const bool initialHere = m.OriginOf(r) == RecordOrigin::kInitial;
      const Q52730::SliceRange range = Q52730::RangeOf(r);
      const bool same = std::equal(image.begin() + range.offset, image.begin() + range.offset + range.size,
                                   ours.begin() + range.offset);
      if (initialThere != initialHere) {
        ADD_FAILURE() << "record " << n << " (slice " << static_cast<int>(Q52730::SliceOf(r)) << "): "
                      << (initialThere ? "initial in the save, not in the instance"
                                       : "initial in the instance, not in the save");
        ++wrong;
      } else if (!initialHere && !same) {
        ADD_FAILURE() << "record " << n << " (slice " << static_cast<int>(Q52730::SliceOf(r))
                      << "): the save has other bytes";
        ++wrong;
      }
    }
  }

 private:
  Bytes chunks_[4];
};

TEST_F(SavedChunkAfterWaitTest, TheSaveIsWhatTheInstanceHasOnceTheWaitHasEnded) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    CRemoteSynthImpl& m = c.connected ? Connected(c.wait == Wait::kSequencer ? kSequencerMode : kProgramMode) : Open();
    ASSERT_EQ(m.IsConnected(), c.connected);
    Do(m, c.before);
    if (c.wait == Wait::kTransfer) m.AddBusy(true);  // as while a stage list runs
    if (c.wait == Wait::kSequencer) {
      sim.SendShort({0xFA});
      ASSERT_TRUE(Eventually([&] { return m.IsSequencerRunning(); }));
      loop.RunFor(50);
    }
    const bool preset = c.chunk == Chunk::kPreset;
    const Bytes& given = ChunkOf(c.chunk);
    ASSERT_EQ(SetChunk(given, preset), 1);
    Do(m, c.after);
    const bool waits = m.HasWaitingChunk();
    EXPECT_EQ(waits, c.wait != Wait::kNothing || (preset && c.connected));
    const Bytes saved = GetChunk(preset);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved == given, c.hostBytes) << "the chunk as given";

    if (c.wait == Wait::kTransfer) {
      m.AddBusy(false);
      m.OnAsyncEvent(CRemoteSynthImpl::kWaitingChunkEvent, 0);
    }
    if (c.wait == Wait::kSequencer) sim.SendShort({0xFC});
    if (c.connected) Settle(m);
    EXPECT_FALSE(m.HasWaitingChunk());
    ExpectSavedIsTheInstance(m, saved, !preset);
  }
}

// The model alone, as the host's calls reach it: an offline edit the chunk does not carry stays in
// the image, and the save contains it.
TEST_F(SavedChunkAfterWaitTest, GetChunkAfterALoadKeepsTheRecordsTheChunkDoesNotCarry) {
  CRemoteSynthImpl& m = Model();
  const Bytes chunk = ChunkOf(Chunk::kBankB);
  Paint(m, img::ProgramOffset(0, 0), img::kProgramSize, 9);
  const Bytes edit = Slice(img::ProgramOffset(0, 0), img::kProgramSize);
  ASSERT_TRUE(Given(m, chunk, false));
  ASSERT_FALSE(m.HasWaitingChunk());
  ASSERT_EQ(Slice(img::ProgramOffset(0, 0), img::kProgramSize), edit) << "the load kept the edit";
  const SavedChunk saved = ReadSavedChunk(m, Saved(m), Bytes(img::kImageSize, 0));
  ASSERT_TRUE(saved.read);
  EXPECT_TRUE(Bytes(saved.image.begin() + img::ProgramOffset(0, 0),
                    saved.image.begin() + img::ProgramOffset(0, 0) + img::kProgramSize) == edit)
      << "the save lost the edit the image keeps";
}

// An edit made while a bank waits stays over the bank's record when it loads: a save meanwhile
// contains it too.
TEST_F(SavedChunkAfterWaitTest, GetChunkWhileABankWaitsContainsTheEditMadeMeanwhile) {
  CRemoteSynthImpl& m = Model();
  const Bytes chunk = ChunkOf(Chunk::kBankB);
  m.AddBusy(true);
  ASSERT_TRUE(Given(m, chunk, false));
  ASSERT_TRUE(m.HasWaitingChunk());
  Paint(m, img::ProgramOffset(1, 0), img::kProgramSize, 11);
  const Bytes edit = Slice(img::ProgramOffset(1, 0), img::kProgramSize);
  const Bytes saved = Saved(m);
  m.AddBusy(false);
  m.OnAsyncEvent(CRemoteSynthImpl::kWaitingChunkEvent, 0);
  EXPECT_FALSE(m.HasWaitingChunk());
  EXPECT_EQ(Slice(img::ProgramOffset(1, 0), img::kProgramSize), edit) << "the load kept the edit";
  const SavedChunk s = ReadSavedChunk(m, saved, Bytes(img::kImageSize, 0));
  ASSERT_TRUE(s.read);
  EXPECT_TRUE(Bytes(s.image.begin() + img::ProgramOffset(1, 0),
                    s.image.begin() + img::ProgramOffset(1, 0) + img::kProgramSize) == edit)
      << "the save while the bank waited lost the edit that stays";
}

}  // namespace
}  // namespace synthtest
