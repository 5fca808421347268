// Copies of the tests' bundle loaded by the fake host: one whose skin is missing and one intact
// in a folder whose name does not end in ".vst". Each gives the host the editor's size, never an
// empty rectangle (a host that sizes its X window to 0 x 0 dies of it); the first says on
// standard error which file is missing and where it was looked for, and its editor shows that in
// place of the pages; the second finds its skin and shows it. The windows are checked on a
// private Xvfb server (that part skips without Xvfb).
#include <gtest/gtest.h>
// gtest first: the X headers' macros (None) would break it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "resources/PngIo.h"
#include "tests/support/FakeHost.h"
#include "tests/support/TempLockDir.h"
#include "tests/x11/XvfbServer.h"

namespace {

namespace fs = std::filesystem;
namespace skin = plimb2::skin;

const std::string kBundle = PLIMB2_TEST_BUNDLE_DIR;  // the tests' bundle, the model of each copy
const std::string kSoName = "PLIMB2 Plug-In Editor.so";
constexpr int kWidth = 820, kHeight = 600;  // Background_Base's size
constexpr auto kPatience = std::chrono::seconds(30);

// One server for the whole run: a loaded plug-in keeps its X connection for the life of the
// process, so the server goes only after the plug-ins' statics.
XvfbServer& Server() {
  // Room for the editor: XGetImage reads only what lies on the screen.
  static XvfbServer server({"-screen", "0", "1024x768x24"});
  return server;
}

bool SameColour(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d < -2 || d > 2) return false;
  }
  return true;
}

// Points where the skin's background shows between the controls, and one on its light display.
const std::pair<int, int> kBareBackground[] = {{5, 5}, {700, 40}, {810, 590}, {500, 22}};
constexpr std::pair<int, int> kDisplay{500, 22};

uint32_t Rgb(const skin::RgbaImage& image, int x, int y) {
  const uint8_t* p = image.At(x, y);
  return uint32_t(p[0]) << 16 | p[1] << 8 | p[2];
}

// Pixels in rows [top, bottom) whose red, green and blue are all at least floor.
int LightPixels(XImage* image, int top, int bottom, unsigned floor) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      n += ((p >> 16) & 0xFF) >= floor && ((p >> 8) & 0xFF) >= floor && (p & 0xFF) >= floor;
    }
  return n;
}

class BundleSkin : public ::testing::Test {
 protected:
  void SetUp() override {
    if (XvfbServer::Available()) Server();  // before any plug-in's statics
    fakehost::UseTempLockDir();
    char pattern[] = "/tmp/plimb2-bundles-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    // The user's preferences (the MIDI ports last chosen) stay out of it.
    if (const char* saved = std::getenv("XDG_CONFIG_HOME")) savedConfigHome_ = saved;
    setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
  }
  void TearDown() override {
    if (effect_ && hostWindow_) host_.Dispatch(effect_, effEditClose);
    if (effect_) host_.Close(effect_);
    if (display_) {
      if (hostWindow_) XDestroyWindow(display_, hostWindow_);
      XCloseDisplay(display_);
    }
    if (!savedDisplay_.empty()) setenv("DISPLAY", savedDisplay_.c_str(), 1);
    if (savedConfigHome_.empty())
      unsetenv("XDG_CONFIG_HOME");
    else
      setenv("XDG_CONFIG_HOME", savedConfigHome_.c_str(), 1);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // A copy of the tests' bundle at folder: the plug-in's file, and the skin when withSkin
  // (a copy of every image, as an installation copies them).
  std::string CopyBundle(const std::string& folder, bool withSkin) {
    fs::create_directories(folder + "/Contents/x86_64-linux");
    fs::copy_file(kBundle + "/Contents/x86_64-linux/" + kSoName, folder + "/Contents/x86_64-linux/" + kSoName);
    fs::create_directories(folder + "/Contents/Resources");
    if (withSkin) fs::copy(kBundle + "/Contents/Resources", folder + "/Contents/Resources", fs::copy_options::recursive);
    return folder + "/Contents/x86_64-linux/" + kSoName;
  }

  // Loads the plug-in from so (a library of its own: dlopen loads each file once); what it
  // said on standard error meanwhile goes to said_.
  void Load(const std::string& so) {
    library_ = std::make_unique<fakehost::Library>(so);
    ASSERT_TRUE(library_->IsOpen()) << library_->Error();
    testing::internal::CaptureStderr();
    effect_ = host_.Load(library_->Entry());
    said_ = testing::internal::GetCapturedStderr();
    ASSERT_NE(effect_, nullptr);
    EXPECT_NE(effect_->flags & effFlagsHasEditor, 0);
  }

  // The rectangle the host gets, as width x height; fails when it gets none.
  std::pair<int, int> EditorSize() {
    ERect* rect = nullptr;
    EXPECT_EQ(host_.Dispatch(effect_, effEditGetRect, 0, 0, &rect), 1);
    if (!rect) {
      ADD_FAILURE() << "no rectangle";
      return {0, 0};
    }
    return {rect->right - rect->left, rect->bottom - rect->top};
  }

  // Opens the editor in a host window on the private server and waits until the plug-in's
  // window in it is viewable and its pixels satisfy look (at most kPatience). False (skipped)
  // without Xvfb.
  bool OpenAndWaitFor(const std::function<bool(XImage*)>& look, std::string* why) {
    if (!XvfbServer::Available()) return false;
    if (!Server().running()) {
      *why = "no server: " + Server().error();
      return true;
    }
    if (const char* saved = std::getenv("DISPLAY")) savedDisplay_ = saved;
    setenv("DISPLAY", Server().displayName().c_str(), 1);
    display_ = XOpenDisplay(Server().displayName().c_str());
    if (!display_) {
      *why = "no connection to " + Server().displayName();
      return true;
    }
    hostWindow_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 900, 700, 0, 0, 0);
    XMapWindow(display_, hostWindow_);
    XSync(display_, False);
    if (host_.Dispatch(effect_, effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(hostWindow_))) !=
        1) {
      *why = "effEditOpen answered 0";
      return true;
    }
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    *why = "no viewable window of the plug-in in the host's window";
    while (std::chrono::steady_clock::now() < deadline) {
      ::Window rootWindow = 0, parent = 0, *children = nullptr;
      unsigned count = 0;
      XQueryTree(display_, hostWindow_, &rootWindow, &parent, &children, &count);
      const ::Window child = count == 1 ? children[0] : 0;
      if (children) XFree(children);
      XWindowAttributes a{};
      if (child && XGetWindowAttributes(display_, child, &a) && a.map_state == IsViewable) {
        if (a.width != kWidth || a.height != kHeight) {
          *why = "the window is " + std::to_string(a.width) + "x" + std::to_string(a.height);
          return true;
        }
        XImage* image = XGetImage(display_, child, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
        const bool seen = image && look(image);
        if (image) XDestroyImage(image);
        if (seen) {
          why->clear();
          return true;
        }
        *why = "the window does not show what it should";
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  std::string root_;
  std::unique_ptr<fakehost::Library> library_;
  fakehost::FakeHost host_;
  AEffect* effect_ = nullptr;
  std::string said_;
  std::string savedDisplay_;
  std::string savedConfigHome_;
  Display* display_ = nullptr;
  ::Window hostWindow_ = 0;
};

TEST_F(BundleSkin, ABundleWithoutItsSkinGivesTheEditorsSizeSaysWhichFileAndShowsIt) {
  const std::string bundle = root_ + "/PLIMB2 Plug-In Editor.vst";
  Load(CopyBundle(bundle, false));
  EXPECT_EQ(said_, "PLIMB2 Plug-In Editor: the editor's images cannot be read: Background_Base.png is missing from " +
                       bundle + "/Contents/Resources; the editor shows this reason instead of its pages.\n");
  EXPECT_EQ(EditorSize(), std::make_pair(kWidth, kHeight));

  std::string why;
  const bool opened = OpenAndWaitFor(
      [](XImage* image) {
        // The caption in light text at the top of the dark panel; nothing light lower down (no
        // page, no keyboard) nor where the skin has its light display.
        const unsigned long display = XGetPixel(image, kDisplay.first, kDisplay.second);
        return LightPixels(image, 25, 60, 0xD0) > 100 && LightPixels(image, 400, kHeight, 0x60) == 0 &&
               ((display >> 8) & 0xFF) < 0x60;
      },
      &why);
  if (!opened) GTEST_SKIP() << "Xvfb is not installed";
  EXPECT_EQ(why, "");
}

TEST_F(BundleSkin, AnIntactBundleInAFolderOfAnotherNameFindsItsSkin) {
  const std::string bundle = root_ + "/PLIMB2 Plug-In Editor (copy)";
  Load(CopyBundle(bundle, true));
  EXPECT_EQ(said_, "");
  EXPECT_EQ(EditorSize(), std::make_pair(kWidth, kHeight));

  skin::RgbaImage background;
  std::string error;
  ASSERT_TRUE(skin::ReadPng(bundle + "/Contents/Resources/Background_Base.png", &background, &error)) << error;
  ASSERT_GE((Rgb(background, kDisplay.first, kDisplay.second) >> 8) & 0xFF, 0xA0u);  // the display is light
  std::string why;
  const bool opened = OpenAndWaitFor(
      [&](XImage* image) {
        for (auto [x, y] : kBareBackground)
          if (!SameColour(XGetPixel(image, x, y), Rgb(background, x, y))) return false;
        return true;
      },
      &why);
  if (!opened) GTEST_SKIP() << "Xvfb is not installed";
  EXPECT_EQ(why, "");
}

}  // namespace
