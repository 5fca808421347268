// Pages shown over records whose rows read otherwise than the bytes hold: the drum-track zones of
// the simulator's filled records lie outside their ranges and, in the multi, cross each other;
// the step sequencer's filtered lane notes lie outside the keys of their groups in the kit that
// timbre 16 plays. Opening the editor, showing the page and reading its values change no byte of
// the image and send nothing to the instrument.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "controls/CTabControl.h"
#include "controls/XETabPage.h"
#include "editor/CTabPageLayer.h"
#include "tests/editor/EditorOnSimFixture.h"
#include "toolkit/LayoutTable.h"

namespace {

struct Case {
  const char* what;
  int32_t mode;           // the sound mode, and the section the rows are read from
  int32_t firstId, ids;   // the rows read: firstId to firstId + ids - 1
  int mainTab, page, lowerTab;  // lowerTab -1: the page has none
  bool laneKit;           // timbre 16 plays a drum program with a kit, the step sequencer on
};

const Case kCases[] = {
    {"ProgramDrumTrack", 2, 0x0205, 4, 2, 1, 3, false},
    {"CombinationDrumTrack", 0, 0x0505, 4, 0, 4, -1, false},
    {"MultiDrumTrack", 4, 0x0405, 4, 1, 4, -1, false},
    {"CombinationStepSeq", 0, 0x0802, 24, 0, 5, -1, true},
    {"MultiStepSeq", 4, 0x0702, 24, 1, 5, -1, true},
};

// Timbre 16 of the current combination or multi plays a drum program of kit 0, with the step
// sequencer's timbre settings present (byte 1270 bit 5 clear); the stored record the same.
bool PlaceLaneKit(plimb2sim::SimMemory& m, bool multi) {
  constexpr size_t kOscMode = 1288, kKitNumber = 1382, kTimbre16 = 1936, kSequencerFlags = 1270;
  std::span<uint8_t> stored = multi ? std::span<uint8_t>(m.multis[0].data) : m.Combination(0, 0);
  synthtest::Bytes& record = multi ? m.currentMulti : m.currentCombination;
  for (size_t b = 0; b < plimb2sim::SimMemory::kProgramBanks; ++b)
    for (size_t n = 0; n < plimb2sim::SimMemory::kSounds; ++n) {
      std::span<uint8_t> program = m.Program(b, n);
      if ((program[kOscMode] & 7) != 2) continue;
      program[kKitNumber] = 0;
      program[kKitNumber + 1] = 0;
      record[kTimbre16] = static_cast<uint8_t>(n);
      record[kTimbre16 + 1] = static_cast<uint8_t>(b);
      record[kSequencerFlags] &= ~0x20;
      std::copy(record.begin(), record.end(), stored.begin());
      return true;
    }
  return false;
}

class ShownPage : public editortest::ConnectedEditorOnSimulator, public ::testing::WithParamInterface<Case> {
 protected:
  // The test opens the editor itself, on the image as the connect and the mode left it.
  void SetUp() override {
    if (GetParam().laneKit) {
      bool placed = false;
      sim.WithMemory([&](plimb2sim::SimMemory& m) { placed = PlaceLaneKit(m, GetParam().mode == 4); });
      ASSERT_TRUE(placed);
    }
    ASSERT_NO_FATAL_FAILURE(OpenOnSimulator({.mode = GetParam().mode, .makeEditor = false}));
    loop.RunUntilIdle();
  }
  synthtest::Bytes Image() { return synthtest::Bytes(Model().GetImage(), Model().GetImage() + synthtest::img::kImageSize); }
  // The offsets where the image differs from before, as ranges.
  static std::string Changed(const synthtest::Bytes& before, const synthtest::Bytes& after) {
    std::string out;
    for (size_t i = 0; i < before.size(); ++i) {
      if (before[i] == after[i]) continue;
      size_t j = i;
      while (j < before.size() && before[j] != after[j]) ++j;
      out += std::to_string(i) + "-" + std::to_string(j) + " ";
      i = j;
    }
    return out;
  }
};

TEST_P(ShownPage, ShowingThePageAndReadingItsValuesWritesNothing) {
  const Case& c = GetParam();
  Q52730::ISection* section = Model().GetSoundSection(c.mode);
  ASSERT_NE(section, nullptr);
  // A page that wrote back what the rows read would change these bytes.
  bool readsOtherwise = false;
  for (int32_t id = c.firstId; id < c.firstId + c.ids; ++id)
    readsOtherwise = readsOtherwise || section->GetValue(id) != section->GetStoredValue(id);
  ASSERT_TRUE(readsOtherwise);
  const synthtest::Bytes before = Image();
  sim.ClearTranscript();

  MakeEditor();
  root = AttachView();
  ASSERT_NE(root, nullptr);
  Tick();
  CTabControl* strip = root->GetMainTab(c.mainTab);
  ASSERT_NE(strip, nullptr);
  ASSERT_NE(strip->GetPage(c.page), nullptr);
  strip->SelectTab(c.page, false);
  strip->OnIdle();
  Tick();
  CGsvWindowLayer* shown = strip->GetPage(c.page)->GetPageLayer();
  ASSERT_NE(shown, nullptr);
  if (c.lowerTab >= 0) {
    auto* page = dynamic_cast<CTabPageLayer*>(shown);
    ASSERT_NE(page, nullptr);
    CTabControl* lower = page->GetLowerTabStrip();
    ASSERT_NE(lower, nullptr);
    lower->SelectTab(c.lowerTab, false);
    lower->OnIdle();
    Tick();
    shown = lower->GetPage(c.lowerTab)->GetPageLayer();
  }
  EXPECT_TRUE(shown->IsVisible());
  for (int32_t id = c.firstId; id < c.firstId + c.ids; ++id) {
    section->GetValue(id);
    section->GetValueText(id);
  }
  for (int i = 0; i < 3; ++i) Tick();

  EXPECT_EQ(Changed(before, Image()), "");
  EXPECT_TRUE(SysExSent().empty()) << SysExSent().size() << " messages";
}

INSTANTIATE_TEST_SUITE_P(Pages, ShownPage, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

}  // namespace
