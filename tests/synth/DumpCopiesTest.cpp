/*
 * Checks the pool that lends buffers for copies of received dumps: a copy keeps its own bytes, its
 * buffer becomes a spare once the last sharer lets go, and later copies reuse spares. The tests
 * drive this through block scopes, reading the spare count only after the copies inside have been
 * destroyed.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "link/synth/DumpCopies.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Q52730::CDumpCopies;

Bytes Filled(size_t n, uint8_t value) { return Bytes(n, value); }

TEST(DumpCopiesTest, CopiesStayTheirOwnWhileTheirBuffersAreReused) {
  CDumpCopies copies;
  const Bytes bank = Filled(273920, 0x11), program = Filled(2140, 0x22);
  // Outlives the block so that the addresses can be compared after the copies are gone; they are
  // never dereferenced.
  std::vector<const uint8_t*> used;
  {
    const CDumpCopies::Copy first = copies.Take(bank.data(), bank.size());
    const CDumpCopies::Copy shared = first;  // a task's copy shares it too
    const CDumpCopies::Copy second = copies.Take(program.data(), program.size());
    EXPECT_EQ(static_cast<const Bytes&>(first), bank);
    EXPECT_EQ(static_cast<const Bytes&>(second), program);
    EXPECT_NE(first.data(), second.data());
    used = {first.data(), second.data()};
  }
  EXPECT_EQ(copies.SpareCount(), 2u);
  // The next dumps land in memory already used, and carry only their own bytes.
  const Bytes shorter = Filled(9, 0x33);
  const CDumpCopies::Copy third = copies.Take(shorter.data(), shorter.size());
  EXPECT_EQ(static_cast<const Bytes&>(third), shorter);
  // Either spare will do: the order of reuse is left open.
  EXPECT_TRUE(third.data() == used[0] || third.data() == used[1]);
  // A null source gives an empty copy whatever size is passed, yet it still takes a spare: 2 less
  // the third copy's and this one's leaves 0.
  const CDumpCopies::Copy none = copies.Take(nullptr, 100);
  EXPECT_EQ(none.size(), 0u);
  EXPECT_EQ(copies.SpareCount(), 0u);
}

TEST(DumpCopiesTest, OnlyAFewBuffersOfBoundedSizeAreKept) {
  CDumpCopies copies;
  const Bytes small = Filled(1000, 1), huge = Filled(CDumpCopies::kLargestSpare + 1, 2);
  {
    std::vector<CDumpCopies::Copy> taken;
    // All are held at once, so none can reuse another's buffer and more than kSpares come back
    // together.
    for (size_t i = 0; i < CDumpCopies::kSpares + 3; ++i) taken.push_back(copies.Take(small.data(), small.size()));
    taken.push_back(copies.Take(huge.data(), huge.size()));
  }
  EXPECT_EQ(copies.SpareCount(), CDumpCopies::kSpares);
}

TEST(DumpCopiesTest, ACopyDroppedOnAnotherThreadAfterItsSourceWentIsSafe) {
  CDumpCopies::Copy copy;
  {
    CDumpCopies copies;
    const Bytes data = Filled(5000, 7);
    copy = copies.Take(data.data(), data.size());
  }
  // Moved, not copied, into the thread, so the last share is dropped there, after the pool itself
  // was destroyed.
  std::thread other([c = std::move(copy)]() mutable {
    EXPECT_EQ(c.size(), 5000u);
    c = CDumpCopies::Copy();
  });
  other.join();
}

}  // namespace
