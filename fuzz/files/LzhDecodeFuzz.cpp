// The block decoder over arbitrary bytes. Input: a mode byte, then either a whole block (mode
// even) or coded data behind a header this target writes (mode odd: two bytes of unpacked size
// follow the mode byte), so the fuzzer reaches the Huffman tables without finding a CRC first.
// What decodes is coded again, and that block must decode to the same bytes.
#include <cstdint>
#include <cstring>
#include <vector>

#include "files/ByteOrder.h"
#include "files/LzhBlock.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

constexpr size_t kCapacity = 706560;  // the largest slice a file compresses

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Q52730;
  if (size < 1) return 0;
  static std::vector<uint8_t> out(kCapacity);
  std::vector<uint8_t> block;
  if (data[0] & 1) {
    if (size < 3) return 0;
    const uint32_t unpacked = (uint32_t{data[1]} << 8 | data[2]) + 1 + (data[0] >> 1) * 65536u;
    const size_t packed = size - 3;
    block.resize(kLzhHeaderSize);
    std::memcpy(block.data(), "DAVU", 4);
    bytes::PutLE32(block.data() + 4, static_cast<uint32_t>(packed));
    bytes::PutLE32(block.data() + 8, unpacked);
    block.insert(block.end(), data + 3, data + size);
  } else {
    block.assign(data + 1, data + size);
  }
  // The capacity the header asks for, at most kCapacity: the decoder must stay inside it.
  CLzhBlockHeader h{};
  size_t capacity = kCapacity;
  if (block.size() >= kLzhHeaderSize && ReadBlockHeader(block.data(), h) && h.unpackedSize < capacity)
    capacity = h.unpackedSize;
  std::vector<uint8_t> exact(capacity);
  const size_t n = DecompressBlock(block.data(), block.size(), exact.data(), exact.size());
  Check(n <= capacity);
  if (n == 0) return 0;
  Check(n == h.unpackedSize);
  const std::vector<uint8_t> again = CompressBlock(exact.data(), n);
  Check(again.size() <= n + kLzhHeaderSize);
  Check(DecompressBlock(again.data(), again.size(), out.data(), n) == n);
  Check(std::memcmp(out.data(), exact.data(), n) == 0);
  return 0;
}
