#pragma once
// The X11 content view's tests on a private Xvfb: the server, the display variable and the run
// loop set for the test (and put back after it), the editor's shared connection to the server,
// and a "host" on a connection of its own with one mapped window; the window's pixels on the
// screen and the same editor composed headless. Base is ::testing::Test or a TestWithParam.
#include <gtest/gtest.h>
// gtest first: the X headers' macros (None) would break it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/mainloop/RunLoop.h"
#include "platform/x11/Connection.h"
#include "platform/x11/XErrors.h"
#include "tests/toolkit/Recorders.h"
#include "tests/x11/XvfbServer.h"
#include "toolkit/GsvHeadlessView.h"
#include "toolkit/GsvVstEditor.h"

namespace toolkit_test {

template <class Base>
class XContentViewFixture : public Base {
 protected:
  struct Host {
    int x = 0, y = 0;
    long eventMask = 0;  // what the host's own connection hears of its window
  };

  // The server with args, the shared connection (through shared memory unless sharedMemory is
  // false) and the host's window, 400 x 300 at host.x, host.y. Skips where Xvfb is missing: the
  // caller tests IsSkipped() after it.
  void StartServer(const std::vector<std::string>& args, bool sharedMemory, const Host& host) {
    if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
    server_ = std::make_unique<XvfbServer>(args);
    ASSERT_TRUE(server_->running()) << server_->error();
    if (const char* saved = std::getenv("DISPLAY")) savedDisplay_ = saved;
    setenv("DISPLAY", server_->displayName().c_str(), 1);
    plimb2::RunLoop::SetMainForTesting(&loop_);
    plimb2::x11::Connection::AllowSharedMemoryForTesting(sharedMemory);
    plimb2::x11::Connection::ResetSharedForTesting();
    connection_ = plimb2::x11::Connection::Shared();
    ASSERT_NE(connection_, nullptr);
    host_ = XOpenDisplay(server_->displayName().c_str());
    ASSERT_NE(host_, nullptr);
    XSetWindowAttributes a{};
    a.event_mask = host.eventMask;
    hostWindow_ = XCreateWindow(host_, DefaultRootWindow(host_), host.x, host.y, 400, 300, 0, CopyFromParent,
                                InputOutput, CopyFromParent, CWEventMask, &a);
    XMapWindow(host_, hostWindow_);
    XSync(host_, False);
  }
  // After the test's editor is gone: the host, the shared connection, the loop and the display
  // variable as they were.
  void StopServer() {
    if (host_) XCloseDisplay(host_);
    host_ = nullptr;
    plimb2::x11::Connection::ResetSharedForTesting();
    plimb2::x11::Connection::AllowSharedMemoryForTesting(true);
    plimb2::RunLoop::SetMainForTesting(nullptr);
    if (savedDisplay_.empty())
      unsetenv("DISPLAY");
    else
      setenv("DISPLAY", savedDisplay_.c_str(), 1);
  }

  // Pumps our loop (the host's requests flushed) until done, at most timeoutMs.
  bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      XSync(host_, False);
      loop_.Pump(10);
    }
    return true;
  }
  // What the screen shows of an area of a window, as 0xRRGGBB, row by row; nothing while the
  // window is not viewable (its map may be a request of our connection the server has not reached).
  std::vector<uint32_t> ScreenPixels(::Window w, int left, int top, int width, int height) {
    plimb2::x11::ErrorTrap unviewable(host_);
    XImage* image = XGetImage(host_, w, left, top, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    std::vector<uint32_t> out;
    if (!image) return out;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) out.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
    XDestroyImage(image);
    return out;
  }
  // The editor's window composed into a headless view of width x height, as 0xRRGGBB.
  static std::vector<uint32_t> HeadlessPixels(CGsvVstEditor* editor, int width, int height) {
    CGsvHeadlessView headless(width, height);
    headless.Input().SetWindowTarget(editor);
    headless.SetNeedsDisplay();
    headless.DisplayNow();
    std::vector<uint32_t> out;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) out.push_back(headless.PixelAt(x, y) & 0xFFFFFF);
    return out;
  }

  std::unique_ptr<XvfbServer> server_;
  std::string savedDisplay_;
  plimb2::RunLoop loop_;
  plimb2::x11::Connection* connection_ = nullptr;
  Display* host_ = nullptr;
  ::Window hostWindow_ = 0;
  Journal journal_;
};

}  // namespace toolkit_test
