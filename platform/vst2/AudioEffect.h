#pragma once
// Base of a VST 2 plug-in object: owns the AEffect record the host sees, turns the host's
// dispatcher calls into virtual calls, and offers the host callback.
#include "platform/vst2/Vst2Abi.h"

class AEffEditor;

// A four-character code as the interface stores it: 'PMB2' = 0x504D4232.
constexpr VstInt32 Vst2FourCC(char a, char b, char c, char d) {
  return static_cast<VstInt32>((static_cast<unsigned>(static_cast<unsigned char>(a)) << 24) |
                               (static_cast<unsigned>(static_cast<unsigned char>(b)) << 16) |
                               (static_cast<unsigned>(static_cast<unsigned char>(c)) << 8) |
                               static_cast<unsigned>(static_cast<unsigned char>(d)));
}

class AudioEffect {
 public:
  AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
  // Deletes the editor that is still registered with setEditor.
  virtual ~AudioEffect();
  AudioEffect(const AudioEffect&) = delete;
  AudioEffect& operator=(const AudioEffect&) = delete;

  // The object behind a record made by this class (null for a foreign or null record).
  static AudioEffect* FromAEffect(AEffect* effect);

  virtual VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

  virtual void open() {}
  virtual void close() {}
  virtual void suspend() {}
  virtual void resume() {}
  // Rates that are not positive finite numbers are ignored.
  virtual void setSampleRate(float rate);
  virtual void setBlockSize(VstInt32 size);

  // The accumulating process of older hosts.
  virtual void process(float** inputs, float** outputs, VstInt32 sampleFrames);
  virtual void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) = 0;

  virtual void setParameter(VstInt32 index, float value);
  virtual float getParameter(VstInt32 index);
  virtual void getParameterLabel(VstInt32 index, char* label);
  virtual void getParameterDisplay(VstInt32 index, char* text);
  virtual void getParameterName(VstInt32 index, char* text);

  virtual void setProgram(VstInt32 program);
  virtual VstInt32 getProgram();
  virtual void setProgramName(char* name);
  virtual void getProgramName(char* name);

  virtual VstInt32 getChunk(void** data, bool isPreset);
  virtual VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset);

  // Declarations to the host.
  void setUniqueID(VstInt32 id) { cEffect.uniqueID = id; }
  void setNumInputs(VstInt32 inputs) { cEffect.numInputs = inputs; }
  void setNumOutputs(VstInt32 outputs) { cEffect.numOutputs = outputs; }
  void setInitialDelay(VstInt32 delay) { cEffect.initialDelay = delay; }
  void canProcessReplacing(bool state = true) { setFlag(effFlagsCanReplacing, state); }
  void canMono(bool state = true) { setFlag(effFlagsCanMono, state); }
  void programsAreChunks(bool state = true) { setFlag(effFlagsProgramChunks, state); }
  // Registers (or with null, detaches without deleting) the editor; sets the has-editor flag.
  void setEditor(AEffEditor* newEditor);
  AEffEditor* getEditor() const { return editor; }

  AEffect* getAeffect() { return &cEffect; }
  float getSampleRate() const { return sampleRate; }
  VstInt32 getBlockSize() const { return blockSize; }
  VstInt32 getNumPrograms() const { return cEffect.numPrograms; }
  VstInt32 getNumParams() const { return cEffect.numParams; }

  // Host services. Every call to the host goes through callHost; a plug-in that serves host
  // calls on a thread of its own overrides it to make the call on the right thread.
  virtual VstIntPtr callHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                             float opt = 0.0f);
  VstInt32 getMasterVersion();
  void setParameterAutomated(VstInt32 index, float value);

 protected:
  void setFlag(VstInt32 flag, bool state);

  audioMasterCallback audioMaster;
  AEffEditor* editor = nullptr;
  float sampleRate = 44100.0f;
  VstInt32 blockSize = 1024;
  VstInt32 curProgram = 0;
  AEffect cEffect;
};
