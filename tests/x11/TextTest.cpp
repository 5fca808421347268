/*
 * Checks the X11 text helpers: cleaning a string for display, measuring it, cutting it with an
 * ellipsis and wrapping it to a width. The cleaning test compares plain strings; the layout tests
 * share a fixture whose cairo context has the system font selected at size 12. The two tests that
 * expect particular line breaks take their width from TextWidth in that same context, not from a
 * pixel count tied to one font.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <string>
#include <vector>

#include "platform/x11/Text.h"

namespace {

using namespace plimb2::x11;

TEST(DisplayTextTest, KeepsEveryCharacter) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"Rescan all the MIDI devices?", "Rescan all the MIDI devices?"},
      {"100 %s %d %%", "100 %s %d %%"},
      {"<b>&amp;</b>", "<b>&amp;</b>"},
      {"Caf\xC3\xA9", "Caf\xC3\xA9"},                  // UTF-8 stays
      {"Caf\xE9", "Caf\xC3\xA9"},                      // a Latin-1 byte becomes its character
      {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                // an overlong form is two Latin-1 bytes
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xEF\xBF\xBD"},  // so is a surrogate (0x80: a control)
      {"\xF0\x9F\x8E\xB9", "\xF0\x9F\x8E\xB9"},        // four bytes
      {"a\r\nb\rc\nd", "a\nb\nc\nd"},
      {"a\tb", "a b"},
      {std::string("a\x01z", 3), "a\xEF\xBF\xBDz"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ToDisplayText(c.in), c.out) << c.in;
}

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests only measure text and never look at pixels, so a tiny surface is enough to carry
    // the font state.
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 4, 4);
    cr = cairo_create(surface);
    UseSystemFont(cr, FontWeight::kRegular, 12);
  }
  void TearDown() override {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
};

TEST_F(TextLayoutTest, SystemFontHasRealMetrics) {
  FontMetrics m = CurrentFontMetrics(cr);
  EXPECT_GT(m.ascent, 8);
  EXPECT_LT(m.ascent, 16);
  EXPECT_GT(TextWidth(cr, "Cancel"), TextWidth(cr, "OK"));
  EXPECT_EQ(TextWidth(cr, ""), 0);
}

TEST_F(TextLayoutTest, EllipsizeFitsAndKeepsWhatFits) {
  EXPECT_EQ(Ellipsize(cr, "Receiving...", 500), "Receiving...");
  const std::string cut = Ellipsize(cr, "Receiving all programs from the instrument", 80);
  EXPECT_LE(TextWidth(cr, cut), 80);
  // U+2026 takes three bytes in UTF-8, so its last occurrence starting at size() - 3 means that
  // the text ends with it.
  EXPECT_EQ(cut.rfind("\u2026"), cut.size() - 3);
  EXPECT_EQ(cut.compare(0, 4, "Rece"), 0);
  EXPECT_NE(cut[cut.size() - 4], ' ');  // no space before the ellipsis
  // Never splits a multi-byte character.
  const std::string accents = Ellipsize(cr, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 30);
  // Half of an "\xC3\xA9" pair would be a lone 0xC3, which the cleaning turns into "\xC3\x83", so
  // a split character would show up as a difference.
  EXPECT_EQ(ToDisplayText(accents), accents);
}

TEST_F(TextLayoutTest, WrapBreaksAtSpacesAndKeepsLineBreaks) {
  // The width is exactly that of the first expected line, so a line that just fits must not be
  // broken early.
  const double width = TextWidth(cr, "Rescan all the");
  const auto lines = WrapText(cr, "Rescan all the MIDI devices?\n\nYes", width);
  // The two newlines in a row make an empty line of their own, which counts as the third.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Rescan all the");
  EXPECT_EQ(lines[1], "MIDI devices?");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "Yes");
  for (const auto& line : lines) EXPECT_LE(TextWidth(cr, line), width);
}

TEST_F(TextLayoutTest, WrapBreaksAWordWiderThanALine) {
  const std::string word(40, 'W');
  // Eight letters fit on a line, so 40 of them make five lines.
  const double width = TextWidth(cr, "WWWWWWWW");
  const auto lines = WrapText(cr, word, width);
  ASSERT_EQ(lines.size(), 5u);
  std::string joined;
  for (const auto& line : lines) {
    EXPECT_LE(TextWidth(cr, line), width);
    joined += line;
  }
  EXPECT_EQ(joined, word);
}

TEST_F(TextLayoutTest, WrapKeepsInnerSpacing) {
  const auto lines = WrapText(cr, "  two  spaces", 1000);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "  two  spaces");
  // Empty text still gives one empty line, not an empty list.
  EXPECT_EQ(WrapText(cr, "", 100), std::vector<std::string>{""});
}

}  // namespace
