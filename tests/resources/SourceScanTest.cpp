// The scan that finds the names the code asks for: literals in code, not in comments; escapes,
// raw strings and joined literals; which literals count as skin names; computed names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "tests/resources/SourceScan.h"

namespace plimb2::skin::test {
namespace {

// Keeps only the texts; the line numbers have a test of their own.
std::vector<std::string> Texts(const std::string& source) {
  std::vector<std::string> out;
  for (const Literal& l : StringLiterals(source)) out.push_back(l.text);
  return out;
}

// The cases pair each construct with what it could be mistaken for: a quote in a character literal
// or behind a backslash must not open or close a string, a quote inside a raw string is text, and
// a comment between two literals does not stop them from joining while a semicolon does.
TEST(SkinNameScan, StringLiteralsOfCode) {
  struct Case {
    const char* source;
    std::vector<std::string> literals;
  } cases[] = {
      {"f(\"Knob_Meter\");", {"Knob_Meter"}},
      {"// \"Knob_Meter\"\n/* \"Tab_X\" */ g();", {}},
      {"a = \"x\\\"y\"; b = '\"'; c = \"z\";", {"x\"y", "z"}},
      {"s = \"Switch_\" \"Mute\";", {"Switch_Mute"}},
      {"s = \"Switch_\" /* joined */ \"Solo\";", {"Switch_Solo"}},
      {"s = \"A\"; t = \"B\";", {"A", "B"}},
      {"s = R\"(Image_About)\"; t = R\"d(x)\"y)d\";", {"Image_About", "x)\"y"}},
      {"s = u8\"EditText_40X13\"; t = LR\"(Font)\";", {"EditText_40X13", "Font"}},
      {"int n = 1'000'000; s = \"Tab_Seq_Main\";", {"Tab_Seq_Main"}},
      {"char c = '\\''; s = \"\\x41\\101\";", {"AA"}},
      {"#include \"model/Section.h\"\n", {"model/Section.h"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Texts(c.source), c.literals) << c.source;
}

TEST(SkinNameScan, LiteralsStartLineNumbers) {
  std::vector<Literal> l = StringLiterals("a\n/* b\n c */ \"one\";\n\n\"two\\\nthree\";\nx = \"four\"\n\"five\";");
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0].text, "one");
  // The line break inside the block comment is counted too.
  EXPECT_EQ(l[0].line, 3);
  EXPECT_EQ(l[1].text, "twothree");  // a line continuation inside the literal
  EXPECT_EQ(l[1].line, 5);
  EXPECT_EQ(l[2].text, "fourfive");  // adjacent across a line break
  // The continuation in the literal before counts as a line as well; without it this would come
  // out as 6. The joined literal reports the line of "four", not of "five".
  EXPECT_EQ(l[2].line, 7);
}

// The rejected literals are near misses: a family prefix without its underscore ("Tab",
// "Switching"), a dot or blank inside, or a size with no name before it ("1024x640").
TEST(SkinNameScan, WhichLiteralsAreSkinNames) {
  struct Case {
    const char* literal;
    bool name;
  } cases[] = {
      {"Background_Base", true},
      {"Switch_Cat_Piano", true},
      {"FontHelvB11_Shadow", true},
      {"TextW4H9", true},
      {"MidiIndicatorNum%02dSw_s", true},
      {"SoundSelector_Box_94x11", true},
      {"Widget_Foo_64X13", true},  // any name with a size code
      {"ZoneSlopeBarBack", true},
      {"Fontconfig", false},      // "Font" must be followed by a capital
      {"Font", false},
      {"Tab", false},
      {"Switching", false},
      {"Filter.GlobalSw", false},
      {"Image About", false},
      {"PLIMB2 Editor", false},
      {"%s.png", false},
      {"1024x640", false},
  };
  for (const Case& c : cases) EXPECT_EQ(LooksLikeSkinName(c.literal), c.name) << c.literal;
}

TEST(SkinNameScan, ComputedNames) {
  std::string error;
  auto names = ParseComputedNames("# c\nMidiIndicatorNum%02dSw 1 3\n\nSwitch_T%d 9 10\n", &error);
  ASSERT_TRUE(names.has_value()) << error;
  ASSERT_EQ(names->size(), 2u);
  EXPECT_EQ(Expand((*names)[0]), (std::vector<std::string>{"MidiIndicatorNum01Sw", "MidiIndicatorNum02Sw",
                                                           "MidiIndicatorNum03Sw"}));
  // Without a pad width the number simply grows from one digit to two.
  EXPECT_EQ(Expand((*names)[1]), (std::vector<std::string>{"Switch_T9", "Switch_T10"}));
  EXPECT_EQ(Stem((*names)[0]), "MidiIndicatorNum");
  EXPECT_EQ((*names)[1].line, 4);
  // Each line breaks one rule: a conversion that is not a number, no conversion, a reversed range,
  // a missing last number, a word too many, two conversions.
  for (const char* bad : {"Switch_T%s 1 2\n", "Switch_T 1 2\n", "Switch_T%d 3 2\n", "Switch_T%d 1\n",
                          "Switch_T%d 1 2 3\n", "Switch_%d_%d 1 2\n"})
    EXPECT_FALSE(ParseComputedNames(bad, &error).has_value()) << bad;
}

TEST(SkinNameScan, ScanFindsNamesInSourcesOnly) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  fs::path root = fs::temp_directory_path() / ("skin-scan-" + std::to_string(getpid()));
  fs::create_directories(root / "pages");
  fs::create_directories(root / "tests");
  fs::create_directories(root / "build" / "x");
  // The stream is a temporary that closes at the end of the statement, so the text is written out
  // before the scan. It does not create folders, hence the calls above.
  auto write = [&](const fs::path& p, const std::string& text) { std::ofstream(root / p) << text; };
  write("pages/Page.cpp", "void P() {\n  Get(\"Switch_Mute\");\n  Log(\"not a name\");\n}\n");
  write("pages/Page.h", "// \"Switch_InComment\"\nconst char* k = \"Image_Keyboard\";\n");
  write("pages/notes.txt", "\"Switch_InText\"\n");
  write("tests/PageTest.cpp", "Get(\"Switch_InTest\");\n");
  write("build/x/Gen.cpp", "Get(\"Switch_InBuild\");\n");
  std::vector<Found> found = ScanSources(root.string());
  // Removed before the assertions, as a failing ASSERT returns at once and would leave the folder
  // behind.
  fs::remove_all(root);
  // Left out are the name in a comment, the text file, the tests and build folders, and "not a
  // name", which has blanks.
  ASSERT_EQ(found.size(), 2u);
  // Sorted by name because the scan's file order is unspecified.
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.name < b.name; });
  EXPECT_EQ(found[0].name, "Image_Keyboard");
  EXPECT_EQ(found[0].file, "pages/Page.h");
  EXPECT_EQ(found[0].line, 2);
  EXPECT_EQ(found[1].name, "Switch_Mute");
  EXPECT_EQ(found[1].line, 2);
}

}  // namespace
}  // namespace plimb2::skin::test
