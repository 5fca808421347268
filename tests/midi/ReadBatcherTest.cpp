#include "platform/midi/ReadBatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plimb2::midi::ReadBatcher;

struct Read {
  int64_t nowMs;
  size_t bytes;
  size_t toCome;
  int64_t hold;  // expected
};

struct Case {
  std::string name;
  std::vector<Read> reads;  // a zero-byte read stands for one that found nothing
};

// 4,096 bytes every 7 ms: the cable's pace of one datagram of the simulator.
const std::vector<Case> kCases = {
    {"nothing open never holds", {{0, 4096, 0, 0}, {7, 4096, 0, 0}, {14, 4096, 0, 0}}},
    {"the first read of a run only starts the measure", {{0, 4096, 300000, 0}}},
    {"a steady pace holds for at most the longest hold",
     {{0, 4096, 300000, 0}, {7, 4096, 295000, ReadBatcher::kMaxHoldMs}, {54, 28672, 266000, ReadBatcher::kMaxHoldMs}}},
    // 8,192 bytes in 14 ms: 5,000 bytes take 8 ms, of which 3/4 are waited; 2,000 bytes would
    // allow a hold shorter than the shortest.
    {"the end of the message is listened for",
     {{0, 4096, 13192, 0}, {7, 4096, 9096, 11}, {14, 4096, 5000, 6}, {21, 4096, 2000, 0}}},
    {"a fast peer is not held, so that its data cannot pile up",
     {{0, 65536, 500000, 0}, {2, 65536, 434464, 0}, {4, 65536, 368928, 0}}},
    {"no more than the held bound collects",
     {{0, 8192, 500000, 0}, {10, 8192, 490000, 80}, {20, 16384, 470000, 53}}},
    {"a read that found nothing starts a new measure",
     {{0, 4096, 300000, 0}, {7, 4096, 295000, ReadBatcher::kMaxHoldMs}, {47, 0, 295000, 0}, {100, 4096, 291000, 0},
      {107, 4096, 287000, ReadBatcher::kMaxHoldMs}}},
    {"a message that closed ends the run",
     {{0, 4096, 300000, 0}, {7, 4096, 0, 0}, {14, 4096, 290000, 0}, {21, 4096, 286000, ReadBatcher::kMaxHoldMs}}},
    {"reads at the same moment give no pace", {{5, 4096, 300000, 0}, {5, 4096, 296000, 0}}},
    {"a clock that stepped back gives no pace", {{5, 4096, 300000, 0}, {3, 4096, 296000, 0}}},
};

TEST(ReadBatcher, HoldsOnlyWhileALongMessageArrivesAtAKnownPace) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ReadBatcher batcher;
    for (size_t i = 0; i < c.reads.size(); ++i) {
      const Read& r = c.reads[i];
      SCOPED_TRACE("read " + std::to_string(i));
      const int64_t hold = r.bytes == 0 ? (batcher.Reset(), 0) : batcher.AfterRead(r.nowMs, r.bytes, r.toCome);
      EXPECT_EQ(hold, r.hold);
      EXPECT_LE(hold, ReadBatcher::kMaxHoldMs);
      EXPECT_TRUE(hold == 0 || hold >= ReadBatcher::kMinHoldMs);
    }
  }
}

}  // namespace
