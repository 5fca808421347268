#pragma once
// The VST 2.x extensions: events, names, capabilities, pins and more host services.
#include "platform/vst2/AudioEffect.h"

class AudioEffectX : public AudioEffect {
 public:
  AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);

  VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override;

  virtual VstInt32 processEvents(VstEvents* events);
  virtual bool canParameterBeAutomated(VstInt32 index);
  virtual bool string2parameter(VstInt32 index, char* text);
  virtual bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text);
  virtual bool getInputProperties(VstInt32 index, VstPinProperties* properties);
  virtual bool getOutputProperties(VstInt32 index, VstPinProperties* properties);
  virtual VstPlugCategory getPlugCategory();
  virtual bool setBypass(bool onOff);
  virtual bool getEffectName(char* name);
  virtual bool getVendorString(char* text);
  virtual bool getProductString(char* text);
  virtual VstInt32 getVendorVersion();
  virtual VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt);
  // 1 yes, -1 no, 0 do not know.
  virtual VstInt32 canDo(char* text);
  virtual VstInt32 getGetTailSize();
  // effIdle: the host lends its GUI thread; answer 1 to keep being called.
  virtual VstInt32 fxIdle();
  virtual bool keysRequired();
  virtual VstInt32 startProcess();
  virtual VstInt32 stopProcess();
  virtual bool setProcessPrecision(VstInt32 precision);
  virtual VstInt32 getNumMidiInputChannels();
  virtual VstInt32 getNumMidiOutputChannels();

  // Declarations to the host.
  void isSynth(bool state = true) { setFlag(effFlagsIsSynth, state); }
  void noTail(bool state = true) { setFlag(effFlagsNoSoundInStop, state); }

  // Host services.
  void wantEvents(VstInt32 filter = 1);
  bool sendVstEventsToHost(VstEvents* events);
  // text: at least kVstMaxProductStrLen bytes; false when the host gives no answer.
  bool getHostProductString(char* text);
  bool getHostVendorString(char* text);
  VstInt32 getHostVendorVersion();
  VstInt32 canHostDo(char* text);
  bool updateDisplay();
  bool needIdle();
  bool ioChanged();
  bool sizeWindow(VstInt32 width, VstInt32 height);
  bool beginEdit(VstInt32 index);
  bool endEdit(VstInt32 index);

 private:
  bool getHostString(VstInt32 opcode, char* text, int size);
};
