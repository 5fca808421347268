#pragma once
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/base/XThread.h"
#include "platform/midi/MidiBackend.h"

struct _snd_seq;

namespace plimb2::midi {

// The ALSA sequencer: one client per process, opened on first use. Endpoints are sequencer ports
// (device = client name, endpoint = port name); manufacturer and model come from the card's USB
// strings where there is a card, else from the client name split at its first blank. Without a
// sequencer there are no endpoints, and that is said once on standard error.
//
// Refs are handed out per port as it is first seen and never reused: a port that goes away (the
// sequencer announces it, or a listing no longer finds it) takes its ref with it, so a device
// plugged in later under the same client and port numbers gets a new one, and the old ref opens
// and sends nothing.
//
// Sending: short messages and System Exclusive go as direct events to the destination, waiting
// (with growing pauses, never spinning) while a program's input is full. System Exclusive to a
// card's MIDI port goes through the port's raw MIDI output where it can be opened, whose writes
// wait for room, because the sequencer's bridge to the port drops what does not fit its buffer
// and reports success; where it cannot, the pieces are paced to what the cable drains. A send
// that fails or times out leaves nothing behind to go out before the next one.
//
// Threads: every method from any thread. One lock guards the sequencer handle; it is never held
// while a sink runs or while a send waits. Sinks run on the reader thread under the route lock,
// and may send and open or close connections (not delete the backend).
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

  // The sequencer client number of this backend (-1 before it opened); for tests.
  int ClientId();
  // Largest event the reader takes before it drops input with a diagnostic.
  static constexpr size_t kMaxInputBuffer = 1 << 20;

 private:
  class SeqOutput;
  class RawOutput;
  class Input;
  struct Route {
    IPacketSink* sink;
    int sourceClient;
    int sourcePort;
  };
  struct Port {
    int client = -1;
    int port = -1;
    bool live = false;
    bool hardware = false;       // a card's port (type hardware)
    int card = -1;
    std::string clientName, portName;
  };
  struct Incoming;

  bool EnsureOpen();
  std::vector<EndpointInfo> List(bool sources);
  bool FindPort(uint32_t ref, Port& out);
  bool IsLive(uint32_t ref);
  void Retire(int client, int port);  // port -1: all of the client's
  void SyncWithReader();
  void* ThreadProc() override;
  bool ReadRound(std::vector<Incoming>& out, bool readable);
  void Unregister(int port);
  void Diagnose(std::atomic<bool>& once, const std::string& text);

  std::mutex openMutex_;
  bool openFailed_ = false;
  std::atomic<bool> saidNoSequencer_{false};
  unsigned long failedNode_ = 0;  // the device node that failed to open (its inode)

  std::mutex seqMutex_;  // every call on seq_
  _snd_seq* seq_ = nullptr;
  std::atomic<int> client_{-1};
  int announcePort_ = -1;

  std::mutex tableMutex_;  // refs_ and liveRefs_; taken last
  std::map<uint32_t, Port> refs_;
  std::map<std::pair<int, int>, uint32_t> liveRefs_;
  uint32_t nextRef_ = 1;

  std::recursive_mutex routeMutex_;  // held while sinks run
  std::map<int, Route> routes_;      // our input port -> where it delivers

  std::mutex syncMutex_;
  std::condition_variable synced_;
  uint32_t echoSent_ = 0, echoSeen_ = 0;

  int stopFd_ = -1;
  std::atomic<bool> running_{false};
  std::atomic<std::thread::id> readerId_{};
  std::atomic<bool> saidOverrun_{false}, saidOversize_{false};
  CXThread reader_;
};

}  // namespace plimb2::midi
