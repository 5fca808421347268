// Every image and font name the code asks for is in the manifest: the names in the sources' string
// literals, the names built at run time (resources/computed-names), and the fonts of the registry.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "resources/FontTable.h"
#include "resources/Manifest.h"
#include "tests/resources/SourceScan.h"

namespace plimb2::skin {
namespace {

using test::ComputedName;

// A manifest that fails to load is reported here with its message, and an empty one is returned,
// so the calling test goes on and its lookups fail as well.
Manifest LoadSkinManifest() {
  ParseResult r = LoadManifest(PLIMB2_SKIN_MANIFEST);
  EXPECT_TRUE(r.manifest.has_value()) << r.error.message;
  return r.manifest.value_or(Manifest{});
}

// A malformed list fails the test with the parser's message and yields no names. A file that
// cannot be opened reads as empty text, which parses to an empty list; the names with a '%' found
// in the sources then fail as undeclared.
std::vector<ComputedName> LoadComputedNames() {
  std::ifstream f(PLIMB2_SOURCE_DIR "/resources/computed-names");
  std::stringstream s;
  s << f.rdbuf();
  std::string error;
  auto names = test::ParseComputedNames(s.str(), &error);
  EXPECT_TRUE(names.has_value()) << error;
  return names.value_or(std::vector<ComputedName>{});
}

TEST(SkinNames, EveryNameTheSourcesAskForIsInTheManifest) {
  Manifest m = LoadSkinManifest();
  std::vector<ComputedName> computed = LoadComputedNames();
  std::set<std::string> patterns, stems;
  for (const ComputedName& c : computed) {
    patterns.insert(c.pattern);
    stems.insert(test::Stem(c));
  }
  std::vector<test::Found> found = test::ScanSources(PLIMB2_SOURCE_DIR);
  for (const test::Found& f : found) {
    std::string where = f.file + ":" + std::to_string(f.line) + ": ";
    // The manifest holds finished names only, so a literal with a '%' is looked up among the
    // declared patterns. The match is exact: "MidiIndicatorNum%02dSw" is not covered by a line for
    // "MidiIndicatorNum%dSw".
    if (f.name.find('%') != std::string::npos) {
      EXPECT_TRUE(patterns.count(f.name)) << where << "the name pattern \"" << f.name
                                          << "\" is not declared in resources/computed-names";
      continue;
    }
    // Code may also join a name from a literal and a number, so the stem of a declared pattern
    // passes, such as "MidiIndicatorNum". The finished names behind it are checked by the next
    // test.
    EXPECT_TRUE(m.Find(f.name) || stems.count(f.name))
        << where << "\"" << f.name << "\" is not in resources/manifest";
  }
  // If the scan found nothing, the loop above would check nothing and pass; the printed count
  // shows this.
  std::cout << found.size() << " skin names found in the sources\n";
}

TEST(SkinNames, ComputedNamesAreInTheManifest) {
  Manifest m = LoadSkinManifest();
  for (const ComputedName& c : LoadComputedNames())
    for (const std::string& name : test::Expand(c))
      EXPECT_TRUE(m.Find(name)) << "computed-names:" << c.line << ": \"" << name << "\" is not in resources/manifest";
}

TEST(SkinNames, EveryFontIsAStripOfItsCellHeightAndWidestGlyph) {
  Manifest m = LoadSkinManifest();
  for (const BitmapFontSpec& font : BitmapFonts()) {
    std::string name(font.name);
    const ManifestEntry* e = m.Find(name);
    // ASSERT ends the test here, because the lines below dereference the entry.
    ASSERT_TRUE(e) << name << " is not in resources/manifest";
    EXPECT_EQ(e->kind, "font") << name;
    EXPECT_EQ(e->layout, Layout::Vertical) << name;
    // One frame for each character code from 0 to 127, so a code is also its frame's index.
    EXPECT_EQ(e->frames, 128) << name;
    EXPECT_EQ(e->frameHeight, font.cellHeight) << name;
    // The strip is as wide as the widest glyph that is drawn, so no glyph is cut and fixed-cell
    // text (which steps by the strip's width) is no wider than needed.
    int widest = 0;
    for (int c = 33; c < 127; ++c) widest = std::max(widest, font.drawWidth[c]);
    EXPECT_EQ(e->frameWidth, widest) << name;
  }
  // The other direction: a font in the manifest without metrics in the registry fails here.
  for (const ManifestEntry& e : m.entries) {
    if (e.kind == "font") {
      EXPECT_TRUE(FindBitmapFont(e.name)) << e.name << " has no metrics";
    }
  }
}

TEST(SkinNames, FontMetricsGiveTheKnownWidths) {
  // Adds up the advances of the characters. The loop takes them as unsigned char so that the table
  // index cannot be negative, and the font must be in the registry because its pointer is not
  // checked.
  auto width = [](const char* font, const std::string& text) {
    const BitmapFontSpec* f = FindBitmapFont(font);
    int w = 0;
    for (unsigned char c : text) w += f->advance[c];
    return w;
  };
  EXPECT_EQ(width("FontGeneva10", "ABC"), 18);
  EXPECT_EQ(width("TextW4H9", "1.5"), 12);
  const BitmapFontSpec* shadow = FindBitmapFont("FontHelvB11_Shadow");
  const BitmapFontSpec* plain = FindBitmapFont("FontHelvB11");
  // A shadow font has metrics of its own: its 'M' advances by 8, that of the plain font by 10.
  EXPECT_EQ(shadow->advance['M'], 8);
  EXPECT_EQ(plain->advance['M'], 10);
  EXPECT_EQ(shadow->drawWidth['W'], 11);
  const BitmapFontSpec* small = FindBitmapFont("FontHelvB6_Shadow");
  EXPECT_EQ(small->advance[16], 4);
  EXPECT_EQ(small->advance[15], 3);
  EXPECT_EQ(small->drawWidth['M'], 7);
  EXPECT_EQ(small->drawWidth[0], small->advance[0]);
  const BitmapFontSpec* geneva9 = FindBitmapFont("FontGeneva9");
  EXPECT_EQ(geneva9->advance[1], 1);
  EXPECT_EQ(geneva9->advance[22], 10);
  EXPECT_EQ(geneva9->advance[24], 5);
  EXPECT_EQ(geneva9->advance[127], 9);
  EXPECT_EQ(FindBitmapFont("FontGeneva12"), nullptr);
}

}  // namespace
}  // namespace plimb2::skin
