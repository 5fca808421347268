// The built bundle's editor in a host window on a private Xvfb server: the host's thread asks,
// the plug-in's message thread makes one child window of its own connection in the host's
// window, the size of the skin's background, and takes it down again. Skips where Xvfb is
// missing.
#include <gtest/gtest.h>
// gtest first: the X headers' macros (None) would break it.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/FakeHost.h"
#include "tests/support/TempLockDir.h"
#include "tests/x11/XvfbServer.h"

namespace {

const std::string kBundleSo = PLIMB2_BUNDLE_SO;

// One server for the whole run: the plug-in keeps its X connection for the life of the process,
// so the server goes only after the plug-in's statics (made later, destroyed earlier).
XvfbServer& Server() {
  static XvfbServer server;
  return server;
}

class EditorWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(Server().running()) << Server().error();
    if (const char* saved = std::getenv("DISPLAY")) savedDisplay_ = saved;
    setenv("DISPLAY", Server().displayName().c_str(), 1);
    fakehost::UseTempLockDir();
    display_ = XOpenDisplay(Server().displayName().c_str());
    ASSERT_NE(display_, nullptr);
    hostWindow_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 20, 20, 900, 700, 0, 0, 0);
    XMapWindow(display_, hostWindow_);
    XSync(display_, False);
    library_ = std::make_unique<fakehost::Library>(kBundleSo);
    ASSERT_TRUE(library_->IsOpen()) << library_->Error();
    effect_ = host_.Load(library_->Entry());
    ASSERT_NE(effect_, nullptr);
  }
  void TearDown() override {
    if (effect_) host_.Close(effect_);
    if (display_) XCloseDisplay(display_);
    if (savedDisplay_.empty())
      unsetenv("DISPLAY");
    else
      setenv("DISPLAY", savedDisplay_.c_str(), 1);
  }

  std::vector<::Window> Children() {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree(display_, hostWindow_, &root, &parent, &children, &count);
    std::vector<::Window> out(children, children + count);
    if (children) XFree(children);
    return out;
  }
  // The plug-in's thread works on its own: wait for what it shows.
  bool WaitFor(size_t children, bool viewable) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      const std::vector<::Window> now = Children();
      XWindowAttributes a{};
      if (now.size() == children &&
          (!viewable || (XGetWindowAttributes(display_, now[0], &a) && a.map_state == IsViewable)))
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  void* Parent() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(hostWindow_)); }

  std::string savedDisplay_;
  Display* display_ = nullptr;
  ::Window hostWindow_ = 0;
  std::unique_ptr<fakehost::Library> library_;
  fakehost::FakeHost host_;
  AEffect* effect_ = nullptr;
};

TEST_F(EditorWindowTest, OpenCloseAndReopenInTheHostsWindow) {
  ERect* rect = nullptr;
  ASSERT_EQ(host_.Dispatch(effect_, effEditGetRect, 0, 0, &rect), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->right - rect->left, 820);  // Background_Base
  EXPECT_EQ(rect->bottom - rect->top, 600);

  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(host_.Dispatch(effect_, effEditOpen, 0, 0, Parent()), 1) << round;
    ASSERT_TRUE(WaitFor(1, true)) << round;
    const ::Window child = Children()[0];
    XWindowAttributes a{};
    ASSERT_TRUE(XGetWindowAttributes(display_, child, &a));
    EXPECT_EQ(a.width, 820);
    EXPECT_EQ(a.height, 600);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, 0);
    EXPECT_NE(child >> 21, hostWindow_ >> 21);  // another client's window: the plug-in's connection
    host_.Dispatch(effect_, effEditClose);
    EXPECT_TRUE(WaitFor(0, false)) << round;
  }
}

TEST_F(EditorWindowTest, AHostThatDestroysItsWindowBeforeTheCloseKeepsRunning) {
  EXPECT_EQ(host_.Dispatch(effect_, effEditOpen, 0, 0, Parent()), 1);
  ASSERT_TRUE(WaitFor(1, true));
  XDestroyWindow(display_, hostWindow_);
  XSync(display_, False);
  host_.Dispatch(effect_, effEditClose);
  // The plug-in still answers, and opens again in a new window.
  char name[256] = {};
  EXPECT_EQ(host_.Dispatch(effect_, effGetEffectName, 0, 0, name), 1);
  hostWindow_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 20, 20, 900, 700, 0, 0, 0);
  XMapWindow(display_, hostWindow_);
  XSync(display_, False);
  EXPECT_EQ(host_.Dispatch(effect_, effEditOpen, 0, 0, Parent()), 1);
  EXPECT_TRUE(WaitFor(1, true));
  host_.Dispatch(effect_, effEditClose);
}

TEST_F(EditorWindowTest, AWindowThatIsNotThereIsRefused) {
  EXPECT_EQ(host_.Dispatch(effect_, effEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t{0x7fffff})), 0);
  host_.Dispatch(effect_, effEditClose);
}

}  // namespace
