/*
 * Plays the host's side of VST 2 for tests and counts the process's threads. A plug-in calls the
 * static Callback, which passes the call to the active FakeHost; Answer logs it under the mutex
 * and replies, and tests read copies of the logs. In the other direction Load, Dispatch, SendMidi,
 * Process and Close call into the plug-in without holding that mutex, so it may call back from
 * within them.
 */
#include "tests/support/FakeHost.h"

#include <dirent.h>
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace fakehost {

namespace {
std::atomic<FakeHost*> gActive{nullptr};
}

// Remembers the host it displaces and the destructor puts that one back, so nested hosts must be
// destroyed in reverse order of construction.
FakeHost::FakeHost() { previous_ = gActive.exchange(this); }

FakeHost::~FakeHost() { gActive.store(previous_); }

// Static because the VST callback is a plain function pointer with no user data; with no host
// alive it answers 0.
VstIntPtr FakeHost::Callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                             float opt) {
  FakeHost* host = gActive.load();
  return host ? host->Answer(effect, opcode, index, value, ptr, opt) : 0;
}

VstIntPtr FakeHost::Answer(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                           float opt) {
  // Must stay ahead of the lock: the hook may enter the plug-in, which may call back on this
  // thread, and std::mutex cannot be locked twice by one thread.
  if (onCallback) onCallback(effect, opcode);
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back({effect != nullptr, opcode, index, value, opt, std::this_thread::get_id()});
  switch (opcode) {
    case audioMasterVersion:
      return version;
    case audioMasterGetProductString:
      if (!ptr) return 0;
      std::strncpy(static_cast<char*>(ptr), product.c_str(), kVstMaxProductStrLen - 1);
      // strncpy leaves out the terminator when the product name fills the whole count.
      static_cast<char*>(ptr)[kVstMaxProductStrLen - 1] = 0;
      return 1;
    case audioMasterGetVendorString:
      if (!ptr) return 0;
      std::strcpy(static_cast<char*>(ptr), "Fake Vendor");
      return 1;
    case audioMasterGetVendorVersion:
      return vendorVersion;
    case audioMasterProcessEvents: {
      auto* events = static_cast<VstEvents*>(ptr);
      if (!events) return 0;
      // Walked through a pointer because an event list may run past the array length its struct
      // declares.
      VstEvent** list = events->events;
      for (VstInt32 i = 0; i < events->numEvents; ++i) {
        if (!list[i] || list[i]->type != kVstMidiType) continue;
        auto* m = reinterpret_cast<VstMidiEvent*>(list[i]);
        // Copies the three message bytes, since the list belongs to the plug-in and need not
        // outlive this call.
        received_.push_back({m->deltaFrames, m->flags,
                             {static_cast<uint8_t>(m->midiData[0]), static_cast<uint8_t>(m->midiData[1]),
                              static_cast<uint8_t>(m->midiData[2])}});
      }
      return 1;
    }
    case audioMasterNeedIdle:
    case audioMasterWantMidi:
    case audioMasterUpdateDisplay:
      return 1;
    default:
      return 0;
  }
}

// The entry may call back before it returns, so this host must already be the active one.
AEffect* FakeHost::Load(EntryProc entry) { return entry ? entry(&FakeHost::Callback) : nullptr; }

VstIntPtr FakeHost::Dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                             float opt) {
  return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

void FakeHost::Close(AEffect*& effect) {
  if (!effect) return;
  effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
  effect = nullptr;
}

VstIntPtr FakeHost::SendMidi(AEffect* effect, const std::vector<MidiOut>& events) {
  // Sized up front and never grown, because the slots below point into it. Both buffers are freed
  // on return, so the plug-in must copy what it keeps.
  std::vector<VstMidiEvent> midi(events.size());
  std::vector<uint8_t> storage(sizeof(VstEvents) + sizeof(VstEvent*) * events.size());
  auto* list = reinterpret_cast<VstEvents*>(storage.data());
  list->numEvents = static_cast<VstInt32>(events.size());
  VstEvent** slots = list->events;
  for (size_t i = 0; i < events.size(); ++i) {
    VstMidiEvent& m = midi[i];
    m.type = kVstMidiType;
    m.byteSize = sizeof(VstMidiEvent);
    m.deltaFrames = events[i].deltaFrames;
    m.flags = events[i].flags;
    for (int b = 0; b < 3; ++b) m.midiData[b] = static_cast<char>(events[i].bytes[b]);
    slots[i] = reinterpret_cast<VstEvent*>(&m);
  }
  return effect->dispatcher(effect, effProcessEvents, 0, 0, list, 0.0f);
}

// The outputs start at fill, not silence, so a test can tell a plug-in that wrote zeros from one
// that wrote nothing. The input pointer is null: only for plug-ins that read no input.
std::vector<std::vector<float>> FakeHost::Process(AEffect* effect, int frames, float fill) {
  std::vector<std::vector<float>> out(2, std::vector<float>(static_cast<size_t>(frames), fill));
  float* channels[2] = {out[0].data(), out[1].data()};
  effect->processReplacing(effect, nullptr, channels, frames);
  return out;
}

std::vector<HostCall> FakeHost::Calls() {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

int FakeHost::CountOf(VstInt32 opcode) {
  std::lock_guard<std::mutex> lock(mutex_);
  int n = 0;
  for (const HostCall& c : calls_) n += c.opcode == opcode;
  return n;
}

int FakeHost::CountOn(VstInt32 opcode, std::thread::id thread) {
  std::lock_guard<std::mutex> lock(mutex_);
  int n = 0;
  for (const HostCall& c : calls_) n += c.opcode == opcode && c.thread == thread;
  return n;
}

std::vector<MidiOut> FakeHost::ReceivedMidi() {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

void FakeHost::ClearCalls() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.clear();
  received_.clear();
}

Library::Library(const std::string& path) {
  // Kept mapped after dlclose, as many hosts do: cairo's pixman keeps allocations made when it
  // is loaded for the life of the process, and would show as leaks once unmapped.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  // Read at once, as a later dl call can replace the message.
  if (!handle_) error_ = dlerror();
}

Library::~Library() {
  if (handle_) dlclose(handle_);
}

// Null when the library is not open or lacks the symbol; Load turns that into a null effect.
EntryProc Library::Entry(const char* name) const {
  return handle_ ? reinterpret_cast<EntryProc>(dlsym(handle_, name)) : nullptr;
}

// Each entry of the task folder but "." and ".." is one thread; the result is 0 if the folder
// cannot be opened.
int ThreadCount() {
  int n = 0;
  if (DIR* dir = opendir("/proc/self/task")) {
    while (dirent* e = readdir(dir))
      if (e->d_name[0] != '.') ++n;
    closedir(dir);
  }
  return n;
}

int SettledThreadCount(int expected) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  int n = ThreadCount();
  while (n != expected && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    n = ThreadCount();
  }
  // On a timeout this is the last count seen, so the caller must still compare it with expected.
  return n;
}

int BaselineThreadCount() {
  pid_t tid = 0;
  std::thread([&tid] { tid = gettid(); }).join();
  // The joined thread can stay listed for a moment: counted, it would make the baseline one high.
  const std::string task = "/proc/self/task/" + std::to_string(tid);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // access succeeds as long as the thread's folder exists; the deadline keeps a lingering entry
  // from hanging the test.
  while (access(task.c_str(), F_OK) == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return ThreadCount();
}

}  // namespace fakehost
