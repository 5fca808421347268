#pragma once
// One compressed block: a 16-byte little-endian header ("DAVU", packed size, unpacked size,
// CRC-16 of the unpacked data, 0) followed by the data coded with the -lh5- method (LZSS over an
// 8 KiB window with static Huffman blocks), or by the data itself when the packed size equals the
// unpacked size (a stored block). Data that does not shrink is always stored.
//
// Every function keeps its state on the caller's stack or in the CLzhEncoder it is given, so any
// number of threads may code and decode at once.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Q52730 {

inline constexpr size_t kLzhHeaderSize = 16;

struct CLzhBlockHeader {
  uint32_t packedSize = 0;
  uint32_t unpackedSize = 0;
  uint16_t crc = 0;
};

// Reads the header at block (kLzhHeaderSize bytes); false when the magic is wrong.
bool ReadBlockHeader(const uint8_t* block, CLzhBlockHeader& out);

// The encoder's working memory (match finder, code buffer, frequencies), about 230 KB. Reuse
// one for many blocks to save the allocations; one thread at a time per object.
class CLzhEncoder {
 public:
  CLzhEncoder();
  ~CLzhEncoder();
  CLzhEncoder(const CLzhEncoder&) = delete;
  CLzhEncoder& operator=(const CLzhEncoder&) = delete;

  // Appends the block of source (header and data, at most length + 16 bytes) to out and returns
  // the bytes appended. Throws std::bad_alloc when out cannot grow.
  size_t Compress(const uint8_t* source, size_t length, std::vector<uint8_t>& out);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The block of source in a new buffer (header and data).
std::vector<uint8_t> CompressBlock(const uint8_t* source, size_t length);

// Decodes block (blockLength bytes of the caller's) into destination; returns the unpacked
// size, or 0 for a wrong magic, an unpacked size above capacity, a packed size beyond the block
// or not below the unpacked size of a coded block, any impossible table, count or symbol, a
// match reaching before the start or past the end, or a CRC mismatch. The destination may then
// contain part of the data. A caller that expects n bytes treats any other result as failure.
size_t DecompressBlock(const uint8_t* block, size_t blockLength, uint8_t* destination, size_t capacity);

}  // namespace Q52730
