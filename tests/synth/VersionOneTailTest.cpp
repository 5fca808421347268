// Chunks of the last release: their origin record has one byte a slice, which that release set
// for a whole slice when a load or a dump touched part of it. Whatever a slice's byte says, its
// records are judged by their bytes: one equal to the initial image's was never had and never
// goes to the instrument.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/ByteOrder.h"
#include "files/ChunkBuffer.h"
#include "files/ChunkOrigins.h"
#include "files/DataFileTypes.h"
#include "link/synth/ChunkRecords.h"
#include "link/synth/ImageTemplates.h"
#include "tests/synth/SynthFixture.h"

namespace synthtest {
namespace {

namespace ft = Q52730::datafile;
using namespace Q52730;

constexpr int32_t kCarriedKit = 3, kInitialKit = 10;

// The origin bytes of a version 1 record: every slice initial but the drum kits'.
Bytes SliceBytes(uint8_t drumKits) {
  Bytes origins(static_cast<size_t>(kSliceCount), static_cast<uint8_t>(RecordOrigin::kInitial));
  origins[kSliceDrumKits] = drumKits;
  return origins;
}

struct SliceByte {
  const char* what;
  uint8_t byte;
};
const SliceByte kSliceBytes[] = {
    {"initial", 0}, {"instrument", 1}, {"file", 2}, {"chunk", 3}, {"edit", 4}, {"unknown", 9},
};

TEST(VersionOneTail, RecordsOfAnySliceAreJudgedByTheirBytes) {
  Bytes loaded(img::kImageSize);
  templates::BuildInitialImage(loaded.data());
  for (int32_t i = 0; i < img::kDrumKitSize; ++i)
    loaded[static_cast<size_t>(img::UserDrumKitOffset(kCarriedKit) + i)] = static_cast<uint8_t>((i * 13 + 5) & 0x7F);
  const std::vector<CImageRegion> regions = {{img::kDrumKitsOffset, img::kUserDrumKitCount * img::kDrumKitSize}};
  for (const SliceByte& s : kSliceBytes) {
    SCOPED_TRACE(s.what);
    ft::ChunkTail tail;
    tail.kind = ft::ChunkTail::Kind::kRecord;
    tail.version = 1;
    tail.origins = SliceBytes(s.byte);
    ASSERT_TRUE(ReadsChunkTail(tail));
    const CChunkRecords records(tail, loaded.data(), regions);
    EXPECT_TRUE(records.Carries(RecordOf(kSliceDrumKits, kCarriedKit)));
    EXPECT_FALSE(records.Carries(RecordOf(kSliceDrumKits, kInitialKit))) << "an initial kit counts as carried";
    EXPECT_TRUE(records.Keeps(RecordOf(kSliceDrumKits, kInitialKit)));
  }
}

using VersionOneTailModel = SynthFixture;

// A bank chunk of the last release whose drum-kit slice says "file" though only one kit of it
// was loaded: on a connected instance the kit the chunk carries goes out, the initial ones do not.
TEST_F(VersionOneTailModel, AChunkSendsOnlyTheKitsItCarries) {
  const Bytes memory = sim.Memory().ToImage();
  std::memcpy(Model().GetImage() + img::UserDrumKitOffset(kCarriedKit), memory.data() + img::UserDrumKitOffset(7),
              img::kDrumKitSize);
  std::memcpy(Model().GetImage() + img::UserDrumKitOffset(kCarriedKit), "Carried Kit             ", 24);
  const Bytes kit(Model().GetImage() + img::UserDrumKitOffset(kCarriedKit),
                  Model().GetImage() + img::UserDrumKitOffset(kCarriedKit) + img::kDrumKitSize);
  Bytes chunk;
  {
    CChunkOutBuffer buffer(chunk);
    std::ostream stream(&buffer);
    ASSERT_TRUE(Model().SaveToStream(stream, ft::kSelectedParts, 0));
  }
  // The version 2 record replaced by a version 1 one.
  const size_t end = 8 + bytes::GetBE32(chunk.data() + 4);
  ASSERT_LT(end, chunk.size());
  chunk.resize(end);
  const Bytes origins = SliceBytes(static_cast<uint8_t>(RecordOrigin::kFile));
  chunk.insert(chunk.end(), origins.begin(), origins.end());
  chunk.push_back(static_cast<uint8_t>(kSliceCount));
  chunk.push_back(1);
  chunk.insert(chunk.end(), {'P', 'M', 'B', '2', 'o', 'r', 'g', 'n'});

  model.reset();
  ASSERT_TRUE(Model().Connect(false, true));
  loop.RunUntilIdle();
  const Bytes before = sim.Memory().ToImage();
  {
    CSpanInBuffer buffer(chunk.data(), chunk.size());
    std::istream stream(&buffer);
    ASSERT_TRUE(Model().LoadFromStream(stream, false, false));
  }
  for (int i = 0; i < 1000 && (Model().HasWaitingChunk() || Model().IsTransferring()); ++i) loop.RunFor(10);
  loop.RunUntilIdle();
  ASSERT_FALSE(Model().IsTransferring());
  const Bytes after = sim.Memory().ToImage();
  const auto kitIn = [](const Bytes& image, int32_t k) {
    return Bytes(image.begin() + img::UserDrumKitOffset(k), image.begin() + img::UserDrumKitOffset(k) + img::kDrumKitSize);
  };
  EXPECT_TRUE(kitIn(after, kCarriedKit) == kit) << "the kit the chunk carries did not go out";
  EXPECT_TRUE(kitIn(after, kInitialKit) == kitIn(before, kInitialKit)) << "an initial kit replaced the instrument's";
  EXPECT_TRUE(Slice(img::UserDrumKitOffset(kInitialKit), img::kDrumKitSize) == kitIn(before, kInitialKit));
}

}  // namespace
}  // namespace synthtest
