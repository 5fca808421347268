// The process-wide caches filled from several threads at once (run under ThreadSanitizer too).
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <thread>
#include <vector>

#include "model/AccessorFactory.h"
#include "model/ConverterFactory.h"
#include "model/ParamTable.h"
#include "model/TableBuilder.h"
#include "model/effects/EffectTables.h"

namespace {

// Lets eight threads ask the shared factories and table caches for the same things at the same
// time, then compares the pointers they got. Each thread records its results in its own slot of a
// vector sized beforehand, so the test itself needs no lock and a reported race points at the
// caches. The main thread reads the slots only after joining the workers. The first test uses
// tables built here, the second the effect tables and default blocks.
constexpr int kThreads = 8;
constexpr int kTables = 6;

const std::array<CStaticTable, kTables>& Tables() {
  // Built once, on the first call, which the test makes before it starts its threads. Static
  // lifetime keeps the descriptors passed to GetParamTable valid until the process ends.
  static const std::array<CStaticTable, kTables> tables = [] {
    auto make = [](int t) {
      CTableBuilder b;
      // Many rows repeat a rule on purpose. Even rows do not depend on t, so row 0 has the same
      // text in each table; odd rows overlap too: row 1 of table 0 and row 7 of table 1 both end
      // their range at 1.
      b.Generate(200, [&b, t](int i) {
        return CParamRow{.id = i, .kind = i % 2 ? kParamNumber : kParamEnum, .type = kAccUBF8,
                         .offset = i, .maximum = 127,
                         .rule = b.Text(i % 2 ? "0~127\t0~" + std::to_string(t + i % 7) + "\t%.1f,v"
                                              : "Off\nOn\n" + std::to_string(i % 5))};
      });
      return b;
    };
    return std::array<CStaticTable, kTables>{CStaticTable(make(0)), CStaticTable(make(1)),
                                             CStaticTable(make(2)), CStaticTable(make(3)),
                                             CStaticTable(make(4)), CStaticTable(make(5))};
  }();
  return tables;
}

TEST(CacheThreads, EveryThreadGetsTheSameSharedObjects) {
  const auto& tables = Tables();
  std::vector<std::array<const CParamTable*, kTables>> seen(kThreads);
  std::vector<IStringConverter*> converters(kThreads);
  std::vector<IAccessor*> accessors(kThreads);
  std::vector<std::thread> threads;
  for (int n = 0; n < kThreads; ++n) {
    // n is copied because the loop goes on changing it; the objects taken by reference outlive the
    // threads, which are joined below.
    threads.emplace_back([&, n] {
      for (int k = 0; k < kTables; ++k) {
        const int t = (k + n) % kTables;  // threads walk the tables in different orders
        seen[n][t] = GetParamTable(&tables[t].Desc(), static_cast<uint8_t>(n % 2));
      }
      converters[n] = CreateConverter(0, kParamNumber, 0, 9, "0~9\t%.0f,v");
      accessors[n] = CreateAccessor(0, kParamEnum, kAccUBF16L, 0, 15, "A\nB\nC");
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int n = 0; n < kThreads; ++n) {
    for (int t = 0; t < kTables; ++t) {
      // Even threads asked for variant 0 and odd ones for variant 1, so each is compared with
      // thread 0 or 1.
      EXPECT_EQ(seen[n][t], seen[n % 2][t]) << n << " " << t;
      ASSERT_EQ(seen[n][t]->RowCount(), 200u);
      EXPECT_NE(seen[n][t]->Row(199)->converter, nullptr);
    }
    EXPECT_EQ(converters[n], converters[0]);
    EXPECT_EQ(accessors[n], accessors[0]);
  }
  EXPECT_NE(seen[0][0], seen[1][0]);  // variants 0 and 1
  // Rows with equal content share converters across tables and threads.
  EXPECT_EQ(seen[0][0]->Row(0)->converter, seen[2][3]->Row(0)->converter);
}

// Each effect type's table and defaults are built on first use, whichever thread asks first.
TEST(CacheThreads, EveryThreadGetsTheSameEffectTablesAndDefaults) {
  struct Seen {
    const ParamTableDesc* desc = nullptr;
    const CParamTable* table = nullptr;
    const uint8_t* defaults = nullptr;
  };
  std::vector<std::array<Seen, kEffectTypeCount>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int n = 0; n < kThreads; ++n) {
    threads.emplace_back([&, n] {
      for (int k = 0; k < kEffectTypeCount; ++k) {
        // Even threads walk down from the last type, odd ones jump in steps of 7. The jumps reach
        // each type only while kEffectTypeCount is not a multiple of 7; otherwise some slots stay
        // null and the checks below fail.
        const int type = n % 2 ? (k * 7 + n) % kEffectTypeCount : kLastEffectType - (k + n) % kEffectTypeCount;
        Seen& s = seen[n][type];
        s.defaults = EffectDefaultBlock(type);
        s.desc = &EffectTable(type);
        s.table = GetParamTable(s.desc, 0);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  // Fetched after the join, so that the per-type calls in the threads come before this test's
  // request for the whole list.
  const std::span<const ParamTableDesc> all = EffectTables();
  for (int n = 0; n < kThreads; ++n)
    for (int type = 0; type < kEffectTypeCount; ++type) {
      const Seen& s = seen[n][type];
      EXPECT_EQ(s.desc, &all[type]) << n << " " << type;
      EXPECT_EQ(s.table, seen[0][type].table) << n << " " << type;
      EXPECT_EQ(s.defaults, EffectDefaultBlocks()[type]) << n << " " << type;
      ASSERT_NE(s.table, nullptr);
      EXPECT_EQ(s.table->RowCount(), all[type].count) << type;
    }
}

}  // namespace
