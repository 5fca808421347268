// Edits and descriptions of the global and array sections, as a page makes them.
#include <benchmark/benchmark.h>

#include "../../tests/sections/GlobalSectionSet.h"

namespace {

using globalsections::GlobalSectionSet;

// The deepest description: the start offset row asks the bank and sample rows, which ask the
// layer switch.
void BM_DrumKitStartOffsetDescription(benchmark::State& state) {
  GlobalSectionSet s;
  s.Kit(0)[24 + 68 * 64] = 1;  // key 64's layer 1 on
  CParamRow row;
  for (auto _ : state) benchmark::DoNotOptimize(s.drums.GetParamInfo(64 * 0x100 + 0x10, row));
}
BENCHMARK(BM_DrumKitStartOffsetDescription);

// An edit: set path, message, synchronous notification.
void BM_DrumKitEdit(benchmark::State& state) {
  GlobalSectionSet s;
  int32_t value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.drums.SetValue(64 * 0x100 + 0x0A, value = (value + 1) & 127));
    s.host.drumKit.clear();
    s.sink.events.clear();
  }
}
BENCHMARK(BM_DrumKitEdit);

// The current combination's arpeggiator B through the global section.
void BM_GlobalArpeggiatorEdit(benchmark::State& state) {
  GlobalSectionSet s;
  s.host.soundMode = s.host.linkMode = 0;
  s.arp.SetValueEx(CArpPatSectionImpl::kArpSelectorId, 1, 0, 0);
  int32_t value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.global.SetValue(0x6201, value ^= 1));
    s.host.link.changes.clear();
    s.sink.events.clear();
  }
}
BENCHMARK(BM_GlobalArpeggiatorEdit);

void BM_ArpStepEdit(benchmark::State& state) {
  GlobalSectionSet s;
  s.arp.Select(100, 0);
  int32_t value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.arp.SetValue(63 * 0x100 + 0x08, value = (value + 1) % 101));
    s.host.arpPattern.clear();
    s.sink.events.clear();
  }
}
BENCHMARK(BM_ArpStepEdit);

// Bank and number as one value: two further sets, both sent.
void BM_FavoriteBankAndSoundEdit(benchmark::State& state) {
  GlobalSectionSet s;
  s.Favorite(0)[1] = 1;
  int32_t value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.favorites.SetValue(kRecordNameId, value = (value + 129) % 2688));
    s.host.link.changes.clear();
    s.sink.events.clear();
  }
}
BENCHMARK(BM_FavoriteBankAndSoundEdit);

}  // namespace
