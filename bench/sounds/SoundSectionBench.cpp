#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "../../tests/sections/SectionFakes.h"
#include "model/ExBankSampleNames.h"
#include "model/ImageLayout.h"
#include "model/RTCSection.h"
#include "model/combination/CombiPlaySection.h"
#include "model/multi/MultiSection.h"
#include "model/parts/SoundRecords.h"
#include "model/program/ProgEditSection.h"
#include "model/program/ProgPlaySection.h"

namespace {

namespace image = Q52730::image;

class CountingSink : public Q52730::ISectionSink {
 public:
  void OnSectionChanged(Q52730::ISection*) override { ++count; }
  void OnParamChanged(Q52730::ISection*, int32_t) override { ++count; }
  void OnParamValueChanged(Q52730::ISection*, int32_t) override { ++count; }
  int64_t count = 0;
};

// The combination and multi sections over an image holding their init records, as the model
// builds them, with a drum program whose kit has keys for every lane.
struct Sounds {
  Sounds()
      : memory(static_cast<size_t>(image::kImageSize), 0),
        banks(size_t{22} * 128 * image::kProgramSize, 0) {
    std::memcpy(memory.data() + image::kCurrentCombinationOffset, parts::InitCombiRecord(), 1980);
    std::memcpy(memory.data() + image::kCurrentMultiOffset, parts::NewSongRecord(), 1980);
    proxy.image = memory.data();
    proxy.programs = banks.data();
    uint8_t* kit = memory.data() + image::UserDrumKitOffset(0);
    for (int32_t key = 0; key < 128; ++key) {
      kit[image::DrumKitKeyOffset(key) + image::kDrumKeyTrackFlagByte] = 1;
      kit[image::DrumKitKeyOffset(key) + image::kDrumKeyTrackGroupByte] =
          static_cast<uint8_t>(key % 7);
    }
    uint8_t* drums = proxy.GetProgramData(0, 1);
    drums[image::kProgramOscModeByte] = 2;
    rtc.Init(&proxy, &play, &edit, &combi, &multi, nullptr, nullptr);
    play.Init(&proxy, &rtc, &edit, memory.data());
    edit.Init(&proxy, &rtc, &play, memory.data(), &samples);
    combi.Init(&proxy, &rtc, memory.data(), &play, &edit);
    multi.Init(&proxy, &rtc, memory.data(), nullptr, &play, &edit);
  }
  FakeHostProxy proxy;
  std::vector<uint8_t> memory, banks;
  CExBankSampleNameLists samples;
  CRTCSectionImpl rtc;
  CProgPlaySectionImpl play;
  CProgEditSectionImpl edit;
  CCombiPlaySectionImpl combi;
  CMultiSectionImpl multi;
};

// What a page does when it is shown: every row's description.
void DescribeAll(benchmark::State& state, Q52730::ISection& section) {
  CParamRow row;
  for (auto _ : state)
    for (int32_t i = 0; i < section.GetParamCount(); ++i)
      benchmark::DoNotOptimize(section.GetParamInfoByIndex(i, row));
  state.SetItemsProcessed(state.iterations() * section.GetParamCount());
}

void BM_DescribeCombinationRows(benchmark::State& state) {
  auto s = std::make_unique<Sounds>();
  DescribeAll(state, s->combi);
}
BENCHMARK(BM_DescribeCombinationRows);

void BM_DescribeMultiRows(benchmark::State& state) {
  auto s = std::make_unique<Sounds>();
  DescribeAll(state, s->multi);
}
BENCHMARK(BM_DescribeMultiRows);

void BM_DescribeTrackRows(benchmark::State& state) {
  auto s = std::make_unique<Sounds>();
  DescribeAll(state, *s->multi.Track(15));
}
BENCHMARK(BM_DescribeTrackRows);

// One timbre edit with a sink: description, write, send, notification and the follow-ups.
void BM_TimbreEdit(benchmark::State& state) {
  auto s = std::make_unique<Sounds>();
  CountingSink sink;
  s->combi.Timbre(5)->AddSink(&sink);
  int32_t value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s->combi.Timbre(5)->SetValue(0xE2D, value ^= 1));
    s->proxy.link.changes.clear();
  }
  s->combi.Timbre(5)->RemoveSink(&sink);
}
BENCHMARK(BM_TimbreEdit);

// The last track's program reported by the synthesizer: the twelve lanes follow its kit.
void BM_ReportedDrumTrackProgram(benchmark::State& state) {
  auto s = std::make_unique<Sounds>();
  CountingSink sink;
  s->multi.AddSink(&sink);
  int32_t program = 0;
  for (auto _ : state) s->multi.ApplyReceivedValue(0x1700, program ^= 1, 2);
  s->multi.RemoveSink(&sink);
}
BENCHMARK(BM_ReportedDrumTrackProgram);

// A received combination: the effects, the sixteen timbres and the section follow.
void BM_NewCombinationData(benchmark::State& state) {
  auto s = std::make_unique<Sounds>();
  for (auto _ : state) s->combi.OnNewData(nullptr);
}
BENCHMARK(BM_NewCombinationData);

}  // namespace
