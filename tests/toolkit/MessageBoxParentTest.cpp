// The message box on a real X server, parented to a toolkit window shown in a child of a host's
// top-level window: the alert is transient for that top level and centred over it. Skips where
// Xvfb is missing.
#include <gtest/gtest.h>
// gtest first: the X headers' macros (None) would break it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/mainloop/RunLoop.h"
#include "platform/x11/AlertWindow.h"
#include "platform/x11/Connection.h"
#include "tests/x11/XvfbServer.h"
#include "toolkit/GsvHeadlessView.h"
#include "toolkit/GsvMessageBox.h"
#include "toolkit/GsvWindow.h"

namespace {

using plimb2::RunLoop;
namespace x11 = plimb2::x11;

class MessageBoxParentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
    server_ = std::make_unique<XvfbServer>();
    ASSERT_TRUE(server_->running()) << server_->error();
    if (const char* saved = std::getenv("DISPLAY")) savedDisplay_ = saved;
    setenv("DISPLAY", server_->displayName().c_str(), 1);
    RunLoop::SetMainForTesting(&loop_);
    x11::Connection::ResetSharedForTesting();
    connection_ = x11::Connection::Shared();
    ASSERT_NE(connection_, nullptr);
  }
  void TearDown() override {
    x11::Connection::ResetSharedForTesting();
    RunLoop::SetMainForTesting(nullptr);
    if (savedDisplay_.empty())
      unsetenv("DISPLAY");
    else
      setenv("DISPLAY", savedDisplay_.c_str(), 1);
  }
  Display* display() const { return connection_->display(); }

  // Runs inspect once the alert is shown, then answers it with its first button.
  int RunBox(CGsvWindow* parent, const std::function<void(x11::AlertWindow&)>& inspect) {
    const int64_t deadline = loop_.NowMs() + 20000;
    auto id = std::make_shared<RunLoop::TimerId>();
    *id = loop_.AddTimer(target_, [=, this] {
      auto* alert = dynamic_cast<x11::AlertWindow*>(connection_->TopModal());
      if (alert && alert->IsExposed()) {
        loop_.RemoveTimer(*id);
        inspect(*alert);
        alert->Choose(0);
      } else if (loop_.NowMs() > deadline) {
        loop_.RemoveTimer(*id);
        ADD_FAILURE() << "the alert never showed";
        if (alert) alert->Choose(0);
      }
    });
    loop_.StartTimer(*id, 10, 10);
    return GsvMessageBox("Receive All Prog Error\nTimeOut", "PLIMB2 Editor", parent, 0, 4);
  }

  std::unique_ptr<XvfbServer> server_;
  std::string savedDisplay_;
  RunLoop loop_;
  RunLoop::TargetId target_ = loop_.NewTarget();
  x11::Connection* connection_ = nullptr;
};

TEST_F(MessageBoxParentTest, TheAlertBelongsToTheHostWindowOfTheView) {
  ::Window host = XCreateSimpleWindow(display(), connection_->root(), 100, 80, 820, 600, 0, 0, 0);
  ::Window content = XCreateSimpleWindow(display(), host, 0, 0, 820, 600, 0, 0, 0);
  XMapWindow(display(), host);
  XMapWindow(display(), content);
  XSync(display(), False);

  CGsvWindow window;
  CGsvHeadlessView view(820, 600);
  view.SetNativeWindow(content);
  view.Attach(&window);
  ::Window transientFor = 0;
  int x = 0, y = 0, width = 0;
  EXPECT_EQ(RunBox(&window,
                   [&](x11::AlertWindow& alert) {
                     XGetTransientForHint(display(), alert.xid(), &transientFor);
                     XWindowAttributes a{};
                     XGetWindowAttributes(display(), alert.xid(), &a);
                     x = a.x;
                     y = a.y;
                     width = a.width;
                   }),
            1);
  EXPECT_EQ(transientFor, host);
  EXPECT_EQ(x, 100 + (820 - width) / 2);
  EXPECT_GT(y, 80);

  // A window that is not shown (no view) has no native window: the alert stands alone.
  view.Detach();
  transientFor = 0;
  bool hinted = true;
  EXPECT_EQ(
      RunBox(&window,
             [&](x11::AlertWindow& alert) { hinted = XGetTransientForHint(display(), alert.xid(), &transientFor); }),
      1);
  EXPECT_FALSE(hinted);
  XDestroyWindow(display(), host);
  XSync(display(), False);
}

}  // namespace
