// processReplacing of a 512-frame block with no MIDI against zero-filling the two output buffers:
// the plug-in's audio callback should cost at most twice the zero-fill.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "plugin/Q52730Vst.h"
#include "tests/support/FakeHost.h"
#include "tests/support/TempLockDir.h"

namespace {

constexpr int kFrames = 512;

void BM_ZeroFillTwoBuffers(benchmark::State& state) {
  // Filling with 1.0f writes the buffers before timing starts, so first-touch page faults stay out
  // of the loop.
  std::vector<float> left(kFrames, 1.0f), right(kFrames, 1.0f);
  for (auto _ : state) {
    std::memset(left.data(), 0, sizeof(float) * kFrames);
    std::memset(right.data(), 0, sizeof(float) * kFrames);
    benchmark::DoNotOptimize(left.data());
    benchmark::DoNotOptimize(right.data());
    // Makes the compiler treat the zeros as read, so it cannot drop the repeated memset calls.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ZeroFillTwoBuffers);

void BM_ProcessReplacing512(benchmark::State& state) {
  fakehost::UseTempLockDir();
  fakehost::FakeHost host;
  AEffect* effect = host.Load(&Q52730VstMain);
  if (!effect) {
    state.SkipWithError("no plug-in");
    return;
  }
  // The sample rate is set before effMainsChanged with value 1 switches processing on, the usual
  // VST 2 order.
  host.Dispatch(effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
  host.Dispatch(effect, effMainsChanged, 0, 1);
  std::vector<float> left(kFrames, 1.0f), right(kFrames, 1.0f);
  // processReplacing takes one pointer per channel; the vectors must not be resized while these
  // are in use.
  float* outputs[2] = {left.data(), right.data()};
  for (auto _ : state) {
    effect->processReplacing(effect, nullptr, outputs, kFrames);
    benchmark::DoNotOptimize(left.data());
    benchmark::ClobberMemory();
  }
  host.Close(effect);
}
BENCHMARK(BM_ProcessReplacing512);

}  // namespace
