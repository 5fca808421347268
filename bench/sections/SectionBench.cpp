/*
 * Measures a setup section's edit and value text, and the rebuilding of category lists from a
 * fixture's programs. The setup benchmarks run on a local copy of the default block, so edits
 * never touch the defaults.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "../../tests/sections/SectionFakes.h"
#include "../../tests/sections/SoundFixture.h"
#include "model/CategoryList.h"
#include "model/SetupSection.h"

namespace {

class CountingSink : public Q52730::ISectionSink {
 public:
  void OnSectionChanged(Q52730::ISection*) override { ++count; }
  void OnParamChanged(Q52730::ISection*, int32_t) override { ++count; }
  void OnParamValueChanged(Q52730::ISection*, int32_t) override { ++count; }
  int64_t count = 0;
};

// One edit on the main thread: set path, dynamic description, synchronous notification.
void BM_SetupSectionEdit(benchmark::State& state) {
  FakeHostProxy host;
  uint8_t block[kSetupBlockSize];
  std::memcpy(block, SetupDefaultBlock(), sizeof block);
  CSetupSectionImpl section;
  // The section is given the address of the local block, which is declared earlier and therefore
  // outlives it.
  section.Init(&host, block, nullptr);
  CountingSink sink;
  section.AddSink(&sink);
  int32_t value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(section.SetValue(SetupId(kSetupAutoLocalCtrl), value ^= 1));
  }
  section.RemoveSink(&sink);
}
BENCHMARK(BM_SetupSectionEdit);

void BM_SetupSectionValueText(benchmark::State& state) {
  FakeHostProxy host;
  uint8_t block[kSetupBlockSize];
  std::memcpy(block, SetupDefaultBlock(), sizeof block);
  CSetupSectionImpl section;
  section.Init(&host, block, nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(section.GetValueText(SetupId(kSetupProgNum)));
}
BENCHMARK(BM_SetupSectionValueText);

// Rebuilding the twelve program category lists over all 21 banks.
void BM_ProgramCategoryRebuild(benchmark::State& state) {
  SoundFixture f;
  // The categories run in a cycle, so each bank puts 10 or 11 programs in each of the twelve; bank
  // 20, number 127 gets 147 % 12 = 3.
  for (int b = 0; b < 21; ++b)
    for (int n = 0; n < 128; ++n) f.Program(b, n)[kProgramCategoryByte] = static_cast<uint8_t>((b + n) % 12);
  CCategoryListHolder holder;
  for (auto _ : state) {
    // The same holder is built again on every pass, so passes after the first include replacing
    // the earlier lists.
    holder.Build(12, &f.programs, 2);
    benchmark::DoNotOptimize(holder.GetList(0)->GetCount());
  }
}
BENCHMARK(BM_ProgramCategoryRebuild);

}  // namespace
