#pragma once
// Process-wide values of the plug-in: the plug-in and editor objects, the host flag and the
// product name. Set on the main thread, read from any thread.
#include <string>

class AudioEffect;
class Q52730VstEditor;

void SetPluginInstance(AudioEffect* effect);
AudioEffect* GetPluginInstance();

void SetEditorInstance(Q52730VstEditor* editor);
Q52730VstEditor* GetEditorInstance();

// True when the host's product string is exactly "Cubase VST".
void SetCubaseHost(bool cubase);
bool IsCubaseHost();

// The plug-in's product string, used as the title of message boxes; empty until set.
void SetProductName(const std::string& name);
std::string GetProductName();

// "PLIMB2 Editor" for the standalone host, else "PLIMB2 Plug-In Editor".
std::string GetApplicationTitle(bool standalone);
