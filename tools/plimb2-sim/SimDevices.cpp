/*
 * Joins the simulated instrument to a MIDI transport, in process or over a socket. Received bytes
 * go straight to the instrument, and each device registers itself as the emitter through which the
 * instrument sends. The instrument is held by reference and must outlive the device.
 */
#include "tools/plimb2-sim/SimDevices.h"

namespace plimb2sim {

CSimLoopbackDevice::CSimLoopbackDevice(plimb2::midi::LoopbackBackend& backend, CSimInstrument& instrument,
                                       const DeviceNames& names)
    : backend_(backend), instrument_(instrument) {
  // The references are stored before the instrument gets its emitter, since Emit needs the source.
  refs_ = backend_.AddDevice({names.device, names.manufacturer, names.model, names.source, names.destination}, this);
  instrument_.SetEmitter(this);
}

CSimLoopbackDevice::~CSimLoopbackDevice() {
  // Detached first, so that the instrument no longer points to this device when it is removed.
  instrument_.SetEmitter(nullptr);
  backend_.RemoveDevice(refs_.id);
}

void CSimLoopbackDevice::OnReceive(uint32_t, const uint8_t* bytes, size_t length, bool) {
  instrument_.Receive(bytes, length);
}

bool CSimLoopbackDevice::Emit(const PacketList& packets) {
  if (!refs_.source) return false;
  backend_.Emit(refs_.source, packets);
  return true;
}

CSimSocketDevice::CSimSocketDevice(CSimInstrument& instrument) : instrument_(instrument) {}

CSimSocketDevice::~CSimSocketDevice() { Stop(); }

bool CSimSocketDevice::Start(const std::string& folder, const std::string& stem, const DeviceNames& names) {
  plimb2::midi::wire::DeviceInfo info{names.device, names.manufacturer, names.model, names.source, names.destination};
  // The emitter is set only after a successful start.
  if (!device_.Start(folder, stem, info, this)) return false;
  instrument_.SetEmitter(this);
  return true;
}

// Also run by the destructor, so it can follow an explicit call.
void CSimSocketDevice::Stop() {
  instrument_.SetEmitter(nullptr);
  device_.Stop();
}

void CSimSocketDevice::OnReceive(const uint8_t* bytes, size_t length) { instrument_.Receive(bytes, length); }

bool CSimSocketDevice::Emit(const PacketList& packets) { return device_.Emit(packets); }

}  // namespace plimb2sim
