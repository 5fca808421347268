/*
 * Checks that one thread can take each of these locks twice, and that two of them also keep a
 * second thread out.
 */
#include "toolkit/GsvLock.h"

#include <gtest/gtest.h>

#include <thread>

TEST(GsvLock, UiLockNestsOnOneThreadAndIsSharedByAllThreads) {
  long counter = 0;
  auto work = [&] {
    for (int i = 0; i < 20000; ++i) {
      CGsvUiLock outer;
      CGsvUiLock inner;  // a layer shown inside the idle tick takes it again
      // A plain long: 2 * 20000 increments reliably add up only under mutual exclusion.
      ++counter;
    }
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  EXPECT_EQ(counter, 40000);
}

TEST(GsvLock, CriticalSectionGuardsACounterAcrossThreads) {
  CGsvCriticalSection cs;
  long counter = 0;
  auto work = [&] {
    for (int i = 0; i < 20000; ++i) {
      CGsvLockGuard guard(cs);
      CGsvLockGuard again(cs);
      ++counter;
    }
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  EXPECT_EQ(counter, 40000);
}

TEST(GsvLock, MutexHasExplicitSetUpAndTearDown) {
  CGsvMutex m;
  ASSERT_TRUE(m.Init());
  // The second Lock must not block, and each needs its own Unlock before Destroy.
  EXPECT_TRUE(m.Lock());
  EXPECT_TRUE(m.Lock());
  EXPECT_TRUE(m.Unlock());
  EXPECT_TRUE(m.Unlock());
  EXPECT_TRUE(m.Destroy());
}
