// Fixed-width selectors whose names can be wider than their room, given every name their tables
// can produce: every multisample of both built-in banks in the Play page's multisample field, every
// AMS source and every modulation source in the selectors that show them. A name that fits is
// drawn whole; a longer one is drawn as its start cut after a whole character and "..", and no
// glyph reaches past the room. The selector draws exactly that text, whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/XESoundSelector.h"
#include "editor/CTabPageLayer.h"
#include "editor/PageMaker.h"
#include "model/ParamRow.h"
#include "model/StringConverter.h"
#include "tests/editor/EditorOnSimFixture.h"
#include "tests/host/HostWalkPlan.h"
#include "tests/toolkit/TextInk.h"
#include "toolkit/GsvBitmapFont.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {

constexpr int32_t kPlaySection = 2, kEditSection = 3;

struct Target {
  const char* what;
  int32_t section;
  int32_t id;
  std::vector<int32_t> banks;  // values of the row before the id that select the names; empty: none
  size_t names;                // the names the tables give for it
  bool narrow;                 // some of them are wider than the selector's room
};

// The Play page's second OSC1 multisample (its first slot holds a drum program's kit), an AMS
// source of the Amp page's pan modulation and a modulation source of the step sequencer.
const Target kTargets[] = {
    {"multisample", kEditSection, 0x0308, {0, 1}, 496 + 7, true},
    {"AMS source", kEditSection, 0x0D1B, {}, 51, true},
    {"modulation source", kPlaySection, 0x0B10, {}, 38, false},
};

std::string WithoutTrailingBlanks(std::string text) {
  const size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

// What is wrong with the selector's drawn text against the whole text it shows; empty when
// nothing is.
std::string FitFault(const XESoundSelector& selector) {
  const std::string shown = WithoutTrailingBlanks(selector.ShownText()), drawn = selector.DrawnText();
  const int room = selector.GetRect().Width() - 2 * selector.GetTextInset();
  const int ink = texttest::InkWidth(selector.GetFont(), drawn);
  if (ink > room) return "'" + drawn + "' inks " + std::to_string(ink) + " of " + std::to_string(room);
  if (drawn == shown) return "";
  const bool dotted = drawn.size() >= 2 && drawn.compare(drawn.size() - 2, 2, "..") == 0;
  const std::string start = dotted ? drawn.substr(0, drawn.size() - 2) : drawn;
  if (!dotted || shown.compare(0, start.size(), start) != 0) return "'" + shown + "' drawn as '" + drawn + "'";
  // Shortened no more than it must be: one more character would not fit.
  const std::string longer = WithoutTrailingBlanks(shown.substr(0, start.size() + 1)) + "..";
  if (texttest::InkWidth(selector.GetFont(), longer) <= room && longer.size() > drawn.size())
    return "'" + shown + "' drawn as '" + drawn + "' though '" + longer + "' fits";
  return "";
}

// The selector as it draws itself against its LCD with its drawn text written whole over it: a
// cut glyph or another text shows as differing pixels.
bool DrawsItsTextWhole(XESoundSelector& selector) {
  const CGsvRect r = selector.GetRect();
  CGsvOffscreenContext drawn(r.right, r.bottom), expected(r.right, r.bottom);
  selector.Draw(&drawn);
  const std::string data = selector.GetData(), text = selector.DrawnText();
  selector.SetData("", false);
  selector.Draw(&expected);
  selector.SetData(data.c_str(), false);
  const CGsvBitmapFont* font = selector.GetFont();
  expected.DrawFontText(r.left + selector.GetTextInset(), r.top + (r.Height() - font->textHeight) / 2, text.c_str(),
                        1 << 20, font, selector.GetColour(), false);
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (drawn.GetBitmap()->Row(y)[x] != expected.GetBitmap()->Row(y)[x]) return false;
  return true;
}

class SelectorTextFit : public editortest::ConnectedEditorOnSimulator {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenOnSimulator({.connectsIn = 2})); }
  // The first program-mode page holding a shown selector bound to (section type, id), shown.
  XESoundSelector* ShowSelectorOf(int32_t sectionType, int32_t id, CTabPageLayer** pageOut) {
    for (const hostwalk::WalkStep& step : hostwalk::MakePlan(*root)) {
      if (step.mode != IPageMaker::kProgramStrip || step.tab < 0) continue;
      hostwalk::Apply(*root, step);
      Settle();
      CTabPageLayer* page = hostwalk::PageOf(*root, step);
      if (!page) continue;
      for (int i = 0; i < page->GetControlCount(); ++i) {
        auto* selector = dynamic_cast<XESoundSelector*>(page->GetControl(i));
        if (!selector || !selector->IsVisible()) continue;
        const XESynthLayer::Binding binding = page->FindControlBinding(selector);
        if (binding.id == id && binding.section && binding.section == page->GetSection(sectionType, id)) {
          *pageOut = page;
          return selector;
        }
      }
    }
    return nullptr;
  }
};

TEST_F(SelectorTextFit, EveryNameTheTablesGiveIsDrawnWholeOrShortenedWithDots) {
  for (const Target& t : kTargets) {
    SCOPED_TRACE(t.what);
    CTabPageLayer* page = nullptr;
    XESoundSelector* selector = ShowSelectorOf(t.section, t.id, &page);
    ASSERT_NE(selector, nullptr) << "no page shows the selector";
    ASSERT_NE(selector->GetFont(), nullptr);
    Q52730::ISection* section = page->FindControlBinding(selector).section;
    ASSERT_NE(section, nullptr);
    const std::vector<int32_t> banks = t.banks.empty() ? std::vector<int32_t>{-1} : t.banks;
    size_t names = 0, shortened = 0;
    for (const int32_t bank : banks) {
      if (bank >= 0) {
        section->SetValue(t.id - 1, bank);
        ASSERT_EQ(section->GetValue(t.id - 1), bank);
      }
      CParamRow row;
      ASSERT_TRUE(section->GetParamInfo(t.id, row));
      ASSERT_NE(row.converter, nullptr);
      const CValueRange range = row.converter->GetRange();
      for (int32_t v = range.minimum; v <= range.maximum; ++v) {
        section->SetValue(t.id, v);
        page->RefreshControl(selector, false);
        ASSERT_EQ(section->GetValue(t.id), v);
        if (WithoutTrailingBlanks(selector->ShownText()).empty()) continue;
        ++names;
        if (selector->DrawnText() != WithoutTrailingBlanks(selector->ShownText())) ++shortened;
        const std::string fault = FitFault(*selector);
        EXPECT_TRUE(fault.empty()) << selector->GetRect().Width() << "-px selector, value " << v << ": " << fault;
        EXPECT_TRUE(DrawsItsTextWhole(*selector)) << "value " << v << ": '" << selector->DrawnText() << "'";
      }
    }
    EXPECT_EQ(names, t.names);
    // A field narrower than its longest names used the rule; a wide enough one shows every name whole.
    if (t.narrow)
      EXPECT_GT(shortened, 0u);
    else
      EXPECT_EQ(shortened, 0u);
    ASSERT_TRUE(Settle());
  }
}

}  // namespace
