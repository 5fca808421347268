/*
 * Turns announcements from the ALSA sequencer's system client into notice ids for one handler.
 * Start opens an input client and subscribes a port, Fds gives the event loop what to poll, and
 * Dispatch drains the queue. All three share seq_, which is set only once the subscription holds;
 * while it is null, Fds returns an empty list and Dispatch does nothing.
 */
#include "Source/support/SeqAnnounceMonitor.h"

#include <alsa/asoundlib.h>
#include <poll.h>

#include <string>
#include <utility>

#include "Source/support/HostHooks.h"
#include "Source/support/HostLog.h"

namespace plimb2::host {
namespace {

void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

SeqAnnounceMonitor::SeqAnnounceMonitor(Handler handler) : handler_(std::move(handler)) {}

SeqAnnounceMonitor::~SeqAnnounceMonitor() { Stop(); }

bool SeqAnnounceMonitor::Start() {
  // A repeated Start closes the earlier client first, so its handle is not leaked.
  Stop();
  // alsa-lib prints its own complaint when the sequencer device is missing; ours is the one line.
  snd_lib_error_set_handler(&SilentAlsaError);
  snd_seq_t* seq = nullptr;
  // Non-blocking mode makes Dispatch's read return an error on an empty queue, which ends its loop
  // instead of stalling the event loop.
  int err = snd_seq_open(&seq, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK);
  snd_lib_error_set_handler(nullptr);
  if (err < 0) {
    HostLog(std::string("PLIMB2 Editor: no ALSA sequencer (") + snd_strerror(err) +
            "): MIDI set-up hooks are off");
    return false;
  }
  snd_seq_set_client_name(seq, "PLIMB2 Editor");
  const int port = snd_seq_create_simple_port(
      seq, "set-up changes", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
      SND_SEQ_PORT_TYPE_APPLICATION);
  if (port < 0 ||
      (err = snd_seq_connect_from(seq, port, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE)) < 0) {
    // If creating the port failed, err still holds the successful open's result, so the error code
    // comes from port.
    HostLog(std::string("PLIMB2 Editor: the ALSA sequencer's announce port cannot be read (") +
            snd_strerror(port < 0 ? port : err) + "): MIDI set-up hooks are off");
    // seq_ is not set yet, so Stop would not close this handle.
    snd_seq_close(seq);
    return false;
  }
  seq_ = seq;
  return true;
}

void SeqAnnounceMonitor::Stop() {
  if (seq_ == nullptr) return;
  snd_seq_close(seq_);
  seq_ = nullptr;
}

std::vector<int> SeqAnnounceMonitor::Fds() const {
  std::vector<int> fds;
  if (seq_ == nullptr) return fds;
  const int count = snd_seq_poll_descriptors_count(seq_, POLLIN);
  if (count <= 0) return fds;
  std::vector<pollfd> pfds(static_cast<size_t>(count));
  const int got = snd_seq_poll_descriptors(seq_, pfds.data(), static_cast<unsigned>(count), POLLIN);
  for (int i = 0; i < got; ++i) fds.push_back(pfds[static_cast<size_t>(i)].fd);
  return fds;
}

void SeqAnnounceMonitor::Dispatch() {
  if (seq_ == nullptr) return;
  bool any = false;
  for (;;) {
    snd_seq_event_t* ev = nullptr;
    const int err = snd_seq_event_input(seq_, &ev);
    if (err == -ENOSPC) continue;  // input overrun: events were lost, the batch still counts
    if (err < 0 || ev == nullptr) break;
    switch (ev->type) {
      case SND_SEQ_EVENT_CLIENT_START:
      case SND_SEQ_EVENT_PORT_START:
        handler_(kMidiObjectAdded);
        any = true;
        break;
      case SND_SEQ_EVENT_CLIENT_EXIT:
      case SND_SEQ_EVENT_PORT_EXIT:
        handler_(kMidiObjectRemoved);
        any = true;
        break;
      default:
        break;
    }
  }
  // Sent after the queue is drained: two ports starting and one exiting give added, added,
  // removed, then a single changed. A batch of other event types sends nothing.
  if (any) handler_(kMidiSetupChanged);
}

}  // namespace plimb2::host
