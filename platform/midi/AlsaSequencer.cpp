/*
 * Reaches MIDI ports through one ALSA sequencer client, opened on first use. Listing gives each
 * port a ref; opening a ref creates a port of our own or, for a card's output, takes the raw MIDI
 * device where possible, and sends fail once the ref is retired. One reader thread takes in the
 * client's events: it first retires ports that left and notes echoes, then hands the MIDI bytes to
 * the sink routed to the input port. seqMutex_ covers use of the open handle, tableMutex_ the refs
 * and routeMutex_ the sinks. The route lock may be held when the sequencer lock is taken, not the
 * other way round.
 */
#include "platform/midi/AlsaSequencer.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include "platform/mainloop/Clock.h"
#include "platform/midi/AlsaRawMidi.h"
#include "platform/midi/DrainPacer.h"

namespace plimb2::midi {
namespace {

constexpr const char* kDeviceNode = "/dev/snd/seq";
constexpr size_t kSysExEventBytes = 256;
constexpr uint32_t kShortSendTimeoutMs = 1000;
constexpr int kMaxPauseMs = 20;
constexpr auto kSyncWait = std::chrono::milliseconds(500);

std::string Trimmed(std::string s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0'; };
  while (!s.empty() && blank(s.back())) s.pop_back();
  size_t first = 0;
  while (first < s.size() && blank(s[first])) ++first;
  return s.substr(first);
}

// A missing, unreadable or blank file gives an empty string. At most 128 characters of the first
// line are kept.
std::string ReadLine(const std::string& path) {
  // Close-on-exec ("e"), as every descriptor of the process: a program started meanwhile never
  // holds it.
  std::FILE* in = std::fopen(path.c_str(), "re");
  if (!in) return {};
  char buffer[129] = {};
  const bool read = std::fgets(buffer, sizeof buffer, in) != nullptr;
  std::fclose(in);
  std::string line = read ? std::string(buffer) : std::string();
  if (const size_t end = line.find('\n'); end != std::string::npos) line.resize(end);
  return Trimmed(line);
}

void DescribeClient(snd_seq_client_info_t* info, std::string& manufacturer, std::string& model) {
  int card = snd_seq_client_info_get_card(info);
  if (card >= 0) {
    // The "device" link is followed before ".." applies, so this is the parent of the device the
    // card hangs on, where a USB device keeps its manufacturer and product. One of the two is
    // enough; the other may stay empty.
    std::string base = "/sys/class/sound/card" + std::to_string(card) + "/device/../";
    manufacturer = ReadLine(base + "manufacturer");
    model = ReadLine(base + "product");
    if (!manufacturer.empty() || !model.empty()) return;
  }
  // Without those files the client's name is split at its first blank: "Acme Synth 2" gives "Acme"
  // and "Synth 2", and a single word leaves the model empty.
  std::string name = Trimmed(snd_seq_client_info_get_name(info));
  size_t blank = name.find(' ');
  manufacturer = name.substr(0, blank);
  model = blank == std::string::npos ? std::string() : Trimmed(name.substr(blank + 1));
}

// An absolute time lets all pieces and retries of one message share a single time budget; -1
// stands for no limit in Pause, WaitForRoom and RawMidiOutput::Write.
int64_t DeadlineFor(uint32_t timeoutMs) {
  return timeoutMs == IOutputConnection::kWaitForever ? -1 : MonotonicClock::Now() + timeoutMs;
}

// Sleeps before the next try at a destination that has no room: 1 ms, doubling up to 20 ms, never
// past the deadline. False when the deadline has passed.
bool Pause(int& pauseMs, int64_t deadlineMs) {
  int wait = pauseMs;
  if (deadlineMs >= 0) {
    const int64_t left = deadlineMs - MonotonicClock::Now();
    if (left <= 0) return false;
    // With a pause of 16 ms and 5 ms left this sleeps 5 ms and returns true, so the caller gets
    // one more try at the deadline before the next call returns false.
    wait = static_cast<int>(std::min<int64_t>(wait, left));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(wait));
  pauseMs = std::min(pauseMs * 2, kMaxPauseMs);
  return true;
}

}  // namespace

// One event as the reader took it out of the sequencer.
struct AlsaSequencer::Incoming {
  int type = 0;
  int destPort = -1;
  int sourceClient = -1, sourcePort = -1;
  int addrClient = -1, addrPort = -1;  // announcements
  uint32_t echo = 0;
  std::vector<uint8_t> bytes;
};

// An output through a sequencer port of ours, sending direct events to the destination.
class AlsaSequencer::SeqOutput final : public IOutputConnection {
 public:
  SeqOutput(AlsaSequencer& owner, uint32_t ref, int port, int destClient, int destPort, bool paced)
      : owner_(owner), ref_(ref), port_(port), destClient_(destClient), destPort_(destPort), paced_(paced) {
    // When this fails encoder_ stays null: SendShort then refuses, while SendSysEx works without
    // it.
    snd_midi_event_new(16, &encoder_);
  }
  // The sequencer must outlive its connections, since closing one uses the owner's lock and
  // handle. Deleting the port also ends the subscription OpenOutput made.
  ~SeqOutput() override {
    std::lock_guard<std::mutex> lock(owner_.seqMutex_);
    snd_seq_delete_simple_port(owner_.seq_, port_);
    if (encoder_) snd_midi_event_free(encoder_);
  }

  bool SendShort(const uint8_t* bytes, size_t length) override {
    if (!encoder_ || length == 0 || !owner_.IsLive(ref_)) return false;
    std::lock_guard<std::mutex> sending(sendMutex_);
    // Drops a half message or running status left by the previous call, so that these bytes are
    // parsed from a clean start.
    snd_midi_event_reset_encode(encoder_);
    snd_seq_event_t ev;
    snd_seq_ev_clear(&ev);
    long used = snd_midi_event_encode(encoder_, bytes, static_cast<long>(length), &ev);
    // Bytes that do not complete a message are consumed without producing an event: 90 3C with no
    // velocity ends here.
    if (used <= 0 || ev.type == SND_SEQ_EVENT_NONE) return false;
    if (!Put(ev, MonotonicClock::Now() + kShortSendTimeoutMs)) return false;
    // A short message does not wait for the pacer, but it is reported to it, so the next SysEx
    // piece is timed with these bytes counted.
    if (paced_) pacer_.Sent(MonotonicClock::Now(), length);
    return true;
  }

  bool SendSysEx(const uint8_t* data, size_t length, uint32_t timeoutMs) override {
    const int64_t deadline = DeadlineFor(timeoutMs);
    std::lock_guard<std::mutex> sending(sendMutex_);
    // 600 bytes go out as pieces of 256, 256 and 88, all under one deadline. sendMutex_ is held
    // across them, so a short message from another thread cannot land inside the SysEx.
    for (size_t at = 0; at < length; at += kSysExEventBytes) {
      // Asked again for each piece, so an unplugged port ends a long message early; the pieces
      // before it have already gone out.
      if (!owner_.IsLive(ref_)) return false;
      const size_t n = std::min(kSysExEventBytes, length - at);
      if (paced_ && !WaitForRoom(n, deadline)) return false;
      snd_seq_event_t ev;
      snd_seq_ev_clear(&ev);
      // The event points into the caller's data instead of copying it, which holds because Put
      // keeps nothing after it returns.
      snd_seq_ev_set_sysex(&ev, static_cast<unsigned>(n), const_cast<uint8_t*>(data + at));
      if (!Put(ev, deadline)) return false;
      if (paced_) pacer_.Sent(MonotonicClock::Now(), n);
    }
    return true;
  }

 private:
  bool WaitForRoom(size_t n, int64_t deadline) {
    for (;;) {
      const int64_t wait = pacer_.WaitMs(MonotonicClock::Now(), n);
      if (wait <= 0) return true;
      // Fails at once when the wait cannot fit: with 50 ms left and 80 ms to wait there is no
      // point in sleeping first.
      if (deadline >= 0 && MonotonicClock::Now() + wait > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    }
  }

  // A direct event goes out at once or not at all: nothing waits in alsa-lib's buffer. A full
  // destination answers EAGAIN (its poll is always writable), so the retries pause.
  bool Put(snd_seq_event_t& ev, int64_t deadline) {
    snd_seq_ev_set_source(&ev, port_);
    snd_seq_ev_set_dest(&ev, destClient_, destPort_);
    snd_seq_ev_set_direct(&ev);
    int pauseMs = 1;
    for (;;) {
      int r;
      {
        // The lock covers a single try and is free during the pause, so the reader and the other
        // outputs keep going while this destination is full.
        std::lock_guard<std::mutex> lock(owner_.seqMutex_);
        r = snd_seq_event_output_direct(owner_.seq_, &ev);
      }
      if (r >= 0) return true;
      const bool full = r == -EAGAIN || r == -EWOULDBLOCK || r == -ENOMEM || r == -EINTR;
      // The live check comes before the pause, so even a send without a deadline gives up once the
      // reader or a listing has retired the port.
      if (full && owner_.IsLive(ref_) && Pause(pauseMs, deadline)) continue;
      // Whatever a failed send may have left in the client's output buffer must not go out in
      // front of the next message.
      std::lock_guard<std::mutex> lock(owner_.seqMutex_);
      snd_seq_drop_output(owner_.seq_);
      return false;
    }
  }

  AlsaSequencer& owner_;
  const uint32_t ref_;
  const int port_;
  const int destClient_, destPort_;
  // Set for a hardware port that is reached through the sequencer because its raw MIDI output was
  // not found or could not be opened.
  const bool paced_;
  // Guards encoder_ and pacer_ and keeps messages whole. It is taken before seqMutex_, never while
  // that is held.
  std::mutex sendMutex_;
  snd_midi_event_t* encoder_ = nullptr;
  DrainPacer pacer_;
};

// An output straight to a card's raw MIDI port.
class AlsaSequencer::RawOutput final : public IOutputConnection {
 public:
  // Needs no sequencer port of its own; the ref serves only to notice that the listed port has
  // gone.
  RawOutput(AlsaSequencer& owner, uint32_t ref, std::unique_ptr<RawMidiOutput> raw)
      : owner_(owner), ref_(ref), raw_(std::move(raw)) {}

  bool SendShort(const uint8_t* bytes, size_t length) override {
    if (length == 0 || !owner_.IsLive(ref_)) return false;
    std::lock_guard<std::mutex> sending(sendMutex_);
    return raw_->Write(bytes, length, MonotonicClock::Now() + kShortSendTimeoutMs);
  }
  bool SendSysEx(const uint8_t* data, size_t length, uint32_t timeoutMs) override {
    if (!owner_.IsLive(ref_)) return false;
    std::lock_guard<std::mutex> sending(sendMutex_);
    // Neither split nor paced, as Write itself waits for room in the kernel's buffer. The live
    // check above is made once, so a device lost during the write has to show as a write error.
    return raw_->Write(data, length, DeadlineFor(timeoutMs));
  }

 private:
  AlsaSequencer& owner_;
  const uint32_t ref_;
  std::mutex sendMutex_;
  std::unique_ptr<RawMidiOutput> raw_;
};

// Holds just the port number. Incoming bytes do not pass through this object; the reader finds the
// sink in the owner's routes_.
class AlsaSequencer::Input final : public IInputConnection {
 public:
  Input(AlsaSequencer& owner, int port) : owner_(owner), port_(port) {}
  ~Input() override {
    // The route goes before the port, and the route lock is released again before the sequencer
    // lock is taken. After this line the reader no longer calls the sink, so the sink may be
    // destroyed once the connection is.
    owner_.Unregister(port_);  // waits for a delivery in flight
    std::lock_guard<std::mutex> lock(owner_.seqMutex_);
    snd_seq_delete_simple_port(owner_.seq_, port_);
  }

 private:
  AlsaSequencer& owner_;
  int port_;
};

// Probes with a handle of its own that is closed again, leaving the shared client and its
// remembered open failure untouched.
bool AlsaSequencer::Available() {
  struct stat st {};
  if (stat(kDeviceNode, &st) != 0) return false;  // alsa-lib would print its error
  snd_seq_t* seq = nullptr;
  if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) return false;
  snd_seq_close(seq);
  return true;
}

AlsaSequencer::~AlsaSequencer() {
  if (running_.exchange(false)) {
    uint64_t one = 1;
    // The reader sleeps in a poll without timeout, so clearing running_ alone would not wake it.
    // The descriptor and the sequencer handle are closed only after reader_.Stop(), because the
    // thread uses both.
    [[maybe_unused]] ssize_t w = write(stopFd_, &one, sizeof(one));
    reader_.Stop();
  }
  if (stopFd_ >= 0) close(stopFd_);
  if (seq_) snd_seq_close(seq_);
}

void AlsaSequencer::Diagnose(std::atomic<bool>& once, const std::string& text) {
  // The exchange lets exactly one thread print for each flag. Messages that share a flag, like the
  // two in EnsureOpen, silence each other as well.
  if (!once.exchange(true)) std::fprintf(stderr, "PLIMB2 Editor: %s\n", text.c_str());
}

int AlsaSequencer::ClientId() { return client_.load(); }

bool AlsaSequencer::EnsureOpen() {
  std::lock_guard<std::mutex> lock(openMutex_);
  if (seq_) return true;
  // Without the device node there is nothing to open, and alsa-lib would print its open error
  // on every listing; say it once instead. A node that failed is tried again only when it has
  // been made anew.
  struct stat st {};
  if (stat(kDeviceNode, &st) != 0) {
    Diagnose(saidNoSequencer_,
             std::string("no ALSA sequencer (") + kDeviceNode + ": " + std::strerror(errno) + "); no ALSA MIDI ports");
    return false;
  }
  if (openFailed_ && failedNode_ == st.st_ino) return false;
  snd_seq_t* seq = nullptr;
  int r = snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK);
  if (r < 0) {
    openFailed_ = true;
    failedNode_ = st.st_ino;
    Diagnose(saidNoSequencer_, std::string("cannot open the ALSA sequencer: ") + snd_strerror(r) + "; no ALSA MIDI ports");
    return false;
  }
  snd_seq_set_client_name(seq, "PLIMB2 Editor");
  // The reader must be able to take any event that fits the client's input pool.
  snd_seq_client_pool_t* pool;
  snd_seq_client_pool_alloca(&pool);
  if (snd_seq_get_client_pool(seq, pool) >= 0) {
    // A long event takes up several cells of the pool, so the largest one could fill it: a pool of
    // 200 cells asks for room for 201 events. Where kMaxInputBuffer cuts this short, ReadRound
    // deals with the event that does not fit.
    const size_t need = (snd_seq_client_pool_get_input_pool(pool) + 1) * sizeof(snd_seq_event_t);
    if (need > snd_seq_get_input_buffer_size(seq)) snd_seq_set_input_buffer_size(seq, std::min(need, kMaxInputBuffer));
  }
  // Ports that come and go: the system announces them to a hidden port of ours.
  announcePort_ = snd_seq_create_simple_port(seq, "Announcements", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
                                             SND_SEQ_PORT_TYPE_APPLICATION);
  // The client is usable without announcements: SyncWithReader then returns at once, and List
  // retires whatever it no longer finds.
  if (announcePort_ >= 0 && snd_seq_connect_from(seq, announcePort_, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE) < 0) {
    snd_seq_delete_simple_port(seq, announcePort_);
    announcePort_ = -1;
  }
  stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (stopFd_ < 0) {
    snd_seq_close(seq);
    announcePort_ = -1;
    return false;
  }
  // Set after the ports and stopFd_ exist and before the reader starts, as the thread uses the
  // handle straight away. running_ must be true by then too, or the thread's loop would end before
  // its first poll.
  seq_ = seq;
  client_.store(snd_seq_client_id(seq));
  running_.store(true);
  // Without a reader the client stays open for listing and sending, but nothing is delivered to
  // sinks.
  if (!reader_.Start(this)) running_.store(false);
  return true;
}

// A negative port retires all ports of the client. The refs_ entry remains, marked dead, so an old
// ref is refused instead of reaching a port that later gets the same numbers.
void AlsaSequencer::Retire(int client, int port) {
  std::lock_guard<std::mutex> lock(tableMutex_);
  for (auto it = liveRefs_.begin(); it != liveRefs_.end();) {
    if (it->first.first == client && (port < 0 || it->first.second == port)) {
      refs_[it->second].live = false;
      it = liveRefs_.erase(it);
    } else {
      ++it;
    }
  }
}

bool AlsaSequencer::FindPort(uint32_t ref, Port& out) {
  std::lock_guard<std::mutex> lock(tableMutex_);
  auto it = refs_.find(ref);
  if (it == refs_.end() || !it->second.live) return false;
  // Copied under the lock, so the caller can go on to open the port without holding the table.
  out = it->second;
  return true;
}

bool AlsaSequencer::IsLive(uint32_t ref) {
  std::lock_guard<std::mutex> lock(tableMutex_);
  auto it = refs_.find(ref);
  return it != refs_.end() && it->second.live;
}

// Announcements already made reach the table before a listing reads it: an echo sent to our own
// announcement port comes back after everything queued before it.
void AlsaSequencer::SyncWithReader() {
  // On the reader's own thread, as when a sink lists ports, nobody could read the echo during the
  // wait, and the listing would stall for the whole of kSyncWait.
  if (!running_.load() || announcePort_ < 0 || readerId_.load() == std::this_thread::get_id()) return;
  uint32_t ticket;
  {
    std::lock_guard<std::mutex> lock(syncMutex_);
    ticket = ++echoSent_;
  }
  snd_seq_event_t ev;
  snd_seq_ev_clear(&ev);
  ev.type = SND_SEQ_EVENT_ECHO;
  snd_seq_ev_set_source(&ev, announcePort_);
  snd_seq_ev_set_dest(&ev, client_.load(), announcePort_);
  snd_seq_ev_set_direct(&ev);
  ev.data.raw32.d[0] = ticket;
  int r;
  {
    std::lock_guard<std::mutex> lock(seqMutex_);
    r = snd_seq_event_output_direct(seq_, &ev);
  }
  if (r < 0) return;
  std::unique_lock<std::mutex> lock(syncMutex_);
  // The signed difference survives the ticket's wrap: 1 seen against ticket 0xFFFFFFFF gives 2,
  // which counts as reached. A later caller's echo serves as well. On a timeout the listing goes
  // ahead with the table as it stands.
  synced_.wait_for(lock, kSyncWait, [&] { return static_cast<int32_t>(echoSeen_ - ticket) >= 0; });
}

std::vector<EndpointInfo> AlsaSequencer::List(bool sources) {
  std::vector<EndpointInfo> out;
  if (!EnsureOpen()) return out;
  SyncWithReader();
  struct Found {
    Port port;
    unsigned caps;
    std::string manufacturer, model;
  };
  // Ports are gathered under the sequencer lock and merged into the table afterwards under the
  // table lock, so the two are not held together.
  std::vector<Found> found;
  {
    snd_seq_client_info_t* cinfo;
    snd_seq_port_info_t* pinfo;
    snd_seq_client_info_alloca(&cinfo);
    snd_seq_port_info_alloca(&pinfo);
    std::lock_guard<std::mutex> lock(seqMutex_);
    // The query moves to the next number above the one set, so -1 starts the walk at client 0; the
    // port walk below begins the same way.
    snd_seq_client_info_set_client(cinfo, -1);
    while (snd_seq_query_next_client(seq_, cinfo) >= 0) {
      int client = snd_seq_client_info_get_client(cinfo);
      if (client == client_.load() || client == SND_SEQ_CLIENT_SYSTEM) continue;
      std::string manufacturer, model;
      DescribeClient(cinfo, manufacturer, model);
      snd_seq_port_info_set_client(pinfo, client);
      snd_seq_port_info_set_port(pinfo, -1);
      while (snd_seq_query_next_port(seq_, pinfo) >= 0) {
        Port p;
        p.client = client;
        p.port = snd_seq_port_info_get_port(pinfo);
        p.live = true;
        p.hardware = (snd_seq_port_info_get_type(pinfo) & SND_SEQ_PORT_TYPE_HARDWARE) != 0;
        // A program's client gets card -1, which RawMidiOutputOf turns down.
        p.card = snd_seq_client_info_get_type(cinfo) == SND_SEQ_KERNEL_CLIENT ? snd_seq_client_info_get_card(cinfo) : -1;
        p.clientName = snd_seq_client_info_get_name(cinfo);
        p.portName = snd_seq_port_info_get_name(pinfo);
        found.push_back({p, snd_seq_port_info_get_capability(pinfo), manufacturer, model});
      }
    }
  }
  const unsigned caps = sources ? (SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ)
                                : (SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE);
  std::lock_guard<std::mutex> lock(tableMutex_);
  std::set<std::pair<int, int>> present;
  for (const Found& f : found) {
    const std::pair<int, int> key{f.port.client, f.port.port};
    present.insert(key);
    auto live = liveRefs_.find(key);
    // Other names under the same numbers: another port that came after an unnoticed unplug.
    if (live != liveRefs_.end()) {
      const Port& known = refs_[live->second];
      if (known.clientName != f.port.clientName || known.portName != f.port.portName) {
        refs_[live->second].live = false;
        liveRefs_.erase(live);
        live = liveRefs_.end();
      }
    }
    uint32_t ref;
    if (live != liveRefs_.end()) {
      // A port already known keeps its ref from one listing to the next, and connections opened on
      // it stay live.
      ref = live->second;
    } else {
      ref = nextRef_++;
      refs_[ref] = f.port;
      liveRefs_[key] = ref;
    }
    // The filter comes after the port was entered in present and the table. Were it earlier,
    // listing sources would retire every port that can only be written to, and the outputs open on
    // them would stop sending.
    if ((f.caps & caps) != caps || (f.caps & SND_SEQ_PORT_CAP_NO_EXPORT)) continue;
    out.push_back({ref, f.port.clientName, f.port.portName, f.manufacturer, f.model, f.port.hardware});
  }
  // Catches ports whose exit was not announced or not yet handled: what this walk did not meet is
  // retired.
  for (auto it = liveRefs_.begin(); it != liveRefs_.end();) {
    if (present.count(it->first)) {
      ++it;
    } else {
      refs_[it->second].live = false;
      it = liveRefs_.erase(it);
    }
  }
  return out;
}

std::vector<EndpointInfo> AlsaSequencer::Sources() { return List(true); }
std::vector<EndpointInfo> AlsaSequencer::Destinations() { return List(false); }

std::unique_ptr<IOutputConnection> AlsaSequencer::OpenOutput(uint32_t ref, const std::string&,
                                                             const std::string& portName) {
  // An unknown or retired ref gives null, whereas a refusal by the sequencer for a live one is
  // thrown as BackendError.
  if (ref == 0 || !EnsureOpen()) return nullptr;
  Port dest;
  if (!FindPort(ref, dest)) return nullptr;
  if (dest.hardware) {
    // Failing to find or open the raw output is no error; the connection then goes through the
    // sequencer below.
    if (auto address = RawMidiOutputOf(dest.card, dest.clientName, dest.port, dest.portName)) {
      if (auto raw = RawMidiOutput::Open(*address)) return std::make_unique<RawOutput>(*this, ref, std::move(raw));
    }
  }
  std::lock_guard<std::mutex> lock(seqMutex_);
  // The destination subscribes to this port, so the port has to be readable although we send from
  // it.
  int port = snd_seq_create_simple_port(seq_, portName.c_str(), SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                        SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
  if (port < 0) throw BackendError(port, "snd_seq_create_simple_port failed");
  // The subscription opens a card's port; the events themselves go to the destination alone.
  int r = snd_seq_connect_to(seq_, port, dest.client, dest.port);
  if (r < 0) {
    snd_seq_delete_simple_port(seq_, port);
    throw BackendError(r, "snd_seq_connect_to failed");
  }
  return std::make_unique<SeqOutput>(*this, ref, port, dest.client, dest.port, dest.hardware);
}

std::unique_ptr<IInputConnection> AlsaSequencer::OpenInput(uint32_t ref, const std::string&,
                                                           const std::string& portName, IPacketSink* sink) {
  if (ref == 0 || !EnsureOpen()) return nullptr;
  Port source;
  if (!FindPort(ref, source)) return nullptr;
  // The sequencer lock is never held while the route lock is taken: the reader holds the route
  // lock while sinks run, and a sink may send.
  int port;
  {
    std::lock_guard<std::mutex> lock(seqMutex_);
    port = snd_seq_create_simple_port(seq_, portName.c_str(), SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                      SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
  }
  if (port < 0) throw BackendError(port, "snd_seq_create_simple_port failed");
  {
    std::lock_guard<std::recursive_mutex> lock(routeMutex_);
    // Entered before the subscription is made, so that the very first event from the source
    // already finds its sink.
    routes_[port] = Route{sink, source.client, source.port};
  }
  int r;
  {
    std::lock_guard<std::mutex> lock(seqMutex_);
    r = snd_seq_connect_from(seq_, port, source.client, source.port);
  }
  if (r < 0) {
    Unregister(port);
    std::lock_guard<std::mutex> lock(seqMutex_);
    snd_seq_delete_simple_port(seq_, port);
    throw BackendError(r, "snd_seq_connect_from failed");
  }
  return std::make_unique<Input>(*this, port);
}

// The reader holds this lock through a whole round of sink calls, so another thread waits here
// until the round is over. The lock is recursive, so a sink may close an input from within
// OnPackets.
void AlsaSequencer::Unregister(int port) {
  std::lock_guard<std::recursive_mutex> lock(routeMutex_);
  routes_.erase(port);
}

// Takes every event there is now. An event can be too large for alsa-lib's input buffer: it then
// can never be read, and poll keeps saying it is there. The buffer is enlarged (alsa-lib drops
// the input when it does that) or, at its limit, the input is dropped, each with a diagnostic;
// the reader never spins on it.
bool AlsaSequencer::ReadRound(std::vector<Incoming>& out, bool readable) {
  snd_midi_event_t* decoder = nullptr;
  snd_midi_event_new(256, &decoder);
  // Gives every decoded message its own status byte: two notes come out as 90 3C 40 and 90 3E 40,
  // not with the second cut to 3E 40, so each packet can be read alone.
  if (decoder) snd_midi_event_no_status(decoder, 1);
  bool progressed = false;
  std::lock_guard<std::mutex> lock(seqMutex_);
  for (;;) {
    snd_seq_event_t* ev = nullptr;
    const int r = snd_seq_event_input(seq_, &ev);
    // Reading goes on after an overrun, because the events that did arrive are still to be taken.
    if (r == -ENOSPC) {
      Diagnose(saidOverrun_, "MIDI input overran; incoming events were lost");
      progressed = true;
      continue;
    }
    if (r < 0 || !ev) break;
    progressed = true;
    Incoming in;
    in.type = ev->type;
    in.destPort = ev->dest.port;
    in.sourceClient = ev->source.client;
    in.sourcePort = ev->source.port;
    if (ev->type == SND_SEQ_EVENT_SYSEX) {
      const auto* p = static_cast<const uint8_t*>(ev->data.ext.ptr);
      // Copied because the event lies in alsa-lib's input buffer, which later reads reuse. Each
      // event becomes one packet; pieces of a longer SysEx are not joined here.
      in.bytes.assign(p, p + ev->data.ext.len);
    } else if (ev->type == SND_SEQ_EVENT_PORT_EXIT || ev->type == SND_SEQ_EVENT_CLIENT_EXIT) {
      in.addrClient = ev->data.addr.client;
      in.addrPort = ev->data.addr.port;
    } else if (ev->type == SND_SEQ_EVENT_ECHO) {
      in.echo = ev->data.raw32.d[0];
    } else if (decoder) {
      uint8_t buf[16];
      snd_midi_event_reset_decode(decoder);
      long len = snd_midi_event_decode(decoder, buf, sizeof(buf), ev);
      // An event with no MIDI form leaves bytes empty, and ThreadProc passes over it.
      if (len > 0) in.bytes.assign(buf, buf + len);
    }
    out.push_back(std::move(in));
  }
  if (decoder) snd_midi_event_free(decoder);
  // Only the case where poll reported input and yet nothing could be read goes further.
  if (progressed || !readable) return progressed;
  snd_seq_client_pool_t* pool;
  snd_seq_client_pool_alloca(&pool);
  // As many free cells as the pool has means that no event is queued.
  if (snd_seq_get_client_pool(seq_, pool) < 0 ||
      snd_seq_client_pool_get_input_free(pool) >= snd_seq_client_pool_get_input_pool(pool)) {
    return false;  // nothing is waiting after all
  }
  const size_t size = snd_seq_get_input_buffer_size(seq_);
  if (size < kMaxInputBuffer) {
    // Growing fourfold, 16000 bytes become 64000, or kMaxInputBuffer if that is less.
    const size_t larger = std::min(size * 4, kMaxInputBuffer);
    snd_seq_set_input_buffer_size(seq_, larger);
    Diagnose(saidOversize_, "an incoming MIDI event larger than " + std::to_string(size) +
                                " bytes was dropped; larger ones are taken from now on");
  } else {
    snd_seq_drop_input(seq_);
    Diagnose(saidOversize_, "an incoming MIDI event larger than " + std::to_string(size) + " bytes was dropped");
  }
  // Dropping the input counts as progress, so the reader polls again without its pause.
  return true;
}

void* AlsaSequencer::ThreadProc() {
  readerId_.store(std::this_thread::get_id());
  std::vector<pollfd> fds(1);
  {
    std::lock_guard<std::mutex> lock(seqMutex_);
    int n = snd_seq_poll_descriptors_count(seq_, POLLIN);
    // Slot 0 is kept for stopFd_ and the sequencer's descriptors follow; the second resize trims
    // the list to those really filled in.
    fds.resize(static_cast<size_t>(std::max(n, 0)) + 1);
    n = snd_seq_poll_descriptors(seq_, fds.data() + 1, static_cast<unsigned>(fds.size() - 1), POLLIN);
    fds.resize(static_cast<size_t>(std::max(n, 0)) + 1);
  }
  int fruitless = 0;
  while (running_.load()) {
    fds[0] = {stopFd_, POLLIN, 0};
    // A poll interrupted by a signal reports nothing, so stale flags from the round before would
    // otherwise be taken for new input.
    for (size_t i = 1; i < fds.size(); ++i) fds[i].revents = 0;
    if (poll(fds.data(), static_cast<nfds_t>(fds.size()), -1) < 0 && errno != EINTR) break;
    if (fds[0].revents) break;
    bool readable = false;
    for (size_t i = 1; i < fds.size(); ++i) readable |= (fds[i].revents & (POLLIN | POLLERR)) != 0;
    std::vector<Incoming> events;
    if (ReadRound(events, readable)) {
      fruitless = 0;
    } else if (readable && ++fruitless > 2) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));  // readiness that leads nowhere
    }

    // Announcements and echoes first: they change what later listings see.
    for (const Incoming& in : events) {
      if (in.destPort != announcePort_) continue;
      if (in.type == SND_SEQ_EVENT_PORT_EXIT) Retire(in.addrClient, in.addrPort);
      if (in.type == SND_SEQ_EVENT_CLIENT_EXIT) Retire(in.addrClient, -1);
      // Other clients' echoes are ignored, since their numbers are not our tickets.
      if (in.type == SND_SEQ_EVENT_ECHO && in.sourceClient == client_.load()) {
        std::lock_guard<std::mutex> lock(syncMutex_);
        if (static_cast<int32_t>(in.echo - echoSeen_) > 0) echoSeen_ = in.echo;
        synced_.notify_all();
      }
    }

    // One round of events becomes one packet list per input port.
    std::map<int, std::vector<const std::vector<uint8_t>*>> lists;
    // Held until the end of the round, sink calls included; this is what Unregister waits for.
    std::lock_guard<std::recursive_mutex> lock(routeMutex_);
    for (const Incoming& in : events) {
      if (in.destPort == announcePort_ || in.bytes.empty()) continue;
      auto it = routes_.find(in.destPort);
      // Only the port this input was opened on is heard; events that others send directly to our
      // port are dropped.
      if (it == routes_.end() || in.sourceClient != it->second.sourceClient || in.sourcePort != it->second.sourcePort)
        continue;
      lists[in.destPort].push_back(&in.bytes);
    }
    for (auto& [port, packets] : lists) {
      // Looked up anew because a sink called earlier in this loop may have closed this input.
      auto it = routes_.find(port);
      if (it == routes_.end() || !it->second.sink) continue;
      std::vector<Packet> list;
      // The packets point into this round's events, which are gone in the next one, so a sink has
      // to copy what it wants to keep.
      for (const auto* p : packets) list.push_back({p->data(), p->size()});
      it->second.sink->OnPackets(list.data(), list.size());
    }
  }
  return nullptr;
}

}  // namespace plimb2::midi
