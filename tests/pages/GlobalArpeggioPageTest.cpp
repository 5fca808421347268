// The arpeggio pattern page over the model synchronised from the simulated instrument: the step
// grid's images follow the length, the gates and the tone mode; a tone cell edits its step and
// makes it current; step and fixed-note entry; preset patterns are not edited.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/CTabControl.h"
#include "model/Section.h"
#include "pages/global_browsers/ArpStepCell.h"
#include "pages/global_browsers/GlobalPages.h"
#include "tests/editor/EditorOnSimFixture.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/LayoutTable.h"

namespace {

using synthtest::Bytes;

// The tab's index in the main strip; ShowPage takes 6 for this same tab, so the two numbers are
// not interchangeable.
constexpr int kGlobalTab = 3;
constexpr int kArpPage = 4;
// A control reports a press as its value with this mark set, and the release as the bare value.
constexpr int32_t kPress = static_cast<int32_t>(kGsvPressMark);

TEST(ArpeggioRules, CellImagesAndFixedNotes) {
  const struct {
    bool legato, fixed, within;
    const char* image;
  } images[] = {{false, false, true, "Switch_Arp_SolidCircle"},  {false, true, true, "Switch_Arp_FrameCircle"},
                {true, false, true, "Switch_Arp_SolidSquare"},   {true, true, true, "Switch_Arp_FrameSquare"},
                {false, false, false, "Switch_Arp_SolidCircle_D"}, {false, true, false, "Switch_Arp_FrameCircle_D"},
                {true, false, false, "Switch_Arp_SolidSquare_D"},  {true, true, false, "Switch_Arp_FrameSquare_D"}};
  for (const auto& i : images) EXPECT_STREQ(arppage::CellImage(i.legato, i.fixed, i.within), i.image);
  // The step sits above the low byte, which counts down as the row goes up: row 0 is 0x16 and row
  // 11 is 0x16 - 11 = 0x0B.
  EXPECT_EQ(arppage::CellParam(0, 0), 0x16);
  EXPECT_EQ(arppage::CellParam(40, 11), (40 << 8) + 0x0B);
  const struct {
    const char* text;
    int32_t note;
  } notes[] = {{"C4", 60}, {"60", 60}, {"0", 0}, {"no note", 0}, {"300", 127}, {"-7", 0}, {"G9", 127}};
  // Numbers stop at the ends of 0 to 127, and text that is no note gives 0, the same as a typed
  // "0".
  for (const auto& n : notes) EXPECT_EQ(arppage::NoteOfText(n.text), n.note) << n.text;
}

class ArpeggioPage : public editortest::ConnectedEditorOnSimulator {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenOnSimulator({.settle = 0}));
    root->ShowPage(6, kArpPage, 0);
    Settle(2);
    page = dynamic_cast<GlobalArpeggioPatternLayer*>(root->GetMainTab(kGlobalTab)->GetPage(kArpPage)->GetPageLayer());
    ASSERT_NE(page, nullptr);
    patterns = dynamic_cast<Q52730::IGlobalArraySection*>(Model().GetArpPatternSection());
    ASSERT_NE(patterns, nullptr);
    // Pattern 5 can be edited, which the editing tests rely on; pattern 2 is a preset.
    SelectPattern(5);
    // Cleared last, so that a test counts only the messages its own actions cause.
    sim.ClearTranscript();
  }
  void SelectPattern(int32_t pattern) {
    page->OnControlValueChanged(page->FindControl(GlobalArpeggioPatternLayer::kPatternSelectorId, 0), pattern);
    Tick();
  }
  void SetArp(int32_t id, int32_t value) {
    // Writes to the section and not through a control, so the images checked afterwards show that
    // the page follows the model.
    patterns->SetValueEx(id, value, kSetNotify | kSetForce, 0);
    Tick();
  }
  CGsvBmp* Image(const char* name) { return CBitmapRepository::GetInstance()->GetBitmap(name); }
  // Row 0 stands for the whole step; the loop over the rows of step 3 below checks that all twelve
  // share one image.
  CGsvBmp* StepImage(int step) { return page->GetCell(step, 0)->GetStrip(); }

  GlobalArpeggioPatternLayer* page = nullptr;
  Q52730::IGlobalArraySection* patterns = nullptr;
};

TEST_F(ArpeggioPage, TheGridFollowsLengthGateAndToneMode) {
  SetArp(0x04, 0);
  // Every step gets the same ordinary gate first, so no legato gate already in the pattern can
  // change the images expected below.
  for (int s = 0; s < 64; ++s) SetArp((s << 8) + 0x08, 50);
  // Steps count from 0, so length 16 ends at step 15 and step 16 is the first to show the "_D"
  // image.
  SetArp(0x03, 16);
  EXPECT_EQ(StepImage(15), Image("Switch_Arp_SolidCircle"));
  EXPECT_EQ(StepImage(16), Image("Switch_Arp_SolidCircle_D"));
  EXPECT_EQ(StepImage(63), Image("Switch_Arp_SolidCircle_D"));
  SetArp(0x03, 17);
  EXPECT_EQ(StepImage(16), Image("Switch_Arp_SolidCircle"));
  EXPECT_EQ(StepImage(17), Image("Switch_Arp_SolidCircle_D"));
  SetArp((3 << 8) + 0x08, arppage::kLegatoGate);
  for (int r = 0; r < 12; ++r) EXPECT_EQ(page->GetCell(3, r)->GetStrip(), Image("Switch_Arp_SolidSquare")) << r;
  EXPECT_EQ(StepImage(4), Image("Switch_Arp_SolidCircle"));
  // The tone mode changes solid to frame and nothing else: step 3 stays square for its legato
  // gate, and step 40 stays "_D" because the length is 17.
  SetArp(0x04, 1);
  EXPECT_EQ(StepImage(3), Image("Switch_Arp_FrameSquare"));
  EXPECT_EQ(StepImage(4), Image("Switch_Arp_FrameCircle"));
  EXPECT_EQ(StepImage(40), Image("Switch_Arp_FrameCircle_D"));
}

// A press on a tone cell of step 40 switches that tone (one message to the instrument) and makes
// step 40 current.
TEST_F(ArpeggioPage, AToneCellEditsItsStepAndMakesItCurrent) {
  const int32_t id = arppage::CellParam(40, 2);  // tone 9
  const int32_t was = patterns->GetValue(id);
  ArpStepCell* cell = page->GetCell(40, 2);
  ASSERT_TRUE(cell->IsEnabled());
  // The press carries the cell's present value plus the mark. Press and release together must
  // switch the tone once, not there and back.
  page->OnControlValueChanged(cell, kPress | cell->GetValue());
  page->OnControlValueChanged(cell, cell->GetValue());  // the release
  Tick();
  EXPECT_EQ(patterns->GetValue(id), was ? 0 : 1);
  EXPECT_EQ(cell->GetValue(), was ? 0 : 1);
  EXPECT_EQ(page->GetCurrentStep(), 40);
  EXPECT_EQ(page->FindControl(GlobalArpeggioPatternLayer::kStepSliderId, 0)->GetValue(), 40);
  // The field counts from 1, the current step from 0.
  EXPECT_STREQ(page->FindControl(GlobalArpeggioPatternLayer::kStepNumberId, 0)->GetData(), "41");
  for (int32_t p = 0x07; p <= 0x0A; ++p) {
    CGsvControl* control = page->FindControl(GlobalArpeggioPatternLayer::kStepControlBase + p, 0);
    ASSERT_NE(control, nullptr);
    // The four step controls must have moved to step 40: for p = 0x08 the bound parameter is
    // 0x2808, that step's gate.
    EXPECT_EQ(page->FindControlBinding(control).id, (40 << 8) + p);
  }
  // The message arrives only after the loop has run, so the count below has to wait for it.
  EXPECT_TRUE(synthtest::Eventually([this] {
    loop.RunUntilIdle();
    return !synthtest::FromEditor(sim).empty();
  }));
  EXPECT_EQ(synthtest::FromEditor(sim).size(), 1u);
}

TEST_F(ArpeggioPage, StepAndFixedNoteEntry) {
  CGsvControl* step = page->FindControl(GlobalArpeggioPatternLayer::kStepNumberId, 0);
  ASSERT_NE(step, nullptr);
  // Typed steps count from 1 and are held to 1 to 64, so "0" gives step 0, shown as "1", and "200"
  // gives step 63.
  page->OnControlTextEntered(step, "0");
  EXPECT_EQ(page->GetCurrentStep(), 0);
  EXPECT_STREQ(step->GetData(), "1");
  page->OnControlTextEntered(step, "200");
  EXPECT_EQ(page->GetCurrentStep(), 63);
  EXPECT_STREQ(step->GetData(), "64");

  SetArp(0x04, 1);  // fixed notes are edited in the "Fixed Note" tone mode
  // Here the part above the low byte is the fixed note's index, not a step: index 4 gives 0x0406,
  // which is also the control's id.
  const int32_t tone = 0x06 + 0x100 * 4;
  CGsvControl* cell = page->FindControl(tone, 0);
  ASSERT_NE(cell, nullptr);
  const struct {
    const char* text;
    int32_t note;
    const char* shown;
  } cases[] = {{"C4", 60, "C4"}, {"62", 62, "D4"}, {"300", 127, "G9"}, {"D4", 62, "D4"}, {"not a note", 0, "C-1"}};
  // Each entry differs from the note before it, so every pass has to change the value; the field
  // then shows the note's name, whatever form was typed.
  for (const auto& c : cases) {
    page->OnControlTextEntered(cell, c.text);
    Tick();
    EXPECT_EQ(patterns->GetValue(tone), c.note) << c.text;
    EXPECT_STREQ(cell->GetData(), c.shown) << c.text;
  }
}

// A preset pattern belongs to the program: its steps cannot be chosen or switched here.
TEST_F(ArpeggioPage, APresetPatternIsNotEdited) {
  SelectPattern(2);
  EXPECT_FALSE(page->FindControl(GlobalArpeggioPatternLayer::kStepSliderId, 0)->IsEnabled());
  EXPECT_FALSE(page->FindControl(GlobalArpeggioPatternLayer::kStepNumberId, 0)->IsEnabled());
  ArpStepCell* cell = page->GetCell(0, 0);
  EXPECT_FALSE(cell->IsEnabled());
  const int32_t was = patterns->GetValue(arppage::CellParam(0, 0));
  const Bytes before = Slice(0, Q52730::image::kImageSize);
  // Calling the handler directly goes around the disabled cell, so the page itself has to refuse
  // the press.
  page->OnControlValueChanged(cell, kPress);
  Tick();
  EXPECT_EQ(patterns->GetValue(arppage::CellParam(0, 0)), was);
  // Comparing the whole image also catches a write that lands in another step or pattern.
  EXPECT_EQ(Slice(0, Q52730::image::kImageSize), before);
  // Going back to pattern 5 shows that the lock follows the selected pattern and does not stay on.
  SelectPattern(5);
  EXPECT_TRUE(page->GetCell(0, 0)->IsEnabled());
  EXPECT_TRUE(page->FindControl(GlobalArpeggioPatternLayer::kStepSliderId, 0)->IsEnabled());
}

}  // namespace
