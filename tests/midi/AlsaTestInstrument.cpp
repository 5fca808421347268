/*
 * Plays a MIDI instrument as a sequencer client with one port and a thread that reads it. System
 * Exclusive pieces are joined into messages; an identity request gets an identity reply, and any
 * other message is sent back unchanged. Short messages are only recorded. Two mutexes are used:
 * seqMutex_ for the sequencer handle shared by the thread and the test, and m_ for the recorded
 * data. Neither is taken while the other is held, and that must stay so to rule out a deadlock.
 */
#include "tests/midi/AlsaTestInstrument.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>

#include "link/UniversalMessages.h"

namespace {
constexpr size_t kPiece = 256;
// Read and write access, each with its subscription right, let the port serve as both source and
// destination.
constexpr unsigned kCaps =
    SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ | SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
constexpr unsigned kType = SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION;
}  // namespace

AlsaTestInstrument::AlsaTestInstrument() {
  // Non-blocking mode matters: Run empties the input until a read fails, and Emit expects an error
  // rather than a wait when the receiver is full.
  if (snd_seq_open(&seq_, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) {
    seq_ = nullptr;
    return;
  }
  snd_seq_set_client_name(seq_, "DAVU PLIMB2");
  client_ = snd_seq_client_id(seq_);
  port_ = snd_seq_create_simple_port(seq_, "PLIMB2 MIDI", kCaps, kType);
  stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  // Started last, because Run uses the handle, the port and the stop descriptor at once.
  thread_ = std::thread([this] { Run(); });
}

AlsaTestInstrument::~AlsaTestInstrument() {
  // The flag comes first, then the write that wakes poll. The join must precede the closing calls,
  // since the thread uses both descriptor and handle until it ends.
  running_ = false;
  uint64_t one = 1;
  if (stopFd_ >= 0) {
    [[maybe_unused]] ssize_t w = write(stopFd_, &one, sizeof one);
  }
  if (thread_.joinable()) thread_.join();
  if (stopFd_ >= 0) close(stopFd_);
  if (seq_) snd_seq_close(seq_);
}

bool AlsaTestInstrument::Replug() {
  std::lock_guard<std::mutex> lock(seqMutex_);
  snd_seq_delete_simple_port(seq_, port_);
  port_ = snd_seq_create_simple_port(seq_, "PLIMB2 MIDI", kCaps, kType);
  return port_ >= 0;
}

// While held, Run leaves events unread, so the client's input fills up and senders meet a full
// destination.
void AlsaTestInstrument::HoldReading(bool hold) { hold_ = hold; }

// Sends all the bytes as a single event, past any queue, to whoever is subscribed. A negative
// result is the ALSA error code, which Emit examines.
int AlsaTestInstrument::SendOneEvent(const Bytes& bytes) {
  snd_seq_event_t ev;
  snd_seq_ev_clear(&ev);
  snd_seq_ev_set_source(&ev, port_);
  snd_seq_ev_set_subs(&ev);
  snd_seq_ev_set_direct(&ev);
  snd_seq_ev_set_sysex(&ev, static_cast<unsigned>(bytes.size()), const_cast<uint8_t*>(bytes.data()));
  std::lock_guard<std::mutex> lock(seqMutex_);
  return snd_seq_event_output_direct(seq_, &ev);
}

bool AlsaTestInstrument::SendShort(const Bytes& bytes) {
  snd_midi_event_t* encoder = nullptr;
  if (snd_midi_event_new(16, &encoder) < 0) return false;
  snd_seq_event_t ev;
  snd_seq_ev_clear(&ev);
  const long used = snd_midi_event_encode(encoder, bytes.data(), static_cast<long>(bytes.size()), &ev);
  snd_midi_event_free(encoder);
  // An incomplete message such as 0x90 0x40 is consumed without error but yields no event, so the
  // type is checked too.
  if (used <= 0 || ev.type == SND_SEQ_EVENT_NONE) return false;
  snd_seq_ev_set_source(&ev, port_);
  snd_seq_ev_set_subs(&ev);
  snd_seq_ev_set_direct(&ev);
  std::lock_guard<std::mutex> lock(seqMutex_);
  return snd_seq_event_output_direct(seq_, &ev) >= 0;
}

// In pieces, each retried while the editor's input is full.
bool AlsaTestInstrument::Emit(const Bytes& sysex) {
  // 600 bytes go out as 256, 256 and 88.
  for (size_t at = 0; at < sysex.size(); at += kPiece) {
    const Bytes piece(sysex.begin() + static_cast<long>(at),
                      sysex.begin() + static_cast<long>(std::min(sysex.size(), at + kPiece)));
    for (int tries = 0;; ++tries) {
      const int r = SendOneEvent(piece);
      if (r >= 0) break;
      // Only the two errors that mean a lack of room are retried, for 20 seconds or more at 1 ms a
      // try. Checking running_ lets the destructor's join finish during a long wait.
      if ((r != -EAGAIN && r != -ENOMEM) || tries > 20000 || !running_) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  return true;
}

void AlsaTestInstrument::OnSysExPiece(const uint8_t* p, size_t n) {
  Bytes message;
  {
    std::lock_guard<std::mutex> l(m_);
    if (n > 0 && p[0] == 0xF0) pending_.clear();  // a new message breaks off an unfinished one
    pending_.insert(pending_.end(), p, p + n);
    if (pending_.empty() || pending_.back() != 0xF7) return;
    // Moved to a local so the reply can be sent after the lock is released; a slow Emit would
    // otherwise block every reader of the records.
    message.swap(pending_);
    messages_.push_back(message);
    cv_.notify_all();
  }
  if (message == sysex::BuildIdentityRequest()) {
    const uint8_t version[4] = {1, 0, 0, 0};
    Emit(sysex::BuildIdentityReply(0, 0, 0, version));
  } else {
    Emit(message);
  }
}

void AlsaTestInstrument::Run() {
  snd_midi_event_t* decoder = nullptr;
  snd_midi_event_new(256, &decoder);
  // Turns running status off, so each decoded message begins with its status byte.
  snd_midi_event_no_status(decoder, 1);
  std::vector<pollfd> fds(1);
  {
    std::lock_guard<std::mutex> lock(seqMutex_);
    const int n = snd_seq_poll_descriptors_count(seq_, POLLIN);
    // Slot 0 is for the stop descriptor; the sequencer's own follow from slot 1.
    fds.resize(static_cast<size_t>(n) + 1);
    snd_seq_poll_descriptors(seq_, fds.data() + 1, static_cast<unsigned>(n), POLLIN);
  }
  while (running_) {
    fds[0] = {stopFd_, POLLIN, 0};
    if (hold_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    // The 100 ms limit makes the loop look at hold_ and running_ again even when nothing arrives.
    if (poll(fds.data(), fds.size(), 100) < 0 && errno != EINTR) break;
    if (fds[0].revents) break;
    for (;;) {
      std::vector<Bytes> sysexPieces;
      Bytes shortMessage;
      {
        std::lock_guard<std::mutex> lock(seqMutex_);
        snd_seq_event_t* ev = nullptr;
        // Fails once the input is empty, which ends the inner loop and returns to poll.
        if (snd_seq_event_input(seq_, &ev) < 0 || !ev) break;
        // Skips events addressed to a port number other than the current one.
        if (ev->dest.port != port_) continue;
        if (ev->type == SND_SEQ_EVENT_SYSEX) {
          const auto* p = static_cast<const uint8_t*>(ev->data.ext.ptr);
          // Copied while the lock is held, because the event's data lies in the handle's buffer
          // and a later read may overwrite it.
          sysexPieces.emplace_back(p, p + ev->data.ext.len);
        } else {
          uint8_t buf[16];
          snd_midi_event_reset_decode(decoder);
          const long len = snd_midi_event_decode(decoder, buf, sizeof buf, ev);
          if (len > 0) shortMessage.assign(buf, buf + len);
        }
      }
      // Done after seqMutex_ is released: a completed message leads to SendOneEvent, which locks
      // it again, and a std::mutex cannot be locked twice by one thread.
      for (const Bytes& piece : sysexPieces) OnSysExPiece(piece.data(), piece.size());
      if (!shortMessage.empty()) {
        std::lock_guard<std::mutex> l(m_);
        shorts_.push_back(shortMessage);
        cv_.notify_all();
      }
    }
  }
  snd_midi_event_free(decoder);
}

bool AlsaTestInstrument::WaitForShorts(size_t n) {
  std::unique_lock<std::mutex> l(m_);
  return cv_.wait_for(l, std::chrono::seconds(20), [&] { return shorts_.size() >= n; });
}

// Counts every message since the start. One is recorded before it is echoed, so the echo may still
// be on its way when this returns.
bool AlsaTestInstrument::WaitForMessages(size_t n) {
  std::unique_lock<std::mutex> l(m_);
  return cv_.wait_for(l, std::chrono::seconds(60), [&] { return messages_.size() >= n; });
}

std::vector<AlsaTestInstrument::Bytes> AlsaTestInstrument::Shorts() {
  std::lock_guard<std::mutex> l(m_);
  return shorts_;
}

// Returns a copy, so the caller can go through it while the thread adds more.
std::vector<AlsaTestInstrument::Bytes> AlsaTestInstrument::Messages() {
  std::lock_guard<std::mutex> l(m_);
  return messages_;
}
