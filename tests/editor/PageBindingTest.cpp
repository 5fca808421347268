// A page built from a small layout over the global section: edits through its controls reach the
// section and the synthesizer once, and every control bound to the parameter follows on the
// page's next tick. Then the binding's rules on a small section: typed numbers, dropdown items,
// hidden rows with their companions, unbinding, and the tab page's browser requests.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "controls/CTabControl.h"
#include "controls/XEDropdownList.h"
#include "controls/XEKnob.h"
#include "controls/XESoundSelector.h"
#include "controls/factory/XEControlCreater.h"
#include "controls/graphs/CXBCtrlHorizontalValueBar.h"
#include "editor/BackgroundLayer.h"
#include "editor/CTabPageLayer.h"
#include "tests/editor/EditorFakes.h"
#include "tests/editor/NumberSection.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvCharEditText.h"
#include "toolkit/GsvErrorLog.h"
#include "toolkit/GsvSwitches.h"
#include "toolkit/LayoutItem.h"

namespace {

using namespace editor_test;

constexpr int kUpArrow = 30;  // the knobs' character for the up arrow

const CLayoutItem kChildren[] = {
    {"bmp", "", "Container_Base", GsvLayoutClass::kContainer, -1, 0, 0, 0, 0, 0, nullptr},
    {"knob", "", "", GsvLayoutClass::kKnob, kArpId, 20, 30, 0, 0, 0, nullptr},
    {"checkbox", "", "", GsvLayoutClass::kSwitch, kSwitchId, 120, 30, 0, 0, 0, nullptr},
    {"text", "Channel", "FontGeneva10", GsvLayoutClass::kLabel, -1, 20, 10, 60, 13, 0, nullptr},
};
const CLayoutItem kPage = {"Layer", "", "", 0, 0, 0, 0, 559, 230, 4, kChildren};

class GlobalPage : public FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    page = std::make_unique<EditTabPageLayerBase>(&model, kGlobalSectionType);
    ASSERT_TRUE(page->CreateFromLayout(&kPage, &window, ""));
    page->Show(false);
    Deliver();
    // Two more controls of the channel, as pages add them by hand: a value bar and a dropdown.
    const XEControlCreater factory(page->GetBackgroundBitmap(), 0, 0);
    bar = factory.CreateHorizontalValueBar(20, 100, 96, 0, 100, 0, kArpId, false);
    bar->SetTag(1);
    ASSERT_TRUE(page->AddControl(bar, false));
    bar->SetListener(page.get());
    bar->Show(false);
    page->BindControlToParam(bar, kGlobalSectionType, kArpId);
    page->RefreshControl(bar, true);
    dropdown = factory.CreateDropdownList(20, 140, 4, kArpId);
    dropdown->SetTag(2);
    ASSERT_TRUE(page->AddControl(dropdown, false));
    dropdown->Show(false);
    page->BindControlToParam(dropdown, kGlobalSectionType, kArpId);
    page->RefreshControl(dropdown, true);
    knob = dynamic_cast<XEKnob*>(page->FindControl(kArpId, 0));
    check = dynamic_cast<CGsvCtrlSwitch*>(page->FindControl(kSwitchId, 0));
    ASSERT_NE(knob, nullptr);
    ASSERT_NE(check, nullptr);
    sections.host.link.changes.clear();
  }
  void TearDown() override {
    page.reset();
    FrameFixture::TearDown();
  }
  int32_t ArpValue() { return sections.global.GetValue(kArpId); }

  std::unique_ptr<EditTabPageLayerBase> page;
  XEKnob* knob = nullptr;
  CGsvCtrlSwitch* check = nullptr;
  CXBCtrlHorizontalValueBar* bar = nullptr;
  XEDropdownList* dropdown = nullptr;
};

TEST_F(GlobalPage, TheLayoutBuildsBoundControlsOnTheirContainerImage) {
  const auto& arp = *page->FindControl(kArpId, 0);
  EXPECT_EQ(typeid(arp), typeid(XEKnob));
  EXPECT_EQ(page->FindBinding(kArpId, 0).section, &sections.global);
  EXPECT_EQ(page->FindBinding(kSwitchId, 0).section, &sections.global);
  EXPECT_EQ(page->GetBindingCount(), 4u);  // the label has no parameter
  CParamRow row;
  ASSERT_TRUE(sections.global.GetParamInfo(kArpId, row));
  EXPECT_EQ(knob->GetMin(), row.minimum);
  EXPECT_EQ(knob->GetMax(), row.maximum);
  EXPECT_EQ(dropdown->GetItemCount(), row.maximum - row.minimum + 1);
  EXPECT_EQ(page->GetBackgroundBitmap(), CBitmapRepository::GetInstance()->GetBitmap("Background_SubTab"));
  EXPECT_EQ(knob->GetListener(), page.get());
  EXPECT_TRUE(knob->IsVisible());
}

TEST_F(GlobalPage, AnEditSetsTheSectionSendsOnceAndEveryControlOfTheParameterFollowsOnTheNextTick) {
  const int32_t before = ArpValue();
  ASSERT_LT(before, knob->GetMax());
  knob->SetKeyFocus(0);
  EXPECT_TRUE(knob->DoKeyDown(kUpArrow, 0, 0));
  EXPECT_EQ(ArpValue(), before + 1);
  EXPECT_EQ(sections.program.GetValue(0x701), before + 1);  // the program's own parameter
  ASSERT_EQ(sections.host.link.changes.size(), 1u);
  EXPECT_EQ(sections.host.link.changes[0].id, kArpId);
  EXPECT_EQ(sections.host.link.changes[0].raw, before + 1);

  // Nothing moves where the section reports the change: only the page's tick redraws.
  Deliver();
  EXPECT_EQ(bar->GetValue(), before);
  EXPECT_EQ(dropdown->GetValue(), before);
  bar->SetDirty(false);
  dropdown->SetDirty(false);
  page->Tick(17);
  EXPECT_EQ(knob->GetValue(), before + 1);
  EXPECT_EQ(bar->GetValue(), before + 1);
  EXPECT_EQ(dropdown->GetValue(), before + 1);
  EXPECT_TRUE(bar->IsDirty());
  EXPECT_TRUE(dropdown->IsDirty());
  EXPECT_EQ(std::string(bar->GetData()), std::string(sections.global.GetValueText(kArpId).c_str()));
  EXPECT_EQ(sections.host.link.changes.size(), 1u);  // the refresh sends nothing
}

TEST_F(GlobalPage, AHiddenPageNotesAWholeChangeAndShowingItRedraws) {
  page->Hide(false);
  sections.global.OnDataReplaced(0);
  Deliver();
  page->Tick(17);
  EXPECT_EQ(page->GetPendingSections(), std::vector<Q52730::ISection*>{&sections.global});
  EXPECT_FALSE(page->NeedsRedraw());
  page->Show(false);
  EXPECT_TRUE(page->NeedsRedraw());
}

// Three layout codes change the build: 1033 leaves the controls without the page as listener,
// 1035 and 1041 bind them in the program sections (2, 3) whatever the page's section type (here
// the global one, so its own parameter finds no program section of the fake model to bind in).
TEST_F(FrameFixture, TheLayoutsOwnCodeChoosesTheListenerAndTheSection) {
  const struct {
    int32_t code;
    bool pageListens;
    bool boundInGlobal;
  } cases[] = {{0, true, true}, {CTabPageLayer::kUnheardLayout, false, true},
               {CTabPageLayer::kProgramPlayLayout, true, false}, {CTabPageLayer::kProgramEditLayout, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const CLayoutItem layout = {"Layer", "", "", c.code, 0, 0, 0, 559, 230, 4, kChildren};
    auto page = std::make_unique<EditTabPageLayerBase>(&model, kGlobalSectionType);
    ASSERT_TRUE(page->CreateFromLayout(&layout, &window, ""));
    CGsvControl* knob = page->FindControl(kArpId, 0);
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->GetListener() == page.get(), c.pageListens);
    EXPECT_EQ(page->FindBinding(kArpId, 0).section == &sections.global, c.boundInGlobal);
    window.RemoveLayer(page.get(), false);
  }
}

TEST_F(GlobalPage, DetachRemovesTheModelAndSectionSinks) {
  EXPECT_EQ(model.sinks.size(), 1u);
  page.reset();
  EXPECT_TRUE(model.sinks.empty());
  sections.global.SetValue(kArpId, 3);
  Deliver();  // a notification after the page has gone reaches nobody
}

// --- the binding's rules on a small section ---

class SmallSection : public FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    page = std::make_unique<XESynthLayer>(&model);
    ASSERT_TRUE(page->Create(0, 0, 200, 100, &window));
    page->Show(false);
  }
  void TearDown() override {
    page.reset();
    for (auto& c : owned) c->Destroy();
    owned.clear();
    FrameFixture::TearDown();
  }
  CGsvControl* Bound(int32_t param, int32_t tag = 0) {
    owned.push_back(std::make_unique<CGsvControl>());
    CGsvControl* c = owned.back().get();
    c->Create(0, 0, 10, 10, param);
    c->SetTag(tag);
    page->AddControl(c, false);
    c->SetListener(page.get());
    page->BindControl(c, &section, param);
    return c;
  }
  std::unique_ptr<XESynthLayer> page;
  CNumberSection section{&sections.host};
  std::vector<std::unique_ptr<CGsvControl>> owned;
};

TEST_F(SmallSection, TypedNumbersAreClampedOrLeftToTheConverter) {
  struct Case {
    int32_t id;
    const char* text;
    int32_t expected;
  } cases[] = {
      {kTyped, "200", 127},  // above the maximum
      {kTyped, "42", 42},
      {kTyped, "-5", 1},     // below the minimum
      {kTyped, "0", 1},      // 0 is outside 1..127: the converter reads it and clamps
      {kTyped, "abc", 1},    // no number: the converter decides
      {kTypedPlusOne, "3", 4},
      {kTypedPlusOne, "9", 9},  // 10 is outside: the converter reads 9
      {kPlain, "77", 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " into " + std::to_string(c.id));
    CGsvControl* control = Bound(c.id, static_cast<int32_t>(owned.size()));
    page->OnControlTextEntered(control, c.text);
    EXPECT_EQ(section.GetValue(c.id), c.expected);
  }
  CGsvControl* name = Bound(kName);
  page->OnControlTextEntered(name, "Lead");
  EXPECT_EQ(std::string(section.GetValueText(kName).c_str()).substr(0, 4), "Lead");
}

TEST_F(SmallSection, ADropdownOfTwoToFiveGetsFourItemsWithTheConvertersTexts) {
  const XEControlCreater factory(nullptr, 0, 0);
  std::unique_ptr<XEDropdownList> d(factory.CreateDropdownList(0, 0, 4, kChoice));
  page->AddControl(d.get(), false);
  page->BindControl(d.get(), &section, kChoice);
  EXPECT_EQ(d->GetItemCount(), 4);
  std::string text;
  ASSERT_TRUE(d->GetItemText(&text, 1));
  EXPECT_EQ(text, "Three");
  page->RemoveControl(d.get());
  d->Destroy();
}

// A value stored outside its row's current range: the text of every text control and of a
// dropdown names the stored value while the control stands at the nearest end; showing it
// writes and sends nothing, and an edit writes and sends a value inside the range.
TEST_F(SmallSection, AValueOutsideItsRangeIsNamedAsStoredAndAnEditStaysInside) {
  section.block[3] = 5;  // "Five", the last of four
  section.narrowed = true;
  const XEControlCreater factory(nullptr, 0, 0);
  std::unique_ptr<XEDropdownList> d(factory.CreateDropdownList(0, 0, 4, kChoice));
  std::unique_ptr<CGsvCtrlCharEditText> field(factory.CreateEditTextBySize(0, 20, 40, 13, kChoice, false));
  ASSERT_NE(d, nullptr);
  ASSERT_NE(field, nullptr);
  d->SetTag(1);
  field->SetTag(2);
  for (CGsvControl* c : {static_cast<CGsvControl*>(d.get()), static_cast<CGsvControl*>(field.get())}) {
    page->AddControl(c, false);
    c->SetListener(page.get());
    page->BindControl(c, &section, kChoice);
  }
  page->RefreshAllControls(true);
  Deliver();
  EXPECT_EQ(d->GetItemCount(), 2);
  EXPECT_EQ(d->GetValue(), 1);
  EXPECT_EQ(d->ShownText(), "Five");
  EXPECT_EQ(field->GetValue(), 1);
  EXPECT_STREQ(field->GetData(), "Five");
  EXPECT_EQ(section.block[3], 5);
  EXPECT_TRUE(sections.host.link.changes.empty());

  // A choice from the menu, then the stored name typed: each goes in inside the range.
  page->OnControlValueChanged(d.get(), 0);
  Deliver();
  page->Tick(17);
  EXPECT_EQ(section.block[3], 2);
  ASSERT_EQ(sections.host.link.changes.size(), 1u);
  EXPECT_EQ(sections.host.link.changes[0].raw, 2);
  EXPECT_EQ(d->ShownText(), "Two");
  EXPECT_STREQ(field->GetData(), "Two");
  section.block[3] = 5;
  page->OnControlTextEntered(field.get(), "Five");
  Deliver();
  page->Tick(17);
  EXPECT_EQ(section.block[3], 3);
  ASSERT_EQ(sections.host.link.changes.size(), 2u);
  EXPECT_EQ(sections.host.link.changes[1].raw, 3);
  EXPECT_EQ(d->ShownText(), "Three");
  for (CGsvControl* c : {static_cast<CGsvControl*>(d.get()), static_cast<CGsvControl*>(field.get())}) {
    page->RemoveControl(c);
    c->Destroy();
  }
}

TEST_F(SmallSection, AHiddenRowHidesItsControlAndTheCompanionOnTheNextFullUpdate) {
  CGsvControl* control = Bound(kHideable);
  owned.push_back(std::make_unique<CGsvControl>());
  CGsvControl* label = owned.back().get();
  label->Create(0, 20, 10, 10, kHideable + XESynthLayer::kCompanionIdOffset);
  page->AddControl(label, false);
  page->RefreshControl(control, true);
  EXPECT_TRUE(control->IsVisible());
  EXPECT_TRUE(label->IsVisible());
  section.hidden = true;
  page->RefreshControl(control, false);  // a value refresh leaves visibility alone
  EXPECT_TRUE(control->IsVisible());
  page->RefreshControl(control, true);
  EXPECT_FALSE(control->IsVisible());
  EXPECT_FALSE(label->IsVisible());
  EXPECT_TRUE(page->NeedsRedraw());
}

TEST_F(SmallSection, ABoundSwitchWritesItsNewValueOnceForAClickInsideOneTick) {
  const XEControlCreater factory(nullptr, 0, 0);
  std::unique_ptr<CGsvCtrlSwitch> toggle(factory.CreateCheckBox(40, 30, kToggle, 0));
  ASSERT_TRUE(toggle->IsCreated());
  page->AddControl(toggle.get(), false);
  toggle->SetListener(page.get());
  toggle->Show(false);
  page->BindControl(toggle.get(), &section, kToggle);
  page->RefreshControl(toggle.get(), true);
  sections.host.link.changes.clear();
  const CGsvRect r = toggle->GetRect();
  const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
  for (int32_t expected : {1, 0, 1}) {
    SCOPED_TRACE(expected);
    const size_t sent = sections.host.link.changes.size();
    Click(x, y);  // press and release before the page's tick
    EXPECT_EQ(section.GetValue(kToggle), expected);
    ASSERT_EQ(sections.host.link.changes.size(), sent + 1);
    EXPECT_EQ(sections.host.link.changes.back().raw, expected);
    Deliver();
    page->Tick(17);
    EXPECT_EQ(toggle->GetValue(), expected);
  }
  page->RemoveControl(toggle.get());
  toggle->Destroy();
}

TEST_F(SmallSection, DeletingACreatedPageWithdrawsItFromTheModelAndItsSections) {
  CGsvControl* control = Bound(kPlain);
  EXPECT_EQ(model.sinks.size(), 1u);
  page.reset();
  EXPECT_TRUE(model.sinks.empty());
  section.SetValue(kPlain, 5);
  Deliver();  // would reach the deleted page if its sink were still on the section
  (void)control;
}

TEST_F(SmallSection, UnbindingOneControlKeepsTheSectionsNotificationsForTheOthers) {
  CGsvControl* a = Bound(kPlain, 1);
  CGsvControl* b = Bound(kPlain, 2);
  page->UnbindControl(a);
  section.SetValue(kPlain, 9);
  Deliver();
  page->Tick(17);
  EXPECT_EQ(b->GetValue(), 9);
  EXPECT_NE(a->GetValue(), 9);
  page->UnbindControl(b);
  section.SetValue(kPlain, 10);
  Deliver();
  page->Tick(17);
  EXPECT_EQ(b->GetValue(), 9);  // the page no longer listens
}

// A graph's or a view's id names no parameter. Binding a control to one is refused and
// reported, and the control edits nothing afterwards, whatever it was bound to before.
TEST_F(SmallSection, ABindingToAnIdWithoutARowIsRefusedReportedAndLeavesTheControlEditingNothing) {
  constexpr int32_t kGraphId = 0x14830;
  model.global = &section;  // section type 6 finds the small section
  std::vector<std::string> log;
  const GsvErrorLogSink previous = GsvSetErrorLogSink([&log](const std::string& m) { log.push_back(m); });
  const struct {
    const char* call;
    bool boundBefore;
    std::function<bool(CGsvControl*)> bind;
  } cases[] = {
      {"BindControl", false, [&](CGsvControl* c) { return page->BindControl(c, &section, kGraphId); }},
      {"BindControl", true, [&](CGsvControl* c) { return page->BindControl(c, &section, kGraphId); }},
      {"BindControlToParam", true, [&](CGsvControl* c) { return page->BindControlToParam(c, kGlobalSectionType, kGraphId); }},
      {"BindControlToParam", true, [&](CGsvControl* c) { return page->BindControlToParam(c, 99, kPlain); }},
      {"RebindControl", true, [&](CGsvControl* c) { return page->RebindControl(c, kGlobalSectionType, kGraphId); }},
  };
  int32_t tag = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.call) + (c.boundBefore ? " over a binding" : ""));
    CGsvControl* control = Bound(kPlain, ++tag);
    if (!c.boundBefore) page->UnbindControl(control);
    section.SetValue(kPlain, 5);
    log.clear();
    EXPECT_FALSE(c.bind(control));
    EXPECT_EQ(page->FindControlBinding(control).section, nullptr);
    page->OnControlValueChanged(control, 9);
    EXPECT_EQ(section.GetValue(kPlain), 5);
    EXPECT_EQ(log.size(), 1u);
    if (!log.empty()) EXPECT_NE(log[0].find(c.call), std::string::npos) << log[0];
  }
  // A real parameter still binds, and the page listens to its section again.
  log.clear();
  CGsvControl* control = Bound(kPlain, ++tag);
  EXPECT_TRUE(page->RebindControl(control, kGlobalSectionType, kTyped));
  EXPECT_EQ(page->FindControlBinding(control).id, kTyped);
  EXPECT_TRUE(log.empty());
  GsvSetErrorLogSink(previous);
}

// --- tab pages ---

TEST_F(FrameFixture, ASoundSelectorInALowerStripAsksTheRootLayerForItsBrowser) {
  BackgroundLayer root(nullptr, &model);
  ASSERT_TRUE(root.CreateRootLayer(&window));
  CTabControlParams strip;
  strip.tabBitmap = CBitmapRepository::GetInstance()->GetBitmap("Background_SubTab");
  auto* main = new CTabControl;
  ASSERT_TRUE(main->Create(&strip, -1, 0));
  root.AddControl(main, false);
  auto* edit = new EditTabPageLayerBase(&model, kGlobalSectionType);
  ASSERT_TRUE(edit->PlaceInParent({100, 100, nullptr}, &window));
  main->AddPage(&window, edit);
  ASSERT_TRUE(edit->CreateLowerTabStrip("Background_SubTab", 40, 60));
  auto* sub = new EditTabPageLayerBase(&model, kGlobalSectionType);
  ASSERT_TRUE(sub->PlaceInParent({100, 100, nullptr}, &window));
  edit->GetLowerTabStrip()->AddPage(&window, sub);

  const XEControlCreater factory(nullptr, 0, 0);
  XESoundSelector* bound = factory.CreateSoundSelector(0, 0, 7, 0, kArpId, 0);
  XESoundSelector* unbound = factory.CreateSoundSelector(0, 20, 14, 0, 99, 0);
  sub->AddControl(bound, false);
  sub->AddControl(unbound, false);
  sub->BindControlToParam(bound, kGlobalSectionType, kArpId);
  EXPECT_TRUE(sub->OnControlClicked(unbound, 0, 0, 0));
  CBackgroundRequest request;
  EXPECT_FALSE(root.TakeRequest(&request));
  EXPECT_TRUE(sub->OnControlClicked(bound, 0, 0, 0));
  ASSERT_TRUE(root.TakeRequest(&request));
  EXPECT_EQ(request, (CBackgroundRequest{1, 1, kGlobalSectionType, kArpId}));
  EXPECT_FALSE(root.TakeRequest(&request));
  EXPECT_EQ(CTabPageLayer::BrowserKindOf(1), 5);
  EXPECT_EQ(CTabPageLayer::BrowserKindOf(14), 13);
  EXPECT_EQ(CTabPageLayer::BrowserKindOf(15), 6);

  // The edit page takes its sub-pages down before its own controls.
  window.RemoveLayer(edit, false);
  edit->Destroy();
  EXPECT_EQ(main->GetPageCount(), 0);
  EXPECT_EQ(edit->GetLowerTabStrip(), nullptr);  // the sub-page went with it
  delete edit;
  root.RemoveControl(main);
  main->Destroy();
  delete main;
}

// A sub-strip built on an edit page before the page shows leaves its first sub-page without
// pixels; the page shows it, drawn, when the page shows, and frees it when the page hides.
TEST_F(FrameFixture, ALowerStripOnAHiddenPageShowsItsSubPageWithThePage) {
  CTabControlParams strip;
  strip.tabBitmap = CBitmapRepository::GetInstance()->GetBitmap("Background_SubTab");
  auto* edit = new EditTabPageLayerBase(&model, kGlobalSectionType);
  ASSERT_TRUE(edit->PlaceInParent({100, 100, nullptr}, &window));
  ASSERT_FALSE(edit->IsVisible());
  ASSERT_TRUE(edit->CreateLowerTabStrip("Background_SubTab", 40, 60));
  auto* sub = new EditTabPageLayerBase(&model, kGlobalSectionType);
  ASSERT_TRUE(sub->PlaceInParent({100, 100, nullptr}, &window));
  edit->GetLowerTabStrip()->AddPage(&window, sub);
  EXPECT_FALSE(sub->IsVisible());
  EXPECT_EQ(sub->GetOffscreen(), nullptr);

  edit->Show(false);
  EXPECT_TRUE(sub->IsVisible());
  EXPECT_NE(sub->GetOffscreen(), nullptr);
  edit->Hide(false);
  EXPECT_FALSE(sub->IsVisible());
  EXPECT_EQ(sub->GetOffscreen(), nullptr);

  window.RemoveLayer(edit, false);
  edit->Destroy();
  delete edit;
}

}  // namespace
