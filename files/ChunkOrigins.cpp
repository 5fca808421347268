/*
 * Appends an origin record to a chunk and finds it again from the back. The reader takes the end
 * of the native file from the length at offset 4, drops trailing zeros, matches the tag and lets
 * the version byte decide which fields precede it. The origins are handed over only after the
 * count, and the checksum where the version has one, agree with the bytes present.
 */
#include "files/ChunkOrigins.h"

#include <zlib.h>

#include <cstring>

#include "files/ByteOrder.h"

namespace Q52730::datafile {
namespace {

constexpr uint8_t kTag[8] = {'P', 'M', 'B', '2', 'o', 'r', 'g', 'n'};
constexpr size_t kFixedEnd = 1 + sizeof kTag;  // version, tag

uint32_t ChecksumOf(const uint8_t* bytes, size_t size) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes at most 4 GiB a call; a record is far smaller.
  return static_cast<uint32_t>(crc32(crc, bytes, static_cast<uInt>(size)));
}

std::string Counted(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// origins must not point into chunk, because the insert may move the storage it reads from.
void AppendOrigins(std::vector<uint8_t>& chunk, const uint8_t* origins, size_t count) {
  const size_t start = chunk.size();
  chunk.insert(chunk.end(), origins, origins + count);
  uint8_t field[4];
  bytes::PutBE32(field, static_cast<uint32_t>(count));
  chunk.insert(chunk.end(), field, field + sizeof field);
  // The count must already be appended, since the checksum covers it: count + 4 bytes from start.
  // data() is fetched afresh because the inserts may have reallocated.
  bytes::PutBE32(field, ChecksumOf(chunk.data() + start, count + 4));
  chunk.insert(chunk.end(), field, field + sizeof field);
  chunk.push_back(kOriginsVersion);
  chunk.insert(chunk.end(), kTag, kTag + sizeof kTag);
}

bool ReadChunkTail(const uint8_t* chunk, size_t size, ChunkTail& tail) {
  tail = ChunkTail{};
  // The native header and the chunk header both give the length behind their first 8 bytes.
  if (!chunk || size < 8) return true;
  // A length field of 100 puts the end at 108, since the 8 bytes before the counted part are added
  // back.
  const size_t end = 8 + static_cast<size_t>(bytes::GetBE32(chunk + 4));
  if (end >= size) return true;
  while (size > end && chunk[size - 1] == 0) --size;
  // Dropping zeros cannot eat into a record, because its tag ends in a non-zero byte.
  if (size == end) return true;
  const size_t left = size - end;
  if (left < kFixedEnd || std::memcmp(chunk + size - sizeof kTag, kTag, sizeof kTag) != 0) return false;
  const uint8_t version = chunk[size - kFixedEnd];
  // Set before the checks below, so that unknown and damaged records report their version too.
  tail.version = version;
  const uint8_t* record = chunk + end;
  // The origin bytes run from the record's start to its fields; present: how many there are.
  const auto damaged = [&](std::string what) {
    tail.kind = ChunkTail::Kind::kDamaged;
    tail.damage = std::move(what);
    return true;
  };
  const auto lengthSays = [&](size_t says, size_t present, const char* one, const char* many) {
    return damaged("its length field says " + Counted(says, one, many) + " where it holds " +
                   Counted(present, one, many));
  };
  size_t fields = 0;  // behind the origin bytes, before the version
  if (version == 1) fields = 1;
  else if (version == 2) fields = 4;
  else if (version == 3) fields = 8;
  else {
    tail.kind = ChunkTail::Kind::kUnknown;
    return true;
  }
  // Keeps the next subtraction from wrapping. A version 3 tail of 217 bytes leaves 217 - 9 - 8 =
  // 200 origin bytes, with the fields at offset 200; one of 12 bytes fails here.
  if (left < kFixedEnd + fields) return damaged("it is cut short");
  const size_t present = left - kFixedEnd - fields;
  const uint8_t* at = chunk + end + present;  // the fields
  if (version == 1) {
    if (at[0] != present) return lengthSays(at[0], present, "slice", "slices");
  } else {
    const size_t says = bytes::GetBE32(at);
    if (says != present) return lengthSays(says, present, "record", "records");
    // Covers the origin bytes and the 4 count bytes, the same range AppendOrigins sums.
    if (version == 3 && bytes::GetBE32(at + 4) != ChecksumOf(record, present + 4))
      return damaged("its checksum does not match its bytes");
  }
  tail.origins.assign(record, record + present);
  tail.kind = ChunkTail::Kind::kRecord;
  return true;
}

}  // namespace Q52730::datafile
