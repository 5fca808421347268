// The built "PLIMB2 Editor" with our bundle beside the simulator program, under a private X
// server: it connects, takes the instrument's memory and shows the editor, which is kept as
// host-editor.png in the build tree.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "plugin/InstanceLock.h"
#include "resources/PngIo.h"
#include "tests/host/Subprocess.h"

// After gtest: Xlib's macros (None, Status) would break its headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include "tests/host/EditorView.h"

namespace plimb2::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kEditor = PLIMB2_EDITOR_PATH;
constexpr const char* kBundle = PLIMB2_BUNDLE_PATH;
constexpr const char* kSim = PLIMB2_SIM_PATH;
constexpr int kTimeoutSeconds = 90;

struct TranscriptCount {
  int fromEditor = 0;
  int bigDumps = 0;  // messages of the instrument longer than 1,000 bytes
};

TranscriptCount CountTranscript(const std::string& path) {
  TranscriptCount count;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    long long ms = 0;
    std::string direction;
    size_t size = 0;
    if (!(fields >> ms >> direction >> size)) continue;
    if (direction == "in") ++count.fromEditor;
    if (direction == "out" && size > 1000) ++count.bigDumps;
  }
  return count;
}

bool SameColour(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d < -2 || d > 2) return false;
  }
  return true;
}

TEST(HostSimEditor, TheEditorConnectsToTheSimulatorSyncsAndShowsItsPanel) {
  if (!fs::is_directory(kBundle)) GTEST_SKIP() << "plug-in bundle not built: " << kBundle;
  TempDir home;
  XvfbServer x;
  ASSERT_TRUE(x.Start()) << x.Error();
  fs::create_directories(home.path() + "/.vst");
  fs::copy(kBundle, home.path() + "/.vst/PLIMB2 Plug-In Editor.vst", fs::copy_options::recursive);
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
  ASSERT_TRUE(sim.Start({kSim, "--midi-dir", midiDir, "--pattern-memory", "--transcript", transcript}, 2,
                        kTimeoutSeconds, &env)
                  .has_value())
      << sim.Log();
  BackgroundProcess editor;
  ASSERT_TRUE(editor.Start({kEditor}, 2, kTimeoutSeconds, &env).has_value()) << editor.Log();

  // Connected and synchronized: the editor asked, and the instrument sent its memory in dumps.
  TranscriptCount count;
  for (int waited = 0; waited < kTimeoutSeconds * 10; ++waited) {
    count = CountTranscript(transcript);
    if (count.fromEditor > 0 && count.bigDumps >= 3) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_GT(count.fromEditor, 0) << editor.Output();
  EXPECT_GE(count.bigDumps, 3) << editor.Output();

  Display* display = XOpenDisplay(x.Display().c_str());
  ASSERT_NE(display, nullptr);
  Window view = 0;
  for (int waited = 0; waited < kTimeoutSeconds * 10 && !view; ++waited) {
    view = FindEditorView(display, DefaultRootWindow(display));
    if (!view) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_NE(view, 0u) << "no editor view shown\n" << editor.Output();
  std::this_thread::sleep_for(std::chrono::seconds(2));  // a few idle ticks for the first drawing

  XImage* image = XGetImage(display, view, 0, 0, kEditorWidth, kEditorHeight, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  skin::RgbaImage shot(kEditorWidth, kEditorHeight);
  for (int y = 0; y < kEditorHeight; ++y)
    for (int x2 = 0; x2 < kEditorWidth; ++x2) {
      const unsigned long p = XGetPixel(image, x2, y);
      uint8_t* out = shot.At(x2, y);
      out[0] = static_cast<uint8_t>(p >> 16), out[1] = static_cast<uint8_t>(p >> 8), out[2] = static_cast<uint8_t>(p);
      out[3] = 0xFF;
    }
  XDestroyImage(image);
  XCloseDisplay(display);
  std::string error;
  ASSERT_TRUE(skin::WritePng(std::string(PLIMB2_ARTEFACT_DIR) + "/host-editor.png", shot, &error)) << error;

  // The panel is the skin's background where no control lies.
  skin::RgbaImage background;
  ASSERT_TRUE(skin::ReadPng(std::string(kBundle) + "/Contents/Resources/Background_Base.png", &background, &error))
      << error;
  for (auto [px, py] : {std::pair{5, 5}, std::pair{700, 40}, std::pair{810, 590}}) {
    const uint8_t* s = shot.At(px, py);
    const uint8_t* b = background.At(px, py);
    EXPECT_TRUE(SameColour(uint32_t(s[0]) << 16 | s[1] << 8 | s[2], uint32_t(b[0]) << 16 | b[1] << 8 | b[2]))
        << px << "," << py;
  }

  // The first idle tick's refresh: the program strip's page under the tabs, the program mode
  // switch lit (frame 1 of its strip) and text in the sound number and name fields.
  const auto rgb = [](const skin::RgbaImage& image, int px, int py) {
    const uint8_t* p = image.At(px, py);
    return uint32_t(p[0]) << 16 | p[1] << 8 | p[2];
  };
  const auto skinImage = [&](const char* name, skin::RgbaImage* out) {
    return skin::ReadPng(std::string(kBundle) + "/Contents/Resources/" + name + ".png", out, &error);
  };
  skin::RgbaImage page, modeSwitch;
  ASSERT_TRUE(skinImage("Background_MainTab_Large", &page)) << error;
  ASSERT_TRUE(skinImage("Switch_ModeSelect", &modeSwitch)) << error;
  for (auto [px, py] : {std::pair{670, 140}, std::pair{300, 140}})  // bare page right of the sub-tabs
    EXPECT_TRUE(SameColour(rgb(shot, 3 + px, 123 + py), rgb(page, px, py))) << px << "," << py;
  EXPECT_TRUE(SameColour(rgb(shot, 326 + 16, 22 + 8), rgb(modeSwitch, 16, 16 + 8)));
  ASSERT_FALSE(SameColour(rgb(modeSwitch, 16, 16 + 8), rgb(modeSwitch, 16, 8)));
  struct Field {
    int x, y, w, h;
  };
  for (const Field f : {Field{382, 31, 21, 12}, Field{407, 31, 180, 12}}) {
    int drawn = 0;
    for (int py = f.y; py < f.y + f.h; ++py)
      for (int px = f.x; px < f.x + f.w; ++px) drawn += !SameColour(rgb(shot, px, py), rgb(background, px, py));
    EXPECT_GT(drawn, 10) << "no text at " << f.x << "," << f.y;
  }

  editor.Stop();
  sim.Stop();
  for (const char* bad : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
    EXPECT_EQ(editor.Output().find(bad), std::string::npos) << bad << " in:\n" << editor.Output();
}

}  // namespace
}  // namespace plimb2::test
