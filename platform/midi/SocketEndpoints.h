#pragma once
#include <map>
#include <mutex>
#include <string>

#include "platform/midi/MidiBackend.h"

namespace plimb2::midi {

// The endpoints that devices publish as UNIX-domain sockets in one folder (see SocketWire.h), so
// that an instrument simulated in another process can be reached like a real one.
class SocketEndpoints final : public IMidiBackend {
 public:
  // Refs of this backend carry this bit, so that they never meet the ALSA sequencer's.
  static constexpr uint32_t kRefBit = 0x40000000;

  explicit SocketEndpoints(std::string folder);

  std::vector<EndpointInfo> Sources() override;
  std::vector<EndpointInfo> Destinations() override;
  std::unique_ptr<IOutputConnection> OpenOutput(uint32_t ref, const std::string& client,
                                                const std::string& port) override;
  std::unique_ptr<IInputConnection> OpenInput(uint32_t ref, const std::string& client, const std::string& port,
                                              IPacketSink* sink) override;

 private:
  struct Known {
    std::string socketPath;
    bool source;
  };
  std::vector<EndpointInfo> Scan(bool sources);
  uint32_t RefFor(const std::string& socketPath, bool source);
  bool Lookup(uint32_t ref, bool source, std::string& socketPath);

  const std::string folder_;
  std::mutex mutex_;
  std::map<std::string, uint32_t> refs_;  // "<path>\n<S|D>" -> ref
  std::map<uint32_t, Known> known_;
  uint32_t nextRef_ = 1;
};

}  // namespace plimb2::midi
