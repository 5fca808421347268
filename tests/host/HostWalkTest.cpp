// The walk in the real host: the built "PLIMB2 Editor" beside the simulator program under a
// private X server, clicked as a user does (XTest, one click a step) through every mode, tab and
// sub-tab of the plan read off the editor built headless; a shot of each step goes to the
// page-shot folder. The editor says nothing on standard error beyond the known sequencer line,
// and sends no parameter change twice. The selectors and dialogs are walked headless
// (HostWalkPagesTest.cpp).
#include <dbus/dbus.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "plugin/InstanceLock.h"
#include "resources/PngIo.h"
#include "tests/editor/EditorOnSimFixture.h"
#include "tests/host/FakeLogind.h"
#include "tests/host/HostWalkPlan.h"
#include "tests/host/Subprocess.h"
#include "toolkit/LayoutTable.h"

// After gtest and our headers: Xlib's macros (None, Status) would break them.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include "tests/host/EditorView.h"

namespace plimb2::test {
namespace {

namespace fs = std::filesystem;

constexpr int kTimeoutSeconds = 90;

// The transcript's messages, as the simulator wrote them: "<ms> in|out <size> <hex bytes>".
struct Line {
  bool fromEditor;
  size_t size;
  std::string bytes;
};
std::vector<Line> ReadTranscript(const std::string& path) {
  std::vector<Line> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    long long ms = 0;
    std::string direction;
    Line l{};
    if (!(fields >> ms >> direction >> l.size)) continue;
    l.fromEditor = direction == "in";
    std::getline(fields, l.bytes);
    out.push_back(l);
  }
  return out;
}

bool Synchronised(const std::string& transcript) {
  int dumps = 0;
  for (const Line& l : ReadTranscript(transcript)) dumps += !l.fromEditor && l.size > 1000;
  return dumps >= 3;
}

// Parameter changes (function 41h or 4Fh after the six header bytes) the editor sent that repeat
// the one before.
std::vector<std::string> RepeatedEdits(const std::vector<Line>& lines) {
  std::vector<std::string> out;
  std::string last;
  for (const Line& l : lines) {
    if (!l.fromEditor) continue;
    std::istringstream bytes(l.bytes);
    std::string b[7];
    for (std::string& x : b) bytes >> x;
    if (b[0] != "F0" || (b[6] != "41" && b[6] != "4F")) continue;
    if (l.bytes == last) out.push_back(l.bytes);
    last = l.bytes;
  }
  return out;
}

skin::RgbaImage Shot(Display* display, Window view) {
  skin::RgbaImage shot(kEditorWidth, kEditorHeight);
  XImage* image = XGetImage(display, view, 0, 0, kEditorWidth, kEditorHeight, AllPlanes, ZPixmap);
  if (!image) return shot;
  for (int y = 0; y < kEditorHeight; ++y)
    for (int x = 0; x < kEditorWidth; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      uint8_t* out = shot.At(x, y);
      out[0] = static_cast<uint8_t>(p >> 16), out[1] = static_cast<uint8_t>(p >> 8), out[2] = static_cast<uint8_t>(p);
      out[3] = 0xFF;
    }
  XDestroyImage(image);
  return shot;
}

int ChangedPixels(const skin::RgbaImage& a, const skin::RgbaImage& b) {
  int changed = 0;
  for (int y = 0; y < kEditorHeight; ++y)
    for (int x = 0; x < kEditorWidth; ++x) changed += std::memcmp(a.At(x, y), b.At(x, y), 3) != 0;
  return changed;
}

void Click(Display* display, Window view, int x, int y) {
  Window child = 0;
  int sx = 0, sy = 0;
  XTranslateCoordinates(display, view, DefaultRootWindow(display), x, y, &sx, &sy, &child);
  XTestFakeMotionEvent(display, DefaultScreen(display), sx, sy, 0);
  XTestFakeButtonEvent(display, 1, True, 0);
  XTestFakeButtonEvent(display, 1, False, 0);
  XSync(display, False);
}

// What the editor wrote on standard error beyond the sequencer line the host prints where the
// machine has no ALSA sequencer.
std::string UnexpectedErrorOutput(const std::string& output) {
  std::istringstream lines(output);
  std::string rest;
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line.find("no ALSA sequencer") == std::string::npos) rest += line + "\n";
  return rest;
}

TEST(HostWalkErrors, OnlyTheSequencerLineIsExpected) {
  EXPECT_EQ(UnexpectedErrorOutput("PLIMB2 Editor: no ALSA sequencer (/dev/snd/seq: x); no ALSA MIDI ports\n\n"), "");
  EXPECT_EQ(UnexpectedErrorOutput("a\nPLIMB2 Editor: no ALSA sequencer\nruntime error: b\n"), "a\nruntime error: b\n");
}

TEST(HostWalkEdits, ARepeatedParameterChangeIsFound) {
  const Line a{true, 9, " F0 42 30 00 01 49 41 01 F7"}, b{true, 9, " F0 42 30 00 01 49 41 02 F7"};
  const Line request{true, 8, " F0 42 30 00 01 49 12 F7"}, reply{false, 9, a.bytes};
  EXPECT_TRUE(RepeatedEdits({a, b, reply, a, request, request}).empty());
  EXPECT_EQ(RepeatedEdits({a, reply, a, b}), std::vector<std::string>{a.bytes});
}

// The plan from the editor built headless over the in-process simulated instrument: the same
// pages and places as in the host.
class HostWalk : public editortest::EditorOnSimulator {
 protected:
  std::vector<hostwalk::WalkStep> MakePlan() {
    EXPECT_TRUE(CLayoutTable::Acquire());
    AcquireSkin();
    EXPECT_TRUE(Model().Connect(false, true));
    MakeEditor();
    BackgroundLayer* root = AttachView();
    std::vector<hostwalk::WalkStep> plan = root ? hostwalk::MakePlan(*root) : std::vector<hostwalk::WalkStep>{};
    EditorOnSimulator::TearDown();
    CLayoutTable::Release();
    return plan;
  }
  void TearDown() override {}
};

TEST_F(HostWalk, EveryModeTabAndSubTabClickedOnceShowsItsPage) {
  if (!fs::is_directory(PLIMB2_BUNDLE_PATH)) GTEST_SKIP() << "plug-in bundle not built: " << PLIMB2_BUNDLE_PATH;
  const std::vector<hostwalk::WalkStep> plan = MakePlan();
  ASSERT_FALSE(plan.empty());

  // A system bus with logind on it, so that the editor's session hooks have what they look for.
  TempDir busDir;
  BackgroundProcess bus;
  std::string busError;
  const std::string busAddress = StartPrivateBus(bus, busDir.path(), &busError);
  ASSERT_FALSE(busAddress.empty()) << busError;
  Peer logind(busAddress);
  ASSERT_TRUE(logind.OwnLogind());

  TempDir home;
  XvfbServer x;
  ASSERT_TRUE(x.Start()) << x.Error();
  fs::create_directories(home.path() + "/.vst");
  fs::copy(PLIMB2_BUNDLE_PATH, home.path() + "/.vst/PLIMB2 Plug-In Editor.vst", fs::copy_options::recursive);
  const std::string midiDir = home.path() + "/midi";
  fs::create_directories(midiDir);
  const std::string transcript = home.path() + "/transcript.txt";
  const std::vector<std::string> env = EnvironmentWith({{"DISPLAY", x.Display()},
                                                        {"HOME", home.path()},
                                                        {"XDG_CONFIG_HOME", home.path() + "/.config"},
                                                        {"XDG_RUNTIME_DIR", home.path()},
                                                        {CInstanceLock::kTestFolderVariable, home.path()},
                                                        {"PLIMB2_MIDI_DIR", midiDir},
                                                        {"LSAN_OPTIONS", "suppressions=" PLIMB2_LSAN_SUPPRESSIONS},
                                                        {"DBUS_SYSTEM_BUS_ADDRESS", busAddress},
                                                        {"XDG_SESSION_ID", ""},
                                                        {"VST_PATH", ""}});
  BackgroundProcess sim;
  ASSERT_TRUE(sim.Start({PLIMB2_SIM_PATH, "--midi-dir", midiDir, "--pattern-memory", "--transcript", transcript}, 2,
                        kTimeoutSeconds, &env)
                  .has_value())
      << sim.Log();
  BackgroundProcess editor;
  ASSERT_TRUE(editor.Start({PLIMB2_EDITOR_PATH}, 2, kTimeoutSeconds, &env).has_value()) << editor.Log();
  int busFd = -1;
  ASSERT_TRUE(dbus_connection_get_unix_fd(logind.get(), &busFd));
  bool asked = false;
  for (int round = 0; round < 10 * kTimeoutSeconds && !asked; ++round) {
    pollfd pfd{busFd, POLLIN, 0};
    poll(&pfd, 1, 100);
    asked = logind.AnswerSessionCall(true);
  }
  ASSERT_TRUE(asked) << editor.Output();
  for (int waited = 0; waited < kTimeoutSeconds * 10 && !Synchronised(transcript); ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(Synchronised(transcript)) << editor.Output();
  // The connect's sync runs on under its progress window (which holds the editor's input) until
  // the link falls quiet.
  for (auto size = fs::file_size(transcript), was = size + 1; size != was; size = fs::file_size(transcript)) {
    was = size;
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  }

  Display* display = XOpenDisplay(x.Display().c_str());
  ASSERT_NE(display, nullptr);
  Window view = 0;
  for (int waited = 0; waited < kTimeoutSeconds * 10 && !view; ++waited) {
    view = FindEditorView(display, DefaultRootWindow(display));
    if (!view) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_NE(view, 0u) << "no editor view shown\n" << editor.Output();

  const std::string shots = PLIMB2_PAGE_SHOT_DIR;
  fs::create_directories(shots);
  skin::RgbaImage before = Shot(display, view);
  bool first = true;
  for (const hostwalk::WalkStep& step : plan) {
    SCOPED_TRACE(step.name);
    ASSERT_GE(step.x, 0) << "no point to click";
    // A step changes the view unless it names what is already shown: program mode at the start,
    // and the first tab of a strip just shown.
    const bool changes = step.tab < 0 ? !first : step.sub < 0 ? step.tab != 0 : step.sub != 0;
    first = false;
    Click(display, view, step.x, step.y);
    skin::RgbaImage shot = Shot(display, view);
    for (int tries = 0; changes && tries < 50 && ChangedPixels(before, shot) <= 50; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      shot = Shot(display, view);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the page's own drawing
    shot = Shot(display, view);
    if (changes) {
      EXPECT_GT(ChangedPixels(before, shot), 50) << "the click changed nothing";
    }
    std::string error;
    EXPECT_TRUE(skin::WritePng(shots + "/host-" + step.name + ".png", shot, &error)) << error;
    before = std::move(shot);
  }
  XCloseDisplay(display);

  editor.Stop();
  sim.Stop();
  editor.ReadUntil("\x01 never printed", 5);  // the rest of standard error, to its end
  EXPECT_EQ(UnexpectedErrorOutput(editor.Output()), "");
  EXPECT_TRUE(RepeatedEdits(ReadTranscript(transcript)).empty()) << "an edit was sent twice";
}

}  // namespace
}  // namespace plimb2::test
