// The program step-sequencer page in the opened editor over the model synchronised from the
// simulated instrument: the grid's cells toggle the right tone of the right step, the step
// follows the grid and only the grid, typed notes write what they show, and another drum-kit
// program renames the instruments.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "controls/CTabControl.h"
#include "controls/graphs/CGsvCtrlStepSeqPatCell.h"
#include "editor/PageMenuCommands.h"
#include "model/NamingHelpers.h"
#include "model/Section.h"
#include "pages/program_combination/ProgStepSeqLayer.h"
#include "tests/editor/EditorOnSimFixture.h"
#include "tests/pages/PageShot.h"
#include "toolkit/GsvControl.h"
#include "toolkit/LayoutTable.h"

namespace {

using namespace stepseq;

constexpr int kProgramTab = 2;
constexpr int kStepSeqPage = 7;

TEST(StepSeqIds, OnlyThePatternAndAccentOfAStepNameIt) {
  const struct {
    int32_t id;
    std::optional<int32_t> step;
  } cases[] = {
      {0x051B, 0},  {0x051C, 0},  {0x051A, std::nullopt}, {0x051E, 1}, {0x054C, 16},
      {0x05D8, 63}, {0x05D9, 63}, {0x05DA, std::nullopt}, {0x0519, std::nullopt},
      // another block with the same low byte
      {0x0A28, std::nullopt}, {0x041B, std::nullopt}, {0x151B, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(StepOfGridId(c.id), c.step) << std::hex << c.id;
}

TEST(StepSeqTyping, NotesAreWholeNumbersOrNoteNames) {
  const struct {
    const char* text;
    std::optional<int32_t> note;
  } cases[] = {
      {"60", 60}, {"0", 0}, {"200", 127}, {"-4", 0}, {"C-1", 0}, {"G9", 127}, {"D#3", FindNoteName("D#3")},
      {"12abc", std::nullopt}, {"", std::nullopt}, {"xyz", std::nullopt}, {" 61 ", 61},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseNote(c.text), c.note) << c.text;
}

class ProgStepSeqPage : public editortest::ConnectedEditorOnSimulator {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenOnSimulator({}));
    CTabControl* main = root->GetMainTab(kProgramTab);
    ASSERT_NE(main, nullptr);
    main->SelectTab(kStepSeqPage, false);
    main->OnIdle();
    Tick();
    page = dynamic_cast<ProgStepSeqLayer*>(main->GetPage(kStepSeqPage)->GetPageLayer());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->IsVisible());
    play = Model().GetSoundSection(2);
    sim.ClearTranscript();
  }
  size_t Sent() {
    synthtest::Eventually([this] { return !synthtest::FromEditor(sim).empty(); }, 1000);
    return synthtest::FromEditor(sim).size();
  }
  std::string Text(int32_t id) {
    CGsvControl* c = page->FindControl(id, 0);
    return c && c->GetData() ? c->GetData() : "";
  }

  ProgStepSeqLayer* page = nullptr;
  Q52730::ISection* play = nullptr;
};

TEST_F(ProgStepSeqPage, TheGridHasACellAndAnAccentPerStepBoundToItsStep) {
  const CGsvControl* slider = page->FindControl(kSlider, 0);
  ASSERT_NE(slider, nullptr);
  for (int32_t s = 0; s < kSteps; ++s) {
    auto* cell = dynamic_cast<CGsvCtrlStepSeqPatCell*>(page->FindControl(kFirstPattern + 3 * s, 0));
    ASSERT_NE(cell, nullptr) << s;
    EXPECT_EQ(cell->GetRect().left, ProgStepSeqLayer::kGridX + 7 * s);
    EXPECT_EQ(cell->GetRect().top, 151);
    EXPECT_EQ(cell->GetRect().Height(), 71);
    EXPECT_EQ(cell->GetValue(), play->GetValue(kFirstPattern + 3 * s));
    CGsvControl* accent = page->FindControl(kFirstAccent + 3 * s, 0);
    ASSERT_NE(accent, nullptr);
    EXPECT_NE(page->FindControlBinding(accent).section, nullptr);
    EXPECT_LE(accent->GetRect().bottom, slider->GetRect().top) << "the accent of step " << s + 1 << " lies over the slider";
    EXPECT_LE(cell->GetRect().right, ProgStepSeqLayer::kGridX + 7 * s + 7);
  }
}

// A press on a tone's row of step 17: that bit of that step changes, once, on the instrument
// too, and the step is selected.
TEST_F(ProgStepSeqPage, ACellPressTogglesItsToneAndSelectsTheStep) {
  const int32_t s = 16, id = kFirstPattern + 3 * s;
  auto* cell = page->FindControl(id, 0);
  ASSERT_NE(cell, nullptr);
  const struct {
    int y;      // in the cell
    int32_t bit;
  } rows[] = {{1, 11}, {67, 0}, {31, 6}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.bit);
    page->SelectStep(0);
    sim.ClearTranscript();
    const int32_t before = play->GetValue(id);
    cell->OnLButtonDown(nullptr, 2, r.y, 0);
    cell->OnButtonUp(nullptr, 2, r.y, 0);
    Tick();
    EXPECT_EQ(play->GetValue(id), before ^ (1 << r.bit));
    EXPECT_EQ(cell->GetValue(), before ^ (1 << r.bit));
    EXPECT_EQ(Sent(), 1u);
    EXPECT_EQ(page->GetSelectedStep(), s);
    EXPECT_EQ(page->FindControl(kSlider, 0)->GetValue(), s);
    EXPECT_EQ(Text(kStepField), "17");
    CGsvControl* velocity = page->FindControl(kVelocityField, 0);
    EXPECT_EQ(page->FindControlBinding(velocity).id, kFirstVelocity + 3 * s);
  }
}

// The mend: a change of another block's parameter whose low byte looks like a grid id leaves
// the step alone.
TEST_F(ProgStepSeqPage, AnotherBlocksChangeDoesNotMoveTheStep) {
  page->SelectStep(10);
  play->SetValueEx(0x0A28, play->GetValue(0x0A28) ? 0 : 1, kSetNotify, 0);  // IFX1 chain
  Tick();
  EXPECT_EQ(page->GetSelectedStep(), 10);
  play->SetValueEx(kFirstAccent + 3 * 40, play->GetValue(kFirstAccent + 3 * 40) ? 0 : 1, kSetNotify, 0);
  Tick();
  EXPECT_EQ(page->GetSelectedStep(), 40);
}

TEST_F(ProgStepSeqPage, TheStepFieldSelectsTheStepItNames) {
  CGsvControl* field = page->FindControl(kStepField, 0);
  ASSERT_NE(field, nullptr);
  const struct {
    const char* text;
    int32_t step;
  } cases[] = {{"17", 16}, {"70", 63}, {"0", 0}, {"64", 63}, {"1", 0}, {"abc", 0}, {"5", 4}, {"5x", 4}};
  for (const auto& c : cases) {
    sim.ClearTranscript();
    page->OnControlTextEntered(field, c.text);
    EXPECT_EQ(page->GetSelectedStep(), c.step) << c.text;
    EXPECT_EQ(Text(kStepField), std::to_string(c.step + 1)) << c.text;
    Tick();
    EXPECT_TRUE(synthtest::FromEditor(sim).empty());
  }
  page->OnControlValueChanged(page->FindControl(kSlider, 0), 33);
  EXPECT_EQ(page->GetSelectedStep(), 33);
}

// The mend: the note written is the note the field shows; text that names no note writes
// nothing.
TEST_F(ProgStepSeqPage, ATypedNoteWritesTheNoteItShows) {
  const int32_t id = kFirstNote + 2 * 3;  // tone 4
  CGsvControl* field = page->FindControl(id, 0);
  ASSERT_NE(field, nullptr);
  CParamRow row;
  ASSERT_TRUE(play->GetParamInfo(id, row));
  const int32_t lo = row.minimum, hi = row.maximum;
  const struct {
    const char* text;
    std::optional<int32_t> note;  // none: nothing written
  } cases[] = {{"D#3", FindNoteName("D#3")}, {"200", 127}, {"48", 48}, {"rubbish", std::nullopt}, {"0", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const int32_t before = play->GetValue(id);
    sim.ClearTranscript();
    page->OnControlTextEntered(field, c.text);
    Tick();
    const int32_t expected = c.note ? std::clamp(*c.note, lo, hi) : before;
    EXPECT_EQ(play->GetValue(id), expected);
    EXPECT_EQ(Text(id), std::string(play->GetValueText(id).c_str()));
    if (!c.note) {
      EXPECT_TRUE(synthtest::FromEditor(sim).empty());
    } else {
      EXPECT_EQ(Sent(), 1u);
    }
  }
}

// Another drum-kit program: the instrument selectors show the new kit's instruments without
// any other edit.
TEST_F(ProgStepSeqPage, AnotherDrumKitProgramRenamesTheInstruments) {
  const auto names = [this] {
    std::vector<std::string> out;
    for (int32_t t = 0; t < kTones; ++t) out.push_back(Text(kSelectorIdBase + kFirstNote + 2 * t));
    return out;
  };
  const std::vector<std::string> before = names();
  CParamRow row;
  ASSERT_TRUE(play->GetParamInfo(kProgram, row));
  const int32_t current = play->GetValue(kProgram);
  bool changed = false;
  for (int32_t p = row.minimum; p <= row.maximum && !changed; ++p) {
    if (p == current) continue;
    play->SetValueEx(kProgram, p, kSetNotify, 0);
    Tick();
    changed = names() != before;
  }
  ASSERT_TRUE(changed);
  // What is shown is what a full refresh shows.
  const std::vector<std::string> shown = names();
  page->RefreshAllControls(true);
  EXPECT_EQ(names(), shown);
}

// A shot of the page with a few steps set, for the contact sheet.
TEST_F(ProgStepSeqPage, TheShownPageLeavesAShot) {
  for (int32_t s = 0; s < kSteps; s += 4) play->SetValueEx(kFirstPattern + 3 * s, 0x111 << (s % 3), kSetNotify, 0);
  Tick();
  std::string error;
  EXPECT_TRUE(pagetest::WritePageShot(view, *page, "prog-stepseq", &error)) << error;
}

TEST_F(ProgStepSeqPage, ThePageMenuOffersTheStepSequencerCopy) {
  std::vector<const CPageMenuCommand*> entries;
  page->GetPageMenuEntries(&entries);
  ASSERT_GT(entries.size(), 2u);
  EXPECT_STREQ(entries[1]->label, "Copy Step Seq...");
  EXPECT_EQ(entries[2]->id, kPageMenuSeparatorId);
}

}  // namespace
