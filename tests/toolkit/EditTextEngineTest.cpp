// The text editing engine: the key table, accepted characters and the length limit, buffer
// growth, the blink cycle, hit tests, mouse selection and drawing.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/toolkit/ControlSupport.h"
#include "toolkit/GsvBitmapFont.h"
#include "toolkit/GsvEditTextEngine.h"

namespace {

using namespace toolkit_test;

constexpr int kBackspace = 8, kReturn = 13, kEscape = 27, kLeft = 28, kRight = 29, kUp = 30, kDown = 31,
              kDelete = 127;
constexpr uint32_t kShift = 1;

class EngineLog : public CGsvEditTextEngineListener {
 public:
  void OnTextChanged(CGsvEditTextEngine*) override { entries.push_back("Text"); }
  void OnCaretMoved(CGsvEditTextEngine*, int pos) override { entries.push_back("Caret(" + std::to_string(pos) + ")"); }
  void OnSelectionChanged(CGsvEditTextEngine*, int s, int e) override { entries.push_back("Sel" + Args(s, e)); }
  void OnEditRedraw(CGsvEditTextEngine*) override { entries.push_back("Redraw"); }
  void OnEditCommit(CGsvEditTextEngine*) override { entries.push_back("Commit"); }
  void OnEditCancel(CGsvEditTextEngine*) override { entries.push_back("Cancel"); }
  Journal Take() {
    Journal out;
    out.swap(entries);
    return out;
  }
  Journal entries;
};

struct Engine {
  // text with the caret at caret and, when start < end, that selection.
  Engine(const char* text, int caret, int start = 0, int end = 0) {
    e.SetText(text);
    e.SetCaret(caret);
    if (start < end) e.SetSelection(start, end);
    log.Take();
  }
  std::string State() const {
    return std::string(e.GetText()) + " caret " + std::to_string(e.GetCaret()) + " sel " +
           std::to_string(e.GetSelectionStart()) + "," + std::to_string(e.GetSelectionEnd());
  }
  EngineLog log;
  CGsvEditTextEngine e{&log, 0};
};

TEST(EditTextEngine, KeyTable) {
  struct Case {
    const char* what;
    const char* text;
    int caret, start, end;
    std::vector<std::pair<int, uint32_t>> keys;
    const char* expected;  // text, caret, selection after the keys
  } cases[] = {
      {"shift+left selects one back", "abcdef", 3, 0, 0, {{kLeft, kShift}}, "abcdef caret 2 sel 2,3"},
      {"a second shift+left grows it", "abcdef", 3, 0, 0, {{kLeft, kShift}, {kLeft, kShift}}, "abcdef caret 1 sel 1,3"},
      {"shift+right then shift+left", "abcdef", 1, 0, 0, {{kRight, kShift}, {kRight, kShift}, {kLeft, kShift}},
       "abcdef caret 2 sel 1,2"},
      {"shift+left at the start", "abc", 0, 0, 0, {{kLeft, kShift}}, "abc caret 0 sel 0,0"},
      {"shift+right at the end", "abc", 3, 0, 0, {{kRight, kShift}}, "abc caret 3 sel 3,3"},
      {"shift+left back onto the anchor", "abc", 1, 0, 0, {{kRight, kShift}, {kLeft, kShift}}, "abc caret 1 sel 1,1"},
      {"left, right", "abc", 1, 0, 0, {{kLeft, 0}, {kLeft, 0}, {kRight, 0}}, "abc caret 1 sel 1,1"},
      {"left collapses to the start", "abcdef", 4, 2, 4, {{kLeft, 0}}, "abcdef caret 2 sel 2,2"},
      {"right collapses to the end", "abcdef", 2, 2, 4, {{kRight, 0}}, "abcdef caret 4 sel 4,4"},
      {"shift+up from caret 5", "abcdefg", 5, 0, 0, {{kUp, kShift}}, "abcdefg caret 0 sel 0,5"},
      {"up", "abcdefg", 5, 2, 4, {{kUp, 0}}, "abcdefg caret 0 sel 0,0"},
      {"shift+down from caret 2", "abcdefg", 2, 0, 0, {{kDown, kShift}}, "abcdefg caret 7 sel 2,7"},
      {"down", "abcdefg", 2, 1, 4, {{kDown, 0}}, "abcdefg caret 7 sel 7,7"},
      {"backspace", "abc", 2, 0, 0, {{kBackspace, 0}}, "ac caret 1 sel 1,1"},
      {"backspace at the start", "abc", 0, 0, 0, {{kBackspace, 0}}, "abc caret 0 sel 0,0"},
      {"backspace over a selection", "abcde", 3, 1, 3, {{kBackspace, 0}}, "ade caret 1 sel 1,1"},
      {"delete", "abc", 1, 0, 0, {{kDelete, 0}}, "ac caret 1 sel 1,1"},
      {"delete at the end", "abc", 3, 0, 0, {{kDelete, 0}}, "abc caret 3 sel 3,3"},
      {"delete over a selection", "abcde", 4, 2, 4, {{kDelete, 0}}, "abe caret 2 sel 2,2"},
      {"return and escape change nothing", "abc", 1, 0, 0, {{kReturn, 0}, {kEscape, 0}}, "abc caret 1 sel 1,1"},
      {"other keys do nothing", "abc", 1, 0, 0, {{9, 0}, {0, 0}, {65, 0}}, "abc caret 1 sel 1,1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine t(c.text, c.caret, c.start, c.end);
    for (auto [key, mods] : c.keys) t.e.OnKeyDown(key, mods);
    EXPECT_EQ(t.State(), c.expected);
  }
}

TEST(EditTextEngine, WhatTheListenerHearsOfEachKey) {
  struct Case {
    const char* what;
    const char* text;
    int caret, start, end;
    int key;
    uint32_t mods;
    Journal heard;
  } cases[] = {
      {"backspace", "abc", 2, 0, 0, kBackspace, 0, {"Text", "Redraw"}},
      {"backspace at the start", "abc", 0, 0, 0, kBackspace, 0, {"Redraw"}},
      {"backspace over a selection", "abcde", 3, 1, 3, kBackspace, 0, {"Text", "Sel(1,1)", "Redraw", "Redraw"}},
      {"return", "abc", 1, 0, 0, kReturn, 0, {"Commit"}},
      {"escape", "abc", 1, 0, 0, kEscape, 0, {"Cancel"}},
      {"shift+left", "abc", 2, 0, 0, kLeft, kShift, {"Sel(1,2)", "Redraw"}},
      {"left", "abc", 2, 0, 0, kLeft, 0, {"Redraw"}},
      {"right over a selection", "abc", 1, 1, 2, kRight, 0, {"Sel(2,2)", "Redraw"}},
      {"shift+left at the start", "abc", 0, 0, 0, kLeft, kShift, {}},
      {"up", "abc", 2, 0, 0, kUp, 0, {"Redraw"}},
      {"up over a selection", "abc", 2, 0, 2, kUp, 0, {"Sel(0,0)", "Redraw"}},
      {"shift+down", "abc", 1, 0, 0, kDown, kShift, {"Sel(1,3)", "Redraw"}},
      {"delete", "abc", 0, 0, 0, kDelete, 0, {"Text", "Redraw"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine t(c.text, c.caret, c.start, c.end);
    t.e.OnKeyDown(c.key, c.mods);
    EXPECT_EQ(t.log.Take(), c.heard);
  }
}

TEST(EditTextEngine, AcceptedCharactersAndTheLengthLimit) {
  Engine t("12", 1);
  t.e.SetAcceptedChars("0123456789");
  t.e.InsertChar('a');
  t.e.InsertChar(31);
  EXPECT_EQ(t.log.Take(), Journal{});
  t.e.InsertChar('7');
  EXPECT_EQ(t.State(), "172 caret 2 sel 2,2");
  EXPECT_EQ(t.log.Take(), (Journal{"Text", "Redraw"}));
  t.e.SetAcceptedChars("");  // no restriction
  t.e.InsertChar('x');
  EXPECT_STREQ(t.e.GetText(), "17x2");

  // A limit of 4: a fifth character is refused, but typing over a selection of two is not.
  t.e.SetLengthLimit(4);
  t.e.InsertChar('y');
  EXPECT_STREQ(t.e.GetText(), "17xy2");  // the limit is off until switched on
  t.e.OnKeyDown(kBackspace, 0);
  t.e.SetLengthLimitOn(true);
  t.e.InsertChar('y');
  EXPECT_STREQ(t.e.GetText(), "17x2");
  t.e.SetSelection(1, 3);
  t.log.Take();
  t.e.InsertChar('z');
  EXPECT_EQ(t.State(), "1z2 caret 2 sel 2,2");
  EXPECT_EQ(t.log.Take(), (Journal{"Text", "Sel(1,1)", "Redraw", "Text", "Redraw"}));
}

TEST(EditTextEngine, TextsBeyondTheFirstBufferAreKeptWhole) {
  Engine t("", 0);
  EXPECT_EQ(t.e.GetBufferSize(), 1024u);
  const std::string longText(3000, 'q');
  t.e.SetText(longText.c_str());
  EXPECT_EQ(t.e.GetText(), longText);
  EXPECT_EQ(t.e.GetCaret(), 3000);
  EXPECT_EQ(t.e.GetBufferSize(), 4096u);
  // Typing on past the buffer grows it again.
  std::string typed;
  Engine u("", 0);
  for (int i = 0; i < 1500; ++i) {
    u.e.InsertChar('a' + i % 26);
    typed += static_cast<char>('a' + i % 26);
  }
  EXPECT_EQ(u.e.GetText(), typed);
  EXPECT_EQ(u.e.GetBufferSize(), 2048u);
  // SetText with a selection: the listener hears of the text and of the collapsed selection.
  Engine v("abcd", 1, 1, 3);
  v.e.SetText("xy");
  EXPECT_EQ(v.log.Take(), (Journal{"Text", "Redraw", "Sel(2,2)", "Redraw"}));
  v.e.SetText(nullptr);
  EXPECT_STREQ(v.e.GetText(), "xy");
}

TEST(EditTextEngine, CaretAndSelectionOutsideTheTextAreIgnored) {
  Engine t("abc", 1);
  t.e.SetCaret(4);
  t.e.SetCaret(-1);
  t.e.SetSelection(2, 2);
  t.e.SetSelection(2, 1);
  t.e.SetSelection(0, 4);
  t.e.SetSelection(-1, 2);
  EXPECT_EQ(t.State(), "abc caret 1 sel 1,1");
  EXPECT_EQ(t.log.Take(), Journal{});
  t.e.SetSelection(0, 3);
  t.e.SetSelection(0, 3);  // the same again: nothing
  EXPECT_EQ(t.log.Take(), (Journal{"Sel(0,3)", "Redraw"}));
}

TEST(EditTextEngine, TheCaretBlinksInACycleOf25StepsAndRedrawsOnlyWhenItChanges) {
  Engine t("a", 1);
  std::vector<int> counters;
  int redraws = 0;
  for (int i = 0; i < 26; ++i) {
    t.e.OnTimer();
    counters.push_back(t.e.GetBlinkCounter());
    for (const std::string& e : t.log.Take()) redraws += e == "Redraw";
  }
  std::vector<int> expected;
  for (int v = 480; v >= 0; v -= 20) expected.push_back(v);
  expected.push_back(480);
  EXPECT_EQ(counters, expected);
  // Visible from 480 to 260 (12 steps), hidden from 240 to 0 (13): on, off, on again.
  EXPECT_EQ(redraws, 3);
  int visible = 0;
  for (int v : expected) visible += v >= 250;
  EXPECT_EQ(visible, 13);  // 12 of the cycle, and the first of the next
}

TEST(EditTextEngine, HitTests) {
  // Fixed cells of 7: the nearest boundary.
  auto strip = MakeBitmap(7, 9 * 128);
  Engine t("abcde", 0);
  t.e.SetFont(strip.get(), 0, 0, 0, 0, 8);
  EXPECT_EQ(t.e.GetCellWidth(), 7);
  EXPECT_EQ(t.e.GetCellHeight(), 9);
  struct Case {
    int x, index;
  } fixed[] = {{10, 1}, {11, 2}, {0, 0}, {3, 0}, {4, 1}, {-20, 0}, {1000, 5}};
  for (const Case& c : fixed) EXPECT_EQ(t.e.HitTest(c.x), c.index) << c.x;

  // A proportional font: the character whose glyph holds x; aligned as drawn.
  CGsvBitmapFont font;
  font.strip = strip.get();
  font.cellHeight = 9;
  font.advance[int{'a'}] = 5;
  font.advance[int{'b'}] = 3;
  Engine p("ab", 0);
  p.e.SetFont(strip.get(), 0, 0, 5, 9, 4);  // a field of 4 x 5 = 20 pixels until drawn
  p.e.SetProportional(true);
  p.e.SetProportionalFont(&font);
  Case left[] = {{0, 0}, {4, 0}, {5, 1}, {7, 1}, {8, 2}, {-3, 0}};
  for (const Case& c : left) EXPECT_EQ(p.e.HitTest(c.x), c.index) << "left " << c.x;
  p.e.SetAlignment(2);  // the text's 8 pixels start at 12
  Case right[] = {{11, 0}, {12, 0}, {17, 1}, {19, 1}, {20, 2}};
  for (const Case& c : right) EXPECT_EQ(p.e.HitTest(c.x), c.index) << "right " << c.x;
  p.e.SetAlignment(1);  // they start at 6
  Case centred[] = {{6, 0}, {11, 1}, {14, 2}};
  for (const Case& c : centred) EXPECT_EQ(p.e.HitTest(c.x), c.index) << "centred " << c.x;
}

TEST(EditTextEngine, TheMouseMovesTheCaretAndDragsASelectionFromTheAnchor) {
  auto strip = MakeBitmap(7, 9 * 128);
  Engine t("abcdef", 6, 0, 2);
  t.e.SetFont(strip.get(), 0, 0, 0, 0, 8);
  t.e.OnMouseDown(15);  // boundary 2
  EXPECT_EQ(t.State(), "abcdef caret 2 sel 2,2");
  EXPECT_EQ(t.log.Take(), (Journal{"Caret(2)", "Redraw", "Sel(2,2)", "Redraw"}));
  t.e.OnMouseDrag(36);  // 5
  EXPECT_EQ(t.State(), "abcdef caret 5 sel 2,5");
  t.e.OnMouseDrag(2);  // 0: the selection now lies before the anchor
  EXPECT_EQ(t.State(), "abcdef caret 0 sel 0,2");
  t.e.OnMouseDrag(14);  // back on the anchor: nothing selected
  EXPECT_EQ(t.State(), "abcdef caret 2 sel 2,2");
  t.e.OnCaptureLost();
  t.e.OnMouseDrag(30);  // without an anchor nothing happens
  EXPECT_EQ(t.State(), "abcdef caret 2 sel 2,2");
}

TEST(EditTextEngine, DrawingFixedCellsSelectionAndCaret) {
  CGsvOffscreenContext off(80, 20);
  // Cell c of the strip has colour FrameColour(c).
  auto strip = MakeStrip(6, 8, 128);
  Engine t("ABC", 3);
  t.e.Draw(&off, 10, 5, 18, 8);  // no strip yet: nothing
  EXPECT_EQ(PixelAt(*off.GetBitmap(), 10, 5), 0u);
  t.e.SetFont(strip.get(), 0xFF3F3F7F, 0xFFFFFFFF, 0, 0, 8);
  struct Case {
    int width;
    int lastX;  // the last column drawn
  } cases[] = {{18, 27}, {15, 24}, {14, 21}};  // a last partial cell needs half a cell
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    off.ClearRect(0, 0, 80, 20);
    t.e.Draw(&off, 10, 5, c.width, 8);
    EXPECT_EQ(FrameOf(PixelAt(*off.GetBitmap(), 10, 5)), 'A');
    EXPECT_EQ(FrameOf(PixelAt(*off.GetBitmap(), 16, 12)), 'B');
    EXPECT_NE(PixelAt(*off.GetBitmap(), c.lastX, 6), 0u);
    EXPECT_EQ(PixelAt(*off.GetBitmap(), c.lastX + 1, 6), 0u);
  }
  // The caret: a line left of the caret's boundary while the counter shows it.
  t.e.OnTimer();  // 480
  off.ClearRect(0, 0, 80, 20);
  t.e.SetCaret(1);
  t.e.Draw(&off, 10, 5, 18, 8);
  EXPECT_EQ(Hex(PixelAt(*off.GetBitmap(), 15, 5)), "FFFFFFFF");
  EXPECT_EQ(Hex(PixelAt(*off.GetBitmap(), 15, 12)), "FFFFFFFF");
  EXPECT_EQ(FrameOf(PixelAt(*off.GetBitmap(), 14, 5)), 'A');
  // A selection: no caret.
  t.e.SetSelection(1, 3);
  off.ClearRect(0, 0, 80, 20);
  t.e.Draw(&off, 10, 5, 18, 8);
  EXPECT_EQ(FrameOf(PixelAt(*off.GetBitmap(), 15, 5)), 'A');
}

// The band lies under the glyphs: with transparent glyphs it shows as it is drawn, in straight
// alpha over what was there.
TEST(EditTextEngine, TheSelectionBandIsCompositedInStraightAlpha) {
  CGsvOffscreenContext off(40, 10);
  auto strip = MakeBitmap(6, 8 * 128);  // transparent glyphs
  CGsvEditTextEngine e(nullptr, 0);
  e.SetFont(strip.get(), 0x80FF0000, 0xFFFFFFFF, 6, 8, 8);
  e.SetText("abc");
  e.SetSelection(1, 2);
  e.Draw(&off, 0, 0, 40, 8);
  // (A transparent glyph pixel blended over it may move a byte by one.)
  EXPECT_TRUE(NearPixel(PixelAt(*off.GetBitmap(), 7, 3), 0x80FF0000, 1)) << Hex(PixelAt(*off.GetBitmap(), 7, 3));
  EXPECT_LE(PixelAt(*off.GetBitmap(), 13, 3) >> 24, 1u);
}

}  // namespace
