/*
 * Checks that the queue keeps events in order, refuses a push when full and a pop when empty, and
 * serves one pushing and one popping thread. The value field carries a running number, so a lost
 * or swapped event shows up as a mismatch.
 */
#include "platform/base/MidiFifo.h"

#include <gtest/gtest.h>

#include <thread>

TEST(MidiFifo, HoldsCapacityEventsAndRefusesTheNext) {
  CMidiFifo fifo(1024);
  for (int i = 0; i < 1024; ++i) ASSERT_TRUE(fifo.Push(0x90, i & 0x7F, 100, i));
  EXPECT_EQ(fifo.Count(), 1024);
  EXPECT_FALSE(fifo.Push(0x80, 1, 2, 3));
  CMidiEvent e;
  ASSERT_TRUE(fifo.Pop(e));
  EXPECT_EQ(e.value, 0);
  EXPECT_TRUE(fifo.Push(0x80, 1, 2, 3));
  EXPECT_EQ(fifo.Count(), 1024);
}

TEST(MidiFifo, EmptyPopLeavesTheEventAlone) {
  CMidiFifo fifo;
  CMidiEvent e{0xB0, 7, 99, 42};
  EXPECT_FALSE(fifo.Pop(e));
  EXPECT_EQ(e.status, 0xB0);
  EXPECT_EQ(e.data1, 7);
  EXPECT_EQ(e.data2, 99);
  EXPECT_EQ(e.value, 42);
}

TEST(MidiFifo, WrapsAroundAndKeepsOrderOverSeveralRounds) {
  CMidiFifo fifo(1024);
  int next = 0;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 1024; ++i) ASSERT_TRUE(fifo.Push(0x90, 0, 0, round * 1024 + i));
    // The refused -1 must not turn up among the values popped below.
    ASSERT_FALSE(fifo.Push(0x90, 0, 0, -1));
    CMidiEvent e;
    while (fifo.Pop(e)) ASSERT_EQ(e.value, next++);
    ASSERT_EQ(fifo.Count(), 0);
  }
  EXPECT_EQ(next, 3 * 1024);
}

TEST(MidiFifo, CapacityIsAPowerOfTwo) {
  EXPECT_EQ(CMidiFifo(1024).Capacity(), 1024);
  // Capacity is rounded up, 1000 to 1024 and 3 to 4, and every slot is usable.
  EXPECT_EQ(CMidiFifo(1000).Capacity(), 1024);
  EXPECT_EQ(CMidiFifo(1).Capacity(), 1);
  CMidiFifo small(3);
  ASSERT_EQ(small.Capacity(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(small.Push(0, 0, 0, i));
  EXPECT_FALSE(small.Push(0, 0, 0, 4));
}

TEST(MidiFifo, ProducerAndConsumerThreadsKeepOrder) {
  CMidiFifo fifo(1024);
  constexpr int kEvents = 100000;
  std::thread producer([&] {
    // i advances only when a push is accepted, so a full queue makes the producer retry the same
    // event.
    for (int i = 0; i < kEvents;)
      if (fifo.Push(0x90, i & 0x7F, 1, i)) ++i;
  });
  int expected = 0;
  CMidiEvent e;
  while (expected < kEvents) {
    if (fifo.Pop(e)) {
      ASSERT_EQ(e.value, expected++);
    }
  }
  producer.join();
  EXPECT_EQ(fifo.Count(), 0);
}
