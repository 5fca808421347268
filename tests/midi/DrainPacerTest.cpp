#include <gtest/gtest.h>

#include "platform/midi/DrainPacer.h"

namespace {

using plimb2::midi::DrainPacer;

TEST(DrainPacer, HandsOnNoMoreThanTheCableHasDrained) {
  // 3.125 bytes a millisecond, 2,048 bytes in the port at most.
  struct Step {
    int64_t at;
    size_t bytes;
    int64_t wait;  // before these bytes may go
  } steps[] = {
      {0, 1024, 0},    {0, 1024, 0},     // an empty port takes the budget at once
      {0, 256, 82},                      // then waits for 256 bytes to drain: ceil(256 / 3.125)
      {82, 256, 0},                      // and not a millisecond longer
      {82, 256, 82},   {164, 256, 0},    // after that, one piece each 82 ms: the cable's pace
      {1000, 4096, 0},                   // a rest empties the port; a piece above the budget
                                         // waits only for an empty one
      {1000, 1, 656},                    // until 2,049 of those bytes have left
  };
  DrainPacer pacer;
  for (const Step& s : steps) {
    EXPECT_EQ(pacer.WaitMs(s.at, s.bytes), s.wait) << "at " << s.at << " for " << s.bytes;
    if (pacer.WaitMs(s.at, s.bytes) == 0) pacer.Sent(s.at, s.bytes);
  }
}

TEST(DrainPacer, ABackwardClockDrainsNothing) {
  DrainPacer pacer;
  pacer.Sent(100, 2048);
  EXPECT_DOUBLE_EQ(pacer.Queued(50), 2048);
  EXPECT_GT(pacer.WaitMs(50, 256), 0);
}

}  // namespace
