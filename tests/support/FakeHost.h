#pragma once
// A VST 2 host for tests: answers the host callback (product string, vendor version and version
// configurable), records every call, and drives a plug-in through its dispatcher.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/vst2/Vst2Abi.h"

namespace fakehost {

using EntryProc = AEffect* (*)(audioMasterCallback);

struct HostCall {
  bool withEffect = false;  // the callback got a non-null AEffect
  VstInt32 opcode = 0;
  VstInt32 index = 0;
  VstIntPtr value = 0;
  float opt = 0.0f;
  std::thread::id thread;  // the thread the plug-in called back on
};

struct MidiOut {
  VstInt32 deltaFrames;
  VstInt32 flags;
  uint8_t bytes[3];
};

class FakeHost {
 public:
  // One host answers the callback at a time: the most recently constructed one.
  FakeHost();
  ~FakeHost();
  FakeHost(const FakeHost&) = delete;
  FakeHost& operator=(const FakeHost&) = delete;

  std::string product = "Fake Host";
  VstInt32 vendorVersion = 1;
  VstInt32 version = 2400;
  // Runs first in every callback, without the host's own lock (it may call the plug-in).
  std::function<void(AEffect* effect, VstInt32 opcode)> onCallback;

  AEffect* Load(EntryProc entry);
  VstIntPtr Dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                     void* ptr = nullptr, float opt = 0.0f);
  // effClose; the plug-in deletes itself and effect becomes null.
  void Close(AEffect*& effect);
  // Sends short messages with their sample offsets through effProcessEvents.
  VstIntPtr SendMidi(AEffect* effect, const std::vector<MidiOut>& events);
  // One processReplacing block of frames into two channels; returns them.
  std::vector<std::vector<float>> Process(AEffect* effect, int frames, float fill = 1.0f);

  std::vector<HostCall> Calls();
  int CountOf(VstInt32 opcode);
  // The calls of that opcode made on thread.
  int CountOn(VstInt32 opcode, std::thread::id thread);
  std::vector<MidiOut> ReceivedMidi();
  void ClearCalls();

  static VstIntPtr Callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                            float opt);

 private:
  VstIntPtr Answer(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

  std::mutex mutex_;
  std::vector<HostCall> calls_;
  std::vector<MidiOut> received_;
  FakeHost* previous_ = nullptr;
};

// A plug-in bundle's .so opened with dlopen.
class Library {
 public:
  explicit Library(const std::string& path);
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  bool IsOpen() const { return handle_ != nullptr; }
  const std::string& Error() const { return error_; }
  EntryProc Entry(const char* name = "VSTPluginMain") const;

 private:
  void* handle_ = nullptr;
  std::string error_;
};

// Threads of this process right now.
int ThreadCount();
// The same, after one thread has been started and joined, so that helper threads a runtime
// starts with the first thread of the process (ThreadSanitizer's) are already counted.
int BaselineThreadCount();
// Threads of this process once the count reaches expected, or after two seconds: a joined
// thread can stay listed in /proc for a moment after pthread_join returns.
int SettledThreadCount(int expected);

}  // namespace fakehost
