// The drum kit page over the model synchronised from the simulated instrument: its sub-pages,
// the key queue fed by the keys played, the key number, the kit followed from a drum program,
// the key selected again when the global or drum kit mode is announced, and what leaving the page in
// global mode sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/CTabControl.h"
#include "model/Section.h"
#include "pages/global_browsers/GlobalPages.h"
#include "tests/editor/EditorOnSimFixture.h"
#include "toolkit/LayoutTable.h"

namespace {

using synthtest::Bytes;
namespace img = Q52730::image;

constexpr int kGlobalTab = 3;
constexpr int kDrumKitPage = 5;

class DrumKitPage : public editortest::ConnectedEditorOnSimulator {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenOnSimulator({}));
    CTabControl* strip = root->GetMainTab(kGlobalTab);
    ASSERT_NE(strip, nullptr);
    page = dynamic_cast<GlobalDrumKitLayer*>(strip->GetPage(kDrumKitPage)->GetPageLayer());
    ASSERT_NE(page, nullptr);
    kits = dynamic_cast<Q52730::IGlobalArraySection*>(Model().GetDrumKitSection());
    ASSERT_NE(kits, nullptr);
  }
  void Open() {
    root->ShowPage(6, kDrumKitPage, 0);
    Tick();
    Tick();
    ASSERT_TRUE(page->IsVisible());
    sim.ClearTranscript();
  }
  int32_t Kit() { return static_cast<int32_t>(kits->GetSelection() & 0xFFFFFFFFu); }
  int32_t Key() { return static_cast<int32_t>(kits->GetSelection() >> 32); }
  void KeyChase(bool on) {
    CGsvControl* chase = page->FindControl(GlobalDrumKitLayer::kKeyChaseId, 0);
    ASSERT_NE(chase, nullptr);
    if ((chase->GetValue() != 0) != on) EXPECT_TRUE(page->OnControlClicked(chase, 0, 0, 0));
  }
  // The current program as a drum program with kit in the edit buffer (not sent).
  void DrumProgram(int32_t oscMode, int32_t kit) {
    Q52730::ISection* edit = Model().GetSoundSection(3);
    ASSERT_NE(edit, nullptr);
    edit->SetValueEx(0x0000, oscMode, kSetNotify | kSetForce, 0);
    edit->SetValueEx(0x0302, kit, kSetNotify | kSetForce, 0);
  }

  GlobalDrumKitLayer* page = nullptr;
  Q52730::IGlobalArraySection* kits = nullptr;
};

TEST_F(DrumKitPage, TheSubPagesAreBuiltFromTheirLayoutsWithEveryIdBound) {
  const int codes[] = {1114, 1115, 1117};
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(codes[t]);
    CTabPageLayer* sub = page->GetSubPages()[static_cast<size_t>(t)];
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetSectionType(), 9);
    const CLayoutItem* layout = CLayoutTable::GetInstance()->FindLayer(codes[t]);
    for (int i = 0; i < layout->childCount; ++i) {
      const CLayoutItem& item = layout->children[i];
      if (item.id == -1 || std::string(item.kind) == "text" || item.id >= 0x10000) continue;  // the zone graph
      CGsvControl* control = sub->FindControl(item.id, 0);
      ASSERT_NE(control, nullptr) << std::hex << item.id;
      EXPECT_EQ(sub->FindControlBinding(control).section, Model().GetDrumKitSection()) << std::hex << item.id;
    }
  }
  for (int32_t p : {0x00, 0x03, 0x0D, 0x0E, 0x0F, 0x0D + 45, 0x0F + 45})
    EXPECT_NE(page->FindControl(p, 0), nullptr) << std::hex << p;
}

// Keys played on the instrument with Key Chase on: of several between two ticks only the last
// is selected, on the page and its sub-pages; with Key Chase off nothing changes.
TEST_F(DrumKitPage, KeysPlayedOnTheInstrumentSelectTheLastKey) {
  Open();
  KeyChase(true);
  const Bytes before = Slice(img::kGlobalOffset, 16);
  sim.SendShort({0x90, 36, 100});
  sim.SendShort({0x90, 38, 100});
  sim.SendShort({0x80, 40, 0});  // a note-off selects nothing
  ASSERT_TRUE(synthtest::Eventually([this] {
    Tick();
    return page->GetCurrentKey() == 38;
  }));
  Tick();
  EXPECT_EQ(Key(), 38);
  EXPECT_EQ(page->GetCurrentKey(), 38);
  EXPECT_STREQ(page->FindControl(GlobalDrumKitLayer::kKeyNumberId, 0)->GetData(), "D2");
  EXPECT_EQ(page->FindControl(GlobalDrumKitLayer::kKeySelectorId, 0)->GetValue(), 38);
  // The page's and the sub-pages' controls now edit key 38.
  CGsvControl* assign = page->FindControl(0x03, 0);
  ASSERT_NE(assign, nullptr);
  EXPECT_EQ(page->FindControlBinding(assign).id, (38 << 8) + 0x03);
  CTabPageLayer* voice = page->GetSubPages()[2];
  ASSERT_NE(voice, nullptr);
  EXPECT_EQ(voice->FindControlBinding(voice->FindControl(0x04, 0)).id, (38 << 8) + 0x04);
  EXPECT_EQ(Slice(img::kGlobalOffset, 16), before);

  // The editor's own keyboard: the last of the notes queued before the tick.
  page->ReceiveMIDI(0x90, 45, 100);
  page->ReceiveMIDI(0x99, 41, 100);
  page->ReceiveMIDI(0x90, 42, 0x00);
  Tick();
  EXPECT_EQ(page->GetCurrentKey(), 42);
  EXPECT_EQ(Key(), 42);

  KeyChase(false);
  page->ReceiveMIDI(0x90, 47, 100);
  sim.SendShort({0x90, 50, 100});
  ASSERT_TRUE(synthtest::Eventually([this] {
    loop.RunUntilIdle();
    return !sim.Transcript().empty();
  }));
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_EQ(page->GetCurrentKey(), 42);
}

TEST_F(DrumKitPage, TheKeyNumberTakesNumbersAndNoteNames) {
  Open();
  CGsvControl* number = page->FindControl(GlobalDrumKitLayer::kKeyNumberId, 0);
  ASSERT_NE(number, nullptr);
  const struct {
    const char* text;
    int32_t key;
  } cases[] = {{"C4", 60}, {"61", 61}, {"300", 127}, {"no note", 0}, {"0", 0}};
  for (const auto& c : cases) {
    page->OnControlTextEntered(number, c.text);
    Tick();
    EXPECT_EQ(page->GetCurrentKey(), c.key) << c.text;
    EXPECT_EQ(Key(), c.key) << c.text;
  }
  // Toggling Key Chase writes no parameter and sends nothing.
  sim.ClearTranscript();
  KeyChase(true);
  KeyChase(false);
  Tick();
  EXPECT_TRUE(synthtest::FromEditor(sim).empty());
}

// Shown in program mode on a drum program, the page takes the program's kit; a GM kit leaves
// the kit it has (it is no user kit), and so does a single program.
TEST_F(DrumKitPage, ShowingFollowsTheDrumProgramsUserKit) {
  ASSERT_EQ(Model().GetLinkMode(), 2);
  const struct {
    int32_t oscMode, programKit, kit;
  } steps[] = {{2, 12, 12}, {2, 60, 12}, {0, 30, 12}, {2, 57, 57}};
  for (const auto& s : steps) {
    DrumProgram(s.oscMode, s.programKit);
    sim.ClearTranscript();
    page->Show(false);
    Tick();
    EXPECT_EQ(Kit(), s.kit) << s.programKit;
    EXPECT_EQ(page->GetFollowedKit(), s.kit) << s.programKit;
    page->Hide(false);
    EXPECT_TRUE(synthtest::FromEditor(sim).empty()) << s.programKit;  // following sends nothing
  }
}

// A kit number that arrives for any key selects that kit at the next tick and keeps the key.
TEST_F(DrumKitPage, AKitNumberReceivedSelectsTheKitKeepingTheKey) {
  Open();
  page->OnControlTextEntered(page->FindControl(GlobalDrumKitLayer::kKeyNumberId, 0), "40");
  Tick();
  ASSERT_EQ(Key(), 40);
  kits->SetValueEx((12 << 8) + 0x00, 7, kSetNotify, 2);
  Tick();
  Tick();
  EXPECT_EQ(Kit(), 7);
  EXPECT_EQ(Key(), 40);
  EXPECT_EQ(page->GetCurrentKey(), 40);
}

// The model's announcement of the global or the drum kit mode (the end of a data sync or a loaded
// image names the instrument's mode) while the page is shown selects the page's key again in the
// drum kit section, where a selection made meanwhile (a kit received from the instrument selects
// its key 0) had moved it; the page and its sub-pages stay bound to that key. Another mode
// leaves the selection.
TEST_F(DrumKitPage, AnnouncingTheGlobalOrDrumKitModeSelectsThePagesKeyAgain) {
  Open();
  page->OnControlTextEntered(page->FindControl(GlobalDrumKitLayer::kKeyNumberId, 0), "40");
  Tick();
  ASSERT_EQ(Key(), 40);
  const struct {
    int32_t mode;
    int32_t key;
  } cases[] = {{9, 40}, {6, 40}, {2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_TRUE(page->IsVisible());
    kits->Select(Kit(), 0);
    Tick();
    ASSERT_EQ(Key(), 0);
    page->OnModeChanged(&Model(), c.mode);
    Tick();  // the announcement queues the key
    Tick();  // which the next tick selects
    EXPECT_EQ(Key(), c.key);
    EXPECT_EQ(page->GetCurrentKey(), 40);
    EXPECT_EQ(page->FindControlBinding(page->FindControl(0x03, 0)).id, (40 << 8) + 0x03);
    CTabPageLayer* voice = page->GetSubPages()[2];
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->FindControlBinding(voice->FindControl(0x04, 0)).id, (40 << 8) + 0x04);
    kits->Select(Kit(), 40);
    Tick();
  }
}

// Leaving the page in global mode sends the fixed drum kit message and enters global mode anew.
TEST_F(DrumKitPage, LeavingItInGlobalModeSendsTheFixedMessage) {
  Open();
  ASSERT_EQ(Model().GetMode(), 6);
  root->ShowPage(6, 0, 0);
  Tick();
  EXPECT_FALSE(page->IsVisible());
  std::vector<Bytes> sent;
  const Bytes fixed = {0xF0, 0x42, 0x30, 0x00, 0x01, 0x49, 0x53, 0x3C, 0x00, 0x7F,
                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7F, 0xF7};
  ASSERT_TRUE(synthtest::Eventually([&] {
    loop.RunUntilIdle();
    sent = synthtest::FromEditor(sim);
    return sent.size() >= 3;
  })) << ::testing::PrintToString(sent);
  EXPECT_EQ(sent[0], fixed);
  // Leaving it in another mode sends nothing.
  page->Show(false);
  Model().SetMode(2);
  Tick();
  sim.ClearTranscript();
  page->Hide(false);
  Tick();
  EXPECT_TRUE(synthtest::FromEditor(sim).empty());
}

}  // namespace
