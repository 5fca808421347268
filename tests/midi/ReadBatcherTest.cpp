#include "platform/midi/ReadBatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using plimb2::midi::ReadBatcher;

struct Read {
  int64_t nowMs;
  size_t bytes;
  size_t toCome;
  int64_t hold;  // expected
  size_t datagram = 0;  // the largest the read delivered
};

struct Case {
  std::string name;
  std::vector<Read> reads;  // a zero-byte read stands for one that found nothing
};

// 4,096 bytes every 7 ms: the cable's pace of one datagram of the simulator.
const std::vector<Case> kCases = {
    {"nothing open never holds", {{0, 4096, 0, 0}, {7, 4096, 0, 0}, {14, 4096, 0, 0}}},
    {"without a pace known the first read of a run only starts the measure", {{0, 4096, 300000, 0}}},
    {"a steady pace holds for at most the longest hold",
     {{0, 4096, 300000, 0}, {7, 4096, 295000, ReadBatcher::kMaxHoldMs}, {54, 28672, 266000, ReadBatcher::kMaxHoldMs}}},
    // 4,096 bytes in 7 ms: the last 9,096 bytes are due in 15 ms; the hold ends just after, so
    // that they are read in one wake-up, not in one per datagram as the end draws near.
    {"the end of the message is held for",
     {{0, 4096, 13192, 0}, {7, 4096, 9096, 15 + ReadBatcher::kEndMarginMs}, {24, 9096, 0, 0}}},
    // 1,000 bytes are due in 1 ms: with the margin still a hold shorter than the shortest.
    {"an end due at once is listened for", {{0, 4096, 6096, 0}, {7, 4096, 1000, 0}}},
    {"a fast peer is not held, so that its data cannot pile up",
     {{0, 65536, 500000, 0}, {2, 65536, 434464, 0}, {4, 65536, 368928, 0}}},
    {"no more than the held bound collects",
     {{0, 8192, 500000, 0}, {10, 8192, 490000, 80}, {20, 16384, 470000, 53}}},
    {"a read that found nothing starts a new measure",
     {{0, 4096, 300000, 0}, {7, 4096, 295000, ReadBatcher::kMaxHoldMs}, {47, 0, 295000, 0}, {100, 4096, 291000, 0},
      {107, 4096, 287000, ReadBatcher::kMaxHoldMs}}},
    // The rest comes in whole datagrams: the hold waits one datagram's time more.
    {"the end of the message is held for one datagram more",
     {{0, 4096, 13192, 0, 4096}, {7, 4096, 9096, 22 + ReadBatcher::kEndMarginMs, 4096}}},
    // The next message is held from its first read at the pace the last one came at (measured
    // before its closing read, which came at a hold's end).
    {"a message that closed ends the run and leaves its pace",
     {{0, 4096, 300000, 0}, {7, 4096, 295000, ReadBatcher::kMaxHoldMs}, {87, 46811, 248189, ReadBatcher::kMaxHoldMs},
      {167, 46811, 0, 0}, {177, 4096, 290000, ReadBatcher::kMaxHoldMs},
      {257, 46811, 243189, ReadBatcher::kMaxHoldMs}}},
    {"a short rest at the last pace is listened for",
     {{0, 4096, 300000, 0}, {7, 4096, 295000, ReadBatcher::kMaxHoldMs}, {87, 46811, 248189, ReadBatcher::kMaxHoldMs},
      {167, 46811, 0, 0}, {177, 500, 500, 0}}},
    {"a fast message's pace holds nothing",
     {{0, 65536, 5000000, 0}, {20, 655360, 4000000, 0}, {22, 65536, 0, 0}, {24, 4096, 300000, 0}}},
    {"a read that found nothing forgets the pace",
     {{0, 4096, 300000, 0}, {7, 4096, 295000, ReadBatcher::kMaxHoldMs}, {87, 46811, 248189, ReadBatcher::kMaxHoldMs},
      {167, 46811, 0, 0}, {170, 0, 0, 0}, {177, 4096, 290000, 0}}},
    // Measured over 7 ms, the pace could be off by a seventh.
    {"a pace measured over a few milliseconds is not kept",
     {{0, 4096, 13192, 0}, {7, 4096, 9096, 15 + ReadBatcher::kEndMarginMs}, {24, 9096, 0, 0}, {34, 4096, 300000, 0}}},
    {"a message that closed on its first read leaves no pace", {{0, 4096, 0, 0}, {7, 4096, 300000, 0}}},
    // Its short last datagram would make the pace look slow.
    {"a message that closed on its second read leaves no pace",
     {{0, 4096, 6000, 0}, {7, 1904, 0, 0}, {17, 4096, 300000, 0}}},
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
      const int64_t hold =
          r.bytes == 0 ? (batcher.Reset(), 0) : batcher.AfterRead(r.nowMs, r.bytes, r.toCome, r.datagram);
      EXPECT_EQ(hold, r.hold);
      EXPECT_LE(hold, ReadBatcher::kMaxHoldMs);
      EXPECT_TRUE(hold == 0 || hold >= ReadBatcher::kMinHoldMs);
    }
  }
}

}  // namespace

namespace {

// A reader fed datagrams at a steady pace, as the socket input reads: listening, it wakes at the
// next datagram's arrival; held, at the hold's end, and reads all that arrived by then.
struct Wakes {
  int count = 0;
  double endLateMs = 0;  // from the last datagram's arrival to the read that delivered it
};
Wakes ReadMessage(ReadBatcher& batcher, int64_t& nowMs, size_t total, size_t datagram, double bytesPerMs) {
  const size_t datagrams = (total + datagram - 1) / datagram;
  const double startMs = static_cast<double>(nowMs);
  const auto arrival = [&](size_t i) { return startMs + static_cast<double>(i * datagram) / bytesPerMs; };
  Wakes wakes;
  size_t read = 0;  // datagrams
  int64_t holdMs = 0;
  while (read < datagrams) {
    nowMs = holdMs > 0 ? nowMs + holdMs : std::max(nowMs, static_cast<int64_t>(std::ceil(arrival(read))));
    size_t bytes = 0;
    while (read < datagrams && arrival(read) <= static_cast<double>(nowMs)) {
      bytes += std::min(datagram, total - read * datagram);
      ++read;
    }
    ++wakes.count;
    if (bytes == 0) {
      batcher.Reset();
      holdMs = 0;
      continue;
    }
    const size_t toCome = read < datagrams ? total - read * datagram : 0;
    holdMs = batcher.AfterRead(nowMs, bytes, toCome, datagram);
    EXPECT_LE(holdMs, ReadBatcher::kMaxHoldMs);
  }
  wakes.endLateMs = static_cast<double>(nowMs) - arrival(datagrams - 1);
  return wakes;
}

TEST(ReadBatcher, DumpsAtTheCablesPaceCostOneWakePerHoldAndTheirEndsAreReadSoonAfterTheyCame) {
  constexpr double kCable = 625.0;  // bytes a millisecond
  struct Case {
    const char* name;
    size_t datagram;
    std::vector<size_t> dumps;  // one after the other, 10 ms apart
  };
  const std::vector<Case> cases = {
      {"the simulator's lists", 1024, {133000, 17000, 17000, 3000, 800000, 17000, 133000}},
      {"the largest datagrams", 4096, {133000, 17000, 17000, 3000, 800000, 17000, 133000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReadBatcher batcher;
    int64_t nowMs = 0;
    for (size_t i = 0; i < c.dumps.size(); ++i) {
      SCOPED_TRACE("dump " + std::to_string(i));
      const double transferMs = static_cast<double>(c.dumps[i]) / kCable;
      const int holds = static_cast<int>(std::ceil(transferMs / ReadBatcher::kMaxHoldMs));
      const Wakes wakes = ReadMessage(batcher, nowMs, c.dumps[i], c.datagram, kCable);
      if (i == 0) {
        // The first measures its pace over its first two reads.
        EXPECT_LE(wakes.count, holds + 2);
      } else {
        // The others are held from their first datagram, at the pace the first measured, and their
        // ends are read within a datagram's time and the margin (and the clock's rounding, a
        // millisecond in the pace and one in the hold).
        EXPECT_LE(wakes.count, holds + 1);
        EXPECT_LE(wakes.endLateMs, static_cast<double>(c.datagram) / kCable + ReadBatcher::kEndMarginMs + 2);
      }
      nowMs += 10;  // the next request
    }
  }
}

}  // namespace
