/*
 * Drives the dialogs on a private X server and checks what they draw, where they open and how they
 * answer input. The fixture starts the server, points DISPLAY at it and makes its own loop the
 * main one. A dialog's modal call blocks the test, so steps that must happen meanwhile are
 * registered first, with WhenReady or After, and run from timers on that same loop. A second
 * fixture adds a window manager for ownership, placement and keyboard focus. The last test uses
 * neither fixture and checks that a server ends with its process.
 */
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <cairo.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/mainloop/RunLoop.h"
#include "platform/progress/AsyncProgressUIDialog.h"
#include "platform/progress/HeadlessProgressWindow.h"
#include "platform/progress/MyProgressWindow.h"
#include "platform/progress/ProgressWindowPainter.h"
#include "platform/x11/AlertWindow.h"
#include "platform/x11/Connection.h"
#include "tests/x11/WindowManager.h"
#include "tests/x11/XvfbServer.h"
#include "toolkit/GsvMessageBox.h"

namespace {

using plimb2::RunLoop;
namespace x11 = plimb2::x11;

// Counts the Cancel calls. onCancel may stay empty; the tests set it to request the close that
// lets Show return.
struct CountingHandler : IAsyncProgressHandler {
  int cancels = 0;
  std::function<void()> onCancel;
  void Cancel() override {
    ++cancels;
    if (onCancel) onCancel();
  }
};

// The real window from the factory the dialogs use by default; *made is the last one it made.
ProgressWindowFactory RecordingFactory(MyProgressWindow** made) {
  // The window is noted on its way out and still belongs to the caller. *made becomes null if the
  // factory returns another kind of window, and the pointer it fills has to outlive the returned
  // function.
  return [made, real = DefaultProgressWindowFactory()](const ProgressWindowSetup& setup) {
    auto w = real(setup);
    *made = dynamic_cast<MyProgressWindow*>(w.get());
    return w;
  };
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

Surface MakeSurface(int w, int h) {
  return Surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h), &cairo_surface_destroy);
}

uint32_t PixelAt(cairo_surface_t* s, int x, int y) {
  // The stride counts bytes and may exceed 4 * width, so the row is found before the cast to
  // 32-bit pixels. RGB24 leaves the top byte of a pixel unused, hence the mask. Pixels drawn
  // through cairo must be flushed first, as Differences does.
  const auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
}

int Differences(cairo_surface_t* a, cairo_surface_t* b) {
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
  // A size mismatch gives -1, so a comparison with 0 fails, and pixels outside the smaller surface
  // are never read.
  if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) return -1;
  int n = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) n += PixelAt(a, x, y) != PixelAt(b, x, y);
  return n;
}

class XvfbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
    server_ = std::make_unique<XvfbServer>();
    ASSERT_TRUE(server_->running()) << server_->error();
    const char* saved = std::getenv("DISPLAY");
    hadDisplay_ = saved != nullptr;
    if (saved) savedDisplay_ = saved;
    // DISPLAY and the main loop are set before the shared connection is dropped and fetched anew,
    // so that a connection opened here meets this test's server and loop.
    setenv("DISPLAY", server_->displayName().c_str(), 1);
    RunLoop::SetMainForTesting(&loop);
    x11::Connection::ResetSharedForTesting();
    connection = x11::Connection::Shared();
    ASSERT_NE(connection, nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(display(), &event, &error, &major, &minor));
  }

  void TearDown() override {
    // The connection goes first, while the server and the loop still exist; both are members and
    // outlive this call.
    x11::Connection::ResetSharedForTesting();
    RunLoop::SetMainForTesting(nullptr);
    if (hadDisplay_)
      setenv("DISPLAY", savedDisplay_.c_str(), 1);
    else
      unsetenv("DISPLAY");
  }

  Display* display() const { return connection->display(); }
  const std::string& serverName() const { return server_->displayName(); }

  // Runs action once, from inside whatever modal loop is running, as soon as ready() holds;
  // gives up (and fails) after a generous time without it.
  void WhenReady(std::function<bool()> ready, std::function<void()> action, std::function<void()> giveUp) {
    const int64_t deadline = loop.NowMs() + 20000;
    // The callback needs the timer's id, which AddTimer returns only after the callback was made;
    // the shared pointer lets it be filled in later.
    auto id = std::make_shared<RunLoop::TimerId>();
    *id = loop.AddTimer(target_, [=, this] {
      if (ready()) {
        // Removed before the action runs, so the action happens once even if it runs the loop
        // again. ready is asked before the deadline is looked at, so a window that is ready on the
        // last tick still counts.
        loop.RemoveTimer(*id);
        action();
      } else if (loop.NowMs() > deadline) {
        loop.RemoveTimer(*id);
        ADD_FAILURE() << "the window never became ready";
        giveUp();
      }
    });
    loop.StartTimer(*id, 10, 10);
  }

  // What the window shows on the server.
  Surface Capture(const x11::Window& window) {
    XSync(display(), False);
    XImage* image = XGetImage(display(), window.xid(), 0, 0, window.width(), window.height(), AllPlanes, ZPixmap);
    Surface out = MakeSurface(window.width(), window.height());
    // Without an image the caller gets a blank surface of the window's size rather than a null
    // one.
    if (!image) return out;
    auto* data = cairo_image_surface_get_data(out.get());
    const int stride = cairo_image_surface_get_stride(out.get());
    for (int y = 0; y < window.height(); ++y)
      for (int x = 0; x < window.width(); ++x) {
        const unsigned long p = XGetPixel(image, x, y);
        // The shifts leave each colour in its place for the masks FF0000, FF00 and FF, usual at
        // the depth of 24 the server is started with: 404080 stays 404080. The code relies on that
        // layout.
        const uint32_t rgb = ((p & image->red_mask) >> 16 << 16) | ((p & image->green_mask) >> 8 << 8) |
                             (p & image->blue_mask);
        reinterpret_cast<uint32_t*>(data + y * stride)[x] = rgb;
      }
    XDestroyImage(image);
    // Cairo has to be told of pixels written directly into its memory before it uses the surface
    // again.
    cairo_surface_mark_dirty(out.get());
    return out;
  }

  void Save(cairo_surface_t* s, const std::string& name) {
    EXPECT_EQ(cairo_surface_write_to_png(s, (std::string(PLIMB2_ARTEFACT_DIR "/") + name).c_str()),
              CAIRO_STATUS_SUCCESS);
  }

  void MovePointer(const x11::Window& window, double x, double y) {
    int rx = 0, ry = 0;
    ::Window child = 0;
    // XTEST takes positions on the root window, so the point is translated first; this also holds
    // when a window manager has put the window in a frame. The motion is only queued here, and
    // ClickAt and PressKey flush it with their own events.
    XTranslateCoordinates(display(), window.xid(), connection->root(), static_cast<int>(x), static_cast<int>(y), &rx,
                          &ry, &child);
    XTestFakeMotionEvent(display(), -1, rx, ry, CurrentTime);
  }

  void ClickAt(const x11::Window& window, double x, double y) {
    MovePointer(window, x, y);
    XTestFakeButtonEvent(display(), 1, True, CurrentTime);
    XTestFakeButtonEvent(display(), 1, False, CurrentTime);
    XFlush(display());
  }

  void PressKey(const x11::Window& window, KeySym sym) {
    MovePointer(window, 5, 5);  // keys go to the window under the pointer without a window manager
    const KeyCode code = XKeysymToKeycode(display(), sym);
    XTestFakeKeyEvent(display(), code, True, CurrentTime);
    XTestFakeKeyEvent(display(), code, False, CurrentTime);
    XFlush(display());
  }

  RunLoop loop;  // on the real clock: the X server runs in real time
  x11::Connection* connection = nullptr;

 private:
  std::unique_ptr<XvfbServer> server_;
  // Initialised from loop, so it has to be declared after it.
  RunLoop::TargetId target_ = loop.NewTarget();
  bool hadDisplay_ = false;
  std::string savedDisplay_;
};

TEST_F(XvfbTest, ProgressWindowShowsItsStateAndCancelReachesItsOwnHandler) {
  CountingHandler handler, newer;
  MyProgressWindow* window = nullptr;
  CAsyncProgressUIDialogMac ui(RecordingFactory(&window), loop);
  ASSERT_TRUE(ui.Open(0, "PLIMB2 Editor", true, &handler));
  ASSERT_NE(window, nullptr) << "the default factory gave no X11 window";
  // A dialog created later must not catch this window's Cancel.
  CAsyncProgressUIDialogMac later(
      [](const ProgressWindowSetup& setup) {
        return std::make_unique<HeadlessProgressWindow>(setup, std::make_shared<ProgressWindowLog>());
      },
      loop);
  ASSERT_TRUE(later.Open(0, "other", true, &newer));

  // 420 of 1024 is 41.02 %, which the window holds as 41; the wait below looks for that number to
  // know that the update has arrived.
  ui.SetProgress("Receiving...\n41 %", 1024, 420);
  handler.onCancel = [&] { ui.RequestClose(); };
  WhenReady([&] { return window->IsExposed() && window->percent() == 41; },
            [&] {
              Surface shown = Capture(*window);
              Save(shown.get(), "progress-window.png");
              Surface expected = MakeSurface(progress_window::kWidth, progress_window::kHeight);
              cairo_t* cr = cairo_create(expected.get());
              progress_window::Paint(cr, "Receiving...\n41 %", 41, progress_window::MakeButtons());
              cairo_destroy(cr);
              EXPECT_EQ(Differences(shown.get(), expected.get()), 0) << "the window differs from its headless render";
              ClickAt(*window, progress_window::kCancel.CentreX(), progress_window::kCancel.CentreY());
            },
            [&] { ui.Close(); });
  EXPECT_TRUE(ui.Show());
  EXPECT_EQ(handler.cancels, 1);
  EXPECT_EQ(newer.cancels, 0);
  // Show returning does not close the dialog; Close does.
  EXPECT_TRUE(ui.IsOpen());
  ui.Close();
  EXPECT_FALSE(ui.IsOpen());
}

TEST_F(XvfbTest, ProgressWindowBelongsToItsOwnerAndSurvivesAStaleOne) {
  ::Window owner = XCreateSimpleWindow(display(), connection->root(), 40, 50, 500, 300, 0, 0, 0);
  XMapWindow(display(), owner);
  XSync(display(), False);
  CountingHandler handler;
  MyProgressWindow* window = nullptr;
  const ProgressWindowFactory factory = RecordingFactory(&window);
  {
    CAsyncProgressUIDialogMac ui(factory, loop);
    ASSERT_TRUE(ui.Open(owner, "PLIMB2 Plug-In Editor", true, &handler));
    ::Window transientFor = 0;
    ASSERT_TRUE(XGetTransientForHint(display(), window->xid(), &transientFor));
    EXPECT_EQ(transientFor, owner);
    // Centred on the screen, not over the owner.
    XWindowAttributes a{};
    XGetWindowAttributes(display(), window->xid(), &a);
    // The owner's centre is at x = 40 + 250 = 290 and the screen's at 400, so the two placements
    // cannot be confused. With no window manager the window's parent is the root, and a.x is a
    // screen position.
    EXPECT_EQ(a.x, (DisplayWidth(display(), DefaultScreen(display())) - progress_window::kWidth) / 2);
  }
  // The first dialog has gone with its scope; owner now keeps an id that names no window.
  XDestroyWindow(display(), owner);
  XSync(display(), False);
  CAsyncProgressUIDialogMac ui(factory, loop);
  ASSERT_TRUE(ui.Open(owner, "PLIMB2 Plug-In Editor", true, &handler));  // the owner is gone
  ::Window transientFor = 0;
  EXPECT_FALSE(XGetTransientForHint(display(), window->xid(), &transientFor));
  // The request comes before Show, which still has to see it and return.
  ui.RequestClose();
  EXPECT_TRUE(ui.Show());
}

TEST_F(XvfbTest, EscapeCancelsAndAModalAlertBlocksTheProgressWindow) {
  CountingHandler handler;
  MyProgressWindow* window = nullptr;
  CAsyncProgressUIDialogMac ui(RecordingFactory(&window), loop);
  ASSERT_TRUE(ui.Open(0, "PLIMB2 Editor", true, &handler));
  handler.onCancel = [&] { ui.RequestClose(); };

  // While an alert is up, a click sent straight to the progress window's Cancel does nothing.
  const auto sendClick = [&](const x11::Window& target, double x, double y) {
    // Sent events go straight to the target window, whereas a click through XTEST would land on
    // whichever window is on top at that point.
    for (int type : {ButtonPress, ButtonRelease}) {
      XEvent e{};
      e.xbutton.type = type;
      e.xbutton.window = target.xid();
      e.xbutton.x = static_cast<int>(x);
      e.xbutton.y = static_cast<int>(y);
      e.xbutton.button = Button1;
      e.xbutton.same_screen = True;
      XSendEvent(display(), target.xid(), False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
    }
    XSync(display(), False);  // both events are in our queue now
  };
  x11::AlertWindow* alert = nullptr;
  bool sent = false;
  WhenReady(
      [&] {
        alert = dynamic_cast<x11::AlertWindow*>(connection->TopModal());
        // This function is called on each tick until it answers true. The first tick with the
        // alert on screen sends the click and answers false, a later one answers true, and sent
        // keeps the click to one.
        if (alert && alert->IsExposed() && !sent) {
          sendClick(*window, progress_window::kCancel.CentreX(), progress_window::kCancel.CentreY());
          sent = true;
          return false;  // let the click arrive first
        }
        return sent;
      },
      [&] { alert->Choose(0); }, [&] { alert->Choose(0); });
  EXPECT_EQ(GsvMessageBox("Transmit all?", "Question", nullptr, 1, 5), 1);
  // Handles what is still queued, so a click that was merely delayed would show in the count.
  loop.RunUntilIdle();
  EXPECT_EQ(handler.cancels, 0);

  // Escape in the progress window is its Cancel.
  WhenReady([&] { return window->IsExposed(); }, [&] { PressKey(*window, XK_Escape); }, [&] { ui.Close(); });
  EXPECT_TRUE(ui.Show());
  EXPECT_EQ(handler.cancels, 1);
}

TEST_F(XvfbTest, MessageBoxButtonsAnswerClicksAndKeys) {
  struct Case {
    int type;
    const char* caption;
    const char* text;
    int click;     // button index to click, or -1 for the key
    KeySym key;
    // Counted from 1 for clicks: button index 2 gives 3, and index 1 gives 2. Escape in the type 1
    // box gives 2, and Return in the type 0 box gives 1.
    int result;
    const char* artefact;
  } cases[] = {
      {3, "Save changes to \"A001 Grand Piano\"?",
       "Your changes will be lost if you don't save them.\n100% of the edits since the last save are kept "
       "only in the editor.",
       2, 0, 3, "message-box.png"},
      {2, "PLIMB2 Editor", "Rescan all the MIDI devices?", 1, 0, 2, "message-box-yes-no.png"},
      {1, "Question", "Transmit all programs?", -1, XK_Escape, 2, nullptr},
      {0, "Receive All Prog Error", "TimeOut", -1, XK_Return, 1, nullptr},
  };
  for (const Case& c : cases) {
    x11::AlertWindow* alert = nullptr;
    WhenReady(
        [&] {
          alert = dynamic_cast<x11::AlertWindow*>(connection->TopModal());
          return alert && alert->IsExposed();
        },
        [&] {
          Surface shown = Capture(*alert);
          EXPECT_EQ(Differences(shown.get(), alert->backBuffer()), 0) << c.caption;
          if (c.artefact) Save(shown.get(), c.artefact);
          const auto& labels = gsv::MessageBoxButtons(c.type);
          // The sizes must agree before c.click indexes both lists.
          ASSERT_EQ(alert->buttons().buttons().size(), labels.size());
          if (c.click >= 0) {
            EXPECT_EQ(alert->buttons().buttons()[c.click].label, labels[c.click]);
            const auto& r = alert->buttons().buttons()[c.click].rect;
            ClickAt(*alert, r.CentreX(), r.CentreY());
          } else {
            PressKey(*alert, c.key);
          }
        },
        [&] { alert->Choose(0); });
    EXPECT_EQ(GsvMessageBox(c.text, c.caption, nullptr, c.type, 5), c.result) << c.caption;
    EXPECT_EQ(connection->TopModal(), nullptr);
  }
}

// The same dialogs under a reparenting window manager whose focus follows the pointer.
class XvfbUnderWindowManagerTest : public XvfbTest {
 protected:
  void SetUp() override {
    XvfbTest::SetUp();
    // A skip or a fatal failure returns from the base SetUp alone, so it is checked here; after a
    // skip there is no server whose name could be passed on.
    if (IsSkipped() || HasFatalFailure()) return;
    if (!WindowManager::Available()) GTEST_SKIP() << "twm is not installed (scripts/setup installs it)";
    // The virtual call reaches the override because SetUp runs on the finished object; from the
    // constructor it would not.
    wm_ = std::make_unique<WindowManager>(serverName(), ProgramPositions());
    ASSERT_TRUE(wm_->running()) << wm_->error();
  }
  void TearDown() override {
    // The manager is a client of the server, so it is stopped before the connection is reset.
    wm_.reset();
    XvfbTest::TearDown();
  }

  // Whether the manager keeps the positions programs ask for (PPosition) or only the user's.
  virtual bool ProgramPositions() const { return true; }

  // Waits until the manager has framed w (gives up after a generous time).
  bool WaitManaged(::Window w) {
    // Up to 1000 rounds with a 10 ms sleep, so at least 10 s before giving up. Both signs are
    // required: the manager's state property on the window and a parent other than the root.
    for (int i = 0; i < 1000; ++i) {
      XSync(display(), False);
      if (HasWmState(w) && ParentOf(w) != connection->root()) return true;
      usleep(10000);
    }
    return false;
  }

  bool HasWmState(::Window w) {
    const Atom wmState = XInternAtom(display(), "WM_STATE", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // A length of 0 asks for no contents: the returned type alone tells whether the property is
    // there, None meaning it is not.
    XGetWindowProperty(display(), w, wmState, 0, 0, False, AnyPropertyType, &type, &format, &items, &after, &data);
    if (data) XFree(data);
    return type != None;
  }

  ::Window ParentOf(::Window w) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree(display(), w, &root, &parent, &children, &count);
    if (children) XFree(children);
    return parent;
  }

  // A host's top-level window, once the window manager has framed it.
  ::Window MakeManagedWindow(int x, int y, int w, int h) {
    ::Window top = XCreateSimpleWindow(display(), connection->root(), x, y, w, h, 0, 0, 0x202020);
    XSizeHints hints{};
    // Marked as the user's choice, so a manager that disregards program positions still puts the
    // window where the test asked.
    hints.flags = USPosition | USSize;
    hints.x = x, hints.y = y, hints.width = w, hints.height = h;
    XSetWMNormalHints(display(), top, &hints);
    XStoreName(display(), top, "Host");
    XMapWindow(display(), top);
    for (int i = 0; i < 1000; ++i) {
      XSync(display(), False);
      if (HasWmState(top) && ParentOf(top) != connection->root()) return top;
      usleep(10000);
    }
    ADD_FAILURE() << "the window manager never took the window";
    return top;
  }

  void PointerTo(int rootX, int rootY) {
    XTestFakeMotionEvent(display(), -1, rootX, rootY, CurrentTime);
    XSync(display(), False);
  }

  // A key typed wherever the keyboard focus is; the pointer stays where it is.
  void TypeKey(KeySym sym) {
    const KeyCode code = XKeysymToKeycode(display(), sym);
    XTestFakeKeyEvent(display(), code, True, CurrentTime);
    XTestFakeKeyEvent(display(), code, False, CurrentTime);
    XFlush(display());
  }

  // Runs action once after ms, from inside whatever modal loop is running.
  void After(int64_t ms, std::function<void()> action) {
    auto id = std::make_shared<RunLoop::TimerId>();
    *id = loop.AddTimer(watchTarget_, [=, this] {
      // The timer removes itself, as in WhenReady. Nothing withdraws it earlier, so what action
      // refers to must last while the loop can still run.
      loop.RemoveTimer(*id);
      action();
    });
    loop.StartTimer(*id, ms, 0);
  }

 private:
  std::unique_ptr<WindowManager> wm_;
  RunLoop::TargetId watchTarget_ = loop.NewTarget();
};

TEST_F(XvfbUnderWindowManagerTest, TheDialogBelongsToTheOwnersClientWindowNotItsFrame) {
  const ::Window host = MakeManagedWindow(40, 50, 500, 300);
  // The editor's view inside the host's window, as the owner a dialog is given.
  ::Window view = XCreateSimpleWindow(display(), host, 10, 10, 200, 100, 0, 0, 0x404040);
  XMapWindow(display(), view);
  XSync(display(), False);
  ASSERT_NE(ParentOf(host), connection->root()) << "twm did not reparent the host window";

  CountingHandler handler;
  MyProgressWindow* window = nullptr;
  CAsyncProgressUIDialogMac ui(RecordingFactory(&window), loop);
  ASSERT_TRUE(ui.Open(view, "PLIMB2 Plug-In Editor", true, &handler));
  ::Window transientFor = 0;
  ASSERT_TRUE(XGetTransientForHint(display(), window->xid(), &transientFor));
  // From the view upwards come host, then the manager's frame, then the root. The hint has to name
  // host, not the view that was passed in.
  EXPECT_EQ(transientFor, host);
  ui.RequestClose();
  EXPECT_TRUE(ui.Show());
}

// Under a manager that places every window itself unless its position is the user's (twm's own
// rule), the progress window still opens centred on the screen, with an owner or without.
class XvfbUnderPlacingWindowManagerTest : public XvfbUnderWindowManagerTest {
 protected:
  bool ProgramPositions() const override { return false; }
};

TEST_F(XvfbUnderPlacingWindowManagerTest, TheProgressWindowOpensCentredOnTheScreen) {
  // The host's centre lies near x = 170, far from the screen's 400, so a dialog placed over its
  // owner would miss the range below.
  const ::Window host = MakeManagedWindow(20, 30, 300, 200);
  const int screenW = DisplayWidth(display(), DefaultScreen(display()));
  const int screenH = DisplayHeight(display(), DefaultScreen(display()));
  for (const ::Window owner : {::Window(0), host}) {
    SCOPED_TRACE(owner ? "with an owner" : "without an owner");
    CountingHandler handler;
    MyProgressWindow* window = nullptr;
    CAsyncProgressUIDialogMac ui(RecordingFactory(&window), loop);
    ASSERT_TRUE(ui.Open(owner, "PLIMB2 Plug-In Editor", true, &handler));
    ASSERT_NE(window, nullptr);
    // Checked before Show, so Open alone must have put the window up.
    ASSERT_TRUE(WaitManaged(window->xid())) << "the window manager never took the progress window";
    int x = 0, y = 0;
    ::Window child = 0;
    // Under a manager the window's own x and y are relative to its frame, so its corner is
    // translated to the root.
    XTranslateCoordinates(display(), window->xid(), connection->root(), 0, 0, &x, &y, &child);
    // The frame's border and title bar move the window a little right and down.
    const int centreX = (screenW - progress_window::kWidth) / 2, top = (screenH - progress_window::kHeight) / 3;
    EXPECT_GE(x, centreX);
    EXPECT_LE(x, centreX + 10);
    EXPECT_GE(y, top);
    EXPECT_LE(y, top + 40);
    ui.RequestClose();
    EXPECT_TRUE(ui.Show());
    ui.Close();
  }
}

TEST_F(XvfbUnderWindowManagerTest, DialogsTakeTheKeyboardWhereverThePointerIs) {
  const ::Window host = MakeManagedWindow(40, 50, 500, 300);
  // The pointer rests on the host, away from where the dialogs appear: a focus that follows the
  // pointer would leave the keys with the host.
  int hx = 0, hy = 0;
  ::Window child = 0;
  XTranslateCoordinates(display(), host, connection->root(), 20, 280, &hx, &hy, &child);
  PointerTo(hx, hy);

  CountingHandler handler;
  MyProgressWindow* window = nullptr;
  CAsyncProgressUIDialogMac ui(RecordingFactory(&window), loop);
  ASSERT_TRUE(ui.Open(host, "PLIMB2 Editor", true, &handler));
  handler.onCancel = [&] { ui.RequestClose(); };
  bool gaveUp = false;
  WhenReady([&] { return window->IsExposed(); },
            [&] {
              // TypeKey, not PressKey, which would move the pointer into the window and so hide a
              // wrong focus.
              TypeKey(XK_Escape);
              // The watch starts with the key press. If Escape is lost, it ends Show after 10 s,
              // and gaveUp tells this from a proper cancel.
              After(10000, [&] {
                gaveUp = true;
                ui.RequestClose();
              });
            },
            [&] { ui.Close(); });
  EXPECT_TRUE(ui.Show());
  EXPECT_EQ(handler.cancels, 1);
  EXPECT_FALSE(gaveUp) << "Escape never reached the progress window";
  ui.Close();

  // The message box: Return picks its default button.
  x11::AlertWindow* alert = nullptr;
  bool alertGaveUp = false;
  WhenReady(
      [&] {
        alert = dynamic_cast<x11::AlertWindow*>(connection->TopModal());
        return alert && alert->IsExposed();
      },
      [&] {
        TypeKey(XK_Return);
        After(10000, [&] {
          alertGaveUp = true;
          // The give-up takes index 1, while Return is expected to answer 1, the button at index
          // 0, so the two results differ.
          alert->Choose(1);
        });
      },
      [&] { alert->Choose(1); });
  EXPECT_EQ(GsvMessageBox("Rescan all the MIDI devices?", "PLIMB2 Editor", nullptr, 2, 0), 1);
  EXPECT_FALSE(alertGaveUp) << "Return never reached the message box";
}

}  // namespace

namespace {

// A test that dies before its server's destructor runs (an abort, a sanitizer report) must not
// leave the server running.
TEST(XvfbServerTest, TheServerEndsWithTheProcessThatStartedIt) {
  if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child is the server's parent, so its end is what the server has to follow.
  if (child == 0) {
    close(fds[0]);
    XvfbServer server;
    // A failed start sends just the newline, so the parent reads an empty name and does not wait
    // for one.
    const std::string name = server.running() ? server.displayName() + "\n" : std::string("\n");
    if (write(fds[1], name.data(), name.size()) < 0) _exit(2);
    _exit(0);  // no destructor: the way an aborting test ends
  }
  // Otherwise the parent would hold a write end itself and could never see the end of the pipe.
  close(fds[1]);
  std::string name;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') name += c;
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_FALSE(name.empty()) << "the child's server did not start";

  // The server goes away shortly after its parent; it refuses connections from then on.
  bool gone = false;
  // At most 200 tries 50 ms apart, about 10 s. A failed open is taken as the sign that the server
  // has gone.
  for (int attempt = 0; attempt < 200 && !gone; ++attempt) {
    Display* display = XOpenDisplay(name.c_str());
    if (display == nullptr) {
      gone = true;
    } else {
      XCloseDisplay(display);
      usleep(50 * 1000);
    }
  }
  EXPECT_TRUE(gone) << name << " still accepts connections after its parent ended";
}

}  // namespace
