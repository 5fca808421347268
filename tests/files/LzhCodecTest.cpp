/*
 * Checks the CRC-16 and the LZH block format by round trip: bytes are compressed, the header is
 * read back, and the decoded output is compared with the input. A packed size below the unpacked
 * size marks a coded block, an equal one a stored block, and the codec tests rely on that
 * distinction. The decoder tests start from an intact block and damage a copy, expecting a result
 * of 0. The local helpers work on whole vectors, while the sweep and the reuse test drive one
 * encoder object directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "files/ByteOrder.h"
#include "files/Crc16.h"
#include "files/LzhBlock.h"
#include "tests/files/LzhTestInputs.h"

namespace {

using namespace Q52730;
using lzhtest::Input;

// The header is parsed once from the bytes, so later edits to the bytes do not show in it.
struct Block {
  CLzhBlockHeader header;
  std::vector<uint8_t> bytes;
};

// The checks are EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
// value.
Block Compress(const std::vector<uint8_t>& data) {
  Block b;
  b.bytes = CompressBlock(data.data(), data.size());
  EXPECT_GE(b.bytes.size(), kLzhHeaderSize);
  EXPECT_TRUE(ReadBlockHeader(b.bytes.data(), b.header));
  EXPECT_EQ(b.bytes.size(), kLzhHeaderSize + b.header.packedSize);
  return b;
}

// The output is cut to the returned count, so a refused block gives an empty vector.
std::vector<uint8_t> Decompress(const std::vector<uint8_t>& block, size_t capacity, size_t* result) {
  std::vector<uint8_t> out(capacity);
  *result = DecompressBlock(block.data(), block.size(), out.data(), out.size());
  out.resize(*result);
  return out;
}

TEST(Crc16, CheckValueAndPieces) {
  const char* text = "123456789";
  EXPECT_EQ(Crc16(reinterpret_cast<const uint8_t*>(text), 9), 0xBB3D);
  // In pieces of every split, also across the eight-byte steps.
  auto data = lzhtest::Random(1000, 1);
  const uint16_t whole = Crc16(data.data(), data.size());
  // Splits 0 and 1000 leave one piece empty; 7, 8 and 9 lie on either side of an eight-byte step.
  for (size_t split : {0, 1, 7, 8, 9, 500, 999, 1000}) {
    EXPECT_EQ(Crc16Update(Crc16(data.data(), split), data.data() + split, data.size() - split), whole) << split;
  }
  // Byte-at-a-time definition.
  uint16_t c = 0;
  for (uint8_t b : data) {
    c ^= b;
    // Bits go in lowest first. A lone byte 0x01 gives 0xA001 after the first step and 0xC0C1 after
    // the eighth.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xA001 : c >> 1;
  }
  EXPECT_EQ(whole, c);
}

TEST(LzhCodec, CompressibleInputsBecomeCodedBlocksAndRoundTrip) {
  for (const Input& in : lzhtest::CompressibleInputs()) {
    SCOPED_TRACE(in.name);
    const Block b = Compress(in.bytes);
    EXPECT_LT(b.header.packedSize, b.header.unpackedSize);
    EXPECT_EQ(b.header.unpackedSize, in.bytes.size());
    EXPECT_EQ(b.header.crc, Crc16(in.bytes.data(), in.bytes.size()));
    size_t n = 0;
    // The capacity is exactly the unpacked size, so the decoder gets no slack.
    const auto out = Decompress(b.bytes, in.bytes.size(), &n);
    EXPECT_EQ(n, in.bytes.size());
    EXPECT_TRUE(out == in.bytes);
  }
}

TEST(LzhCodec, ZeroBankShrinksFarBelowItsSize) {
  const Block b = Compress(std::vector<uint8_t>(273920, 0));
  EXPECT_LT(b.header.packedSize, 273920u / 100);
}

TEST(LzhCodec, InputsThatDoNotShrinkAreStored) {
  const std::vector<Input> stored = {
      {"empty", {}},
      {"one byte", {0x42}},
      {"two bytes", {1, 2}},
      {"2140 random bytes", lzhtest::Random(2140, 11)},
      {"70000 random bytes", lzhtest::Random(70000, 12)},
  };
  for (const Input& in : stored) {
    SCOPED_TRACE(in.name);
    const Block b = Compress(in.bytes);
    EXPECT_EQ(b.header.packedSize, in.bytes.size());
    EXPECT_EQ(b.header.unpackedSize, in.bytes.size());
    EXPECT_EQ(b.bytes.size(), in.bytes.size() + kLzhHeaderSize);
    EXPECT_TRUE(std::equal(in.bytes.begin(), in.bytes.end(), b.bytes.begin() + kLzhHeaderSize));
    // Starts at 99 so that the 0 expected for the empty input has to come from the call.
    size_t n = 99;
    const auto out = Decompress(b.bytes, in.bytes.size(), &n);
    EXPECT_EQ(n, in.bytes.size());
    EXPECT_TRUE(out == in.bytes);
  }
  const Block empty = Compress({});
  EXPECT_EQ(empty.header.crc, 0);
  EXPECT_EQ(std::memcmp(empty.bytes.data(), "DAVU", 4), 0);
}

// Short inputs near the point where coding stops paying: every block reads back, and none is a
// coded block that claims the stored form.
TEST(LzhCodec, ShortInputSweepAlwaysReadsBack) {
  // The fixed seed repeats the same inputs on each run, so a reported round number is enough to
  // find a failing input again.
  std::mt19937 rng(5);
  CLzhEncoder encoder;
  int coded = 0, storedOneShort = 0;
  for (int round = 0; round < 20000; ++round) {
    const size_t n = 1 + rng() % 64;
    std::vector<uint8_t> v(n);
    const uint32_t alphabet = 1 + rng() % 8;
    for (auto& b : v) b = static_cast<uint8_t>(rng() % alphabet);
    // A new vector each round, because the encoder appends and the header is read from the front.
    std::vector<uint8_t> block;
    encoder.Compress(v.data(), v.size(), block);
    CLzhBlockHeader h;
    ASSERT_TRUE(ReadBlockHeader(block.data(), h));
    ASSERT_LE(h.packedSize, h.unpackedSize);
    coded += h.packedSize < h.unpackedSize;
    // Stored blocks of eight bytes or fewer are not counted, so this tallies only longer inputs
    // that failed to shrink.
    storedOneShort += h.packedSize == h.unpackedSize && n > 8;
    std::vector<uint8_t> out(n);
    ASSERT_EQ(DecompressBlock(block.data(), block.size(), out.data(), n), n) << "round " << round;
    ASSERT_TRUE(out == v) << "round " << round;
  }
  // Both outcomes occur, so the border between them is crossed many times.
  EXPECT_GT(coded, 1000);
  EXPECT_GT(storedOneShort, 1000);
}

TEST(LzhCodec, EncoderReusedForManyBlocks) {
  CLzhEncoder encoder;
  std::vector<uint8_t> all;
  std::vector<size_t> sizes;
  const auto inputs = lzhtest::CompressibleInputs();
  // Each call appends to the same vector and returns the size of its own block, which is what
  // locates the blocks below.
  for (const Input& in : inputs) sizes.push_back(encoder.Compress(in.bytes.data(), in.bytes.size(), all));
  size_t at = 0;
  for (size_t i = 0; i < inputs.size(); ++i) {
    // The same bytes as a fresh encoder gives.
    const auto fresh = CompressBlock(inputs[i].bytes.data(), inputs[i].bytes.size());
    ASSERT_EQ(sizes[i], fresh.size());
    EXPECT_EQ(std::memcmp(all.data() + at, fresh.data(), fresh.size()), 0) << inputs[i].name;
    at += sizes[i];
  }
  EXPECT_EQ(at, all.size());
}

TEST(LzhDecoder, RefusesDamagedHeaders) {
  const auto data = lzhtest::Records(2140, 4, 3);
  const Block good = Compress(data);
  std::vector<uint8_t> out(data.size());
  // The intact block must decode first, or a 0 from the damaged copies would prove nothing.
  ASSERT_EQ(DecompressBlock(good.bytes.data(), good.bytes.size(), out.data(), out.size()), data.size());

  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    size_t capacity;
  };
  const std::vector<Case> cases = {
      {"magic", [](auto& b) { b[0] = 'X'; }, data.size()},
      {"one CRC bit", [](auto& b) { b[12] ^= 0x01; }, data.size()},
      {"destination one byte short", [](auto&) {}, data.size() - 1},
      {"packed size beyond the block", [](auto& b) { bytes::PutLE32(b.data() + 4, bytes::GetLE32(b.data() + 4) + 1); }, data.size()},
      {"packed size above unpacked size", [&](auto& b) {
         // The block and the capacity grow along with the claim, so the packed size fits both and
         // conflicts only with the unpacked size.
         bytes::PutLE32(b.data() + 4, static_cast<uint32_t>(data.size() + 1));
         b.resize(kLzhHeaderSize + data.size() + 1);
       }, data.size() + 1},
      {"block cut inside the header", [](auto& b) { b.resize(kLzhHeaderSize - 1); }, data.size()},
      {"coded data cut short", [](auto& b) {
         b.resize(b.size() - 8);
         // The packed size is rewritten to match the shortened block, so comparing lengths cannot
         // reveal the missing bytes.
         bytes::PutLE32(b.data() + 4, static_cast<uint32_t>(b.size() - kLzhHeaderSize));
       }, data.size()},
      {"unpacked size larger than the coded data", [&](auto& b) {
         bytes::PutLE32(b.data() + 8, static_cast<uint32_t>(data.size() + 100));
       }, data.size() + 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> block = good.bytes;
    c.damage(block);
    std::vector<uint8_t> dst(c.capacity + 1);
    EXPECT_EQ(DecompressBlock(block.data(), block.size(), dst.data(), c.capacity), 0u);
  }
  // A stored block is checked against its CRC too.
  auto stored = CompressBlock(data.data(), 2);
  // Only the payload changes; the sizes still agree, which leaves the CRC to expose it.
  stored[kLzhHeaderSize] ^= 0x80;
  EXPECT_EQ(DecompressBlock(stored.data(), stored.size(), out.data(), out.size()), 0u);
  EXPECT_EQ(DecompressBlock(nullptr, 0, out.data(), out.size()), 0u);
}

// Every single-bit flip in the coded data of a small block fails or decodes to the original
// (only when the flipped bit is padding): never past the destination.
TEST(LzhDecoder, BitFlipsInCodedDataNeverOverrun) {
  const auto data = lzhtest::Records(300, 6, 9);
  const Block good = Compress(data);
  // In a stored block no bit would be padding, so the sweep needs a coded one.
  ASSERT_LT(good.header.packedSize, good.header.unpackedSize);
  size_t failed = 0;
  for (size_t bit = kLzhHeaderSize * 8; bit < good.bytes.size() * 8; ++bit) {
    std::vector<uint8_t> block = good.bytes;
    // Bits count from the top of each byte: remainder 0 flips 0x80, remainder 3 flips 0x10.
    block[bit / 8] ^= static_cast<uint8_t>(0x80 >> (bit % 8));
    std::vector<uint8_t> out(data.size());
    const size_t n = DecompressBlock(block.data(), block.size(), out.data(), out.size());
    if (n == 0) ++failed;
    else EXPECT_TRUE(out == data) << "bit " << bit;
  }
  // At least nine tenths must fail: with 100 coded bytes, more than 720 of the 800 flips.
  EXPECT_GT(failed, (good.bytes.size() - kLzhHeaderSize) * 8 * 9 / 10);
}

}  // namespace
