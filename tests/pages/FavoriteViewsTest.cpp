// One favorite record in the three places that show it, over the model synchronised from the
// simulated instrument in favorites mode: the favorites page's list, the front panel's display
// and the EDIT FAVORITE panel say the same of it, whether it points at a sound, sends external
// MIDI, is as a favorite starts, or names no sound (empty).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "controls/CMMPCtrlList.h"
#include "controls/CTabControl.h"
#include "controls/XEDropdownList.h"
#include "model/FavoriteHelpers.h"
#include "model/ImageLayout.h"
#include "model/NamingHelpers.h"
#include "model/Section.h"
#include "pages/global_browsers/FavoritePages.h"
#include "tests/editor/EditorOnSimFixture.h"

namespace {

using Record = std::array<uint8_t, 16>;

// The name a sound shows, without the blanks that fill it to its length.
std::string Trimmed(std::string text) {
  text.erase(std::find_if(text.rbegin(), text.rend(), [](char c) { return c != ' '; }).base(), text.end());
  return text;
}

struct Shown {
  std::string list;     // the list item
  std::string display;  // the front panel's name field
  std::string source, voiceMode, sound, program, msb, lsb;  // the edit panel
  int sendsBankSelect;
};

struct Case {
  const char* what;
  Record bytes;
  Shown shown;
};

const std::string kNoName(24, '-');

// Favorite i of the instrument holds case i's record.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"a user program", {0, 1, 1, 4, 0, 0, 0, 0, 0, 200},
       {"A01 Sim Prog B-004", "Sim Prog B-004", "Internal", "PROG", "Sim Prog B-004", "000", "000", "000", 0}},
      {"a user combination", {0, 0, 2, 7, 0, 0, 0, 0, 0, 200},
       {"A02 Sim Combi C-007", "Sim Combi C-007", "Internal", "COMBI", "Sim Combi C-007", "000", "000", "000", 0}},
      {"external MIDI with bank select", {1, 0, 0, 0, 3, 5, 1, 32, 7, 200},
       {"A03 032:007/005", "032:007/005", "External MIDI", "COMBI", "Sim Combi A-000", "005", "032", "007", 1}},
      {"external MIDI without bank select", {1, 0, 0, 0, 0, 9, 0, 40, 0, 200},
       {"A04 ---:---/009", "---:---/009", "External MIDI", "COMBI", "Sim Combi A-000", "009", "040", "000", 0}},
      {"as a favorite starts", {0, 0, 0, 0, 0, 0, 0, 0, 0, 200},
       {"A05 Sim Combi A-000", "Sim Combi A-000", "Internal", "COMBI", "Sim Combi A-000", "000", "000", "000", 0}},
      {"empty: a program bank there is none of", {0, 1, 30, 4, 0, 0, 0, 0, 0, 200},
       {"A06", kNoName, "Internal", "PROG", kNoName, "000", "000", "000", 0}},
      {"empty: a number above 127", {0, 1, 0, 200, 0, 0, 0, 0, 0, 200},
       {"A07", kNoName, "Internal", "PROG", kNoName, "000", "000", "000", 0}},
      // Blanks where no field allows them: bit 0 of bytes 0 and 1 tells the source and the kind,
      // a combination bank above 6 counts as 6, and the external values show as they are.
      {"blanks in every byte", {32, 32, 11, 32, 32, 32, 0, 32, 32, 32, 32, 32, 32, 32, 32, 32},
       {"A08 Sim Combi UD-032", "Sim Combi UD-032", "Internal", "COMBI", "Sim Combi UD-032", "032", "032", "032", 0}},
      {"external values above their range", {1, 0, 0, 0, 0, 200, 1, 128, 255, 200},
       {"A09 128:255/200", "128:255/200", "External MIDI", "COMBI", "Sim Combi A-000", "200", "128", "255", 1}},
  };
  return cases;
}

class FavoriteViews : public editortest::ConnectedEditorOnSimulator {
 protected:
  void SetUp() override {
    sim.WithMemory([](plimb2sim::SimMemory& m) {
      for (size_t i = 0; i < Cases().size(); ++i) std::copy_n(Cases()[i].bytes.begin(), 16, m.Favorite(i).begin());
    });
    ASSERT_NO_FATAL_FAILURE(OpenOnSimulator({.layouts = false}));
    ASSERT_EQ(Model().SetMode(8), 8);
    Tick();
    strip = root->GetMainTab(4);
    ASSERT_NE(strip, nullptr);
    for (int half = 0; half < 2; ++half) {
      pages[half] = dynamic_cast<FavoriteMainLayer*>(strip->GetPage(half)->GetPageLayer());
      ASSERT_NE(pages[half], nullptr);
    }
  }
  // The page of favorite f's half, shown.
  void ShowPageOf(int favorite) {
    const int half = favorite / 64;
    strip->SelectTab(half, false);
    strip->OnIdle();
    Tick();
    page = pages[half];
    ASSERT_TRUE(page->IsVisible());
    ASSERT_NE(page->GetList(), nullptr);
  }
  std::string TextOf(CGsvControl* control) {
    const char* text = control ? control->GetData() : nullptr;
    return text ? Trimmed(text) : "(none)";
  }
  std::string Dropdown(int32_t id) {
    auto* dropdown = dynamic_cast<XEDropdownList*>(page->FindControl(id, 0));
    return dropdown ? dropdown->ShownText() : "(none)";
  }
  // What the three places show of favorite f once it is the current one.
  Shown ShownOf(int favorite) {
    Model().SelectSound(Q52730::SoundRef{0, static_cast<uint8_t>(favorite)});
    Settle();
    Shown s;
    ShowPageOf(favorite);
    CGsvCtrlListItem* item = page->GetList()->GetItem(favorite - page->GetFirstFavorite());
    s.list = item ? Trimmed(item->Text()) : "(none)";
    s.display = TextOf(root->FindControl(80134, 0));
    s.source = Dropdown(1);
    s.voiceMode = Dropdown(2);
    s.sound = TextOf(page->FindControl(static_cast<int32_t>(0xFFFF0000u), 0));
    s.program = TextOf(page->FindControl(6, 0));
    s.msb = TextOf(page->FindControl(8, 0));
    s.lsb = TextOf(page->FindControl(9, 0));
    CGsvControl* check = page->FindControl(7, 0);
    s.sendsBankSelect = check ? check->GetValue() : -1;
    return s;
  }

  CTabControl* strip = nullptr;
  FavoriteMainLayer* pages[2] = {};
  FavoriteMainLayer* page = nullptr;  // the one shown
};

TEST_F(FavoriteViews, TheListTheDisplayAndTheEditPanelShowEachRecordAlike) {
  for (size_t i = 0; i < Cases().size(); ++i) {
    const Case& c = Cases()[i];
    SCOPED_TRACE(c.what);
    const Shown s = ShownOf(static_cast<int>(i));
    ASSERT_EQ(Model().GetFavoriteSection()->GetCurrentIndex(), static_cast<int32_t>(i));
    EXPECT_EQ(TextOf(root->FindControl(80133, 0)), FormatFavoriteNumber(static_cast<int32_t>(i)));
    EXPECT_EQ(s.list, c.shown.list);
    EXPECT_EQ(s.display, c.shown.display);
    EXPECT_EQ(s.source, c.shown.source);
    EXPECT_EQ(s.voiceMode, c.shown.voiceMode);
    EXPECT_EQ(s.sound, c.shown.sound);
    EXPECT_EQ(s.program, c.shown.program);
    EXPECT_EQ(s.msb, c.shown.msb);
    EXPECT_EQ(s.lsb, c.shown.lsb);
    EXPECT_EQ(s.sendsBankSelect, c.shown.sendsBankSelect);
  }
}

// The simulator's own favorites are what an instrument holds: each internal one names a sound
// (or is as a favorite starts), and the three places agree on it.
TEST_F(FavoriteViews, TheSimulatorsFavoritesNameSoundsOrSendExternalMIDI) {
  const plimb2sim::SimMemory filled = synthtest::FilledMemory();
  for (int f = 0; f < Q52730::image::kFavoriteCount; ++f) {
    SCOPED_TRACE(FormatFavoriteNumber(f));
    const std::span<const uint8_t> bytes(filled.favorites.data() + f * 16, 16);
    // Only the bits and bytes a field holds are set, each inside its range.
    EXPECT_LE(bytes[0], 1);
    EXPECT_LE(bytes[1], 1);
    EXPECT_LE(bytes[2], bytes[1] ? Q52730::image::kProgramBankListCount - 1 : Q52730::image::kCombinationBankCount - 1);
    EXPECT_LE(bytes[3], 127);
    EXPECT_LE(bytes[4], 15);
    for (int b : {5, 7, 8}) EXPECT_LE(bytes[b], 127) << "byte " << b;
    EXPECT_LE(bytes[6], 1);
    EXPECT_LE(bytes[9], 200);
    EXPECT_TRUE(std::all_of(bytes.begin() + 10, bytes.end(), [](uint8_t b) { return b == 0; }));
    // And what they name is there.
    const FavoriteFields fields = ReadFavorite(bytes.data());
    ASSERT_NE(FindFavoriteSound(&Model(), fields), nullptr);
  }
  // The three places over a few of them: a user program, a combination, a GM program, external
  // MIDI with and without bank select, and one as a favorite starts.
  sim.WithMemory([&](plimb2sim::SimMemory& m) { m.favorites = filled.favorites; });
  ASSERT_TRUE(Model().ExecuteCommand(Q52730::kCmdReceiveFavorites, -1, 0, 0, 0, nullptr));
  Settle();
  for (int f : {0, 1, 2, 3, 7, 112}) {
    SCOPED_TRACE(FormatFavoriteNumber(f));
    const FavoriteFields fields = ReadFavorite(filled.favorites.data() + f * 16);
    const Shown s = ShownOf(f);
    const std::string name = fields.external ? FavoriteExternalText(fields)
                                             : Trimmed(FindFavoriteSound(&Model(), fields)->GetName());
    EXPECT_EQ(s.list, FormatFavoriteNumber(f) + " " + name);
    EXPECT_EQ(s.display, name);
    EXPECT_EQ(s.source, fields.external ? "External MIDI" : "Internal");
    EXPECT_EQ(s.voiceMode, fields.program ? "PROG" : "COMBI");
    if (!fields.external) EXPECT_EQ(s.sound, name);
  }
}

}  // namespace
