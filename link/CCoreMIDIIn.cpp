#include "link/CCoreMIDIIn.h"

#include "link/PortNaming.h"
#include "link/ZRTException.h"
#include "platform/mainloop/RunLoop.h"

CCoreMIDIIn::CCoreMIDIIn(plimb2::midi::IMidiBackend& backend) : backend_(backend) { lock_.Init(); }

CCoreMIDIIn::~CCoreMIDIIn() {
  Close();
  lock_.Destroy();
}

void CCoreMIDIIn::Enumerate(std::vector<PortRecord>& list) {
  std::vector<plimb2::midi::EndpointInfo> endpoints;
  try {
    endpoints = backend_.Sources();
  } catch (...) {
    return;
  }
  portnaming::AppendInstrumentPorts(endpoints, list);
}

bool CCoreMIDIIn::Open(const PortRecord* record, IMIDIInCallback* callback, int32_t, int32_t) {
  Close();
  try {
    uint32_t ref = portnaming::RefOf(record);
    if (ref == 0) return false;
    lock_.Lock();
    assembler_.Reset();
    callback_ = callback;
    lock_.Unlock();
    std::unique_ptr<plimb2::midi::IInputConnection> port;
    try {
      port = backend_.OpenInput(ref, "MIDIClient", "Input Port", this);
    } catch (const plimb2::midi::BackendError& e) {
      throw ZRTMacOSException(e.status(), e.what());
    }
    if (!port) throw ZRTNullException("inPort", "Open");
    lock_.Lock();
    port_ = std::move(port);
    source_ = ref;
    lock_.Unlock();
    return true;
  } catch (...) {
    // ZRTException from the checks, and whatever else the backend throws.
    Close();
    return false;
  }
}

void CCoreMIDIIn::Close() {
  // The connection goes first and without the lock: closing it waits for a delivery in flight,
  // which may be waiting for the lock.
  std::unique_ptr<plimb2::midi::IInputConnection> port;
  lock_.Lock();
  port.swap(port_);
  lock_.Unlock();
  port.reset();
  lock_.Lock();
  source_ = 0;
  callback_ = nullptr;
  lock_.Unlock();
}

bool CCoreMIDIIn::IsOpen() {
  lock_.Lock();
  bool open = port_ && source_ != 0;
  lock_.Unlock();
  return open;
}

void CCoreMIDIIn::OnPackets(const plimb2::midi::Packet* packets, size_t count) {
  // The main thread, woken by what the list completes, finds the locks of the delivery released.
  const plimb2::RunLoop::HeldWakes held;
  lock_.Lock();
  try {
    bool heard = false;  // more than real-time bytes
    for (size_t i = 0; i < count; ++i) {
      if (packets[i].length == 0) continue;
      for (size_t k = 0; k < packets[i].length && !heard; ++k) heard = packets[i].data[k] < 0xF8;
      assembler_.Packet(packets[i].data, packets[i].length, *this);
    }
    assembler_.EndOfList(*this);
    if (heard && callback_) callback_->OnHeard(this, assembler_.InSysEx() || strayUnderway_);
  } catch (...) {
    // A failing callback (out of memory) loses this list, not the port.
    assembler_.Reset();
  }
  lock_.Unlock();
}

size_t CCoreMIDIIn::BytesToCome() {
  lock_.Lock();
  size_t toCome = 0;
  if (callback_ && assembler_.InSysEx()) {
    const size_t told = callback_->BytesToCome(this);
    const size_t held = assembler_.Held();
    toCome = told > held ? told - held : 0;
  }
  lock_.Unlock();
  return toCome;
}

void CCoreMIDIIn::OnShort(const uint8_t* bytes, size_t length) {
  if (bytes[0] < 0xF8) strayUnderway_ = false;
  if (callback_) callback_->OnShortMessage(this, 0, bytes, length);
}

void CCoreMIDIIn::OnSysEx(const uint8_t* bytes, size_t length) {
  strayUnderway_ = false;
  if (callback_) callback_->OnSysEx(this, 0, bytes, length);
}

void CCoreMIDIIn::OnSysExAborted() {
  if (callback_) callback_->OnSysExAborted(this);
}

void CCoreMIDIIn::OnStray(const uint8_t* bytes, size_t length) {
  // Data bytes, real-time bytes among them, up to the end of the packet: the rest goes on.
  bool data = true;
  for (size_t i = 0; i < length && data; ++i) data = bytes[i] < 0x80 || bytes[i] >= 0xF8;
  strayUnderway_ = data;
}

std::unique_ptr<IMIDIIn> CreateCoreMIDIIn() { return std::make_unique<CCoreMIDIIn>(plimb2::midi::DefaultBackend()); }
