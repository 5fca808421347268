// Whatever writes into a record the editor never had beside the instrument (a utility, a copy, a
// file's scratch, as a section does), the record stays not held: a project saved after it does
// not send the initial image's bytes around the write over the instrument's record. Written
// offline, the record is the musician's and travels with the project.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "files/ChunkBuffer.h"
#include "files/DataFileTypes.h"
#include "link/synth/ImageOrigins.h"
#include "tests/synth/SynthFixture.h"

namespace synthtest {
namespace {

namespace ft = Q52730::datafile;
using Q52730::ImageRecord;

struct Target {
  const char* what;
  ImageRecord record;
};

class WritesIntoNeverHadTest : public SynthFixture {
 protected:
  // A new model, connected, whose sync leaves out program bank D, the drum kits and the arpeggio
  // patterns.
  void ConnectLeavingOut() {
    model.reset();
    SetSetup(SetupId(kSetupAllSw), 0);
    SetSetup(SetupProgBankId(3), 0);
    SetSetup(SetupId(kSetupDrumkitSw), 0);
    SetSetup(SetupId(kSetupArpPatSw), 0);
    ASSERT_TRUE(Model().Connect(false, true));
    loop.RunUntilIdle();
  }
  void ConnectWithEverything() {
    model.reset();
    SetSetup(SetupId(kSetupAllSw), 1);
    ASSERT_TRUE(Model().Connect(false, true));
    loop.RunUntilIdle();
  }
  Bytes Chunk() {
    Bytes out;
    Q52730::CChunkOutBuffer buffer(out);
    std::ostream stream(&buffer);
    EXPECT_TRUE(Model().SaveToStream(stream, ft::kSelectedParts, 0));
    return out;
  }
  void Give(const Bytes& chunk) {
    Q52730::CSpanInBuffer buffer(chunk.data(), chunk.size());
    std::istream stream(&buffer);
    ASSERT_TRUE(Model().LoadFromStream(stream, false, false));
    for (int i = 0; i < 4000 && (Model().HasWaitingChunk() || Model().IsTransferring()); ++i) loop.RunFor(10);
    loop.RunUntilIdle();
  }
  Bytes RecordIn(const Bytes& image, ImageRecord record) {
    const Q52730::SliceRange r = Q52730::RangeOf(record);
    return Bytes(image.begin() + r.offset, image.begin() + r.offset + r.size);
  }
  // A few bytes of its own into the record's first bytes, as any writer of the image does.
  Bytes Write(ImageRecord record) {
    const Q52730::SliceRange r = Q52730::RangeOf(record);
    std::memcpy(Model().GetImage() + r.offset, "Written here", 12);
    return Slice(r.offset, r.size);
  }
};

TEST_F(WritesIntoNeverHadTest, AWriteBesideTheInstrumentLeavesARecordNeverHadNotHeld) {
  const Target targets[] = {
      {"drum kit 44", Q52730::RecordOf(Q52730::kSliceDrumKits, 44)},
      {"arpeggio pattern 1000", Q52730::RecordOf(Q52730::kSliceArpPatterns, 1000)},
      {"program D-005", Q52730::RecordOf(static_cast<Q52730::ImageSlice>(Q52730::kSliceProgramBank + 3), 5)},
  };
  for (const Target& t : targets) {
    SCOPED_TRACE(t.what);
    ConnectLeavingOut();
    ASSERT_EQ(Model().OriginOf(t.record), Q52730::RecordOrigin::kInitial);
    Write(t.record);
    EXPECT_FALSE(Q52730::IsHeld(Model().OriginOf(t.record)));
    SetSetup(SetupId(kSetupAllSw), 1);  // the project holds every part
    const Bytes project = Chunk();
    const Bytes instruments = RecordIn(sim.Memory().ToImage(), t.record);
    ConnectWithEverything();
    Give(project);
    EXPECT_TRUE(RecordIn(sim.Memory().ToImage(), t.record) == instruments)
        << "the initial image around the write replaced the instrument's";
    EXPECT_TRUE(sim.Violations().empty());
  }
}

TEST_F(WritesIntoNeverHadTest, AWriteOfflineIsTheMusiciansAndTravelsWithTheProject) {
  const Target t{"drum kit 44", Q52730::RecordOf(Q52730::kSliceDrumKits, 44)};
  model.reset();
  const Bytes written = Write(t.record);
  EXPECT_EQ(Model().OriginOf(t.record), Q52730::RecordOrigin::kEdit);
  const Bytes project = Chunk();
  ConnectWithEverything();
  Give(project);
  EXPECT_TRUE(RecordIn(sim.Memory().ToImage(), t.record) == written) << "the musician's kit did not go out";
}

}  // namespace
}  // namespace synthtest
