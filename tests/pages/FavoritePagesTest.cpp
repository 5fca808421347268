// The favorites pages: the item texts as a table, and both pages in the opened editor over the
// model synchronised from the simulated instrument, whose favorites point at chosen sounds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "controls/CMMPCtrlList.h"
#include "controls/CTabControl.h"
#include "editor/PageMenuCommands.h"
#include "model/ImageLayout.h"
#include "model/Section.h"
#include "pages/global_browsers/FavoritePages.h"
#include "pages/global_browsers/FavoriteText.h"
#include "tests/editor/EditorOnSimFixture.h"
#include "tests/pages/PageShot.h"
#include "toolkit/GsvList.h"

namespace {

using favoritetext::Record;

// Checks favorites at three levels: the text built from a record, the record read from its bytes,
// and the two list pages in a running editor. SetFavorites seeds the simulator's memory, opening
// the editor carries it into the model, and the pages build their item texts from there. The
// fixture keeps both pages and the favorites section, and its helpers translate between a
// favorite's number, 0 to 127, and an item's position on its page. Tests that select or edit
// favorites first switch the model to mode 8 and tick before looking at the result.
TEST(FavoriteText, NumbersBankSelectsAndNames) {
  const std::string name = "Sim Prog A-005";
  Record internal;
  internal.program = true;
  Record external;
  external.external = true;
  external.externalProgram = 5;
  Record externalWithBank = external;
  externalWithBank.sendBankSelect = true;
  externalWithBank.msb = 32;
  externalWithBank.lsb = 0;
  // The bank select flag stays off here, so the 99 must not show up in the text.
  Record offWithBank = external;
  offWithBank.msb = 99;
  // Slots run 16 to a letter: favorite 16 is 1 * 16 + 0, hence B01, and 127 is 7 * 16 + 15, hence
  // H16. An internal favorite without a name shows its slot alone, while an external one ignores a
  // name it is given and shows bank select and program number.
  struct Case {
    int favorite;
    Record record;
    const std::string* name;
    const char* text;
  } cases[] = {
      {0, internal, &name, "A01 Sim Prog A-005"},
      {15, internal, &name, "A16 Sim Prog A-005"},
      {16, internal, &name, "B01 Sim Prog A-005"},
      {127, internal, &name, "H16 Sim Prog A-005"},
      {3, internal, nullptr, "A04"},
      {0, external, nullptr, "A01 ---:---/005"},
      {0, external, &name, "A01 ---:---/005"},
      {1, externalWithBank, nullptr, "A02 032:000/005"},
      {1, offWithBank, nullptr, "A02 ---:---/005"},
  };
  for (const Case& c : cases) EXPECT_EQ(favoritetext::ItemText(c.favorite, c.record, c.name), c.text);
}

TEST(FavoriteText, ARecordReadsItsBytes) {
  // The numeric fields get different values, so a mix-up between two offsets would show. Byte 4
  // holds a 3 that must not turn up in any checked field, and the bytes after the ninth are zero.
  const uint8_t bytes[16] = {1, 1, 6, 127, 3, 5, 1, 32, 7};
  const Record r = ReadFavorite(bytes);
  EXPECT_TRUE(r.external);
  EXPECT_TRUE(r.program);
  EXPECT_EQ(r.bank, 6);
  EXPECT_EQ(r.number, 127);
  EXPECT_EQ(r.externalProgram, 5);
  EXPECT_TRUE(r.sendBankSelect);
  EXPECT_EQ(r.msb, 32);
  EXPECT_EQ(r.lsb, 7);
}

// Favorites 0 and 3 are internal (program A005, combination B007), 1 and 2 external (program 5,
// bank select off and on 32:0); every other favorite is program A(n mod 128).
void SetFavorites(plimb2sim::SimMemory& m) {
  for (size_t f = 0; f < plimb2sim::SimMemory::kFavorites; ++f) {
    std::span<uint8_t> r = m.Favorite(f);
    // Clearing the whole record first means the bytes not set below, such as the bank in byte 2
    // and the external flag in byte 0, are known to be zero.
    std::fill(r.begin(), r.end(), 0);
    r[1] = 1;
    r[3] = static_cast<uint8_t>(f % 128);
  }
  m.Favorite(0)[3] = 5;
  std::span<uint8_t> ext = m.Favorite(1);
  ext[0] = 1, ext[5] = 5;
  std::span<uint8_t> bank = m.Favorite(2);
  // Byte 8, the low half of the bank select, keeps the zero from the fill, which is why the list
  // later shows 032:000.
  bank[0] = 1, bank[5] = 5, bank[6] = 1, bank[7] = 32;
  std::span<uint8_t> combi = m.Favorite(3);
  // A zero in byte 1 makes the record a combination; bank 1 and number 7 then name B007.
  combi[1] = 0, combi[2] = 1, combi[3] = 7;
}

// Opens the editor on a simulator with known favorites and looks up both pages; ad holds favorites
// 0 to 63, eh 64 to 127.
class FavoritePages : public editortest::ConnectedEditorOnSimulator {
 protected:
  void SetUp() override {
    // The memory is filled before the editor opens, because the model takes its favorites from the
    // instrument during that opening.
    sim.WithMemory(SetFavorites);
    ASSERT_NO_FATAL_FAILURE(OpenOnSimulator({.layouts = false}));
    CTabControl* strip = root->GetMainTab(4);
    ASSERT_NE(strip, nullptr);
    ad = dynamic_cast<FavoriteMainLayer*>(strip->GetPage(0)->GetPageLayer());
    eh = dynamic_cast<FavoriteMainLayer*>(strip->GetPage(1)->GetPageLayer());
    ASSERT_NE(ad, nullptr);
    ASSERT_NE(eh, nullptr);
    ASSERT_NE(ad->GetList(), nullptr);
    favorites = Model().GetFavoriteSection();
    ASSERT_NE(favorites, nullptr);
    // Drops the traffic of the opening, so that SentToInstrument counts only what a test causes.
    sim.ClearTranscript();
  }
  // Takes the number of the favorite, not of the item: 70 on the second page is item 70 - 64 = 6.
  // The favorite must belong to the given page.
  std::string TextOf(FavoriteMainLayer* page, int favorite) {
    return page->GetList()->GetItem(favorite - page->GetFirstFavorite())->Text();
  }
  // Returns the numbers stored in the selected items, which are favorite numbers and not positions
  // in the list.
  std::vector<int> Marked(FavoriteMainLayer* page) {
    std::vector<int> out;
    CMMPCtrlList* list = page->GetList();
    for (int i = 0; i < list->GetItemCount(); ++i)
      if (list->GetItem(i)->IsSelected()) out.push_back(static_cast<int>(list->GetItem(i)->GetData()));
    return out;
  }
  // Hands the page the list's select request without any mouse position, so it also works on a
  // page that is not shown.
  void ClickItem(FavoriteMainLayer* page, int favorite) {
    CGsvCtrlListItem* item = page->GetList()->GetItem(favorite - page->GetFirstFavorite());
    ASSERT_NE(item, nullptr);
    page->OnControlNotify(page->GetList(), kGsvListSelectRequest, 1, item);
  }
  size_t SentToInstrument() { return synthtest::FromEditor(sim).size(); }

  FavoriteMainLayer* ad = nullptr;
  FavoriteMainLayer* eh = nullptr;
  Q52730::IGlobalArraySection* favorites = nullptr;
};

TEST_F(FavoritePages, EachHalfListsItsFavoritesWithTheirSoundsAndBankSelects) {
  ASSERT_EQ(ad->GetList()->GetItemCount(), 64);
  ASSERT_EQ(eh->GetList()->GetItemCount(), 64);
  // rfind with position 0 is a prefix test, so anything after the name, such as padding, does not
  // matter.
  EXPECT_EQ(TextOf(ad, 0).rfind("A01 Sim Prog A-005", 0), 0u) << TextOf(ad, 0);
  EXPECT_EQ(TextOf(ad, 1), "A02 ---:---/005");
  EXPECT_EQ(TextOf(ad, 2), "A03 032:000/005");
  EXPECT_EQ(TextOf(ad, 3).rfind("A04 Sim Combi B-007", 0), 0u) << TextOf(ad, 3);
  EXPECT_EQ(TextOf(ad, 63).rfind("D16 ", 0), 0u);
  EXPECT_EQ(TextOf(eh, 64).rfind("E01 Sim Prog A-064", 0), 0u) << TextOf(eh, 64);
  EXPECT_EQ(TextOf(eh, 127).rfind("H16 Sim Prog A-127", 0), 0u) << TextOf(eh, 127);
  // Item data counts through both halves, so the second page starts at 64 and not at 0.
  for (int i = 0; i < 64; ++i) EXPECT_EQ(eh->GetList()->GetItem(i)->GetData(), static_cast<uint32_t>(64 + i));
  // Four columns of 16 make up a half, so column 3 of the first page is D and column 0 of the
  // second is E.
  EXPECT_EQ(ad->GetColumnTitle(3), "Bank D");
  EXPECT_EQ(eh->GetColumnTitle(0), "Bank E");
  EXPECT_EQ(eh->GetColumnRange(3), "H01-H16");
  // The current favorite (0) is marked on its own half only.
  EXPECT_EQ(Marked(ad), std::vector<int>{0});
  EXPECT_TRUE(Marked(eh).empty());
  // The edit panel is bound to the favorites section.
  for (int32_t id : {0, 1, 2, 5, 6, 7, 8, 9, static_cast<int32_t>(0xFFFF0000u)}) {
    CGsvControl* control = ad->FindControl(id, 0);
    ASSERT_NE(control, nullptr) << std::hex << id;
    EXPECT_EQ(ad->FindControlBinding(control).section, favorites) << std::hex << id;
  }
  EXPECT_EQ(std::string(ad->FindControl(FavoriteMainLayer::kNumberTextId, 0)->GetData()), "A01");
}

// Outside favorites mode the reference {0, f} would name program A(f): a click selects nothing.
TEST_F(FavoritePages, AClickSelectsTheFavoriteOnlyInFavoritesMode) {
  ASSERT_EQ(Model().GetLinkMode(), 2);
  ClickItem(ad, 5);
  Tick();
  EXPECT_EQ(Model().GetCurrentBankIndex(), (Q52730::SoundRef{0, 0}));
  EXPECT_EQ(favorites->GetCurrentIndex(), 0);
  EXPECT_EQ(SentToInstrument(), 0u);
  EXPECT_EQ(Marked(ad), std::vector<int>{0});

  ASSERT_EQ(Model().SetMode(8), 8);
  Tick();
  ASSERT_EQ(Model().GetLinkMode(), 8);
  // Cleared after the mode change, so that a message found later comes from the click.
  sim.ClearTranscript();
  // With the mouse on the shown page, on the item the refused click left unmarked.
  ASSERT_TRUE(ad->IsVisible());
  CMMPCtrlList* list = ad->GetList();
  const CGsvPoint cell = list->GetSlotOrigin(list->GetSlotOfIndex(5));
  // The slot origin is relative to the page, so the page's own corner is added; 4 more pixels put
  // the click inside the cell.
  view.Click(1, ad->GetRect().left + cell.x + 4, ad->GetRect().top + cell.y + 4);
  Tick();
  EXPECT_EQ(favorites->GetCurrentIndex(), 5);
  // The message reaches the simulator some time after the tick, so the check polls instead of
  // looking once.
  EXPECT_TRUE(synthtest::Eventually([&] { return SentToInstrument() > 0; }));
  // The current-sound notice marks the new favorite alone.
  EXPECT_EQ(Marked(ad), std::vector<int>{5});
  EXPECT_EQ(std::string(ad->FindControl(FavoriteMainLayer::kNumberTextId, 0)->GetData()), "A06");
  // A favorite of the other half is not this page's to select.
  ClickItem(eh, 70);
  Tick();
  EXPECT_EQ(favorites->GetCurrentIndex(), 70);
  // Item 0 of the second page carries favorite 64. The first page must refuse it, leaving 70
  // current.
  ad->SelectFavoriteItem(eh->GetList()->GetItem(0));
  Tick();
  EXPECT_EQ(favorites->GetCurrentIndex(), 70);
  EXPECT_TRUE(Marked(ad).empty());
}

TEST_F(FavoritePages, BankSelectEditsRebuildTheTextOnlyWhileTheySend) {
  ASSERT_EQ(Model().SetMode(8), 8);
  Tick();
  favorites->Select(1, 0);
  Tick();
  ASSERT_EQ(favorites->GetCurrentIndex(), 1);
  // The section's value ids are one above the record's byte offsets: 8 is the high bank select
  // byte, 7 the send flag, 9 the low byte and 6 the external program. With the flag still off, the
  // 40 is stored but not shown.
  favorites->SetValue(8, 40);
  Tick();
  EXPECT_EQ(TextOf(ad, 1), "A02 ---:---/005");
  // Turning the flag on brings out the 40 set earlier, with the low byte still 0.
  favorites->SetValue(7, 1);
  Tick();
  EXPECT_EQ(TextOf(ad, 1), "A02 040:000/005");
  favorites->SetValue(9, 3);
  Tick();
  EXPECT_EQ(TextOf(ad, 1), "A02 040:003/005");
  favorites->SetValue(6, 9);
  Tick();
  EXPECT_EQ(TextOf(ad, 1), "A02 040:003/009");
}

TEST_F(FavoritePages, AReceivedProgramBankRebuildsEveryTextOnTheNextTick) {
  uint8_t* program = Model().GetImage() + Q52730::image::ProgramOffset(0, 5);
  // Overwrites 18 bytes of the name in the image, blanks included and without a terminator.
  // Favorite 0 points at this program, but its text stays as it was until the page is told.
  std::memcpy(program, "Renamed Prog      ", 18);
  const uint8_t wholeBank[2] = {0, 0xFF};
  // A whole bank only marks the page for a refresh, and the texts are rebuilt in OnIdle. The old
  // text is therefore still expected right after this call.
  ad->OnDataReceived(&Model(), 2, wholeBank);
  EXPECT_EQ(ad->GetPendingRefresh(), 1);
  EXPECT_EQ(TextOf(ad, 0).rfind("A01 Sim Prog A-005", 0), 0u);
  ad->OnIdle(0);
  EXPECT_EQ(ad->GetPendingRefresh(), 0);
  EXPECT_EQ(TextOf(ad, 0).rfind("A01 Renamed Prog", 0), 0u) << TextOf(ad, 0);
  // One favorite's dump rebuilds that item at once.
  std::memcpy(program, "Again Renamed     ", 18);
  const uint8_t one[2] = {0, 0};
  // Here the text changes within the call, and no refresh is left pending for the next idle.
  ad->OnDataReceived(&Model(), 8, one);
  EXPECT_EQ(TextOf(ad, 0).rfind("A01 Again Renamed", 0), 0u) << TextOf(ad, 0);
  EXPECT_EQ(ad->GetPendingRefresh(), 0);
}

TEST_F(FavoritePages, TheWheelDoesNotScrollTheListAndTheMenuOffersTheFavoriteCommands) {
  CMMPCtrlList* list = ad->GetList();
  const CGsvRect& r = list->GetRect();
  // The wheel event counts as handled even though the list stays at its top line.
  EXPECT_TRUE(ad->RouteMouseWheel(nullptr, r.left + 5, r.top + 5, 0, -3, 0));
  EXPECT_EQ(list->GetTopLine(), 0);
  std::vector<const CPageMenuCommand*> entries;
  ad->GetPageMenuEntries(&entries);
  std::vector<std::string> labels;
  // A null entry becomes a readable label, since building a std::string from a null pointer is not
  // allowed.
  for (const CPageMenuCommand* e : entries) labels.push_back(e ? e->label : "(null)");
  const std::vector<std::string> expected = {
      "Write Favorites...", "Separator", "Load...", "Save...", "Separator", "Import...", "Export...",
      "Separator", "Receive All...", "Transmit All...", "Receive All Favorites...", "Transmit All Favorites..."};
  EXPECT_EQ(labels, expected);
}

}  // namespace

namespace {

TEST_F(FavoritePages, ShotsOfBothHalves) {
  ASSERT_EQ(Model().SetMode(8), 8);
  Tick();
  CTabControl* strip = root->GetMainTab(4);
  std::string error;
  for (int half = 0; half < 2; ++half) {
    strip->SelectTab(half, false);
    // The newly selected tab gets its idle call and a tick before the page is checked and drawn.
    strip->OnIdle();
    Tick();
    FavoriteMainLayer* page = half == 0 ? ad : eh;
    ASSERT_TRUE(page->IsVisible()) << half;
    EXPECT_TRUE(pagetest::WritePageShot(view, *page, half == 0 ? "favorites-a-d" : "favorites-e-h", &error)) << error;
  }
}

// The favorite's category badge stands beside its sound selector and label, covering neither.
TEST_F(FavoritePages, TheCategoryImageCoversNoOtherControl) {
  for (FavoriteMainLayer* page : {ad, eh}) {
    const CGsvControl* image = page->FindControl(FavoriteMainLayer::kCategoryImageId, 0);
    ASSERT_NE(image, nullptr);
    const CGsvRect& a = image->GetRect();
    for (int i = 0; i < page->GetControlCount(); ++i) {
      const CGsvControl* c = page->GetControl(i);
      // The image would overlap itself, and hidden controls cover nothing on screen.
      if (c == image || !c->IsVisible()) continue;
      const CGsvRect& b = c->GetRect();
      // The comparisons are strict, so controls that only share an edge pass: with a right edge of
      // 100 and a left edge of 100, 100 < 100 is false.
      const bool overlap = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
      EXPECT_FALSE(overlap) << "control " << c->GetId() << " at " << b.left << "," << b.top;
    }
  }
}

}  // namespace
