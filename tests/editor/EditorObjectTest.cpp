// The editor object: the idle source it chooses by the host, the monitored MIDI and the layers'
// ticks, and closing and opening its content again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/BackgroundLayer.h"
#include "editor/Q52730VstEditor.h"
#include "editor/XELayerBase.h"
#include "model/ProcessGlobals.h"
#include "platform/vst2/AudioEffectX.h"
#include "tests/editor/EditorFakes.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvKeyboard.h"

namespace {

using namespace editor_test;

const char* gHostProduct = nullptr;  // null: the host does not answer

VstIntPtr VSTCALLBACK Host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float) {
  if (opcode == audioMasterGetProductString && gHostProduct) {
    std::strcpy(static_cast<char*>(ptr), gHostProduct);
    return 1;
  }
  return opcode == audioMasterVersion ? 2400 : 0;
}

class Effect : public AudioEffectX {
 public:
  Effect() : AudioEffectX(&Host, 1, 0) {}
  bool getProductString(char* text) override {
    std::strcpy(text, "PLIMB2 Plug-In Editor");
    return true;
  }
  void processReplacing(float**, float**, VstInt32) override {}
};

class TickLayer : public XELayerBase {
 public:
  explicit TickLayer(std::vector<std::string>* journal, const char* name) : journal_(journal), name_(name) {}
  void Tick(uint32_t elapsed) override { journal_->push_back(name_ + " " + std::to_string(elapsed)); }

 private:
  std::vector<std::string>* journal_;
  std::string name_;
};

// The front panel's keyboard of a root layer: the one its builder made or, where the panel has
// none yet, one put in here (kept by injected, which must take it out before the root goes).
struct KeyboardAccess : BackgroundLayer {
  using BackgroundLayer::BackgroundLayer;
  static constexpr auto kKeyboard = &KeyboardAccess::keyboard_;
};

CGsvCtrlKeyboard* KeyboardOf(BackgroundLayer* root, std::unique_ptr<CGsvCtrlKeyboard>* injected) {
  if (CGsvCtrlKeyboard* keyboard = root->GetKeyboard()) return keyboard;
  static const GsvControllerKeyboardData data = GsvMakeControllerKeyboardData();
  CGsvKeyboardParams params = data.Params(131, 528, CBitmapRepository::GetInstance()->GetBitmap("ControllerKeyboard"));
  auto* keyboard = new CGsvCtrlKeyboard;
  EXPECT_TRUE(keyboard->Create(&params, 80177, 0));
  root->AddControl(keyboard, false);
  keyboard->Show(false);
  root->*KeyboardAccess::kKeyboard = keyboard;
  injected->reset(keyboard);
  return keyboard;
}

void TakeOut(BackgroundLayer* root, std::unique_ptr<CGsvCtrlKeyboard>* injected) {
  if (!*injected) return;
  root->RemoveControl(injected->get());
  root->*KeyboardAccess::kKeyboard = nullptr;
  injected->reset();
}

bool KeyLit(CGsvCtrlKeyboard* keyboard, int note) {
  static const GsvControllerKeyboardData data = GsvMakeControllerKeyboardData();
  const CGsvKeyboardNote& n = data.notes[static_cast<size_t>(note - 21)];
  return (keyboard->SegmentState(n.firstSegment) & n.bits) != 0;
}

class EditorObject : public FrameFixture {
 protected:
  void TearDown() override {
    gHostProduct = nullptr;
    FrameFixture::TearDown();
  }
};

TEST_F(EditorObject, TheTickComesFromTheHostOnlyUnderTheProductsOwnRtasHost) {
  struct Case {
    const char* host;
    bool ownTimer;
  } cases[] = {
      {"PLIMB2 Plug-In EditorRTAS", false},
      {"PLIMB2 Plug-In Editor RTAS", true},
      {"A PLIMB2 Plug-In EditorRTAS host", true},
      {"Some Host", true},
      {nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host ? c.host : "(no answer)");
    gHostProduct = c.host;
    Effect effect;
    auto* editor = new Q52730VstEditor(&effect, &model);
    EXPECT_EQ(GetEditorInstance(), editor);
    ASSERT_TRUE(editor->Init());
    EXPECT_EQ(effect.getEditor(), editor);
    EXPECT_EQ(GetProductName(), "PLIMB2 Plug-In Editor");
    EXPECT_EQ(editor->UsesOwnIdleTimer(), c.ownTimer);
    ERect* rect = nullptr;
    ASSERT_TRUE(editor->getRect(&rect));
    EXPECT_EQ(rect->right - rect->left, 820);
    EXPECT_EQ(rect->bottom - rect->top, 600);
    editor->Release();
    EXPECT_EQ(effect.getEditor(), nullptr);
    delete editor;
    EXPECT_EQ(GetEditorInstance(), nullptr);
  }
}

TEST_F(EditorObject, ATickHandsOnTheMonitoredMidiAndTicksEveryVisiblePageLayer) {
  Effect effect;
  auto editor = std::make_unique<Q52730VstEditor>(&effect, &model);
  ASSERT_TRUE(editor->Init());
  EXPECT_EQ(model.sinks.size(), 1u);
  ASSERT_TRUE(editor->WantsMouseTracking());
  BackgroundLayer* root = editor->GetRootLayer();
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->IsVisible());
  EXPECT_FALSE(root->NeedsRedraw());  // painted for the open's frame, not left to the first tick
  EXPECT_EQ(editor->GetParamListeners(), std::vector<CParamListener*>{root});
  // The root layer listens too (as do its pages and its browser data).
  EXPECT_EQ(std::count(model.sinks.begin(), model.sinks.end(), static_cast<Q52730::IRemoteSynthSink*>(root)), 1);

  std::vector<std::string> journal;
  auto* shown = new TickLayer(&journal, "shown");
  auto* hidden = new TickLayer(&journal, "hidden");
  ASSERT_TRUE(shown->Create(0, 0, 10, 10, editor.get()));
  ASSERT_TRUE(hidden->Create(0, 0, 10, 10, editor.get()));
  shown->Show(false);
  auto* plain = new CGsvWindowLayer;  // not a page layer: never ticked
  ASSERT_TRUE(plain->Create(0, 0, 10, 10, editor.get()));
  plain->Show(false);

  std::unique_ptr<CGsvCtrlKeyboard> injected;
  CGsvCtrlKeyboard* keyboard = KeyboardOf(root, &injected);
  for (uint8_t note : {60, 62, 64, 65}) EXPECT_TRUE(editor->PostMidiEvent(0x90, note, 100));
  Wait(20);
  editor->OnTimer();
  for (int note : {60, 62, 64, 65}) EXPECT_TRUE(KeyLit(keyboard, note)) << note;
  EXPECT_FALSE(KeyLit(keyboard, 61));
  EXPECT_FALSE(root->NeedsRedraw());  // the first tick painted it

  // The elapsed time is the time since the editor's previous tick, also for a layer shown since.
  Wait(16);
  hidden->Show(false);
  editor->OnTimer();
  EXPECT_EQ(journal, (std::vector<std::string>{"shown 20", "shown 16", "hidden 16"}));

  // Closing takes every layer down; the monitor ring stays, and opening again builds a new root.
  TakeOut(root, &injected);
  editor->Close();
  EXPECT_EQ(editor->GetRootLayer(), nullptr);
  EXPECT_EQ(editor->GetLayerCount(), 0);
  EXPECT_TRUE(editor->GetParamListeners().empty());
  EXPECT_EQ(model.sinks.size(), 1u);
  EXPECT_NE(editor->GetMonitorRing(), nullptr);
  EXPECT_TRUE(editor->PostMidiEvent(0x90, 67, 90));
  ASSERT_TRUE(editor->WantsMouseTracking());
  ASSERT_NE(editor->GetRootLayer(), nullptr);
  keyboard = KeyboardOf(editor->GetRootLayer(), &injected);
  editor->OnTimer();
  EXPECT_TRUE(KeyLit(keyboard, 67));
  EXPECT_FALSE(KeyLit(keyboard, 60));  // a new keyboard
  TakeOut(editor->GetRootLayer(), &injected);
  editor->Close();
  editor->Release();
  EXPECT_TRUE(model.sinks.empty());
  EXPECT_EQ(model.added, model.removed);
}

}  // namespace
