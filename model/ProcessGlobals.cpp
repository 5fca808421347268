/*
 * Holds the process's shared plug-in state: raw pointers that are stored but never deleted here, a
 * host flag, and a name string under a mutex. Release stores paired with acquire loads let a
 * reader see what was written before the pointer was set.
 */
#include "model/ProcessGlobals.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<AudioEffect*> gPlugin{nullptr};
std::atomic<Q52730VstEditor*> gEditor{nullptr};
std::atomic<bool> gCubase{false};

std::mutex& NameLock() {
  static std::mutex mutex;
  return mutex;
}

// Reach the string only with NameLock held; GetProductName returns a copy for that reason.
std::string& Name() {
  static std::string name;
  return name;
}

}  // namespace

void SetPluginInstance(AudioEffect* effect) { gPlugin.store(effect, std::memory_order_release); }
AudioEffect* GetPluginInstance() { return gPlugin.load(std::memory_order_acquire); }

void SetEditorInstance(Q52730VstEditor* editor) { gEditor.store(editor, std::memory_order_release); }
Q52730VstEditor* GetEditorInstance() { return gEditor.load(std::memory_order_acquire); }

void SetCubaseHost(bool cubase) { gCubase.store(cubase, std::memory_order_release); }
bool IsCubaseHost() { return gCubase.load(std::memory_order_acquire); }

void SetProductName(const std::string& name) {
  std::lock_guard<std::mutex> lock(NameLock());
  Name() = name;
}

std::string GetProductName() {
  std::lock_guard<std::mutex> lock(NameLock());
  return Name();
}

std::string GetApplicationTitle(bool standalone) {
  return standalone ? "PLIMB2 Editor" : "PLIMB2 Plug-In Editor";
}
