// The program play page in the opened editor over the model synchronised from the simulated
// instrument: its sub-pages built from their layouts and bound, automation reaching the host,
// the system real-time controls, the page menu, and pixels held by shown layers only.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "controls/CTabControl.h"
#include "editor/PageMenuCommands.h"
#include "pages/program_combination/LayoutSubPages.h"
#include "pages/program_combination/PlaySubPages.h"
#include "pages/program_combination/ProgPlayLayer.h"
#include "tests/pages/PageShot.h"
#include "tests/pages/ProgPlayFixture.h"
#include "toolkit/GsvWindow.h"
#include "toolkit/LayoutTable.h"

namespace {

using pagetest::kNotParameters;
using pagetest::ProgPlayPage;

TEST_F(ProgPlayPage, TheSubPagesAreBuiltFromTheirLayoutsWithEveryIdBound) {
  const struct {
    int code;
    int32_t sectionType;
  } tabs[] = {{1036, 2}, {1037, 2}, {1034, 11}};
  ASSERT_EQ(lower->GetPageCount(), 3);
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(tabs[t].code);
    CTabPageLayer* page = Sub(t);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetSectionType(), tabs[t].sectionType);
    const CLayoutItem* layout = CLayoutTable::GetInstance()->FindLayer(tabs[t].code);
    ASSERT_NE(layout, nullptr);
    EXPECT_GE(page->GetControlCount(), layout->childCount);
    for (int i = 0; i < layout->childCount; ++i) {
      const CLayoutItem& item = layout->children[i];
      if (item.id == -1 || std::string(item.kind) == "text" || kNotParameters.count(item.id)) continue;
      CGsvControl* control = page->FindControl(item.id, 0);
      ASSERT_NE(control, nullptr) << std::hex << item.id;
      EXPECT_NE(page->FindControlBinding(control).section, nullptr) << item.kind << " " << std::hex << item.id;
    }
  }
  EXPECT_TRUE(dynamic_cast<CProgPlayMixerTabPageLayer*>(Sub(0)));
  EXPECT_TRUE(dynamic_cast<CAutomationTabPageLayer*>(Sub(1)));
  EXPECT_TRUE(dynamic_cast<CSystemRTCTabPageLayer*>(Sub(2)));
}

// An automation knob writes with the source the host hears of: one message to the instrument
// and one automation report; the mixer's level knob is an ordinary edit.
TEST_F(ProgPlayPage, AnAutomationKnobIsReportedToTheHostAndSentOnce) {
  synthtest::RecordingSink sink;
  ASSERT_TRUE(Model().AddSink(&sink));
  ShowTab(1);
  CTabPageLayer* automation = Sub(1);
  CGsvControl* cutoff = automation->FindControl(0x8000, 0);
  ASSERT_NE(cutoff, nullptr);
  automation->OnControlValueChanged(cutoff, 100);
  Tick();
  EXPECT_EQ(Model().GetRTCSection()->GetValue(0x8000), 100);
  EXPECT_TRUE(synthtest::Eventually([this] { return !synthtest::FromEditor(sim).empty(); }));
  EXPECT_EQ(synthtest::FromEditor(sim).size(), 1u);
  ASSERT_EQ(sink.Of("automation").size(), 1u);

  sim.ClearTranscript();
  sink.calls.clear();
  ShowTab(0);
  CTabPageLayer* mixer = Sub(0);
  CGsvControl* level = mixer->FindControl(0x010C, 0);
  ASSERT_NE(level, nullptr);
  mixer->OnControlValueChanged(level, 90);
  Tick();
  EXPECT_EQ(Model().GetSoundSection(2)->GetValue(0x010C), 90);
  EXPECT_EQ(synthtest::FromEditor(sim).size(), 1u);
  EXPECT_TRUE(sink.Of("automation").empty());
  Model().RemoveSink(&sink);
}

// The eight automation ids 0x8000 to 0x8007 reach the real-time-control values from the program
// play section and from the system real-time-control section alike, so a knob turned on the
// automation page shows on the system page's knob of the same id, and each turn is reported to
// the host.
TEST_F(ProgPlayPage, TheAutomationIdsReachTheRealTimeControlsFromEverySection) {
  Q52730::ISection* rtc = Model().GetRTCSection();
  ASSERT_NE(rtc, nullptr);
  for (int32_t id = 0x8000; id <= 0x8007; ++id) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Sub(1)->GetSection(2, id), rtc);
    // The system section answers them from the same values.
    Q52730::ISection* viaSystem = Sub(2)->GetSection(11, id);
    ASSERT_NE(viaSystem, nullptr);
    CParamRow row;
    EXPECT_TRUE(viaSystem->GetParamInfo(id, row));
    EXPECT_EQ(viaSystem->GetValue(id), rtc->GetValue(id));
  }
  synthtest::RecordingSink sink;
  ASSERT_TRUE(Model().AddSink(&sink));
  ShowTab(1);
  // Resonance and Release are on both pages.
  for (int32_t id : {0x8001, 0x8003}) {
    SCOPED_TRACE(id);
    CGsvControl* knob = Sub(1)->FindControl(id, 0);
    ASSERT_NE(knob, nullptr);
    const int32_t value = rtc->GetValue(id) == 90 ? 91 : 90;
    Sub(1)->OnControlValueChanged(knob, value);
    Tick();
    EXPECT_EQ(rtc->GetValue(id), value);
    CGsvControl* other = Sub(2)->FindControl(id, 0);
    ASSERT_NE(other, nullptr);
    ShowTab(2);
    EXPECT_EQ(other->GetValue(), value);
    ShowTab(1);
  }
  EXPECT_EQ(sink.Of("automation").size(), 2u);
  Model().RemoveSink(&sink);
}

// The first showing makes the five selectors; later ones ask the instrument, and only while one
// is connected.
TEST_F(ProgPlayPage, TheSystemTabMakesItsSelectorsThenAsksWhileConnected) {
  CTabPageLayer* rtc = Sub(2);
  ShowTab(2);
  for (uint32_t id = 0xB0000009u; id <= 0xB000000Du; ++id) {
    CGsvControl* selector = rtc->FindControl(static_cast<int32_t>(id), 0);
    ASSERT_NE(selector, nullptr) << std::hex << id;
    EXPECT_NE(rtc->FindControlBinding(selector).section, nullptr);
    EXPECT_EQ(selector->GetRect().Width(), 86);
  }
  EXPECT_TRUE(SysExSent().empty());
  Tick();  // the root's refresh shows the shown page again: no request
  EXPECT_TRUE(SysExSent().empty());
  ShowTab(0);
  ShowTab(2);
  const std::vector<synthtest::Bytes> sent = SysExSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][6], 0x72);
  EXPECT_EQ(sent[0][7], 0x1C);

  Model().Disconnect();
  Tick();
  sim.ClearTranscript();
  ShowTab(0);
  ShowTab(2);
  EXPECT_TRUE(synthtest::FromEditor(sim).empty());
}

TEST_F(ProgPlayPage, ThePageMenuOffersTheWriteCopyFileAndTransferEntries) {
  const auto labels = [this] {
    std::vector<const CPageMenuCommand*> entries;
    play->GetPageMenuEntries(&entries);
    std::vector<std::string> out;
    for (const CPageMenuCommand* e : entries) out.push_back(e ? e->label : "(null)");
    return out;
  };
  const std::vector<std::string> tail = {"Separator",          "Load...",
                                         "Save...",            "Separator",
                                         "Import...",          "Export...",
                                         "Separator",          "Receive All...",
                                         "Transmit All...",    "Receive All Prog...",
                                         "Transmit All Prog...", "Receive Current Prog Bank...",
                                         "Transmit Current Prog Bank...", "Receive Current Prog...",
                                         "Transmit Current Prog..."};
  std::vector<std::string> expected = {"Write Program...", "Copy Oscillator...", "Swap Oscillator...",
                                       "Copy Arpeggiator..."};
  expected.insert(expected.end(), tail.begin(), tail.end());
  EXPECT_EQ(labels(), expected);
  // Without the mixer's arpeggiator on screen, no arpeggiator copy.
  ShowTab(1);
  expected.erase(expected.begin() + 3);
  EXPECT_EQ(labels(), expected);
}

// Only a layer that can be seen holds an offscreen: of the program pages, the play page and its
// current sub-page.
TEST_F(ProgPlayPage, OnlyShownLayersHoldPixels) {
  CGsvWindow* window = root->GetWindow();
  ASSERT_NE(window, nullptr);
  int shown = 0;
  for (int i = 0; i < window->GetLayerCount(); ++i) {
    CGsvWindowLayer* layer = window->GetLayer(i);
    EXPECT_EQ(layer->GetOffscreen() != nullptr, layer->IsVisible()) << i;
    shown += layer->IsVisible() ? 1 : 0;
  }
  EXPECT_GE(window->GetLayerCount(), 30);
  EXPECT_LE(shown, 3);  // the root, the play page, its mixer
  EXPECT_TRUE(play->IsVisible());
  EXPECT_TRUE(Sub(0)->IsVisible());
  EXPECT_EQ(Sub(1)->GetOffscreen(), nullptr);
  ShowTab(1);
  EXPECT_EQ(Sub(0)->GetOffscreen(), nullptr);
  EXPECT_NE(Sub(1)->GetOffscreen(), nullptr);
}

// A shot of the play page with each sub-page, for the contact sheet; a hidden sub-page gives none.
TEST_F(ProgPlayPage, EachSubPageLeavesAShot) {
  const char* names[] = {"prog-play-mixer", "prog-play-automation", "prog-play-system"};
  std::string error;
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(names[t]);
    ShowTab(t);
    EXPECT_TRUE(pagetest::WritePageShot(view, *play, names[t], &error)) << error;
  }
  EXPECT_FALSE(pagetest::WritePageShot(view, *Sub(0), "hidden", &error));
  EXPECT_FALSE(pagetest::WritePageShot(view, *play, "../outside", &error));
}

// The mend: without its tab image an edit page makes no strip and no sub-pages, and says so.
TEST_F(ProgPlayPage, AMissingTabImageBuildsNoSubPages) {
  EditTabPageLayerBase page(&Model(), 2);
  ASSERT_TRUE(page.Create(0, 0, 100, 100, nullptr));
  EXPECT_FALSE(BuildLayoutSubPages(page, "No_Such_Tab_Image", {{1036, 2, MakePlainSubPage}}));
  EXPECT_EQ(page.GetLowerTabStrip(), nullptr);
  EXPECT_EQ(page.GetControlCount(), 0);
}

}  // namespace
