// What a host's window shows after an editor's open, read back from a private Xvfb server as the
// user would see it: a thread on a connection of its own reads the editor's area (XShmGetImage)
// whenever the server reports drawing on the screen, from just before effEditOpen until the
// picture has not changed for a second, while the host's loop calls effEditIdle every 5 ms once
// the open has returned. The complete frame is the first
// read of that last picture; a frame the window showed before it (a black or empty window, a
// strip still missing) counts as a picture on the way. The same harness opens the PLIMB2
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
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/editor/ShownPictures.h"
#include "bench/editor/PrivateSession.h"
#include "bench/editor/ThreadCpu.h"
#include "tests/support/FakeHost.h"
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

// How often the host's loop calls effEditIdle, how long the watch waits for the server at a time,
// how long a picture must stay to be the complete one, and how long a watch may take.
constexpr auto kIdleEvery = std::chrono::milliseconds(5);
constexpr auto kWaitAtMost = std::chrono::milliseconds(20);
constexpr auto kSettle = std::chrono::seconds(1);
// The host's own window is a mid grey, as a host's panel is: a plug-in window that shows up black
// or empty before its frame counts as a picture.
constexpr unsigned long kHostBackground = 0x5A5A5A;
constexpr auto kLimit = std::chrono::seconds(15);

// The server (its screen larger than any of the editors), the host's grey window and one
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
  // The editor's area in the host's window, from effEditGetRect (empty while the plug-in does not
  // know its size yet).
  ShownArea EditorArea() {
    ERect* rect = nullptr;
    host_.Dispatch(effect_, effEditGetRect, 0, 0, &rect);
    if (!rect || rect->right <= rect->left || rect->bottom <= rect->top) return {};
    return {0, 0, std::min<int>(rect->right - rect->left, kWidth), std::min<int>(rect->bottom - rect->top, kHeight)};
  }
  ShownArea WindowArea() const { return {0, 0, kWidth, kHeight}; }
  Display* display() const { return display_; }
  // The watch's own connection: one thread at a time uses it.
  Display* readerDisplay() const { return readerDisplay_; }
  ::Window window() const { return window_; }

 private:
  static constexpr int kWidth = 1000, kHeight = 740;

  explicit ShownHost(const Subject& subject) : subject_(subject), server_({"-screen", "0", "1024x768x24"}) {
    error_ = UsePrivateSession(server_, "shown");
    if (!error_.empty()) return;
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
    readerDisplay_ = XOpenDisplay(server_.displayName().c_str());
    if (!display_ || !readerDisplay_) {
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
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, kWidth, kHeight, 0, 0, kHostBackground);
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
  Display* readerDisplay_ = nullptr;
  ::Window window_ = 0;
  std::unique_ptr<fakehost::Library> library_;
  fakehost::FakeHost host_;
  AEffect* effect_ = nullptr;
  std::string error_;
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Picture {
  Clock::time_point asked, at;
};

// Watches the screen on a connection of its own, from before the open until a picture has stayed
// for kSettle, so that what the window shows while the open still runs counts too. The server
// says when anything on the screen is drawn (a damage object on the root window); the editor's
// area is read then, so the watch costs the core it shares with the open next to nothing while
// nothing changes.
class Watch {
 public:
  Watch(Display* display, ::Window window, ShownArea area, std::vector<ShownArea> animated)
      : display_(display), reader_(display, window, area, std::move(animated), kHostBackground) {
    int errorBase = 0;
    if (!XDamageQueryExtension(display_, &damageEvent_, &errorBase)) return;
    damage_ = XDamageCreate(display_, DefaultRootWindow(display_), XDamageReportNonEmpty);
    XSync(display_, False);
  }
  ~Watch() {
    Join();
    if (damage_) XDamageDestroy(display_, damage_);
    XSync(display_, False);
    while (XPending(display_)) {  // the last damage reports
      XEvent e;
      XNextEvent(display_, &e);
    }
  }
  void Start(Clock::time_point start) {
    start_ = start;
    thread_ = std::thread([this] { Run(); });
  }
  bool Done() const { return done_.load(); }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }
  // After Join: the distinct pictures with something drawn, in order, or why there are none.
  const std::vector<Picture>& Pictures() const { return pictures_; }
  const std::string& Error() const { return error_; }
  ShownPictures& Reader() { return reader_; }

 private:
  void Run() {
    if (!damage_) {
      error_ = "the server has no DAMAGE extension";
    } else {
      for (bool read = true;; read = WaitForDamage()) {
        const auto asked = Clock::now();
        if (read) {
          // Taken before the read: what is drawn during it is reported again.
          XDamageSubtract(display_, damage_, 0, 0);
          bool changed = false, blank = true;
          if (!reader_.Read(&changed, &blank)) {
            error_ = "the window could not be read";
            break;
          }
          if (!blank && (pictures_.empty() || changed)) {
            if (pictures_.empty()) reader_.KeepAsFirst();
            pictures_.push_back({asked, Clock::now()});
          }
        }
        const auto now = Clock::now();
        if (!pictures_.empty() && now - pictures_.back().at >= kSettle) break;
        if (now - start_ >= kLimit) {
          error_ = pictures_.empty() ? "the window never showed the editor" : "the window never settled";
          break;
        }
      }
    }
    done_.store(true);
  }

  // Waits a little for the server's word that something was drawn; true when it came.
  bool WaitForDamage() {
    bool damaged = false;
    if (!XPending(display_)) {
      pollfd fd{ConnectionNumber(display_), POLLIN, 0};
      poll(&fd, 1, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(kWaitAtMost).count()));
    }
    while (XPending(display_)) {
      XEvent e;
      XNextEvent(display_, &e);
      damaged = damaged || e.type == damageEvent_ + XDamageNotify;
    }
    return damaged;
  }

  Display* display_;
  ShownPictures reader_;
  int damageEvent_ = 0;
  Damage damage_ = 0;
  Clock::time_point start_;
  std::vector<Picture> pictures_;
  std::string error_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// One open watched to its complete frame; false (with the reason) when it never settled.
bool WatchOpen(benchmark::State& state, ShownHost& host) {
  // The editor's area as the plug-in gives it before the open, or the host's whole window.
  ShownArea area = host.EditorArea();
  if (area.width <= 0) area = host.WindowArea();
  Watch watch(host.readerDisplay(), host.window(), area, host.Of().animated);
  const double cpuBefore = ProcessCpuMs();
  const auto start = Clock::now();
  watch.Start(start);
  const bool opened = host.Open();
  const auto returned = Clock::now();
  // The host's loop, as the reads go on beside it.
  while (!watch.Done()) {
    if (opened) host.Idle();
    std::this_thread::sleep_for(kIdleEvery);
  }
  watch.Join();
  if (!opened) {
    state.SkipWithError("effEditOpen failed");
    return false;
  }
  if (!watch.Error().empty()) {
    state.SkipWithError(watch.Error().c_str());
    return false;
  }
  if (const char* dump = std::getenv("PLIMB2_BENCH_SHOWN_DUMP"); dump && *dump) watch.Reader().Dump(dump);
  const std::vector<Picture>& pictures = watch.Pictures();
  const Picture& complete = pictures.back();
  state.SetIterationTime(Ms(complete.at - start) / 1000.0);
  state.counters["open returns ms"] = Ms(returned - start);
  state.counters["first shown ms"] = Ms(pictures.front().at - start);
  state.counters["complete ms"] = Ms(complete.at - start);
  // The read that found the complete frame was asked for then: the frame was on the window
  // between this and "complete ms".
  state.counters["complete asked ms"] = Ms(complete.asked - start);
  // 1: the first picture the window showed was the complete frame.
  state.counters["shown pictures"] = static_cast<double>(pictures.size());
  // 1: the first picture was the complete frame, whatever came between (the search's progress
  // window over it, say).
  state.counters["first is complete"] = watch.Reader().LastIsFirst() ? 1 : 0;
  state.counters["process CPU ms"] = ProcessCpuMs() - cpuBefore;  // the settling second included
  state.counters["shared memory"] = watch.Reader().UsesSharedMemory() ? 1 : 0;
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
    // The host's window shows its own grey again before each open.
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
