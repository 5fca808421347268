/*
 * Measures the program play and edit sections: describing their rows, setting a value and taking
 * in a reported mode change. Each benchmark builds its own Program, which ties the sections to a
 * fake host proxy and one shared memory image, so state left by one run cannot reach the next.
 * Setup stays outside the timed loop.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "../../tests/sections/SectionFakes.h"
#include "model/ExBankSampleNames.h"
#include "model/ImageLayout.h"
#include "model/RTCSection.h"
#include "model/program/ProgEditSection.h"
#include "model/program/ProgPlaySection.h"
#include "model/program/ProgramRecord.h"

namespace {

namespace image = Q52730::image;
namespace program = Q52730::program;

class CountingSink : public Q52730::ISectionSink {
 public:
  void OnSectionChanged(Q52730::ISection*) override { ++count; }
  void OnParamChanged(Q52730::ISection*, int32_t) override { ++count; }
  void OnParamValueChanged(Q52730::ISection*, int32_t) override { ++count; }
  int64_t count = 0;
};

// The program sections over an image holding the init program, as the model builds them.
struct Program {
  // The sections, proxy and buffers are tied by raw pointers into this object, so it must stay at
  // one address and its vectors must not be resized. The banks hold 22 * 128 = 2816 records.
  Program() : memory(static_cast<size_t>(image::kImageSize), 0),
              banks(size_t{22} * 128 * program::kRecordSize, 0) {
    std::memcpy(memory.data() + image::kCurrentProgramOffset, program::InitProgRecord(),
                program::kRecordSize);
    proxy.image = memory.data();
    proxy.programs = banks.data();
    rtc.Init(&proxy, &play, &edit, nullptr, nullptr, nullptr, nullptr);
    play.Init(&proxy, &rtc, &edit, memory.data());
    edit.Init(&proxy, &rtc, &play, memory.data(), &samples);
  }
  FakeHostProxy proxy;
  std::vector<uint8_t> memory, banks;
  CExBankSampleNameLists samples;
  CRTCSectionImpl rtc;
  CProgPlaySectionImpl play;
  CProgEditSectionImpl edit;
};

// What a page does when it is shown: every row's description.
void DescribeAll(benchmark::State& state, Q52730::ISection& section) {
  CParamRow row;
  for (auto _ : state)
    for (int32_t i = 0; i < section.GetParamCount(); ++i)
      benchmark::DoNotOptimize(section.GetParamInfoByIndex(i, row));
  // Counting rows gives a rate per row: 10 passes over 40 rows count as 400 items, so sections of
  // different lengths can be compared.
  state.SetItemsProcessed(state.iterations() * section.GetParamCount());
}

void BM_DescribeProgramPlayRows(benchmark::State& state) {
  auto p = std::make_unique<Program>();
  DescribeAll(state, p->play);
}
BENCHMARK(BM_DescribeProgramPlayRows);

void BM_DescribeOscillatorRows(benchmark::State& state) {
  auto p = std::make_unique<Program>();
  p->memory[image::kCurrentProgramOffset + image::kProgramOscModeByte] = 1;  // double
  DescribeAll(state, p->edit.Osc());
}
BENCHMARK(BM_DescribeOscillatorRows);

// One edit with a sink: description, write, send, notification and the follow-ups.
void BM_ProgramPlayEdit(benchmark::State& state) {
  auto p = std::make_unique<Program>();
  CountingSink sink;
  p->play.AddSink(&sink);
  int32_t value = 0;
  for (auto _ : state) {
    // The XOR yields 1, 0, 1 and so on, so two successive calls never carry the same value.
    benchmark::DoNotOptimize(p->play.SetValue(0x0A14, value ^= 1));
    // Emptied on each pass so the list cannot grow with the iteration count.
    p->proxy.link.changes.clear();
  }
  // The sink is declared after p and so destroyed before it; detaching it first leaves the section
  // no dangling pointer.
  p->play.RemoveSink(&sink);
}
BENCHMARK(BM_ProgramPlayEdit);

// A mode change the synthesizer reports: about 450 re-notifications.
void BM_ReportedModeChange(benchmark::State& state) {
  auto p = std::make_unique<Program>();
  CountingSink sink;
  p->edit.Osc().AddSink(&sink);
  int32_t mode = 0;
  for (auto _ : state) p->edit.Osc().ApplyReceivedValue(0x00, mode ^= 1, 2);
  p->edit.Osc().RemoveSink(&sink);
}
BENCHMARK(BM_ReportedModeChange);

}  // namespace
