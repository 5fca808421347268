/*
 * Puts a MIDI backend's output connection behind the port interface. Open looks up the destination
 * and makes the connection, the sends go through it, and Close drops it. Exceptions thrown while
 * listing, opening or sending end here and become an unchanged list or a failed result. Nothing
 * here takes a lock, so the caller must keep Open and Close from overlapping a send.
 */
#include "link/CoreMIDIOut.h"

#include "link/PortNaming.h"
#include "link/ZRTException.h"

CoreMIDIOut::CoreMIDIOut(plimb2::midi::IMidiBackend& backend) : backend_(backend) {}

CoreMIDIOut::~CoreMIDIOut() { Close(); }

void CoreMIDIOut::Enumerate(std::vector<PortRecord>& list) {
  std::vector<plimb2::midi::EndpointInfo> endpoints;
  try {
    endpoints = backend_.Destinations();
  } catch (...) {
    return;
  }
  portnaming::AppendInstrumentPorts(endpoints, list);
}

bool CoreMIDIOut::Open(const PortRecord* record, int32_t, int32_t) {
  // Closing first means that a failed Open leaves the port closed, not still on its earlier
  // destination.
  Close();
  try {
    uint32_t ref = portnaming::RefOf(record);
    if (ref == 0) return false;
    try {
      port_ = backend_.OpenOutput(ref, "MIDIClient", "Output Port");
    } catch (const plimb2::midi::BackendError& e) {
      // Thrown only as far as the outer handler, which closes the port and returns false.
      throw ZRTMacOSException(e.status(), e.what());
    }
    if (!port_) throw ZRTNullException("outPort", "Open");
    destination_ = ref;
    return true;
  } catch (...) {
    // ZRTException from the checks, and whatever else the backend throws.
    Close();
    return false;
  }
}

void CoreMIDIOut::Close() {
  port_.reset();
  destination_ = 0;
}

bool CoreMIDIOut::IsOpen() { return port_ && destination_ != 0; }

bool CoreMIDIOut::SendShort(const uint8_t* bytes, size_t length) {
  if (!IsOpen()) return false;
  try {
    return port_->SendShort(bytes, length);
  } catch (...) {
    return false;
  }
}

bool CoreMIDIOut::SendSysEx(const uint8_t* data, size_t length, uint32_t timeoutMs) {
  if (!IsOpen()) return false;
  try {
    return port_->SendSysEx(data, length, timeoutMs);
  } catch (...) {
    return false;
  }
}

IMIDIOut::TrySend CoreMIDIOut::TrySendSysEx(const uint8_t* data, size_t length) {
  if (!IsOpen()) return TrySend::kFailed;
  using Backend = plimb2::midi::IOutputConnection::TrySend;
  try {
    switch (port_->TrySendSysEx(data, length)) {
      case Backend::kSent: return TrySend::kSent;
      case Backend::kBusy: return TrySend::kBusy;
      case Backend::kFailed: return TrySend::kFailed;
    }
  } catch (...) {
  }
  // Reached after an exception, or for a backend result outside the three cases.
  return TrySend::kFailed;
}

std::unique_ptr<IMIDIOut> CreateCoreMIDIOut() {
  return std::make_unique<CoreMIDIOut>(plimb2::midi::DefaultBackend());
}
