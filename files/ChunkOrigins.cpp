#include "files/ChunkOrigins.h"

#include <cstring>

#include "files/ByteOrder.h"

namespace Q52730::datafile {
namespace {

constexpr uint8_t kTag[8] = {'P', 'M', 'B', '2', 'o', 'r', 'g', 'n'};
constexpr uint8_t kVersion = 1;

}  // namespace

void AppendOrigins(std::vector<uint8_t>& chunk, const uint8_t* origins, size_t count) {
  if (count > 255) count = 255;
  chunk.insert(chunk.end(), origins, origins + count);
  chunk.push_back(static_cast<uint8_t>(count));
  chunk.push_back(kVersion);
  chunk.insert(chunk.end(), kTag, kTag + sizeof kTag);
}

bool ReadChunkTail(const uint8_t* chunk, size_t size, std::vector<uint8_t>& origins) {
  origins.clear();
  // The native header and the chunk header both give the length behind their first 8 bytes.
  if (!chunk || size < 8) return true;
  const size_t end = 8 + static_cast<size_t>(bytes::GetBE32(chunk + 4));
  if (end >= size) return true;
  while (size > end && chunk[size - 1] == 0) --size;
  if (size == end) return true;
  const size_t tail = size - end;
  if (tail < kOriginsTrailerSize || std::memcmp(chunk + size - sizeof kTag, kTag, sizeof kTag) != 0) return false;
  if (chunk[size - 9] != kVersion || chunk[size - 10] != tail - kOriginsTrailerSize) return false;
  origins.assign(chunk + end, chunk + end + (tail - kOriginsTrailerSize));
  return true;
}

}  // namespace Q52730::datafile
