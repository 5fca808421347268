// The wheels against the simulated instrument: what a gesture on the front panel's wheels puts on
// the wire through the real model.
#include <gtest/gtest.h>
#include <X11/X.h>

#include <memory>
#include <vector>

#include "tests/editor/FrameMidiFakes.h"
#include "tests/synth/SynthFixture.h"
#include "toolkit/FontRegistry.h"
#include "toolkit/GsvHeadlessView.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvPlatform.h"
#include "toolkit/GsvWindow.h"

namespace {

using editor_test::PanelRoot;
using synthtest::Bytes;

class SynthWheels : public synthtest::SynthFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Model().Connect(false, true));
    CBitmapRepository::Acquire();
    GsvSetPluginBundle(PLIMB2_BUNDLE_DIR);
    CFontRegistry::Acquire();
    CGsvMouse::Acquire();
    view.Attach(&window);
    CGsvMouse::GetInstance()->AddListener(&window);
    root = std::make_unique<PanelRoot>(&effect, &Model());
    ASSERT_TRUE(root->CreateRootLayer(&window));
    root->Show(false);
    root->AddWheels();
    sim.ClearTranscript();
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
  }
  // The short messages the instrument received from the editor, once n have arrived.
  std::vector<Bytes> ShortMessages(size_t n) {
    std::vector<Bytes> out;
    synthtest::Eventually([&] {
      out.clear();
      for (const Bytes& m : synthtest::FromEditor(sim))
        if (!m.empty() && m[0] < 0xF0) out.push_back(m);
      return out.size() >= n;
    });
    return out;
  }

  editor_test::MidiEffect effect;
  CGsvWindow window;
  CGsvHeadlessView view{820, 600};
  std::unique_ptr<PanelRoot> root;
};

TEST_F(SynthWheels, ThePitchWheelDraggedUpAndLetGoEndsOnTheCentreBend) {
  const uint8_t channel = static_cast<uint8_t>(root->GetCurrentMidiChannel());
  const CGsvRect r = root->GetWheel(0)->GetRect();
  const int x = r.left + 5, y = r.top + 30;
  view.Press(Button1, x, y);
  view.Move(x, y - 10, Button1Mask);  // 10 pixels up: 740
  view.Release(Button1, x, y - 10);   // springs back to 640
  EXPECT_EQ(root->GetWheel(0)->GetValue(), 640);
  const std::vector<Bytes> sent = ShortMessages(2);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0][0], 0xE0 | channel);
  EXPECT_GT(sent[0][1] | sent[0][2] << 7, 8192);
  EXPECT_EQ(sent[1], (Bytes{static_cast<uint8_t>(0xE0 | channel), 0x00, 0x40}));  // 8192: no bend left
}

TEST_F(SynthWheels, TheModulationWheelsCentreAndEndsReachTheInstrumentAsTrueControllerValues) {
  const uint8_t cc = static_cast<uint8_t>(0xB0 | root->GetCurrentMidiChannel());
  for (int v : {640, 1270, 0}) root->OnWheelChanged(root->GetWheel(1), v);
  EXPECT_EQ(ShortMessages(3), (std::vector<Bytes>{{cc, 1, 0}, {cc, 1, 127}, {cc, 2, 127}}));
}

}  // namespace
