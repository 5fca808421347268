#pragma once
#include <string>

#include "platform/midi/LoopbackBackend.h"
#include "platform/midi/SocketDevice.h"
#include "tools/plimb2-sim/SimInstrument.h"

namespace plimb2sim {

// How the instrument shows itself on a MIDI system.
struct DeviceNames {
  std::string device = "PLIMB2 Simulator";
  std::string manufacturer = "DAVU";
  std::string model = "PLIMB2";
  std::string source = "MIDI Out";      // what the editor's input connects to
  std::string destination = "MIDI In";  // what the editor's output sends to
};

// The instrument as a device of an in-process loopback MIDI system (tests). What the editor
// sends reaches the instrument on the sending thread; what it emits arrives on the backend's
// input thread. Remove the editor's ports before destroying the device.
class CSimLoopbackDevice final : public plimb2::midi::LoopbackBackend::IDeviceHandler, public IEmitter {
 public:
  CSimLoopbackDevice(plimb2::midi::LoopbackBackend& backend, CSimInstrument& instrument,
                     const DeviceNames& names = DeviceNames());
  ~CSimLoopbackDevice() override;
  CSimLoopbackDevice(const CSimLoopbackDevice&) = delete;
  CSimLoopbackDevice& operator=(const CSimLoopbackDevice&) = delete;

  const plimb2::midi::LoopbackBackend::DeviceRefs& Refs() const { return refs_; }
  void OnReceive(uint32_t destination, const uint8_t* bytes, size_t length, bool sysex) override;
  bool Emit(const PacketList& packets) override;

 private:
  plimb2::midi::LoopbackBackend& backend_;
  CSimInstrument& instrument_;
  plimb2::midi::LoopbackBackend::DeviceRefs refs_;
};

// The instrument as a socket device in a folder (the simulator program and tests across
// processes): "<stem>.sock" and "<stem>.info".
class CSimSocketDevice final : public plimb2::midi::SocketDevice::IHandler, public IEmitter {
 public:
  explicit CSimSocketDevice(CSimInstrument& instrument);
  ~CSimSocketDevice() override;
  CSimSocketDevice(const CSimSocketDevice&) = delete;
  CSimSocketDevice& operator=(const CSimSocketDevice&) = delete;

  bool Start(const std::string& folder, const std::string& stem, const DeviceNames& names = DeviceNames());
  void Stop();
  void OnReceive(const uint8_t* bytes, size_t length) override;
  bool Emit(const PacketList& packets) override;

 private:
  CSimInstrument& instrument_;
  plimb2::midi::SocketDevice device_;
};

}  // namespace plimb2sim
