#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace plimb2::midi {

// One source or destination as a backend reports it. ref is stable for the process's life and
// never reused for another endpoint.
struct EndpointInfo {
  uint32_t ref = 0;
  std::string device;    // the device (ALSA: client) name
  std::string endpoint;  // the endpoint (ALSA: port) name
  std::string manufacturer;
  std::string model;
  // A port of a MIDI interface or device rather than of a program: an instrument may sit behind
  // it under another maker's names, so a device search tries it too.
  bool hardware = false;
};

struct Packet {
  const uint8_t* data = nullptr;
  size_t length = 0;
};

// Receives what arrives on an open input, on the backend's input thread: one call per packet list.
class IPacketSink {
 public:
  virtual ~IPacketSink() = default;
  virtual void OnPackets(const Packet* packets, size_t count) = 0;
  // On the input thread, after OnPackets: the bytes still to come of a message that what was
  // delivered left open (at least that many), or 0 when none is open or its length is unknown.
  // A backend may let that many collect before it delivers them.
  virtual size_t BytesToCome() { return 0; }
};

// An open output. Deleting it closes it.
class IOutputConnection {
 public:
  virtual ~IOutputConnection() = default;
  // Sends now.
  virtual bool SendShort(const uint8_t* bytes, size_t length) = 0;
  // Sends a whole System Exclusive message or a piece of one. Blocks until the bytes have been
  // handed on, and answers false when that does not happen within timeoutMs (monotonic clock;
  // kWaitForever waits without limit). The data may be reused as soon as it returns.
  virtual bool SendSysEx(const uint8_t* data, size_t length, uint32_t timeoutMs) = 0;
  // Sends a System Exclusive message or piece only when that needs no waiting: kBusy when it
  // would have to wait (or the output cannot tell), and then nothing was sent.
  enum class TrySend { kSent, kBusy, kFailed };
  virtual TrySend TrySendSysEx(const uint8_t* /*data*/, size_t /*length*/) { return TrySend::kBusy; }

  static constexpr uint32_t kWaitForever = 0xFFFFFFFF;
};

// An open input. Deleting it closes it: once the destructor returns no further OnPackets runs
// for it (unless the destructor was called from inside one).
class IInputConnection {
 public:
  virtual ~IInputConnection() = default;
};

// A failing platform call; status is the backend's error code (a negative errno).
class BackendError : public std::runtime_error {
 public:
  BackendError(int status, const std::string& what) : std::runtime_error(what), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

// A MIDI system. Every method may throw BackendError.
class IMidiBackend {
 public:
  virtual ~IMidiBackend() = default;
  virtual std::vector<EndpointInfo> Sources() = 0;
  virtual std::vector<EndpointInfo> Destinations() = 0;
  // null when ref names no destination.
  virtual std::unique_ptr<IOutputConnection> OpenOutput(uint32_t ref, const std::string& client,
                                                        const std::string& port) = 0;
  // null when ref names no source; sink must outlive the connection.
  virtual std::unique_ptr<IInputConnection> OpenInput(uint32_t ref, const std::string& client,
                                                      const std::string& port, IPacketSink* sink) = 0;
};

// The process's MIDI system: the ALSA sequencer, plus the socket endpoints of the folder named by
// PLIMB2_MIDI_DIR when that variable is set. A test may install its own.
IMidiBackend& DefaultBackend();
void SetDefaultBackendForTesting(IMidiBackend* backend);

}  // namespace plimb2::midi
