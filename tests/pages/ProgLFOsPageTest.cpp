// The program LFOs page: the graphs follow their LFO's parameters once per tick, a preview's end
// redraws them all, and the OSC2 graphs follow the oscillator mode.
#include <gtest/gtest.h>

#include "controls/graphs/CGsvCtrlLFOGraph.h"
#include "pages/program_combination/ProgLFOsLayer.h"
#include "tests/pages/ProgEditPageFixture.h"

namespace {

using progedittest::kEdit;
using proglfos::kGraphCount;
using proglfos::kGraphs;

class ProgLFOsPage : public progedittest::ProgEditPage {
 protected:
  void SetUp() override {
    ProgEditPage::SetUp();
    if (HasFatalFailure()) return;
    Set(kEdit, 0x0000, 1);
    page = Open<ProgLFOsLayer>(5);
    ASSERT_NE(page, nullptr);
  }
  std::array<int, kGraphCount> Counts() {
    std::array<int, kGraphCount> out{};
    for (int g = 0; g < kGraphCount; ++g) out[static_cast<size_t>(g)] = page->GetGraphUpdateCount(g);
    return out;
  }
  ProgLFOsLayer* page = nullptr;
};

TEST_F(ProgLFOsPage, TheSubPagesAreBuiltFromTheirLayoutsWithEveryIdBound) {
  ExpectSubPagesBound({1057, 1058, 1059, 1060, 1061}, kEdit);
}

TEST_F(ProgLFOsPage, TheGraphTableNamesEachIdOnce) {
  int field = -1;
  EXPECT_EQ(proglfos::GraphOfParam(0x1504, &field), 3);
  EXPECT_EQ(field, 2);
  EXPECT_EQ(proglfos::GraphOfParam(0x0204, &field), 4);
  EXPECT_EQ(field, 1);
  EXPECT_EQ(proglfos::GraphOfParam(0x0403, &field), -1);
}

// Ten changes of one LFO between two ticks bring its graph up to date once, with the last
// values; the other graphs are left alone.
TEST_F(ProgLFOsPage, ABurstOfChangesUpdatesItsGraphOnce) {
  for (int g = 0; g < kGraphCount; ++g) {
    SCOPED_TRACE(g);
    const proglfos::GraphIds& ids = kGraphs[static_cast<size_t>(g)];
    Q52730::ISection* owner = Owner(kEdit, ids.startPhase);
    ASSERT_NE(owner, nullptr);
    // A waveform that has a start phase (waveforms 12 and above have none and take no phase).
    owner->SetValue(ids.waveform, 0);
    Tick();
    const std::array<int, kGraphCount> before = Counts();
    for (int i = 0; i < 10; ++i) owner->SetValue(ids.startPhase, 10 * i);
    Tick();
    const std::array<int, kGraphCount> after = Counts();
    for (int h = 0; h < kGraphCount; ++h)
      EXPECT_EQ(after[static_cast<size_t>(h)], before[static_cast<size_t>(h)] + (h == g ? 1 : 0)) << h;
    const int32_t phase = Get(kEdit, ids.startPhase);
    EXPECT_EQ(page->GetGraph(g)->GetPhaseOffset(), phase * 700 / 360);
    Tick();
    EXPECT_EQ(Counts(), after);
  }
}

TEST_F(ProgLFOsPage, TheGraphFollowsItsWaveform) {
  const int32_t w = OtherValue(kEdit, kGraphs[1].waveform);
  Set(kEdit, kGraphs[1].waveform, w);
  EXPECT_EQ(page->GetGraph(1)->GetWaveform(), w);
}

TEST_F(ProgLFOsPage, APreviewThatEndsRedrawsEveryGraph) {
  const std::array<int, kGraphCount> before = Counts();
  page->OnPreviewStateChanged(&Model(), false);
  Tick();
  for (int g = 0; g < kGraphCount; ++g) EXPECT_EQ(page->GetGraphUpdateCount(g), before[static_cast<size_t>(g)] + 1);
}

TEST_F(ProgLFOsPage, TheOsc2GraphsNeedDoubleMode) {
  for (int32_t mode : {0, 2, 1}) {
    SCOPED_TRACE(mode);
    Set(kEdit, 0x0000, mode);
    EXPECT_EQ(page->GetGraph(2)->IsEnabled(), mode == 1);
    EXPECT_EQ(page->GetGraph(3)->IsEnabled(), mode == 1);
    EXPECT_TRUE(page->GetGraph(0)->IsEnabled());
    EXPECT_TRUE(page->GetGraph(4)->IsEnabled());
  }
}

// The page's control list owns the graphs: closing and reopening the editor frees each once.
TEST_F(ProgLFOsPage, TheEditorClosesAndReopensOverThePage) {
  for (int i = 0; i < 3; ++i) {
    CloseEditor();
    root = AttachView();
    ASSERT_NE(root, nullptr);
    Tick();
    page = Open<ProgLFOsLayer>(5);
    ASSERT_NE(page, nullptr);
    for (int g = 0; g < kGraphCount; ++g) EXPECT_NE(page->GetGraph(g), nullptr) << g;
    Set(kEdit, kGraphs[0].startPhase, 5 * i);
    EXPECT_EQ(page->GetGraph(0)->GetPhaseOffset(), Get(kEdit, kGraphs[0].startPhase) * 700 / 360);
  }
}

}  // namespace
