// The host's save (getChunk) while a bank and a preset chunk wait for a stage list to end: the
// chunks are loaded over a copy of the image and the state they leave is saved. CPU time and the
// minor page faults of one save (each fresh 6 MB buffer is touched anew).
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "files/ChunkBuffer.h"
#include "files/DataFileTypes.h"
#include "link/LinkPause.h"
#include "link/RemoteMIDIImpl.h"
#include "link/synth/RemoteSynthImpl.h"
#include "platform/mainloop/RunLoop.h"
#include "platform/midi/LoopbackBackend.h"
#include "platform/progress/AsyncProgressUIDialog.h"

namespace {

namespace ft = Q52730::datafile;

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

std::vector<uint8_t> Saved(Q52730::CRemoteSynthImpl& model, int32_t type) {
  std::vector<uint8_t> out;
  Q52730::CChunkOutBuffer buffer(out);
  std::ostream stream(&buffer);
  model.SaveToStream(stream, type, 0);
  return out;
}

bool Given(Q52730::CRemoteSynthImpl& model, const std::vector<uint8_t>& chunk, bool preset) {
  Q52730::CSpanInBuffer buffer(chunk.data(), chunk.size());
  std::istream stream(&buffer);
  return model.LoadFromStream(stream, preset, false);
}

// Arg: the chunk the host saves, 2 the bank, 8 the program preset.
void BM_SaveWhileChunksWait(benchmark::State& state) {
  char config[] = "/tmp/plimb2-bench-XXXXXX";
  if (!mkdtemp(config)) return state.SkipWithError("no temporary folder");
  setenv("XDG_CONFIG_HOME", config, 1);
  plimb2::RunLoop loop;
  plimb2::RunLoop::SetMainForTesting(&loop);
  linkpause::SetScale(0);
  plimb2::midi::LoopbackBackend backend;
  {
    Q52730::CRemoteMIDIImpl::Setup link;
    link.backend = &backend;
    link.loop = &loop;
    link.progressUI = std::make_unique<CAsyncProgressUISheetMac>();
    Q52730::CRemoteSynthImpl::Setup options;
    options.link = std::make_unique<Q52730::CRemoteMIDIImpl>(std::move(link));
    Q52730::CRemoteSynthImpl model(std::move(options));
    const std::vector<uint8_t> bank = Saved(model, ft::kSelectedParts), preset = Saved(model, ft::kProgram);
    model.AddBusy(true);  // as while a stage list runs: the chunks wait
    if (!Given(model, bank, false) || !Given(model, preset, true) || !model.HasWaitingChunk())
      return state.SkipWithError("the chunks did not wait");
    const int32_t type = static_cast<int32_t>(state.range(0));
    long faults = 0;
    for (auto _ : state) {
      const long before = MinorFaults();
      const std::vector<uint8_t> saved = Saved(model, type);
      faults += MinorFaults() - before;
      if (saved.empty()) return state.SkipWithError("the save failed");
      benchmark::DoNotOptimize(saved.data());
    }
    state.counters["minor faults"] =
        benchmark::Counter(static_cast<double>(faults) / static_cast<double>(state.iterations()));
    model.AddBusy(false);
  }
  plimb2::RunLoop::SetMainForTesting(nullptr);
  std::filesystem::remove_all(config);
}
BENCHMARK(BM_SaveWhileChunksWait)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
