// The category browser's list over the model synchronised from the simulated instrument: the
// items of every program (the GM variation banks with their sounds only), of one category, and of
// USER, as one filter change rebuilds them on the page's next idle tick; and the 64 texts of a
// favorites page.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "link/LinkPause.h"
#include "link/RemoteMIDIImpl.h"
#include "link/synth/RemoteSynthImpl.h"
#include "model/ImageLayout.h"
#include "pages/global_browsers/BlueBrowserList.h"
#include "pages/global_browsers/FavoriteText.h"
#include "platform/mainloop/RunLoop.h"
#include "platform/midi/LoopbackBackend.h"
#include "platform/progress/AsyncProgressUIDialog.h"
#include "tools/plimb2-sim/SimDevices.h"

namespace {

// The model synchronised from the simulator, whose program n of every bank stores category
// n mod 12.
class ModelSetup {
 public:
  ModelSetup() : device_(backend_, sim_) {
    char config[] = "/tmp/plimb2-bench-XXXXXX";
    if (mkdtemp(config)) config_ = config;
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    plimb2::RunLoop::SetMainForTesting(&loop_);
    linkpause::SetScale(0);
    sim_.WithMemory([](plimb2sim::SimMemory& m) {
      m.FillPattern();
      m.global[Q52730::image::kGlobalMidiChannelByte] = 0;
      for (size_t b = 0; b < plimb2sim::SimMemory::kProgramBanks; ++b)
        for (size_t n = 0; n < plimb2sim::SimMemory::kSounds; ++n)
          m.Program(b, n)[Q52730::image::kProgramCategoryByte] = static_cast<uint8_t>(n % 12);
    });
    Q52730::CRemoteMIDIImpl::Setup link;
    link.backend = &backend_;
    link.loop = &loop_;
    link.progressUI = std::make_unique<CAsyncProgressUISheetMac>();
    Q52730::CRemoteSynthImpl::Setup options;
    options.link = std::make_unique<Q52730::CRemoteMIDIImpl>(std::move(link));
    model_ = std::make_unique<Q52730::CRemoteSynthImpl>(std::move(options));
    if (model_->Connect(false, false)) {
      int32_t stage = 0;
      connected_ = model_->SyncStages("Synchronizing...", stage, false) == 0;
    }
    loop_.RunUntilIdle();
  }
  ~ModelSetup() {
    model_.reset();
    linkpause::SetScale(1);
    plimb2::RunLoop::SetMainForTesting(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(config_, ec);
  }
  bool Connected() const { return connected_; }
  Q52730::CRemoteSynthImpl& Model() { return *model_; }

 private:
  std::string config_;
  plimb2::RunLoop loop_;
  plimb2::midi::LoopbackBackend backend_;
  plimb2sim::CSimInstrument sim_;
  plimb2sim::CSimLoopbackDevice device_;
  std::unique_ptr<Q52730::CRemoteSynthImpl> model_;
  bool connected_ = false;
};

ModelSetup& Setup() {
  static ModelSetup setup;
  return setup;
}

// Argument: the category filter (-1 all, 3 one category, 11 USER).
void BM_BrowserListItems(benchmark::State& state) {
  ModelSetup& setup = Setup();
  if (!setup.Connected()) return state.SkipWithError("no instrument");
  const bluebrowser::Filters filters{bluebrowser::kAll, static_cast<int>(state.range(0)), bluebrowser::kAll};
  std::vector<bluebrowser::Item> items;
  for (auto _ : state) {
    bluebrowser::ListItems(&setup.Model(), filters, &items);
    benchmark::DoNotOptimize(items.data());
  }
  state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_BrowserListItems)->Arg(-1)->Arg(3)->Arg(11)->Unit(benchmark::kMicrosecond);

void BM_FavoritePageTexts(benchmark::State& state) {
  ModelSetup& setup = Setup();
  if (!setup.Connected()) return state.SkipWithError("no instrument");
  for (auto _ : state)
    for (int f = 0; f < 64; ++f) benchmark::DoNotOptimize(favoritetext::ItemText(&setup.Model(), f));
}
BENCHMARK(BM_FavoritePageTexts)->Unit(benchmark::kMicrosecond);

}  // namespace
