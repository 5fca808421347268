#include "platform/vst2/AudioEffect.h"

#include <cmath>
#include <cstring>

#include "platform/vst2/AEffEditor.h"

namespace {

// The record's entry points. No exception may cross into the host.
VstIntPtr DispatchEntry(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  AudioEffect* fx = AudioEffect::FromAEffect(e);
  if (!fx) return 0;
  try {
    return fx->dispatcher(opcode, index, value, ptr, opt);
  } catch (...) {
    return 0;
  }
}

void ProcessEntry(AEffect* e, float** in, float** out, VstInt32 frames) {
  if (AudioEffect* fx = AudioEffect::FromAEffect(e)) {
    try {
      fx->process(in, out, frames);
    } catch (...) {
    }
  }
}

void ProcessReplacingEntry(AEffect* e, float** in, float** out, VstInt32 frames) {
  if (AudioEffect* fx = AudioEffect::FromAEffect(e)) {
    try {
      fx->processReplacing(in, out, frames);
    } catch (...) {
    }
  }
}

void SetParameterEntry(AEffect* e, VstInt32 index, float value) {
  if (AudioEffect* fx = AudioEffect::FromAEffect(e)) {
    try {
      fx->setParameter(index, value);
    } catch (...) {
    }
  }
}

float GetParameterEntry(AEffect* e, VstInt32 index) {
  if (AudioEffect* fx = AudioEffect::FromAEffect(e)) {
    try {
      return fx->getParameter(index);
    } catch (...) {
    }
  }
  return 0.0f;
}

}  // namespace

AudioEffect::AudioEffect(audioMasterCallback master, VstInt32 numPrograms, VstInt32 numParams)
    : audioMaster(master) {
  std::memset(&cEffect, 0, sizeof cEffect);
  cEffect.magic = kEffectMagic;
  cEffect.dispatcher = DispatchEntry;
  cEffect.process = ProcessEntry;
  cEffect.setParameter = SetParameterEntry;
  cEffect.getParameter = GetParameterEntry;
  cEffect.processReplacing = ProcessReplacingEntry;
  cEffect.numPrograms = numPrograms;
  cEffect.numParams = numParams;
  cEffect.numInputs = 1;
  cEffect.numOutputs = 2;
  cEffect.ioRatio = 1.0f;
  cEffect.object = this;
  cEffect.uniqueID = Vst2FourCC('N', 'o', 'E', 'f');
  cEffect.version = 1;
}

AudioEffect::~AudioEffect() {
  AEffEditor* owned = editor;
  editor = nullptr;
  delete owned;
  cEffect.object = nullptr;
  cEffect.magic = 0;
}

AudioEffect* AudioEffect::FromAEffect(AEffect* effect) {
  if (!effect || effect->magic != kEffectMagic) return nullptr;
  return static_cast<AudioEffect*>(effect->object);
}

VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  switch (opcode) {
    case effOpen:
      open();
      return 0;
    case effClose:
      close();
      delete this;
      return 1;
    case effSetProgram:
      setProgram(static_cast<VstInt32>(value));
      return 0;
    case effGetProgram:
      return getProgram();
    case effSetProgramName:
      if (ptr) setProgramName(static_cast<char*>(ptr));
      return 0;
    case effGetProgramName:
      if (ptr) getProgramName(static_cast<char*>(ptr));
      return 0;
    case effGetParamLabel:
      if (ptr) getParameterLabel(index, static_cast<char*>(ptr));
      return 0;
    case effGetParamDisplay:
      if (ptr) getParameterDisplay(index, static_cast<char*>(ptr));
      return 0;
    case effGetParamName:
      if (ptr) getParameterName(index, static_cast<char*>(ptr));
      return 0;
    case effSetSampleRate:
      setSampleRate(opt);
      return 0;
    case effSetBlockSize:
      setBlockSize(static_cast<VstInt32>(value));
      return 0;
    case effMainsChanged:
      if (value)
        resume();
      else
        suspend();
      return 0;
    case effEditGetRect:
      if (!editor || !ptr) return 0;
      return editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
    case effEditOpen:
      return editor && editor->open(ptr) ? 1 : 0;
    case effEditClose:
      if (editor) editor->close();
      return 0;
    case effEditIdle:
      if (editor) editor->idle();
      return 0;
    case effIdentify:
      return Vst2FourCC('N', 'v', 'E', 'f');
    case effGetChunk:
      if (!ptr) return 0;
      return getChunk(static_cast<void**>(ptr), index != 0);
    case effSetChunk:
      return setChunk(ptr, static_cast<VstInt32>(value), index != 0);
    default:
      return 0;
  }
}

void AudioEffect::setSampleRate(float rate) {
  if (std::isfinite(rate) && rate > 0.0f) sampleRate = rate;
}

void AudioEffect::setBlockSize(VstInt32 size) {
  if (size > 0) blockSize = size;
}

void AudioEffect::process(float**, float**, VstInt32) {}
void AudioEffect::setParameter(VstInt32, float) {}
float AudioEffect::getParameter(VstInt32) { return 0.0f; }
void AudioEffect::getParameterLabel(VstInt32, char* label) { *label = 0; }
void AudioEffect::getParameterDisplay(VstInt32, char* text) { *text = 0; }
void AudioEffect::getParameterName(VstInt32, char* text) { *text = 0; }
void AudioEffect::setProgram(VstInt32 program) { curProgram = program; }
VstInt32 AudioEffect::getProgram() { return curProgram; }
void AudioEffect::setProgramName(char*) {}
void AudioEffect::getProgramName(char* name) { *name = 0; }
VstInt32 AudioEffect::getChunk(void**, bool) { return 0; }
VstInt32 AudioEffect::setChunk(void*, VstInt32, bool) { return 0; }

void AudioEffect::setEditor(AEffEditor* newEditor) {
  editor = newEditor;
  setFlag(effFlagsHasEditor, newEditor != nullptr);
}

void AudioEffect::setFlag(VstInt32 flag, bool state) {
  if (state)
    cEffect.flags |= flag;
  else
    cEffect.flags &= ~flag;
}

VstIntPtr AudioEffect::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  return audioMaster ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

VstInt32 AudioEffect::getMasterVersion() {
  VstInt32 version = static_cast<VstInt32>(callHost(audioMasterVersion));
  return version ? version : 1;
}

void AudioEffect::setParameterAutomated(VstInt32 index, float value) {
  setParameter(index, value);
  callHost(audioMasterAutomate, index, 0, nullptr, value);
}
