// What may follow the native file of a host chunk: nothing, a host's zero padding, or the origins
// record of a version this reader knows (with or without padding), or a later version's, known by
// its last nine bytes. A record of a known version that does not hold together (its count, its
// checksum) is read as damaged, saying what is wrong; anything without the record's tag behind
// it (a record cut short among it) is no record at all.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/ByteOrder.h"
#include "files/ChunkOrigins.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Q52730::datafile::AppendOrigins;
using Q52730::datafile::ChunkTail;
using Q52730::datafile::ReadChunkTail;

// A stand-in native file: a tag, its size behind the first 8 bytes, a body.
Bytes NativeFile() {
  Bytes file(64, 0x11);
  file[0] = 't', file[1] = 'r', file[2] = 'x', file[3] = ' ';
  Q52730::bytes::PutBE32(file.data() + 4, static_cast<uint32_t>(file.size() - 8));
  return file;
}

// A record as the version that kept one origin byte a record without a checksum wrote it.
Bytes VersionTwoRecord(const Bytes& origins) {
  Bytes record = origins;
  uint8_t count[4];
  Q52730::bytes::PutBE32(count, static_cast<uint32_t>(origins.size()));
  record.insert(record.end(), count, count + 4);
  record.push_back(2);
  for (char c : std::string("PMB2orgn")) record.push_back(static_cast<uint8_t>(c));
  return record;
}

// A record as the version that kept one origin byte a slice wrote it.
Bytes VersionOneRecord(const Bytes& origins) {
  Bytes record = origins;
  record.push_back(static_cast<uint8_t>(origins.size()));
  record.push_back(1);
  for (char c : std::string("PMB2orgn")) record.push_back(static_cast<uint8_t>(c));
  return record;
}

TEST(ChunkOrigins, TheTailBehindTheNativeFileIsReadOrRefused) {
  using Kind = ChunkTail::Kind;
  const Bytes origins = {0, 1, 2, 3, 4, 0, 1};
  Bytes record;
  AppendOrigins(record, origins.data(), origins.size());
  struct Case {
    const char* what;
    Bytes tail;
    bool accepted;
    Kind kind;
    uint8_t version;
    Bytes found;
    const char* damage = "";  // kDamaged: what the reader says is wrong, in part
  };
  Bytes cut = record;
  cut.pop_back();
  Bytes padded = record;
  padded.insert(padded.end(), 16, 0);
  Bytes wrongCount = record;
  wrongCount[origins.size() + 3] = 3;
  Bytes changedOrigin = record;
  changedOrigin[2] = 4;
  Bytes changedChecksum = record;
  changedChecksum[origins.size() + 5] ^= 0x20;
  const Bytes two = VersionTwoRecord(origins);
  Bytes twoWrongCount = two;
  twoWrongCount[origins.size() + 3] = 3;
  const Bytes one = VersionOneRecord(origins);
  Bytes oneWrongCount = one;
  oneWrongCount[origins.size()] = 3;
  // A later version's record: whatever it holds, its last nine bytes are its version and the tag.
  Bytes later = {7, 7, 7, 7, 7};
  later.push_back(9);
  later.insert(later.end(), record.end() - 8, record.end());
  const Case cases[] = {
      {"nothing", {}, true, Kind::kNone, 0, {}},
      {"zero padding", Bytes(12, 0), true, Kind::kNone, 0, {}},
      {"the record", record, true, Kind::kRecord, 3, origins},
      {"the record and padding", padded, true, Kind::kRecord, 3, origins},
      {"the record cut short", cut, false, Kind::kNone, 0, {}},
      {"a count that is not the record's", wrongCount, true, Kind::kDamaged, 3, {},
       "length field says 3 records where it holds 7"},
      {"an origin byte changed", changedOrigin, true, Kind::kDamaged, 3, {}, "checksum"},
      {"the checksum changed", changedChecksum, true, Kind::kDamaged, 3, {}, "checksum"},
      {"a record of the version before, without a checksum", two, true, Kind::kRecord, 2, origins},
      {"such a record with a count that is not its own", twoWrongCount, true, Kind::kDamaged, 2, {}, "length"},
      {"a record of one byte a slice", one, true, Kind::kRecord, 1, origins},
      {"such a record with a count that is not its own", oneWrongCount, true, Kind::kDamaged, 1, {}, "3 slices"},
      {"a record of a later version", later, true, Kind::kUnknown, 9, {}},
      {"foreign bytes", Bytes{1, 2, 3}, false, Kind::kNone, 0, {}},
  };
  for (const Case& c : cases) {
    Bytes chunk = NativeFile();
    chunk.insert(chunk.end(), c.tail.begin(), c.tail.end());
    ChunkTail got;
    got.origins = {9};
    EXPECT_EQ(ReadChunkTail(chunk.data(), chunk.size(), got), c.accepted) << c.what;
    EXPECT_EQ(got.kind, c.kind) << c.what;
    EXPECT_EQ(got.version, c.version) << c.what;
    EXPECT_EQ(got.origins, c.found) << c.what;
    EXPECT_NE(got.damage.find(c.damage), std::string::npos) << c.what << ": " << got.damage;
    EXPECT_EQ(got.damage.empty(), c.kind != Kind::kDamaged) << c.what;
  }
}

// The count of a record of one byte a record takes four bytes: a whole image's records fit.
TEST(ChunkOrigins, ARecordOfThousandsOfOriginsComesBackWhole) {
  Bytes origins(5000);
  for (size_t i = 0; i < origins.size(); ++i) origins[i] = static_cast<uint8_t>(i % 5);
  Bytes chunk = NativeFile();
  AppendOrigins(chunk, origins.data(), origins.size());
  ChunkTail got;
  ASSERT_TRUE(ReadChunkTail(chunk.data(), chunk.size(), got));
  EXPECT_EQ(got.kind, ChunkTail::Kind::kRecord);
  EXPECT_EQ(got.origins, origins);
}

}  // namespace
