// The combination and multi play pages in the opened editor over the model synchronised from the
// simulated instrument: the sub-pages from their layouts, the category icons following the
// programs the timbres play, the mixer's edits reaching timbre n, the program clamp, the
// indicators and the boxes' navigation.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "controls/CMMPCtrlFlash.h"
#include "controls/CTabControl.h"
#include "controls/CXBCtrlCatImage.h"
#include "editor/GraphBinders.h"
#include "editor/PageMenuCommands.h"
#include "editor/XEControlContainer.h"
#include "model/NamingHelpers.h"
#include "pages/program_combination/CombiMultiPlayLayer.h"
#include "pages/program_combination/MultiTrackParamTabPage.h"
#include "pages/program_combination/PlaySubPages.h"
#include "tests/pages/CombiMultiPageFixture.h"
#include "toolkit/LayoutTable.h"

namespace {

// Layout ids that name views, not parameters: the icons, the arpeggiator assignment and the
// arpeggio steps, each driven by its binder.
bool IsView(int32_t id) { return id >= 0x12400 && id < 0x12A00; }

struct Case {
  int32_t mode;  // the synthesizer's mode, also the page's section type
  int mainTab;
  int32_t firstBlock;
  int32_t firstIcon;
  std::vector<int> layouts;
};

const Case kCombinationCase = {0, 0, 0x0900, 0x12700, {1072, 1074, 1073, 1034}};
const Case kMultiCase = {4, 1, 0x0800, 0x12710, {1090, 1092, 1091, 1034}};

class CombiMultiPlayPage : public combimultitest::PageFixture<CombiMultiPlayLayer>, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Open(GetParam().mode, GetParam().mainTab, 0, false));
    lower = play->GetLowerTabStrip();
    ASSERT_NE(lower, nullptr);
  }
  CTabPageLayer* Sub(int tab) {
    XETabPage* sub = lower->GetPage(tab);
    return sub ? dynamic_cast<CTabPageLayer*>(sub->GetPageLayer()) : nullptr;
  }
  CXBCtrlCatImage* Icon(int n) {
    return dynamic_cast<CXBCtrlCatImage*>(Sub(0)->FindControl(GetParam().firstIcon + n, 0));
  }
  CCatImageState IconState(int n) {
    CCatImageState state;
    CXBCtrlCatImage* icon = Icon(n);
    EXPECT_TRUE(icon && icon->GetState(&state)) << n;
    return state;
  }
  // The category the program browser shows for the program: a timbre's program value is its
  // bank's list index x 128 + number, the reference of the browser's item.
  int32_t CategoryOf(int32_t program) {
    if (program < 0 || program >= 21 * 128) return CCatImageBinder::kNoCategory;
    const uint8_t ref[2] = {static_cast<uint8_t>(program / 128), static_cast<uint8_t>(program % 128)};
    return CCatImageBinder::FoldCategory(GetStoredSoundCategory(&Model(), 2, ref, nullptr));
  }

  CombiMultiPlayLayer*& play = page;
  CTabControl* lower = nullptr;
};

// A timbre playing a preset program shows the category the browser shows for that program, not
// that of the same number in the next bank. (The simulator's GM and g(1) to g(8) programs share
// each number's category with the next bank; g(9) and g(d) do not.)
TEST_P(CombiMultiPlayPage, AnIconOfAPresetProgramShowsThatProgramsCategory) {
  const int32_t id = GetParam().firstBlock + 0x300;
  struct Bank {
    const char* name;
    int32_t listIndex;
  };
  const Bank banks[] = {{"g(9)", 19}, {"g(d)", 20}};
  for (const Bank& b : banks) {
    SCOPED_TRACE(b.name);
    // A number whose program has a category of its own, other than the next bank's.
    int32_t program = -1;
    for (int32_t n = 0; n < 128 && program < 0; ++n) {
      const int32_t p = b.listIndex * 128 + n;
      if (CategoryOf(p) != CCatImageBinder::kNoCategory && CategoryOf(p) != CategoryOf(p + 128)) program = p;
    }
    ASSERT_GE(program, 0) << "every program of the bank shares its category with the next bank's";
    Set(id, program);
    ASSERT_EQ(Value(id), program);
    EXPECT_EQ(IconState(3).s[CCatImageBinder::kProgram], program);
    EXPECT_EQ(IconState(3).s[CCatImageBinder::kCategory], CategoryOf(program));
  }
}

TEST_P(CombiMultiPlayPage, TheSubPagesAreBuiltFromTheirLayoutsWithEveryIdBound) {
  const std::vector<int>& codes = GetParam().layouts;
  ASSERT_EQ(lower->GetPageCount(), 4);
  for (int t = 0; t < 4; ++t) {
    SCOPED_TRACE(codes[t]);
    CTabPageLayer* page = Sub(t);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetSectionType(), t == 3 ? 11 : GetParam().mode);
    const CLayoutItem* layout = CLayoutTable::GetInstance()->FindLayer(codes[t]);
    ASSERT_NE(layout, nullptr);
    for (int i = 0; i < layout->childCount; ++i) {
      const CLayoutItem& item = layout->children[i];
      if (item.id == -1 || std::string(item.kind) == "text") continue;
      CGsvControl* control = page->FindControl(item.id, 0);
      ASSERT_NE(control, nullptr) << std::hex << item.id;
      if (!IsView(item.id)) {
        EXPECT_NE(page->FindControlBinding(control).section, nullptr) << item.kind << " " << std::hex << item.id;
      }
    }
  }
  EXPECT_EQ(dynamic_cast<CMultiTrackParamTabPageLayer*>(Sub(0)) != nullptr, GetParam().mode == 4);
  EXPECT_TRUE(dynamic_cast<CAutomationTabPageLayer*>(Sub(2)));
  EXPECT_TRUE(dynamic_cast<CSystemRTCTabPageLayer*>(Sub(3)));
  // Sixteen indicators and rows of bound controls, the arpeggiator boxes and the effect box.
  EXPECT_EQ(play->GetIndicators().size(), 16u);
  ASSERT_EQ(play->GetContainers().size(), 19u);
  for (int n = 0; n < 16; ++n)
    for (int item = 0; item < 3; ++item) {
      const int32_t id = play->GetParamId(item, n);
      CGsvControl* control = play->FindControl(id, 0);
      ASSERT_NE(control, nullptr) << n << " " << item;
      EXPECT_EQ(play->FindControlBinding(control).id, id);
    }
}

// Each icon shows the stored category of the program its own timbre plays, and follows a new
// program once the page refreshes it; the binders read their own timbre's block.
TEST_P(CombiMultiPlayPage, EachIconShowsTheCategoryOfItsTimbresProgram) {
  const std::vector<XEGraphBinder*>& binders = Sub(0)->GetGraphBinders(XESynthLayer::kCategoryImageBinders);
  ASSERT_EQ(binders.size(), 16u);
  for (int n = 0; n < 16; ++n) {
    auto* binder = static_cast<CCatImageBinder*>(binders[static_cast<size_t>(n)]);
    EXPECT_EQ(binder->GetParameterBase(), GetParam().firstBlock + 0x100 * n) << n;
    EXPECT_EQ(binder->GetGraph(), Icon(n)) << n;
    // Program, arpeggiator, status, play/mute; the last two timbres one switch more.
    EXPECT_EQ(binder->GetProxies().size(), n >= 14 ? 5u : 4u) << n;
    const int32_t program = Value(GetParam().firstBlock + 0x100 * n);
    const CCatImageState state = IconState(n);
    EXPECT_EQ(state.s[CCatImageBinder::kProgram], program) << n;
    EXPECT_EQ(state.s[CCatImageBinder::kCategory], CategoryOf(program)) << n;
    // The multi's status Off, INT, BTH, EXT, EX2 on the combination's Off, INT, EXT, EX2.
    const int32_t status = Value(GetParam().firstBlock + 0x100 * n + 3);
    EXPECT_EQ(state.s[CCatImageBinder::kStatus], GetParam().mode == 4 && status > 1 ? status - 1 : status) << n;
  }

  // Timbre 3 takes a program of another category; no other icon changes.
  const int32_t id = GetParam().firstBlock + 0x300;
  const int32_t before = Value(id);
  int32_t other = -1;
  for (int32_t p = 0; p < 22 * 128 && other < 0; ++p)
    if (CategoryOf(p) != CategoryOf(before) && CategoryOf(p) != CCatImageBinder::kNoCategory) other = p;
  ASSERT_GE(other, 0) << "the simulator's programs all share one category";
  const CCatImageState neighbour = IconState(4);
  Set(id, other);
  ASSERT_EQ(Value(id), other);
  EXPECT_EQ(IconState(3).s[CCatImageBinder::kProgram], other);
  EXPECT_EQ(IconState(3).s[CCatImageBinder::kCategory], CategoryOf(other));
  EXPECT_EQ(IconState(4).s[CCatImageBinder::kProgram], neighbour.s[CCatImageBinder::kProgram]);

  // Status INT, and in the multi BTH, show the same picture; a refresh of the visible status
  // menu alone (tag 0) leaves the icon as it is.
  const int32_t status = id + 3;
  Set(id + 0x21, 0);  // played: a muted timbre shows the mute picture whatever its status
  Set(status, 1);
  const int frameInt = CXBCtrlCatImage::FrameFor(IconState(3), Icon(3)->GetId() & 0xF);
  EXPECT_EQ(frameInt, CategoryOf(other) == 11 ? 14 : CategoryOf(other));
  if (GetParam().mode == 4) {
    Set(status, 2);
    EXPECT_EQ(CXBCtrlCatImage::FrameFor(IconState(3), Icon(3)->GetId() & 0xF), frameInt);
  }
  CGsvControl* menu = Sub(0)->FindControl(status, 0);
  ASSERT_NE(menu, nullptr);
  // Unsent and unannounced: only the menu is refreshed.
  Sub(0)->GetSection(GetParam().mode, status)->SetValueEx(status, 0, 0, 0);
  Sub(0)->RefreshControl(menu, true);
  EXPECT_EQ(IconState(3).s[CCatImageBinder::kStatus], 1);
}

// Only the last two timbres' icons show the pad-sampler and step-sequencer switches.
TEST_P(CombiMultiPlayPage, OnlyTheLastTwoIconsFollowThePadSamplerAndStepSeqSwitches) {
  const bool multi = GetParam().mode == 4;
  const int32_t stepSeq = multi ? 0x000B : 0x010E, padSampler = multi ? 0x000C : 0x010F;
  for (int32_t value : {0, 1}) {
    Set(stepSeq, value);
    Set(padSampler, value);
    EXPECT_EQ(IconState(15).s[CCatImageBinder::kExtraA], value);
    EXPECT_EQ(IconState(14).s[CCatImageBinder::kExtraB], value);
    for (int n = 0; n < 14; ++n) {
      EXPECT_EQ(IconState(n).s[CCatImageBinder::kExtraA], 0) << n;
      EXPECT_EQ(IconState(n).s[CCatImageBinder::kExtraB], 0) << n;
    }
  }
}

// The mixer edits reach timbre or track n, each once, as one message to the instrument.
TEST_P(CombiMultiPlayPage, MixerEditsReachTimbreN) {
  CTabPageLayer* mixer = Sub(0);
  for (int n = 0; n < 16; ++n) {
    for (int32_t offset : {0x01, 0x02}) {
      const int32_t id = GetParam().firstBlock + 0x100 * n + offset;
      SCOPED_TRACE(std::to_string(n) + " " + std::to_string(offset));
      CGsvControl* bar = mixer->FindControl(id, 0);
      ASSERT_NE(bar, nullptr);
      const int32_t value = Value(id) == 40 ? 41 : 40;
      const int32_t neighbour = n > 0 ? Value(id - 0x100) : -1;
      sim.ClearTranscript();
      mixer->OnControlValueChanged(bar, value);
      Tick();
      EXPECT_EQ(Value(id), value);
      if (n > 0) {
        EXPECT_EQ(Value(id - 0x100), neighbour);
      }
      EXPECT_TRUE(synthtest::Eventually([this] { return !SysExSent().empty(); }));
      EXPECT_EQ(SysExSent().size(), 1u);
      EXPECT_EQ(bar->GetValue(), value);
    }
  }
}

// A timbre with the external Status takes programs 0-127 only; effect types of 128 and more
// stay, whatever the value at their id + 3.
TEST_P(CombiMultiPlayPage, TheProgramClampHoldsExternalTimbresOnly) {
  const bool multi = GetParam().mode == 4;
  const int32_t externalStatus = multi ? 4 : 3;
  const int32_t timbre3 = GetParam().firstBlock + 0x300;
  Set(timbre3 + 3, externalStatus);
  ASSERT_EQ(Value(timbre3 + 3), externalStatus);
  Set(timbre3, 130);
  EXPECT_EQ(Value(timbre3), 127);

  // The last timbre while the step sequencer plays it.
  const int32_t last = GetParam().firstBlock + 0xF00;
  const int32_t stepSeq = multi ? 0x000B : 0x010E;
  Set(stepSeq, 0);
  Set(last + 3, externalStatus);
  Set(last, 130);
  EXPECT_EQ(Value(last), 130);

  // Insert effect 1 with a double-size type while insert effect 4's type is the Status value.
  const int32_t ifx1 = multi ? 0x1800 : 0x1900;
  Set(ifx1 + 3, externalStatus);
  ASSERT_EQ(Value(ifx1 + 3), externalStatus);
  Set(ifx1, 130);
  EXPECT_EQ(Value(ifx1), 130);
  // The arpeggiator A pattern with a Gate of the Status value.
  const int32_t arp = multi ? 0x0200 : 0x0300;
  Set(arp + 3, externalStatus);
  ASSERT_EQ(Value(arp + 3), externalStatus);
  Set(arp, 200);
  EXPECT_EQ(Value(arp), 200);
}

TEST_P(CombiMultiPlayPage, AnIndicatorSelectsItsTimbreAndInTheMultiTheCurrentTrack) {
  const bool multi = GetParam().mode == 4;
  const int32_t before = multi ? Value(0x2300) : -1;
  sim.ClearTranscript();
  CMMPCtrlFlash* indicator = play->GetIndicators()[11];
  play->OnControlClicked(indicator, 0, 0, 0);
  Tick();
  EXPECT_EQ(play->GetHighlightedContainer(), 11);
  if (multi) {
    EXPECT_EQ(Value(0x2300), 11);
    EXPECT_TRUE(synthtest::Eventually([this] { return !SysExSent().empty(); }));
    // Changed from elsewhere, the frame follows.
    Set(0x2300, before == 4 ? 5 : 4);
    EXPECT_EQ(play->GetHighlightedContainer(), before == 4 ? 5 : 4);
    EXPECT_TRUE(play->GetContainers()[0]->highlightable);
  } else {
    EXPECT_TRUE(SysExSent().empty());
    EXPECT_FALSE(play->GetContainers()[0]->highlightable);
  }
}

// Note-ons flash the indicators of the timbres on their channel; in combination mode also those
// that follow the global channel.
TEST_P(CombiMultiPlayPage, ANoteOnFlashesTheTimbresOnItsChannel) {
  const bool multi = GetParam().mode == 4;
  ASSERT_TRUE(play->IsVisible());
  for (int n = 0; n < 16; ++n) Set(GetParam().firstBlock + 0x100 * n + 4, n == 3 || n == 9 ? 2 : n == 5 ? 16 : 7);
  std::set<int> expected = {3, 9};
  if (!multi) expected.insert(5);
  for (CMMPCtrlFlash* indicator : play->GetIndicators()) indicator->SetValue(0, false);
  play->ReceiveMIDI(0x92, 60, 100);
  std::set<int> lit;
  for (size_t i = 0; i < play->GetIndicators().size(); ++i)
    if (play->GetIndicators()[i]->GetValue() > 0) lit.insert(static_cast<int>(i));
  EXPECT_EQ(lit, expected);
  // A note-off, or a hidden page, flashes nothing.
  for (CMMPCtrlFlash* indicator : play->GetIndicators()) indicator->SetValue(0, false);
  play->ReceiveMIDI(0x82, 60, 0);
  play->Hide(false);
  play->ReceiveMIDI(0x92, 60, 100);
  for (CMMPCtrlFlash* indicator : play->GetIndicators()) EXPECT_EQ(indicator->GetValue(), 0);
}

TEST_P(CombiMultiPlayPage, AClickOnTheEffectBoxOpensTheEffectPages) {
  const XEControlContainer* fx = play->GetContainers()[18];
  ASSERT_EQ(fx->id, 2);
  play->OnLButtonDown(nullptr, fx->rect.left + 20, fx->rect.top + 90, 0);
  Tick();
  const int mainTab = GetParam().mainTab;
  EXPECT_EQ(Model().GetMode(), GetParam().mode == 4 ? 4 : 1);
  EXPECT_EQ(root->GetMainTab(mainTab)->GetCurrentIndex(), 7);
}

TEST_P(CombiMultiPlayPage, ThePageMenuOffersTheWriteCopyFileAndTransferEntries) {
  const auto labels = [this] {
    std::vector<const CPageMenuCommand*> entries;
    play->GetPageMenuEntries(&entries);
    std::vector<std::string> out;
    for (const CPageMenuCommand* e : entries) out.push_back(e ? e->label : "(null)");
    return out;
  };
  const bool multi = GetParam().mode == 4;
  std::vector<std::string> head;
  if (multi) {
    head = {"Write SEQ...", "Separator", "GM Initialize...", "Copy From Song...", "Copy From Combination...",
            "Copy From Program...", "Delete Song..."};
  } else {
    const int32_t bank = Model().GetCurrentBankIndex().bank;
    head = {bank >= 3 && bank <= 6 ? "Write/Initialize Combination..." : "Write Combination...", "Separator",
            "Copy From Program..."};
  }
  std::vector<std::string> tail = {"Separator", "Load...", "Save...", "Separator", "Import...", "Export...",
                                   "Separator", "Receive All...", "Transmit All..."};
  if (multi)
    tail.insert(tail.end(), {"Receive All SEQ...", "Transmit All SEQ...", "Receive 1 SEQ...", "Transmit 1 SEQ..."});
  else
    tail.insert(tail.end(), {"Receive All Combi...", "Transmit All Combi...", "Receive Current Combi Bank...",
                             "Transmit Current Combi Bank...", "Receive Current Combi...",
                             "Transmit Current Combi..."});
  std::vector<std::string> expected = head;
  expected.insert(expected.end(), tail.begin(), tail.end());
  EXPECT_EQ(labels(), expected);
  lower->SelectTab(1, false);
  expected = head;
  expected.push_back("Copy Arpeggiator...");
  expected.insert(expected.end(), tail.begin(), tail.end());
  EXPECT_EQ(labels(), expected);
}


}  // namespace

namespace {

// The multi page's track containers belong to the groups of their columns; showing a group
// shows its containers and their indicators and hides the other group's.
TEST_P(CombiMultiPlayPage, AGroupShowsItsContainersAndHidesTheOthers) {
  const std::vector<XEControlContainer*>& boxes = play->GetContainers();
  const std::vector<CMMPCtrlFlash*>& indicators = play->GetIndicators();
  ASSERT_EQ(indicators.size(), 16u);
  const bool multi = GetParam().mode == 4;
  EXPECT_EQ(play->HasTwoGroups(), multi);
  for (int group : {1, 0}) {
    play->ShowTimbreGroup(group);
    EXPECT_EQ(play->GetTimbreGroup(), group);
    for (int n = 0; n < 16; ++n) {
      // The combination page fills no group: its timbres stay as they are.
      const bool shown = !multi || n / 8 == group;
      EXPECT_EQ(boxes[static_cast<size_t>(n)]->visible, shown) << group << " " << n;
      EXPECT_EQ(indicators[static_cast<size_t>(n)]->IsVisible(), shown) << group << " " << n;
    }
  }
  // The effect box is in no group.
  EXPECT_TRUE(boxes[18]->visible);
}

}  // namespace

namespace {

INSTANTIATE_TEST_SUITE_P(Sections, CombiMultiPlayPage, ::testing::Values(kCombinationCase, kMultiCase),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return info.param.mode == 4 ? "Multi" : "Combination";
                         });

}  // namespace
