// A full data sync (every stage of "Synchronizing...") from the simulated instrument over the
// in-process loopback, fixed pauses at zero: the model's and link's own work, measured in bytes
// on the wire per second and against the link's 625,000 bytes a second ("link rate x").
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "link/LinkPause.h"
#include "link/RemoteMIDIImpl.h"
#include "link/synth/RemoteSynthImpl.h"
#include "platform/mainloop/RunLoop.h"
#include "platform/midi/LoopbackBackend.h"
#include "platform/progress/AsyncProgressUIDialog.h"
#include "tools/plimb2-sim/SimDevices.h"

namespace {

constexpr double kLinkRate = 625000.0;  // bytes a second

// Every message's bytes, both ways.
int64_t WireBytes(plimb2sim::CSimInstrument& sim) {
  int64_t bytes = 0;
  for (const auto& e : sim.Transcript()) bytes += static_cast<int64_t>(e.bytes.size());
  return bytes;
}

void BM_FullSyncFromTheSimulator(benchmark::State& state) {
  char config[] = "/tmp/plimb2-bench-XXXXXX";
  if (!mkdtemp(config)) return state.SkipWithError("no temporary folder");
  setenv("XDG_CONFIG_HOME", config, 1);
  plimb2::RunLoop loop;
  plimb2::RunLoop::SetMainForTesting(&loop);
  linkpause::SetScale(0);
  plimb2::midi::LoopbackBackend backend;
  plimb2sim::CSimInstrument sim;
  sim.WithMemory([](plimb2sim::SimMemory& m) {
    m.FillPattern();
    m.global[Q52730::image::kGlobalMidiChannelByte] = 0;
    for (auto& multi : m.multis) {  // every song exists
      multi.emptyFlag = 0;
      multi.song = plimb2sim::SimMemory::DefaultSong(multi);
      multi.kind9.assign(24, 0);
    }
  });
  plimb2sim::CSimLoopbackDevice device(backend, sim);
  {
    Q52730::CRemoteMIDIImpl::Setup link;
    link.backend = &backend;
    link.loop = &loop;
    link.progressUI = std::make_unique<CAsyncProgressUISheetMac>();
    Q52730::CRemoteSynthImpl::Setup options;
    options.link = std::make_unique<Q52730::CRemoteMIDIImpl>(std::move(link));
    Q52730::CRemoteSynthImpl model(std::move(options));
    if (!model.Connect(false, false)) return state.SkipWithError("no instrument");
    int64_t bytes = 0;
    for (auto _ : state) {
      sim.ClearTranscript();
      int32_t stage = 0;
      const LinkStatus status = model.SyncStages("Synchronizing...", stage, false);
      if (status != 0) return state.SkipWithError("the sync failed");
      bytes += WireBytes(sim);
    }
    state.SetBytesProcessed(bytes);
    state.counters["wire bytes"] = benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(state.iterations()));
    state.counters["link rate x"] =
        benchmark::Counter(static_cast<double>(bytes) / kLinkRate, benchmark::Counter::kIsRate);
  }
  plimb2::RunLoop::SetMainForTesting(nullptr);
  std::filesystem::remove_all(config);
}
BENCHMARK(BM_FullSyncFromTheSimulator)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
