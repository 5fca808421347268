// The editor's X11 content view on a private Xvfb server, with a "host" on a connection of its
// own: one child window in the host's window, clicks synthesized with XTest reaching a control
// through the real X path, the window's pixels against the headless render of the same state,
// keys and the focus, modal windows, auto-repeat, the popup menu window, the first frame while
// the loop is busy, a grown window, a host that sizes its window to ours, a host that destroys its window first and errors that
// arrive as the connection closes. Skips where Xvfb is missing.
#include <gtest/gtest.h>
// gtest first: the X headers' macros (None) would break it.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/mainloop/RunLoop.h"
#include "platform/x11/AlertWindow.h"
#include "platform/x11/Connection.h"
#include "platform/x11/MenuWindow.h"
#include "platform/x11/XErrors.h"
#include "tests/toolkit/Recorders.h"
#include "tests/toolkit/TempFolder.h"
#include "tests/toolkit/XContentViewFixture.h"
#include "tests/x11/XvfbServer.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvFileDialog.h"
#include "toolkit/GsvFilePanel.h"
#include "toolkit/GsvHeadlessView.h"
#include "toolkit/GsvOffscreenContext.h"
#include "toolkit/GsvPopupMenu.h"
#include "toolkit/GsvVstEditor.h"
#include "toolkit/GsvXContentView.h"

namespace {

using namespace toolkit_test;
using plimb2::RunLoop;
namespace x11 = plimb2::x11;

constexpr int kWidth = 200;
constexpr int kHeight = 150;
constexpr int kHostX = 50;
constexpr int kHostY = 40;

// A layer that paints its offscreen once: opaque bands, a straight-alpha image blended in
// software, and (on the upper layer) a half-transparent primitive on transparent pixels.
class PaintedLayer : public RecordingLayer {
 public:
  PaintedLayer(std::string name, Journal& journal, bool upper)
      : RecordingLayer(std::move(name), journal), upper_(upper) {}
  // The offscreen exists while the layer is shown; it is painted as it is made.
  void OnOffscreenMade() override {
    CGsvOffscreenContext* o = GetOffscreen();
    if (!upper_) {
      for (int band = 0; band < 5; ++band) {
        o->SetFillColor(0xFF000000u | static_cast<uint32_t>(0x30 * band) << 16 | 0x4060u | static_cast<uint32_t>(band));
        o->FillRect(band * 40, 0, 40, GetHeight());
      }
      CGsvBmp image;
      image.Create(60, 40);
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) image.Row(y)[x] = static_cast<uint32_t>(x * 4) << 24 | 0x00E0A020u;
      image.MarkDirty();
      o->DrawBitmap(120, 90, 60, 40, &image, 0, 0);
    } else {
      o->SetFillColor(0x80FF0000u);
      o->FillRect(5, 5, 30, 20);
      o->SetStrokeColor(0xFF00FF00u);
      o->FrameRect(0, 0, GetWidth(), GetHeight());
    }
  }

 private:
  bool upper_;
};

// The editor as a host opens it: two layers, a control C on the upper one.
class SceneEditor : public CGsvVstEditor {
 public:
  explicit SceneEditor(Journal& journal) : CGsvVstEditor(nullptr), journal_(journal) {
    SetEditorRect(CGsvRect{0, 0, kWidth, kHeight});
  }
  ~SceneEditor() override { Teardown(); }
  bool WantsMouseTracking() override {
    if (whileBuilding) whileBuilding();
    lower = std::make_unique<PaintedLayer>("A", journal_, false);
    lower->Create(0, 0, kWidth, kHeight, this);
    lower->Show(false);
    upper = std::make_unique<PaintedLayer>("B", journal_, true);
    upper->Create(50, 40, 100, 80, this);
    upper->Show(false);
    control = std::make_unique<CapturingControl>("C", journal_);
    control->Place(*upper, 10, 10, 40, 30);
    for (const char* e : {"Wheel", "DoKeyDown", "DoKeyUp", "DoChar"}) control->rec.Answer(e, true);
    return true;
  }
  void Close() override {
    Teardown();
    CGsvVstEditor::Close();
  }
  CGsvXContentView* XView() const { return dynamic_cast<CGsvXContentView*>(GetContentView()); }

  std::unique_ptr<PaintedLayer> lower, upper;
  std::unique_ptr<CapturingControl> control;
  std::function<void()> whileBuilding;  // as the open builds the layers

 private:
  void Teardown() {
    control.reset();
    if (upper) RemoveLayer(upper.get(), false);
    if (lower) RemoveLayer(lower.get(), false);
    upper.reset();
    lower.reset();
  }
  Journal& journal_;
};

class XContentViewTest : public XContentViewFixture<::testing::Test> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartServer({}, true, {kHostX, kHostY, KeyPressMask | StructureNotifyMask}));
    if (IsSkipped()) return;
    editor_ = std::make_unique<SceneEditor>(journal_);
  }
  void TearDown() override {
    editor_.reset();
    StopServer();
  }

  void OpenEditor() {
    ASSERT_TRUE(editor_->open(reinterpret_cast<void*>(static_cast<uintptr_t>(hostWindow_))));
    ASSERT_NE(editor_->XView(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(editor_->XView()->xid()) && editor_->XView()->Paints() > 0; }));
    Take();
  }
  bool Viewable(::Window w) {
    XWindowAttributes a{};
    return XGetWindowAttributes(host_, w, &a) && a.map_state == IsViewable;
  }
  std::vector<::Window> ChildrenOf(::Window w) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree(host_, w, &root, &parent, &children, &count);
    std::vector<::Window> out(children, children + count);
    if (children) XFree(children);
    return out;
  }
  // What the screen shows of an area of a window (the view's size from its corner unless told).
  std::vector<uint32_t> ScreenPixels(::Window w, int left = 0, int top = 0, int width = kWidth, int height = kHeight) {
    return XContentViewFixture::ScreenPixels(w, left, top, width, height);
  }
  // Waits for the server alone (our loop is not pumped): the window shows expected.
  bool ShowsWithoutOurLoop(::Window w, const std::vector<uint32_t>& expected) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ScreenPixels(w) != expected)
      if (std::chrono::steady_clock::now() > deadline) return false;
    return true;
  }
  // The same window composed into a headless view.
  std::vector<uint32_t> HeadlessPixels() { return XContentViewFixture::HeadlessPixels(editor_.get(), kWidth, kHeight); }
  void Click(int screenX, int screenY, unsigned button = 1) {
    XTestFakeMotionEvent(host_, DefaultScreen(host_), screenX, screenY, 0);
    XTestFakeButtonEvent(host_, button, True, 0);
    XTestFakeButtonEvent(host_, button, False, 0);
    XSync(host_, False);
  }
  void Key(KeySym sym, bool press) {
    XTestFakeKeyEvent(host_, XKeysymToKeycode(host_, sym), press ? True : False, 0);
    XSync(host_, False);
  }
  Journal Take() {
    Journal out;
    out.swap(journal_);
    return out;
  }
  bool Has(const Journal& j, const std::string& entry) { return std::find(j.begin(), j.end(), entry) != j.end(); }
  // The server has taken our requests, we have handled what it sent, and it has taken our answers.
  void TakeWhatTheServerSent() {
    XSync(connection_->display(), False);
    loop_.Pump(0);
    XSync(connection_->display(), False);
  }
  // Our window is the view's size, as the server and the view know it.
  void ExpectTheViewsSize(::Window ours) {
    XWindowAttributes a{};
    ASSERT_TRUE(XGetWindowAttributes(host_, ours, &a));
    EXPECT_EQ(a.width, kWidth);
    EXPECT_EQ(a.height, kHeight);
    EXPECT_EQ(editor_->XView()->WindowWidth(), kWidth);
    EXPECT_EQ(editor_->XView()->WindowHeight(), kHeight);
  }
  int HostKeyPresses() {
    int n = 0;
    while (XPending(host_)) {
      XEvent e;
      XNextEvent(host_, &e);
      if (e.type == KeyPress) ++n;
    }
    return n;
  }
  // The control's centre on the screen.
  static constexpr int kControlX = kHostX + 50 + 10 + 20;
  static constexpr int kControlY = kHostY + 40 + 10 + 15;

  std::unique_ptr<SceneEditor> editor_;
};

TEST_F(XContentViewTest, OneChildWindowOfOursInTheHostsWindow) {
  OpenEditor();
  const std::vector<::Window> children = ChildrenOf(hostWindow_);
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(children[0], editor_->XView()->xid());
  // Made on our own connection: another client's resource ids.
  EXPECT_NE(children[0] >> 21, hostWindow_ >> 21);
  XWindowAttributes a{};
  ASSERT_TRUE(XGetWindowAttributes(host_, children[0], &a));
  EXPECT_EQ(a.width, kWidth);
  EXPECT_EQ(a.height, kHeight);
  EXPECT_EQ(editor_->GetNativeWindow(), children[0]);

  editor_->close();
  XSync(connection_->display(), False);
  EXPECT_TRUE(ChildrenOf(hostWindow_).empty());
  ASSERT_TRUE(editor_->open(reinterpret_cast<void*>(static_cast<uintptr_t>(hostWindow_))));
  XSync(connection_->display(), False);
  EXPECT_EQ(ChildrenOf(hostWindow_).size(), 1u);
}

TEST_F(XContentViewTest, TheWindowShowsWhatTheHeadlessViewRenders) {
  OpenEditor();
  const std::vector<uint32_t> expected = HeadlessPixels();
  // Not a blank scene: the bands, the blended image and the upper layer's primitives.
  EXPECT_EQ(expected[5 * kWidth + 5], 0x004060u);
  EXPECT_EQ(expected[5 * kWidth + 165], 0xC04064u);
  std::vector<uint32_t> shown;
  EXPECT_TRUE(PumpUntil([&] {
    shown = ScreenPixels(editor_->XView()->xid());
    return shown == expected;
  }));
  ASSERT_EQ(shown.size(), expected.size());
  int differing = 0;
  for (size_t i = 0; i < shown.size(); ++i) differing += shown[i] != expected[i];
  EXPECT_EQ(differing, 0);
  // After an area is redrawn, the screen follows again.
  editor_->upper->MoveTo(90, 60, true);
  ASSERT_TRUE(PumpUntil([&] { return ScreenPixels(editor_->XView()->xid()) == HeadlessPixels(); }));
}

// The connect that may follow an open keeps the loop busy (its pauses, a progress window): the
// first frame, and every exposure meanwhile, must not wait for the loop.
TEST_F(XContentViewTest, TheFirstFrameShowsWhileTheLoopIsBusy) {
  // As a JUCE host does: the editor opens before the host maps its window.
  XUnmapWindow(host_, hostWindow_);
  XSync(host_, False);
  ASSERT_TRUE(editor_->open(reinterpret_cast<void*>(static_cast<uintptr_t>(hostWindow_))));
  ASSERT_NE(editor_->XView(), nullptr);
  const ::Window ours = editor_->XView()->xid();
  XMapWindow(host_, hostWindow_);
  XSync(host_, False);
  const std::vector<uint32_t> expected = HeadlessPixels();
  EXPECT_TRUE(ShowsWithoutOurLoop(ours, expected));

  // A progress window over the editor comes and goes.
  XSetWindowAttributes a{};
  a.override_redirect = True;
  a.background_pixel = WhitePixel(host_, DefaultScreen(host_));
  const ::Window progress = XCreateWindow(host_, DefaultRootWindow(host_), kHostX + 20, kHostY + 20, 150, 100, 0,
                                          CopyFromParent, InputOutput, CopyFromParent,
                                          CWOverrideRedirect | CWBackPixel, &a);
  XMapRaised(host_, progress);
  XSync(host_, False);
  EXPECT_NE(ScreenPixels(ours), expected);  // covered
  XDestroyWindow(host_, progress);
  XSync(host_, False);
  EXPECT_TRUE(ShowsWithoutOurLoop(ours, expected));
}

// Mapped before its first frame, the window would show its empty background over the host's for
// as long as the open builds the layers; it maps with the frame, on a re-open too.
TEST_F(XContentViewTest, TheWindowMapsOnlyWithItsFirstFrame) {
  for (int open = 0; open < 2; ++open) {
    SCOPED_TRACE(open == 0 ? "first open" : "re-open");
    int stateWhileBuilding = -1;
    editor_->whileBuilding = [&] {
      // On the view's own connection: after its requests so far.
      XWindowAttributes a{};
      if (XGetWindowAttributes(connection_->display(), editor_->XView()->xid(), &a)) stateWhileBuilding = a.map_state;
    };
    ASSERT_TRUE(editor_->open(reinterpret_cast<void*>(static_cast<uintptr_t>(hostWindow_))));
    ASSERT_NE(editor_->XView(), nullptr);
    EXPECT_EQ(stateWhileBuilding, IsUnmapped);
    XSync(connection_->display(), False);
    EXPECT_TRUE(Viewable(editor_->XView()->xid()));
    EXPECT_TRUE(ShowsWithoutOurLoop(editor_->XView()->xid(), HeadlessPixels()));
    editor_->close();
  }
}

// The view is on screen once the server has exposed it: not while the host's window is unmapped,
// and not after a hide, until it is shown and exposed again.
TEST_F(XContentViewTest, TheViewIsOnScreenOnceTheHostsWindowShowsIt) {
  XUnmapWindow(host_, hostWindow_);
  XSync(host_, False);
  ASSERT_TRUE(editor_->open(reinterpret_cast<void*>(static_cast<uintptr_t>(hostWindow_))));
  CGsvXContentView* view = editor_->XView();
  ASSERT_NE(view, nullptr);
  TakeWhatTheServerSent();
  EXPECT_FALSE(view->IsOnScreen()) << "in an unmapped window";
  XMapWindow(host_, hostWindow_);
  XSync(host_, False);
  EXPECT_TRUE(PumpUntil([&] { return view->IsOnScreen(); }));
  view->Hide();
  EXPECT_FALSE(view->IsOnScreen());
  view->Show();
  EXPECT_FALSE(view->IsOnScreen()) << "before the server exposes it again";
  EXPECT_TRUE(PumpUntil([&] { return view->IsOnScreen(); }));
  editor_->close();
}

// Beyond the view, a window the host grows shows the colour of the view's bottom right pixel.
TEST_F(XContentViewTest, AHostThatGrowsOurWindowSeesTheMarginPainted) {
  constexpr int kGrownWidth = 300, kGrownHeight = 220;
  OpenEditor();
  const ::Window ours = editor_->XView()->xid();
  const std::vector<uint32_t> view = HeadlessPixels();
  const uint32_t corner = view.back();
  ASSERT_NE(corner, 0u);
  XResizeWindow(host_, ours, kGrownWidth, kGrownHeight);
  XSync(host_, False);
  ASSERT_TRUE(PumpUntil([&] {
    return editor_->XView()->WindowWidth() == kGrownWidth && editor_->XView()->WindowHeight() == kGrownHeight;
  }));
  const std::vector<uint32_t> right(static_cast<size_t>((kGrownWidth - kWidth) * kGrownHeight), corner);
  const std::vector<uint32_t> below(static_cast<size_t>(kWidth * (kGrownHeight - kHeight)), corner);
  EXPECT_TRUE(PumpUntil([&] {
    return ScreenPixels(ours, kWidth, 0, kGrownWidth - kWidth, kGrownHeight) == right &&
           ScreenPixels(ours, 0, kHeight, kWidth, kGrownHeight - kHeight) == below;
  }));
  EXPECT_EQ(ScreenPixels(ours), view);  // the view itself stays where it was
  EXPECT_EQ(editor_->XView()->GetWidth(), kWidth);
}

// A host that sizes its window to its child's size plus a border whenever the child's size
// changes, with the child at a place of its choosing: the editor's window must never answer with
// a larger size of its own, or the two grow each other without end.
class SizeToChildHost {
 public:
  SizeToChildHost(Display* display, ::Window window, int x, int y, int border)
      : display_(display), window_(window), x_(x), y_(y), border_(border) {
    XWindowAttributes a{};
    XGetWindowAttributes(display_, window_, &a);
    XSelectInput(display_, window_, a.your_event_mask | SubstructureNotifyMask);
    XSync(display_, False);
  }
  // Answers every change of a child's size heard so far; whether there was one.
  bool Answer() {
    XSync(display_, False);
    bool answered = false;
    while (XPending(display_) > 0) {
      XEvent e;
      XNextEvent(display_, &e);
      if (e.type == CreateNotify && e.xcreatewindow.parent == window_) {
        XMoveWindow(display_, e.xcreatewindow.window, x_, y_);
        answered = Fit(e.xcreatewindow.width, e.xcreatewindow.height) || answered;
      } else if (e.type == ConfigureNotify && e.xconfigure.event == window_ && e.xconfigure.window != window_) {
        answered = Fit(e.xconfigure.width, e.xconfigure.height) || answered;
      }
    }
    XSync(display_, False);
    return answered;
  }

 private:
  bool Fit(int childWidth, int childHeight) {
    if (childWidth == childWidth_ && childHeight == childHeight_) return false;
    childWidth_ = childWidth;
    childHeight_ = childHeight;
    XResizeWindow(display_, window_, static_cast<unsigned>(x_ + childWidth + border_),
                  static_cast<unsigned>(y_ + childHeight + border_));
    return true;
  }

  Display* display_;
  ::Window window_;
  int x_, y_, border_;
  int childWidth_ = 0, childHeight_ = 0;
};

TEST_F(XContentViewTest, AHostThatSizesItsWindowToOursSettlesAtTheViewsSize) {
  struct Case {
    const char* name;
    int x, y, border;
  };
  for (const Case& c : {Case{"at the corner", 0, 0, 18}, Case{"placed with an offset", 6, 18, 4}}) {
    SCOPED_TRACE(c.name);
    SizeToChildHost host(host_, hostWindow_, c.x, c.y, c.border);
    OpenEditor();
    const ::Window ours = editor_->XView()->xid();
    // Each round: the host answers what it heard, then we handle what that made the server send
    // us, and the server has taken our requests before the host looks again.
    bool settled = false;
    for (int round = 0; round < 40 && !settled; ++round) {
      settled = !host.Answer() && round > 0;
      TakeWhatTheServerSent();
    }
    ExpectTheViewsSize(ours);
    EXPECT_TRUE(settled);
    XWindowAttributes a{};
    ASSERT_TRUE(XGetWindowAttributes(host_, hostWindow_, &a));
    EXPECT_EQ(a.width, c.x + kWidth + c.border);
    EXPECT_EQ(a.height, c.y + kHeight + c.border);
    editor_->close();
    XSelectInput(host_, hostWindow_, KeyPressMask | StructureNotifyMask);
    XResizeWindow(host_, hostWindow_, 400, 300);
    XSync(host_, False);
    while (XPending(host_) > 0) {
      XEvent e;
      XNextEvent(host_, &e);
    }
  }
}

// A host that grows its own window on its own: ours stays the view's size and place (a window
// that followed it would make a host that sizes itself to ours grow again).
TEST_F(XContentViewTest, AHostThatGrowsItsOwnWindowLeavesOursTheViewsSize) {
  OpenEditor();
  const ::Window ours = editor_->XView()->xid();
  const std::vector<uint32_t> view = HeadlessPixels();
  XResizeWindow(host_, hostWindow_, 500, 400);
  XSync(host_, False);
  TakeWhatTheServerSent();
  ExpectTheViewsSize(ours);
  EXPECT_TRUE(PumpUntil([&] { return ScreenPixels(ours) == view; }));
}

TEST_F(XContentViewTest, SynthesizedClicksReachTheControl) {
  OpenEditor();
  Click(kControlX, kControlY);
  ASSERT_TRUE(PumpUntil([&] { return Has(journal_, "C.Up(20,15,0)"); })) << ::testing::PrintToString(journal_);
  // The motion to it came as drags (the mouse's broadcast), then the press and the release.
  Journal j = Take();
  const auto down = std::find(j.begin(), j.end(), "C.LDown(20,15,0)");
  const auto up = std::find(j.begin(), j.end(), "C.Up(20,15,0)");
  EXPECT_TRUE(down < up) << ::testing::PrintToString(j);
  for (auto it = j.begin(); it != down; ++it) EXPECT_NE(it->find(".Drag("), std::string::npos) << *it;
  const CGsvMouse::Record& r = CGsvMouse::GetInstance()->GetRecord();
  EXPECT_EQ(r.screen.x, kControlX);
  EXPECT_EQ(r.screen.y, kControlY);
  EXPECT_EQ(r.view.x, kControlX - kHostX);
  EXPECT_EQ(r.view.y, kControlY - kHostY);
  // The wheel (button 4) reaches it as one line up.
  Click(kControlX, kControlY, 4);
  ASSERT_TRUE(PumpUntil([&] { return Has(journal_, "C.Wheel(20,15,0,10,0)"); })) << ::testing::PrintToString(journal_);
}

TEST_F(XContentViewTest, KeysStayTheHostsUntilAControlAsksForTheFocus) {
  OpenEditor();
  ::Window focusBefore = 0;
  int revert = 0;
  XGetInputFocus(host_, &focusBefore, &revert);
  // The pointer over the view: entering takes nothing, keys go to the host.
  XTestFakeMotionEvent(host_, DefaultScreen(host_), kControlX, kControlY, 0);
  XSync(host_, False);
  PumpUntil([] { return false; }, 100);
  ::Window focus = 0;
  XGetInputFocus(host_, &focus, &revert);
  EXPECT_EQ(focus, focusBefore);
  HostKeyPresses();
  Key(XK_a, true);
  Key(XK_a, false);
  PumpUntil([] { return false; }, 100);
  EXPECT_EQ(HostKeyPresses(), 1);
  EXPECT_FALSE(Has(Take(), "C.DoKeyDown(97,0,0)"));

  // A control takes the focus: the keys are ours.
  editor_->control->SetKeyFocus(0);
  XSync(connection_->display(), False);
  XGetInputFocus(host_, &focus, &revert);
  EXPECT_EQ(focus, editor_->XView()->xid());
  Key(XK_a, true);
  Key(XK_a, false);
  ASSERT_TRUE(PumpUntil([&] { return Has(journal_, "C.DoKeyUp(97,0,0)"); })) << ::testing::PrintToString(journal_);
  EXPECT_EQ(HostKeyPresses(), 0);
  // Released, the focus goes back where it was.
  editor_->control->KillKeyFocus(nullptr);
  XSync(connection_->display(), False);
  XGetInputFocus(host_, &focus, &revert);
  EXPECT_EQ(focus, focusBefore);
  Take();
  Key(XK_b, true);
  Key(XK_b, false);
  PumpUntil([] { return false; }, 100);
  EXPECT_EQ(HostKeyPresses(), 1);
  EXPECT_FALSE(Has(Take(), "C.DoKeyDown(98,0,0)"));
}

TEST_F(XContentViewTest, AHeldKeyRepeatsAsPressesWithOneReleaseAtTheEnd) {
  OpenEditor();
  // Fast auto-repeat on this server: 60 ms delay, every 20 ms.
  ASSERT_TRUE(XkbSetAutoRepeatRate(host_, XkbUseCoreKbd, 60, 20));
  XAutoRepeatOn(host_);
  editor_->control->SetKeyFocus(0);
  XSync(connection_->display(), False);
  Take();
  Key(XK_x, true);
  PumpUntil([] { return false; }, 400);
  Key(XK_x, false);
  ASSERT_TRUE(PumpUntil([&] { return Has(journal_, "C.DoKeyUp(120,0,0)"); }));
  int downs = 0, ups = 0;
  for (const std::string& e : Take()) {
    downs += e == "C.DoKeyDown(120,0,0)";
    ups += e == "C.DoKeyUp(120,0,0)";
  }
  EXPECT_GE(downs, 3);
  EXPECT_EQ(ups, 1);
}

TEST_F(XContentViewTest, NoInputWhileAModalWindowIsUp) {
  OpenEditor();
  x11::AlertContent content;
  content.caption = "Busy";
  content.buttons = {"OK"};
  auto alert = std::make_unique<x11::AlertWindow>(*connection_, content, editor_->GetNativeWindow());
  // Owned through the view's window: transient for the host's top level.
  ::Window transientFor = 0;
  ASSERT_TRUE(XGetTransientForHint(host_, alert->xid(), &transientFor));
  EXPECT_EQ(transientFor, hostWindow_);
  connection_->PushModal(alert.get());
  Click(kControlX, kControlY);
  PumpUntil([] { return false; }, 200);
  EXPECT_EQ(Take(), Journal{});
  // Exposures are still drawn meanwhile.
  const int paints = editor_->XView()->Paints();
  XClearArea(host_, editor_->XView()->xid(), 0, 0, 10, 10, True);
  EXPECT_TRUE(PumpUntil([&] { return editor_->XView()->Paints() > paints; }));
  connection_->PopModal(alert.get());
  Click(kControlX, kControlY);
  EXPECT_TRUE(PumpUntil([&] { return Has(journal_, "C.Up(20,15,0)"); }));
}

TEST_F(XContentViewTest, ThePopupMenuWindowTakesAClickOnItsItem) {
  OpenEditor();
  CGsvPopupMenu menu;
  ASSERT_TRUE(menu.Create(3));
  menu.InsertItem(0, 11, "Load...", 0);
  menu.InsertItem(1, 12, "Save...", 0);
  menu.InsertItem(2, 13, "Import...", 0);
  const x11::MenuLayout layout = x11::LayoutMenu({{"Load..."}, {"Save..."}, {"Import..."}});
  // While the menu is up (and holds the grab), click its second row.
  auto target = loop_.NewTarget();
  auto timer = loop_.AddTimer(target, [&] {
    for (::Window w : ChildrenOf(DefaultRootWindow(host_))) {
      XWindowAttributes a{};
      if (!XGetWindowAttributes(host_, w, &a) || !a.override_redirect || a.map_state != IsViewable) continue;
      // Our grab holds once another client cannot take the pointer.
      if (XGrabPointer(host_, DefaultRootWindow(host_), False, 0, GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime) ==
          GrabSuccess) {
        XUngrabPointer(host_, CurrentTime);
        XSync(host_, False);
        return;
      }
      loop_.Purge(target);
      // The menu opened at the view's (30, 20): its top left corner there on the screen.
      EXPECT_EQ(a.x, kHostX + 30);
      EXPECT_EQ(a.y, kHostY + 20);
      Click(a.x + 40, a.y + static_cast<int>(layout.rows[1].y + layout.rows[1].h / 2));
      return;
    }
  });
  loop_.StartTimer(timer, 20, 20);
  EXPECT_EQ(menu.Popup(30, 20, editor_.get()), 12);
  EXPECT_EQ(menu.GetSelectResult(), (3 << 16) | 1);
  loop_.Purge(target);
}

TEST_F(XContentViewTest, EscapeDismissesThePopupMenu) {
  OpenEditor();
  CGsvPopupMenu menu;
  ASSERT_TRUE(menu.Create(1));
  menu.InsertItem(0, 5, "Only", 0);
  menu.CheckItem(0, true);
  auto target = loop_.NewTarget();
  auto timer = loop_.AddTimer(target, [&] {
    if (XGrabKeyboard(host_, DefaultRootWindow(host_), False, GrabModeAsync, GrabModeAsync, CurrentTime) ==
        GrabSuccess) {
      XUngrabKeyboard(host_, CurrentTime);
      XSync(host_, False);
      return;
    }
    loop_.Purge(target);
    Key(XK_Escape, true);
    Key(XK_Escape, false);
  });
  loop_.StartTimer(timer, 20, 20);
  EXPECT_EQ(menu.Popup(30, 20, editor_.get()), 0);
  loop_.Purge(target);
}

TEST_F(XContentViewTest, TheFilePanelIsAttachedToTheHostsTopLevelOnOurDisplay) {
  OpenEditor();
  toolkit_test::TempFolder folder;
  const std::string program = folder / "zenity";
  {
    std::ofstream script(program);
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << (folder / "args") << "'\n"
           << "printf '%s\\n' \"$DISPLAY\" > '" << (folder / "display") << "'\nexit 1\n";
  }
  chmod(program.c_str(), 0755);
  gsv::SetZenityProgramForTesting(program);
  struct Closed : CGsvFileDialogListener {
    void OnFileDialogClosed(CGsvFileDialog* dialog, void* user) override {
      closed = true;
      CGsvFileDialogListener::OnFileDialogClosed(dialog, user);
    }
    bool closed = false;
  } listener;
  auto* dialog = new CGsvOpenFileDialog;
  dialog->Init(editor_.get(), &listener, nullptr);
  ASSERT_TRUE(dialog->Run());
  const bool closed = PumpUntil([&] { return listener.closed; });
  gsv::SetZenityProgramForTesting("");
  ASSERT_TRUE(closed);
  std::ifstream args(folder / "args"), display(folder / "display");
  std::vector<std::string> lines;
  for (std::string line; std::getline(args, line);) lines.push_back(line);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "--attach=" + std::to_string(hostWindow_)), lines.end())
      << ::testing::PrintToString(lines);
  std::string shownOn;
  std::getline(display, shownOn);
  EXPECT_EQ(shownOn, server_->displayName());
}

TEST_F(XContentViewTest, AHostThatDestroysItsWindowFirstLeavesTheProcessAlive) {
  OpenEditor();
  Display* ours = connection_->display();
  const int dropped = x11::DroppedErrorsOf(ours);
  // Gone before we hear of it: the next requests about our window fail.
  XDestroyWindow(host_, hostWindow_);
  XSync(host_, False);
  editor_->XView()->SetCursorShape(34);  // XC_crosshair
  editor_->RefreshAll();
  editor_->XView()->DisplayNow();
  editor_->close();
  XSync(ours, False);
  loop_.RunUntilIdle();
  EXPECT_GT(x11::DroppedErrorsOf(ours), dropped);
  EXPECT_FALSE(editor_->isOpen());
  hostWindow_ = 0;
}

// An X error that reaches Xlib's default handler ends the process with status 1: in a host, the
// host. Each case runs in a child process with connections of its own and must end with 0.
TEST(XConnectionCloseTest, ErrorsThatArriveAsTheConnectionClosesLeaveTheProcessAlive) {
  if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer server;
  ASSERT_TRUE(server.running()) << server.error();
  const std::string name = server.displayName();
  struct Case {
    const char* name;
    // Runs in the child on a connection of its own; returns the child's exit status.
    std::function<int(x11::Connection& ours, Display* host)> run;
  };
  const std::vector<Case> cases = {
      {"a failed request still under way when the connection closes",
       [](x11::Connection& ours, Display*) {
         XMapWindow(ours.display(), 0x7FFFFFu);  // no such window; nothing waits for the answer
         XFlush(ours.display());
         return 0;
       }},
      {"the host destroys its window, then the view goes",
       [](x11::Connection& ours, Display* host) {
         const ::Window parent = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, 300, 200, 0, 0, 0);
         XMapWindow(host, parent);
         XSync(host, False);
         auto view = CGsvXContentView::Create(ours, parent, kWidth, kHeight);
         if (!view) return 2;
         view->Show();
         XSync(ours.display(), False);
         const int dropped = x11::DroppedErrorsOf(ours.display());
         XDestroyWindow(host, parent);  // ours goes with it; we have not heard of it
         XSync(host, False);
         view.reset();
         // The view's own teardown caught the failures of its requests.
         XSync(ours.display(), False);
         return x11::DroppedErrorsOf(ours.display()) == dropped ? 0 : 3;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          RunLoop loop;
          Display* host = XOpenDisplay(name.c_str());
          std::unique_ptr<x11::Connection> ours = x11::Connection::Open(name.c_str(), loop);
          const int status = host && ours ? c.run(*ours, host) : 4;
          ours.reset();
          std::_Exit(status);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
