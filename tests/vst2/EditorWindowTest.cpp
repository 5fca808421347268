// The built bundle's editor in a host window on a private Xvfb server: the host's thread asks,
// the plug-in's message thread makes one child window of its own connection in the host's
// window, the size of the skin's background, and takes it down again. Skips where Xvfb is
// missing.
#include <gtest/gtest.h>
// gtest first: the X headers' macros (None) would break it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/FakeHost.h"
#include "tests/support/TempLockDir.h"
#include "tests/x11/WindowManager.h"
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

// An offline instance (another holds the lock) under a window manager, in a host that places and
// maps its window only after the editor has opened in it.
class OfflineEditorWindowTest : public EditorWindowTest {
 protected:
  void SetUp() override {
    EditorWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!WindowManager::Available()) GTEST_SKIP() << "twm is not installed (scripts/setup installs it)";
    wm_ = std::make_unique<WindowManager>(Server().displayName());
    ASSERT_TRUE(wm_->running()) << wm_->error();
    // The manager is at work once it has framed the window that is up already.
    ASSERT_TRUE(Eventually([&] { return ParentOf(hostWindow_) != DefaultRootWindow(display_); }));
    const std::string lockPath = fakehost::UseTempLockDir() + "/com.davu.plimb2.PlugInEditor.lock";
    lockFd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lockFd_, 0);
    ASSERT_EQ(flock(lockFd_, LOCK_EX | LOCK_NB), 0);
  }
  void TearDown() override {
    if (effect_) host_.Close(effect_);  // ends a box that is still up
    wm_.reset();
    if (lockFd_ >= 0) close(lockFd_);
    EditorWindowTest::TearDown();
  }

  bool Eventually(const std::function<bool()>& holds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      XSync(display_, False);
      if (holds()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  ::Window ParentOf(::Window w) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree(display_, w, &root, &parent, &children, &count);
    if (children) XFree(children);
    return parent;
  }
  // A viewable window below from that is transient for owner, else 0.
  ::Window ViewableTransientFor(::Window owner, ::Window from) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, from, &root, &parent, &children, &count)) return 0;
    ::Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
      ::Window transientFor = 0;
      XWindowAttributes a{};
      if (XGetTransientForHint(display_, children[i], &transientFor) && transientFor == owner &&
          XGetWindowAttributes(display_, children[i], &a) && a.map_state == IsViewable)
        found = children[i];
      else
        found = ViewableTransientFor(owner, children[i]);
    }
    if (children) XFree(children);
    return found;
  }

  std::unique_ptr<WindowManager> wm_;
  int lockFd_ = -1;
};

TEST_F(OfflineEditorWindowTest, TheRetryBoxOpensCentredOverTheHostsWindowOnceThatIsShown) {
  // A host window as toolkits make it before they lay it out: 1 x 1 at the corner, not mapped.
  const ::Window host = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
  XSync(display_, False);
  void* parent = reinterpret_cast<void*>(static_cast<uintptr_t>(host));
  ASSERT_EQ(host_.Dispatch(effect_, effEditOpen, 0, 0, parent), 1);
  ERect* rect = nullptr;
  host_.Dispatch(effect_, effEditGetRect, 0, 0, &rect);  // served after what the open left to do
  constexpr int kX = 100, kY = 80, kW = 600, kH = 400;
  XMoveResizeWindow(display_, host, kX, kY, kW, kH);
  XSizeHints hints{};
  hints.flags = USPosition | USSize;
  hints.x = kX, hints.y = kY, hints.width = kW, hints.height = kH;
  XSetWMNormalHints(display_, host, &hints);
  XStoreName(display_, host, "Host");
  XMapWindow(display_, host);

  ::Window box = 0;
  ASSERT_TRUE(Eventually([&] { return (box = ViewableTransientFor(host, DefaultRootWindow(display_))) != 0; }))
      << "no Retry box over the host's window";
  int hostX = 0, hostY = 0, x = 0, y = 0;
  ::Window child = 0;
  XTranslateCoordinates(display_, host, DefaultRootWindow(display_), 0, 0, &hostX, &hostY, &child);
  XTranslateCoordinates(display_, box, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  XWindowAttributes a{};
  ASSERT_TRUE(XGetWindowAttributes(display_, box, &a));
  // The box's frame goes where the box asked: its border and title bar move it right and down.
  const int centreX = hostX + (kW - a.width) / 2, top = hostY + (kH - a.height) / 3;
  EXPECT_GE(x, centreX);
  EXPECT_LE(x, centreX + 10);
  EXPECT_GE(y, top);
  EXPECT_LE(y, top + 40);
}

}  // namespace
