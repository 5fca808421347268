/*
 * Checks the packing that carries 8-bit data in 7-bit bytes: each group of up to seven data bytes
 * becomes one byte of top bits, then the data with bit 7 cleared. The block functions are tested
 * first for length, bytes and refusal. The streaming classes are then fed random splits and must
 * match the block result. Random data comes from fixed seeds, so a failure repeats.
 */
#include <gtest/gtest.h>

#include <random>

#include "link/SysExPacking.h"

namespace {

std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(n);
  for (auto& b : v) b = static_cast<uint8_t>(rng());
  return v;
}

std::vector<uint8_t> Unpacked(const std::vector<uint8_t>& packed) {
  std::vector<uint8_t> out;
  // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(sysex::Unpack(packed.data(), packed.size(), out));
  return out;
}

TEST(SysExPacking, RoundTripsLengthsZeroToFifteenAndAFullBank) {
  std::vector<size_t> lengths;
  for (size_t n = 0; n <= 15; ++n) lengths.push_back(n);
  lengths.push_back(2140);
  lengths.push_back(273920);
  for (size_t n : lengths) {
    SCOPED_TRACE(n);
    auto data = RandomBytes(n, static_cast<uint32_t>(n) + 1);
    auto packed = sysex::Pack(data);
    // One extra byte for each group begun: 8 data bytes give 8 + 14 / 7 = 10, and none give 0.
    EXPECT_EQ(packed.size(), n + (n + 6) / 7);
    EXPECT_EQ(sysex::PackedLength(n), packed.size());
    for (uint8_t b : packed) ASSERT_LT(b, 0x80);
    EXPECT_EQ(sysex::UnpackedLength(packed.size()), n);
    EXPECT_EQ(Unpacked(packed), data);
  }
}

TEST(SysExPacking, KnownLengthsAndBytes) {
  EXPECT_EQ(sysex::PackedLength(7), 8u);
  EXPECT_EQ(sysex::PackedLength(8), 10u);
  // 2140 is 305 groups of seven and 5 bytes over, so 306 bytes of top bits are added.
  EXPECT_EQ(sysex::PackedLength(2140), 2446u);
  EXPECT_EQ(sysex::PackedLength(273920), 313052u);

  // In the longer case below, data bytes 1, 3 and 6 have bit 7 set: 0x02 + 0x08 + 0x40 = 0x4A. The
  // eighth byte starts a second group.
  EXPECT_EQ(sysex::Pack(std::vector<uint8_t>{0x80}), (std::vector<uint8_t>{0x01, 0x00}));
  EXPECT_EQ(Unpacked({0x01, 0x00}), (std::vector<uint8_t>{0x80}));
  // Bit j of the first byte is bit 7 of data byte j.
  EXPECT_EQ(sysex::Pack(std::vector<uint8_t>{0x00, 0x81, 0x7F, 0xFF, 0x00, 0x00, 0x80, 0x12}),
            (std::vector<uint8_t>{0x4A, 0x00, 0x01, 0x7F, 0x7F, 0x00, 0x00, 0x00, 0x00, 0x12}));
  // A single trailing byte after whole groups is dropped; a longer partial group is flushed.
  EXPECT_EQ(Unpacked({0x00, 1, 2, 3, 4, 5, 6, 7, 0x7F}), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(Unpacked({0x7F}), std::vector<uint8_t>{});
  EXPECT_EQ(Unpacked({0x03, 0x01, 0x02}), (std::vector<uint8_t>{0x81, 0x82}));
}

TEST(SysExPacking, RefusesPackedBytesWithBitSeven) {
  // Filled beforehand, to show that a refused block leaves the caller's vector as it was.
  std::vector<uint8_t> out{9};
  const uint8_t bad[] = {0x00, 0x01, 0x90, 0x03};
  EXPECT_FALSE(sysex::Unpack(bad, sizeof(bad), out));
  EXPECT_EQ(out, std::vector<uint8_t>{9});
  sysex::C7to8Unpacker u;
  std::vector<uint8_t> streamed;
  u.Feed(bad, sizeof(bad), streamed);
  EXPECT_FALSE(u.SevenBit());
}

TEST(SysExPacking, StreamsInAnySplitLikeTheWholeBlock) {
  auto data = RandomBytes(5000, 7);
  auto packed = sysex::Pack(data);
  std::mt19937 rng(3);
  for (int round = 0; round < 20; ++round) {
    sysex::C8to7Packer packer;
    sysex::C7to8Unpacker unpacker;
    std::vector<uint8_t> repacked, unpacked;
    for (size_t at = 0; at < data.size();) {
      // The size may be 0, so empty feeds are tried too; the loop then simply draws again.
      size_t n = std::min<size_t>(rng() % 40, data.size() - at);
      packer.Feed(data.data() + at, n, repacked);
      at += n;
    }
    // 5000 bytes leave two after 714 whole groups, and Finish is what writes them out.
    packer.Finish(repacked);
    EXPECT_EQ(repacked, packed);
    for (size_t at = 0; at < packed.size();) {
      size_t n = std::min<size_t>(rng() % 40, packed.size() - at);
      unpacker.Feed(packed.data() + at, n, unpacked);
      at += n;
    }
    EXPECT_TRUE(unpacker.SevenBit());
    EXPECT_EQ(unpacked, data);
  }
}

}  // namespace
