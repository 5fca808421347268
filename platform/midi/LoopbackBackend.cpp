/*
 * Simulates MIDI devices in memory. Sends run the device's handler on the caller's thread, while
 * emitted packets are queued and reach the open inputs' sinks on a worker thread. Two locks divide
 * the state: mutex_ covers the devices and the queue, deliveryMutex_ covers the open inputs and is
 * held while sinks run. A sink that sends takes mutex_ with deliveryMutex_ already held, so code
 * here must never take them the other way round.
 */
#include "platform/midi/LoopbackBackend.h"

#include <algorithm>
#include <chrono>

namespace plimb2::midi {

// Holds the ref and not the device, so each send looks the device up again and fails once it has
// been removed. The backend must outlive the connection.
class LoopbackBackend::Output final : public IOutputConnection {
 public:
  Output(LoopbackBackend& owner, uint32_t ref) : owner_(owner), ref_(ref) {}
  bool SendShort(const uint8_t* bytes, size_t length) override {
    return owner_.Deliver(ref_, bytes, length, false, 0);
  }
  bool SendSysEx(const uint8_t* data, size_t length, uint32_t timeoutMs) override {
    return owner_.Deliver(ref_, data, length, true, timeoutMs);
  }
  TrySend TrySendSysEx(const uint8_t* data, size_t length) override {
    return owner_.TryDeliver(ref_, data, length);
  }

 private:
  LoopbackBackend& owner_;
  uint32_t ref_;
};

class LoopbackBackend::Input final : public IInputConnection {
 public:
  Input(LoopbackBackend& owner, IPacketSink* sink) : owner_(owner), sink_(sink) {}
  // Waits for deliveryMutex_, so a close from another thread returns only after a running delivery
  // has ended. From inside a sink the recursive lock lets it straight through.
  ~Input() override { owner_.Unregister(this); }
  IPacketSink* sink() const { return sink_; }

 private:
  LoopbackBackend& owner_;
  IPacketSink* sink_;
};

LoopbackBackend::LoopbackBackend() {
  wake_.Init();
  thread_.Start(this);
}

LoopbackBackend::~LoopbackBackend() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
  }
  // Gets the worker out of its unlimited wait so that it sees running_ is false.
  wake_.Signal();
  thread_.Stop();
}

LoopbackBackend::DeviceRefs LoopbackBackend::AddDevice(const DeviceSpec& spec, IDeviceHandler* handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  Device d{spec, {}, handler};
  // All refs come from one counter, so none is shared between devices or directions. With the
  // counter at 5, a device with both endpoints gets 5, 6 and 7; without a source its destination
  // gets 6.
  d.refs.id = nextRef_++;
  if (!spec.source.empty()) d.refs.source = nextRef_++;
  if (!spec.destination.empty()) d.refs.destination = nextRef_++;
  devices_.push_back(d);
  return d.refs;
}

void LoopbackBackend::RemoveDevice(uint32_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::erase_if(devices_, [id](const Device& d) { return d.refs.id == id; });
}

void LoopbackBackend::SetSysExCompletion(uint32_t destination, SysExCompletion completion) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& d : devices_) {
    if (d.refs.destination == destination) d.completion = completion;
  }
}

void LoopbackBackend::SetEnumerationFails(bool fails) {
  std::lock_guard<std::mutex> lock(mutex_);
  enumerationFails_ = fails;
}

std::vector<EndpointInfo> LoopbackBackend::Sources() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (enumerationFails_) throw BackendError(-5, "loopback enumeration failed");
  std::vector<EndpointInfo> out;
  for (const auto& d : devices_) {
    if (d.refs.source) out.push_back({d.refs.source, d.spec.device, d.spec.source, d.spec.manufacturer, d.spec.model, d.spec.hardware});
  }
  return out;
}

std::vector<EndpointInfo> LoopbackBackend::Destinations() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (enumerationFails_) throw BackendError(-5, "loopback enumeration failed");
  std::vector<EndpointInfo> out;
  for (const auto& d : devices_) {
    if (d.refs.destination) {
      out.push_back({d.refs.destination, d.spec.device, d.spec.destination, d.spec.manufacturer, d.spec.model,
                     d.spec.hardware});
    }
  }
  return out;
}

std::unique_ptr<IOutputConnection> LoopbackBackend::OpenOutput(uint32_t ref, const std::string&, const std::string&) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& d : devices_) {
    // A device without a destination holds ref 0 there, so asking for 0 must not match it.
    if (ref != 0 && d.refs.destination == ref) return std::make_unique<Output>(*this, ref);
  }
  return nullptr;
}

std::unique_ptr<IInputConnection> LoopbackBackend::OpenInput(uint32_t ref, const std::string&, const std::string&,
                                                             IPacketSink* sink) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    bool found = false;
    for (const auto& d : devices_) found = found || (ref != 0 && d.refs.source == ref);
    if (!found) return nullptr;
  }
  auto input = std::make_unique<Input>(*this, sink);
  // mutex_ was released before this point. Holding both here could deadlock with the worker, whose
  // sinks may send and so take mutex_ under deliveryMutex_.
  std::lock_guard<std::recursive_mutex> lock(deliveryMutex_);
  inputs_.emplace(ref, input.get());
  return input;
}

size_t LoopbackBackend::OpenInputs() {
  std::lock_guard<std::recursive_mutex> lock(deliveryMutex_);
  return inputs_.size();
}

void LoopbackBackend::Unregister(Input* input) {
  std::lock_guard<std::recursive_mutex> lock(deliveryMutex_);
  std::erase_if(inputs_, [input](const auto& e) { return e.second == input; });
}

IOutputConnection::TrySend LoopbackBackend::TryDeliver(uint32_t destination, const uint8_t* bytes, size_t length) {
  IDeviceHandler* handler = nullptr;
  SysExCompletion completion = SysExCompletion::kImmediate;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = std::find_if(devices_.begin(), devices_.end(),
                           [destination](const Device& d) { return d.refs.destination == destination; });
    if (it == devices_.end()) return IOutputConnection::TrySend::kFailed;
    handler = it->handler;
    completion = it->completion;
  }
  // Busy is reported without the handler seeing the data, unlike Deliver, which passes the data on
  // first and then waits.
  if (completion == SysExCompletion::kNever) return IOutputConnection::TrySend::kBusy;
  if (completion == SysExCompletion::kFail) return IOutputConnection::TrySend::kFailed;
  // Runs with mutex_ released, so a handler can answer by calling Emit, which takes that lock.
  if (handler) handler->OnReceive(destination, bytes, length, true);
  return IOutputConnection::TrySend::kSent;
}

bool LoopbackBackend::Deliver(uint32_t destination, const uint8_t* bytes, size_t length, bool sysex,
                              uint32_t timeoutMs) {
  IDeviceHandler* handler = nullptr;
  SysExCompletion completion = SysExCompletion::kImmediate;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = std::find_if(devices_.begin(), devices_.end(),
                           [destination](const Device& d) { return d.refs.destination == destination; });
    if (it == devices_.end()) return false;
    handler = it->handler;
    completion = it->completion;
  }
  // The completion mode applies to System Exclusive only; short messages reach the handler
  // whatever it is set to.
  if (sysex && completion == SysExCompletion::kFail) return false;
  if (handler) handler->OnReceive(destination, bytes, length, sysex);
  if (sysex && completion == SysExCompletion::kNever) {
    // Nothing ever completes the send: it waits out its time-out.
    CXEvent never;
    never.Init();
    never.Wait(timeoutMs);
    return false;
  }
  return true;
}

// Returns before any sink has run; Flush waits for that.
void LoopbackBackend::Emit(uint32_t source, const std::vector<std::vector<uint8_t>>& packets) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back({source, packets});
  }
  wake_.Signal();
}

// Needs both conditions, because a batch leaves the queue before its sinks run. False means the
// time ran out. Called from a sink it can only time out, since delivering_ stays true until that
// sink returns.
bool LoopbackBackend::Flush(uint32_t timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  return idle_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                        [this] { return queue_.empty() && !delivering_; });
}

void* LoopbackBackend::ThreadProc() {
  for (;;) {
    Emitted next;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Tested before the queue, so batches still waiting at shutdown are not delivered.
      if (!running_) break;
      if (queue_.empty()) {
        // Cleared only on the pass that finds the queue empty, after the last batch's sinks have
        // returned, which is what releases Flush.
        delivering_ = false;
        idle_.notify_all();
        lock.unlock();
        wake_.Wait(CXEvent::kInfinite);
        continue;
      }
      next = std::move(queue_.front());
      queue_.pop_front();
      delivering_ = true;
    }
    std::vector<Packet> list;
    // These entries point into next.packets, so they hold only until this pass of the loop ends.
    for (const auto& p : next.packets) list.push_back({p.data(), p.size()});
    std::lock_guard<std::recursive_mutex> lock(deliveryMutex_);
    auto range = inputs_.equal_range(next.source);
    // Works from a copy because a sink that closes an input erases from inputs_ and could
    // invalidate the iterator in use.
    std::vector<Input*> targets;
    for (auto it = range.first; it != range.second; ++it) targets.push_back(it->second);
    for (Input* in : targets) {
      // A sink may close another input of the same source from its callback.
      bool stillOpen = false;
      for (auto it = inputs_.lower_bound(next.source); it != inputs_.end() && it->first == next.source; ++it) {
        // Compares addresses only; a closed input is already destroyed, so it must not be
        // dereferenced before it is found here.
        stillOpen = stillOpen || it->second == in;
      }
      if (stillOpen && in->sink()) in->sink()->OnPackets(list.data(), list.size());
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  delivering_ = false;
  idle_.notify_all();
  return nullptr;
}

}  // namespace plimb2::midi
