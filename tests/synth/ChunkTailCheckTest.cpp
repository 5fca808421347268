// The origin record behind a host chunk's data, as the model reads it: one it can trust (version 2
// as written before, or the current version whose checksum holds) says where each record came
// from; a damaged one (a changed byte, a wrong length, an unknown version) loads as a chunk
// without one, each record judged by its bytes, and the message says what is wrong with it. A
// chunk above the size a data file may have is refused, the image unchanged.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "files/ByteOrder.h"
#include "files/ChunkBuffer.h"
#include "files/DataFileTypes.h"
#include "link/synth/ImageOrigins.h"
#include "tests/synth/SynthFixture.h"

namespace synthtest {
namespace {

namespace ft = Q52730::datafile;
using Q52730::ImageRecord;
using Q52730::RecordOrigin;

constexpr int32_t kBankD = 3, kPainted = 5, kNeverHad = 6;
const auto kSliceD = static_cast<Q52730::ImageSlice>(Q52730::kSliceProgramBank + kBankD);
constexpr uint8_t kTag[8] = {'P', 'M', 'B', '2', 'o', 'r', 'g', 'n'};

int Name(RecordOrigin origin) { return static_cast<int>(origin); }

// Where a chunk's native data ends and its origin record begins.
size_t NativeEnd(const Bytes& chunk) { return 8 + Q52730::bytes::GetBE32(chunk.data() + 4); }

// A chunk's native data with a version-2 record of origins behind it, as the last version wrote.
Bytes WithVersionTwoRecord(const Bytes& chunk, const Bytes& origins) {
  Bytes out(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(NativeEnd(chunk)));
  out.insert(out.end(), origins.begin(), origins.end());
  uint8_t count[4];
  Q52730::bytes::PutBE32(count, static_cast<uint32_t>(origins.size()));
  out.insert(out.end(), count, count + 4);
  out.push_back(2);
  out.insert(out.end(), kTag, kTag + 8);
  return out;
}

class ChunkTailCheckTest : public SynthFixture {
 protected:
  // The chunk of an offline model that holds one program of its own (D-005), every other record
  // initial.
  Bytes Project() {
    model.reset();
    uint8_t* program = Model().GetImage() + img::ProgramOffset(kBankD, kPainted);
    for (int32_t i = 0; i < img::kProgramSize; ++i) program[i] = static_cast<uint8_t>((i * 7 + 3) & 0x7F);
    Bytes out;
    Q52730::CChunkOutBuffer buffer(out);
    std::ostream stream(&buffer);
    EXPECT_TRUE(Model().SaveToStream(stream, ft::kSelectedParts, 0));
    model.reset();
    return out;
  }
  bool Given(const Bytes& chunk) {
    Q52730::CSpanInBuffer buffer(chunk.data(), chunk.size());
    std::istream stream(&buffer);
    return Model().LoadFromStream(stream, false, false);
  }
  // Given to the model, with what it said on standard error.
  bool GivenSaying(const Bytes& chunk, std::string& told) {
    testing::internal::CaptureStderr();
    const bool taken = Given(chunk);
    loop.RunUntilIdle();
    told = testing::internal::GetCapturedStderr();
    return taken;
  }
  bool GivenNew(const Bytes& chunk, std::string& told) {
    model.reset();
    return GivenSaying(chunk, told);
  }
  // Records whose origin is not the one their bytes give (initial bytes: never had; any other:
  // the chunk's), a few of them named.
  std::string NotByTheirBytes() {
    std::string out;
    int32_t count = 0;
    for (int32_t n = 0; n < Q52730::kRecordCount; ++n) {
      const ImageRecord record(n);
      const RecordOrigin expected =
          Q52730::IsInitialRecord(Model().GetImage(), record) ? RecordOrigin::kInitial : RecordOrigin::kChunk;
      if (Model().OriginOf(record) == expected) continue;
      if (++count <= 4) out += "record " + std::to_string(n) + " is " + std::to_string(Name(Model().OriginOf(record))) + "; ";
    }
    return count == 0 ? std::string() : std::to_string(count) + " records: " + out;
  }
};

// One changed byte in the record: the record a chunk does not carry is not taken as the chunk's.
TEST_F(ChunkTailCheckTest, AChangedByteOfTheOriginRecordIsCaught) {
  const Bytes project = Project();
  const size_t record = NativeEnd(project);
  ASSERT_LT(record, project.size());
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
  };
  const Case cases[] = {
      {"the never-had D-006 marked the chunk's",
       [&](Bytes& c) { c[record + static_cast<size_t>(Q52730::RecordOf(kSliceD, kNeverHad).Number())] = 3; }},
      {"every record marked initial",
       [&](Bytes& c) {
         for (int32_t n = 0; n < Q52730::kRecordCount; ++n) c[record + static_cast<size_t>(n)] = 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes damaged = project;
    c.damage(damaged);
    std::string told;
    ASSERT_TRUE(GivenNew(damaged, told)) << "a damaged origin record loads as a chunk without one: " << told;
    EXPECT_EQ(Name(Model().OriginOf(Q52730::RecordOf(kSliceD, kNeverHad))), Name(RecordOrigin::kInitial));
    EXPECT_EQ(Name(Model().OriginOf(Q52730::RecordOf(kSliceD, kPainted))), Name(RecordOrigin::kChunk));
    EXPECT_EQ(NotByTheirBytes(), "");
    EXPECT_NE(told.find("checksum"), std::string::npos) << told;
  }
}

// Changes of one to four bytes anywhere in the record (an origin byte into another origin), drawn
// from a fixed seed: the chunk is refused, or loads with every record's origin the one its bytes
// give.
TEST_F(ChunkTailCheckTest, RandomDamageToTheOriginRecordNeverMisplacesAnOrigin) {
  const Bytes project = Project();
  const size_t record = NativeEnd(project);
  std::mt19937 random(20240611);
  for (int draw = 0; draw < 40; ++draw) {
    Bytes damaged = project;
    std::uniform_int_distribution<size_t> at(record, project.size() - 1);
    std::uniform_int_distribution<int> bytes(1, 4), value(1, 255), origin(1, 4);
    std::string what = "draw " + std::to_string(draw) + ":";
    for (int b = bytes(random); b > 0; --b) {
      const size_t i = at(random);
      // An origin byte becomes another origin a chunk may carry; any other byte, anything else.
      if (i < record + Q52730::kRecordCount)
        damaged[i] = static_cast<uint8_t>((damaged[i] + origin(random)) % 5);
      else
        damaged[i] = static_cast<uint8_t>(damaged[i] ^ value(random));
      what += " " + std::to_string(i - record);
    }
    SCOPED_TRACE(what);
    std::string told;
    if (!GivenNew(damaged, told)) {
      EXPECT_NE(told.find("Host chunk refused"), std::string::npos) << told;
      continue;
    }
    EXPECT_EQ(NotByTheirBytes(), "") << told;
  }
}

// A record of the last version (2) is still read as it says; one of the wrong length is said as
// such, and loads by its records' bytes.
TEST_F(ChunkTailCheckTest, AVersionTwoRecordIsReadAndOneOfTheWrongLengthIsSaidAsSuch) {
  const Bytes project = Project();
  const size_t record = NativeEnd(project);
  // The never-had D-006 as the chunk's: only a record that is read says so.
  Bytes origins(project.begin() + static_cast<std::ptrdiff_t>(record),
                project.begin() + static_cast<std::ptrdiff_t>(record) + Q52730::kRecordCount);
  origins[static_cast<size_t>(Q52730::RecordOf(kSliceD, kNeverHad).Number())] = 3;
  std::string told;
  ASSERT_TRUE(GivenNew(WithVersionTwoRecord(project, origins), told)) << told;
  EXPECT_EQ(Name(Model().OriginOf(Q52730::RecordOf(kSliceD, kNeverHad))), Name(RecordOrigin::kChunk)) << told;
  EXPECT_EQ(told.find("origin record"), std::string::npos) << told;

  origins.pop_back();
  ASSERT_TRUE(GivenNew(WithVersionTwoRecord(project, origins), told)) << told;
  EXPECT_EQ(NotByTheirBytes(), "");
  EXPECT_EQ(told.find("does not read"), std::string::npos) << told;
  EXPECT_NE(told.find(std::to_string(Q52730::kRecordCount - 1)), std::string::npos) << told;
  EXPECT_NE(told.find(std::to_string(Q52730::kRecordCount)), std::string::npos) << told;
}

// A chunk padded with zeros past the size a data file may have is refused: the model keeps its
// image and hands the host nothing of it back.
TEST_F(ChunkTailCheckTest, AChunkAboveTheSizeLimitIsRefused) {
  Bytes chunk = Project();
  chunk.resize(70u << 20, 0);
  model.reset();
  Model().GetImage()[img::ProgramOffset(0, 0)] ^= 0x01;  // an edit of its own
  const Bytes before = Slice(0, img::kImageSize);
  std::string told;
  EXPECT_FALSE(GivenSaying(chunk, told));
  EXPECT_TRUE(Slice(0, img::kImageSize) == before);
  EXPECT_FALSE(Model().HasWaitingChunk());
  EXPECT_NE(told.find("Host chunk refused"), std::string::npos) << told;
  EXPECT_NE(told.find("64 MiB"), std::string::npos) << told;
  Bytes saved;
  {
    Q52730::CChunkOutBuffer buffer(saved);
    std::ostream stream(&buffer);
    ASSERT_TRUE(Model().SaveToStream(stream, ft::kSelectedParts, 0));
  }
  EXPECT_LT(saved.size(), size_t{64} << 20) << "the host gets the refused chunk back";
}

}  // namespace
}  // namespace synthtest
