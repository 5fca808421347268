#pragma once
// The real editor object over the model on the simulated instrument, in a headless view with the
// generated skin. EditorOnSimulator gives the pieces (AcquireSkin, MakeEditor, AttachView);
// ConnectedEditorOnSimulator puts them together as most editor and page tests start: connected,
// synchronised, opened and settled.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "controls/CTabControl.h"
#include "editor/BackgroundLayer.h"
#include "editor/CTabPageLayer.h"
#include "editor/Q52730VstEditor.h"
#include "platform/vst2/AudioEffectX.h"
#include "tests/synth/SynthFixture.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/FontRegistry.h"
#include "toolkit/GsvHeadlessView.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvPlatform.h"
#include "toolkit/LayoutTable.h"

namespace editortest {

class EditorOnSimulator : public synthtest::SynthFixture {
 protected:
  class Effect : public AudioEffectX {
   public:
    Effect() : AudioEffectX(&Host, 1, 0) {}
    bool getProductString(char* text) override {
      std::strcpy(text, "PLIMB2 Plug-In Editor");
      return true;
    }
    void processReplacing(float**, float**, VstInt32) override {}

   private:
    static VstIntPtr VSTCALLBACK Host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
      return opcode == audioMasterVersion ? 2400 : 0;
    }
  };

  // The skin's images and fonts and the shared mouse, released by TearDown.
  void AcquireSkin() {
    CBitmapRepository::Acquire();
    GsvSetPluginBundle(PLIMB2_BUNDLE_DIR);
    CFontRegistry::Acquire();
    CGsvMouse::Acquire();
  }
  void MakeEditor() {
    editor = std::make_unique<Q52730VstEditor>(&effect, &Model());
    ASSERT_TRUE(editor->Init());
  }
  // Opens the editor's content in the headless view; nothing is refreshed by hand.
  BackgroundLayer* AttachView() {
    view.Attach(editor.get());
    CGsvMouse::GetInstance()->AddListener(editor.get());
    EXPECT_TRUE(editor->WantsMouseTracking());
    return editor->GetRootLayer();
  }
  void CloseEditor() {
    CGsvMouse::GetInstance()->RemoveListener(editor.get());
    editor->Close();
    view.Detach();
  }
  void TearDown() override {
    if (editor) {
      editor->KillKeyFocus(nullptr);
      if (CGsvMouse::GetInstance()->GetCapture()) CGsvMouse::GetInstance()->ReleaseCapture();
      CGsvMouse::GetInstance()->RemoveListener(editor.get());
      view.Detach();
      editor->Close();
      editor->Release();
      editor.reset();
    }
    CGsvMouse::Release();
    CFontRegistry::Release();
    CBitmapRepository::Release();
    GsvSetPluginBundle("");
  }

  Effect effect;
  std::unique_ptr<Q52730VstEditor> editor;
  CGsvHeadlessView view{820, 600};
};

// How a test's editor starts; the defaults are the usual start.
struct EditorStart {
  bool layouts = true;        // the page-layout table held for the test, as the plug-in holds it
  int32_t connectsIn = -1;    // the mode the connect must leave (GetMode), -1 any
  int32_t mode = -1;          // the mode set after the connect, -1 the connect's
  bool makeEditor = true;     // false: the test makes the editor itself
  bool attach = true;         // false: the test attaches the view itself
  int settle = 1;             // settle rounds after attaching; 0: the test sees the open untouched
};

// The editor opened over the model connected to and synchronised from the simulated instrument.
// A fixture with another start passes its EditorStart to OpenOnSimulator from its SetUp (wrapped
// in ASSERT_NO_FATAL_FAILURE); what the instrument must hold goes into sim before it.
class ConnectedEditorOnSimulator : public EditorOnSimulator {
 protected:
  // The longest wait for the instrument's answers in one settle round; the link's own silence
  // watch gives up after 10 s, so an instrument still busy after this is stuck.
  static constexpr uint32_t kSettleLimitMs = 15000;

  void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenOnSimulator(EditorStart{})); }

  void OpenOnSimulator(const EditorStart& start) {
    if (start.layouts) {
      ASSERT_TRUE(CLayoutTable::Acquire());
      layoutsHeld_ = true;
    }
    AcquireSkin();
    ASSERT_TRUE(Model().Connect(false, true));
    if (start.connectsIn >= 0) ASSERT_EQ(Model().GetMode(), start.connectsIn);
    if (start.mode >= 0) ASSERT_EQ(Model().SetMode(start.mode), start.mode);
    BeforeEditor();
    if (start.makeEditor) {
      MakeEditor();
      if (start.attach) {
        root = AttachView();
        ASSERT_NE(root, nullptr);
        if (start.settle > 0) ASSERT_TRUE(Settle(start.settle)) << "the instrument was still answering";
      }
    }
  }
  // Between the connect and the editor: what the editor must find when it opens.
  virtual void BeforeEditor() {}

  void TearDown() override {
    EditorOnSimulator::TearDown();
    if (layoutsHeld_) CLayoutTable::Release();
    layoutsHeld_ = false;
  }

  // What the loop has to run now, then one editor tick.
  void Tick() {
    loop.RunUntilIdle();
    if (editor) editor->OnTimer();
  }
  // Rounds of: what the loop has to run, the instrument's answers to everything it was sent
  // (waited for up to limitMs), what they bring, then one editor tick. False when the instrument
  // still had answers to send after limitMs in a round.
  bool Settle(int rounds = 1, uint32_t limitMs = kSettleLimitMs) {
    bool idle = true;
    for (int i = 0; i < rounds; ++i) {
      loop.RunUntilIdle();
      idle = sim.WaitIdle(limitMs) && idle;
      loop.RunUntilIdle();
      if (editor) editor->OnTimer();
    }
    return idle;
  }
  // The page of the root layer's modal strip (a selector or dialog that is open), or null.
  CTabPageLayer* ModalPage() const {
    CTabControl* strip = root ? root->GetModalTab() : nullptr;
    return strip && strip->GetPageCount() == 1 ? dynamic_cast<CTabPageLayer*>(strip->GetPage(0)->GetPageLayer())
                                               : nullptr;
  }
  // The System Exclusive messages the editor sent since the transcript was cleared.
  std::vector<synthtest::Bytes> SysExSent() {
    std::vector<synthtest::Bytes> out;
    for (const synthtest::Bytes& m : synthtest::FromEditor(sim))
      if (!m.empty() && m[0] == 0xF0) out.push_back(m);
    return out;
  }

  BackgroundLayer* root = nullptr;

 private:
  bool layoutsHeld_ = false;
};

}  // namespace editortest
