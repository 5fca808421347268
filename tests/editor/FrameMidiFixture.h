#pragma once
// A root layer in the test window with the keyboard and the two wheels, over a model that
// records the MIDI it sends and a plug-in object that records the editor's MIDI and automation.
#include <memory>

#include "tests/editor/EditorFakes.h"
#include "tests/editor/FrameMidiFakes.h"

namespace editor_test {

class FrameMidiFixture : public FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    midiModel.global = &sections.global;
    midiModel.favorites = &sections.favorites;
    midiModel.drums = &sections.drums;
    midiModel.arp = &sections.arp;
    midiModel.systemRtc = &sections.systemRtc;
    root = std::make_unique<PanelRoot>(&effect, &midiModel);
    ASSERT_TRUE(root->CreateRootLayer(&window));
    root->Show(false);
    root->AddKeyboard();
    root->AddWheels();
  }
  void TearDown() override {
    if (root) {
      window.RemoveLayer(root.get(), false);
      root.reset();
    }
    FrameFixture::TearDown();
  }
  // Whether the keyboard shows note (a MIDI note number) as held.
  bool KeyLit(int note) const {
    static const GsvControllerKeyboardData data = GsvMakeControllerKeyboardData();
    const CGsvKeyboardNote& n = data.notes[static_cast<size_t>(note - 21)];
    CGsvCtrlKeyboard* keyboard = root->GetKeyboard();
    bool lit = (keyboard->SegmentState(n.firstSegment) & n.bits) != 0;
    if (n.secondSegment >= 0) lit = lit && (keyboard->SegmentState(n.secondSegment) & n.bits) != 0;
    return lit;
  }

  MidiEffect effect;
  // A multi section for the tests that set one: it outlives the root layer, whose pages ask for it
  // as they go.
  ValueSection multi;
  MidiModel midiModel;
  std::unique_ptr<PanelRoot> root;
};

}  // namespace editor_test
