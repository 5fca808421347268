// How many threads decode the skin ahead: one where the process may use one or two cores (the
// main thread needs one), two from three cores up.
#include <gtest/gtest.h>
#include <sched.h>

#include <vector>

#include "toolkit/BitmapPrefetch.h"

namespace {

TEST(PrefetchWorkers, TheCountFollowsTheCoresTheProcessMayUse) {
  cpu_set_t all;
  CPU_ZERO(&all);
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  std::vector<int> cores;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &all)) cores.push_back(c);
  if (cores.size() < 3) GTEST_SKIP() << "needs three cores";
  struct Case {
    int cores, workers;
  } cases[] = {{1, 1}, {2, 1}, {3, 2}, {static_cast<int>(cores.size()), 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cores);
    cpu_set_t some;
    CPU_ZERO(&some);
    for (int i = 0; i < c.cores; ++i) CPU_SET(cores[static_cast<size_t>(i)], &some);
    ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
    EXPECT_EQ(CBitmapPrefetch::WorkerCount(), c.workers);
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
}

}  // namespace
