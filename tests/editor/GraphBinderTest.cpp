// Graph binders: proxies feed the graphs' records, edited records come back into the parameters.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "controls/factory/XEControlCreater.h"
#include "controls/graphs/ArpControls.h"
#include "controls/graphs/CXBCtrlEnvelopeGraph.h"
#include "controls/graphs/CXBCtrlFxRoutingGraph.h"
#include "editor/GraphBinders.h"
#include "editor/XESynthLayer.h"
#include "tests/editor/EditorFakes.h"
#include "tests/editor/NumberSection.h"

namespace {

using namespace editor_test;

// Runs a hidden page over one small number section, so that a test can drive both directions. Set
// changes a parameter and lets the page work, after which the graph's record is read;
// OnControlTextEntered hands an edited record to the page, after which the section's value is
// read. The fixture owns the page and the graphs, and the order in which TearDown releases them
// matters.
class Binders : public FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    model.program = &sound;
    page = std::make_unique<XESynthLayer>(&model);
    page->SetSectionType(2);
    page->SetBackgroundBitmap(CBitmapRepository::GetInstance()->GetBitmap("Background_SubTab"));
    ASSERT_TRUE(page->Create(0, 0, 559, 230, &window));
    page->Show(false);
  }
  // The binders were built with pointers to the graphs, so the page and its controls go before the
  // graphs do. The base comes last because the page was created on its window.
  void TearDown() override {
    page->RemoveAllControls(true);
    page.reset();
    for (auto& g : graphs) g->Destroy();
    graphs.clear();
    FrameFixture::TearDown();
  }
  // Takes ownership of a graph fresh from the factory and hands the typed pointer back, so a test
  // must not delete the graph itself.
  template <typename T>
  T* Keep(T* graph) {
    graphs.emplace_back(graph);
    return graph;
  }
  // A parameter changes and the page handles its notification.
  void Set(int32_t id, int32_t value) {
    section.SetValue(id, value);
    Deliver();
    page->Tick(17);
  }

  // Declared ahead of sound and page: members are destroyed in reverse order, so the section
  // outlives the wrapper that keeps a pointer to it.
  CNumberSection section{&sections.host};
  // The page's section type 2 finds the program play section, which names the small section as
  // the owner of its ids.
  struct Owner : Q52730::ISoundSection {
    explicit Owner(Q52730::ISection* s) : s_(s) {}
    // An id belongs to the small section when that section has an index for it. For an unknown id
    // out becomes null and the answer is false, so out is written either way.
    bool FindSectionForParam(int32_t id, Q52730::ISection** out) override {
      *out = s_->GetParamIndex(id) != -1 ? s_ : nullptr;
      return *out != nullptr;
    }
    Q52730::ISection* GetIFX1Section() override { return nullptr; }
    Q52730::ISection* GetIFX2Section() override { return nullptr; }
    Q52730::ISection* GetIFX3Section() override { return nullptr; }
    Q52730::ISection* GetIFX4Section() override { return nullptr; }
    Q52730::ISection* GetIFX5Section() override { return nullptr; }
    Q52730::ISection* GetMFX1Section() override { return nullptr; }
    Q52730::ISection* GetMFX2Section() override { return nullptr; }
    Q52730::ISection* GetOscSection() override { return nullptr; }
    Q52730::ISectionList* GetTimbreList() override { return nullptr; }
    // Sinks register with the small section itself, so whoever subscribes through this wrapper
    // hears the changes that Set makes directly on section.
    bool AddSink(Q52730::ISectionSink* k) override { return s_->AddSink(k); }
    bool RemoveSink(Q52730::ISectionSink* k) override { return s_->RemoveSink(k); }
    int32_t GetParamCount() override { return s_->GetParamCount(); }
    int32_t GetParamId(int32_t i) override { return s_->GetParamId(i); }
    int32_t GetParamIndex(int32_t id) override { return s_->GetParamIndex(id); }
    bool GetParamInfoByIndex(int32_t i, CParamRow& o) override { return s_->GetParamInfoByIndex(i, o); }
    bool GetParamInfo(int32_t id, CParamRow& o) override { return s_->GetParamInfo(id, o); }
    int32_t GetValue(int32_t id) override { return s_->GetValue(id); }
    int32_t GetStoredValue(int32_t id) override { return s_->GetStoredValue(id); }
    int32_t SetValue(int32_t id, int32_t v) override { return s_->SetValue(id, v); }
    int32_t SetValueEx(int32_t id, int32_t v, uint32_t f, int32_t src) override { return s_->SetValueEx(id, v, f, src); }
    std::string GetValueText(int32_t id) override { return s_->GetValueText(id); }
    std::string SetValueText(int32_t id, const char* t) override { return s_->SetValueText(id, t); }
    std::string SetValueTextEx(int32_t id, const char* t, uint32_t f, int32_t src) override {
      return s_->SetValueTextEx(id, t, f, src);
    }
    int32_t GetDataSize() override { return s_->GetDataSize(); }
    int32_t ReadData(void* d, int32_t o, int32_t l) override { return s_->ReadData(d, o, l); }
    int32_t WriteData(const void* d, int32_t o, int32_t l) override { return s_->WriteData(d, o, l); }
    int32_t GetOscMode() override { return s_->GetOscMode(); }
    Q52730::ISection* s_;
  } sound{&section};

  std::unique_ptr<XESynthLayer> page;
  // Declared after page, so plain member destruction would delete the graphs while the page still
  // exists; TearDown empties both by hand in the other order.
  std::vector<std::unique_ptr<CGsvControl>> graphs;
  const XEControlCreater factory{nullptr, 0, 0};
};

// With signed levels the graph counts from 0 where the parameter counts from -99, so level =
// parameter + 99, and a graph time is twice its parameter. An edit must undo both: level 150 comes
// back as 51 and time 40 as 20.
TEST_F(Binders, EnvelopeLevelsAndTimesFollowTheirParametersAndComeBack) {
  auto* graph = Keep(factory.CreateEnvelopeGraph(10, 10, 0, 70000));
  ASSERT_TRUE(graph->GetParams().signedLevels);
  XEIdList levels, times;
  // Both lists have six places, one for each point, but the last time is -1 for "no parameter".
  // That leaves six level proxies and five time proxies, the eleven expected below.
  for (int p = 0; p < 6; ++p) {
    levels.push_back(kLevel0 + p);
    times.push_back(p == 5 ? -1 : kTime0 + p);
  }
  auto* binder = new CEnvelopeGraphBinder(page.get(), graph, levels, times);
  page->AddGraphBinder(XESynthLayer::kEnvelopeBinders, binder);
  EXPECT_EQ(binder->GetProxies().size(), 11u);  // no proxy for the -1
  for (CGsvControl* proxy : binder->GetProxies()) {
    // Zero-sized below the page: never seen, whatever its row's visibility says.
    EXPECT_TRUE(proxy->IsCreated());
    EXPECT_EQ(proxy->GetWidth(), 0);
    EXPECT_GE(proxy->GetRect().top, XEGraphBinder::kProxyTop);
  }

  struct Case {
    int32_t parameter, level;
  } cases[] = {{-99, 0}, {0, 99}, {99, 198}};
  // The two ends and the middle of the range: -99 + 99 = 0, 0 + 99 = 99 and 99 + 99 = 198.
  for (const Case& c : cases) {
    Set(kLevel0 + 1, c.parameter);
    CGraphPoint point;
    ASSERT_TRUE(graph->GetPoint(&point, 1));
    EXPECT_EQ(point.level, c.level) << c.parameter;
  }
  Set(kTime0 + 2, 30);
  CGraphPoint point;
  ASSERT_TRUE(graph->GetPoint(&point, 2));
  EXPECT_EQ(point.time, 60);

  // The fifth point has no handle: it takes the fourth's level.
  Set(kLevel0 + 3, 10);
  ASSERT_TRUE(graph->GetPoint(&point, 4));
  EXPECT_EQ(point.level, 109);

  const CGraphPoint dragged{1, 150, 40};
  page->OnControlTextEntered(graph, &dragged);
  EXPECT_EQ(section.GetValue(kLevel0 + 1), 51);
  EXPECT_EQ(section.GetValue(kTime0 + 1), 20);
  // The old value is kept to prove that 81 (180 - 99) came from this edit and was not there
  // already. The time of 50 has nowhere to go and must not disturb the level's write.
  const int32_t before = section.GetValue(kLevel0 + 5);
  const CGraphPoint last{5, 180, 50};  // its time has no parameter
  page->OnControlTextEntered(graph, &last);
  EXPECT_EQ(section.GetValue(kLevel0 + 5), 81);
  EXPECT_NE(before, 81);
}

// The cases show user patterns starting at index 5: 5 is the first block and 6 the second. The
// other indexes reach the graph as numbers only, and the bytes copied last stay in place.
TEST_F(Binders, AnArpeggioPatternIsCopiedOnlyForAUserPatternThatExists) {
  auto* graph = Keep(factory.CreateArpPatternView(10, 10, 74752));
  // Two user patterns, each filled with its own number; nothing after them.
  std::vector<uint8_t> patterns(2 * kArpPatternBytes);
  std::memset(patterns.data(), 0xA0, kArpPatternBytes);
  std::memset(patterns.data() + kArpPatternBytes, 0xA1, kArpPatternBytes);
  auto* binder = new CArpPatternBinder(page.get(), graph, kPlain, patterns.data(), 2);
  page->AddGraphBinder(XESynthLayer::kArpPatternBinders, binder);

  struct Case {
    int32_t pattern;
    uint8_t byte;  // what the grid's pattern bytes hold then
  } cases[] = {{6, 0xA1}, {2, 0xA1}, {5, 0xA0}, {9, 0xA0}, {127, 0xA0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    page->SetRedraw(false);
    Set(kPlain, c.pattern);
    EXPECT_EQ(binder->Shown().index, c.pattern);
    // The first and the last byte together show that a whole pattern was copied, not just its
    // start.
    EXPECT_EQ(binder->Shown().pattern[0], c.byte);
    EXPECT_EQ(binder->Shown().pattern[kArpPatternBytes - 1], c.byte);
    int shown = -1;
    ASSERT_TRUE(graph->GetPatternIndex(&shown));
    EXPECT_EQ(shown, c.pattern);
  }
  // Only the index of an edited record is checked on the way back. Index 7 has no user pattern
  // behind it here and is written to the parameter all the same.
  CArpPatternData edited;
  edited.index = 7;
  page->OnControlTextEntered(graph, &edited);
  EXPECT_EQ(section.GetValue(kPlain), 7);
}

TEST_F(Binders, ARoutingSlotWhoseProxyIsDisabledFeedsNoSlot) {
  auto* graph = Keep(factory.CreateFxRoutingGraph(10, 10, 300, 0, 71000));
  // One id list for each kind of slot the binder knows; those left empty name no parameter.
  std::vector<XEIdList> lists(CFxRoutingGraphBinder::kListCount);
  lists[10] = {kPlain};  // IFX list slot 3 of entry 0
  auto* binder = new CFxRoutingGraphBinder(page.get(), graph, lists);
  page->AddGraphBinder(XESynthLayer::kFxRoutingBinders, binder);
  Set(kPlain, 4);
  CFxRoutingEntry entry;
  ASSERT_TRUE(graph->GetEntry(&entry, 0));
  EXPECT_EQ(entry.ifxList[2], 4);
  // The parameter still holds 4 after this, so the -1 read below comes from the proxy's disabled
  // state and not from a changed value.
  section.readOnly = true;
  page->RefreshAllControls(true);
  ASSERT_TRUE(graph->GetEntry(&entry, 0));
  EXPECT_EQ(entry.ifxList[2], -1);
}

// The arpeggiator of each timbre: ids up to the first -1, each feeding its entry; an edited
// entry writes its own timbre's parameter, one past the list writes nothing. The proxies stay
// hidden through a full refresh.
TEST_F(Binders, ArpeggiatorAssignmentsFollowTheirTimbresUpToTheEndMark) {
  auto* graph = Keep(factory.CreateArpAssign(10, 10, 76032));
  ASSERT_NE(graph, nullptr);
  // The id after the -1 is there to be ignored: a binder that merely skipped the mark would make
  // four proxies and feed entry 4.
  auto* binder = new CArpAssignBinder(page.get(), graph, {kLevel0, kLevel0 + 1, kLevel0 + 2, -1, kLevel0 + 4});
  page->AddGraphBinder(XESynthLayer::kArpAssignBinders, binder);
  ASSERT_EQ(binder->GetProxies().size(), 3u);
  for (int t = 0; t < 3; ++t) {
    Set(kLevel0 + t, t % 2);
    CArpAssignEntry entry;
    ASSERT_TRUE(graph->GetAssign(&entry, t));
    EXPECT_EQ(entry.value, t % 2) << t;
  }
  // Picks whichever of 0 and 1 the parameter does not hold, so the Set is a real change that a
  // wrongly made proxy would pass on.
  const int32_t beyond = section.GetValue(kLevel0 + 4);
  Set(kLevel0 + 4, beyond == 1 ? 0 : 1);
  CArpAssignEntry entry;
  ASSERT_TRUE(graph->GetAssign(&entry, 4));
  EXPECT_EQ(entry.value, 0);  // not fed

  // Timbre 1 was left at 1 by the loop above (1 % 2), so reading 0 afterwards proves the write.
  const CArpAssignEntry edited{1, 0};
  page->OnControlTextEntered(graph, &edited);
  EXPECT_EQ(section.GetValue(kLevel0 + 1), 0);
  // The edit carries a value different from the current one; otherwise a wrong write would go
  // unnoticed.
  const int32_t fourth = section.GetValue(kLevel0 + 4);
  const CArpAssignEntry past{4, fourth == 1 ? 0 : 1};
  page->OnControlTextEntered(graph, &past);
  EXPECT_EQ(section.GetValue(kLevel0 + 4), fourth);

  page->RefreshAllControls(true);
  for (CGsvControl* proxy : binder->GetProxies()) {
    EXPECT_TRUE(page->IsDriver(proxy));
    EXPECT_FALSE(proxy->IsVisible());
  }
}

// A detached page keeps no binder: their proxies and graphs go with the page's controls.
TEST_F(Binders, ADetachedPageKeepsNoBinder) {
  // Two binders of different kinds, so a detach that empties the list of just one kind fails in
  // the loop below.
  auto* assign = Keep(factory.CreateArpAssign(10, 10, 76032));
  page->AddGraphBinder(XESynthLayer::kArpAssignBinders, new CArpAssignBinder(page.get(), assign, {kLevel0, -1}));
  auto* envelope = Keep(factory.CreateEnvelopeGraph(10, 10, 0, 70000));
  page->AddGraphBinder(XESynthLayer::kEnvelopeBinders,
                       new CEnvelopeGraphBinder(page.get(), envelope, {kLevel0 + 1}, {kTime0 + 1}));
  page->Detach();
  for (int kind = 0; kind < XESynthLayer::kBinderKindCount; ++kind)
    EXPECT_TRUE(page->GetGraphBinders(static_cast<XESynthLayer::BinderKind>(kind)).empty()) << kind;
}

}  // namespace
