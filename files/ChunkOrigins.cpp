#include "files/ChunkOrigins.h"

#include <cstring>

#include "files/ByteOrder.h"

namespace Q52730::datafile {
namespace {

constexpr uint8_t kTag[8] = {'P', 'M', 'B', '2', 'o', 'r', 'g', 'n'};
constexpr size_t kFixedEnd = 1 + sizeof kTag;  // version, tag

}  // namespace

void AppendOrigins(std::vector<uint8_t>& chunk, const uint8_t* origins, size_t count) {
  chunk.insert(chunk.end(), origins, origins + count);
  uint8_t length[4];
  bytes::PutBE32(length, static_cast<uint32_t>(count));
  chunk.insert(chunk.end(), length, length + sizeof length);
  chunk.push_back(kOriginsVersion);
  chunk.insert(chunk.end(), kTag, kTag + sizeof kTag);
}

bool ReadChunkTail(const uint8_t* chunk, size_t size, ChunkTail& tail) {
  tail = ChunkTail{};
  // The native header and the chunk header both give the length behind their first 8 bytes.
  if (!chunk || size < 8) return true;
  const size_t end = 8 + static_cast<size_t>(bytes::GetBE32(chunk + 4));
  if (end >= size) return true;
  while (size > end && chunk[size - 1] == 0) --size;
  if (size == end) return true;
  const size_t left = size - end;
  if (left < kFixedEnd || std::memcmp(chunk + size - sizeof kTag, kTag, sizeof kTag) != 0) return false;
  const uint8_t version = chunk[size - kFixedEnd];
  tail.version = version;
  const uint8_t* record = chunk + end;
  if (version == 1) {
    if (left < kFixedEnd + 1 || chunk[size - kFixedEnd - 1] != left - kFixedEnd - 1) return false;
    tail.origins.assign(record, record + (left - kFixedEnd - 1));
  } else if (version == 2) {
    if (left < kFixedEnd + 4 || bytes::GetBE32(chunk + size - kFixedEnd - 4) != left - kFixedEnd - 4) return false;
    tail.origins.assign(record, record + (left - kFixedEnd - 4));
  } else {
    tail.kind = ChunkTail::Kind::kUnknown;
    return true;
  }
  tail.kind = ChunkTail::Kind::kRecord;
  return true;
}

}  // namespace Q52730::datafile
