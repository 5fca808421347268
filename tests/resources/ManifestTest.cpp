// The manifest format: sizes of strips, side-by-side images and tab sheets, the tab cuts, and the
// lines the reader refuses.
#include <gtest/gtest.h>

#include "resources/Manifest.h"

namespace plimb2::skin {
namespace {

ManifestEntry Parse(const std::string& line) {
  ParseResult r = ParseManifest(line + "\n");
  EXPECT_TRUE(r.manifest.has_value()) << line << ": " << r.error.message;
  if (!r.manifest || r.manifest->entries.empty()) return {};
  return r.manifest->entries[0];
}

TEST(SkinManifest, ImageSizeFollowsTheLayout) {
  struct Case {
    const char* line;
    ImageSize size;
  } cases[] = {
      {"Switch_X 32x16 2 vertical switch", {32, 32}},
      {"ControllerWheel 20x68 128 vertical wheel", {20, 8704}},
      {"Switch_TabSw 24x24 2 side switch", {48, 24}},
      // The main strips: 2 + 9 x 81 + 76 + 9 = 816 wide, both rows of 33.
      {"Tab_Prog_Main 76x33 10 tabsheet tab gap=5 first=2 last=9", {816, 66}},
      // A modal strip with one tab: tab width plus both extras.
      {"Tab_BlueBrowser 154x31 1 tabsheet tab gap=2 first=2 last=5", {161, 62}},
  };
  for (const Case& c : cases) EXPECT_EQ(SizeOf(Parse(c.line)), c.size) << c.line;
}

TEST(SkinManifest, TabCutsMatchTheStrip) {
  // Three tabs 55 wide, gap 3, extras 4 and 6: the first takes its extra and the gap, a middle
  // one a pitch from first + i x pitch, the last its width and its extra.
  ManifestEntry e = Parse("Tab_T 55x29 3 tabsheet tab gap=3 first=4 last=6");
  struct Case {
    int tab, x, width;
  } cases[] = {{0, 0, 62}, {1, 62, 58}, {2, 120, 61}};
  for (const Case& c : cases) {
    TabCut cut = TabCutOf(e, c.tab);
    EXPECT_EQ(cut.x, c.x) << c.tab;
    EXPECT_EQ(cut.width, c.width) << c.tab;
  }
  // The cuts tile the sheet without gaps or overlap.
  EXPECT_EQ(TabCutOf(e, 2).x + TabCutOf(e, 2).width, SizeOf(e).width);
  ManifestEntry lone = Parse("Tab_L 154x31 1 tabsheet tab gap=2 first=2 last=5");
  EXPECT_EQ(TabCutOf(lone, 0).width, 161);
}

TEST(SkinManifest, OptionsAndLabels) {
  ManifestEntry e = Parse(R"(Image_AMS 150x40 3 vertical picture style=amsmixer labels="A + B|Two\nLines|")");
  EXPECT_EQ(e.Option("style"), "amsmixer");
  EXPECT_EQ(e.Option("missing", "x"), "x");
  EXPECT_EQ(e.IntOption("missing", 7), 7);
  std::vector<std::string> labels = e.Labels();
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[0], "A + B");
  EXPECT_EQ(labels[1], "Two\nLines");
  EXPECT_EQ(labels[2], "");
}

TEST(SkinManifest, CommentsAndBlankLinesAreSkipped) {
  ParseResult r = ParseManifest("# heading\n\n   \nSwitch_A 10x10 2 vertical switch # not a comment=1\n");
  ASSERT_FALSE(r.manifest.has_value());  // "#" inside a line is an option without '='
  r = ParseManifest("# heading\n\n   \r\nSwitch_A 10x10 2 vertical switch\r\n");
  ASSERT_TRUE(r.manifest.has_value()) << r.error.message;
  EXPECT_EQ(r.manifest->entries.size(), 1u);
  EXPECT_EQ(r.manifest->entries[0].line, 4);
}

TEST(SkinManifest, MalformedLinesAreRefusedWithTheirLine) {
  struct Case {
    const char* text;
    int line;
    const char* message;  // part of the message
  } cases[] = {
      {"Switch_A 10x10 2 vertical", 1, "expected"},
      {"Switch_A 10*10 2 vertical switch", 1, "frame size"},
      {"Switch_A 0x10 2 vertical switch", 1, "frame size"},
      {"Switch_A 10x10 0 vertical switch", 1, "frame count"},
      {"Switch_A 10x10 two vertical switch", 1, "frame count"},
      {"Switch_A 10x10 2 diagonal switch", 1, "layout"},
      {"Switch_A 10x10 2 vertical lamp", 1, "kind"},
      {"Switch_A 10x10 2 vertical switch style", 1, "without '='"},
      {"Switch_A 10x10 2 vertical switch labels=\"open", 1, "quote"},
      {"9Switch 10x10 2 vertical switch", 1, "image name"},
      {"Switch_A 10x10 2 vertical switch\n# c\nSwitch_A 10x10 2 vertical switch", 3, "duplicate"},
      // A size code must be the frame size, in either case of X.
      {"EditText_64X13 60x13 1 vertical lcd", 1, "size code"},
      {"SoundSelector_Box_94x11 94x12 1 vertical lcd", 1, "size code"},
      {"HorizontalValueBarBack_96X13_4C 96x14 1 vertical valuebar", 1, "size code"},
  };
  for (const Case& c : cases) {
    ParseResult r = ParseManifest(c.text);
    EXPECT_FALSE(r.manifest.has_value()) << c.text;
    EXPECT_EQ(r.error.line, c.line) << c.text;
    EXPECT_NE(r.error.message.find(c.message), std::string::npos) << c.text << ": " << r.error.message;
  }
}

TEST(SkinManifest, AMissingFileIsAnError) {
  ParseResult r = LoadManifest("/nonexistent/manifest");
  EXPECT_FALSE(r.manifest.has_value());
  EXPECT_EQ(r.error.line, 0);
}

TEST(SkinManifest, TheSkinManifestReads) {
  ParseResult r = LoadManifest(PLIMB2_SKIN_MANIFEST);
  ASSERT_TRUE(r.manifest.has_value()) << "line " << r.error.line << ": " << r.error.message;
  EXPECT_GT(r.manifest->entries.size(), 0u);
}

}  // namespace
}  // namespace plimb2::skin
