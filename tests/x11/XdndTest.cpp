// The editor's X11 view as a drop target of the X drag-and-drop protocol, on a private Xvfb: a
// "host" client with a top-level window that our view lives in, and a scripted source client
// (XdndSource) that drags file lists over it, drops, and answers or not. The toolkit's side is
// one control that takes drops in part of the view and records the paths it is given. Skips
// where Xvfb is missing.
#include <gtest/gtest.h>
// gtest first: the X headers' macros (None) would break it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <limits.h>
#include <stdlib.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/mainloop/Clock.h"
#include "platform/mainloop/RunLoop.h"
#include "platform/x11/Connection.h"
#include "platform/x11/XdndTarget.h"
#include "platform/x11/XdndUriList.h"
#include "tests/toolkit/TempFolder.h"
#include "tests/x11/WindowManager.h"
#include "tests/x11/XdndSource.h"
#include "tests/x11/XvfbServer.h"
#include "toolkit/GsvControl.h"
#include "toolkit/GsvDrag.h"
#include "toolkit/GsvVstEditor.h"
#include "toolkit/GsvWindowLayer.h"
#include "toolkit/GsvXContentView.h"

namespace {

using plimb2::ManualClock;
using plimb2::RunLoop;
namespace x11 = plimb2::x11;
using Journal = std::vector<std::string>;

constexpr int kWidth = 200;
constexpr int kHeight = 150;
constexpr int kHostX = 50;
constexpr int kHostY = 40;
// The control that takes drops, in the view.
constexpr int kZoneX = 20, kZoneY = 20, kZoneW = 80, kZoneH = 60;
// Root points: over the zone, over the view beside it, over the host's window beyond the view.
constexpr int kOverZoneX = kHostX + kZoneX + 30, kOverZoneY = kHostY + kZoneY + 20;
constexpr int kBesideZoneX = kHostX + 160, kBesideZoneY = kHostY + 120;
constexpr int kBeyondViewX = kHostX + 300, kBeyondViewY = kHostY + 250;

std::string Joined(CGsvDragInfo* info) {
  std::string out;
  for (const CGsvDragItem& item : info->Items()) out += (out.empty() ? "" : "|") + item.path;
  return out;
}

// Takes every drag with its operation and records what it is given.
class DropZone : public CGsvControl {
 public:
  explicit DropZone(Journal& journal) : journal_(journal) {}
  bool OnDragEnter(CGsvDropTarget*, CGsvDragInfo* info, int, int, uint32_t, int* op) override {
    journal_.push_back("enter " + Joined(info));
    if (duringEnter) duringEnter();
    *op = operation;
    return true;
  }
  bool OnDragOver(CGsvDropTarget*, CGsvDragInfo* info, int, int, uint32_t, int* op) override {
    journal_.push_back("over " + Joined(info));
    *op = operation;
    return true;
  }
  bool OnDragLeave(CGsvDropTarget*) override {
    journal_.push_back("leave");
    return true;
  }
  bool OnDrop(CGsvDropTarget*, CGsvDragInfo* info, int, int, uint32_t, int* op) override {
    journal_.push_back("drop " + Joined(info));
    *op = operation;
    return true;
  }
  int operation = kGsvDropCopy;
  // A handler that runs a loop of its own (a menu, an alert) while the drag goes on.
  std::function<void()> duringEnter;

 private:
  Journal& journal_;
};

class DropEditor : public CGsvVstEditor {
 public:
  explicit DropEditor(Journal& journal) : CGsvVstEditor(nullptr), journal_(journal) {
    SetEditorRect(CGsvRect{0, 0, kWidth, kHeight});
  }
  ~DropEditor() override { Teardown(); }
  bool WantsMouseTracking() override {
    layer = std::make_unique<CGsvWindowLayer>();
    layer->Create(0, 0, kWidth, kHeight, this);
    layer->Show(false);
    zone = std::make_unique<DropZone>(journal_);
    zone->Create(kZoneX, kZoneY, kZoneW, kZoneH, 0);
    zone->Enable(false);
    layer->AddControl(zone.get(), false);
    zone->Show(false);
    zone->operation = operation;
    return true;
  }
  void Close() override {
    Teardown();
    CGsvVstEditor::Close();
  }
  CGsvXContentView* XView() const { return dynamic_cast<CGsvXContentView*>(GetContentView()); }

  std::unique_ptr<CGsvWindowLayer> layer;
  std::unique_ptr<DropZone> zone;
  int operation = kGsvDropCopy;

 private:
  void Teardown() {
    if (zone && layer) layer->RemoveControl(zone.get());
    zone.reset();
    if (layer) RemoveLayer(layer.get(), false);
    layer.reset();
  }
  Journal& journal_;
};

// Every byte but the unreserved ones and '/' escaped.
std::string FileUri(const std::string& path) {
  std::string out = "file://";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      out += escaped;
    }
  }
  return out;
}

class XdndTest : public ::testing::Test {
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
    host_ = XOpenDisplay(server_->displayName().c_str());
    ASSERT_NE(host_, nullptr);
    hostWindow_ = XCreateSimpleWindow(host_, DefaultRootWindow(host_), kHostX, kHostY, 400, 300, 0, 0, 0);
    XMapWindow(host_, hostWindow_);
    XSync(host_, False);
    source_ = std::make_unique<XdndSource>(server_->displayName());
    ASSERT_TRUE(source_->ok());
    CGsvDropTarget::Acquire();
    dropTargetHeld_ = true;
    editor_ = std::make_unique<DropEditor>(journal_);

    for (const char* name : {"a song.PMB2all", "sounds \xC3\xBC#1.pcg"}) {
      const std::string path = folder_ / name;
      std::ofstream(path) << "x";
      char resolved[PATH_MAX];
      ASSERT_NE(realpath(path.c_str(), resolved), nullptr);
      paths_.push_back(resolved);
    }
    uriList_ = "# dragged\r\n" + FileUri(paths_[0]) + "\r\n" + FileUri(paths_[1]) + "\r\n";
    delivered_ = paths_[0] + "|" + paths_[1];
    source_->SetData(uriList_);
  }
  void TearDown() override {
    editor_.reset();
    source_.reset();
    if (host_) XCloseDisplay(host_);
    if (dropTargetHeld_) CGsvDropTarget::Release();
    x11::Connection::ResetSharedForTesting();
    RunLoop::SetMainForTesting(nullptr);
    if (savedDisplay_.empty())
      unsetenv("DISPLAY");
    else
      setenv("DISPLAY", savedDisplay_.c_str(), 1);
  }

  // One exchange: the source's messages reach us and are handled, our answers reach it.
  void Round() {
    source_->Process();
    XSync(connection_->display(), False);
    loop_.Pump(0);
    source_->Process();
  }
  bool PumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Round();
    }
    return true;
  }
  // What the source has been sent after a few exchanges (for answers that must not come).
  std::vector<XdndSource::Message> Settle() {
    for (int i = 0; i < 5; ++i) Round();
    std::vector<XdndSource::Message> out = source_->Take();
    for (const auto& m : pending_) out.insert(out.begin(), m);
    pending_.clear();
    return out;
  }
  // The next message the source gets.
  XdndSource::Message Next() {
    XdndSource::Message m;
    if (pending_.empty()) {
      if (!PumpUntil([&] {
            for (const auto& got : source_->Take()) pending_.push_back(got);
            return !pending_.empty();
          }))
        return m;
    }
    m = pending_.front();
    pending_.erase(pending_.begin());
    return m;
  }
  void OpenEditor() {
    ASSERT_TRUE(editor_->open(reinterpret_cast<void*>(static_cast<uintptr_t>(hostWindow_))));
    ASSERT_NE(editor_->XView(), nullptr);
    // The drop target comes after the first frame, from the loop.
    ASSERT_TRUE(PumpUntil([&] { return editor_->XView()->Paints() > 0 && editor_->XView()->DropTarget().IsInstalled(); }));
  }
  XdndSource::Target FindFromHost(XdndSource::Finding finding = XdndSource::Finding::kTopLevelNamed) {
    return source_->Find(hostWindow_, kOverZoneX, kOverZoneY, finding);
  }
  long Property(::Window window, const char* name) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    long value = 0;
    if (XGetWindowProperty(host_, window, XInternAtom(host_, name, False), 0, 1, False, AnyPropertyType, &type, &format,
                           &items, &after, &data) == Success &&
        data && items == 1)
      value = reinterpret_cast<long*>(data)[0];
    if (data) XFree(data);
    return value;
  }
  bool HasProperty(::Window window, const char* name) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(host_, window, XInternAtom(host_, name, False), 0, 0, False, AnyPropertyType, &type, &format,
                       &items, &after, &data);
    if (data) XFree(data);
    return type != None;
  }
  Journal Take() {
    Journal out;
    out.swap(journal_);
    return out;
  }
  Atom Atom_(const char* name) { return source_->Intern(name); }
  static bool Accepted(const XdndSource::Message& m) { return (m.l[1] & 1) != 0; }

  ManualClock clock_;
  RunLoop loop_{&clock_};
  std::unique_ptr<XvfbServer> server_;
  std::string savedDisplay_;
  x11::Connection* connection_ = nullptr;
  Display* host_ = nullptr;
  ::Window hostWindow_ = 0;
  std::unique_ptr<XdndSource> source_;
  bool dropTargetHeld_ = false;
  Journal journal_;
  std::unique_ptr<DropEditor> editor_;
  toolkit_test::TempFolder folder_;
  std::vector<std::string> paths_;
  std::string uriList_;
  std::string delivered_;  // the paths as the zone is given them
  std::vector<XdndSource::Message> pending_;
  unsigned long time_ = 1000;
};

TEST_F(XdndTest, TheViewAndAHostTopLevelWithoutDropsOfItsOwnSayWhereDragsGo) {
  OpenEditor();
  const ::Window ours = editor_->XView()->xid();
  EXPECT_EQ(Property(ours, "XdndAware"), x11::XdndTarget::kVersion);
  EXPECT_EQ(static_cast<::Window>(Property(ours, "XdndProxy")), ours);
  EXPECT_EQ(static_cast<::Window>(Property(hostWindow_, "XdndProxy")), ours);
  EXPECT_EQ(Property(hostWindow_, "XdndAware"), 0);  // the proxy's XdndAware counts
  editor_->close();
  XSync(connection_->display(), False);
  EXPECT_EQ(Property(hostWindow_, "XdndProxy"), 0);

  // A host that takes drops itself keeps them: only our own window says it is aware.
  const long hostVersion = 4;
  XChangeProperty(host_, hostWindow_, XInternAtom(host_, "XdndAware", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&hostVersion), 1);
  XSync(host_, False);
  OpenEditor();
  EXPECT_EQ(Property(hostWindow_, "XdndProxy"), 0);
  EXPECT_EQ(Property(hostWindow_, "XdndAware"), hostVersion);
  EXPECT_EQ(Property(editor_->XView()->xid(), "XdndAware"), x11::XdndTarget::kVersion);
  editor_->close();
  XSync(connection_->display(), False);
  EXPECT_EQ(Property(hostWindow_, "XdndAware"), hostVersion);
}

// Found as the different sources find targets, a file list dragged over the zone and dropped
// reaches the toolkit as exactly its paths, and the status and finish carry the zone's action.
TEST_F(XdndTest, AFileListDroppedOnTheZoneReachesTheToolkit) {
  struct Case {
    const char* what;
    XdndSource::Finding finding;
    std::vector<std::string> types;
    int operation;
    const char* action;
  };
  const std::vector<std::string> many = {"text/plain", "UTF8_STRING", "text/x-moz-url", "text/uri-list"};
  const Case cases[] = {
      {"through the top-level's proxy", XdndSource::Finding::kTopLevelNamed, {"text/uri-list"}, kGsvDropCopy,
       "XdndActionCopy"},
      {"naming the proxy", XdndSource::Finding::kProxyNamed, {"text/plain", "text/uri-list"}, kGsvDropMove,
       "XdndActionMove"},
      {"walking down, types in XdndTypeList", XdndSource::Finding::kWalkDown, many, kGsvDropLink, "XdndActionLink"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    editor_->operation = c.operation;
    OpenEditor();
    const XdndSource::Target target = FindFromHost(c.finding);
    ASSERT_EQ(target.deliveredTo, editor_->XView()->xid());
    ASSERT_EQ(target.version, x11::XdndTarget::kVersion);

    source_->Enter(target, c.types);
    source_->Position(target, kOverZoneX, kOverZoneY, ++time_);
    XdndSource::Message status = Next();
    EXPECT_EQ(status.type, "XdndStatus");
    EXPECT_EQ(static_cast<::Window>(status.l[0]), target.named);
    EXPECT_TRUE(Accepted(status));
    EXPECT_EQ(static_cast<Atom>(status.l[4]), Atom_(c.action));
    EXPECT_EQ(source_->Requests(), 1);
    EXPECT_EQ(Take(), (Journal{"enter " + delivered_}));

    source_->Position(target, kOverZoneX + 5, kOverZoneY + 5, ++time_);
    EXPECT_TRUE(Accepted(Next()));
    EXPECT_EQ(source_->Requests(), 1);  // the list is read once for the drag
    source_->Drop(target, ++time_);
    const XdndSource::Message finished = Next();
    EXPECT_EQ(finished.type, "XdndFinished");
    EXPECT_EQ(static_cast<::Window>(finished.l[0]), target.named);
    EXPECT_EQ(finished.l[1] & 1, 1);
    EXPECT_EQ(static_cast<Atom>(finished.l[2]), Atom_(c.action));
    EXPECT_EQ(source_->Requests(), 2);  // and again for the drop
    EXPECT_EQ(Take(), (Journal{"over " + delivered_, "drop " + delivered_}));
    EXPECT_TRUE(Settle().empty());
    editor_->close();
    source_ = std::make_unique<XdndSource>(server_->displayName());
    source_->SetData(uriList_);
  }
}

TEST_F(XdndTest, WhereNoControlTakesTheDropTheStatusSaysNoAndNothingIsDelivered) {
  OpenEditor();
  const XdndSource::Target target = FindFromHost();
  source_->Enter(target, {"text/uri-list"});
  // Beyond the view, in the host's window: refused before any data is asked for.
  source_->Position(target, kBeyondViewX, kBeyondViewY, ++time_);
  XdndSource::Message status = Next();
  EXPECT_EQ(status.type, "XdndStatus");
  EXPECT_FALSE(Accepted(status));
  EXPECT_EQ(static_cast<Atom>(status.l[4]), static_cast<Atom>(None));
  EXPECT_EQ(source_->Requests(), 0);
  // Over the view where only the layer is, which answers no.
  source_->Position(target, kBesideZoneX, kBesideZoneY, ++time_);
  EXPECT_FALSE(Accepted(Next()));
  // A source that drops anyway is told it failed.
  source_->Drop(target, ++time_);
  const XdndSource::Message finished = Next();
  EXPECT_EQ(finished.type, "XdndFinished");
  EXPECT_EQ(finished.l[1] & 1, 0);
  EXPECT_EQ(static_cast<Atom>(finished.l[2]), static_cast<Atom>(None));
  EXPECT_TRUE(Take().empty());

  // Into the zone and out again: the zone hears it leave; a drag of text only is refused.
  source_->Enter(target, {"text/uri-list"});
  source_->Position(target, kOverZoneX, kOverZoneY, ++time_);
  EXPECT_TRUE(Accepted(Next()));
  source_->Position(target, kBesideZoneX, kBesideZoneY, ++time_);
  EXPECT_FALSE(Accepted(Next()));
  source_->Leave(target);
  EXPECT_TRUE(Settle().empty());
  EXPECT_EQ(Take(), (Journal{"enter " + delivered_, "leave"}));
  source_->Enter(target, {"text/plain", "UTF8_STRING"});
  source_->Position(target, kOverZoneX, kOverZoneY, ++time_);
  EXPECT_FALSE(Accepted(Next()));
  EXPECT_TRUE(Take().empty());
}

// What a source hands over is refused unless it is a whole, well-formed list of local files:
// the status says no, a drop made anyway fails, and the toolkit is given nothing.
TEST_F(XdndTest, HostileDataIsRefused) {
  struct Case {
    const char* what;
    std::string data;
    XdndSource::Answer answer;
  };
  std::string huge = uriList_;
  while (huge.size() <= x11::kMaxUriListBytes) huge += "# " + std::string(1000, 'x') + "\r\n";
  const Case cases[] = {
      {"URIs of other schemes", "http://example.org/a.pcg\r\nsmb://server/share/b.pcg\r\n",
       XdndSource::Answer::kData},
      {"a file URI of another host", "file://elsewhere" + paths_[0] + "\r\n", XdndSource::Answer::kData},
      {"a bad escape beside a good URI", uriList_ + "file:///tmp/a%G1\r\n", XdndSource::Answer::kData},
      {"an escaped NUL", "file:///tmp/a%00b\r\n", XdndSource::Answer::kData},
      {"a NUL byte", FileUri(paths_[0]) + std::string(1, '\0') + "\r\n", XdndSource::Answer::kData},
      {"a relative path", "a%20song.PMB2all\r\n", XdndSource::Answer::kData},
      {"a list over the size limit", huge, XdndSource::Answer::kData},
      {"a list sent in pieces", uriList_, XdndSource::Answer::kIncremental},
      {"a refused conversion", uriList_, XdndSource::Answer::kRefuse},
  };
  OpenEditor();
  const XdndSource::Target target = FindFromHost();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    source_->SetData(c.data);
    source_->SetAnswer(c.answer);
    source_->Enter(target, {"text/uri-list"});
    source_->Position(target, kOverZoneX, kOverZoneY, ++time_);
    const XdndSource::Message status = Next();
    EXPECT_EQ(status.type, "XdndStatus");
    EXPECT_FALSE(Accepted(status));
    source_->Drop(target, ++time_);
    const XdndSource::Message finished = Next();
    EXPECT_EQ(finished.type, "XdndFinished");
    EXPECT_EQ(finished.l[1] & 1, 0);
    EXPECT_TRUE(Take().empty());
    // The property we were given is not left behind.
    EXPECT_FALSE(HasProperty(editor_->XView()->xid(), "PLIMB2_XDND_TRANSFER"));
  }
}

TEST_F(XdndTest, ASourceThatNeverAnswersDoesNotStallTheWindow) {
  OpenEditor();
  const XdndSource::Target target = FindFromHost();
  source_->SetAnswer(XdndSource::Answer::kNever);
  source_->Enter(target, {"text/uri-list"});
  source_->Position(target, kOverZoneX, kOverZoneY, ++time_);
  EXPECT_TRUE(Settle().empty());  // the status waits for the data
  EXPECT_EQ(source_->Requests(), 1);
  // Meanwhile the view draws.
  const int paints = editor_->XView()->Paints();
  editor_->XView()->SetNeedsDisplay();
  ASSERT_TRUE(PumpUntil([&] { return editor_->XView()->Paints() > paints; }));
  clock_.Advance(x11::XdndTarget::kTransferTimeoutMs);
  XdndSource::Message status = Next();
  EXPECT_EQ(status.type, "XdndStatus");
  EXPECT_FALSE(Accepted(status));
  source_->Leave(target);

  // One that answers over the zone but not at the drop: the drop fails once the time is up.
  source_->SetAnswer(XdndSource::Answer::kData);
  source_->Enter(target, {"text/uri-list"});
  source_->Position(target, kOverZoneX, kOverZoneY, ++time_);
  EXPECT_TRUE(Accepted(Next()));
  source_->SetAnswer(XdndSource::Answer::kNever);
  source_->Drop(target, ++time_);
  EXPECT_TRUE(Settle().empty());
  clock_.Advance(x11::XdndTarget::kTransferTimeoutMs - 1);
  EXPECT_TRUE(Settle().empty());
  clock_.Advance(1);
  const XdndSource::Message finished = Next();
  EXPECT_EQ(finished.type, "XdndFinished");
  EXPECT_EQ(finished.l[1] & 1, 0);
  EXPECT_EQ(Take(), (Journal{"enter " + delivered_, "leave"}));
}

// Messages that are no part of a drag we take part in get no answer and reach nobody.
TEST_F(XdndTest, MessagesOutsideADragAreIgnored) {
  OpenEditor();
  const XdndSource::Target target = FindFromHost();
  const ::Window stranger = XCreateSimpleWindow(source_->display(), DefaultRootWindow(source_->display()), 0, 0, 1,
                                                1, 0, 0, 0);
  struct Case {
    const char* what;
    std::function<void()> send;
  };
  const Case cases[] = {
      {"a drop without an enter", [&] { source_->Drop(target, ++time_); }},
      {"a position without an enter", [&] { source_->Position(target, kOverZoneX, kOverZoneY, ++time_); }},
      {"an enter of version 2", [&] {
         source_->Enter(target, {"text/uri-list"}, 2);
         source_->Position(target, kOverZoneX, kOverZoneY, ++time_);
         source_->Drop(target, ++time_);
       }},
      {"an enter of a version above ours", [&] {
         source_->Enter(target, {"text/uri-list"}, x11::XdndTarget::kVersion + 1);
         source_->Position(target, kOverZoneX, kOverZoneY, ++time_);
       }},
      {"a stranger's messages during a drag", [&] {
         source_->Enter(target, {"text/uri-list"});
         source_->Position(target, kOverZoneX, kOverZoneY, ++time_, stranger);
         source_->Drop(target, ++time_, stranger);
         source_->Leave(target, stranger);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.send();
    EXPECT_TRUE(Settle().empty());
    EXPECT_EQ(source_->Requests(), 0);
    EXPECT_TRUE(Take().empty());
    source_->Leave(target);
  }

  // The drag the stranger meddled with goes on as if nothing had happened.
  source_->Enter(target, {"text/uri-list"});
  source_->Position(target, kBesideZoneX, kBesideZoneY, ++time_, stranger);
  source_->Position(target, kOverZoneX, kOverZoneY, ++time_);
  EXPECT_TRUE(Accepted(Next()));
  source_->Leave(target, stranger);
  source_->Drop(target, ++time_);
  const XdndSource::Message finished = Next();
  EXPECT_EQ(finished.type, "XdndFinished");
  EXPECT_EQ(finished.l[1] & 1, 1);
  EXPECT_EQ(Take(), (Journal{"enter " + delivered_, "drop " + delivered_}));
  EXPECT_TRUE(Settle().empty());
}

// A handler that runs the loop while it answers: the messages that arrive meanwhile wait until it
// has returned, so its answer goes to the drag it was asked about, and they are then handled.
TEST_F(XdndTest, MessagesDuringAHandlersOwnLoopWaitForIt) {
  OpenEditor();
  const XdndSource::Target target = FindFromHost();
  editor_->zone->duringEnter = [&] {
    editor_->zone->duringEnter = nullptr;
    source_->Leave(target);
    source_->Enter(target, {"text/uri-list"});
    for (int i = 0; i < 5; ++i) Round();
  };
  source_->Enter(target, {"text/uri-list"});
  source_->Position(target, kOverZoneX, kOverZoneY, ++time_);
  const XdndSource::Message status = Next();
  EXPECT_EQ(status.type, "XdndStatus");
  EXPECT_TRUE(Accepted(status));
  EXPECT_TRUE(Settle().empty());
  EXPECT_EQ(Take(), (Journal{"enter " + delivered_, "leave"}));
  // The second drag, entered while the handler ran, is the one under way now.
  source_->Position(target, kOverZoneX, kOverZoneY, ++time_);
  EXPECT_TRUE(Accepted(Next()));
  source_->Drop(target, ++time_);
  EXPECT_EQ(Next().l[1] & 1, 1);
  EXPECT_EQ(Take(), (Journal{"enter " + delivered_, "drop " + delivered_}));
}

// Under a reparenting window manager the host's window sits in a frame: the proxy goes on the
// window the manager manages (the one sources look for), never on the frame.
TEST_F(XdndTest, UnderAWindowManagerTheProxyIsOnTheManagedWindow) {
  if (!WindowManager::Available()) GTEST_SKIP() << "twm is not installed (scripts/setup installs it)";
  WindowManager wm(server_->displayName());
  ASSERT_TRUE(wm.running()) << wm.error();
  const ::Window managed = XCreateSimpleWindow(host_, DefaultRootWindow(host_), 0, 0, 400, 300, 0, 0, 0);
  XMapWindow(host_, managed);
  XSync(host_, False);
  ::Window frame = 0;
  ASSERT_TRUE(PumpUntil([&] {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(host_, managed, &root, &parent, &children, &count)) return false;
    if (children) XFree(children);
    frame = parent;
    return parent != root && HasProperty(managed, "WM_STATE");
  }));
  hostWindow_ = managed;
  OpenEditor();
  const ::Window ours = editor_->XView()->xid();
  EXPECT_EQ(static_cast<::Window>(Property(managed, "XdndProxy")), ours);
  EXPECT_FALSE(HasProperty(frame, "XdndProxy"));

  int x = 0, y = 0;
  ::Window child = 0;
  ASSERT_TRUE(XTranslateCoordinates(host_, ours, DefaultRootWindow(host_), kZoneX + 10, kZoneY + 10, &x, &y, &child));
  const XdndSource::Target target = source_->Find(managed, x, y, XdndSource::Finding::kTopLevelNamed);
  ASSERT_EQ(target.deliveredTo, ours);
  source_->Enter(target, {"text/uri-list"});
  source_->Position(target, x, y, ++time_);
  EXPECT_TRUE(Accepted(Next()));
  source_->Drop(target, ++time_);
  EXPECT_EQ(Next().l[1] & 1, 1);
  EXPECT_EQ(Take(), (Journal{"enter " + delivered_, "drop " + delivered_}));
  editor_->close();
  XSync(connection_->display(), False);
  EXPECT_FALSE(HasProperty(managed, "XdndProxy"));
}

}  // namespace
