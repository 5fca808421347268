// The editor over the model synchronised from the simulated instrument: the idle tick when
// nothing changed (goal: under 0.2 ms), and opening the editor (building the root layer with its
// pages and painting it once) with the resident memory of the process once it is open.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/editor/ResidentMemory.h"
#include "controls/CTabControl.h"
#include "editor/BackgroundLayer.h"
#include "editor/Q52730VstEditor.h"
#include "link/LinkPause.h"
#include "link/RemoteMIDIImpl.h"
#include "link/synth/RemoteSynthImpl.h"
#include "pages/program_combination/ProgPlayLayer.h"
#include "model/ImageLayout.h"
#include "model/Section.h"
#include "platform/mainloop/RunLoop.h"
#include "platform/midi/LoopbackBackend.h"
#include "platform/vst2/AudioEffectX.h"
#include "platform/progress/AsyncProgressUIDialog.h"
#include "tools/plimb2-sim/SimDevices.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/FontRegistry.h"
#include "toolkit/GsvHeadlessView.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvPlatform.h"
#include "toolkit/LayoutTable.h"

namespace {

VstIntPtr VSTCALLBACK Host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

class Effect : public AudioEffectX {
 public:
  Effect() : AudioEffectX(&Host, 1, 8) {}
  bool getProductString(char* text) override {
    std::strcpy(text, "PLIMB2 Plug-In Editor");
    return true;
  }
  void processReplacing(float**, float**, VstInt32) override {}
};

// The model synchronised from the simulator, the skin and an editor object on an effect.
class EditorSetup {
 public:
  EditorSetup() : device_(backend_, sim_) {
    char config[] = "/tmp/plimb2-bench-XXXXXX";
    if (mkdtemp(config)) config_ = config;
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    plimb2::RunLoop::SetMainForTesting(&loop_);
    linkpause::SetScale(0);
    sim_.WithMemory([](plimb2sim::SimMemory& m) {
      m.FillPattern();
      m.global[Q52730::image::kGlobalMidiChannelByte] = 0;
      for (auto& multi : m.multis) {  // every song exists
        multi.emptyFlag = 0;
        multi.song = plimb2sim::SimMemory::DefaultSong(multi);
        multi.kind9.assign(24, 0);
      }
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
    layouts_ = CLayoutTable::Acquire();  // as the plug-in does: the pages' sub-pages are built from it
    CBitmapRepository::Acquire();
    GsvSetPluginBundle(PLIMB2_BUNDLE_DIR);
    CFontRegistry::Acquire();
    CGsvMouse::Acquire();
    editor_ = std::make_unique<Q52730VstEditor>(&effect_, model_.get());
    editor_->Init();
  }
  ~EditorSetup() {
    editor_->Close();
    editor_->Release();
    editor_.reset();
    CGsvMouse::Release();
    CFontRegistry::Release();
    CBitmapRepository::Release();
    GsvSetPluginBundle("");
    if (layouts_) CLayoutTable::Release();
    model_.reset();
    linkpause::SetScale(1);
    plimb2::RunLoop::SetMainForTesting(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(config_, ec);
  }
  bool Connected() const { return connected_; }
  Q52730VstEditor* Editor() { return editor_.get(); }
  // Runs what the model posted (the sync's notifications) so that the ticks start settled.
  void Settle() { loop_.RunUntilIdle(); }

 private:
  std::string config_;
  plimb2::RunLoop loop_;
  plimb2::midi::LoopbackBackend backend_;
  plimb2sim::CSimInstrument sim_;
  plimb2sim::CSimLoopbackDevice device_;
  std::unique_ptr<Q52730::CRemoteSynthImpl> model_;
  Effect effect_;
  std::unique_ptr<Q52730VstEditor> editor_;
  bool connected_ = false;
  bool layouts_ = false;
};

// One editor tick (monitored MIDI, the layers' ticks, the screen update) when nothing changed.
void BM_IdleTickNothingChanged(benchmark::State& state) {
  EditorSetup setup;
  if (!setup.Connected()) return state.SkipWithError("no instrument");
  Q52730VstEditor* editor = setup.Editor();
  if (!editor->WantsMouseTracking() || !editor->GetRootLayer()) return state.SkipWithError("no root layer");
  for (int i = 0; i < 10; ++i) {
    setup.Settle();
    editor->OnTimer();
  }
  for (auto _ : state) editor->OnTimer();
  state.counters["controls"] = editor->GetRootLayer()->GetControlCount();
}
BENCHMARK(BM_IdleTickNothingChanged)->Unit(benchmark::kMicrosecond);

// Opening the editor: the root layer with its pages built and painted once; then closed again.
void BM_OpenEditor(benchmark::State& state) {
  EditorSetup setup;
  if (!setup.Connected()) return state.SkipWithError("no instrument");
  Q52730VstEditor* editor = setup.Editor();
  const double before = ResidentKb();
  double open = before;
  for (auto _ : state) {
    if (!editor->WantsMouseTracking() || !editor->GetRootLayer()) return state.SkipWithError("no root layer");
    editor->OnTimer();
    state.PauseTiming();
    open = ResidentKb();
    editor->Close();
    state.ResumeTiming();
  }
  state.counters["resident MB (open)"] = open / 1024.0;
  state.counters["resident MB (before)"] = before / 1024.0;
}
BENCHMARK(BM_OpenEditor)->Unit(benchmark::kMillisecond)->UseRealTime();

// A tab switch of the play page's lower strip: the strip shows the other sub-page, the editor
// ticks and the view composes what changed (goal: within 8 ms).
void BM_TabSwitch(benchmark::State& state) {
  EditorSetup setup;
  if (!setup.Connected()) return state.SkipWithError("no instrument");
  Q52730VstEditor* editor = setup.Editor();
  CGsvHeadlessView view(820, 600);
  view.Attach(editor);
  editor->WantsMouseTracking();  // builds the root layer, as the open does
  for (int i = 0; i < 10; ++i) {
    setup.Settle();
    editor->OnTimer();
  }
  BackgroundLayer* root = editor->GetRootLayer();
  CTabControl* strip = root ? root->GetMainTab(2) : nullptr;
  XETabPage* first = strip ? strip->GetPage(0) : nullptr;
  auto* play = first ? dynamic_cast<ProgPlayLayer*>(first->GetPageLayer()) : nullptr;
  CTabControl* lower = play ? play->GetLowerTabStrip() : nullptr;
  if (!lower || !play->IsVisible() || lower->GetPageCount() < 2) {
    view.Detach();
    return state.SkipWithError(!root ? "no root" : !strip ? "no strip" : !first ? "no page" : !play ? "not the play page" : !lower ? "no lower strip" : !play->IsVisible() ? "the play page is hidden" : "no sub-pages");
  }
  view.DisplayNow();
  int tab = 0;
  for (auto _ : state) {
    tab = (tab + 1) % lower->GetPageCount();
    lower->SelectTab(tab);
    lower->OnIdle();
    editor->OnTimer();
    view.DisplayNow();
  }
  view.Detach();
}
BENCHMARK(BM_TabSwitch)->Unit(benchmark::kMillisecond);

// The first show of a page of the program strip: the page is built as it is shown, the editor
// ticks and the view composes it (goal: within a tab switch's 8 ms). Each iteration opens the
// editor anew, untimed, so that the page waits to be built.
void BM_FirstShowOfAProgramPage(benchmark::State& state) {
  EditorSetup setup;
  if (!setup.Connected()) return state.SkipWithError("no instrument");
  Q52730VstEditor* editor = setup.Editor();
  CGsvHeadlessView view(820, 600);
  view.Attach(editor);
  const int index = static_cast<int>(state.range(0));
  int controls = 0;
  for (auto _ : state) {
    state.PauseTiming();
    editor->WantsMouseTracking();  // a new root layer, its pages waiting
    for (int i = 0; i < 3; ++i) {
      setup.Settle();
      editor->OnTimer();
    }
    BackgroundLayer* root = editor->GetRootLayer();
    CTabControl* strip = root ? root->GetMainTab(2) : nullptr;
    if (!strip || index >= strip->GetPageCount() || !strip->IsVisible()) {
      view.Detach();
      return state.SkipWithError("no shown program strip with that page");
    }
    view.DisplayNow();
    state.ResumeTiming();
    strip->SelectTab(index);
    strip->OnIdle();
    editor->OnTimer();
    view.DisplayNow();
    state.PauseTiming();
    XETabPage* page = strip->GetPage(index);
    if (!page || !page->GetPageLayer()->IsVisible()) {
      view.Detach();
      return state.SkipWithError("the page is not shown");
    }
    controls = page->GetPageLayer()->GetControlCount();
    state.ResumeTiming();
  }
  state.counters["controls"] = controls;
  view.Detach();
}
BENCHMARK(BM_FirstShowOfAProgramPage)->DenseRange(1, 9)->Unit(benchmark::kMillisecond);

// Another effect type on the shown edit page of insert effect 1: the page builds its controls
// for the new type, the editor ticks and the view composes it. Two types of four columns take
// turns (goal: within a tab switch's 8 ms).
void BM_EffectPageRebuild(benchmark::State& state) {
  EditorSetup setup;
  if (!setup.Connected()) return state.SkipWithError("no instrument");
  Q52730VstEditor* editor = setup.Editor();
  CGsvHeadlessView view(820, 600);
  view.Attach(editor);
  editor->WantsMouseTracking();
  BackgroundLayer* root = editor->GetRootLayer();
  CTabControl* strip = root ? root->GetMainTab(2) : nullptr;
  XETabPage* page = strip ? strip->GetPage(8) : nullptr;
  auto* insert = page ? dynamic_cast<EditTabPageLayerBase*>(page->GetPageLayer()) : nullptr;
  CTabControl* lower = insert ? insert->GetLowerTabStrip() : nullptr;
  Q52730::ISection* play = root && root->GetModel() ? root->GetModel()->GetSoundSection(2) : nullptr;
  if (!lower || !play || lower->GetPageCount() < 2) {
    view.Detach();
    return state.SkipWithError("no insert effect page");
  }
  for (int i = 0; i < 10; ++i) {
    setup.Settle();
    editor->OnTimer();
  }
  strip->SelectTab(8, false);
  strip->OnIdle();
  setup.Settle();
  editor->OnTimer();
  lower->SelectTab(1, false);
  lower->OnIdle();
  setup.Settle();
  editor->OnTimer();
  CGsvWindowLayer* effect = lower->GetPage(1)->GetPageLayer();
  if (!effect->IsVisible()) {
    view.Detach();
    return state.SkipWithError("the effect page is hidden");
  }
  view.DisplayNow();
  constexpr int32_t kTypes[2] = {104, 106};
  int turn = 0;
  for (auto _ : state) {
    play->SetValueEx(0x0A00, kTypes[turn ^= 1], kSetNotify, 0);
    setup.Settle();
    editor->OnTimer();
    view.DisplayNow();
  }
  state.counters["controls"] = effect->GetControlCount();
  view.Detach();
}
BENCHMARK(BM_EffectPageRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
