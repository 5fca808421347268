// The combination and multi insert and master effect pages in the opened editor over the model
// synchronised from the simulated instrument: each slot's type, switch and a parameter of its
// effect page reach their bytes of the current record and the instrument as one message; a type
// change rebuilds the effect pages it touches; the chain labels and the master labels hide with
// their own controls; the routing graph's lists name parameters of the page's section.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "controls/CTabControl.h"
#include "controls/XETabPage.h"
#include "editor/BackgroundLayer.h"
#include "editor/PageMenuCommands.h"
#include "editor/XEControlContainer.h"
#include "model/ImageLayout.h"
#include "model/effects/EffectTables.h"
#include "model/effects/FXSection.h"
#include "pages/program_combination/CombiInsertFXLayer.h"
#include "pages/program_combination/CombiMasterFXLayer.h"
#include "pages/program_combination/CombiMultiPlayLayer.h"
#include "pages/program_combination/EffectEditLayer.h"
#include "tests/pages/CombiMultiPageFixture.h"
#include "tests/pages/BoxCover.h"
#include "tests/pages/PageShot.h"
#include "controls/XEStaticControls.h"
#include "toolkit/GsvControl.h"
#include "toolkit/GsvSwitches.h"
#include "toolkit/LayoutTable.h"

namespace {

namespace img = Q52730::image;

struct Case {
  int32_t mode;
  int mainTab;
  int32_t inserts;   // IFX1's type
  int32_t masters;   // MFX1's type
  int32_t record;    // the current record's offset in the image
  int32_t recordSize;
  const char* name;
};

const Case kCombination = {0, 0, 0x1900, 0x1F00, img::kCurrentCombinationOffset, img::kCombinationSize, "combination"};
const Case kMulti = {4, 1, 0x1800, 0x1E00, img::kCurrentMultiOffset, img::kMultiSize, "multi"};

constexpr int kInsertPage = 6;
constexpr int kMasterPage = 7;
constexpr uint64_t kParameterChange = 0x41;
constexpr int32_t kDoubleType = 125;

// The first single-size type whose parameters have a row of kind.
int32_t TypeWithRow(int32_t kind) {
  for (int32_t t = 1; t <= 120; ++t) {
    const ParamTableDesc& table = EffectTable(t);
    for (uint64_t i = 0; i < table.count; ++i)
      if (table.rows[i].kind == kind) return t;
  }
  return -1;
}

template <class Page>
class EffectPageTest : public combimultitest::PageFixture<Page>, public ::testing::WithParamInterface<Case> {
 protected:
  using Base = combimultitest::PageFixture<Page>;
  using Base::page;
  using Base::sim;
  using Base::Tick;

  CTabControl* Lower() { return page->GetLowerTabStrip(); }
  CTabPageLayer* Sub(int tab) {
    XETabPage* sub = Lower() ? Lower()->GetPage(tab) : nullptr;
    return sub ? dynamic_cast<CTabPageLayer*>(sub->GetPageLayer()) : nullptr;
  }
  void ShowTab(int tab) {
    Lower()->SelectTab(tab, false);
    Lower()->OnIdle();
    Tick();
  }
  synthtest::Bytes Record() { return this->Slice(GetParam().record, GetParam().recordSize); }
  // The parameters the instrument was told of since before: key (function, section, number)
  // and value.
  std::map<uint64_t, uint32_t> Told(const std::map<uint64_t, uint32_t>& before) {
    synthtest::Eventually([this] { return !this->SysExSent().empty(); }, 1000);
    this->loop.RunUntilIdle();
    std::map<uint64_t, uint32_t> out;
    for (const auto& [key, value] : sim.Parameters()) {
      auto it = before.find(key);
      if (it == before.end() || it->second != value) out[key] = value;
    }
    return out;
  }
  // The record's offsets whose bytes differ.
  static std::set<int32_t> Changed(const synthtest::Bytes& a, const synthtest::Bytes& b) {
    std::set<int32_t> out;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
      if (a[i] != b[i]) out.insert(static_cast<int32_t>(i));
    return out;
  }
  // One edit through control on layer: the value reaches the parameter, one message tells the
  // instrument of exactly this parameter and value (sent: the value as the instrument counts it,
  // when it counts otherwise), and the record's bytes change only within [first, last].
  void ExpectEdit(CGsvWindowLayer* layer, CGsvControl* control, int32_t id, int32_t value, int32_t first,
                  int32_t last, std::optional<int32_t> sent = std::nullopt) {
    ASSERT_NE(control, nullptr) << std::hex << id;
    auto* synth = dynamic_cast<XESynthLayer*>(layer);
    ASSERT_NE(synth, nullptr);
    const XESynthLayer::Binding binding = synth->FindControlBinding(control);
    ASSERT_NE(binding.section, nullptr) << std::hex << id;
    ASSERT_EQ(binding.id, id);
    const synthtest::Bytes before = Record();
    const std::map<uint64_t, uint32_t> parameters = sim.Parameters();
    sim.ClearTranscript();
    if (typeid(*control) == typeid(CGsvCtrlSwitch))
      synth->OnControlValueChanged(control, static_cast<int>(kGsvPressMark | (value == 1 ? 0u : 1u)));
    else
      synth->OnControlValueChanged(control, value);
    Tick();
    EXPECT_EQ(binding.section->GetValue(id), value) << std::hex << id;
    const std::set<int32_t> changed = Changed(before, Record());
    EXPECT_FALSE(changed.empty()) << std::hex << id;
    for (int32_t offset : changed) EXPECT_TRUE(offset >= first && offset <= last) << std::hex << id << " byte " << offset;
    const std::map<uint64_t, uint32_t> told = Told(parameters);
    ASSERT_EQ(told.size(), 1u) << std::hex << id;
    EXPECT_EQ(told.begin()->first >> 48, kParameterChange);
    EXPECT_EQ(static_cast<int32_t>(told.begin()->first & 0xFFFF), id & 0xFFFF) << std::hex << told.begin()->first;
    EXPECT_EQ(static_cast<int32_t>(told.begin()->second), sent.value_or(value));
    EXPECT_EQ(this->SysExSent().size(), 1u);
  }
  // Another value of the parameter: one up, or its minimum from its maximum.
  int32_t OtherValue(int32_t id) {
    CParamRow row;
    EXPECT_TRUE(page->GetParamInfo(row, GetParam().mode, id)) << std::hex << id;
    const int32_t v = this->Value(id);
    return v >= row.maximum ? row.minimum : v + 1;
  }
  // The instrument's report of a new value of id shows on control after the next tick. The
  // report is the message an edit sends, the edit then taken back locally.
  void ExpectReportShown(XESynthLayer* layer, CGsvControl* control, int32_t id) {
    ASSERT_NE(control, nullptr) << std::hex << id;
    Q52730::ISection* section = layer->FindControlBinding(control).section;
    ASSERT_NE(section, nullptr) << std::hex << id;
    const int32_t before = section->GetValue(id), value = OtherValue(id);
    sim.ClearTranscript();
    section->SetValue(id, value);
    ASSERT_TRUE(synthtest::Eventually([this] { return !this->SysExSent().empty(); }));
    this->loop.RunUntilIdle();
    ASSERT_EQ(this->SysExSent().size(), 1u);
    const synthtest::Bytes report = this->SysExSent()[0];
    section->SetValueEx(id, before, kSetNotify, 0);
    Tick();
    ASSERT_EQ(control->GetValue(), before);
    sim.SendMessage(report);
    ASSERT_TRUE(synthtest::Eventually([&] {
      this->loop.RunUntilIdle();
      return section->GetValue(id) == value;
    }));
    Tick();
    EXPECT_EQ(control->GetValue(), value) << std::hex << id;
  }
  // An edit of the first value-bar row of effect page fx, whose type is set first.
  void ExpectEffectParameterEdit(EffectEditLayer* fx, int32_t slot) {
    ASSERT_NE(fx, nullptr);
    const int32_t type = TypeWithRow(effectedit::kValueBar);
    ASSERT_GT(type, 0);
    this->Set(EffectEditLayer::GetEffectTypeParamId(GetParam().mode, fx->GetEffectIndex()), type);
    Tick();
    ASSERT_FALSE(fx->IsRebuildPending());
    Q52730::ISection* section = fx->GetEffectSection();
    ASSERT_NE(section, nullptr);
    int32_t id = -1;
    CParamRow row;
    for (int32_t i = 0; i < section->GetParamCount() && id < 0; ++i)
      if (section->GetParamInfoByIndex(i, row) && row.kind == effectedit::kValueBar) id = section->GetParamId(i);
    ASSERT_NE(id, -1);
    const int32_t before = section->GetValue(id);
    const int32_t data = EffectSlotDataOffset(slot);
    ExpectEdit(fx, fx->FindControl(id, 0), id, before == row.maximum ? row.minimum : before + 1, data,
               data + kEffectDataSize - 1);
  }
};

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.mode == 4 ? "Multi" : "Combination";
}

// --- the insert effects page ---

class InsertFXPage : public EffectPageTest<CombiMultiInsertFXLayerBase> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open(GetParam().mode, GetParam().mainTab, kInsertPage, true)); }
  EffectEditLayer* ShowEffect(int k) {
    ShowTab(CombiMultiInsertFXLayerBase::kFirstEffectTab + k);
    return page->GetEffectPage(k);
  }
};

TEST_P(InsertFXPage, HasTheRoutingTheSlotsAndSevenLowerTabs) {
  const int32_t e = GetParam().inserts;
  for (int32_t k = 0; k < 5; ++k) {
    CGsvControl* on = page->FindControl(e + 5 + k, 0);
    CGsvControl* type = page->FindControl(e + k, 0);
    ASSERT_TRUE(on && type) << k;
    EXPECT_EQ(page->FindControlBinding(on).id, e + 5 + k);
    EXPECT_EQ(page->FindControlBinding(type).id, e + k);
    EXPECT_NE(page->FindControl(e + 5 + k + XESynthLayer::kCompanionIdOffset, 0), nullptr) << k;
  }
  ASSERT_EQ(Lower()->GetPageCount(), 7);
  for (int k = 0; k < 5; ++k) {
    ASSERT_EQ(page->GetEffectPage(k), Sub(CombiMultiInsertFXLayerBase::kFirstEffectTab + k)) << k;
    EXPECT_EQ(page->GetEffectPage(k)->GetEffectIndex(), k);
    EXPECT_EQ(page->GetEffectPage(k)->GetSectionType(), GetParam().mode);
  }
  EXPECT_EQ(page->GetEffectPage(5), nullptr);
  EXPECT_EQ(page->GetEffectPage(-1), nullptr);

  // The chain sub-page: every control of its layout bound in the page's section.
  CTabPageLayer* chain = Sub(CombiMultiInsertFXLayerBase::kChainTab);
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(chain->GetSectionType(), GetParam().mode);
  const CLayoutItem* layout = CLayoutTable::GetInstance()->FindLayer(page->GetVariant().chainLayout);
  ASSERT_NE(layout, nullptr);
  ASSERT_EQ(layout->childCount, 60);
  for (int i = 0; i < layout->childCount; ++i) {
    const CLayoutItem& item = layout->children[i];
    if (item.id == -1 || std::string(item.kind) == "text") continue;
    CGsvControl* control = chain->FindControl(item.id, 0);
    ASSERT_NE(control, nullptr) << std::hex << item.id;
    EXPECT_EQ(chain->FindControlBinding(control).id, item.id);
  }

  // The routing graph has no binding; its binder's lists name parameters of the page's section.
  CGsvControl* graph = page->FindControl(page->GetVariant().routingGraphId, 0);
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(page->FindControlBinding(graph).section, nullptr);
  EXPECT_EQ(page->GetGraphBinders(XESynthLayer::kFxRoutingBinders).size(), 1u);
  const std::vector<std::vector<int32_t>> lists = page->RoutingLists();
  ASSERT_EQ(lists.size(), 15u);
  const size_t sizes[15] = {5, 5, 3, 4, 5, 2, 16, 1, 16, 16, 16, 16, 16, 1, 1};
  for (size_t l = 0; l < lists.size(); ++l) {
    EXPECT_EQ(lists[l].size(), sizes[l]) << l;
    for (int32_t id : lists[l]) {
      if (id == -1) continue;
      CParamRow row;
      EXPECT_TRUE(page->GetParamInfo(row, GetParam().mode, id)) << l << " " << std::hex << id;
    }
  }
  // Timbre 16's bus select and IFX5 drum-kit patch.
  const int32_t last = page->GetVariant().firstTimbre + 15 * 0x100;
  EXPECT_EQ(lists[6][15], last + 0x2B);
  EXPECT_EQ(lists[12][15], last + 0x33);
}

// Each insert effect's type, switch and first value bar: their bytes of the current record
// alone change, and the instrument is told of that parameter alone.
TEST_P(InsertFXPage, EditsOfEachSlotReachTheirBytes) {
  const int32_t e = GetParam().inserts;
  for (int32_t k = 0; k < 5; ++k) {
    SCOPED_TRACE("IFX" + std::to_string(k + 1));
    const int32_t typeByte = EffectSlotTypeOffset(k);
    const int32_t type = Value(e + k) == 10 ? 11 : 10;
    // A new type also resets the slot's parameters to the type's defaults.
    ExpectEdit(page, page->FindControl(e + k, 0), e + k, type, EffectSlotDataOffset(k), typeByte);
    EXPECT_EQ(Record()[static_cast<size_t>(typeByte)], type);
    const int32_t on = Value(e + 5 + k) == 1 ? 0 : 1;
    ExpectEdit(page, page->FindControl(e + 5 + k, 0), e + 5 + k, on, typeByte + 1, typeByte + 1);
    EXPECT_EQ((Record()[static_cast<size_t>(typeByte + 1)] >> 6) & 1, on);
    ExpectEffectParameterEdit(ShowEffect(k), k);
    ShowTab(CombiMultiInsertFXLayerBase::kChainTab);
  }
}

// Each kind of control of the chain sub-page, on IFX3 (which has every row): its byte of the
// slot's routing bytes alone changes, and the instrument is told of that parameter alone.
TEST_P(InsertFXPage, EachControlOfTheChainPageEditsItsByte) {
  const int32_t e = GetParam().inserts;
  for (int32_t k = 0; k < 5; ++k) Set(e + k, 10);
  Set(e + 0x2A, 0);
  ShowTab(CombiMultiInsertFXLayerBase::kChainTab);
  CTabPageLayer* chain = Sub(CombiMultiInsertFXLayerBase::kChainTab);
  ASSERT_NE(chain, nullptr);
  const int32_t at = EffectSlotTypeOffset(2);
  const struct {
    const char* row;
    int32_t offset;  // from IFX1's type id
    int32_t byte;    // from IFX3's type byte
    int32_t sentFrom = 0;  // the instrument counts the value from this one
  } rows[] = {{"Chain To", 0x2C, 2, 4}, {"Pan", 0x0A, 4},          {"Bus", 0x0F, 5},
              {"FX Control Bus", 0x1E, 5}, {"Send 1", 0x14, 6}, {"Send 2", 0x19, 7},
              {"Control Ch", 0x2F, 1}, {"Chain", 0x28, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.row);
    const int32_t id = e + row.offset + 2;
    const int32_t value = OtherValue(id);
    ExpectEdit(chain, chain->FindControl(id, 0), id, value, at + row.byte, at + row.byte, value - row.sentFrom);
  }
}

// Values the instrument reports show on the page and on the chain sub-page.
TEST_P(InsertFXPage, AValueFromTheInstrumentShowsOnThePage) {
  const int32_t e = GetParam().inserts;
  for (int32_t k = 0; k < 5; ++k) Set(e + k, 10);
  ExpectReportShown(page, page->FindControl(e + 5 + 3, 0), e + 5 + 3);
  // IFX2 not chained on: a chained slot's sends are not used and take no edit.
  Set(e + 0x28 + 1, 0);
  ShowTab(CombiMultiInsertFXLayerBase::kChainTab);
  CTabPageLayer* chain = Sub(CombiMultiInsertFXLayerBase::kChainTab);
  ASSERT_NE(chain, nullptr);
  ExpectReportShown(chain, chain->FindControl(e + 0x14 + 1, 0), e + 0x14 + 1);
}

// Which effect pages a type change or another sound asks to rebuild; the rebuilt page shows the
// new type's parameters.
TEST_P(InsertFXPage, ATypeChangeRebuildsThePagesOfTheSlotsItTouches) {
  const int32_t e = GetParam().inserts;
  const struct {
    int slot;
    std::vector<int> pages;
  } cases[] = {{1, {1, 2}}, {4, {4}}, {0, {0, 1}}, {3, {3, 4}}};
  // Single-size effects everywhere: no slot is taken by the one before.
  for (int32_t k = 0; k < 5; ++k) Set(e + k, 10);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    for (int k = 0; k < 5; ++k) ShowEffect(k);
    for (int k = 0; k < 5; ++k) ASSERT_FALSE(page->GetEffectPage(k)->IsRebuildPending()) << k;
    const int32_t id = e + c.slot;
    const int32_t type = Value(id) == 40 ? 41 : 40;
    page->SetParamValue(GetParam().mode, id, type);
    for (int k = 0; k < 5; ++k)
      EXPECT_EQ(page->GetEffectPage(k)->IsRebuildPending(),
                std::find(c.pages.begin(), c.pages.end(), k) != c.pages.end())
          << k;
    EffectEditLayer* fx = ShowEffect(c.slot);
    EXPECT_FALSE(fx->IsRebuildPending());
    Q52730::ISection* section = fx->GetEffectSection();
    ASSERT_NE(section, nullptr);
    int shown = 0;
    for (int32_t i = 0; i < section->GetParamCount(); ++i) {
      CParamRow row;
      section->GetParamInfoByIndex(i, row);
      if (row.kind < effectedit::kValueBar || row.kind > effectedit::kEditText) continue;
      CGsvControl* control = fx->FindControl(section->GetParamId(i), 0);
      ASSERT_NE(control, nullptr) << std::hex << section->GetParamId(i);
      EXPECT_EQ(fx->FindControlBinding(control).section, section);
      ++shown;
    }
    EXPECT_GT(shown, 0);
  }
  page->OnCurrentSoundChanged(&Model(), nullptr);
  for (int k = 0; k < 5; ++k) EXPECT_TRUE(page->GetEffectPage(k)->IsRebuildPending()) << k;
}

// A double-size IFX1 takes IFX2's place: IFX2's chain switch, chain-to list and control bus are
// hidden, and the "Chain" label beside the switch and the "IFX2" title over the column with them.
TEST_P(InsertFXPage, TheChainLabelsHideWithTheirControls) {
  const int32_t e = GetParam().inserts;
  ShowTab(CombiMultiInsertFXLayerBase::kChainTab);
  CTabPageLayer* chain = Sub(CombiMultiInsertFXLayerBase::kChainTab);
  ASSERT_NE(chain, nullptr);
  for (int k = 0; k < 4; ++k) {
    CGsvControl* label = chain->FindControl(e + 0x28 + k + XESynthLayer::kCompanionIdOffset, 0);
    ASSERT_NE(label, nullptr) << k;
    EXPECT_TRUE(label->IsVisible()) << k;
  }
  // The title over column k, found by the label id of the column's control bus.
  const auto titleVisible = [&](int k) {
    auto* text = dynamic_cast<XEStaticText*>(chain->FindControl(e + 0x1E + k + XESynthLayer::kCompanionIdOffset, 0));
    const std::string title = "IFX" + std::to_string(k + 1);
    if (!text || !text->GetData() || title != text->GetData()) return -1;
    return text->IsVisible() ? 1 : 0;
  };
  const struct {
    int32_t ifx1Type;
    bool hidden;
  } steps[] = {{kDoubleType, true}, {10, false}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.ifx1Type);
    Set(e, step.ifx1Type);
    CGsvControl* chain2 = chain->FindControl(e + 0x29, 0);
    CGsvControl* bus2 = chain->FindControl(e + 0x1F, 0);
    CGsvControl* label2 = chain->FindControl(e + 0x29 + XESynthLayer::kCompanionIdOffset, 0);
    ASSERT_TRUE(chain2 && bus2 && label2);
    EXPECT_EQ(chain2->IsVisible(), !step.hidden);
    EXPECT_EQ(bus2->IsVisible(), !step.hidden);
    EXPECT_EQ(label2->IsVisible(), !step.hidden);
    EXPECT_EQ(titleVisible(1), step.hidden ? 0 : 1);
    for (int k : {0, 2, 3, 4}) EXPECT_EQ(titleVisible(k), 1) << k;
    // IFX1's own label and IFX3's stay.
    EXPECT_TRUE(chain->FindControl(e + 0x28 + XESynthLayer::kCompanionIdOffset, 0)->IsVisible());
    EXPECT_TRUE(chain->FindControl(e + 0x2A + XESynthLayer::kCompanionIdOffset, 0)->IsVisible());
    // The slot label of IFX2 on the page hides with IFX2's switch.
    EXPECT_EQ(page->FindControl(e + 6 + XESynthLayer::kCompanionIdOffset, 0)->IsVisible(), !step.hidden);
  }
}

// The page has no box per track: the multi's current track highlights none of its boxes.
TEST_P(InsertFXPage, TheCurrentTrackHighlightsNoBox) {
  for (int32_t track : {2, 5, 0}) {
    if (GetParam().mode == 4) Set(CombiMultiLayerBase::kCurrentTrackId, track);
    page->UpdateTrackSelection();
    EXPECT_EQ(page->GetHighlightedContainer(), -1) << track;
  }
}

TEST_P(InsertFXPage, ThePageMenuOffersTheInsertEffectUtilities) {
  std::vector<const CPageMenuCommand*> entries;
  page->GetPageMenuEntries(&entries);
  ASSERT_GT(entries.size(), 3u);
  ASSERT_TRUE(entries[0] && entries[1] && entries[2]);
  const std::string write = entries[0]->label;
  if (GetParam().mode == 4) {
    EXPECT_EQ(write, "Write SEQ...");
  } else {
    EXPECT_TRUE(write == "Write Combination..." || write == "Write/Initialize Combination...") << write;
  }
  EXPECT_EQ(std::string(entries[1]->label), "Copy Insert Effect...");
  EXPECT_EQ(std::string(entries[2]->label), "Swap Insert Effect...");
}

// Shots of the page with its chain tab and with an effect page of a two-column type, for the
// contact sheet.
TEST_P(InsertFXPage, LeavesShots) {
  const int32_t e = GetParam().inserts;
  for (int32_t k = 0; k < 5; ++k) Set(e + k, 10 + k);
  Set(e + 0x28, 1);
  std::string error;
  ShowTab(CombiMultiInsertFXLayerBase::kChainTab);
  const std::string prefix = std::string(GetParam().name) + "-insert-fx-";
  EXPECT_TRUE(pagetest::WritePageShot(view, *page, prefix + "chain", &error)) << error;
  int32_t twoColumns = -1;
  for (int32_t t = 1; t <= 120 && twoColumns < 0; ++t)
    if (EffectTable(t).count > 0 && EffectTable(t).rows[0].minimum == 2) twoColumns = t;
  ASSERT_GT(twoColumns, 0);
  Set(e, twoColumns);
  EffectEditLayer* fx = ShowEffect(0);
  ASSERT_NE(fx, nullptr);
  EXPECT_GT(fx->GetControlCount(), 0);
  EXPECT_TRUE(pagetest::WritePageShot(view, *page, prefix + "ifx1-type" + std::to_string(twoColumns), &error))
      << error;
}

INSTANTIATE_TEST_SUITE_P(Sections, InsertFXPage, ::testing::Values(kCombination, kMulti), CaseName);

// --- the master effects page ---

class MasterFXPage : public EffectPageTest<CombiMultiMasterFXLayer> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open(GetParam().mode, GetParam().mainTab, kMasterPage, true)); }
  EffectEditLayer* ShowEffect(int m) {
    ShowTab(m);
    return page->GetEffectPage(m);
  }
};

TEST_P(MasterFXPage, TheItemsAreBoundToTheirParameters) {
  const int32_t m = GetParam().masters;
  const int32_t label = XESynthLayer::kCompanionIdOffset;
  const int32_t ids[] = {m, m + 1, m + 2, m + 3, m + 4, m + 5, m + 6, -1, m + 8, m + 9, m + 10, m + 3 + label, m + 5 + label};
  for (int item = 0; item < 13; ++item) {
    SCOPED_TRACE(item);
    EXPECT_EQ(page->GetParamId(item), ids[item]);
    if (ids[item] == -1) continue;
    CGsvControl* control = page->FindControl(ids[item], 0);
    ASSERT_NE(control, nullptr);
    if (item < 11) {
      EXPECT_EQ(page->FindControlBinding(control).id, ids[item]);
    }
  }
  EXPECT_EQ(page->GetParamId(13), -1);
  EXPECT_EQ(page->GetParamId(-1), -1);
  ASSERT_EQ(Lower()->GetPageCount(), 2);
  for (int k = 0; k < 2; ++k) {
    ASSERT_NE(page->GetEffectPage(k), nullptr);
    EXPECT_EQ(page->GetEffectPage(k)->GetEffectIndex(), EffectEditLayer::kFirstMasterEffect + k);
  }
}

TEST_P(MasterFXPage, EditsOfEachSlotReachTheirBytes) {
  const int32_t m = GetParam().masters;
  for (int32_t k = 0; k < 2; ++k) {
    SCOPED_TRACE("MFX" + std::to_string(k + 1));
    const int32_t slot = EffectEditLayer::kFirstMasterEffect + k;
    const int32_t typeByte = EffectSlotTypeOffset(slot);
    const int32_t type = Value(m + k) == 10 ? 11 : 10;
    ExpectEdit(page, page->FindControl(m + k, 0), m + k, type, EffectSlotDataOffset(slot), typeByte);
    EXPECT_EQ(Record()[static_cast<size_t>(typeByte)], type);
    const int32_t on = Value(m + 2 + k) == 1 ? 0 : 1;
    ExpectEdit(page, page->FindControl(m + 2 + k, 0), m + 2 + k, on, typeByte + 1, typeByte + 1);
    EXPECT_EQ((Record()[static_cast<size_t>(typeByte + 1)] >> 6) & 1, on);
    ExpectEffectParameterEdit(ShowEffect(k), slot);
  }
  // The control channels share their slot's switch byte.
  for (int32_t k = 0; k < 2; ++k) {
    const int32_t id = m + 9 + k;
    const int32_t byte = EffectSlotTypeOffset(EffectEditLayer::kFirstMasterEffect + k) + 1;
    ExpectEdit(page, page->FindControl(id, 0), id, Value(id) == 3 ? 4 : 3, byte, byte);
  }
}

// The return knobs, the chain switch and the chain level: their bytes alone change.
TEST_P(MasterFXPage, EachControlOfTheSetupEditsItsByte) {
  const int32_t m = GetParam().masters;
  Set(m, 10);
  const struct {
    const char* row;
    int32_t offset, byte;
  } rows[] = {{"Return 1", 4, 540}, {"Return 2", 5, 541}, {"Master FX Chain", 6, 542}, {"Chain Level", 8, 543}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.row);
    const int32_t id = m + row.offset;
    ExpectEdit(page, page->FindControl(id, 0), id, OtherValue(id), row.byte, row.byte);
  }
  ExpectReportShown(page, page->FindControl(m + 4, 0), m + 4);
  ExpectReportShown(page, page->FindControl(m + 10, 0), m + 10);
}

TEST_P(MasterFXPage, ATypeChangeRebuildsThePagesItTouches) {
  const int32_t m = GetParam().masters;
  const struct {
    int32_t id;
    std::vector<int> pages;
  } cases[] = {{m + 1, {1}}, {m, {0, 1}}, {m + 6, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    ShowEffect(0);
    ShowEffect(1);
    page->SetParamValue(GetParam().mode, c.id, Value(c.id) == 1 ? 2 : 1);
    for (int k = 0; k < 2; ++k)
      EXPECT_EQ(page->GetEffectPage(k)->IsRebuildPending(),
                std::find(c.pages.begin(), c.pages.end(), k) != c.pages.end())
          << k;
    Tick();
  }
  page->OnCurrentSoundChanged(&Model(), nullptr);
  for (int k = 0; k < 2; ++k) EXPECT_TRUE(page->GetEffectPage(k)->IsRebuildPending());
}

// A double-size MFX1 takes MFX2's place: the "MFX2" and "Return 2" labels hide with their
// controls, and the picture is the double line whatever the chain switch says.
TEST_P(MasterFXPage, TheLabelsAndThePictureFollowTheFirstType) {
  const int32_t m = GetParam().masters;
  const struct {
    int32_t mfx1, chain;
    bool hidden;
    const char* image;
    int x, y;
  } cases[] = {
      {130, 0, true, CombiMultiMasterFXLayer::kDoubleLine, 29, 55},
      {130, 1, true, CombiMultiMasterFXLayer::kDoubleLine, 29, 55},
      {10, 1, false, CombiMultiMasterFXLayer::kChainArrow, 71, 35},
      {10, 0, false, nullptr, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mfx1) + " " + std::to_string(c.chain));
    Set(m, c.mfx1);
    Set(m + 6, c.chain);
    EXPECT_FALSE(page->NeedsRedraw());  // the change was drawn on the tick
    int x = -1, y = -1;
    EXPECT_STREQ(page->ChainPicture(&x, &y), c.image);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    for (int item : {11, 12}) {
      CGsvControl* label = page->FindControl(page->GetParamId(item), 0);
      CGsvControl* control = page->FindControl(page->GetParamId(item) - XESynthLayer::kCompanionIdOffset, 0);
      ASSERT_TRUE(label && control) << item;
      EXPECT_EQ(control->IsVisible(), !c.hidden) << item;
      EXPECT_EQ(label->IsVisible(), !c.hidden) << item;
    }
  }
  page->SetParamValue(GetParam().mode, m + 6, 1);
  EXPECT_TRUE(page->NeedsRedraw());
}

// Clicks on controls with the ids 0x10000 to 0x10005 select no lower tab.
TEST_P(MasterFXPage, AClickOnAViewIdSelectsNoTab) {
  ShowEffect(0);
  for (int32_t id = 0x10000; id <= 0x10005; ++id) {
    SCOPED_TRACE(id);
    auto* control = new CGsvControl;
    ASSERT_TRUE(control->Create(0, 0, 10, 10, id));
    ASSERT_TRUE(page->AddControl(control, false));
    page->OnControlClicked(control, 1, 1, 0);
    Lower()->OnIdle();
    Tick();
    EXPECT_EQ(Lower()->GetCurrentIndex(), 0);
    ASSERT_TRUE(page->RemoveControl(control));
    control->Destroy();
    delete control;
  }
}

TEST_P(MasterFXPage, ThePageMenuOffersTheMasterEffectUtilities) {
  std::vector<const CPageMenuCommand*> entries;
  page->GetPageMenuEntries(&entries);
  ASSERT_GT(entries.size(), 3u);
  ASSERT_TRUE(entries[1] && entries[2]);
  EXPECT_EQ(std::string(entries[1]->label), "Copy MFX...");
  EXPECT_EQ(std::string(entries[2]->label), "Swap MFX...");
}

// The routing frame is drawn over the effect slots without hiding them, and no box crosses the
// "MFX SETUP" header.
TEST_P(MasterFXPage, TheRoutingFrameLiesOverTheSlotsAndClearOfTheHeader) {
  pagetest::ExpectTheRoutingFrameOverTheSlots(page->GetContainers());
}

TEST_P(MasterFXPage, LeavesShots) {
  const int32_t m = GetParam().masters;
  Set(m, 12);
  Set(m + 1, 20);
  Set(m + 6, 1);
  EffectEditLayer* fx = ShowEffect(0);
  ASSERT_NE(fx, nullptr);
  EXPECT_GT(fx->GetControlCount(), 0);
  std::string error;
  EXPECT_TRUE(pagetest::WritePageShot(view, *page, std::string(GetParam().name) + "-master-fx-mfx1", &error)) << error;
}

INSTANTIATE_TEST_SUITE_P(Sections, MasterFXPage, ::testing::Values(kCombination, kMulti), CaseName);

// --- from the play page ---

class PlayEffectBox : public combimultitest::PageFixture<CombiMultiPlayLayer>, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open(GetParam().mode, GetParam().mainTab, 0, true)); }
};

// A click on a row of the play page's effect box opens the effect page of that row with the
// row's effect on top.
TEST_P(PlayEffectBox, ARowOpensItsEffectPageOnItsTab) {
  const XEControlContainer* box = nullptr;
  for (const XEControlContainer* c : page->GetContainers())
    if (c->id == 2) box = c;
  ASSERT_NE(box, nullptr);
  const struct {
    int dy;
    int mainPage, lowerTab;
  } rows[] = {{5, kInsertPage, 2}, {17 + 5, kInsertPage, 3}, {4 * 17 + 5, kInsertPage, 6},
              {87 + 5, kMasterPage, 0}, {87 + 16 + 5, kMasterPage, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.dy);
    // The combination's play mode: a click opens the edit mode's pages.
    ASSERT_EQ(Model().SetMode(GetParam().mode), GetParam().mode);
    strip->SelectTab(0, false);
    strip->OnIdle();
    Tick();
    ASSERT_TRUE(page->IsVisible());
    page->OnLButtonDown(nullptr, box->rect.left + 20, box->rect.top + row.dy, 0);
    Tick();
    ASSERT_EQ(strip->GetCurrentIndex(), row.mainPage);
    auto* target = dynamic_cast<EditTabPageLayerBase*>(strip->GetPage(row.mainPage)->GetPageLayer());
    ASSERT_NE(target, nullptr);
    ASSERT_NE(target->GetLowerTabStrip(), nullptr);
    EXPECT_EQ(target->GetLowerTabStrip()->GetCurrentIndex(), row.lowerTab);
  }
}

INSTANTIATE_TEST_SUITE_P(Sections, PlayEffectBox, ::testing::Values(kCombination, kMulti), CaseName);

}  // namespace
