// The built "PLIMB2 Editor" beside the simulator program under a private X server, clicked as a
// user does (XTest): each tab of the program mode's strip, then each tab of the play page's
// lower strip, shows a page that differs from the one before; each is kept as a PNG in the
// page-shot folder, and the editor reports no error.
#include <gtest/gtest.h>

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
#include "tests/host/Subprocess.h"
#include "tests/pages/ProgramTabPoints.h"

// After gtest: Xlib's macros (None, Status) would break its headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include "tests/host/EditorView.h"

namespace plimb2::test {
namespace {

namespace fs = std::filesystem;

constexpr int kTimeoutSeconds = 90;

bool Synchronised(const std::string& transcript) {
  std::ifstream in(transcript);
  int dumps = 0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    long long ms = 0;
    std::string direction;
    size_t size = 0;
    if (fields >> ms >> direction >> size && direction == "out" && size > 1000) ++dumps;
  }
  return dumps >= 3;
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

// Pixels that differ between two shots in rows y0 to y1 - 1.
int ChangedPixels(const skin::RgbaImage& a, const skin::RgbaImage& b, int y0, int y1) {
  int changed = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < kEditorWidth; ++x)
      changed += std::memcmp(a.At(x, y), b.At(x, y), 3) != 0;
  return changed;
}

void Click(Display* display, Window view, pagetest::TabPoint p) {
  Window child = 0;
  int sx = 0, sy = 0;
  XTranslateCoordinates(display, view, DefaultRootWindow(display), p.x, p.y, &sx, &sy, &child);
  XTestFakeMotionEvent(display, DefaultScreen(display), sx, sy, 0);
  XTestFakeButtonEvent(display, 1, True, 0);
  XTestFakeButtonEvent(display, 1, False, 0);
  XSync(display, False);
}

TEST(HostSimTabs, EachProgramTabAndPlaySubTabShowsItsPage) {
  if (!fs::is_directory(PLIMB2_BUNDLE_PATH)) GTEST_SKIP() << "plug-in bundle not built: " << PLIMB2_BUNDLE_PATH;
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
                                                        {"VST_PATH", ""}});
  BackgroundProcess sim;
  ASSERT_TRUE(sim.Start({PLIMB2_SIM_PATH, "--midi-dir", midiDir, "--pattern-memory", "--transcript", transcript}, 2,
                        kTimeoutSeconds, &env)
                  .has_value())
      << sim.Log();
  BackgroundProcess editor;
  ASSERT_TRUE(editor.Start({PLIMB2_EDITOR_PATH}, 2, kTimeoutSeconds, &env).has_value()) << editor.Log();
  for (int waited = 0; waited < kTimeoutSeconds * 10 && !Synchronised(transcript); ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(Synchronised(transcript)) << editor.Output();

  Display* display = XOpenDisplay(x.Display().c_str());
  ASSERT_NE(display, nullptr);
  Window view = 0;
  for (int waited = 0; waited < kTimeoutSeconds * 10 && !view; ++waited) {
    view = FindEditorView(display, DefaultRootWindow(display));
    if (!view) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_NE(view, 0u) << "no editor view shown\n" << editor.Output();
  std::this_thread::sleep_for(std::chrono::seconds(2));  // a few idle ticks for the first drawing

  const std::string shots = PLIMB2_PAGE_SHOT_DIR;
  fs::create_directories(shots);
  skin::RgbaImage before = Shot(display, view);
  // The tabs' row shows the tab chosen; the play page's sub-pages differ from each other (the
  // pages of other tabs may still be alike).
  const auto clickAll = [&](int count, pagetest::TabPoint (*point)(int), const std::string& prefix, bool pages) {
    for (int i = count - 1; i >= 0; --i) {  // from the last: each click changes the page
      SCOPED_TRACE(prefix + std::to_string(i));
      const pagetest::TabPoint p = point(i);
      Click(display, view, p);
      // The editor draws on its own ticks, and takes input once its start-up work is done: the
      // tab is clicked again until its row changes, for a few seconds.
      skin::RgbaImage shot = Shot(display, view);
      for (int tries = 0; tries < 50 && ChangedPixels(before, shot, p.y - 8, p.y + 8) <= 50; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (tries % 10 == 9) Click(display, view, p);
        shot = Shot(display, view);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the page's own drawing
      shot = Shot(display, view);
      EXPECT_GT(ChangedPixels(before, shot, p.y - 8, p.y + 8), 50);
      if (pages) {
        EXPECT_GT(ChangedPixels(before, shot, p.y + 12, kEditorHeight - 80), 1000);
      }
      std::string error;
      EXPECT_TRUE(skin::WritePng(shots + "/" + prefix + std::to_string(i) + ".png", shot, &error)) << error;
      before = std::move(shot);
    }
  };
  clickAll(pagetest::kProgramTabCount, pagetest::ProgramTabPoint, "host-prog-tab-", false);
  clickAll(pagetest::kPlayTabCount, pagetest::PlayTabPoint, "host-prog-play-tab-", true);
  XCloseDisplay(display);

  editor.Stop();
  sim.Stop();
  for (const char* bad : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "rror"})
    EXPECT_EQ(editor.Output().find(bad), std::string::npos) << bad << " in:\n" << editor.Output();
}

}  // namespace
}  // namespace plimb2::test
