// The X11 content view's frames through shared memory (MIT-SHM) and over the socket where the
// server offers no shared memory (the extension turned off in the server) or it is switched off:
// every frame reaches the window, also frames drawn back to back; the segment is the server's
// too, is already marked for removal, serves the next open, and is gone with the connection, also
// when the host destroyed its window first. Skips where Xvfb is missing.
#include <gtest/gtest.h>
// gtest first: the X headers' macros (None) would break it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/x11/Connection.h"
#include "tests/toolkit/Recorders.h"
#include "tests/toolkit/XContentViewFixture.h"
#include "toolkit/GsvOffscreenContext.h"
#include "toolkit/GsvVstEditor.h"
#include "toolkit/GsvXContentView.h"

namespace {

using namespace toolkit_test;
using plimb2::RunLoop;
namespace x11 = plimb2::x11;

constexpr int kWidth = 240;
constexpr int kHeight = 160;

// A layer of four bands whose colours follow a base colour; Paint redraws it.
class BandLayer : public RecordingLayer {
 public:
  BandLayer(Journal& journal) : RecordingLayer("bands", journal) {}
  void OnOffscreenMade() override { Fill(); }
  void Paint(uint32_t base) {
    base_ = base;
    Fill();
    Invalidate(false);
  }

 private:
  void Fill() {
    CGsvOffscreenContext* o = GetOffscreen();
    if (!o) return;
    for (int band = 0; band < 4; ++band) {
      o->SetFillColor(0xFF000000u | (base_ + 0x203010u * static_cast<uint32_t>(band)));
      o->FillRect(band * kWidth / 4, 0, kWidth / 4, GetHeight());
    }
  }
  uint32_t base_ = 0x102030;
};

class BandEditor : public CGsvVstEditor {
 public:
  explicit BandEditor(Journal& journal) : CGsvVstEditor(nullptr), journal_(journal) {
    SetEditorRect(CGsvRect{0, 0, kWidth, kHeight});
  }
  ~BandEditor() override { Teardown(); }
  bool WantsMouseTracking() override {
    bands = std::make_unique<BandLayer>(journal_);
    bands->Create(0, 0, kWidth, kHeight, this);
    bands->Show(false);
    return true;
  }
  void Close() override {
    Teardown();
    CGsvVstEditor::Close();
  }
  CGsvXContentView* XView() const { return dynamic_cast<CGsvXContentView*>(GetContentView()); }

  std::unique_ptr<BandLayer> bands;

 private:
  void Teardown() {
    if (bands) RemoveLayer(bands.get(), false);
    bands.reset();
  }
  Journal& journal_;
};

// How the server is set up for the frames.
enum class Server { kSharesMemory, kExtensionOff, kSwitchedOff };

struct Segment {
  long id = 0;
  unsigned mode = 0;
  int attached = 0;
};

// The System V segments this process made, from the kernel's list.
std::vector<Segment> OurSegments() {
  std::vector<Segment> out;
  std::ifstream list("/proc/sysvipc/shm");
  std::string line;
  std::getline(list, line);  // the header
  while (std::getline(list, line)) {
    std::istringstream fields(line);
    long key = 0, id = 0, size = 0, creator = 0, last = 0;
    std::string mode;
    int attached = 0;
    if (!(fields >> key >> id >> mode >> size >> creator >> last >> attached)) continue;
    if (creator == getpid()) out.push_back({id, static_cast<unsigned>(std::stoul(mode, nullptr, 8)), attached});
  }
  return out;
}

constexpr unsigned kMarkedForRemoval = 01000;  // SHM_DEST

class XContentViewShmTest : public XContentViewFixture<::testing::TestWithParam<Server>> {
 protected:
  void SetUp() override {
    std::vector<std::string> args;
    if (GetParam() == Server::kExtensionOff) args = {"-extension", "MIT-SHM"};
    ASSERT_NO_FATAL_FAILURE(StartServer(args, GetParam() != Server::kSwitchedOff, {10, 10, 0}));
    if (IsSkipped()) return;
    editor_ = std::make_unique<BandEditor>(journal_);
  }
  void TearDown() override {
    editor_.reset();
    StopServer();
  }

  void Open() {
    ASSERT_TRUE(editor_->open(reinterpret_cast<void*>(static_cast<uintptr_t>(hostWindow_))));
    ASSERT_NE(editor_->XView(), nullptr);
    ASSERT_EQ(editor_->XView()->SharesMemory(), GetParam() == Server::kSharesMemory);
  }
  std::vector<uint32_t> ScreenPixels() { return XContentViewFixture::ScreenPixels(editor_->XView()->xid(), 0, 0, kWidth, kHeight); }
  std::vector<uint32_t> HeadlessPixels() { return XContentViewFixture::HeadlessPixels(editor_.get(), kWidth, kHeight); }
  // The window shows what the headless view renders, without our loop's help (the open draws).
  bool ShowsTheScene() {
    const std::vector<uint32_t> expected = HeadlessPixels();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ScreenPixels() != expected)
      if (std::chrono::steady_clock::now() > deadline) return false;
    return true;
  }

  std::unique_ptr<BandEditor> editor_;
};

TEST_P(XContentViewShmTest, EveryFrameReachesTheWindow) {
  Open();
  EXPECT_TRUE(ShowsTheScene()) << "the open's own frame";
  // Frames back to back: each is drawn while the server may still read the one before.
  for (uint32_t base : {0x400000u, 0x004000u, 0x000040u}) {
    editor_->bands->Paint(base);
    editor_->XView()->SetNeedsDisplay();
    editor_->XView()->DisplayNow();
  }
  EXPECT_EQ(HeadlessPixels()[0], 0x000040u);
  EXPECT_TRUE(ShowsTheScene()) << "the last of three frames";
  // The server's word that it has read a frame reaches the view through the loop, so the next
  // frame need not wait for the server.
  EXPECT_EQ(editor_->XView()->FrameBeingRead(), GetParam() == Server::kSharesMemory);
  EXPECT_TRUE(PumpUntil([&] { return !editor_->XView()->FrameBeingRead(); }));
  // A frame drawn from the loop.
  editor_->bands->Paint(0x303030u);
  editor_->XView()->SetNeedsDisplay();
  ASSERT_TRUE(PumpUntil([&] { return ScreenPixels() == HeadlessPixels(); }));
  // A resized view keeps its way to the server.
  ASSERT_TRUE(editor_->XView()->Resize(kWidth + 16, kHeight + 8));
  EXPECT_EQ(editor_->XView()->SharesMemory(), GetParam() == Server::kSharesMemory);
  editor_->XView()->DisplayNow();
  EXPECT_TRUE(ShowsTheScene()) << "after a resize";
}

TEST_P(XContentViewShmTest, OneSegmentServesEveryOpenAndGoesWithTheConnection) {
  if (GetParam() != Server::kSharesMemory) {
    Open();
    EXPECT_TRUE(OurSegments().empty());
    return;
  }
  Open();
  // The server maps the segment too, and it is marked for removal from the start.
  std::vector<Segment> segments = OurSegments();
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_EQ(segments[0].attached, 2);
  EXPECT_TRUE(segments[0].mode & kMarkedForRemoval);
  editor_->close();
  editor_->close();  // a host that closes twice
  XSync(connection_->display(), False);
  // Left for the next open, which takes it: no fresh memory to touch.
  ASSERT_EQ(OurSegments().size(), 1u);
  Open();
  EXPECT_TRUE(ShowsTheScene());
  ASSERT_EQ(OurSegments().size(), 1u);
  EXPECT_EQ(OurSegments()[0].id, segments[0].id);

  // The host destroys its window before it closes the editor.
  XDestroyWindow(host_, hostWindow_);
  XSync(host_, False);
  ASSERT_TRUE(PumpUntil([&] { return editor_->XView()->IsHidden(); }));
  editor_->close();
  XSync(connection_->display(), False);
  segments = OurSegments();
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_TRUE(segments[0].mode & kMarkedForRemoval);
  // The connection's end (the plug-in unloaded) takes it.
  editor_.reset();
  x11::Connection::ResetSharedForTesting();
  EXPECT_TRUE(OurSegments().empty());
}

INSTANTIATE_TEST_SUITE_P(Servers, XContentViewShmTest,
                         ::testing::Values(Server::kSharesMemory, Server::kExtensionOff, Server::kSwitchedOff),
                         [](const ::testing::TestParamInfo<Server>& info) {
                           switch (info.param) {
                             case Server::kSharesMemory:
                               return "SharesMemory";
                             case Server::kExtensionOff:
                               return "ExtensionOff";
                             default:
                               return "SwitchedOff";
                           }
                         });

}  // namespace
