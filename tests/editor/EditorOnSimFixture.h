#pragma once
// The real editor object over the model on the simulated instrument, in a headless view with the
// generated skin. Derived fixtures connect the model in their SetUp (after AcquireSkin), then
// MakeEditor and AttachView.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "editor/BackgroundLayer.h"
#include "editor/Q52730VstEditor.h"
#include "platform/vst2/AudioEffectX.h"
#include "tests/synth/SynthFixture.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/FontRegistry.h"
#include "toolkit/GsvHeadlessView.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvPlatform.h"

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

}  // namespace editortest
