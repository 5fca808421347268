// Opening the plug-in's editor as a host does: effEditOpen with a host window on a private Xvfb
// server, timed to its return (the first frame is composed and sent to the server before the open
// returns) and, for the first open, to the moment the server shows it: the host's black window
// reads back the editor's pixels. The first open of the process (goal: within 100 ms, adding at most 30 MB of resident
// memory) and a re-open after a close (goal: within 30 ms). The plug-in is the testing bundle,
// on a MIDI folder without an instrument, its lock in a private folder; PLIMB2_BENCH_PLUGIN names
// another build's plug-in (.so) to compare with.
//
// Run each first-open benchmark alone, for a fresh process:
//   bench_editor_open --benchmark_filter=FirstOpen/
//   bench_editor_open --benchmark_filter=FirstOpenAfterMainsOn
#include <benchmark/benchmark.h>
// benchmark first: the X headers' macros would break it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "bench/editor/FrameWatch.h"
#include "bench/editor/PrivateSession.h"
#include "bench/editor/ResidentMemory.h"
#include "bench/editor/ThreadCpu.h"
#include "tests/support/FakeHost.h"
#include "tests/x11/XvfbServer.h"

namespace {

// The server, the host's window and the plug-in, for the life of the process (the plug-in keeps
// its X connection until the process ends).
class Host {
 public:
  static Host& Get() {
    static Host* host = new Host;  // never destroyed: the plug-in's statics outlive main
    return *host;
  }
  bool Ready() const { return effect_ != nullptr && window_ != 0; }
  const std::string& Error() const { return error_; }
  bool Open() { return host_.Dispatch(effect_, effEditOpen, 0, 0, Parent()) == 1; }
  void Close() { host_.Dispatch(effect_, effEditClose); }
  // Whether the server shows anything but the host window's black in a block at the middle of the
  // editor's area.
  bool EditorShown() {
    XImage* image = XGetImage(display_, window_, 394, 284, 32, 32, AllPlanes, ZPixmap);
    if (!image) return false;
    bool drawn = false;
    for (int y = 0; y < 32 && !drawn; ++y)
      for (int x = 0; x < 32 && !drawn; ++x) drawn = (XGetPixel(image, x, y) & 0xFFFFFF) != 0;
    XDestroyImage(image);
    return drawn;
  }
  // Watches the main page's area (below the main tab strip) until its picture settles.
  FrameWatch WatchPage() const { return FrameWatch(display_, window_, kPageArea); }
  // The host turns the plug-in on, as hosts do before they open its editor.
  void MainsOn() { host_.Dispatch(effect_, effMainsChanged, 0, 1); }

 private:
  Host() {
    error_ = UsePrivateSession(server_, "open");
    if (!error_.empty()) return;
    display_ = XOpenDisplay(server_.displayName().c_str());
    if (!display_) {
      error_ = "cannot open the display";
      return;
    }
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 900, 700, 0, 0, 0);
    XMapWindow(display_, window_);
    XSync(display_, False);
    const char* other = std::getenv("PLIMB2_BENCH_PLUGIN");
    library_ = std::make_unique<fakehost::Library>(other && *other ? other : PLIMB2_BUNDLE_SO);
    if (!library_->IsOpen()) {
      error_ = library_->Error();
      return;
    }
    effect_ = host_.Load(library_->Entry());
    if (!effect_) error_ = "the plug-in was not created";
  }
  // The main page below the main tab strip, in the editor's (and the host window's) pixels, cut
  // to the server's 800-pixel-wide screen.
  static constexpr FrameArea kPageArea{3, 123, 794, 400};

  void* Parent() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(window_)); }

  XvfbServer server_;
  Display* display_ = nullptr;
  ::Window window_ = 0;
  std::unique_ptr<fakehost::Library> library_;
  fakehost::FakeHost host_;
  AEffect* effect_ = nullptr;
  std::string error_;
};

// The plug-in's thread that runs every host call.
constexpr const char* kMessageThread = "plimb2-message";
// The benchmark's X server, a child process.
constexpr const char* kServer = "Xvfb";

double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Times an open that builds the editor, its pages with it, and draws its first frame: to the
// open's return, to the frame on the server's window, and to the full frame: the first picture of
// the main page's area that stays (read back until it has not changed for a second), so a frame
// with the page still missing or half drawn does not count. "page pictures" says how many
// different pictures of that area came on the way (1: the first one read was the full frame).
void TimeFirstOpen(benchmark::State& state, Host& host) {
  for (auto _ : state) {
    if (host.EditorShown()) return state.SkipWithError("the host window is not black before the open");
    const double before = ResidentKb();
    const double cpuBefore = ProcessCpuMs(), messageBefore = ThreadCpuMs(kMessageThread);
    const double serverBefore = ChildCpuMs(kServer);
    const double faultsBefore = ProcessMinorFaults();
    const auto start = std::chrono::steady_clock::now();
    if (!host.Open()) return state.SkipWithError("effEditOpen failed");
    const auto end = std::chrono::steady_clock::now();
    const double cpuAfter = ProcessCpuMs(), messageAfter = ThreadCpuMs(kMessageThread);
    const double faultsAfter = ProcessMinorFaults();
    bool shown = host.EditorShown();
    while (!shown && std::chrono::steady_clock::now() - end < std::chrono::seconds(5)) shown = host.EditorShown();
    const auto onWindow = std::chrono::steady_clock::now();
    const double serverAtFrame = ChildCpuMs(kServer);
    if (!shown) return state.SkipWithError("the first frame never reached the window");
    const double addedMb = (ResidentKb() - before) / 1024.0;
    // The full frame: the first picture of the page's area that stays as it is.
    FrameWatch page = host.WatchPage();
    if (!page.WatchUntilSettled(std::chrono::seconds(1), std::chrono::seconds(10)))
      return state.SkipWithError("the page never settled");
    if (const char* dump = std::getenv("PLIMB2_BENCH_FRAME_DUMP"); dump && *dump) page.Dump(dump);
    state.SetIterationTime(Milliseconds(onWindow - start) / 1000.0);
    state.counters["added MB"] = addedMb;
    state.counters["added MB at rest"] = (ResidentKb() - before) / 1024.0;
    state.counters["open returns ms"] = Milliseconds(end - start);
    state.counters["first frame ms"] = Milliseconds(onWindow - start);
    state.counters["full frame ms"] = Milliseconds(page.SettledAt() - start);
    // When the read that found the full frame was asked for: the frame was on the window between
    // this and "full frame ms" (which also counts the read-back of the page's area and its hash).
    state.counters["full frame asked ms"] = Milliseconds(page.SettledAskedAt() - start);
    state.counters["page pictures"] = static_cast<double>(page.Changes());
    // The open's CPU, its own thread's and every thread's (the skin's decoding worker included).
    state.counters["open CPU ms"] = cpuAfter - cpuBefore;
    state.counters["message thread CPU ms"] = messageAfter - messageBefore;
    state.counters["page faults"] = faultsAfter - faultsBefore;
    // The X server's CPU from the open to the frame on the window (its read-backs for the bench
    // included; they are few before the frame).
    state.counters["server CPU ms"] = serverAtFrame - serverBefore;
    host.Close();
  }
}

// The process's first open.
void BM_FirstOpen(benchmark::State& state) {
  Host& host = Host::Get();
  if (!host.Ready()) return state.SkipWithError(host.Error().c_str());
  TimeFirstOpen(state, host);
}
BENCHMARK(BM_FirstOpen)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first open after the host turned the plug-in on (the model made and in use already).
void BM_FirstOpenAfterMainsOn(benchmark::State& state) {
  Host& host = Host::Get();
  if (!host.Ready()) return state.SkipWithError(host.Error().c_str());
  host.MainsOn();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // its connect attempt runs on its own thread
  TimeFirstOpen(state, host);
}
BENCHMARK(BM_FirstOpenAfterMainsOn)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A re-open after a close.
void BM_Reopen(benchmark::State& state) {
  Host& host = Host::Get();
  if (!host.Ready()) return state.SkipWithError(host.Error().c_str());
  if (!host.Open()) return state.SkipWithError("effEditOpen failed");
  host.Close();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!host.Open()) return state.SkipWithError("effEditOpen failed");
    state.SetIterationTime(Milliseconds(std::chrono::steady_clock::now() - start) / 1000.0);
    host.Close();
  }
}
BENCHMARK(BM_Reopen)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

#include "bench/editor/CountedOnceMemory.h"

namespace {

// The memory a first open adds, as resident memory (VmRSS) and with every page counted once
// (CountedOnceKb: pages a layer shares with a decoded image count once, the image's untouched
// pages too), at the first frame and a second later. A process of its own
// (--benchmark_filter=FirstOpenMemory/).
void BM_FirstOpenMemory(benchmark::State& state) {
  Host& host = Host::Get();
  if (!host.Ready()) return state.SkipWithError(host.Error().c_str());
  for (auto _ : state) {
    const double rss = ResidentKb(), once = CountedOnceKb();
    const auto start = std::chrono::steady_clock::now();
    if (!host.Open()) return state.SkipWithError("effEditOpen failed");
    bool shown = host.EditorShown();
    while (!shown && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) shown = host.EditorShown();
    if (!shown) return state.SkipWithError("the first frame never reached the window");
    state.SetIterationTime(Milliseconds(std::chrono::steady_clock::now() - start) / 1000.0);
    state.counters["added MB"] = (ResidentKb() - rss) / 1024.0;
    state.counters["added MB counted once"] = (CountedOnceKb() - once) / 1024.0;
    std::this_thread::sleep_for(std::chrono::seconds(1));
    state.counters["added MB at rest"] = (ResidentKb() - rss) / 1024.0;
    state.counters["added MB counted once at rest"] = (CountedOnceKb() - once) / 1024.0;
    host.Close();
  }
}
BENCHMARK(BM_FirstOpenMemory)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
