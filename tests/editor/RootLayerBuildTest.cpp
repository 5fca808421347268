// The root layer's construction: the front panel's controls at their places, the five main strips
// with their pages, the registrations of Attach withdrawn by Detach, and the order of Detach.
#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>

#include "controls/TempoLedTimer.h"
#include "editor/BundleVersion.h"
#include "editor/ModalLayer.h"
#include "pages/global_browsers/BlueBrowserData.h"
#include "pages/global_browsers/FavoritePages.h"
#include "pages/global_browsers/GlobalPages.h"
#include "pages/program_combination/SoundPages.h"
#include "tests/editor/RootLayerFakes.h"
#include "toolkit/GsvOffscreenContext.h"
#include "toolkit/GsvSwitches.h"

namespace {

using namespace root_test;

// Opens a root layer on a fake model and window and compares what stands afterwards with fixed
// tables: controls, tab strips, pages and MIDI receivers. Other tests destroy the layer and look
// at what remains in the model, the sections and the window, since whatever opening registered
// must be gone by then. The order of the teardown is observed through an LED that records the
// timer's state from its own destructor. The last test needs no layer and checks only how a
// version string is cut.
class RootLayerBuild : public RootFixture {};

TEST_F(RootLayerBuild, TheFrontPanelHoldsEachControlAtItsPlaceInItsImagesSize) {
  struct Case {
    int id, tag, x, y, w, h;
  } cases[] = {
      {80128, 0, 290, 22, 32, 16},  {80129, 1, 290, 60, 32, 16},  {80130, 2, 326, 22, 32, 16},
      {80131, 3, 326, 60, 20, 10},  {80132, 4, 630, 22, 20, 10},  {80142, 0, 243, 19, 45, 10},
      {80147, 5, 242, 74, 46, 10},  {80148, 6, 135, 74, 48, 10},  {80153, 11, 135, 19, 48, 10},
      {80135, 0, 588, 26, 12, 12},  {80136, 0, 588, 39, 12, 12},  {80137, 0, 425, 57, 137, 13},
      {80141, 0, 382, 57, 13, 13},  {80140, 0, 396, 57, 14, 12},  {80157, 0, 35, 60, 20, 10},
      {80158, 0, 35, 22, 20, 10},   {80159, 0, 98, 23, 10, 10},   {80160, 0, 89, 37, 40, 40},
      {80175, 0, 16, 556, 56, 28},  {80168, 0, 666, 60, 20, 10},  {80167, 0, 630, 60, 20, 10},
      {80177, 0, 131, 528, 676, 70}, {80178, 0, 77, 529, 20, 68}, {80178, 1, 101, 529, 20, 68},
      {80139, 0, 186, 24, 44, 44},  {80133, 0, 382, 31, 21, 12},  {80134, 0, 407, 31, 180, 12},
  };
  TestRoot& r = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " tag " << c.tag);
    // Id and tag together name a control: 80178 stands in the table twice, with tags 0 and 1 at x
    // 77 and 101.
    CGsvControl* control = Control(c.id, c.tag);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetTag(), c.tag);
    EXPECT_EQ(control->GetRect().left, c.x);
    EXPECT_EQ(control->GetRect().top, c.y);
    EXPECT_EQ(control->GetRect().Width(), c.w);
    EXPECT_EQ(control->GetRect().Height(), c.h);
    // The cast picks the listener base inside the root, which is the pointer a control keeps.
    EXPECT_EQ(control->GetListener(), static_cast<CGsvControlListener*>(&r));
    EXPECT_TRUE(control->IsVisible());
  }
  // Starting values: the first mode switch and category button lit, the wheels in their places.
  EXPECT_EQ(r.modeSwitches_[0]->GetValue(), 1);
  for (int i = 1; i < 5; ++i) EXPECT_EQ(r.modeSwitches_[i]->GetValue(), 0);
  EXPECT_EQ(r.GetWheel(0)->GetValue(), 640);
  EXPECT_EQ(r.GetWheel(1)->GetValue(), 640);
  EXPECT_EQ(r.tempoKnob_->GetMin(), 40);
  EXPECT_EQ(r.tempoKnob_->GetMax(), 300);
  // The field counts in hundredths of the knob's unit, so the two ranges agree: 40 x 100 = 4000
  // and 300 x 100 = 30000.
  EXPECT_EQ(r.tempoField_->GetMin(), 4000);
  EXPECT_EQ(r.tempoField_->GetMax(), 30000);
  EXPECT_EQ(r.GetWidth(), 820);
  EXPECT_EQ(r.GetHeight(), 600);
  // The LED blinks from Attach on.
  ASSERT_NE(r.GetTempoLedTimer(), nullptr);
  EXPECT_TRUE(r.GetTempoLedTimer()->IsRunning());
  EXPECT_EQ(r.GetTempoLedTimer()->GetLed(), r.tempoLed_);
}

// True only for exactly T: a page of a class derived from T fails, which a dynamic_cast would let
// through. The null test has to come first, because typeid of a dereferenced null pointer throws.
template <class T>
bool Is(XETabPage* page) {
  return page && typeid(*page) == typeid(T);
}

TEST_F(RootLayerBuild, TheFiveMainStripsHoldEveryModesPagesInTabOrder) {
  TestRoot& r = Open();
  // The button is the index given to GetMainTab; the section type is the one expected of a strip's
  // pages unless the exceptions below apply.
  struct Strip {
    int button, id, pages, sectionType;
  } strips[] = {{0, 80169, 8, 0}, {1, 80170, 8, 4}, {2, 80171, 10, 2}, {3, 80172, 6, 6}, {4, 80173, 2, 8}};
  for (const Strip& s : strips) {
    SCOPED_TRACE(s.id);
    CTabControl* strip = r.GetMainTab(s.button);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetId(), s.id);
    EXPECT_EQ(strip->GetRect().left, 3);
    EXPECT_EQ(strip->GetRect().top, 90);
    EXPECT_EQ(strip->GetPitch(), 81);
    ASSERT_EQ(strip->GetPageCount(), s.pages);
    for (int i = 0; i < s.pages; ++i) {
      auto* page = dynamic_cast<EditTabPageLayerBase*>(strip->GetPage(i));
      ASSERT_NE(page, nullptr);
      // The program edit pages (Basic to AMS) edit the program edit section; of the global
      // pages, software setup the setup section, arpeggio patterns and drum kits their own.
      const bool programEdit = s.button == 2 && i >= 1 && i <= 6;
      // Read only for button 3, whose six pages match the six entries; the other strips have up to
      // ten pages and would run past the end. For example, button 3 page 4 expects 10, button 2
      // page 3 expects 3, and button 2 page 7 falls back to the strip's own 2.
      constexpr int32_t kGlobalSections[6] = {12, 6, 6, 6, 10, 9};
      EXPECT_EQ(page->GetSectionType(), programEdit ? 3 : s.button == 3 ? kGlobalSections[i] : s.sectionType);
      EXPECT_EQ(page->GetWidth(), 814);
      EXPECT_EQ(page->GetHeight(), 400);
    }
  }
  EXPECT_TRUE(Is<ProgPlayLayer>(r.GetMainTab(2)->GetPage(0)));
  EXPECT_TRUE(Is<ProgAMSMixKTrkLayer>(r.GetMainTab(2)->GetPage(6)));
  EXPECT_TRUE(Is<ProgMasterFXLayer>(r.GetMainTab(2)->GetPage(9)));
  EXPECT_TRUE(Is<CombiPlayLayer>(r.GetMainTab(0)->GetPage(0)));
  EXPECT_TRUE(Is<CombiDrTrackLayer>(r.GetMainTab(0)->GetPage(4)));
  EXPECT_TRUE(Is<MultiTimbreParamLayer>(r.GetMainTab(1)->GetPage(1)));
  EXPECT_TRUE(Is<MultiMasterFXLayer>(r.GetMainTab(1)->GetPage(7)));
  EXPECT_TRUE(Is<GlobalArpeggioPatternLayer>(r.GetMainTab(3)->GetPage(4)));
  EXPECT_TRUE(Is<GlobalDrumKitLayer>(r.GetMainTab(3)->GetPage(5)));
  EXPECT_TRUE(Is<FavoriteMainEHLayer>(r.GetMainTab(4)->GetPage(1)));

  // The combination and sequencer pages but the master effect pages (which have no timbre
  // indicators) take the keyboard's MIDI, each once, in strip order, and the drum kit page after
  // them.
  const std::vector<IMIDIReceiver*>& receivers = r.GetMIDIReceivers();
  // Seven combination pages, seven sequencer pages and the drum kit page: 7 + 7 + 1 = 15.
  ASSERT_EQ(receivers.size(), 15u);
  EXPECT_EQ(receivers[14], dynamic_cast<IMIDIReceiver*>(r.GetMainTab(3)->GetPage(5)));
  // Receivers 0 to 6 belong to strip 0 and 7 to 13 to strip 1, so page 2 of the sequencer strip is
  // receiver 9. The dynamic_cast crosses from the page's tab base to its receiver base, whose
  // address may differ from the page's.
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(receivers[i], dynamic_cast<IMIDIReceiver*>(r.GetMainTab(0)->GetPage(i)));
    EXPECT_EQ(receivers[7 + i], dynamic_cast<IMIDIReceiver*>(r.GetMainTab(1)->GetPage(i)));
  }
  // Page 7 is the last of each strip's eight; a null cast shows that its class is no receiver at
  // all, not merely one left unregistered.
  EXPECT_EQ(dynamic_cast<IMIDIReceiver*>(r.GetMainTab(0)->GetPage(7)), nullptr);
  EXPECT_EQ(dynamic_cast<IMIDIReceiver*>(r.GetMainTab(1)->GetPage(7)), nullptr);
  // This page is already receiver 0, so offering it again must leave the list at 15.
  r.RegisterMIDIReceivers(dynamic_cast<CTabPageLayer*>(r.GetMainTab(0)->GetPage(0)));
  EXPECT_EQ(r.GetMIDIReceivers().size(), 15u);
}

TEST_F(RootLayerBuild, AShownPageStartsItsPixelsAsAViewOfItsBackground) {
  TestRoot& r = Open();
  // The program mode's first page, as the first open shows it.
  CTabControl* strip = r.GetMainTab(2);
  ASSERT_NE(strip, nullptr);
  strip->SetValue(0, false);
  auto* page = dynamic_cast<CTabPageLayer*>(strip->GetPage(0));
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->Show(false));
  // These checks stop the test before a missing offscreen or background could be dereferenced
  // below.
  ASSERT_NE(page->GetOffscreen(), nullptr);
  const CGsvBmp* background = page->GetBackgroundBitmap();
  ASSERT_NE(background, nullptr);
  EXPECT_TRUE(page->GetOffscreen()->GetBitmap()->IsViewOf(background));
}

TEST_F(RootLayerBuild, DetachWithdrawsEveryRegistrationThatAttachMadeAndReopeningMakesThemOnce) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // The model outlives the round, so its counters and window list are cleared here; otherwise
    // the second round would add to the first one's numbers.
    model.added = model.removed = 0;
    model.windows.clear();
    TestRoot& r = Open();
    // Nothing was offered twice: every AddSink found the sink new.
    EXPECT_EQ(static_cast<size_t>(model.added), model.sinks.size());
    // The list holds sink pointers, so the root is cast to that base before it is searched for; a
    // count of 1 rules out both a missing and a repeated entry.
    EXPECT_EQ(std::count(model.sinks.begin(), model.sinks.end(), static_cast<Q52730::IRemoteSynthSink*>(&r)), 1);
    ASSERT_NE(r.GetBlueBrowserData(), nullptr);
    EXPECT_EQ(std::count(model.sinks.begin(), model.sinks.end(),
                         r.GetBlueBrowserData()->GetSink()),
              1);
    EXPECT_EQ(model.windows, std::vector<CGsvWindow*>{&window});
    const std::vector<Q52730::ISection*> listened = r.registeredSections_;
    // The order matters, since the whole vectors are compared. The list is used again after
    // Destroy to ask each section about the root.
    std::vector<Q52730::ISection*> expected = {&program, &sections.favorites, &sections.systemRtc, &sections.rtc,
                                               &sections.global};
    EXPECT_EQ(listened, expected);

    r.Destroy();
    EXPECT_TRUE(model.sinks.empty());
    EXPECT_EQ(model.added, model.removed);
    // Opening hands the model the window and Destroy hands it null, so the model keeps no pointer
    // to a window that may go away.
    EXPECT_EQ(model.windows, (std::vector<CGsvWindow*>{&window, nullptr}));
    // RemoveSink returning false means that the section no longer had the root as a sink, so
    // Destroy had already withdrawn it.
    for (Q52730::ISection* section : expected) EXPECT_FALSE(section->RemoveSink(&r));
    EXPECT_EQ(r.GetTempoLedTimer(), nullptr);
    EXPECT_EQ(r.GetControlCount(), 0);
    EXPECT_EQ(window.GetLayerCount(), 1);  // only the root layer itself: the pages are gone
    root.reset();
  }
}

TEST_F(RootLayerBuild, AModelWithoutFavoriteOrRealTimeControlSectionsIsAttachedWithoutThem) {
  // The sections have to be taken away before Open, because that is when the root registers with
  // them.
  model.favorites = nullptr;
  model.systemRtc = nullptr;
  model.rtc = nullptr;
  TestRoot& r = Open();
  // With the three absent sections skipped, the remaining two keep their order and no null entry
  // takes a place in the list.
  EXPECT_EQ(r.registeredSections_, (std::vector<Q52730::ISection*>{&program, &sections.global}));
  r.Destroy();
  EXPECT_TRUE(model.sinks.empty());
  EXPECT_FALSE(sections.global.RemoveSink(&r));
}

// An LED that notes, when it is deleted, whether the timer still had it.
class ProbeLed : public CGsvCtrlSwitch {
 public:
  explicit ProbeLed(TestRoot* root) : root_(root) {}
  // Runs while the root is deleting its controls, so it sees the timer as it is at that moment. A
  // timer already gone counts as letting go; one that still runs, or still points at this LED,
  // counts as holding it.
  ~ProbeLed() override {
    TempoLedTimer* timer = root_->tempoLedTimer_;
    timerHeldLed = timer && (timer->IsRunning() || timer->GetLed() == this);
    deleted = true;
  }
  // Both results are static because the test reads them after the LED itself has been deleted.
  static inline bool timerHeldLed = false;
  static inline bool deleted = false;

 private:
  // Not owned: the root deletes this LED, so it must still exist when the destructor reads its
  // timer.
  TestRoot* root_;
};

TEST_F(RootLayerBuild, TheTempoLedTimerIsStoppedAndJoinedBeforeItsLedIsDeleted) {
  TestRoot& r = Open();
  // The LED replaced by one that watches its own deletion.
  auto* probe = new ProbeLed(&r);
  CGsvSwitchParams p;
  p.x = 98, p.y = 23;
  p.strip = r.tempoLed_ ? CBitmapRepository::GetInstance()->GetBitmap("Image_Tempo_LED") : nullptr;
  p.stateCount = 2;
  // The same place, id and tag as the LED in the front panel's table, so the probe stands in for
  // it fully.
  ASSERT_TRUE(probe->Create(&p, 80159, 0));
  CGsvCtrlSwitch* old = r.tempoLed_;
  r.RemoveControl(old);
  old->Destroy();
  delete old;
  r.AddControl(probe, false);
  r.tempoLed_ = probe;
  r.tempoLedTimer_->SetLed(probe);
  r.tempoLedTimer_->Start();
  // The result below means something only if the timer is running when Destroy begins.
  ASSERT_TRUE(r.tempoLedTimer_->IsRunning());

  // Both flags start at the failing value, so only the probe's destructor can make the checks
  // below pass.
  ProbeLed::deleted = false;
  ProbeLed::timerHeldLed = true;
  r.Destroy();
  EXPECT_TRUE(ProbeLed::deleted);
  EXPECT_FALSE(ProbeLed::timerHeldLed);
}

TEST_F(RootLayerBuild, ClosingWithABrowserOpenClosesTheModalStackFirst) {
  TestRoot& r = Open();
  // Counted before the dialog opens, so that the rise afterwards is due to the dialog alone.
  const int layers = window.GetLayerCount();
  ASSERT_TRUE(r.OpenUtilityDialog(1002));
  ASSERT_NE(r.modalLayer_, nullptr);
  ASSERT_NE(r.GetModalTab(), nullptr);
  ASSERT_GT(window.GetLayerCount(), layers);  // the modal layer and its page
  r.Destroy();
  EXPECT_EQ(r.modalLayer_, nullptr);
  EXPECT_EQ(r.GetModalTab(), nullptr);
  EXPECT_EQ(window.GetLayerCount(), 1);  // the root layer alone
}

TEST_F(RootLayerBuild, APressOnThePanelEndsASoundPreviewButNotOnTheKeyboard) {
  TestRoot& r = Open();
  CGsvMouse* mouse = CGsvMouse::GetInstance();
  model.previewActive = true;
  // The keyboard covers x 131 to 807 and y 528 to 598, so this point lies inside it.
  r.RouteLButtonDown(mouse, 150, 560, 0);  // on the keyboard: the preview plays on
  EXPECT_TRUE(model.endPreviews.empty());
  // Within the keyboard's width but at y 527, one pixel above its top edge, so the height alone
  // decides.
  r.RouteLButtonDown(mouse, 700, 527, 0);
  // The braces make a list with one element, 0, so exactly one call with that argument is
  // expected.
  EXPECT_EQ(model.endPreviews, std::vector<int32_t>{0});
  r.RouteLButtonDown(mouse, 700, 300, 0);  // no preview any more
  EXPECT_EQ(model.endPreviews.size(), 1u);
}

TEST(RootLayerVersion, TheBundleVersionIsTheBuildsCutBeforeItsThirdDot) {
  EXPECT_EQ(BackgroundLayer::GetBundleVersion(), GetBundleVersion());
  // With fewer than three dots there is nothing to cut and the text comes back whole.
  EXPECT_EQ(CutBundleVersion("1.2"), "1.2");
  // The third dot is at index 5, so the first five characters stay.
  EXPECT_EQ(CutBundleVersion("1.2.3.4"), "1.2.3");
}

}  // namespace
