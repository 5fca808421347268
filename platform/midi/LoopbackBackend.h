#pragma once
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "platform/base/XEvent.h"
#include "platform/base/XThread.h"
#include "platform/midi/MidiBackend.h"

namespace plimb2::midi {

// An in-process MIDI system for tests: devices are added by the test, what the editor sends
// reaches the device's handler, and what a device emits arrives on the backend's own input
// thread, as it would from a real system.
class LoopbackBackend final : public IMidiBackend, private IXThreadProc {
 public:
  enum class SysExCompletion { kImmediate, kNever, kFail };

  // Receives the editor's sends, on the sending thread.
  class IDeviceHandler {
   public:
    virtual ~IDeviceHandler() = default;
    virtual void OnReceive(uint32_t destination, const uint8_t* bytes, size_t length, bool sysex) = 0;
  };

  struct DeviceSpec {
    std::string device;
    std::string manufacturer;
    std::string model;
    std::string source;       // empty: no source
    std::string destination;  // empty: no destination
    bool hardware = false;    // as EndpointInfo::hardware
  };
  struct DeviceRefs {
    uint32_t id = 0;
    uint32_t source = 0;
    uint32_t destination = 0;
  };

  LoopbackBackend();
  ~LoopbackBackend() override;

  // Devices appear in the order they were added; refs are never reused.
  DeviceRefs AddDevice(const DeviceSpec& spec, IDeviceHandler* handler = nullptr);
  void RemoveDevice(uint32_t id);
  void SetSysExCompletion(uint32_t destination, SysExCompletion completion);
  // While set, Sources and Destinations throw BackendError.
  void SetEnumerationFails(bool fails);
  // Queues one packet list from a source; the input thread delivers it to every input open on it.
  void Emit(uint32_t source, const std::vector<std::vector<uint8_t>>& packets);
  // Waits until every emitted list has been delivered; false after timeoutMs.
  bool Flush(uint32_t timeoutMs = 10000);
  size_t OpenInputs();

  std::vector<EndpointInfo> Sources() override;
  std::vector<EndpointInfo> Destinations() override;
  std::unique_ptr<IOutputConnection> OpenOutput(uint32_t ref, const std::string& client,
                                                const std::string& port) override;
  std::unique_ptr<IInputConnection> OpenInput(uint32_t ref, const std::string& client, const std::string& port,
                                              IPacketSink* sink) override;

 private:
  class Output;
  class Input;
  struct Device {
    DeviceSpec spec;
    DeviceRefs refs;
    IDeviceHandler* handler;
    SysExCompletion completion = SysExCompletion::kImmediate;
  };
  struct Emitted {
    uint32_t source;
    std::vector<std::vector<uint8_t>> packets;
  };

  void* ThreadProc() override;
  bool Deliver(uint32_t destination, const uint8_t* bytes, size_t length, bool sysex, uint32_t timeoutMs);
  // A send that never completes would wait: busy, and the device is not handed the bytes.
  IOutputConnection::TrySend TryDeliver(uint32_t destination, const uint8_t* bytes, size_t length);
  void Unregister(Input* input);

  std::mutex mutex_;
  std::condition_variable idle_;
  std::vector<Device> devices_;
  uint32_t nextRef_ = 1;
  bool enumerationFails_ = false;
  std::deque<Emitted> queue_;
  bool delivering_ = false;
  bool running_ = true;

  std::recursive_mutex deliveryMutex_;  // held while sinks run
  std::multimap<uint32_t, Input*> inputs_;

  CXEvent wake_;
  CXThread thread_;
};

}  // namespace plimb2::midi
