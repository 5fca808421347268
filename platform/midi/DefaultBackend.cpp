/*
 * Joins the ALSA sequencer and the optional socket endpoints behind one IMidiBackend and hands out
 * the instance the process shares. Listings are the two lists appended, while opening goes to one
 * side, picked by a bit in the ref alone. A backend set for testing takes precedence over the
 * system one for as long as it is set.
 */
#include <cstdlib>
#include <mutex>

#include "platform/midi/AlsaSequencer.h"
#include "platform/midi/MidiBackend.h"
#include "platform/midi/SocketEndpoints.h"

namespace plimb2::midi {
namespace {

// The ALSA sequencer's endpoints followed by the socket endpoints; each ref goes back to the
// backend that made it.
class SystemBackend final : public IMidiBackend {
 public:
  SystemBackend() {
    const char* dir = std::getenv("PLIMB2_MIDI_DIR");
    if (dir && *dir) sockets_ = std::make_unique<SocketEndpoints>(dir);
  }
  std::vector<EndpointInfo> Sources() override { return Both(&IMidiBackend::Sources); }
  std::vector<EndpointInfo> Destinations() override { return Both(&IMidiBackend::Destinations); }
  std::unique_ptr<IOutputConnection> OpenOutput(uint32_t ref, const std::string& client,
                                                const std::string& port) override {
    IMidiBackend* b = For(ref);
    return b ? b->OpenOutput(ref, client, port) : nullptr;
  }
  std::unique_ptr<IInputConnection> OpenInput(uint32_t ref, const std::string& client, const std::string& port,
                                              IPacketSink* sink) override {
    IMidiBackend* b = For(ref);
    return b ? b->OpenInput(ref, client, port, sink) : nullptr;
  }

 private:
  std::vector<EndpointInfo> Both(std::vector<EndpointInfo> (IMidiBackend::*list)()) {
    std::vector<EndpointInfo> out = (alsa_.*list)();
    if (sockets_) {
      auto more = (sockets_.get()->*list)();
      out.insert(out.end(), more.begin(), more.end());
    }
    return out;
  }
  IMidiBackend* For(uint32_t ref) {
    // Null when the ref carries the socket bit but no directory was configured; the open methods
    // then return null as well.
    if (ref & SocketEndpoints::kRefBit) return sockets_.get();
    return &alsa_;
  }

  AlsaSequencer alsa_;
  std::unique_ptr<SocketEndpoints> sockets_;
};

std::mutex gMutex;
IMidiBackend* gTesting = nullptr;

}  // namespace

IMidiBackend& DefaultBackend() {
  std::lock_guard<std::mutex> lock(gMutex);
  if (gTesting) return *gTesting;
  // Built by the first call that finds no testing backend, so the environment variable is read
  // then and not again.
  static SystemBackend system;  // closed when the process or the bundle goes away
  return system;
}

// The pointer is borrowed and must outlive its use; null brings the system backend back.
void SetDefaultBackendForTesting(IMidiBackend* backend) {
  std::lock_guard<std::mutex> lock(gMutex);
  gTesting = backend;
}

}  // namespace plimb2::midi
