// What a host's window shows after an editor's open, read back from a private Xvfb server as the
// user would see it: from effEditOpen on, the host's loop calls effEditIdle and reads the editor's
// area (XShmGetImage) every 5 ms until the picture has not changed for a second. The complete
// frame is the first read of that last picture; a frame the window showed before it (an empty
// panel, a strip still missing) counts as a picture on the way. The same harness opens the PLIMB2
// testing bundle's editor (PLIMB2_BENCH_PLUGIN names another build's .so) and, for comparison, a
// JUCE-built plug-in of Debian's (IEM's StereoEncoder; skipped when it is not installed).
//
// A first open needs a fresh process, one subject at a time:
//   bench_editor_shown --benchmark_filter='ShownFirstOpen/PLIMB2/'
//   bench_editor_shown --benchmark_filter='ShownFirstOpen/IEM_StereoEncoder/'
//   bench_editor_shown --benchmark_filter='ShownReopen/PLIMB2/'      (after a first open and close)
// bench/editor/compare-shown runs them in turn on one core.
#include <benchmark/benchmark.h>
// benchmark first: the X headers' macros would break it.
#include <X11/Xlib.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/editor/ShownPictures.h"
#include "bench/editor/ThreadCpu.h"
#include "tests/support/FakeHost.h"
#include "tests/support/TempLockDir.h"
#include "tests/x11/XvfbServer.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Subject {
  const char* name;
  const char* path;  // null: the testing bundle (or PLIMB2_BENCH_PLUGIN)
  // Areas of the editor that animate on their own, left out of the pictures.
  std::vector<ShownArea> animated;
};

const std::vector<Subject>& Subjects() {
  static const std::vector<Subject> subjects = {
      // The tempo LED blinks with the tempo.
      {"PLIMB2", nullptr, {{98, 23, 10, 10}}},
      {"IEM_StereoEncoder", "/usr/lib/x86_64-linux-gnu/iem-plugin-suite/vst/libStereoEncoder.so", {}},
  };
  return subjects;
}

// How often the host's loop reads the window, how long a picture must stay to be the complete
// one, and how long a watch may take.
constexpr auto kReadEvery = std::chrono::milliseconds(5);
constexpr auto kSettle = std::chrono::seconds(1);
constexpr auto kLimit = std::chrono::seconds(15);

// The server (its screen larger than any of the editors), the host's black window and one
// plug-in, for the life of the process.
class ShownHost {
 public:
  static ShownHost& Get(const Subject& subject) {
    static ShownHost* host = new ShownHost(subject);  // never destroyed: the plug-in's statics outlive main
    return *host;
  }
  const std::string& Error() const { return error_; }
  bool Ready() const { return error_.empty(); }
  const Subject& Of() const { return subject_; }
  bool Open() { return host_.Dispatch(effect_, effEditOpen, 0, 0, Parent()) != 0; }
  void Close() { host_.Dispatch(effect_, effEditClose); }
  void Idle() { host_.Dispatch(effect_, effEditIdle); }
  // The editor's area in the host's window, from effEditGetRect (asked after an open: some
  // plug-ins know their size only then).
  ShownArea EditorArea() {
    ERect* rect = nullptr;
    host_.Dispatch(effect_, effEditGetRect, 0, 0, &rect);
    if (!rect || rect->right <= rect->left || rect->bottom <= rect->top) return {};
    return {0, 0, std::min<int>(rect->right - rect->left, kWidth), std::min<int>(rect->bottom - rect->top, kHeight)};
  }
  Display* display() const { return display_; }
  ::Window window() const { return window_; }

 private:
  static constexpr int kWidth = 1000, kHeight = 740;

  explicit ShownHost(const Subject& subject) : subject_(subject), server_({"-screen", "0", "1024x768x24"}) {
    if (!XvfbServer::Available()) {
      error_ = "Xvfb is not installed";
      return;
    }
    if (!server_.running()) {
      error_ = server_.error();
      return;
    }
    setenv("DISPLAY", server_.displayName().c_str(), 1);
    fakehost::UseTempLockDir();
    char config[] = "/tmp/plimb2-bench-shown-XXXXXX";
    char midi[] = "/tmp/plimb2-bench-midi-XXXXXX";
    if (!mkdtemp(config) || !mkdtemp(midi)) {
      error_ = "no temporary folder";
      return;
    }
    setenv("XDG_CONFIG_HOME", config, 1);
    setenv("HOME", config, 1);
    setenv("PLIMB2_MIDI_DIR", midi, 1);
    std::string path;
    if (subject.path) {
      path = subject.path;
      if (access(path.c_str(), R_OK) != 0) {
        error_ = path + " is not installed";
        return;
      }
    } else {
      const char* other = std::getenv("PLIMB2_BENCH_PLUGIN");
      path = other && *other ? other : PLIMB2_BUNDLE_SO;
    }
    display_ = XOpenDisplay(server_.displayName().c_str());
    if (!display_) {
      error_ = "cannot open the display";
      return;
    }
    // A desktop's window manager makes these; toolkits that look them up without making them
    // (JUCE does) set properties with no atom on a bare server.
    static const char* const kDesktopAtoms[] = {
        "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_DIALOG",
        "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_WINDOW_TYPE_UTILITY", "_NET_WM_WINDOW_TYPE_POPUP_MENU",
        "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_ABOVE",
        "_NET_WM_STATE_FULLSCREEN", "_NET_WM_PID", "_NET_WM_PING", "_NET_WM_ICON", "_NET_WM_NAME",
        "_NET_FRAME_EXTENTS", "_NET_ACTIVE_WINDOW", "_NET_SUPPORTED", "_MOTIF_WM_HINTS", "WM_PROTOCOLS",
        "WM_DELETE_WINDOW", "WM_STATE", "WM_TAKE_FOCUS", "UTF8_STRING"};
    for (const char* name : kDesktopAtoms) XInternAtom(display_, name, False);
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, kWidth, kHeight, 0, 0, 0);
    XMapWindow(display_, window_);
    XSync(display_, False);
    library_ = std::make_unique<fakehost::Library>(path);
    if (!library_->IsOpen()) {
      error_ = library_->Error();
      return;
    }
    effect_ = host_.Load(library_->Entry());
    if (!effect_) {
      error_ = "the plug-in was not created";
      return;
    }
    host_.Dispatch(effect_, effOpen);
    host_.Dispatch(effect_, effSetSampleRate, 0, 0, nullptr, 48000.0f);
    host_.Dispatch(effect_, effSetBlockSize, 0, 512);
  }

  void* Parent() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(window_)); }

  Subject subject_;
  XvfbServer server_;
  Display* display_ = nullptr;
  ::Window window_ = 0;
  std::unique_ptr<fakehost::Library> library_;
  fakehost::FakeHost host_;
  AEffect* effect_ = nullptr;
  std::string error_;
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Picture {
  Clock::time_point asked, at;
  uint64_t hash;
};

// One open watched to its complete frame; false (with the reason) when it never settled.
bool WatchOpen(benchmark::State& state, ShownHost& host) {
  const double cpuBefore = ProcessCpuMs();
  const auto start = Clock::now();
  if (!host.Open()) {
    state.SkipWithError("effEditOpen failed");
    return false;
  }
  const auto opened = Clock::now();
  ShownArea area = host.EditorArea();
  if (area.width <= 0) {
    state.SkipWithError("the editor has no size");
    return false;
  }
  ShownPictures reader(host.display(), host.window(), area, host.Of().animated, 0);
  std::vector<Picture> pictures;  // the distinct pictures with something drawn, in order
  for (auto next = Clock::now();; next += kReadEvery) {
    host.Idle();
    uint64_t hash = 0;
    bool blank = true;
    const auto asked = Clock::now();
    if (!reader.Read(&hash, &blank)) {
      state.SkipWithError("the window could not be read");
      return false;
    }
    const auto at = Clock::now();
    if (!blank && (pictures.empty() || pictures.back().hash != hash)) pictures.push_back({asked, at, hash});
    if (!pictures.empty() && at - pictures.back().at >= kSettle) break;
    if (at - start >= kLimit) {
      state.SkipWithError(pictures.empty() ? "the window never showed the editor" : "the window never settled");
      return false;
    }
    std::this_thread::sleep_until(std::max(next + kReadEvery, Clock::now()));
  }
  if (const char* dump = std::getenv("PLIMB2_BENCH_SHOWN_DUMP"); dump && *dump) reader.Dump(dump);
  const Picture& complete = pictures.back();
  state.SetIterationTime(Ms(complete.at - start) / 1000.0);
  state.counters["open returns ms"] = Ms(opened - start);
  state.counters["first shown ms"] = Ms(pictures.front().at - start);
  state.counters["complete ms"] = Ms(complete.at - start);
  // The read that found the complete frame was asked for then: the frame was on the window
  // between this and "complete ms".
  state.counters["complete asked ms"] = Ms(complete.asked - start);
  // 1: the first picture the window showed was the complete frame.
  state.counters["shown pictures"] = static_cast<double>(pictures.size());
  state.counters["process CPU ms"] = ProcessCpuMs() - cpuBefore;  // the settling second included
  state.counters["shared memory"] = reader.UsesSharedMemory() ? 1 : 0;
  return true;
}

void FirstOpen(benchmark::State& state, const Subject* subject) {
  ShownHost& host = ShownHost::Get(*subject);
  if (host.Of().name != std::string(subject->name))
    return state.SkipWithError("another subject was opened in this process: run one at a time");
  if (!host.Ready()) return state.SkipWithError(host.Error().c_str());
  for (auto _ : state) {
    if (!WatchOpen(state, host)) return;
    host.Close();
  }
}

void Reopen(benchmark::State& state, const Subject* subject) {
  ShownHost& host = ShownHost::Get(*subject);
  if (host.Of().name != std::string(subject->name))
    return state.SkipWithError("another subject was opened in this process: run one at a time");
  if (!host.Ready()) return state.SkipWithError(host.Error().c_str());
  if (!host.Open()) return state.SkipWithError("effEditOpen failed");
  for (int i = 0; i < 20; ++i) {  // let the first open settle before it closes
    host.Idle();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  host.Close();
  for (auto _ : state) {
    // The host's window shows its own black again before each open.
    XClearWindow(host.display(), host.window());
    XSync(host.display(), False);
    if (!WatchOpen(state, host)) return;
    host.Close();
  }
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const Subject& s : Subjects()) {
    benchmark::RegisterBenchmark((std::string("BM_ShownFirstOpen/") + s.name).c_str(), FirstOpen, &s)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("BM_ShownReopen/") + s.name).c_str(), Reopen, &s)
        ->Iterations(3)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
