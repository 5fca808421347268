// The category browser in the opened editor over the model synchronised from the simulated
// instrument, whose programs carry chosen category bytes: opening on a category, the list by
// category and USER, previews held to one per 200 ms on the manual clock, OK, Cancel and Escape,
// a filter that drops the previewed sound, the browser data hearing the model after closings,
// and BROWSE on the front panel.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/CMMPCtrlList.h"
#include "controls/XEStaticControls.h"
#include "editor/ModalLayer.h"
#include "model/ImageLayout.h"
#include "model/Sound.h"
#include "pages/global_browsers/BigBlueBrowserLayer.h"
#include "pages/global_browsers/BlueBrowserData.h"
#include "pages/global_browsers/BlueBrowserList.h"
#include "platform/mainloop/Clock.h"
#include "tests/editor/EditorOnSimFixture.h"
#include "tests/pages/PageShot.h"
#include "toolkit/GsvMessageBox.h"
#include "toolkit/GsvPlatform.h"
#include "toolkit/GsvSwitches.h"

namespace {

using Q52730::SoundRef;
namespace bb = bluebrowser;

constexpr int kUserProgramWithByte15 = 5;  // UA005 stores category 15

// Program n of every bank: category n % 12, sub-category (n / 12) % 8.
uint8_t CategoryByteOf(size_t number) {
  return static_cast<uint8_t>((number % 12) | (((number / 12) % 8) << 5));
}

class CategoryBrowserPage : public editortest::ConnectedEditorOnSimulator {
 protected:
  void SetUp() override {
    clock.Set(100000);
    GsvSetTickClockForTesting(&clock);
    sim.WithMemory([](plimb2sim::SimMemory& m) {
      for (size_t b = 0; b < plimb2sim::SimMemory::kProgramBanks; ++b)
        for (size_t n = 0; n < plimb2sim::SimMemory::kSounds; ++n) m.Program(b, n)[1298] = CategoryByteOf(n);
      m.Program(6, kUserProgramWithByte15)[1298] = 0x0F;
      m.currentProgram = std::vector<uint8_t>(m.Program(0, 0).begin(), m.Program(0, 0).end());
    });
    ASSERT_NO_FATAL_FAILURE(OpenOnSimulator({.layouts = false, .connectsIn = 2}));
    data = static_cast<BlueBrowserData*>(root->GetBlueBrowserData());
    ASSERT_NE(data, nullptr);
    sim.ClearTranscript();
  }
  void TearDown() override {
    ConnectedEditorOnSimulator::TearDown();
    GsvSetTickClockForTesting(nullptr);
  }
  BigBlueBrowserLayer* Open(int category) {
    root->PostRequest(CBackgroundRequest{4, category, 0, 0});
    Tick();
    return dynamic_cast<BigBlueBrowserLayer*>(data->GetCurrentBrowser());
  }
  // The program numbers the editor sent, in order.
  std::vector<int> ProgramChanges() {
    std::vector<int> out;
    for (const synthtest::Bytes& m : synthtest::FromEditor(sim))
      if (m.size() == 2 && (m[0] & 0xF0) == 0xC0) out.push_back(m[1]);
    return out;
  }
  static CGsvCtrlListItem* ItemOf(BigBlueBrowserLayer* page, SoundRef sound) {
    CMMPCtrlList* list = page->GetList();
    for (int i = 0; i < list->GetItemCount(); ++i)
      if (list->GetItem(i)->GetData() == bb::Pack(sound)) return list->GetItem(i);
    return nullptr;
  }
  // A click on the item as the list reports it.
  static void Pick(BigBlueBrowserLayer* page, SoundRef sound) {
    CGsvCtrlListItem* item = ItemOf(page, sound);
    ASSERT_NE(item, nullptr) << int{sound.bank} << ":" << int{sound.number};
    page->OnControlNotify(page->GetList(), kGsvListSelectRequest, 1, item);
  }
  static SoundRef Selected(BigBlueBrowserLayer* page) {
    const CGsvCtrlListItem* item = page->GetList()->GetSelectedItem();
    return item ? bb::Unpack(item->GetData()) : bb::kNoSound;
  }
  int StoredCategory(SoundRef sound) {
    Q52730::IBank* bank = Model().GetBankList(2)->GetBank(sound.bank);
    return bb::CategoryOfSound(2, bank->GetSound(sound.number)).category;
  }
  std::string Text(BigBlueBrowserLayer* page, int32_t id) {
    CGsvControl* control = page->FindControl(id, 0);
    return control ? control->GetData() : "(none)";
  }
  bool Closed() { return root->GetModalLayer() == nullptr; }

  plimb2::ManualClock clock;
  BlueBrowserData* data = nullptr;
};

TEST_F(CategoryBrowserPage, ACategoryOtherThanTheCurrentSoundsListsItsProgramsByPositionWithNothingPicked) {
  BigBlueBrowserLayer* page = Open(3);
  ASSERT_NE(page, nullptr);
  CMMPCtrlList* list = page->GetList();
  ASSERT_GT(list->GetItemCount(), 0);
  int inUserBanks = 0;
  for (int i = 0; i < list->GetItemCount(); ++i) {
    const SoundRef sound = bb::Unpack(list->GetItem(i)->GetData());
    EXPECT_EQ(StoredCategory(sound), 3) << i;
    inUserBanks += sound.bank >= 6 && sound.bank <= 9 ? 1 : 0;
  }
  EXPECT_EQ(inUserBanks, 4 * 11);
  char first[8];
  std::snprintf(first, sizeof first, "%03d ", 0);
  EXPECT_EQ(list->GetItem(0)->Text().rfind(first, 0), 0u) << list->GetItem(0)->Text();
  EXPECT_NE(ItemOf(page, {0, 3})->Text().find("Sim Prog A-003"), std::string::npos);

  EXPECT_EQ(Selected(page), bb::kNoSound);
  EXPECT_FALSE(page->GetOkSwitch()->IsEnabled());
  EXPECT_TRUE(page->GetCancelSwitch()->IsEnabled());
  EXPECT_EQ(Text(page, BigBlueBrowserLayer::kSoundTextId), "UNSELECTED");
  EXPECT_EQ(Text(page, BigBlueBrowserLayer::kCategoryTextId), "-----");
  EXPECT_FALSE(Model().IsPreviewActive());
  EXPECT_TRUE(ProgramChanges().empty());
  EXPECT_EQ(page->GetCategoryButton(3)->GetValue(), 1);
  EXPECT_EQ(page->GetCategoryButton(0)->GetValue(), 0);
  EXPECT_TRUE(page->GetSubCategoryButton(1)->IsEnabled());
}

TEST_F(CategoryBrowserPage, UserListsEveryUserProgramAndElsewhereOnlyUserCategories) {
  BigBlueBrowserLayer* page = Open(3);
  ASSERT_NE(page, nullptr);
  page->OnControlClicked(page->GetCategoryButton(11), 0, 0, 0);
  EXPECT_TRUE(page->IsListDirty());
  Tick();
  EXPECT_FALSE(page->IsListDirty());
  CMMPCtrlList* list = page->GetList();
  int user = 0;
  for (int i = 0; i < list->GetItemCount(); ++i) {
    const SoundRef sound = bb::Unpack(list->GetItem(i)->GetData());
    if (sound.bank >= 6 && sound.bank <= 9)
      ++user;
    else
      EXPECT_EQ(StoredCategory(sound), 11) << int{sound.bank} << ":" << int{sound.number};
  }
  EXPECT_EQ(user, 512);
  // Category byte 15 is listed as USER; user banks are numbered on from U000.
  ASSERT_NE(ItemOf(page, {6, kUserProgramWithByte15}), nullptr);
  EXPECT_EQ(ItemOf(page, {7, 0})->Text().rfind("U128 ", 0), 0u) << ItemOf(page, {7, 0})->Text();
  EXPECT_EQ(page->GetCategoryButton(11)->GetValue(), 1);
  EXPECT_EQ(page->GetCategoryButton(3)->GetValue(), 0);
  EXPECT_EQ(data->GetCategoryFilter(), 11);
  EXPECT_EQ(Model().GetProgramBrowserCategory(), 11);
}

TEST_F(CategoryBrowserPage, TheCurrentSoundsCategoryOpensWithItPreviewedAndOkOffered) {
  BigBlueBrowserLayer* page = Open(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Selected(page), (SoundRef{0, 0}));
  EXPECT_EQ(data->GetPreviewedSound(), (SoundRef{0, 0}));
  EXPECT_TRUE(Model().IsPreviewActive());
  EXPECT_TRUE(page->GetOkSwitch()->IsEnabled());
  EXPECT_EQ(page->GetOkSwitch()->GetValue(), 1);
  EXPECT_EQ(Text(page, BigBlueBrowserLayer::kSoundTextId).rfind("A000 Sim Prog A-000", 0), 0u)
      << Text(page, BigBlueBrowserLayer::kSoundTextId);
  EXPECT_EQ(Text(page, BigBlueBrowserLayer::kPositionTextId), "(000)");
  EXPECT_EQ(Text(page, BigBlueBrowserLayer::kCategoryTextId), "PIANO");
}

// Keys held on the list pick faster than the instrument should follow: the view follows every
// pick, the instrument hears the first at once and then the last pick once 200 ms have passed.
TEST_F(CategoryBrowserPage, PicksInsideTheIntervalAreHeldAndTheLastOneIsSent) {
  BigBlueBrowserLayer* page = Open(0);
  ASSERT_NE(page, nullptr);
  clock.Advance(1000);
  Tick();
  sim.ClearTranscript();

  Pick(page, {0, 12});
  ASSERT_TRUE(synthtest::Eventually([&] { return ProgramChanges().size() == 1; }));
  Pick(page, {0, 24});
  Pick(page, {0, 36});
  EXPECT_EQ(Selected(page), (SoundRef{0, 36}));
  EXPECT_EQ(data->GetPreviewedSound(), (SoundRef{0, 36}));
  EXPECT_TRUE(data->HasHeldPreview());
  clock.Advance(199);
  Tick();
  EXPECT_TRUE(data->HasHeldPreview());
  clock.Advance(1);
  Tick();
  EXPECT_FALSE(data->HasHeldPreview());
  ASSERT_TRUE(synthtest::Eventually([&] { return ProgramChanges().size() == 2; }));
  EXPECT_EQ(ProgramChanges(), (std::vector<int>{12, 36}));
  EXPECT_EQ(Model().GetCurrentBankIndex(), (SoundRef{0, 36}));

  // Picking the sound already previewed sends nothing.
  clock.Advance(500);
  Pick(page, {0, 36});
  Tick();
  EXPECT_EQ(ProgramChanges().size(), 2u);
}

TEST_F(CategoryBrowserPage, OkKeepsTheLastPickEvenBeforeItsIntervalHasPassed) {
  BigBlueBrowserLayer* page = Open(0);
  ASSERT_NE(page, nullptr);
  Pick(page, {1, 12});
  Pick(page, {1, 24});
  ASSERT_TRUE(data->HasHeldPreview());
  page->OnControlClicked(page->GetOkSwitch(), 0, 0, 0);
  EXPECT_FALSE(Model().IsPreviewActive());
  EXPECT_FALSE(data->HasHeldPreview());
  EXPECT_EQ(Model().GetCurrentBankIndex(), (SoundRef{1, 24}));
  EXPECT_EQ(Model().GetSoundSection(2)->GetValueText(0xFFFF0000).substr(0, 14), "Sim Prog B-024");
  EXPECT_EQ(data->GetPreviewedSound(), bb::kNoSound);
  EXPECT_FALSE(page->GetList()->IsEnabled());
  Tick();
  EXPECT_TRUE(Closed());
}

TEST_F(CategoryBrowserPage, CancelAndEscapeReturnToTheSoundFromBeforeTheFirstPick) {
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "escape" : "cancel");
    BigBlueBrowserLayer* page = Open(0);
    ASSERT_NE(page, nullptr);
    clock.Advance(1000);
    Pick(page, {2, 12});
    clock.Advance(1000);
    Tick();
    Pick(page, {2, 24});
    EXPECT_EQ(Model().GetCurrentBankIndex(), (SoundRef{2, 24}));
    if (escape)
      EXPECT_TRUE(page->OnControlKeyDown(page->GetList(), 27, BlueBrowserBase::kEscapeKey, 0));
    else
      page->OnControlClicked(page->GetCancelSwitch(), 0, 0, 0);
    EXPECT_FALSE(Model().IsPreviewActive());
    EXPECT_EQ(Model().GetCurrentBankIndex(), (SoundRef{0, 0}));
    EXPECT_EQ(Model().GetSoundSection(2)->GetValueText(0xFFFF0000).substr(0, 14), "Sim Prog A-000");
    Tick();
    EXPECT_TRUE(Closed());
    Tick();
  }
}

TEST_F(CategoryBrowserPage, AFilterThatDropsThePreviewedSoundEndsThePreviewOnTheNextTick) {
  BigBlueBrowserLayer* page = Open(0);
  ASSERT_NE(page, nullptr);
  clock.Advance(1000);
  Pick(page, {3, 12});
  EXPECT_EQ(Model().GetCurrentBankIndex(), (SoundRef{3, 12}));
  page->OnControlClicked(page->GetCategoryButton(5), 0, 0, 0);
  Tick();
  EXPECT_FALSE(Model().IsPreviewActive());
  EXPECT_EQ(Model().GetCurrentBankIndex(), (SoundRef{0, 0}));
  EXPECT_EQ(Selected(page), bb::kNoSound);
  EXPECT_FALSE(page->GetOkSwitch()->IsEnabled());
  EXPECT_TRUE(page->GetCancelSwitch()->IsEnabled());
  // A filter that keeps it keeps the preview: sub-category 1 of PIANO holds program 12.
  page->OnControlClicked(page->GetCategoryButton(0), 0, 0, 0);
  Tick();
  Pick(page, {3, 12});
  page->OnControlClicked(page->GetSubCategoryButton(2), 0, 0, 0);
  Tick();
  EXPECT_TRUE(Model().IsPreviewActive());
  EXPECT_EQ(Selected(page), (SoundRef{3, 12}));
}

// The data joins the model with the root layer and stays through every closing: a mode change
// with the third browser open still resets its filters.
TEST_F(CategoryBrowserPage, TheBrowserDataHearsTheModelAfterEveryClosing) {
  for (int category : {0, 3}) {
    BigBlueBrowserLayer* page = Open(category);
    ASSERT_NE(page, nullptr);
    page->OnCancel();
    Tick();
    ASSERT_TRUE(Closed());
    Tick();
  }
  BigBlueBrowserLayer* page = Open(4);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(data->GetCategoryFilter(), 4);
  page->OnControlClicked(page->GetSubCategoryButton(3), 0, 0, 0);
  ASSERT_EQ(data->GetSubCategoryFilter(), 2);
  data->SetBankFilter(1);
  ASSERT_EQ(Model().SetMode(0), 0);
  data->ProcessEvents();
  EXPECT_EQ(data->GetCategoryFilter(), -1);
  EXPECT_EQ(data->GetSubCategoryFilter(), -1);
  EXPECT_EQ(data->GetBankFilter(), -1);
  EXPECT_EQ(page->GetCategoryButton(4)->GetValue(), 0);
  Tick();
}

// An OK that returns early (a page without data) leaves the process-wide guard free.
TEST_F(CategoryBrowserPage, AnOkThatReturnsEarlyLeavesTheNextOkFree) {
  {
    BigBlueBrowserLayer bare(&Model(), nullptr, "");
    bare.OnOK();
  }
  BigBlueBrowserLayer* page = Open(0);
  ASSERT_NE(page, nullptr);
  Pick(page, {1, 0});
  page->OnOK();
  EXPECT_FALSE(Model().IsPreviewActive());
  EXPECT_EQ(Model().GetCurrentBankIndex(), (SoundRef{1, 0}));
  Tick();
  EXPECT_TRUE(Closed());
}

TEST_F(CategoryBrowserPage, BrowseOnTheFrontPanelOpensTheBrowserWithTheSimulatorsNames) {
  CGsvControl* browse = root->FindControl(80168, 0);
  ASSERT_NE(browse, nullptr);
  const CGsvRect& r = browse->GetRect();
  view.Click(1, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  Tick();
  Tick();
  auto* page = dynamic_cast<BigBlueBrowserLayer*>(data->GetCurrentBrowser());
  ASSERT_NE(page, nullptr);
  CMMPCtrlList* list = page->GetList();
  ASSERT_GT(list->GetItemCount(), 0);
  // The current program's category, PIANO: A000, A012 ... by their names.
  EXPECT_NE(ItemOf(page, {0, 12}), nullptr);
  EXPECT_NE(ItemOf(page, {0, 12})->Text().find("Sim Prog A-012"), std::string::npos);
  EXPECT_EQ(ItemOf(page, {0, 3}), nullptr);
  EXPECT_EQ(page->GetCategoryButton(0)->GetData(), std::string("PIANO"));
  EXPECT_EQ(page->GetCategoryButton(12)->GetData(), std::string("ALL"));
}

}  // namespace

namespace {

// In sequencer mode the browser lists the songs without categories; OK on an empty slot offers a
// new song there, unless song memory is protected.
TEST_F(CategoryBrowserPage, OkOnAnEmptySongSlotOffersANewSongUnlessProtected) {
  ASSERT_EQ(Model().SetMode(4), 4);
  Tick();
  ASSERT_FALSE(Model().IsValidSound(4, 0, 5));
  Q52730::ISection* global = Model().GetGlobalSection();
  ASSERT_NE(global, nullptr);
  const auto protect = static_cast<int32_t>(0x80000209u);

  for (bool protectedMemory : {true, false}) {
    SCOPED_TRACE(protectedMemory ? "protected" : "free");
    global->SetValue(protect, protectedMemory ? 1 : 0);
    BigBlueBrowserLayer* page = Open(-1);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->AreCategoriesShown());
    EXPECT_EQ(page->GetCategoryButton(0)->GetData(), std::string(" "));
    EXPECT_FALSE(page->GetCategoryButton(12)->IsEnabled());
    EXPECT_FALSE(page->GetSubCategoryButton(0)->IsEnabled());
    ASSERT_EQ(page->GetList()->GetItemCount(), 128);
    Pick(page, {0, 5});
    gsv::MessageBoxScript boxes;
    if (!protectedMemory) boxes.Press("OK");
    boxes.Press("OK");
    testing::internal::CaptureStderr();
    page->OnOK();
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_GE(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].caption, "S005");
    if (protectedMemory) {
      ASSERT_EQ(boxes.calls().size(), 1u);
      EXPECT_EQ(boxes.calls()[0].text, "Create New Song Error\nWrite Protected.");
      EXPECT_NE(said.find("S005: Create New Song Error: Write Protected.\n"), std::string::npos) << said;
      EXPECT_FALSE(Model().IsValidSound(4, 0, 5));
    } else {
      EXPECT_EQ(boxes.calls()[0].text, "Create New Song?");
      EXPECT_TRUE(Model().IsValidSound(4, 0, 5));
      EXPECT_EQ(boxes.calls().size(), 1u) << boxes.calls().back().text;
      const uint8_t* record = Model().GetImage() + Q52730::image::MultiRecordOffset(5);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(record), 8), "NEW SONG");
      // The instrument holds the song under its new name.
      EXPECT_TRUE(synthtest::Eventually([&] {
        const plimb2sim::SimMemory memory = sim.Memory();
        return memory.multis[5].Exists() &&
               std::string(memory.multis[5].data.begin(), memory.multis[5].data.begin() + 8) == "NEW SONG";
      }));
    }
    EXPECT_FALSE(Model().IsPreviewActive());
    Tick();
    EXPECT_TRUE(Closed());
    Tick();
  }
}

}  // namespace

namespace {

// The mouse picks an item, then a held arrow key walks the list: every step shows at once, the
// instrument hears the click and then, 200 ms later, only the step the key stopped on.
TEST_F(CategoryBrowserPage, AHeldArrowKeySendsOnlyTheItemItStopsOnAfterTheInterval) {
  BigBlueBrowserLayer* page = Open(0);
  ASSERT_NE(page, nullptr);
  clock.Advance(1000);
  Tick();
  sim.ClearTranscript();
  CMMPCtrlList* list = page->GetList();
  const CGsvPoint cell = list->GetSlotOrigin(list->GetSlotOfIndex(1));
  view.Click(1, page->GetRect().left + cell.x + 4, page->GetRect().top + cell.y + 4);
  Tick();
  const SoundRef clicked = bb::Unpack(list->GetItem(1)->GetData());
  ASSERT_EQ(Selected(page), clicked);
  ASSERT_TRUE(synthtest::Eventually([&] { return ProgramChanges().size() == 1; }));

  for (int i = 0; i < 3; ++i) {
    view.KeyDown(XK_Down);
    clock.Advance(30);  // the key's repeat
    Tick();
  }
  view.KeyUp(XK_Down);
  const SoundRef last = bb::Unpack(list->GetItem(4)->GetData());
  EXPECT_EQ(Selected(page), last);
  EXPECT_EQ(data->GetPreviewedSound(), last);
  EXPECT_EQ(ProgramChanges().size(), 1u);
  clock.Advance(200);
  Tick();
  ASSERT_TRUE(synthtest::Eventually([&] { return ProgramChanges().size() == 2; }));
  EXPECT_EQ(ProgramChanges(), (std::vector<int>{clicked.number, last.number}));
  EXPECT_EQ(Model().GetCurrentBankIndex(), last);

  // Escape on the list that holds the key focus cancels.
  view.Key(XK_Escape);
  Tick();
  EXPECT_FALSE(Model().IsPreviewActive());
  EXPECT_EQ(Model().GetCurrentBankIndex(), (SoundRef{0, 0}));
  Tick();
  EXPECT_TRUE(Closed());
}

}  // namespace

namespace {

// USER keeps a current program of a user bank, whatever its own category.
TEST_F(CategoryBrowserPage, UserOpensWithTheCurrentUserBankProgramPreviewed) {
  Model().SelectSound({7, 3});
  Tick();
  ASSERT_EQ(Model().GetCurrentBankIndex(), (SoundRef{7, 3}));
  sim.ClearTranscript();
  BigBlueBrowserLayer* page = Open(11);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Selected(page), (SoundRef{7, 3}));
  EXPECT_TRUE(Model().IsPreviewActive());
  EXPECT_TRUE(page->GetOkSwitch()->IsEnabled());
  page->OnOK();
  EXPECT_EQ(Model().GetCurrentBankIndex(), (SoundRef{7, 3}));
}

// The information area names the stored category of the sound at its place in the bank list,
// in the GM banks too, and a stored 15 as USER.
TEST_F(CategoryBrowserPage, TheInformationAreaNamesTheSelectedSoundsCategory) {
  BigBlueBrowserLayer* page = Open(0);
  ASSERT_NE(page, nullptr);
  page->OnControlClicked(page->GetCategoryButton(BigBlueBrowserLayer::kAllCategoriesButton), 0, 0, 0);
  Tick();
  // Without a category only the sub-categories' ALL is offered.
  EXPECT_TRUE(page->GetSubCategoryButton(0)->IsEnabled());
  for (int k = 1; k < BigBlueBrowserLayer::kSubCategoryButtons; ++k) {
    EXPECT_FALSE(page->GetSubCategoryButton(k)->IsEnabled()) << k;
    EXPECT_EQ(page->GetSubCategoryButton(k)->GetData(), std::string()) << k;
  }
  const char* const names[] = {"PIANO", "E.PIANO", "ORGAN", "BELL", "STRINGS", "BRASS", "SYNTH LEAD",
                               "SYNTH PAD", "GUITAR", "BASS", "DRUM/SFX", "USER"};
  for (SoundRef sound : {SoundRef{20, 0}, SoundRef{10, 5}, SoundRef{6, kUserProgramWithByte15}}) {
    SCOPED_TRACE(std::to_string(sound.bank) + ":" + std::to_string(sound.number));
    Pick(page, sound);
    const int category = StoredCategory(sound);
    ASSERT_GE(category, 0);
    EXPECT_EQ(Text(page, BigBlueBrowserLayer::kCategoryTextId), names[category]);
  }
  EXPECT_EQ(Text(page, BigBlueBrowserLayer::kCategoryTextId), "USER");
  EXPECT_EQ(Text(page, BigBlueBrowserLayer::kSoundTextId).rfind("UA005 ", 0), 0u)
      << Text(page, BigBlueBrowserLayer::kSoundTextId);
}

// A click beside the page finishes its modal layer: a press that follows before the close
// previews nothing.
TEST_F(CategoryBrowserPage, APressAfterTheStackIsFinishedIsIgnored) {
  BigBlueBrowserLayer* page = Open(3);
  ASSERT_NE(page, nullptr);
  view.Click(1, 2, 2);
  ASSERT_TRUE(root->GetModalLayer()->IsFinished());
  CMMPCtrlList* list = page->GetList();
  const CGsvPoint cell = list->GetSlotOrigin(list->GetSlotOfIndex(0));
  EXPECT_FALSE(page->RouteLButtonDown(CGsvMouse::GetInstance(), cell.x + 4, cell.y + 4, 0));
  EXPECT_EQ(Selected(page), bb::kNoSound);
  EXPECT_FALSE(Model().IsPreviewActive());
  Tick();
  EXPECT_TRUE(Closed());
}

TEST_F(CategoryBrowserPage, ShotsOfTheBrowserOnACategoryAndOnTheSongs) {
  BigBlueBrowserLayer* page = Open(0);
  ASSERT_NE(page, nullptr);
  Tick();
  std::string error;
  EXPECT_TRUE(pagetest::WritePageShot(view, *page, "category-browser-programs", &error)) << error;
  page->OnCancel();
  Tick();
  Tick();
  ASSERT_EQ(Model().SetMode(4), 4);
  Tick();
  page = Open(-1);
  ASSERT_NE(page, nullptr);
  Pick(page, {0, 0});
  Tick();
  EXPECT_TRUE(pagetest::WritePageShot(view, *page, "category-browser-songs", &error)) << error;
}

}  // namespace
