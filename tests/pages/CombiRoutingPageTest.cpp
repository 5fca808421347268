// The timbre routing sub-page of the combination and multi insert-effect pages in the opened
// editor over the simulated instrument: the columns from its layout, edits reaching timbre or
// track n alone, the drum-kit choice of "Bus Select", the routing diagram following the values
// through its binder, and a control never bound to the diagram's or another view's id.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controls/XEDropdownList.h"
#include "controls/factory/XEControlCreater.h"
#include "controls/graphs/CXBCtrlFxRoutingGraph.h"
#include "editor/GraphBinders.h"
#include "link/SysExMessages.h"
#include "model/ImageLayout.h"
#include "model/parts/PartTables.h"
#include "pages/program_combination/CombiMultiLayerBase.h"
#include "pages/program_combination/CombiRoutingGraphLists.h"
#include "pages/program_combination/CombiTrackRoutingPage.h"
#include "pages/program_combination/ProgBasicDrumTrack.h"
#include "tests/pages/CombiMultiPageFixture.h"
#include "tests/pages/PageShot.h"
#include "toolkit/GsvHeadlessView.h"
#include "toolkit/GsvPopupMenu.h"
#include "toolkit/GsvErrorLog.h"
#include "toolkit/LayoutTable.h"

namespace {

constexpr int kInsertFXPage = 6;

struct Case {
  int32_t mode;
  int mainTab;
  int32_t firstBlock;
  int layout;
  int32_t recordOffset, recordSize;  // the current combination's or multi's record in the image
  int32_t diagramId;
  const char* shot;
};

const Case kCombination = {0, 0, 0x0900, 1086, Q52730::image::kCurrentCombinationOffset,
                            Q52730::image::kCombinationSize, 0x14831, "combi-routing"};
const Case kMulti = {4, 1, 0x0800, 1104, Q52730::image::kCurrentMultiOffset, Q52730::image::kMultiSize,
                      0x14832, "multi-routing"};

class RoutingPage : public combimultitest::PageFixture<CombiMultiLayerBase>, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Open(GetParam().mode, GetParam().mainTab, kInsertFXPage, true));
    CTabControl* lower = page->GetLowerTabStrip();
    ASSERT_NE(lower, nullptr);
    ASSERT_GE(lower->GetPageCount(), 1);
    lower->SelectTab(0, false);
    lower->OnIdle();
    Tick();
    routing = dynamic_cast<CCombiTrackRoutingPageLayer*>(lower->GetPage(0)->GetPageLayer());
    ASSERT_NE(routing, nullptr);
    ASSERT_TRUE(routing->IsVisible());
  }
  int32_t Id(int n, int32_t param) const { return GetParam().firstBlock + 0x100 * n + param; }
  synthtest::Bytes Record() {
    return synthtest::Bytes(Model().GetImage() + GetParam().recordOffset,
                            Model().GetImage() + GetParam().recordOffset + GetParam().recordSize);
  }
  XEDropdownList* BusSelect(int n) {
    return dynamic_cast<XEDropdownList*>(routing->FindControl(Id(n, CCombiTrackRoutingPageLayer::kBusSelect), 0));
  }
  // A program index of the model that plays drums (drums true) or does not.
  int32_t ProgramIndex(bool drums) {
    CParamRow row;
    EXPECT_TRUE(page->GetParamInfo(row, GetParam().mode, Id(0, parts::kProgram)));
    for (int32_t index = row.minimum; index <= row.maximum; ++index)
      if (IsDrumProgramIndex(&Model(), index) == drums) return index;
    ADD_FAILURE() << "no " << (drums ? "drum" : "other") << " program";
    return row.minimum;
  }

  CGsvPoint Centre(CGsvControl* control) {
    const CGsvRect& r = control->GetRect();
    CGsvPoint p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    EXPECT_TRUE(routing->ClientToScreen(p));
    EXPECT_TRUE(view.ScreenToView(p));
    return p;
  }
  void Click(CGsvPoint p) {
    view.Press(CGsvHeadlessView::kLeftButton, p.x, p.y);
    view.Release(CGsvHeadlessView::kLeftButton, p.x, p.y);
  }
  bool ReadOnly(int32_t id) {
    CParamRow row;
    return !page->GetParamInfo(row, GetParam().mode, id) || (row.flags & kFlagReadOnly) != 0;
  }
  // Timbre n plays a drum program whose kit uses all five insert-effect groups, and its bus is the
  // drum kit's: every "DKit IFX Patch" row of the timbre takes a value.
  void PlayDrumsThroughTheKit(int n) {
    CParamRow row;
    ASSERT_TRUE(page->GetParamInfo(row, GetParam().mode, Id(n, parts::kProgram)));
    for (int32_t index = row.minimum; index <= row.maximum; ++index) {
      if (!IsDrumProgramIndex(&Model(), index)) continue;
      page->SetParamValue(GetParam().mode, Id(n, parts::kProgram), index);
      page->SetParamValue(GetParam().mode, Id(n, CCombiTrackRoutingPageLayer::kBusSelect), 0);
      bool all = true;
      for (int k = 0; k < 5; ++k) all = all && !ReadOnly(Id(n, 0x2F + k));
      if (!all) continue;
      Tick();
      Tick();
      return;
    }
    FAIL() << "no drum program uses all five groups";
  }

  CCombiTrackRoutingPageLayer* routing = nullptr;
};

TEST_P(RoutingPage, TheRoutingTabIsBuiltFromItsLayoutInThePagesSection) {
  EXPECT_EQ(routing->GetSectionType(), GetParam().mode);
  const CLayoutItem* layout = CLayoutTable::GetInstance()->FindLayer(GetParam().layout);
  ASSERT_NE(layout, nullptr);
  int bound = 0;
  for (int i = 0; i < layout->childCount; ++i) {
    const CLayoutItem& item = layout->children[i];
    if (item.id == -1 || std::string(item.kind) == "text") continue;
    CGsvControl* control = routing->FindControl(item.id, 0);
    ASSERT_NE(control, nullptr) << std::hex << item.id;
    const XESynthLayer::Binding binding = routing->FindControlBinding(control);
    EXPECT_NE(binding.section, nullptr) << std::hex << item.id;
    EXPECT_EQ(binding.id, item.id);
    ++bound;
  }
  EXPECT_EQ(bound, 16 * 9);
  for (int n = 0; n < 16; ++n) EXPECT_EQ(routing->GetTimbreBlock(n), Id(n, 0));
  EXPECT_EQ(routing->GetTimbreBlock(16), -1);
  EXPECT_EQ(routing->GetTimbreBlock(-1), -1);
}

// Each routing row of timbre or track 1, 8 and 16: the one parameter message with the value, and
// in the memory image only that timbre's bytes change.
TEST_P(RoutingPage, EditsReachTimbreNAloneWithTheExactMessage) {
  enum How { kChoose, kType };
  // The buses send "Off" (their last choice) as their kind's own code. The sends take a value
  // only while the timbre's bus is not an insert effect ("L/R" here), the drum kit's patches only
  // while a drum program plays through the kit's own bus.
  enum Setup { kAsItIs, kBusToLR, kDrumKit };
  constexpr int32_t kNoCode = -1;
  const struct {
    int32_t param;
    How how;
    int32_t offCode = kNoCode;
    Setup setup = kAsItIs;
  } rows[] = {{0x2B, kChoose, 13},         {0x2C, kChoose},           {0x2D, kType, kNoCode, kBusToLR},
              {0x2E, kType, kNoCode, kBusToLR}, {0x2F, kChoose, 12, kDrumKit}, {0x30, kChoose, 12, kDrumKit},
              {0x31, kChoose, 12, kDrumKit}, {0x32, kChoose, 12, kDrumKit}, {0x33, kChoose, 12, kDrumKit}};
  for (const auto& row : rows) {
    for (int n : {0, 7, 15}) {
      const int32_t id = Id(n, row.param);
      SCOPED_TRACE("timbre " + std::to_string(n) + " parameter " + std::to_string(row.param));
      if (row.setup == kBusToLR) Set(Id(n, CCombiTrackRoutingPageLayer::kBusSelect), 1);
      if (row.setup == kDrumKit) ASSERT_NO_FATAL_FAILURE(PlayDrumsThroughTheKit(n));
      CGsvControl* control = routing->FindControl(id, 0);
      ASSERT_NE(control, nullptr);
      ASSERT_TRUE(control->IsVisible());
      ASSERT_TRUE(control->IsEnabled());
      CParamRow info;
      ASSERT_TRUE(page->GetParamInfo(info, GetParam().mode, id));
      const int32_t before = Value(id);
      const int32_t target = before == info.maximum ? info.maximum - 1 : info.maximum;
      const int32_t raw = target == info.maximum && row.offCode != kNoCode ? row.offCode : target;
      const synthtest::Bytes recordBefore = Record();
      sim.ClearTranscript();
      if (row.how == kChoose) {
        // A click opens the list's menu; the script chooses the target's item.
        gsv::PopupMenuScript script;
        script.Choose(target - info.minimum);
        Click(Centre(control));
        ASSERT_EQ(script.calls().size(), 1u);
        EXPECT_EQ(script.calls()[0].items.size(), static_cast<size_t>(info.maximum - info.minimum + 1));
      } else {
        routing->OnControlTextEntered(control, std::to_string(target).c_str());
      }
      Tick();
      EXPECT_EQ(Value(id), target);
      ASSERT_TRUE(synthtest::Eventually([this] { return !SysExSent().empty(); }));
      const std::vector<synthtest::Bytes> sent = SysExSent();
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0], sysex::BuildParameterChange(0, static_cast<uint8_t>(GetParam().mode),
                                                      static_cast<uint16_t>(id), static_cast<uint32_t>(raw)));
      const synthtest::Bytes recordAfter = Record();
      int changed = 0;
      for (size_t b = 0; b < recordAfter.size(); ++b) {
        if (recordAfter[b] == recordBefore[b]) continue;
        ++changed;
        EXPECT_GE(static_cast<int32_t>(b), parts::PartOffset(n)) << b;
        EXPECT_LT(static_cast<int32_t>(b), parts::PartOffset(n) + parts::kPartSize) << b;
      }
      EXPECT_GT(changed, 0);
    }
  }
}

// A value the instrument changes shows in timbre n's column after the next tick.
TEST_P(RoutingPage, AValueChangedOnTheInstrumentShowsOnTheNextTick) {
  for (int n : {0, 7, 15}) {
    SCOPED_TRACE(n);
    const int32_t id = Id(n, 0x2C);  // "FX Ctrl Bus": Off, FC1, FC2
    Set(Id(n, CCombiTrackRoutingPageLayer::kBusSelect), 1);
    const int32_t value = Value(id) == 2 ? 1 : 2;
    sim.SendMessage(sysex::BuildParameterChange(0, static_cast<uint8_t>(GetParam().mode), static_cast<uint16_t>(id),
                                                static_cast<uint32_t>(value)));
    ASSERT_TRUE(synthtest::Eventually([&] {
      loop.RunUntilIdle();
      return Value(id) == value;
    }));
    Tick();
    auto* list = dynamic_cast<XEDropdownList*>(routing->FindControl(id, 0));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetValue(), value);
    EXPECT_EQ(list->ShownText(), value == 1 ? "FC1" : "FC2");
  }
}

// "Bus Select" offers its first choice (the drum kit's routing) only for a timbre playing a drum
// program; a program change made elsewhere reaches the list when its value-changed event does.
TEST_P(RoutingPage, BusSelectOffersTheDrumKitChoiceOnlyWhileTheTimbrePlaysDrums) {
  const int32_t drums = ProgramIndex(true), other = ProgramIndex(false);
  for (int n : {0, 7, 15}) {
    SCOPED_TRACE(n);
    XEDropdownList* list = BusSelect(n);
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->GetItemCount(), 1);
    // The list holds the page's own flag of the timbre.
    EXPECT_EQ(list->GetEnableFlags(), &routing->GetDrumFlags()[static_cast<size_t>(n)]);
    EXPECT_EQ(list->GetEnableCount(), 1);
    Set(Id(n, parts::kProgram), drums);
    EXPECT_EQ(routing->GetDrumFlags()[static_cast<size_t>(n)], 1);
    EXPECT_TRUE(list->IsItemEnabled(0));
    Set(Id(n, parts::kProgram), other);
    EXPECT_EQ(routing->GetDrumFlags()[static_cast<size_t>(n)], 0);
    EXPECT_FALSE(list->IsItemEnabled(0));
    EXPECT_TRUE(list->IsItemEnabled(1));
    // The neighbour keeps its own flag.
    const int m = n == 15 ? 14 : n + 1;
    EXPECT_EQ(routing->GetDrumFlags()[static_cast<size_t>(m)],
              IsDrumProgramIndex(&Model(), Value(Id(m, parts::kProgram))) ? 1 : 0);
    Set(Id(n, parts::kProgram), drums);
    EXPECT_TRUE(list->IsItemEnabled(0));
  }
}

// Until the page is drawn its lists have no enable flags and offer every choice; the first draw
// hands each list its timbre's flag, once.
TEST_P(RoutingPage, BeforeItsFirstDrawThePageOffersEveryChoice) {
  Set(Id(4, parts::kProgram), ProgramIndex(false));
  std::unique_ptr<CTabPageLayer> fresh(MakeCombiTrackRoutingPage(&Model()));
  fresh->SetSectionType(GetParam().mode);
  ASSERT_TRUE(fresh->CreateFromLayout(CLayoutTable::GetInstance()->FindLayer(GetParam().layout), page->GetWindow(), ""));
  auto* layer = dynamic_cast<CCombiTrackRoutingPageLayer*>(fresh.get());
  ASSERT_NE(layer, nullptr);
  auto list = [&](int n) {
    return dynamic_cast<XEDropdownList*>(layer->FindControl(Id(n, CCombiTrackRoutingPageLayer::kBusSelect), 0));
  };
  for (int n = 0; n < 16; ++n) {
    ASSERT_NE(list(n), nullptr);
    EXPECT_EQ(list(n)->GetEnableFlags(), nullptr) << n;
    EXPECT_TRUE(list(n)->IsItemEnabled(0)) << n;
  }
  layer->Draw();
  for (int n = 0; n < 16; ++n) EXPECT_EQ(list(n)->GetEnableFlags(), &layer->GetDrumFlags()[static_cast<size_t>(n)]) << n;
  EXPECT_FALSE(list(4)->IsItemEnabled(0));
  layer->Draw();
  EXPECT_EQ(list(4)->GetEnableFlags(), &layer->GetDrumFlags()[4]);
}

// The diagram is driven by its binder over the page's parameters: an edit on the routing tab
// moves the timbre's entry, and the diagram's own id binds nothing.
TEST_P(RoutingPage, TheRoutingDiagramFollowsTheValuesThroughItsBinderAndItsIdBindsNothing) {
  const XEControlCreater make(routing->GetBackgroundBitmap(), 0, 0);
  CXBCtrlFxRoutingGraph* graph = make.CreateFxRoutingGraph(50, 2, 695, 1, GetParam().diagramId);
  ASSERT_NE(graph, nullptr);
  ASSERT_TRUE(routing->AddControl(graph, false));
  std::vector<std::string> log;
  const GsvErrorLogSink previous = GsvSetErrorLogSink([&log](const std::string& m) { log.push_back(m); });
  EXPECT_FALSE(routing->BindControlToParam(graph, GetParam().mode, GetParam().diagramId));
  EXPECT_EQ(routing->FindControlBinding(graph).section, nullptr);
  EXPECT_EQ(log.size(), 1u);
  GsvSetErrorLogSink(previous);
  routing->AddGraphBinder(XESynthLayer::kFxRoutingBinders,
                          new CFxRoutingGraphBinder(routing, graph, CombiRoutingGraphLists(GetParam().mode)));

  for (int n : {0, 7, 15}) {
    SCOPED_TRACE(n);
    CFxRoutingEntry entry;
    ASSERT_TRUE(graph->GetEntry(&entry, n));
    EXPECT_EQ(entry.busSelect, Value(Id(n, 0x2B)));  // fed when the binder was made
    for (int32_t bus : {3, 5}) {
      routing->OnControlValueChanged(routing->FindControl(Id(n, 0x2B), 0), bus);
      Tick();
      ASSERT_EQ(Value(Id(n, 0x2B)), bus);
      ASSERT_TRUE(graph->GetEntry(&entry, n));
      EXPECT_EQ(entry.busSelect, bus);
    }
    ASSERT_NO_FATAL_FAILURE(PlayDrumsThroughTheKit(n));
    ASSERT_TRUE(graph->GetEntry(&entry, n));
    EXPECT_EQ(entry.busSelect, 0);
    for (int k = 0; k < 5; ++k) {
      CParamRow info;
      ASSERT_TRUE(page->GetParamInfo(info, GetParam().mode, Id(n, 0x2F + k)));
      const int32_t patch = Value(Id(n, 0x2F + k)) == info.maximum ? info.minimum : info.maximum;
      routing->OnControlValueChanged(routing->FindControl(Id(n, 0x2F + k), 0), patch);
      Tick();
      ASSERT_TRUE(graph->GetEntry(&entry, n));
      EXPECT_EQ(entry.ifxList[k], patch) << k;
    }
  }
  // Another timbre's entry stays as it was fed.
  CFxRoutingEntry entry;
  ASSERT_TRUE(graph->GetEntry(&entry, 3));
  EXPECT_EQ(entry.busSelect, Value(Id(3, 0x2B)));
}

TEST_P(RoutingPage, TheRoutingTabLeavesAShot) {
  std::string error;
  EXPECT_TRUE(pagetest::WritePageShot(view, *page, GetParam().shot, &error)) << error;
}

INSTANTIATE_TEST_SUITE_P(Sections, RoutingPage, ::testing::Values(kCombination, kMulti),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return info.param.mode == 4 ? "Multi" : "Combination";
                         });

}  // namespace
