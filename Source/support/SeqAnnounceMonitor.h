#pragma once
// MIDI set-up changes from the ALSA sequencer's announce port.
//
// Clients and ports that start count as added MIDI objects, those that exit as removed ones;
// after each batch of announcements the monitor reports one set-up-changed notice. The sequencer
// is driven from the owner's event loop: watch Fds() for input and call Dispatch().
#include <functional>
#include <vector>

typedef struct _snd_seq snd_seq_t;

namespace plimb2::host {

class SeqAnnounceMonitor {
 public:
  // Called with kMidiObjectAdded, kMidiObjectRemoved and kMidiSetupChanged (HostHooks.h).
  using Handler = std::function<void(int noticeId)>;

  explicit SeqAnnounceMonitor(Handler handler);
  ~SeqAnnounceMonitor();
  SeqAnnounceMonitor(const SeqAnnounceMonitor&) = delete;
  SeqAnnounceMonitor& operator=(const SeqAnnounceMonitor&) = delete;

  // Opens the sequencer and subscribes to its announce port. Without a sequencer it writes one
  // log line and returns false; the monitor then stays idle.
  bool Start();
  void Stop();

  bool Running() const { return seq_ != nullptr; }
  std::vector<int> Fds() const;
  void Dispatch();

 private:
  Handler handler_;
  snd_seq_t* seq_ = nullptr;
};

}  // namespace plimb2::host
