// The table toolkit at the size of the largest table (the drum kit: a name row, then 128 keys of
// 70 rows): building the rows with Repeat, and linting them.
#include <benchmark/benchmark.h>

#include <vector>

#include "model/RowHelpers.h"
#include "model/TableBuilder.h"
#include "model/TableLint.h"

namespace {

constexpr int kKeys = 128;
constexpr int32_t kKeyBytes = 68;

// Two selectors the section keeps, 60 one-byte numbers and 8 switches in one byte.
const std::vector<CParamRow>& KeyRows() {
  static const std::vector<CParamRow> rows = [] {
    std::vector<CParamRow> r;
    r.push_back(rows::Enum(0, rows::Byte(0), "A\nB", {.flags = kFlagDrumKitLocal}));
    r.push_back(rows::Enum(1, rows::Byte(1), "A\nB", {.flags = kFlagDrumKitLocal}));
    for (int32_t p = 2; p < 62; ++p)
      r.push_back(rows::Number(p, rows::Byte(p), {0, 127}, lists::kThreeDigitsRule));
    for (uint16_t bit = 0; bit < 8; ++bit) r.push_back(rows::Switch(62 + bit, rows::Bit(62, bit)));
    return r;
  }();
  return rows;
}

CTableBuilder KitRows() {
  CTableBuilder b;
  b.Add(rows::RecordName());
  b.Repeat(KeyRows(), {.count = kKeys, .idStep = 0x100, .byteStep = kKeyBytes, .firstByte = 24});
  return b;
}

void BM_BuildDrumKitSizedRows(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(KitRows().Size());
}

void BM_LintDrumKitSizedTable(benchmark::State& state) {
  static const CStaticTable table{KitRows()};
  const CTableLimits limits{
      .blockSize = 24 + kKeys * kKeyBytes, .localSize = 2,
      .repeats = {{.firstId = 0, .idStep = 0x100, .count = kKeys, .byteStep = kKeyBytes}}};
  for (auto _ : state) benchmark::DoNotOptimize(LintParamTable(table.Desc(), limits).size());
  state.SetLabel(std::to_string(table.Desc().count) + " rows");
}

BENCHMARK(BM_BuildDrumKitSizedRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LintDrumKitSizedTable)->Unit(benchmark::kMillisecond);

}  // namespace
