#pragma once
#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "platform/midi/MidiBackend.h"
#include "plugin/base/XThread.h"

struct _snd_seq;

namespace plimb2::midi {

// The ALSA sequencer: one client per process, opened on first use. Endpoints are sequencer
// ports (ref = client << 8 | port; device = client name, endpoint = port name); manufacturer and
// model come from the card's USB strings where there is a card, else from the client name split
// at its first blank. When the sequencer cannot be opened there are no endpoints.
class AlsaSequencer final : public IMidiBackend, private IXThreadProc {
 public:
  AlsaSequencer() = default;
  ~AlsaSequencer() override;

  // True when /dev/snd/seq can be opened (tests skip otherwise).
  static bool Available();

  std::vector<EndpointInfo> Sources() override;
  std::vector<EndpointInfo> Destinations() override;
  std::unique_ptr<IOutputConnection> OpenOutput(uint32_t ref, const std::string& client,
                                                const std::string& port) override;
  std::unique_ptr<IInputConnection> OpenInput(uint32_t ref, const std::string& client, const std::string& port,
                                              IPacketSink* sink) override;

 private:
  class Output;
  class Input;
  struct Route {
    IPacketSink* sink;
    int sourceClient;
    int sourcePort;
  };

  bool EnsureOpen();
  std::vector<EndpointInfo> List(bool sources);
  void* ThreadProc() override;
  void Unregister(int port);

  std::mutex openMutex_;
  _snd_seq* seq_ = nullptr;
  int client_ = -1;
  std::mutex outMutex_;                  // sequencer output and port changes
  std::recursive_mutex routeMutex_;      // held while sinks run
  std::map<int, Route> routes_;          // our input port -> where it delivers
  int stopFd_ = -1;
  std::atomic<bool> running_{false};
  CXThread reader_;
};

}  // namespace plimb2::midi
