// The drawn skin, read back from the bundle's Contents/Resources with libpng: every image of the
// manifest with its size and frames, nothing else; the font strips in their format and metrics;
// the meter ring inside the knob's sweep; legible text areas.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "resources/FontTable.h"
#include "resources/Manifest.h"
#include "resources/PngIo.h"

namespace plimb2::skin {
namespace {

const std::string kDir = PLIMB2_SKIN_DIR;

class SkinFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ParseResult r = LoadManifest(PLIMB2_SKIN_MANIFEST);
    ASSERT_TRUE(r.manifest.has_value()) << r.error.message;
    manifest_ = new Manifest(std::move(*r.manifest));
  }
  static void TearDownTestSuite() {
    delete manifest_;
    manifest_ = nullptr;
    for (auto& [name, image] : Cache()) image = RgbaImage();
  }
  static std::map<std::string, RgbaImage>& Cache() {
    static std::map<std::string, RgbaImage> cache;
    return cache;
  }
  // The image read back from its PNG (cached); fails the test when it cannot be read.
  static const RgbaImage& Image(const std::string& name) {
    auto it = Cache().find(name);
    if (it != Cache().end()) return it->second;
    RgbaImage img;
    std::string error;
    EXPECT_TRUE(ReadPng(kDir + "/" + name + ".png", &img, &error)) << error;
    return Cache().emplace(name, std::move(img)).first->second;
  }
  static const Manifest& M() { return *manifest_; }

  static Manifest* manifest_;
};
Manifest* SkinFiles::manifest_ = nullptr;

struct Rect {
  int x, y, w, h;
};

bool HasInk(const RgbaImage& img, Rect r) {
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (img.At(x, y)[3] > 0) return true;
  return false;
}

bool Same(const RgbaImage& img, Rect a, Rect b) {
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x)
      if (!std::equal(img.At(a.x + x, a.y + y), img.At(a.x + x, a.y + y) + 4, img.At(b.x + x, b.y + y))) return false;
  return true;
}

double Luminance(const uint8_t* rgb) {
  auto lin = [](uint8_t c) {
    double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(rgb[0]) + 0.7152 * lin(rgb[1]) + 0.0722 * lin(rgb[2]);
}

double Contrast(const uint8_t* a, const uint8_t* b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(SkinFiles, EveryImageHasItsManifestSizeAndFrames) {
  for (const ManifestEntry& e : M().entries) {
    const RgbaImage& img = Image(e.name);
    ImageSize size = SizeOf(e);
    ASSERT_EQ(img.width, size.width) << e.name;
    ASSERT_EQ(img.height, size.height) << e.name;
    if (e.kind == "font") continue;
    if (e.layout == Layout::TabSheet) {
      // Every tab is drawn in both rows, and selected differs from unselected.
      for (int i = 0; i < e.frames; ++i) {
        TabCut c = TabCutOf(e, i);
        Rect top{c.x, 0, c.width, e.frameHeight}, bottom{c.x, e.frameHeight, c.width, e.frameHeight};
        EXPECT_TRUE(HasInk(img, top) && HasInk(img, bottom)) << e.name << " tab " << i;
        EXPECT_FALSE(Same(img, top, bottom)) << e.name << " tab " << i << ": both rows alike";
      }
      continue;
    }
    // Every frame is drawn, and each differs from the one before: a state is never missing.
    auto frame = [&](int k) {
      return e.layout == Layout::Side ? Rect{k * e.frameWidth, 0, e.frameWidth, e.frameHeight}
                                      : Rect{0, k * e.frameHeight, e.frameWidth, e.frameHeight};
    };
    for (int k = 0; k < e.frames; ++k) {
      EXPECT_TRUE(HasInk(img, frame(k))) << e.name << " frame " << k << " is empty";
      if (k > 0) {
        EXPECT_FALSE(Same(img, frame(k - 1), frame(k))) << e.name << " frames " << k - 1 << " and " << k;
      }
    }
  }
}

TEST_F(SkinFiles, TheResourcesHoldOnlyTheManifestImages) {
  for (const auto& file : std::filesystem::directory_iterator(kDir)) {
    std::string leaf = file.path().filename().string();
    std::string ext = file.path().extension().string();
    EXPECT_NE(ext, ".part") << leaf << " is a leftover of an interrupted write";
    if (ext == ".png") {
      EXPECT_TRUE(M().Find(file.path().stem().string())) << leaf << " is not in the manifest";
    }
  }
}

TEST_F(SkinFiles, FontStripsFollowTheirMetrics) {
  for (const BitmapFontSpec& font : BitmapFonts()) {
    std::string name(font.name);
    const RgbaImage& strip = Image(name);
    ASSERT_EQ(strip.height, 128 * font.cellHeight) << name;
    bool sawShadow = false;
    for (int c = 0; c < 128; ++c) {
      Rect row{0, c * font.cellHeight, strip.width, font.cellHeight};
      bool drawn = (c > 32 && c < 127) || (c >= kFirstNoteCode && c <= kRestCode);
      EXPECT_EQ(HasInk(strip, row), drawn) << name << " code " << c;
      for (int y = row.y; y < row.y + row.h; ++y)
        for (int x = 0; x < strip.width; ++x) {
          const uint8_t* p = strip.At(x, y);
          if (p[3] == 0) continue;
          // Nothing right of the glyph's draw width: the editor never shows it.
          EXPECT_LT(x, font.drawWidth[c]) << name << " code " << c << " has ink at x " << x;
          if (!font.shadow) {
            // White with coverage alpha, so that drawing tints it.
            EXPECT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255) << name << " code " << c << " not white";
          } else if (p[0] < 96) {
            sawShadow = true;
          }
          if (HasFailure()) return;
        }
    }
    EXPECT_EQ(sawShadow, font.shadow) << name;
  }
}

TEST_F(SkinFiles, MeterRingStaysInsideTheKnobSweep) {
  // The knob clears the ring outside the value's arc with wedges of radius 18 around
  // (18.5, 18.5) between 228.5 and -47 degrees; ring pixels elsewhere would always show.
  const RgbaImage& ring = Image("Knob_Meter");
  const double pi = std::acos(-1.0);
  for (int y = 0; y < ring.height; ++y)
    for (int x = 0; x < ring.width; ++x) {
      if (ring.At(x, y)[3] == 0) continue;
      double dx = x + 0.5 - 18.5, dy = 18.5 - (y + 0.5);
      double deg = std::atan2(dy, dx) * 180 / pi;
      EXPECT_LE(std::hypot(dx, dy), 18.8) << x << "," << y;
      EXPECT_FALSE(deg < -47 && deg > -131.5) << "ring pixel in the dead zone at " << x << "," << y;
    }
  // And it is lit along its whole sweep.
  for (double deg = 225; deg > -44; deg -= 5) {
    double a = deg * pi / 180;
    int x = static_cast<int>(18.5 + 16 * std::cos(a)), y = static_cast<int>(18.5 - 16 * std::sin(a));
    EXPECT_GT(ring.At(x, y)[3], 200) << "unlit at " << deg << " degrees";
  }
}

TEST_F(SkinFiles, TextAreasKeepTheirContrast) {
  // Where the controls and pages draw text, in the colours they draw it in.
  const uint8_t black[] = {0, 0, 0}, blue[] = {0x04, 0x00, 0xFD}, title[] = {0xE5, 0xE5, 0xE5},
                schemeBlue[] = {0x61, 0x78, 0xC2}, schemeRed[] = {0xBF, 0x59, 0x41}, white[] = {255, 255, 255};
  struct Case {
    const char* image;
    int frame, x, y;
    const uint8_t* text;
    double minimum;
  } cases[] = {
      {"EditText_40X13", 0, 20, 6, black, 4.5},
      {"EditText_164X16", 0, 80, 8, black, 4.5},
      {"SoundSelector_LCD_139X13", 0, 60, 6, black, 4.5},
      {"SoundSelector_Box_Tiny", 0, 40, 5, black, 4.5},
      {"DropdownList_96X13", 0, 50, 6, black, 4.5},
      {"DropdownList_Cat_137X13", 0, 70, 6, blue, 4.5},
      {"Knob_MeterBack", 0, 18, 18, black, 4.5},
      {"HorizontalValueBarBack_96X13_4C", 0, 83, 6, black, 4.5},
      {"HorizontalValueBarBack_154X13_5C", 0, 137, 6, black, 4.5},
      {"Switch_Blue_106X17", 0, 53, 8, black, 4.5},
      {"Switch_Blue_106X17", 1, 53, 8, black, 4.5},
      {"Container_Base", 0, 100, 50, black, 4.5},
      {"Container_SubTab_Base", 0, 100, 50, black, 4.5},
      {"Container_Horizontal_1", 0, 100, 10, black, 4.5},
      {"Container_Horizontal_Sub2", 0, 100, 10, black, 4.5},
      {"Container_HorizontalBar", 0, 40, 8, black, 4.5},
      {"Background_MainTab_Large", 0, 400, 390, black, 4.5},
      {"Background_SubTab", 0, 400, 220, black, 4.5},
      {"Background_SubTab_Middle", 0, 400, 290, black, 4.5},
      {"Background_Base", 0, 480, 37, blue, 4.5},   // the sound name
      {"Background_Base", 0, 580, 64, blue, 4.5},   // the tempo
      {"Tab_BlueBrowser", 0, 80, 15, title, 4.5},
      {"Tab_RedBrowser", 0, 80, 15, title, 4.5},
      {"Background_BlueBrowser_Small", 0, 100, 200, white, 4.5},
      // The browsers' own text colours reach no more than about 4.4:1 on any tone but black.
      {"Background_BlueBrowser_Small", 0, 100, 200, schemeBlue, 4.0},
      {"Background_BlueBrowser_Large", 0, 100, 300, schemeBlue, 4.0},
      {"Background_RedBrowser", 0, 100, 10, schemeRed, 4.0},
  };
  for (const Case& c : cases) {
    const ManifestEntry* e = M().Find(c.image);
    ASSERT_TRUE(e) << c.image;
    const uint8_t* p = Image(c.image).At(c.x, c.frame * e->frameHeight + c.y);
    EXPECT_EQ(p[3], 255) << c.image << " is not opaque under its text";
    EXPECT_GE(Contrast(p, c.text), c.minimum) << c.image << " at " << c.x << "," << c.y;
  }
}

// The big browser's page has no title for the strip to write, and its tab covers the first main
// tab: the tab's own caption must be drawn in it, or the place of "Play" shows a blank tab. The
// titled modal tabs stay blank for the strip's title.
TEST_F(SkinFiles, TheBigBrowsersTabCarriesItsCaption) {
  const auto captioned = [&](const char* name) {
    const RgbaImage& img = Image(name);
    const ManifestEntry* e = M().Find(name);
    EXPECT_TRUE(e) << name;
    if (!e) return false;
    // Against the face at the tab's left edge on the same row (the face shades only downwards).
    for (int y = 6; y < e->frameHeight - 8; ++y)
      for (int x = 8; x < img.width - 8; ++x)
        if (img.At(x, y)[3] == 255 && Contrast(img.At(x, y), img.At(4, y)) >= 3.0) return true;
    return false;
  };
  EXPECT_TRUE(captioned("Tab_BlueBrowser_Browser"));
  EXPECT_FALSE(captioned("Tab_BlueBrowser"));
}

}  // namespace
}  // namespace plimb2::skin
