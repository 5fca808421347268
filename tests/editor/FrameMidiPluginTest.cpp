// The on-screen keyboard through the plug-in object's MIDI path: a press in the window becomes a
// note-on that the plug-in's worker thread sends to the model (as the editor's MIDI), and the
// note that comes back through the editor's monitor lights the key.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "editor/Q52730VstEditor.h"
#include "platform/mainloop/RunLoop.h"
#include "plugin/Q52730Vst.h"
#include "tests/editor/FrameMidiFakes.h"
#include "tests/plugin/FakeRemoteSynth.h"
#include "tests/support/FakeHost.h"
#include "tests/support/TempLockDir.h"
#include "toolkit/FontRegistry.h"
#include "toolkit/GsvHeadlessView.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvPlatform.h"
#include "toolkit/GsvWindow.h"

namespace {

using editor_test::PanelRoot;

class PluginKeyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    fakehost::UseTempLockDir();
    plimb2::RunLoop::SetMainForTesting(&loop);
    Q52730Vst::SetModelFactoryForTesting(&FakeRemoteSynth::Create);
    effect = host.Load(&Q52730VstMain);
    ASSERT_NE(effect, nullptr);
    model = static_cast<FakeRemoteSynth*>(Plugin()->Model());
    host.Dispatch(effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
    host.Dispatch(effect, effMainsChanged, 0, 1);

    CBitmapRepository::Acquire();
    GsvSetPluginBundle(PLIMB2_BUNDLE_DIR);
    CFontRegistry::Acquire();
    CGsvMouse::Acquire();
    view.Attach(&window);
    CGsvMouse::GetInstance()->AddListener(&window);
    root = std::make_unique<PanelRoot>(Plugin(), model);
    ASSERT_TRUE(root->CreateRootLayer(&window));
    root->Show(false);
    root->AddKeyboard();
  }
  void TearDown() override {
    if (CGsvMouse::GetInstance()->GetCapture()) CGsvMouse::GetInstance()->ReleaseCapture();
    if (root) window.RemoveLayer(root.get(), false);
    root.reset();
    window.RemoveAllLayers(false);
    CGsvMouse::GetInstance()->RemoveListener(&window);
    view.Detach();
    CGsvMouse::Release();
    CFontRegistry::Release();
    CBitmapRepository::Release();
    GsvSetPluginBundle("");
    host.Close(effect);
    Q52730Vst::SetModelFactoryForTesting(nullptr);
    plimb2::RunLoop::SetMainForTesting(nullptr);
  }
  Q52730Vst* Plugin() { return static_cast<Q52730Vst*>(AudioEffect::FromAEffect(effect)); }
  // What the worker thread handed to the editor's monitor since the last call, shown by the root.
  int ShowMonitoredMidi(int expected) {
    CMidiFifo* monitor = Plugin()->GetEditorObject()->GetMonitorRing();
    int shown = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (shown < expected && std::chrono::steady_clock::now() < deadline) {
      CMidiEvent event;
      if (!monitor->Pop(event)) {
        std::this_thread::yield();
        continue;
      }
      root->ReceiveMIDI(event.status, event.data1, event.data2);
      ++shown;
    }
    return shown;
  }
  bool KeyLit(int note) {
    static const GsvControllerKeyboardData data = GsvMakeControllerKeyboardData();
    const CGsvKeyboardNote& n = data.notes[static_cast<size_t>(note - 21)];
    return (root->GetKeyboard()->SegmentState(n.firstSegment) & n.bits) != 0;
  }

  plimb2::ManualClock clock;
  plimb2::RunLoop loop{&clock};
  fakehost::FakeHost host;
  AEffect* effect = nullptr;
  FakeRemoteSynth* model = nullptr;
  CGsvWindow window;
  CGsvHeadlessView view{820, 600};
  std::unique_ptr<PanelRoot> root;
};

TEST_F(PluginKeyboard, AKeyPressedOnScreenSendsItsNoteToTheSynthesizerAndLightsWhenItComesBack) {
  model->mode = 2;
  model->globalChannel = 6;
  // Note 60 (middle C) in the upper rows of the keyboard: its run starts 299 pixels in.
  const int x = PanelRoot::kKeyboardX + 302, y = PanelRoot::kKeyboardY + 10;
  view.Press(CGsvHeadlessView::kLeftButton, x, y);
  ASSERT_TRUE(model->WaitForSent(1));
  ASSERT_EQ(ShowMonitoredMidi(1), 1);
  EXPECT_TRUE(KeyLit(60));

  view.Release(CGsvHeadlessView::kLeftButton, x, y);
  ASSERT_TRUE(model->WaitForSent(2));
  ASSERT_EQ(ShowMonitoredMidi(1), 1);
  EXPECT_FALSE(KeyLit(60));

  const std::vector<SentMessage> sent = model->Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].bytes, (std::vector<uint8_t>{0x96, 60, 64}));
  EXPECT_EQ(sent[1].bytes, (std::vector<uint8_t>{0x86, 60, 64}));
  for (const SentMessage& m : sent) EXPECT_EQ(m.source, 4);  // the editor's MIDI
}

TEST_F(PluginKeyboard, ThePanicsNoteOffsGoThroughThePluginsWorkerAndReleaseTheKeys) {
  root->ReceiveMIDI(0x90, 64, 100);
  root->SendPanic();
  ASSERT_TRUE(model->WaitForSent(128));
  ASSERT_EQ(ShowMonitoredMidi(128), 128);
  EXPECT_FALSE(KeyLit(64));
  const std::vector<SentMessage> sent = model->Sent();
  ASSERT_EQ(sent.size(), 128u);
  for (uint8_t n = 0; n < 128; ++n) EXPECT_EQ(sent[n].bytes, (std::vector<uint8_t>{0x80, n, 0}));
}

}  // namespace
