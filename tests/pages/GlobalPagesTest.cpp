// The Global main tab's pages in the opened editor over the model synchronised from the
// simulated instrument: the dump switch, the software setup page's values and port lists, the
// system page with its sub-pages and the master tuning's frequency.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/CTabControl.h"
#include "controls/XEDropdownList.h"
#include "controls/XEStaticControls.h"
#include "editor/PageMenuCommands.h"
#include "editor/XEControlContainer.h"
#include "model/SetupTable.h"
#include "model/ValueText.h"
#include "pages/global_browsers/GlobalPages.h"
#include "tests/editor/EditorOnSimFixture.h"
#include "tests/pages/PageShot.h"
#include "toolkit/GsvMessageBox.h"
#include "toolkit/GsvSwitches.h"
#include "toolkit/LayoutTable.h"

namespace {

using synthtest::Bytes;
namespace img = Q52730::image;

constexpr int kGlobalTab = 3;
constexpr int32_t kPress = static_cast<int32_t>(kGsvPressMark);

class GlobalPages : public editortest::ConnectedEditorOnSimulator {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenOnSimulator({}));
    strip = root->GetMainTab(kGlobalTab);
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->GetPageCount(), 6);
    sim.ClearTranscript();
  }
  // The page as the user opens it: global mode, its tab.
  template <typename Page>
  Page* Open(int index) {
    root->ShowPage(6, index, 0);
    Tick();
    Tick();
    sim.ClearTranscript();
    return PageAt<Page>(index);
  }
  template <typename Page>
  Page* PageAt(int index) {
    XETabPage* page = strip->GetPage(index);
    return page ? dynamic_cast<Page*>(page->GetPageLayer()) : nullptr;
  }
  static std::vector<std::string> Items(XEDropdownList* list) {
    std::vector<std::string> out(static_cast<size_t>(list->GetItemCount()));
    for (int i = 0; i < list->GetItemCount(); ++i) list->GetItemText(&out[static_cast<size_t>(i)], i);
    return out;
  }
  std::string SetupText(uint32_t id) {
    return std::string(ValueTextLong(Model().SetupSection().GetValueText(static_cast<int32_t>(id))));
  }
  static std::vector<std::string> MenuLabels(EditTabPageLayerBase* page) {
    std::vector<const CPageMenuCommand*> entries;
    page->GetPageMenuEntries(&entries);
    std::vector<std::string> out;
    for (const CPageMenuCommand* e : entries) out.push_back(e ? e->label : "(null)");
    return out;
  }

  CTabControl* strip = nullptr;
};

TEST_F(GlobalPages, TheStripHoldsTheSixPagesInOrderWithTheirSectionsAndDumpSwitches) {
  const struct {
    int32_t sectionType;
    bool dumpSwitch;
  } expected[] = {{12, false}, {6, true}, {6, true}, {6, true}, {10, false}, {9, false}};
  EXPECT_NE(PageAt<GlobalSoftwareSetupLayer>(0), nullptr);
  EXPECT_NE(PageAt<GlobalSystemLayer>(1), nullptr);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    auto* page = PageAt<GlobalPageLayerBase>(i);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetSectionType(), expected[i].sectionType);
    EXPECT_EQ(page->HasDumpSwitch(), expected[i].dumpSwitch);
    EXPECT_EQ(page->FindControl(GlobalPageLayerBase::kDumpSwitchId, 0) != nullptr, expected[i].dumpSwitch);
  }
}

// A press asks first; Cancel sends nothing, OK the global data once; the release asks nothing
// and writes nothing.
TEST_F(GlobalPages, TheDumpSwitchSendsTheGlobalDataOncePerConfirmedPress) {
  auto* page = PageAt<GlobalSystemLayer>(1);
  ASSERT_NE(page, nullptr);
  CGsvControl* dump = page->FindControl(GlobalPageLayerBase::kDumpSwitchId, 0);
  ASSERT_NE(dump, nullptr);
  gsv::MessageBoxScript boxes;
  boxes.Press("Cancel").Press("OK");
  page->OnControlValueChanged(dump, kPress);
  Tick();
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "Dump Global Setting");
  EXPECT_EQ(boxes.calls()[0].caption, "PLIMB2 Plug-In Editor");
  EXPECT_EQ(boxes.calls()[0].buttons, (std::vector<std::string>{"OK", "Cancel"}));
  EXPECT_TRUE(synthtest::FromEditor(sim).empty());

  // A value changed in the image alone: the dump brings it to the instrument.
  Q52730::ISection* global = Model().GetGlobalSection();
  const int32_t transpose = static_cast<int32_t>(0x80000101u);
  global->SetValueEx(transpose, global->GetValue(transpose) == 3 ? 4 : 3, kSetNotify, 0);
  EXPECT_TRUE(synthtest::FromEditor(sim).empty());
  const Bytes before = Slice(img::kGlobalOffset, img::kGlobalSize);
  EXPECT_NE(SimSlice(img::kGlobalOffset, img::kGlobalSize), before);
  page->OnControlValueChanged(dump, kPress);
  page->OnControlValueChanged(dump, 0);  // the release
  Tick();
  EXPECT_EQ(boxes.calls().size(), 2u);
  EXPECT_EQ(boxes.pending(), 0u);
  std::vector<Bytes> sent;
  EXPECT_TRUE(synthtest::Eventually([&] {
    sent = synthtest::FromEditor(sim);
    return !sent.empty();
  }));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][0], 0xF0);
  EXPECT_EQ(Slice(img::kGlobalOffset, img::kGlobalSize), before);
  EXPECT_EQ(SimSlice(img::kGlobalOffset, img::kGlobalSize), before);
}

// The data-sync switches write the setup section only: ALL leaves the bank switches as they
// were, and nothing goes to the instrument.
TEST_F(GlobalPages, TheSetupCheckBoxesWriteTheirSetupValueAlone) {
  auto* page = Open<GlobalSoftwareSetupLayer>(0);
  ASSERT_NE(page, nullptr);
  Q52730::ISection& setup = Model().SetupSection();
  const int32_t all = SetupId(kSetupAllSw);
  const int32_t bankA = SetupProgBankId(0), bankUD = SetupCombiBankId(6);
  SetSetup(all, 0);
  SetSetup(bankA, 1);
  SetSetup(bankUD, 0);
  Tick();
  CGsvControl* box = page->FindControl(all, 0);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetValue(), 0);
  page->OnControlValueChanged(box, kPress);
  Tick();
  EXPECT_EQ(setup.GetValue(all), 1);
  EXPECT_EQ(box->GetValue(), 1);
  EXPECT_EQ(setup.GetValue(bankA), 1);
  EXPECT_EQ(setup.GetValue(bankUD), 0);
  // Every switch of the page and the path are bound to their setup value.
  for (uint32_t id : {kSetupAllSw, kSetupProgSw, kSetupCombiSw, kSetupMultiSw, kSetupFavoriteSw, kSetupDrumkitSw,
                      kSetupArpPatSw, kSetupAutoLoadData, kSetupAutoLoadFileName, kSetupPlugInMidiOut,
                      kSetupAutoLocalCtrl}) {
    CGsvControl* control = page->FindControl(SetupId(static_cast<SetupParamId>(id)), 0);
    ASSERT_NE(control, nullptr) << std::hex << id;
    EXPECT_EQ(page->FindControlBinding(control).section, &setup) << std::hex << id;
  }
  for (int n = 0; n < kSetupProgBankCount; ++n) EXPECT_NE(page->FindControl(SetupProgBankId(n), 0), nullptr) << n;
  for (int n = 0; n < kSetupCombiBankCount; ++n) EXPECT_NE(page->FindControl(SetupCombiBankId(n), 0), nullptr) << n;
  EXPECT_TRUE(synthtest::FromEditor(sim).empty());
}

// "Save as Default..." keeps the page's values for the next model (the preferences live in the
// fixture's temporary folder).
TEST_F(GlobalPages, SaveAsDefaultKeepsTheSetupForTheNextStart) {
  auto* page = Open<GlobalSoftwareSetupLayer>(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(MenuLabels(page), (std::vector<std::string>{"Save as Default...", "Separator", "Load...", "Save...",
                                                        "Separator", "Select Auto Load File...", "Separator",
                                                        "Import...", "Export...", "Separator", "Receive All...",
                                                        "Transmit All..."}));
  const int32_t localControl = SetupId(kSetupAutoLocalCtrl);
  const int32_t was = Model().SetupSection().GetValue(localControl);
  CGsvControl* box = page->FindControl(localControl, 0);
  ASSERT_NE(box, nullptr);
  page->OnControlValueChanged(box, static_cast<int32_t>(kGsvPressMark | static_cast<uint32_t>(was)));
  Tick();
  const int32_t now = Model().SetupSection().GetValue(localControl);
  EXPECT_NE(now, was);
  EXPECT_EQ(NewModel()->SetupSection().GetValue(localControl), was);  // not saved yet
  ASSERT_TRUE(Model().ExecuteCommand(Q52730::kCmdSaveAsDefault, 0, 0, 0, 0, nullptr));
  EXPECT_EQ(NewModel()->SetupSection().GetValue(localControl), now);
}

// Connected: the plain names with the connected port chosen. A choice stores the name and
// connects nothing; after a disconnect the stored name is marked.
TEST_F(GlobalPages, ThePortListsFollowTheConnection) {
  auto* page = PageAt<GlobalSoftwareSetupLayer>(0);
  ASSERT_NE(page, nullptr);
  XEDropdownList* in = page->GetMidiInList();
  XEDropdownList* out = page->GetMidiOutList();
  ASSERT_TRUE(in && out);
  EXPECT_EQ(in->GetId(), GlobalSoftwareSetupLayer::kMidiInListId);
  const std::vector<std::string> ins = Items(in), outs = Items(out);
  ASSERT_FALSE(ins.empty());
  EXPECT_EQ(ins[static_cast<size_t>(in->GetValue())], synthtest::kSimIn);
  EXPECT_EQ(outs[static_cast<size_t>(out->GetValue())], synthtest::kSimOut);
  for (const std::string& item : ins) EXPECT_EQ(item.find("(not connected)"), std::string::npos) << item;

  Model().Disconnect();
  Tick();
  const std::vector<std::string> after = Items(in);
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after[static_cast<size_t>(in->GetValue())], std::string(synthtest::kSimIn) + " (not connected)");
  // The marked entry stores nothing; a plain one is stored as it reads, and the link stays off.
  SetSetupText(SetupId(kSetupMidiInName), "Kept");
  page->OnControlValueChanged(in, in->GetValue());
  EXPECT_EQ(SetupText(kSetupMidiInName), "Kept");
  page->RefreshPortLists();
  const std::vector<std::string> marked = Items(in);
  ASSERT_EQ(marked.front(), "Kept (not connected)");
  page->OnControlValueChanged(in, 1);
  EXPECT_EQ(SetupText(kSetupMidiInName), marked[1]);
  EXPECT_FALSE(Model().IsConnected());
}

// Another instrument's ports appear in the lists at the next scan.
TEST_F(GlobalPages, APortAddedShowsAfterTheNextConnect) {
  plimb2::midi::LoopbackBackend::DeviceSpec spec;
  spec.device = "Second Synth";
  spec.source = "Out";
  spec.destination = "In";
  spec.hardware = true;
  backend.AddDevice(spec);
  Model().Disconnect();
  ASSERT_TRUE(Model().Connect(false, false));
  Tick();
  auto* page = PageAt<GlobalSoftwareSetupLayer>(0);
  ASSERT_NE(page, nullptr);
  const std::vector<std::string> ins = Items(page->GetMidiInList()), outs = Items(page->GetMidiOutList());
  EXPECT_NE(std::find(ins.begin(), ins.end(), "Second Synth:Out"), ins.end()) << ::testing::PrintToString(ins);
  EXPECT_NE(std::find(outs.begin(), outs.end(), "Second Synth:In"), outs.end());
  EXPECT_NE(std::find(ins.begin(), ins.end(), synthtest::kSimIn), ins.end());
}

TEST_F(GlobalPages, TheSystemPageBuildsItsSubPagesWithEveryIdBound) {
  auto* page = PageAt<GlobalSystemLayer>(1);
  ASSERT_NE(page, nullptr);
  CTabControl* lower = page->GetLowerTabStrip();
  ASSERT_NE(lower, nullptr);
  ASSERT_EQ(lower->GetPageCount(), 2);
  const int codes[] = {1110, 1109};
  for (int t = 0; t < 2; ++t) {
    SCOPED_TRACE(codes[t]);
    auto* sub = dynamic_cast<CTabPageLayer*>(lower->GetPage(t)->GetPageLayer());
    ASSERT_NE(sub, nullptr);
    const CLayoutItem* layout = CLayoutTable::GetInstance()->FindLayer(codes[t]);
    ASSERT_NE(layout, nullptr);
    for (int i = 0; i < layout->childCount; ++i) {
      const CLayoutItem& item = layout->children[i];
      if (item.id == -1 || std::string(item.kind) == "text") continue;
      CGsvControl* control = sub->FindControl(item.id, 0);
      ASSERT_NE(control, nullptr) << std::hex << item.id;
      EXPECT_NE(sub->FindControlBinding(control).section, nullptr) << item.kind << " " << std::hex << item.id;
    }
  }
  for (uint32_t id : {0x80000100u, 0x80000101u, 0x80000102u, 0x80000103u, 0x8000010Eu, 0x80000109u, 0x80000107u,
                      0x80000108u, 0x80000205u, 0x80000206u, 0x80000209u, 0x80000207u, 0x80000208u, 0x80000200u,
                      0x8000010Fu, 0x80000110u}) {
    CGsvControl* control = page->FindControl(static_cast<int32_t>(id), 0);
    ASSERT_NE(control, nullptr) << std::hex << id;
    EXPECT_EQ(page->FindControlBinding(control).section, Model().GetGlobalSection()) << std::hex << id;
  }
}

// With H = 800 the four groups start at 9, 239, 429 and 629 and are 229, 189, 199 and 182 wide;
// the page places them from the skin's heading width.
TEST_F(GlobalPages, TheSystemGroupsFollowTheHeadingWidth) {
  using Boxes = std::vector<globalsystem::GroupBox>;
  const auto boxes = [](int h) {
    const auto a = globalsystem::GroupBoxes(h);
    return Boxes(a.begin(), a.end());
  };
  EXPECT_EQ(boxes(800), (Boxes{{9, 229}, {239, 189}, {429, 199}, {629, 182}}));
  auto* page = PageAt<GlobalSystemLayer>(1);
  ASSERT_NE(page, nullptr);
  Boxes groups;
  for (const XEControlContainer* box : page->GetContainers())
    if (box->rect.top == 25) groups.push_back({box->rect.left, box->rect.Width()});
  EXPECT_EQ(groups, boxes(GlobalPageLayerBase::ImageWidth("Container_Horizontal_1")));
}

// The label shows the frequency already after the build, then after an edit on the page (kept
// in the image until the global dump) and after a value from the instrument.
TEST_F(GlobalPages, TheMasterTuneLabelFollowsTheValue) {
  auto* page = Open<GlobalSystemLayer>(1);
  ASSERT_NE(page, nullptr);
  auto* label = dynamic_cast<XEStaticText*>(page->FindControl(GlobalSystemLayer::kMasterTuneLabelId, 0));
  ASSERT_NE(label, nullptr);
  Q52730::ISection* global = Model().GetGlobalSection();
  EXPECT_EQ(label->GetData(), globalsystem::MasterTuneLabel(global->GetValue(GlobalSystemLayer::kMasterTuneId)));
  CGsvControl* bar = page->FindControl(GlobalSystemLayer::kMasterTuneId, 0);
  ASSERT_NE(bar, nullptr);
  page->OnControlValueChanged(bar, -50);
  Tick();
  EXPECT_STREQ(label->GetData(), "Master Tune [427.47Hz]");
  // Global settings go to the instrument with the global dump, not one by one.
  EXPECT_EQ(global->GetValue(GlobalSystemLayer::kMasterTuneId), -50);
  EXPECT_TRUE(synthtest::FromEditor(sim).empty());
  global->SetValueEx(GlobalSystemLayer::kMasterTuneId, 50, kSetNotify, 2);
  Tick();
  EXPECT_STREQ(label->GetData(), "Master Tune [452.89Hz]");
  EXPECT_EQ(MenuLabels(page).front(), "Write Global Setting...");
}

// A shot of every page of the Global tab and of each sub-page, for the contact sheet.
TEST_F(GlobalPages, EachPageAndSubPageLeavesAShot) {
  const struct {
    int page, lowerTab;
    const char* name;
  } shots[] = {{0, 0, "global-software-setup"},   {1, 0, "global-system-midi"},
               {1, 1, "global-system-audio-in"},  {2, 0, "global-user-scale"},
               {3, 0, "global-category-names"},   {4, 0, "global-arpeggio-pattern"},
               {5, 0, "global-drumkit-samples"},  {5, 1, "global-drumkit-parameters"},
               {5, 2, "global-drumkit-voice"}};
  std::string error;
  for (const auto& shot : shots) {
    SCOPED_TRACE(shot.name);
    root->ShowPage(6, shot.page, shot.lowerTab);
    Tick();
    Tick();
    auto* page = PageAt<CTabPageLayer>(shot.page);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->IsVisible());
    EXPECT_TRUE(pagetest::WritePageShot(view, *page, shot.name, &error)) << error;
  }
}

}  // namespace
