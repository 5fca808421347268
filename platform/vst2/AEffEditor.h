#pragma once
// Base of a VST 2 plug-in editor: the host's view of the editor window.
#include "platform/vst2/Vst2Abi.h"

class AudioEffect;

class AEffEditor {
 public:
  explicit AEffEditor(AudioEffect* effect) : effect(effect) {}
  virtual ~AEffEditor() = default;
  AEffEditor(const AEffEditor&) = delete;
  AEffEditor& operator=(const AEffEditor&) = delete;

  virtual AudioEffect* getEffect() { return effect; }
  // Hands out the editor's rectangle; false when there is none.
  virtual bool getRect(ERect** rect) {
    *rect = nullptr;
    return false;
  }
  // ptr: the parent window (on X11 its window id).
  virtual bool open(void* ptr) {
    systemWindow = ptr;
    return false;
  }
  virtual void close() { systemWindow = nullptr; }
  virtual bool isOpen() { return systemWindow != nullptr; }
  virtual void idle() {}
  virtual bool onKeyDown(VstKeyCode&) { return false; }
  virtual bool onKeyUp(VstKeyCode&) { return false; }
  virtual bool onWheel(float) { return false; }
  virtual bool setKnobMode(VstInt32) { return false; }

 protected:
  AudioEffect* effect;
  void* systemWindow = nullptr;
};
