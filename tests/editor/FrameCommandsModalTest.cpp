// The modal stack of selectors and dialogs: which page each opener builds with which arguments,
// one stack at a time, the close path, the big selector's data and the About box.
#include <gtest/gtest.h>

#include <functional>
#include <typeindex>

#include "dialogs/UtilityDialogs.h"
#include "pages/global_browsers/ParamBrowsers.h"
#include "pages/global_browsers/SoundBrowsers.h"
#include "pages/global_browsers/WriteRenameBrowsers.h"
#include "tests/editor/FrameCommandsFakes.h"
#include "toolkit/GsvBmp.h"

namespace commands_test {
namespace {

// Opens selectors and dialogs through the root layer and checks the modal stack that results: a
// layer over the root, a tab strip on that layer and a single page in the strip. A typical test
// notes the window's layer count, calls an opener, inspects the page and then closes the stack,
// expecting the noted count back. The count therefore has to be read before the stack opens but
// after any other setup that may add layers. The later tests cover a close that is put off while a
// page is busy, forced, or interrupted by a nested idle tick. The last test needs no window and
// drives the browser data against a recording model.
class ModalTest : public CommandsFixture {
 protected:
  // Null when no strip exists, when the strip does not hold exactly one page, or when the page is
  // of another type, so a non-null result also proves the single-page rule.
  CTabPageLayer* Page() const {
    CTabControl* strip = root->GetModalTab();
    return strip && strip->GetPageCount() == 1 ? dynamic_cast<CTabPageLayer*>(strip->GetPage(0)) : nullptr;
  }
  // The stack's parts where they belong; true when one is open.
  void ExpectStack(int stripId, int layerHeight, const char* background) {
    ModalLayer* modal = root->GetModalLayer();
    CTabControl* strip = root->GetModalTab();
    // An ASSERT in a helper returns from the helper only. Callers go on running after a failure
    // here, so they test Page() again before they dereference it.
    ASSERT_NE(modal, nullptr);
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(modal->IsVisible());
    EXPECT_EQ(modal->GetWidth(), root->GetWidth());
    // The caller passes the full root height for dialogs and the big selector, and the root height
    // less 72 for the sound and parameter selectors.
    EXPECT_EQ(modal->GetHeight(), layerHeight);
    EXPECT_TRUE(window.HasLayer(modal));
    EXPECT_EQ(strip->GetLayer(), modal);
    EXPECT_EQ(strip->GetId(), stripId);
    EXPECT_EQ(strip->GetRect().left, 4);
    EXPECT_EQ(strip->GetRect().top, 83);
    EXPECT_TRUE(strip->IsVisible());
    CTabPageLayer* page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsActive());
    EXPECT_TRUE(page->IsVisible());
    EXPECT_EQ(page->GetBackgroundBitmap(), CBitmapRepository::GetInstance()->GetBitmap(background));
    EXPECT_EQ(page->GetWidth(), page->GetBackgroundBitmap()->GetWidth());
    // The page lies on top of the dimmed layer, under the tab row.
    EXPECT_GT(LayerIndex(page), LayerIndex(modal));
    // A higher index lies further on top, so the order from the bottom is root, modal layer, page.
    EXPECT_GT(LayerIndex(modal), LayerIndex(root.get()));
    // The page starts 31 below the strip's top edge of 83, at 114.
    EXPECT_EQ(page->GetRect().top, 83 + 31);
  }
  // Gives -1 for a layer that is not in the window, so a missing page fails the greater-than
  // checks above instead of passing them.
  int LayerIndex(const CGsvWindowLayer* layer) const {
    for (int i = 0; i < window.GetLayerCount(); ++i)
      if (window.GetLayer(i) == layer) return i;
    return -1;
  }
  // The close takes the stack out of the window and the page out of the model's sinks.
  void ExpectClosed(int layersBefore) {
    // Taken before the close, because Page() finds nothing afterwards. From then on the pointer is
    // only compared, not dereferenced, since the page may be gone. With no stack open it is null:
    // no sink matches, the sink count must stay as it was, and the helper can be called on an
    // empty root.
    Q52730::IRemoteSynthSink* pageSink = Page();
    if (pageSink) EXPECT_EQ(std::count(model.sinks.begin(), model.sinks.end(), pageSink), 1);
    const size_t sinks = model.sinks.size();
    root->CloseModal();
    EXPECT_EQ(std::count(model.sinks.begin(), model.sinks.end(), pageSink), 0);
    EXPECT_EQ(model.sinks.size(), sinks - (pageSink ? 1 : 0));
    EXPECT_EQ(root->GetModalLayer(), nullptr);
    EXPECT_EQ(root->GetModalTab(), nullptr);
    // Holds only if the caller counted the layers before it opened the stack.
    EXPECT_EQ(window.GetLayerCount(), layersBefore);
  }
};

TEST_F(ModalTest, EachUtilityCommandOpensItsDialogWithItsTitle) {
  struct Case {
    int id;
    const char* title;
    // A type_index can be stored in a table and compared, and it stands for the exact class. A
    // dynamic_cast would accept a subclass as well.
    std::type_index page;
  } cases[] = {
      {1002, "Copy Oscillator", typeid(CopyOSCBrowser)},
      {1005, "Copy LFO", typeid(CopyLFOBrowser)},
      {1004, "Copy EG", typeid(CopyEGBrowser)},
      {1033, "Copy Insert Effect", typeid(CopyIFXBrowserLayer)},
      {1034, "Swap Insert Effect", typeid(SwapIFXBrowserLayer)},
      {1035, "Copy Master Effect", typeid(CopyMFXBrowserLayer)},
      {1039, "Copy Arpreggiator", typeid(CopyARPBrowserLayer)},
      {1040, "Copy Drum Track", typeid(CopyDrumTrkBrowserLayer)},
      {1055, "Copy Arpeggio Pattern", typeid(CopyArpPatternBrowserLayer)},
      {1056, "Initialize Arpeggio Pattern", typeid(InitUserArpPatternBrowserLayer)},
      {1069, "Copy Drum Kit", typeid(CopyDKITBrowserLayer)},
      {1070, "Initialize Drum Kit", typeid(InitUserDKITBrowserLayer)},
      {1065, "Copy Scale", typeid(CopyScaleBrowser)},
      {1066, "Reset Controller MIDI Assign", typeid(ResetCCAsgnBrowser)},
      {1075, "Copy From Song", typeid(CopyFromSongBrowser)},
      {1020, "Copy From Combination", typeid(CopyFromCombiBrowser)},
      {1080, "Copy From Program", typeid(CopyFromProgramBrowser)},
      {1057, "Initialize Steps", typeid(InitializeStepsBrowser)},
      {1058, "Copy Step", typeid(ARPCopyStepsBrowser)},
      {1061, "Rotate Steps", typeid(ARPRotateStepsBrowser)},
      {1071, "Copy Key Setup", typeid(CopyKeySetupBrowser)},
      {1072, "Swap Key Setup", typeid(SwapKeySetupBrowser)},
      {1041, "Copy Step Seq", typeid(CopyStepSeqBrowser)},
  };
  const int layers = window.GetLayerCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ASSERT_TRUE(root->OpenUtilityDialog(c.id));
    ExpectStack(80162, root->GetHeight(), "Background_BlueBrowser_Small");
    ASSERT_NE(Page(), nullptr);
    // typeid yields the dynamic type only for an expression of polymorphic class type, so it is
    // given a reference to the page; applied to the pointer it would yield the static pointer
    // type.
    const auto& page = *Page();
    EXPECT_EQ(std::type_index(typeid(page)), c.page);
    EXPECT_EQ(Page()->GetPageName(), c.title);
    EXPECT_EQ(Page()->GetModel(), &model);
    // The close is part of the loop because a stack left open would block the next case's dialog.
    ExpectClosed(layers);
  }
  // Commands of other kinds have no dialog.
  for (int id : {1000, 1003, 1008, 1014, 1050, 1073, 1076})
    EXPECT_FALSE(root->OpenUtilityDialog(id)) << id;
  EXPECT_EQ(window.GetLayerCount(), layers);
}

TEST_F(ModalTest, WhileAStackIsOpenNoOtherOpens) {
  ASSERT_TRUE(root->OpenUtilityDialog(1002));
  CTabPageLayer* first = Page();
  // Counted with the stack already open, unlike in the other tests, so an equal count at the end
  // shows that none of the refused openers added a layer.
  const int layers = window.GetLayerCount();
  root->OpenUtilityDialog(1005);
  root->OpenCopyEgDialog();
  root->OpenSoundBrowser(0, 2, 0x100);
  root->OpenParamBrowser(12, 2, 0x100);
  // Mode 2 is one for which the write-dialog test expects a dialog, so a refusal here comes from
  // the open stack and not from the mode.
  model.mode = 2;
  root->OpenWriteDialog();
  root->AddBrowserData();
  root->OpenBigBrowser(3);
  EXPECT_EQ(Page(), first);
  EXPECT_EQ(window.GetLayerCount(), layers);
  // A refused big selector must leave no trace: no page registered with the data, and no guard
  // raised that would block a later opening.
  EXPECT_TRUE(static_cast<BlueBrowserData*>(root->GetBlueBrowserData())->GetBrowsers().empty());
  EXPECT_FALSE(root->BigBrowserGuard());
}

TEST_F(ModalTest, TheWriteDialogFollowsTheModeAndTheBank) {
  // The rows sit on both sides of the points where the title changes. For combinations it changes
  // between banks 2 and 3. For programs it changes between 5 and 6 and back again between 9 and
  // 10.
  struct Case {
    int32_t mode;
    uint8_t bank;
    int kind;  // -1: nothing opens
    const char* title;
  } cases[] = {
      {0, 2, 1, "Write Combination"},   {0, 3, 1, "Write/Initialize Combination"},
      {0, 6, 1, "Write/Initialize Combination"}, {2, 5, 0, "Write Program"},
      {2, 6, 0, "Write/Initialize Program"},     {2, 9, 0, "Write/Initialize Program"},
      {2, 10, 0, "Write Program"},      {4, 0, 2, "Write SEQ"},
      {6, 0, -1, ""},                   {8, 0, -1, ""},
  };
  const int layers = window.GetLayerCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.bank));
    // Both mode fields are set to the same value, so the case does not depend on which of them the
    // opener reads.
    model.mode = model.linkMode = c.mode;
    model.current = {c.bank, 0};
    root->OpenWriteDialog();
    if (c.kind < 0) {
      EXPECT_EQ(root->GetModalTab(), nullptr);
      continue;
    }
    ExpectStack(80162, root->GetHeight(), "Background_BlueBrowser_Small");
    auto* page = dynamic_cast<WriteBrowser*>(Page());
    ASSERT_NE(page, nullptr);
    // The kind does not follow the mode number: mode 0 gives kind 1, mode 2 gives kind 0 and mode
    // 4 gives kind 2.
    EXPECT_EQ(page->GetKind(), c.kind);
    EXPECT_EQ(page->GetPageName(), c.title);
    ExpectClosed(layers);
  }
}

TEST_F(ModalTest, TheRenameDialogFollowsTheGlobalPage) {
  struct Case {
    int page;
    const char* title;  // null: nothing opens
  } cases[] = {{4, "Rename Arpeggio Pattern"}, {5, "Rename Drum Kit"}, {1, nullptr}, {0, nullptr}};
  // Main tab 3 does not exist yet, so the rename below has no global page to follow and must open
  // nothing.
  EXPECT_EQ(root->GetMainTab(3), nullptr);
  root->OpenRenameDialog(0);
  EXPECT_EQ(root->GetModalTab(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    root->ShowGlobalPage(c.page);
    // Read again for each page, after ShowGlobalPage, because showing a page may itself change the
    // number of layers.
    const int layers = window.GetLayerCount();
    for (int arg : {0, 1}) {
      root->OpenRenameDialog(arg);
      if (!c.title) {
        EXPECT_EQ(root->GetModalTab(), nullptr);
        continue;
      }
      auto* page = dynamic_cast<RenameBrowser*>(Page());
      ASSERT_NE(page, nullptr);
      // The argument reaches the page unchanged, while the title depends on the global page alone.
      EXPECT_EQ(page->GetArg(), arg);
      EXPECT_EQ(page->GetPageName(), c.title);
      ExpectClosed(layers);
    }
  }
}

// One call of OpenSoundBrowser and what its page must report. The first two fields are the call's
// arguments, the rest are expectations.
struct SelectorCase {
  int kind;
  int section;
  std::type_index page;
  const char* title;
  int openedSection;
  int programKind;  // -1: no program selector
  // Compared only when the page casts to LoadProgramBrowser. The other rows leave it as {}, which
  // fills it with zeros that are not looked at.
  int extra[3];
};

TEST_F(ModalTest, EachSoundSelectorKindOpensItsSelectorOverAllButTheKeyboard) {
  // Kinds 1 and 4 are absent because their page depends on stored parameter values. The favorites
  // test below covers kind 1, and the drum selector test in FrameCommandsSynthTest.cpp covers kind
  // 4 as well as kind 2 in sections 0 and 4.
  const SelectorCase cases[] = {
      {0, 2, typeid(LoadProgramBrowser), "Select Program", 2, 2, {1, 1, 0}},
      {3, 2, typeid(EffectBrowser), "Select Effect", 2, -1, {}},
      {5, 9, typeid(DrumSampleBrowser), "Select DrumSample", 9, -1, {}},
      {6, 2, typeid(DrumKitBrowser), "Select Drum Kit", 2, -1, {}},
      {7, 2, typeid(ArpeggioPatternBrowser), "Load Arpeggio Pattern", 2, -1, {}},
      {8, 2, typeid(LoadProgramBrowser), "Select Drum Program", 2, 2, {1, 0, 1}},
      {9, 2, typeid(DrumPatternBrowser), "Select Drum Pattern", 2, -1, {}},
      {10, 2, typeid(LoadDrumKitProgramBrowser), "Select Drum Kit Program", 2, 2, {0, 0, 0}},
      {11, 9, typeid(DrumInstSampleBrowser), "Select Drum Instrument", 9, -1, {}},
      // Kind 2 outside sections 0 and 4: a drum-kit program selector.
      {2, 2, typeid(LoadDrumKitProgramBrowser), "Select Drum Kit Program", 2, 2, {0, 0, 0}},
  };
  const int layers = window.GetLayerCount();
  for (const SelectorCase& c : cases) {
    SCOPED_TRACE(c.kind);
    root->OpenSoundBrowser(c.kind, c.section, 0x1234);
    ExpectStack(80162, root->GetHeight() - 72, "Background_RedBrowser");
    CTabPageLayer* page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(std::type_index(typeid(*page)), c.page);
    EXPECT_EQ(page->GetPageName(), c.title);
    auto* selector = dynamic_cast<SelectorPage*>(page);
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->GetSelectorSection(), c.openedSection);
    EXPECT_EQ(selector->GetSelectorParamId(), 0x1234u);
    // This cast also accepts subclasses, so the exact class has to be checked separately above.
    if (auto* program = dynamic_cast<LoadProgramBrowser*>(page)) {
      EXPECT_EQ(program->GetKind(), c.programKind);
      for (int i = 0; i < 3; ++i) EXPECT_EQ(program->GetExtra(i), c.extra[i]) << i;
    }
    ExpectClosed(layers);
  }
  // Kinds 12 and 13 are parameter selectors, which OpenParamBrowser opens; here they must be
  // refused like the numbers outside the range.
  for (int kind : {-1, 12, 13, 14}) {
    root->OpenSoundBrowser(kind, 2, 0x1234);
    EXPECT_EQ(root->GetModalTab(), nullptr) << kind;
  }
}

TEST_F(ModalTest, TheFavoriteSelectorAsksForAProgramOrACombinationByTheFavorite) {
  // Favorites (section type 8): parameter 2 non-zero asks for a program, else a combination.
  const int layers = window.GetLayerCount();
  for (int32_t isProgram : {1, 0}) {
    sections.favorites.SetValueEx(2, isProgram, kSetForce, 0);
    // Makes sure the root reads the value just written through section type 8, so a wrong page
    // below is the opener's doing and not the setup's.
    ASSERT_EQ(root->GetParamValue(8, 2) != 0, isProgram != 0);
    root->OpenSoundBrowser(1, 8, 0x10);
    auto* page = dynamic_cast<LoadProgramBrowser*>(Page());
    ASSERT_NE(page, nullptr);
    // The combination selector passes the cast to LoadProgramBrowser too, so only the exact type
    // tells the two apart.
    EXPECT_EQ(typeid(*page) == typeid(LoadCombinationBrowser), isProgram == 0);
    EXPECT_EQ(page->GetPageName(), isProgram ? "Select Program" : "Select Combination");
    EXPECT_EQ(page->GetKind(), isProgram ? 2 : 0);
    EXPECT_EQ(page->GetSelectorSection(), 8);
    ExpectClosed(layers);
  }
}

TEST_F(ModalTest, EachParameterSelectorKindOpensItsSelector) {
  // For kind 12 the section picks the page: 10 and 6 have pages of their own, while 2 and 0 share
  // the general one.
  struct Case {
    int kind, section;
    std::type_index page;
    const char* title;
    int openedSection;
  } cases[] = {
      {12, 10, typeid(GlobalArpParamBrowser), "User Arpeggio Parameter", 10},
      {12, 6, typeid(GlobalParamBrowser), "Global Parameter", 6},
      {12, 2, typeid(ParamBrowser), "Select Parameter", 2},
      {12, 0, typeid(ParamBrowser), "Select Parameter", 0},
      {13, 2, typeid(ParamBrowserForAMSSource), "Select AMS Source", 2},
  };
  const int layers = window.GetLayerCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.section));
    root->OpenParamBrowser(c.kind, c.section, 0x80000100);
    ExpectStack(80163, root->GetHeight() - 72, "Background_ParamBrowser");
    auto* page = dynamic_cast<SelectorPage*>(Page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(std::type_index(typeid(*page)), c.page);
    EXPECT_EQ(page->GetPageName(), c.title);
    EXPECT_EQ(page->GetSelectorSection(), c.openedSection);
    // The id has its top bit set and lies beyond the range of a signed 32-bit integer, so it has
    // to come back as the same unsigned value.
    EXPECT_EQ(page->GetSelectorParamId(), 0x80000100u);
    ExpectClosed(layers);
  }
  // Kinds 0 and 11 are valid for OpenSoundBrowser but not here, so the two openers do not overlap
  // on them.
  for (int kind : {0, 11, 14}) {
    root->OpenParamBrowser(kind, 2, 0x100);
    EXPECT_EQ(root->GetModalTab(), nullptr) << kind;
  }
}

TEST_F(ModalTest, TheBigSelectorTakesItsStartCategoryAndRegistersWithTheData) {
  root->AddBrowserData();
  root->AddBigBrowserButton();
  auto* data = static_cast<BlueBrowserData*>(root->GetBlueBrowserData());
  // Gives the data a category other than the start category 7 used below, so that mixing up the
  // two values would show.
  data->SelectBank(5);
  const int layers = window.GetLayerCount();
  // Set to 1 first, so that the 0 expected at the end proves the button was reset in between.
  root->BigBrowserButton()->SetValue(1, false);

  root->OpenBigBrowser(7);
  ExpectStack(80161, root->GetHeight(), "Background_BlueBrowser_Large");
  auto* big = dynamic_cast<BigBlueBrowserLayer*>(Page());
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->GetPageName(), "");
  EXPECT_EQ(big->GetBrowserData(), data);
  EXPECT_EQ(big->GetModalLayer(), root->GetModalLayer());
  EXPECT_EQ(data->GetStartCategory(), 7);
  EXPECT_EQ(data->GetCategory(), 5);  // the bank's category is its own
  // Exactly one entry: the page registers itself once and no earlier page is left in the list.
  EXPECT_EQ(data->GetBrowsers(), std::vector<CTabPageLayer*>{big});
  EXPECT_EQ(data->GetCurrentBrowser(), big);
  EXPECT_TRUE(root->BigBrowserGuard());
  EXPECT_TRUE(root->NeedsRedraw());

  // The guard holds until the idle tick clears it after the close.
  ExpectClosed(layers);
  // The stack is gone but the guard is still up, so this opening must do nothing.
  root->OpenBigBrowser(2);
  EXPECT_EQ(root->GetModalTab(), nullptr);
  EXPECT_TRUE(data->GetBrowsers().empty());
  // The close has to clear the current browser along with the list, or the data would keep a
  // pointer to a closed page.
  EXPECT_EQ(data->GetCurrentBrowser(), nullptr);
  EXPECT_EQ(root->BigBrowserButton()->GetValue(), 0);
}

TEST_F(ModalTest, TheBrowserDataStaysASinkOfTheModelAcrossClosings) {
  root->AddBrowserData();
  auto* data = static_cast<BlueBrowserData*>(root->GetBlueBrowserData());
  // Counts how often the data is listed as a sink. The answer must stay at 1: a close that removed
  // it would give 0, and a second registration on reopening would give 2.
  const auto registered = [&] { return std::count(model.sinks.begin(), model.sinks.end(), data); };
  ASSERT_EQ(registered(), 1);
  const int layers = window.GetLayerCount();
  // Repeated so that a registration lost or added by one round shows in the next.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    root->OpenBigBrowser(round);
    ASSERT_NE(root->GetModalTab(), nullptr);
    EXPECT_EQ(data->GetCurrentBrowser(), Page());
    ExpectClosed(layers);
    EXPECT_EQ(registered(), 1);
    // Without this the guard would still be up in the next round, OpenBigBrowser would open
    // nothing, and the check for a modal tab would stop the test.
    root->ClearBigBrowserGuard();
    // A dialog's close as well.
    ASSERT_TRUE(root->OpenUtilityDialog(1002));
    ExpectClosed(layers);
    EXPECT_EQ(registered(), 1);
  }
  const int removedBefore = model.removed;
  // The window lets go of the layer first; root itself stays valid for the Destroy() call that
  // follows.
  window.RemoveLayer(root.get(), false);
  root->Destroy();
  // Only Destroy() ends the registration. The pointer is merely compared here, so it does not
  // matter whether the data still exists.
  EXPECT_EQ(registered(), 0);
  EXPECT_GT(model.removed, removedBefore);
}

TEST_F(ModalTest, AClickBesideThePageFinishesTheStackAndTheCloseRemovesIt) {
  root->AddBrowserData();
  const int layers = window.GetLayerCount();
  root->OpenBigBrowser(0);
  ASSERT_NE(root->GetModalLayer(), nullptr);
  Click(2, 2);  // above the strip, on the dimmed layer
  // The click only marks the layer as finished. The stack stays in place until CloseModal, or an
  // idle tick, takes it down.
  EXPECT_TRUE(root->GetModalLayer()->IsFinished());
  ExpectClosed(layers);
  // A page's own close finishes its layer too.
  root->ClearBigBrowserGuard();
  ASSERT_TRUE(root->OpenUtilityDialog(1065));
  Page()->Close();
  EXPECT_TRUE(root->GetModalLayer()->IsFinished());
  ExpectClosed(layers);
  // Closing with nothing open changes nothing.
  ExpectClosed(layers);
}

TEST_F(ModalTest, TheBusyReportComesFromTheCurrentBigSelector) {
  root->AddBrowserData();
  auto* data = static_cast<BlueBrowserData*>(root->GetBlueBrowserData());
  // With no selector registered there is no current browser to ask, and the answer is false.
  EXPECT_FALSE(data->IsCurrentBrowserBusy());
  root->OpenBigBrowser(0);
  auto* big = dynamic_cast<BigBlueBrowserLayer*>(Page());
  ASSERT_NE(big, nullptr);
  EXPECT_FALSE(data->IsCurrentBrowserBusy());
  big->SetBusy(true);
  EXPECT_TRUE(data->IsCurrentBrowserBusy());
  root->CloseModal();
  // The page was still marked busy when it closed, so false here shows that the data no longer
  // asks it.
  EXPECT_FALSE(data->IsCurrentBrowserBusy());
}

TEST_F(ModalTest, TheAboutBoxOpensOnceOverTheWholeLayer) {
  const int layers = window.GetLayerCount();
  root->OpenAbout();
  AboutLayer* about = root->GetAboutLayer();
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->IsVisible());
  EXPECT_EQ(about->GetWidth(), root->GetWidth());
  EXPECT_EQ(about->GetHeight(), root->GetHeight());
  // The About box is a single layer, without a strip or page, so the count rises by one.
  EXPECT_EQ(window.GetLayerCount(), layers + 1);
  root->OpenAbout();
  // A second call keeps the existing layer: same pointer, same count.
  EXPECT_EQ(root->GetAboutLayer(), about);
  EXPECT_EQ(window.GetLayerCount(), layers + 1);
}

// A page whose detach runs work of its own (a preview's restore runs a nested loop, whose idle
// ticks reach the root layer).
class DetachWorkPage : public CTabPageLayer {
 public:
  using CTabPageLayer::CTabPageLayer;
  // Destroy() runs in this destructor because virtual calls made from it still reach this class
  // and onDetach still exists. From the base destructor they would go to the base versions.
  ~DetachWorkPage() override { Destroy(); }
  bool Detach() override {
    // Runs before the base class detaches, so the nested work meets a page that is still attached.
    // An empty function is skipped.
    if (onDetach) onDetach();
    return CTabPageLayer::Detach();
  }
  std::function<void()> onDetach;
};

TEST_F(ModalTest, AFinishedStackWaitsForItsBusyPageAndGoesOnTheTickAfterTheWork) {
  const int layers = window.GetLayerCount();
  ASSERT_TRUE(root->OpenUtilityDialog(1002));
  ModalLayer* modal = root->GetModalLayer();
  CTabPageLayer* page = Page();
  ASSERT_EQ(ModalLayer::OfPage(page), modal);
  EXPECT_FALSE(modal->IsBusy());
  {
    // One scope is made from the page and the next from the layer; both must mark the same modal
    // layer.
    ModalBusyScope outer(page);
    {
      ModalBusyScope inner(modal);  // a message box inside a command: the scopes nest
      EXPECT_TRUE(modal->IsBusy());
      Click(2, 2);  // beside the page, while the work runs its nested loop
      EXPECT_TRUE(modal->IsFinished());
      root->OnIdle(16);
      // The stack is finished but busy, so the idle tick must leave it alone. Deleting it here
      // would pull the page from under the work that is still running.
      EXPECT_EQ(root->GetModalLayer(), modal);
    }
    // The inner scope has ended but the outer one has not. A plain flag would already be cleared
    // at this point, so the marks have to be counted: two, then one, then none.
    EXPECT_TRUE(modal->IsBusy());
    root->OnIdle(16);
    ASSERT_EQ(Page(), page);
    EXPECT_TRUE(window.HasLayer(page));
    // The page's own close inside the work changes nothing more, however often it runs.
    page->Close();
    page->Close();
    EXPECT_TRUE(modal->IsFinished());
  }
  EXPECT_FALSE(modal->IsBusy());
  // The first tick with no scope left takes the stack down, without another click or close.
  root->OnIdle(16);
  EXPECT_EQ(root->GetModalLayer(), nullptr);
  EXPECT_EQ(root->GetModalTab(), nullptr);
  EXPECT_EQ(window.GetLayerCount(), layers);
  // A page on no modal layer marks nothing.
  ModalBusyScope none(static_cast<const CTabPageLayer*>(nullptr));
}

TEST_F(ModalTest, AScopeThatOutlivesAForcedCloseLeavesNothingBehind) {
  ASSERT_TRUE(root->OpenUtilityDialog(1002));
  // Held on the heap so that the test can end the scope by hand after the layer is gone.
  auto busy = std::make_unique<ModalBusyScope>(Page());
  // Unlike the idle tick, CloseModal does not wait for a busy page.
  root->CloseModal();  // the editor closing: the stack goes whatever runs
  EXPECT_EQ(root->GetModalLayer(), nullptr);
  busy.reset();  // under ASan: no access to the freed layer
}

TEST_F(ModalTest, APageWhoseDetachRunsANestedLoopIsClosedOnceWithoutReenteringTheClose) {
  const int layers = window.GetLayerCount();
  DetachWorkPage* page = nullptr;
  // Opened with a page factory because no command leads to this test page. The factory runs within
  // the call, so page is set by the time onDetach is assigned.
  ASSERT_TRUE(root->OpenModalPage({"Tab_BlueBrowser", 80162, 154, "Background_BlueBrowser_Small", false}, [&] {
    page = new DetachWorkPage(&model, "detach");
    return page;
  }));
  int nested = 0;
  page->onDetach = [&] {
    ++nested;
    root->OnIdle(16);  // the finished stack is already out of the root layer's hands
    // The root must drop its pointer before it detaches the page. Otherwise the nested tick would
    // find a finished stack and start closing it a second time.
    EXPECT_EQ(root->GetModalLayer(), nullptr);
  };
  page->Close();
  // Close() only marks the stack; this tick does the closing and so triggers the detach.
  root->OnIdle(16);
  // Shows both that the detach work ran and that it did not run again from the nested tick.
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(root->GetModalLayer(), nullptr);
  EXPECT_EQ(root->GetModalTab(), nullptr);
  EXPECT_EQ(window.GetLayerCount(), layers);
}

}  // namespace

// The browser data's bank choice becomes the model's browser category of the sound mode.
TEST(BlueBrowserData, SelectBankSetsTheBrowserCategoryOfCombinationsAndPrograms) {
  // Records the categories it is given, in order, so a missing, repeated or misdirected call shows
  // as a difference in the lists.
  struct Model : editor_test::FakeModel {
    void SetProgramBrowserCategory(int32_t c) override { program.push_back(c); }
    void SetCombiBrowserCategory(int32_t c) override { combi.push_back(c); }
    std::vector<int32_t> program, combi;
  };
  // Mode 2 sends the category to the programs and mode 0 to the combinations; modes 4 and 6 send
  // nothing. Categories 0 and 11 go through, while 12 and -1 are not passed on.
  struct Case {
    int32_t mode;
    int category;
    std::vector<int32_t> program, combi;
  } cases[] = {
      {2, 4, {4}, {}}, {0, 4, {}, {4}}, {0, 11, {}, {11}}, {2, 0, {0}, {}},
      {4, 4, {}, {}},  {6, 4, {}, {}},  {2, 12, {}, {}},   {2, -1, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.category));
    // A new model for each case, so its lists hold that case's calls alone.
    Model model;
    model.mode = c.mode;
    BlueBrowserData data(&model);
    data.SelectBank(c.category);
    // The data keeps the chosen number even when the model is not told: in mode 2, category 12 is
    // reported back as 12 while both lists stay empty.
    EXPECT_EQ(data.GetCategory(), c.category);
    EXPECT_EQ(model.program, c.program);
    EXPECT_EQ(model.combi, c.combi);
  }
}

}  // namespace commands_test
