#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "link/ReceiveBuffer.h"
#include "link/SysExMessages.h"
#include "link/SysExPacking.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Random(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes out(n);
  for (auto& b : out) b = static_cast<uint8_t>(rng());
  return out;
}

// A dump of data as the instrument sends it, less its F7 (the link ends a message there).
Bytes DumpBody(const Bytes& data) {
  Bytes m = sysex::BuildDump(0, 0x0F, 0, 0, 0, data);
  m.pop_back();
  return m;
}

// Feeds a message in pieces of the given size, recognising the dump once past its header.
Bytes Receive(CReceiveBuffer& buffer, const Bytes& message, size_t piece, size_t limit) {
  buffer.StartMessage();
  for (size_t at = 0; at < message.size(); at += piece) {
    buffer.Append(message.data() + at, std::min(piece, message.size() - at));
    buffer.BeginUnpack(static_cast<uint32_t>(message.size() + 1), sysex::kDumpHeaderLength, limit);
  }
  const auto data = buffer.Unpacked();
  return Bytes(data.begin(), data.end());
}

TEST(ReceiveBufferTest, EachDumpUnpacksToExactlyItsOwnBytes) {
  // Sizes that grow and shrink, with and without room reserved beforehand: a dump after a
  // longer one keeps nothing of it, and a buffer that must grow keeps what it unpacked.
  struct Case {
    bool reserve;
    size_t piece;
    std::vector<size_t> sizes;
  } cases[] = {
      {true, 4096, {273920, 2140, 0, 9}},
      {false, 1000, {7, 70000, 3}},
      {false, 1, {50, 13}},
      {true, 333, {1, 8, 64, 65536}},
  };
  for (const Case& c : cases) {
    CReceiveBuffer buffer;
    if (c.reserve) buffer.Reserve();
    uint32_t seed = 1;
    for (size_t size : c.sizes) {
      const Bytes data = Random(size, seed++);
      EXPECT_EQ(Receive(buffer, DumpBody(data), c.piece, 1 << 20), data) << size << " in pieces of " << c.piece;
      EXPECT_TRUE(buffer.SevenBit());
      EXPECT_FALSE(buffer.Snapshot().overflow);
      buffer.Reset();
    }
  }
}

TEST(ReceiveBufferTest, DataPastItsKindsLimitOverflowsAndKeepsNothing) {
  for (bool reserve : {true, false}) {
    CReceiveBuffer buffer;
    if (reserve) buffer.Reserve();
    EXPECT_TRUE(Receive(buffer, DumpBody(Random(5000, 9)), 512, 4999).empty());
    EXPECT_TRUE(buffer.Snapshot().overflow);
    // The next message starts afresh.
    const Bytes data = Random(4999, 10);
    EXPECT_EQ(Receive(buffer, DumpBody(data), 512, 4999), data);
    EXPECT_FALSE(buffer.Snapshot().overflow);
  }
}

TEST(ReceiveBufferTest, APackedByteWithBitSevenMarksTheDumpAsNotSevenBit) {
  CReceiveBuffer buffer;
  buffer.Reserve();
  Bytes message = DumpBody(Random(3000, 4));
  message[message.size() / 2] = 0x90;
  Receive(buffer, message, 700, 1 << 20);
  EXPECT_FALSE(buffer.SevenBit());
  buffer.Reset();
  const Bytes data = Random(3000, 5);
  EXPECT_EQ(Receive(buffer, DumpBody(data), 700, 1 << 20), data);
  EXPECT_TRUE(buffer.SevenBit());
}

}  // namespace
