// One whole frame of the editor's size pushed from the X11 content view to a private Xvfb
// server and shown there (composed, put into the window's pixmap, the server done with it),
// through shared memory and over the socket. Besides the time a frame, the X server's CPU a
// frame, which the socket's copies cost most.
#include <benchmark/benchmark.h>
// benchmark first: the X headers' macros would break it.
#include <X11/Xlib.h>
#include <stdlib.h>

#include <memory>

#include "bench/editor/ThreadCpu.h"
#include "platform/mainloop/RunLoop.h"
#include "platform/x11/Connection.h"
#include "tests/x11/XvfbServer.h"
#include "toolkit/GsvXContentView.h"

namespace {

constexpr int kWidth = 794;
constexpr int kHeight = 600;

// state.range(0): 1 through shared memory, 0 over the socket.
void BM_FramePush(benchmark::State& state) {
  if (!XvfbServer::Available()) return state.SkipWithError("Xvfb is not installed");
  XvfbServer server;
  if (!server.running()) return state.SkipWithError(server.error().c_str());
  setenv("DISPLAY", server.displayName().c_str(), 1);
  plimb2::RunLoop loop;
  plimb2::RunLoop::SetMainForTesting(&loop);
  plimb2::x11::Connection::AllowSharedMemoryForTesting(state.range(0) == 1);
  plimb2::x11::Connection::ResetSharedForTesting();
  {
    plimb2::x11::Connection* connection = plimb2::x11::Connection::Shared();
    if (!connection) return state.SkipWithError("cannot open the display");
    Display* display = connection->display();
    const ::Window host = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 800, 600, 0, 0, 0);
    XMapWindow(display, host);
    std::unique_ptr<CGsvXContentView> view = CGsvXContentView::Create(*connection, host, kWidth, kHeight);
    if (!view) return state.SkipWithError("no view");
    if (view->SharesMemory() != (state.range(0) == 1)) return state.SkipWithError("not the path asked for");
    view->Show();
    XSync(display, False);
    const double serverBefore = ChildCpuMs("Xvfb");
    for (auto _ : state) {
      view->SetNeedsDisplay();
      view->DisplayNow();
      XSync(display, False);
    }
    state.counters["server CPU ms a frame"] =
        (ChildCpuMs("Xvfb") - serverBefore) / static_cast<double>(state.iterations());
    view.reset();
    XDestroyWindow(display, host);
    XSync(display, False);
  }
  plimb2::x11::Connection::ResetSharedForTesting();
  plimb2::x11::Connection::AllowSharedMemoryForTesting(true);
  plimb2::RunLoop::SetMainForTesting(nullptr);
}
BENCHMARK(BM_FramePush)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
