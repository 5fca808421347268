// The user scale page over the model synchronised from the simulated instrument: the scale list
// and the octave selector rebind the note cells; octave 10 ends at G9.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls/CTabControl.h"
#include "controls/XEStaticControls.h"
#include "editor/XEControlContainer.h"
#include "pages/global_browsers/GlobalPages.h"
#include "tests/editor/EditorOnSimFixture.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/LayoutTable.h"

namespace {

using synthtest::Bytes;
namespace img = Q52730::image;

// The first test checks the plain functions that turn a scale or octave and a note into a
// parameter id; the others drive the page's controls through the calls a user's action would make.
// A cell keeps its control id while the scale or octave chosen moves its binding to another
// parameter, so the tests find cells by control id and compare the bound id. The fixture shows the
// page and clears the transcript before each test, and the last test reads drawn pixels instead of
// bindings.
constexpr int kGlobalTab = 3;
constexpr int kUserScalePage = 2;

TEST(UserScaleRules, ParametersAndTypedScales) {
  // Twelve notes make a scale: 0xB4 is 180, or 15 * 12, and note 11 ends scale 15 at 0xBF. Scale
  // 40 is clamped to 15.
  EXPECT_EQ(userscale::OctaveScaleParam(15, 0), static_cast<int32_t>(0x810000B4u));
  EXPECT_EQ(userscale::OctaveScaleParam(15, 11), static_cast<int32_t>(0x810000BFu));
  EXPECT_EQ(userscale::OctaveScaleParam(40, 0), static_cast<int32_t>(0x810000B4u));
  // 0x178 is 0x100 + 120, the first note of octave 10. Note 7 is then 127, the highest MIDI note,
  // so cell 8 has nothing to show.
  EXPECT_EQ(userscale::AllNotesParam(10, 0), static_cast<int32_t>(0x81000178u));
  EXPECT_TRUE(userscale::AllNotesCellShown(10, 7));
  EXPECT_FALSE(userscale::AllNotesCellShown(10, 8));
  EXPECT_TRUE(userscale::AllNotesCellShown(9, 11));
  const struct {
    const char* text;
    int32_t scale;
  } typed[] = {{"7", 7}, {"15", 15}, {"99", 15}, {"-3", 0}, {"x", 0}};
  for (const auto& t : typed) EXPECT_EQ(userscale::ScaleOfText(t.text), t.scale) << t.text;
}

class UserScalePage : public editortest::ConnectedEditorOnSimulator {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenOnSimulator({.settle = 0}));
    root->ShowPage(6, kUserScalePage, 0);
    // Settling comes after the page is chosen, so the page is looked up and the transcript cleared
    // only once it is up.
    Settle(2);
    page = dynamic_cast<GlobalUserScaleLayer*>(root->GetMainTab(kGlobalTab)->GetPage(kUserScalePage)->GetPageLayer());
    ASSERT_NE(page, nullptr);
    sim.ClearTranscript();
  }
  int32_t BoundId(int32_t controlId) {
    CGsvControl* c = page->FindControl(controlId, 0);
    // -2 stands for a missing control and equals none of the ids the tests expect.
    return c ? page->FindControlBinding(c).id : -2;
  }

  GlobalUserScaleLayer* page = nullptr;
};

TEST_F(UserScalePage, TheScaleListAndTheTypedNumberRebindTheOctaveCells) {
  CGsvControl* list = page->FindControl(GlobalUserScaleLayer::kScaleListId, 0);
  ASSERT_NE(list, nullptr);
  page->OnControlValueChanged(list, 15);
  for (int n = 0; n < 12; ++n) EXPECT_EQ(BoundId(userscale::kOctaveScaleBase + n), static_cast<int32_t>(0x810000B4u) + n);
  EXPECT_EQ(list->GetValue(), 15);
  page->OnControlTextEntered(list, "-4");
  // -4 is clamped to scale 0, the one case here where the first cell's bound id equals its control
  // id.
  EXPECT_EQ(BoundId(userscale::kOctaveScaleBase), userscale::kOctaveScaleBase);
  page->OnControlTextEntered(list, "200");
  EXPECT_EQ(BoundId(userscale::kOctaveScaleBase), static_cast<int32_t>(0x810000B4u));
}

// Octave 10 shows C9 .. G9 over the shorter keyboard, its last four cells hidden and bound to
// nothing; octave 9 again twelve cells and the full keyboard.
TEST_F(UserScalePage, OctaveTenShowsEightCells) {
  CGsvControl* octaves = page->FindControl(GlobalUserScaleLayer::kOctaveSelectorId, 0);
  ASSERT_NE(octaves, nullptr);
  CGsvBmp* full = CBitmapRepository::GetInstance()->GetBitmap("Container_UserScale_Octave");
  CGsvBmp* top = CBitmapRepository::GetInstance()->GetBitmap("Container_UserScale_Octave10");
  ASSERT_TRUE(full && top);
  page->OnControlValueChanged(octaves, 10);
  for (int n = 0; n < 12; ++n) {
    SCOPED_TRACE(n);
    CGsvControl* cell = page->FindControl(userscale::kAllNotesBase + n, 0);
    CGsvControl* label = page->FindControl(GlobalUserScaleLayer::kAllNotesLabelBase + n, 0);
    ASSERT_TRUE(cell && label);
    EXPECT_EQ(cell->IsVisible(), n < 8);
    EXPECT_EQ(label->IsVisible(), n < 8);
    if (n < 8) {
      // The eighth cell ends at 0x8100017F.
      EXPECT_EQ(BoundId(userscale::kAllNotesBase + n), static_cast<int32_t>(0x81000178u) + n);
    } else {
      EXPECT_EQ(page->FindControlBinding(cell).section, nullptr);
    }
  }
  EXPECT_STREQ(page->FindControl(GlobalUserScaleLayer::kAllNotesLabelBase, 0)->GetData(), "C9");
  EXPECT_EQ(page->GetAllNotesKeyboard()->background, top);
  // Going back down from 10 shows that the hiding and the unbinding are undone: 0x16C lies twelve
  // below 0x178, so the cells take the octave just beneath.
  page->OnControlValueChanged(octaves, 9);
  for (int n = 0; n < 12; ++n) {
    EXPECT_TRUE(page->FindControl(userscale::kAllNotesBase + n, 0)->IsVisible()) << n;
    EXPECT_EQ(BoundId(userscale::kAllNotesBase + n), static_cast<int32_t>(0x8100016Cu) + n) << n;
  }
  EXPECT_EQ(page->GetAllNotesKeyboard()->background, full);
}

// A typed detune lands in its cell's parameter; the global data go out with the dump.
TEST_F(UserScalePage, ACellWritesItsDetune) {
  // Scale 3 makes the cell's parameter differ from its control id, so a write that ignored the
  // binding would miss the value read below.
  page->SelectOctaveScale(3);
  CGsvControl* cell = page->FindControl(userscale::kOctaveScaleBase + 4, 0);
  ASSERT_NE(cell, nullptr);
  page->OnControlTextEntered(cell, "-12");
  Tick();
  EXPECT_EQ(Model().GetGlobalSection()->GetValue(userscale::OctaveScaleParam(3, 4)), -12);
  EXPECT_TRUE(synthtest::FromEditor(sim).empty());
}

int Luma(uint32_t argb) {
  // The weights add up to 1000, so white gives 255 and black 0; alpha is ignored.
  return (299 * ((argb >> 16) & 0xFF) + 587 * ((argb >> 8) & 0xFF) + 114 * (argb & 0xFF)) / 1000;
}

// Every note's name reads against its key: light on the black keys, dark on the white ones.
TEST_F(UserScalePage, EachNoteNameStandsOutFromItsKey) {
  view.SetNeedsDisplay();
  // The view must be drawn before PixelAt has current pixels to return.
  view.DisplayNow();
  for (int32_t base : {GlobalUserScaleLayer::kOctaveLabelBase, GlobalUserScaleLayer::kAllNotesLabelBase})
    for (int n = 0; n < 12; ++n) {
      SCOPED_TRACE("label " + std::to_string(base + n));
      auto* label = dynamic_cast<XEStaticText*>(page->FindControl(base + n, 0));
      ASSERT_NE(label, nullptr);
      if (!label->IsVisible()) continue;
      // The key's colour: the median brightness over the label (the glyphs cover little of it).
      const CGsvRect& r = label->GetRect();
      std::vector<int> lumas;
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
          lumas.push_back(Luma(view.PixelAt(page->GetRect().left + x, page->GetRect().top + y)));
      // nth_element puts the median in the middle slot without a full sort. A mean would be pulled
      // towards the text colour by the glyphs.
      std::nth_element(lumas.begin(), lumas.begin() + lumas.size() / 2, lumas.end());
      // The absolute difference accepts light on dark and dark on light alike: text at 230 on a
      // key at 30 differs by 200 and passes, text at 120 on the same key by 90 and fails.
      EXPECT_GE(std::abs(Luma(label->GetTextColor()) - lumas[lumas.size() / 2]), 96);
    }
}

}  // namespace
