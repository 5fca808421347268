/*
 * Lets tests run the editor's window without a screen, an instrument or real time. Setting up
 * makes the section set's run loop and clock the process-wide ones, takes the shared registries,
 * attaches the window to the view and points the model at the sections. A test then moves the
 * clock, clicks, and runs the loop so that queued notifications arrive. Tearing down undoes the
 * shared state, since it would otherwise reach into the next test.
 */
#pragma once
// The editor frame's tests: a model that hands out real sections and counts its sinks, and a
// fixture with the generated skin, a window in a headless view and the global sections of
// tests/sections over one memory image, on the sections' run loop and manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "link/RemoteSynth.h"
#include "model/SoundLibrary.h"
#include "platform/mainloop/RunLoop.h"
#include "tests/sections/GlobalSectionSet.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/FontRegistry.h"
#include "toolkit/GsvHeadlessView.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvPlatform.h"
#include "toolkit/GsvWindow.h"

namespace editor_test {

// Owns neither sinks nor sections: it keeps plain pointers, which must outlive their use. Calls
// without a field behind them get a fixed neutral answer.
class FakeModel : public Q52730::IRemoteSynth {
 public:
  bool AddSink(Q52730::IRemoteSynthSink* sink) override {
    // Counts every attempt, also a duplicate that is then turned away, while removed counts
    // successes only. The two match only if no sink was added twice and each one was removed.
    ++added;
    if (std::find(sinks.begin(), sinks.end(), sink) != sinks.end()) return false;
    sinks.push_back(sink);
    return true;
  }
  bool RemoveSink(Q52730::IRemoteSynthSink* sink) override {
    auto found = std::find(sinks.begin(), sinks.end(), sink);
    if (found == sinks.end()) return false;
    sinks.erase(found);
    ++removed;
    return true;
  }
  bool SetRTMIDISink(Q52730::IRTMIDISink*) override { return true; }
  bool Connect(bool, bool) override { return false; }
  void Disconnect() override {}
  int32_t GetGlobalChannel() override { return 0; }
  bool IsTransferring() override { return false; }
  bool IsBusy() override { return false; }
  int32_t GetMode() override { return mode; }
  int32_t GetLinkMode() override { return linkMode; }
  Q52730::SoundRef GetCurrentBankIndex() override { return {}; }
  Q52730::SoundRef SelectSound(Q52730::SoundRef sound) override { return sound; }
  bool SendMIDITimed(int64_t, const uint8_t*, int32_t, int32_t) override { return false; }
  bool LoadFromStream(std::istream&, bool, bool) override { return false; }
  bool SaveToStream(std::ostream&, int32_t, int32_t) override { return false; }
  Q52730::IBankList* GetBankList(int32_t) override { return nullptr; }
  Q52730::ISection* GetAutomationSection() override { return nullptr; }
  int32_t GetBankSelectMode() override { return 0; }
  int32_t GetMultiTrackChannel(int32_t, int32_t) override { return 0; }
  void SetTrackProgram(int32_t, int32_t, int32_t) override {}
  void SetTrackBankProgram(int32_t, int32_t, Q52730::SoundRef) override {}
  bool IsSequencerRunning() override { return false; }

  // Only mode 2 has a sound section, and it too is null until a test sets program.
  Q52730::ISection* GetSoundSection(int32_t m) override { return m == 2 ? program : nullptr; }
  Q52730::ISection* GetGlobalSection() override { return global; }
  Q52730::IGlobalArraySection* GetFavoriteSection() override { return favorites; }
  Q52730::ISection* GetDrumKitSection() override { return drums; }
  Q52730::ISection* GetArpPatternSection() override { return arp; }
  Q52730::ISection* GetSetupSection() override { return setup; }
  Q52730::ISection* GetSystemRTCSection() override { return systemRtc; }
  bool IsPreviewActive() override { return previewActive; }
  bool EndPreview(int32_t keep) override {
    // Keeps the argument of each call in order, so a test can check how often a preview ended and
    // with what.
    endPreviews.push_back(keep);
    previewActive = false;
    return true;
  }
  bool GetClockStatus(uint8_t out[3]) override {
    std::copy(clock, clock + 3, out);
    return true;
  }

  std::vector<Q52730::IRemoteSynthSink*> sinks;
  int added = 0, removed = 0;
  int32_t mode = 2, linkMode = 2;
  // Null means that the model has no such section. SetUp fills in five of these and leaves program
  // and setup null for the test to set.
  Q52730::ISection* program = nullptr;
  Q52730::ISection* global = nullptr;
  Q52730::IGlobalArraySection* favorites = nullptr;
  Q52730::ISection* drums = nullptr;
  Q52730::ISection* arp = nullptr;
  Q52730::ISection* setup = nullptr;
  Q52730::ISection* systemRtc = nullptr;
  bool previewActive = false;
  std::vector<int32_t> endPreviews;
  uint8_t clock[3] = {0, 0, 0};
};

// A global id of the current program's arpeggiator (written into the program section and sent)
// and a global switch.
constexpr int32_t kArpId = 0x6201;
// The id has its top bit set and does not fit a positive int32_t; cast, it is the negative
// -2147483385.
constexpr int32_t kSwitchId = static_cast<int32_t>(0x80000107u);
constexpr int32_t kGlobalSectionType = 6;

class FrameFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 820, kHeight = 600;

  void SetUp() override {
    plimb2::RunLoop::SetMainForTesting(&sections.host.loop);
    GsvSetTickClockForTesting(&sections.host.clock);
    sections.host.clock.Set(100000);
    CBitmapRepository::Acquire();
    GsvSetPluginBundle(PLIMB2_BUNDLE_DIR);
    CFontRegistry::Acquire();
    CGsvMouse::Acquire();
    // An origin other than zero keeps view and screen points apart: view point 10, 20 lies at
    // 1010, 520 on the screen.
    view.SetScreenOrigin(1000, 500);
    view.Attach(&window);
    CGsvMouse::GetInstance()->AddListener(&window);
    model.global = &sections.global;
    model.favorites = &sections.favorites;
    model.drums = &sections.drums;
    model.arp = &sections.arp;
    model.systemRtc = &sections.systemRtc;
  }
  void TearDown() override {
    // Focus and mouse capture are given up before the layers go, so neither is left on a control
    // of a removed layer.
    window.KillKeyFocus(nullptr);
    if (CGsvMouse::GetInstance()->GetCapture()) CGsvMouse::GetInstance()->ReleaseCapture();
    window.RemoveAllLayers(false);
    CGsvMouse::GetInstance()->RemoveListener(&window);
    view.Detach();
    CGsvMouse::Release();
    CFontRegistry::Release();
    CBitmapRepository::Release();
    GsvSetPluginBundle("");
    GsvSetTickClockForTesting(nullptr);
    // The loop and the clock live in sections, which is destroyed after TearDown, so the global
    // pointers to them must be cleared here.
    plimb2::RunLoop::SetMainForTesting(nullptr);
    // The channel is static and would carry over into the next test.
    CStringConverterEnumCombiMIDICh::SetGlobalChannel(0);
  }
  // The sections' notifications reach their sinks.
  void Deliver() { sections.host.loop.RunUntilIdle(); }
  // Moves the clock only; nothing queued on the loop runs until Deliver.
  void Wait(int64_t ms) { sections.host.clock.Advance(ms); }
  // A press and its release at a view point, well apart from earlier clicks.
  void Click(int x, int y) {
    Wait(1000);
    view.Press(CGsvHeadlessView::kLeftButton, x, y);
    view.Release(CGsvHeadlessView::kLeftButton, x, y);
  }

  // Declared first and so destroyed last: the model and the window may refer to these sections
  // until they are gone.
  globalsections::GlobalSectionSet sections;
  FakeModel model;
  CGsvWindow window;
  CGsvHeadlessView view{kWidth, kHeight};
};

}  // namespace editor_test
