// The bundle's exports: the entry hosts look up, and the older name some hosts still use.
#include "plugin/Q52730Vst.h"

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback audioMaster) {
  return Q52730VstMain(audioMaster);
}

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMainAlias(audioMasterCallback audioMaster)
    __asm__("main");

AEffect* VSTPluginMainAlias(audioMasterCallback audioMaster) { return Q52730VstMain(audioMaster); }
