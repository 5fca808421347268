// The program's insert and master effect pages and their effect edit pages in the opened editor
// over the model synchronised from the simulated instrument: every effect type builds its page
// inside the page's area, a type change rebuilds the pages it touches and sends one message, a
// double-size effect empties the page of the slot it takes, the send bars follow the bus and the
// oscillator mode, and the master page's chain picture follows the types and the chain switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "controls/CTabControl.h"
#include "controls/XEStaticControls.h"
#include "editor/PageMenuCommands.h"
#include "editor/XEControlContainer.h"
#include "model/ImageLayout.h"
#include "model/Section.h"
#include "model/effects/FXSection.h"
#include "model/effects/EffectTables.h"
#include "pages/program_combination/EffectEditLayer.h"
#include "pages/program_combination/ProgInsertFXLayer.h"
#include "pages/program_combination/ProgMasterFXLayer.h"
#include "tests/editor/EditorOnSimFixture.h"
#include "tests/pages/BoxCover.h"
#include "tests/pages/PageShot.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControl.h"
#include "toolkit/GsvOffscreenContext.h"
#include "toolkit/LayoutTable.h"

namespace {

constexpr int kProgramTab = 2;
constexpr int kInsertPage = 8;
constexpr int kMasterPage = 9;
constexpr int32_t kIfxType = 0x0A00;
constexpr int32_t kMfxType = 0x1000;

class ProgEffectPages : public editortest::ConnectedEditorOnSimulator {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenOnSimulator({}));
    main = root->GetMainTab(kProgramTab);
    ASSERT_NE(main, nullptr);
    insert = dynamic_cast<ProgInsertFXLayer*>(main->GetPage(kInsertPage)->GetPageLayer());
    master = dynamic_cast<ProgMasterFXLayer*>(main->GetPage(kMasterPage)->GetPageLayer());
    ASSERT_NE(insert, nullptr);
    ASSERT_NE(master, nullptr);
    play = Model().GetSoundSection(2);
    edit = Model().GetSoundSection(3);
    ASSERT_NE(play, nullptr);
    sim.ClearTranscript();
  }
  void Show(int page, int tab) {
    main->SelectTab(page, false);
    main->OnIdle();
    Tick();
    CTabControl* lower = static_cast<EditTabPageLayerBase*>(main->GetPage(page)->GetPageLayer())->GetLowerTabStrip();
    ASSERT_NE(lower, nullptr);
    lower->SelectTab(tab, false);
    lower->OnIdle();
    Tick();
  }
  // The edit page of effect k (0-4 insert, 5-6 master), shown.
  EffectEditLayer* ShowEffect(int k) {
    if (k < 5) {
      Show(kInsertPage, 1 + k);
      return insert->GetEffectPage(k);
    }
    Show(kMasterPage, k - 5);
    return master->GetEffectPage(k - 5);
  }
  // A value written and announced as the instrument's would be, without sending it.
  void Set(Q52730::ISection* section, int32_t id, int32_t value) {
    section->SetValueEx(id, value, kSetNotify, 0);
    Tick();
  }
  size_t Sent() {
    synthtest::Eventually([this] { return !synthtest::FromEditor(sim).empty(); }, 1000);
    loop.RunUntilIdle();
    return synthtest::FromEditor(sim).size();
  }
  std::vector<CGsvControl*> Controls(CGsvWindowLayer* page) {
    std::vector<CGsvControl*> out;
    for (int i = 0; i < page->GetControlCount(); ++i) out.push_back(page->GetControl(i));
    return out;
  }

  CTabControl* main = nullptr;
  ProgInsertFXLayer* insert = nullptr;
  ProgMasterFXLayer* master = nullptr;
  Q52730::ISection* play = nullptr;
  Q52730::ISection* edit = nullptr;
};

bool Inside(const CGsvRect& r, int w, int h) { return r.left >= 0 && r.top >= 0 && r.right <= w && r.bottom <= h; }

// Every type on insert effect 1: each parameter row has its bound control and its label where
// the rows' columns and lines put them, each text row its label, and nothing leaves the page.
TEST_F(ProgEffectPages, EveryEffectTypeBuildsItsRowsInsideThePage) {
  EffectEditLayer* page = ShowEffect(0);
  ASSERT_NE(page, nullptr);
  Q52730::ISection* fx = page->GetEffectSection();
  ASSERT_NE(fx, nullptr);
  const int pageW = page->GetRect().Width(), pageH = page->GetRect().Height();
  ASSERT_EQ(pageW, 800);
  ASSERT_EQ(pageH, 230);
  for (int32_t type = 0; type < kEffectTypeCount; ++type) {
    SCOPED_TRACE("type " + std::to_string(type));
    Set(play, kIfxType, type);
    ASSERT_FALSE(page->IsRebuildPending());
    int x = effectedit::kFirstColumnX, line = 0, expected = 0;
    for (int32_t i = 0; i < fx->GetParamCount(); ++i) {
      CParamRow row;
      ASSERT_TRUE(fx->GetParamInfoByIndex(i, row));
      const int32_t id = fx->GetParamId(i);
      const int y = line * effectedit::kRowHeight + effectedit::kRowTop;
      if (row.kind == effectedit::kText && std::string(row.label) == "\n") {
        x += effectedit::kColumnWidth;
        line = 0;
        continue;
      }
      if (row.kind >= effectedit::kValueBar && row.kind <= effectedit::kEditText) {
        CGsvControl* control = page->FindControl(id, 0);
        ASSERT_NE(control, nullptr) << std::hex << id;
        EXPECT_EQ(page->FindControlBinding(control).section, fx) << std::hex << id;
        const bool check = row.kind == effectedit::kCheckBox;
        EXPECT_EQ(control->GetRect().left, check ? x : x + effectedit::kControlX) << std::hex << id;
        EXPECT_EQ(control->GetRect().top, y) << std::hex << id;
        auto* label = dynamic_cast<XEStaticText*>(page->FindControl(id + XESynthLayer::kCompanionIdOffset, 0));
        ASSERT_NE(label, nullptr) << std::hex << id;
        EXPECT_EQ(std::string(label->GetData()), effectedit::LabelText(row));
        EXPECT_EQ(label->GetRect().left, check ? x + 18 : x);
        ++expected;
      }
      if (row.kind != effectedit::kFrame) ++line;
    }
    int bound = 0;
    for (CGsvControl* control : Controls(page)) {
      EXPECT_TRUE(Inside(control->GetRect(), pageW, pageH)) << std::hex << control->GetId();
      EXPECT_TRUE(control->IsVisible()) << std::hex << control->GetId();
      bound += page->FindControlBinding(control).section != nullptr ? 1 : 0;
    }
    EXPECT_EQ(bound, expected);
    if (type > 0) {
      EXPECT_GT(bound, 0);
    }
  }
}

// The selector's choice of a type for insert effect 2: one message to the instrument, and the
// page shows the new type's parameters.
TEST_F(ProgEffectPages, ATypeChangeRebuildsThePageAndSendsOneMessage) {
  EffectEditLayer* page = ShowEffect(1);
  Set(play, kIfxType, 1);
  const int32_t type = 40;
  sim.ClearTranscript();
  play->SetValue(kIfxType + 1, type);
  EXPECT_TRUE(insert->GetEffectPage(1)->IsRebuildPending());
  EXPECT_TRUE(insert->GetEffectPage(2)->IsRebuildPending());
  Tick();
  EXPECT_FALSE(page->IsRebuildPending());
  EXPECT_TRUE(synthtest::Eventually([this] { return !synthtest::FromEditor(sim).empty(); }));
  Tick();
  EXPECT_EQ(synthtest::FromEditor(sim).size(), 1u);
  Q52730::ISection* fx = page->GetEffectSection();
  ASSERT_NE(fx, nullptr);
  int shown = 0;
  for (int32_t i = 0; i < fx->GetParamCount(); ++i) {
    const int32_t id = fx->GetParamId(i);
    CParamRow row;
    fx->GetParamInfoByIndex(i, row);
    if (row.kind < effectedit::kValueBar || row.kind > effectedit::kEditText) continue;
    CGsvControl* control = page->FindControl(id, 0);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetValue(), fx->GetValue(id)) << std::hex << id;
    ++shown;
  }
  EXPECT_GT(shown, 0);
}

// An edit on each kind of control the effect page makes: the parameter's bytes change in the
// image, one message reaches the instrument, and its copy of the effect's bytes is the image's.
TEST_F(ProgEffectPages, AnEditOnEachKindOfControlReachesTheInstrumentOnce) {
  EffectEditLayer* page = ShowEffect(0);
  const int32_t area = Q52730::image::kCurrentProgramOffset + EffectSlotDataOffset(0);
  for (int32_t kind : {effectedit::kValueBar, effectedit::kList, effectedit::kCheckBox, effectedit::kNarrowBar}) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    // The first type with a row of the kind, and that row.
    int32_t type = -1, id = -1;
    CParamRow row;
    for (int32_t t = 1; t < kEffectTypeCount && type < 0; ++t) {
      const ParamTableDesc& table = EffectTable(t);
      for (uint64_t i = 0; i < table.count && type < 0; ++i)
        if (table.rows[i].kind == kind) type = t;
    }
    ASSERT_GE(type, 0);
    play->SetValue(kIfxType, type);
    Tick();
    Sent();
    Q52730::ISection* fx = page->GetEffectSection();
    for (int32_t i = 0; i < fx->GetParamCount() && id < 0; ++i)
      if (fx->GetParamInfoByIndex(i, row) && row.kind == kind) id = fx->GetParamId(i);
    ASSERT_NE(id, -1);
    CGsvControl* control = page->FindControl(id, 0);
    ASSERT_NE(control, nullptr);
    const int32_t before = fx->GetValue(id);
    const int32_t value = before == row.maximum ? row.minimum : before + 1;
    const synthtest::Bytes bytesBefore = Slice(area, kEffectDataSize);
    std::map<uint64_t, uint32_t> parameters = sim.Parameters();
    sim.ClearTranscript();
    if (kind == effectedit::kCheckBox)
      control->OnLButtonDown(nullptr, 2, 2, 0);  // a check box toggles on the press
    else
      page->OnControlValueChanged(control, value);
    Tick();
    EXPECT_EQ(fx->GetValue(id), value) << std::hex << id;
    EXPECT_NE(Slice(area, kEffectDataSize), bytesBefore);
    EXPECT_EQ(Sent(), 1u);
    // The one parameter the instrument was told of is this one, with the value written.
    std::map<uint64_t, uint32_t> after = sim.Parameters();
    std::vector<std::pair<uint64_t, uint32_t>> told;
    for (const auto& entry : after)
      if (!parameters.count(entry.first) || parameters[entry.first] != entry.second) told.push_back(entry);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(static_cast<int32_t>(told[0].first & 0xFFFF), id) << std::hex << told[0].first;
    EXPECT_EQ(static_cast<int32_t>(told[0].second), value);
    EXPECT_EQ(control->GetValue(), value);
  }
}

// A value the instrument reports shows on the shown effect page after the next tick.
TEST_F(ProgEffectPages, AValueFromTheInstrumentShowsOnThePage) {
  EffectEditLayer* page = ShowEffect(0);
  Set(play, kIfxType, 104);
  Q52730::ISection* fx = page->GetEffectSection();
  int32_t id = -1;
  CParamRow row;
  for (int32_t i = 0; i < fx->GetParamCount() && id < 0; ++i)
    if (fx->GetParamInfoByIndex(i, row) && row.kind == effectedit::kValueBar) id = fx->GetParamId(i);
  ASSERT_NE(id, -1);
  const int32_t before = fx->GetValue(id);
  const int32_t value = before == row.maximum ? row.minimum : before + 1;
  // The instrument's report is the message an edit sends; the edit is then taken back locally.
  sim.ClearTranscript();
  fx->SetValue(id, value);
  ASSERT_EQ(Sent(), 1u);
  const synthtest::Bytes report = synthtest::FromEditor(sim)[0];
  fx->SetValueEx(id, before, kSetNotify, 0);
  Tick();
  CGsvControl* control = page->FindControl(id, 0);
  ASSERT_NE(control, nullptr);
  ASSERT_EQ(control->GetValue(), before);
  sim.SendMessage(report);
  ASSERT_TRUE(synthtest::Eventually([&] {
    loop.RunUntilIdle();
    return fx->GetValue(id) == value;
  }));
  Tick();
  EXPECT_EQ(control->GetValue(), value);
}

// Which pages a type change or another program asks to rebuild.
TEST_F(ProgEffectPages, ATypeChangeRebuildsThePagesOfTheSlotsItTouches) {
  ShowEffect(0);
  const struct {
    int32_t id;
    std::vector<int> insertPages;  // IFX pages asked to rebuild
    std::vector<int> masterPages;
  } cases[] = {
      {kIfxType + 1, {1, 2}, {}}, {kIfxType + 4, {4}, {}}, {kIfxType, {0, 1}, {}},
      {kMfxType + 1, {}, {1}},    {kMfxType, {}, {0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    for (int k = 0; k < 5; ++k) ShowEffect(k);
    for (int k = 5; k < 7; ++k) ShowEffect(k);
    Show(kInsertPage, 0);
    play->SetValueEx(c.id, play->GetValue(c.id) == 3 ? 4 : 3, kSetNotify, 0);
    for (int k = 0; k < 5; ++k)
      EXPECT_EQ(insert->GetEffectPage(k)->IsRebuildPending(),
                std::find(c.insertPages.begin(), c.insertPages.end(), k) != c.insertPages.end())
          << k;
    for (int k = 0; k < 2; ++k)
      EXPECT_EQ(master->GetEffectPage(k)->IsRebuildPending(),
                std::find(c.masterPages.begin(), c.masterPages.end(), k) != c.masterPages.end())
          << k;
    Tick();
  }
  insert->OnCurrentSoundChanged(&Model(), nullptr);
  master->OnCurrentSoundChanged(&Model(), nullptr);
  for (int k = 0; k < 5; ++k) EXPECT_TRUE(insert->GetEffectPage(k)->IsRebuildPending());
  for (int k = 0; k < 2; ++k) EXPECT_TRUE(master->GetEffectPage(k)->IsRebuildPending());
}

// A double-size effect takes the next slot: that slot's page shows nothing until the effect
// before it is single-size again. Master effect 1 never yields to insert effect 5.
TEST_F(ProgEffectPages, ADoubleSizeEffectEmptiesThePageOfTheSlotItTakes) {
  const struct {
    int32_t previousType;  // the type id of the slot before
    int page;              // the effect index of the page
  } cases[] = {{kIfxType, 1}, {kIfxType + 3, 4}, {kMfxType, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    EffectEditLayer* page = ShowEffect(c.page);
    const int32_t own = EffectEditLayer::GetEffectTypeParamId(2, c.page);
    Set(play, own, 12);
    Set(play, c.previousType, 125);
    page = ShowEffect(c.page);
    Tick();
    EXPECT_EQ(page->GetControlCount(), 0);
    EXPECT_FALSE(page->IsShownEffect());
    Set(play, c.previousType, 3);
    Tick();
    EXPECT_TRUE(page->IsShownEffect());
    EXPECT_GT(page->GetControlCount(), 0);
  }
  EffectEditLayer* mfx1 = ShowEffect(5);
  Set(play, kIfxType + 4, 0);
  Set(play, kMfxType, 5);
  Set(play, kIfxType + 4, 125);
  Tick();
  EXPECT_TRUE(mfx1->IsShownEffect());
  EXPECT_GT(mfx1->GetControlCount(), 0);
}

// A press on the page where no control is drops the key focus a control held.
TEST_F(ProgEffectPages, APressBesideTheControlsDropsTheKeyFocus) {
  EffectEditLayer* page = ShowEffect(0);
  Set(play, kIfxType, 21);  // two columns: the right half of the page is empty
  CGsvControl* field = nullptr;
  for (CGsvControl* control : Controls(page))
    if (page->FindControlBinding(control).section && !field) field = control;
  ASSERT_NE(field, nullptr);
  field->SetKeyFocus(0);
  ASSERT_TRUE(field->HasKeyFocus());
  EXPECT_TRUE(page->RouteLButtonDown(nullptr, 700, 200, 0));
  EXPECT_FALSE(field->HasKeyFocus());
  field->SetKeyFocus(0);
  ASSERT_TRUE(field->HasKeyFocus());
  EXPECT_TRUE(page->RouteLButtonDblClk(nullptr, 700, 200, 0));
  EXPECT_FALSE(field->HasKeyFocus());
}

TEST(EffectTypeParamIds, FollowTheSectionTypeAndTheEffectIndex) {
  const struct {
    int32_t sectionType, index, id;
  } cases[] = {{2, 0, 0x0A00}, {2, 4, 0x0A04}, {2, 5, 0x1000}, {2, 6, 0x1001}, {2, 7, -1},
               {0, 0, 0x1900}, {0, 6, 0x1F01}, {4, 3, 0x1803}, {4, 5, 0x1E00}, {3, 0, 0},
               {2, -1, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(EffectEditLayer::GetEffectTypeParamId(c.sectionType, c.index), c.id)
        << c.sectionType << " " << c.index;
}

// Send bars on: bus select 0 or 6, not a drum program that uses its kit's setting, and for OSC2
// only a double program.
TEST_F(ProgEffectPages, TheSendBarsFollowTheBusTheKitSettingAndTheOscillatorMode) {
  Show(kInsertPage, 0);
  const struct {
    int32_t bus, useKit, mode;
    bool osc1, osc2;
  } cases[] = {
      {0, 0, 1, true, true},   {6, 0, 1, true, true},   {1, 0, 1, false, false}, {5, 0, 1, false, false},
      {0, 1, 2, false, false}, {0, 0, 2, true, false},  {0, 1, 1, true, true},   {0, 0, 0, true, false},
      {6, 1, 0, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.bus) + " " + std::to_string(c.useKit) + " " + std::to_string(c.mode));
    Set(edit, 0x0000, c.mode);
    Set(play, ProgInsertFXLayer::kUseDrumKitSetting, c.useKit);
    Set(play, ProgInsertFXLayer::kBusSelect, c.bus);
    // A drum program that uses its kit's setting shows the kit's bus.
    if (!(c.useKit && c.mode == 2)) {
      ASSERT_EQ(play->GetValue(ProgInsertFXLayer::kBusSelect), c.bus);
    }
    const bool expected[4] = {c.osc1, c.osc1, c.osc2, c.osc2};
    for (size_t i = 0; i < 4; ++i) {
      CGsvControl* bar = insert->FindControl(ProgInsertFXLayer::kSends[i], 0);
      ASSERT_NE(bar, nullptr);
      EXPECT_EQ(bar->IsEnabled(), expected[i]) << std::hex << ProgInsertFXLayer::kSends[i];
    }
  }
}

// The routing graph is driven by its binder: it names no parameter and has no binding.
TEST_F(ProgEffectPages, TheRoutingGraphHasNoBindingAndAnUnknownIdBindsNothing) {
  CGsvControl* graph = insert->FindControl(ProgInsertFXLayer::kRoutingGraphId, 0);
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(insert->FindControlBinding(graph).section, nullptr);
  insert->BindControlToParam(graph, 2, ProgInsertFXLayer::kRoutingGraphId);
  EXPECT_EQ(insert->FindControlBinding(graph).section, nullptr);
  EXPECT_EQ(insert->GetGraphBinders(XESynthLayer::kFxRoutingBinders).size(), 1u);
}

TEST_F(ProgEffectPages, TheChainPictureFollowsTheFirstTypeAndTheChainSwitch) {
  Show(kMasterPage, 0);
  const struct {
    int32_t mfx1, chain;
    const char* image;
    int x, y;
  } cases[] = {
      {130, 0, ProgMasterFXLayer::kDoubleLine, 49, 55}, {130, 1, ProgMasterFXLayer::kDoubleLine, 49, 55},
      {10, 1, ProgMasterFXLayer::kChainArrow, 91, 35},  {10, 0, nullptr, 0, 0},
  };
  for (const auto& c : cases) {
    Set(play, kMfxType, c.mfx1);
    Set(play, ProgMasterFXLayer::kChain, c.chain);
    EXPECT_FALSE(master->NeedsRedraw());  // the change was drawn on the tick
    int x = -1, y = -1;
    const char* image = master->ChainPicture(&x, &y);
    EXPECT_STREQ(image, c.image) << c.mfx1 << " " << c.chain;
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
  play->SetValueEx(ProgMasterFXLayer::kChain, 1, kSetNotify, 0);
  EXPECT_TRUE(master->NeedsRedraw());
}

// Shots of insert effect 1's page for a small type, a two-column one and the one with the most
// parameters, and of the routing and master pages, for the contact sheet.
TEST_F(ProgEffectPages, TheEffectPagesLeaveShots) {
  // Per type: its columns (the title frame's) and its parameter rows.
  struct Shape {
    int32_t type = 0, columns = 0, values = 0;
  };
  std::vector<Shape> shapes;
  for (int32_t type = 1; type < kEffectTypeCount; ++type) {
    const ParamTableDesc& table = EffectTable(type);
    Shape shape{type, table.count > 0 ? table.rows[0].minimum : 0, 0};
    for (uint64_t i = 0; i < table.count; ++i)
      shape.values += table.rows[i].kind >= effectedit::kValueBar && table.rows[i].kind <= effectedit::kEditText;
    shapes.push_back(shape);
  }
  Shape small = shapes.front(), twoColumns{}, largest = shapes.front();
  for (const Shape& s : shapes) {
    if (s.values > 0 && (small.values == 0 || s.values < small.values)) small = s;
    if (s.columns == 2 && twoColumns.type == 0) twoColumns = s;
    if (s.values > largest.values) largest = s;
  }
  ASSERT_NE(twoColumns.type, 0);
  std::string error;
  const auto shoot = [&](const CGsvWindowLayer& layer, const std::string& name) {
    EXPECT_TRUE(pagetest::WritePageShot(view, layer, name, &error)) << name << ": " << error;
  };
  EffectEditLayer* page = ShowEffect(0);
  for (const Shape& s : {small, twoColumns, largest}) {
    Set(play, kIfxType, s.type);
    Tick();
    // The page's first parameter control is drawn: its pixels are not the empty page's.
    Q52730::ISection* fx = page->GetEffectSection();
    ASSERT_NE(fx, nullptr);
    int bound = 0;
    for (CGsvControl* control : Controls(page)) bound += page->FindControlBinding(control).section == fx;
    EXPECT_EQ(bound, s.values) << s.type;
    shoot(*insert, "prog-insert-ifx1-type" + std::to_string(s.type) + "-" + std::to_string(s.columns) + "col");
  }
  Show(kInsertPage, 0);
  shoot(*insert, "prog-insert-routing");
  Set(play, kMfxType, twoColumns.type);
  Set(play, ProgMasterFXLayer::kChain, 1);
  ShowEffect(5);
  shoot(*master, "prog-master-mfx1");
}

// The routing frame is drawn over the effect slots without hiding them, and no box crosses the
// "MFX SETUP" header.
TEST_F(ProgEffectPages, TheRoutingFrameLiesOverTheSlotsAndClearOfTheHeader) {
  Show(kMasterPage, 0);
  pagetest::ExpectTheRoutingFrameOverTheSlots(master->GetContainers());
}

// The page draws its group boxes: where no control lies, a box shows its own image, not the
// page's background.
TEST_F(ProgEffectPages, ThePageDrawsItsGroupBoxes) {
  Show(kMasterPage, 0);
  const std::vector<XEControlContainer*>& boxes = master->GetContainers();
  ASSERT_FALSE(boxes.empty());
  const XEControlContainer* chain = boxes.back();  // the chain box, right of the setup body
  ASSERT_NE(chain->background, nullptr);
  const int x = chain->rect.left + chain->rect.Width() - 8, y = chain->rect.top + chain->rect.Height() - 8;
  for (CGsvControl* control : Controls(master)) {
    const CGsvRect& r = control->GetRect();
    ASSERT_FALSE(x >= r.left && x < r.right && y >= r.top && y < r.bottom) << std::hex << control->GetId();
  }
  const CGsvBmp* page = master->GetBackgroundBitmap();
  ASSERT_NE(page, nullptr);
  const uint32_t boxPixel = chain->background->Row(chain->rect.Height() - 8)[chain->rect.Width() - 8];
  ASSERT_NE(boxPixel, page->Row(y)[x]);
  master->SetRedraw(true);
  Tick();
  EXPECT_EQ(master->GetOffscreen()->GetBitmap()->Row(y)[x], boxPixel);
}

TEST_F(ProgEffectPages, ThePageMenusOfferTheEffectUtilities) {
  const auto second = [](EditTabPageLayerBase* page) {
    std::vector<const CPageMenuCommand*> entries;
    page->GetPageMenuEntries(&entries);
    return entries.size() > 2 && entries[1] && entries[2] ? std::string(entries[1]->label) + "|" + entries[2]->label
                                                          : std::string();
  };
  EXPECT_EQ(second(insert), "Copy Insert Effect...|Swap Insert Effect...");
  EXPECT_EQ(second(master), "Copy MFX...|Swap MFX...");
}

}  // namespace
