#include "platform/midi/AlsaSequencer.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <vector>

#include "platform/mainloop/Clock.h"

namespace plimb2::midi {
namespace {

constexpr size_t kSysExEventBytes = 256;
constexpr uint32_t kShortSendTimeoutMs = 1000;

std::string ReadLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  if (line.size() > 128) line.resize(128);
  return line;
}

void DescribeClient(snd_seq_client_info_t* info, std::string& manufacturer, std::string& model) {
  int card = snd_seq_client_info_get_card(info);
  if (card >= 0) {
    std::string base = "/sys/class/sound/card" + std::to_string(card) + "/device/../";
    manufacturer = ReadLine(base + "manufacturer");
    model = ReadLine(base + "product");
    if (!manufacturer.empty() || !model.empty()) return;
  }
  std::string name = snd_seq_client_info_get_name(info);
  size_t blank = name.find(' ');
  manufacturer = name.substr(0, blank);
  model = blank == std::string::npos ? std::string() : name.substr(blank + 1);
}

// Waits until the sequencer can take more output or the deadline passes.
bool WaitWritable(snd_seq_t* seq, int64_t deadlineMs) {
  int n = snd_seq_poll_descriptors_count(seq, POLLOUT);
  std::vector<pollfd> fds(n > 0 ? n : 1);
  n = snd_seq_poll_descriptors(seq, fds.data(), fds.size(), POLLOUT);
  int waitMs = -1;
  if (deadlineMs >= 0) {
    int64_t left = deadlineMs - MonotonicClock::Now();
    if (left <= 0) return false;
    waitMs = static_cast<int>(left);
  }
  return poll(fds.data(), n, waitMs) >= 0;
}

int64_t DeadlineFor(uint32_t timeoutMs) {
  return timeoutMs == IOutputConnection::kWaitForever ? -1 : MonotonicClock::Now() + timeoutMs;
}

}  // namespace

class AlsaSequencer::Output final : public IOutputConnection {
 public:
  Output(AlsaSequencer& owner, int port) : owner_(owner), port_(port) {
    snd_midi_event_new(16, &encoder_);
    if (encoder_) snd_midi_event_no_status(encoder_, 1);
  }
  ~Output() override {
    std::lock_guard<std::mutex> lock(owner_.outMutex_);
    snd_seq_delete_simple_port(owner_.seq_, port_);
    if (encoder_) snd_midi_event_free(encoder_);
  }

  bool SendShort(const uint8_t* bytes, size_t length) override {
    if (!encoder_ || length == 0) return false;
    std::lock_guard<std::mutex> lock(owner_.outMutex_);
    snd_midi_event_reset_encode(encoder_);
    snd_seq_event_t ev;
    snd_seq_ev_clear(&ev);
    long used = snd_midi_event_encode(encoder_, bytes, static_cast<long>(length), &ev);
    if (used <= 0 || ev.type == SND_SEQ_EVENT_NONE) return false;
    return Put(ev, MonotonicClock::Now() + kShortSendTimeoutMs) && Drain(MonotonicClock::Now() + kShortSendTimeoutMs);
  }

  bool SendSysEx(const uint8_t* data, size_t length, uint32_t timeoutMs) override {
    int64_t deadline = DeadlineFor(timeoutMs);
    std::lock_guard<std::mutex> lock(owner_.outMutex_);
    for (size_t at = 0; at < length; at += kSysExEventBytes) {
      snd_seq_event_t ev;
      snd_seq_ev_clear(&ev);
      snd_seq_ev_set_sysex(&ev, std::min(kSysExEventBytes, length - at), const_cast<uint8_t*>(data + at));
      if (!Put(ev, deadline)) return false;
    }
    // Completion means everything has left our output buffer.
    return Drain(deadline);
  }

 private:
  bool Put(snd_seq_event_t& ev, int64_t deadline) {
    snd_seq_ev_set_source(&ev, port_);
    snd_seq_ev_set_subs(&ev);
    snd_seq_ev_set_direct(&ev);
    for (;;) {
      int r = snd_seq_event_output(owner_.seq_, &ev);
      if (r >= 0) return true;
      if (r != -EAGAIN) return false;
      if (snd_seq_drain_output(owner_.seq_) < 0 && !WaitWritable(owner_.seq_, deadline)) return false;
    }
  }
  bool Drain(int64_t deadline) {
    for (;;) {
      int r = snd_seq_drain_output(owner_.seq_);
      if (r == 0) return true;
      if (r < 0 && r != -EAGAIN) return false;
      if (!WaitWritable(owner_.seq_, deadline)) return false;
    }
  }

  AlsaSequencer& owner_;
  int port_;
  snd_midi_event_t* encoder_ = nullptr;
};

class AlsaSequencer::Input final : public IInputConnection {
 public:
  Input(AlsaSequencer& owner, int port) : owner_(owner), port_(port) {}
  ~Input() override {
    owner_.Unregister(port_);
    std::lock_guard<std::mutex> lock(owner_.outMutex_);
    snd_seq_delete_simple_port(owner_.seq_, port_);
  }

 private:
  AlsaSequencer& owner_;
  int port_;
};

bool AlsaSequencer::Available() {
  snd_seq_t* seq = nullptr;
  if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) return false;
  snd_seq_close(seq);
  return true;
}

AlsaSequencer::~AlsaSequencer() {
  if (running_.load()) {
    running_.store(false);
    uint64_t one = 1;
    [[maybe_unused]] ssize_t w = write(stopFd_, &one, sizeof(one));
    reader_.Stop();
  }
  if (stopFd_ >= 0) close(stopFd_);
  if (seq_) snd_seq_close(seq_);
}

bool AlsaSequencer::EnsureOpen() {
  std::lock_guard<std::mutex> lock(openMutex_);
  if (seq_) return true;
  snd_seq_t* seq = nullptr;
  if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) return false;
  snd_seq_set_client_name(seq, "PLIMB2 Editor");
  stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (stopFd_ < 0) {
    snd_seq_close(seq);
    return false;
  }
  seq_ = seq;
  client_ = snd_seq_client_id(seq);
  running_.store(true);
  if (!reader_.Start(this)) running_.store(false);
  return true;
}

std::vector<EndpointInfo> AlsaSequencer::List(bool sources) {
  std::vector<EndpointInfo> out;
  if (!EnsureOpen()) return out;
  const unsigned caps = sources ? (SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ)
                                : (SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE);
  snd_seq_client_info_t* cinfo;
  snd_seq_port_info_t* pinfo;
  snd_seq_client_info_alloca(&cinfo);
  snd_seq_port_info_alloca(&pinfo);
  std::lock_guard<std::mutex> lock(outMutex_);
  snd_seq_client_info_set_client(cinfo, -1);
  while (snd_seq_query_next_client(seq_, cinfo) >= 0) {
    int client = snd_seq_client_info_get_client(cinfo);
    if (client == client_ || client == SND_SEQ_CLIENT_SYSTEM) continue;
    std::string manufacturer, model;
    DescribeClient(cinfo, manufacturer, model);
    snd_seq_port_info_set_client(pinfo, client);
    snd_seq_port_info_set_port(pinfo, -1);
    while (snd_seq_query_next_port(seq_, pinfo) >= 0) {
      if ((snd_seq_port_info_get_capability(pinfo) & caps) != caps) continue;
      if (snd_seq_port_info_get_capability(pinfo) & SND_SEQ_PORT_CAP_NO_EXPORT) continue;
      int port = snd_seq_port_info_get_port(pinfo);
      out.push_back({static_cast<uint32_t>(client << 8 | port), snd_seq_client_info_get_name(cinfo),
                     snd_seq_port_info_get_name(pinfo), manufacturer, model});
    }
  }
  return out;
}

std::vector<EndpointInfo> AlsaSequencer::Sources() { return List(true); }
std::vector<EndpointInfo> AlsaSequencer::Destinations() { return List(false); }

std::unique_ptr<IOutputConnection> AlsaSequencer::OpenOutput(uint32_t ref, const std::string&,
                                                             const std::string& portName) {
  if (ref == 0 || ref > 0xFFFF || !EnsureOpen()) return nullptr;
  std::lock_guard<std::mutex> lock(outMutex_);
  int port = snd_seq_create_simple_port(seq_, portName.c_str(), SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                        SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
  if (port < 0) throw BackendError(port, "snd_seq_create_simple_port failed");
  int r = snd_seq_connect_to(seq_, port, static_cast<int>(ref >> 8), static_cast<int>(ref & 0xFF));
  if (r < 0) {
    snd_seq_delete_simple_port(seq_, port);
    throw BackendError(r, "snd_seq_connect_to failed");
  }
  return std::make_unique<Output>(*this, port);
}

std::unique_ptr<IInputConnection> AlsaSequencer::OpenInput(uint32_t ref, const std::string&,
                                                           const std::string& portName, IPacketSink* sink) {
  if (ref == 0 || ref > 0xFFFF || !EnsureOpen()) return nullptr;
  int port;
  {
    std::lock_guard<std::mutex> lock(outMutex_);
    port = snd_seq_create_simple_port(seq_, portName.c_str(), SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                      SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0) throw BackendError(port, "snd_seq_create_simple_port failed");
  }
  {
    std::lock_guard<std::recursive_mutex> lock(routeMutex_);
    routes_[port] = Route{sink, static_cast<int>(ref >> 8), static_cast<int>(ref & 0xFF)};
  }
  std::lock_guard<std::mutex> lock(outMutex_);
  int r = snd_seq_connect_from(seq_, port, static_cast<int>(ref >> 8), static_cast<int>(ref & 0xFF));
  if (r < 0) {
    Unregister(port);
    snd_seq_delete_simple_port(seq_, port);
    throw BackendError(r, "snd_seq_connect_from failed");
  }
  return std::make_unique<Input>(*this, port);
}

void AlsaSequencer::Unregister(int port) {
  std::lock_guard<std::recursive_mutex> lock(routeMutex_);
  routes_.erase(port);
}

void* AlsaSequencer::ThreadProc() {
  snd_midi_event_t* decoder = nullptr;
  snd_midi_event_new(256, &decoder);
  if (decoder) snd_midi_event_no_status(decoder, 1);
  while (running_.load()) {
    int n = snd_seq_poll_descriptors_count(seq_, POLLIN);
    std::vector<pollfd> fds(static_cast<size_t>(n > 0 ? n : 0) + 1);
    fds[0] = {stopFd_, POLLIN, 0};
    n = snd_seq_poll_descriptors(seq_, fds.data() + 1, fds.size() - 1, POLLIN);
    if (poll(fds.data(), static_cast<nfds_t>(n) + 1, -1) < 0 && errno != EINTR) break;
    if (fds[0].revents) break;
    // One round of events becomes one packet list per input port.
    std::map<int, std::vector<std::vector<uint8_t>>> lists;
    snd_seq_event_t* ev = nullptr;
    while (snd_seq_event_input(seq_, &ev) >= 0 && ev) {
      std::vector<uint8_t> bytes;
      if (ev->type == SND_SEQ_EVENT_SYSEX) {
        const auto* p = static_cast<const uint8_t*>(ev->data.ext.ptr);
        bytes.assign(p, p + ev->data.ext.len);
      } else if (decoder) {
        uint8_t buf[16];
        snd_midi_event_reset_decode(decoder);
        long len = snd_midi_event_decode(decoder, buf, sizeof(buf), ev);
        if (len > 0) bytes.assign(buf, buf + len);
      }
      if (bytes.empty()) continue;
      std::lock_guard<std::recursive_mutex> lock(routeMutex_);
      auto it = routes_.find(ev->dest.port);
      if (it == routes_.end() || ev->source.client != it->second.sourceClient ||
          ev->source.port != it->second.sourcePort) {
        continue;
      }
      lists[ev->dest.port].push_back(std::move(bytes));
    }
    std::lock_guard<std::recursive_mutex> lock(routeMutex_);
    for (auto& [port, packets] : lists) {
      auto it = routes_.find(port);
      if (it == routes_.end() || !it->second.sink) continue;
      std::vector<Packet> list;
      for (const auto& p : packets) list.push_back({p.data(), p.size()});
      it->second.sink->OnPackets(list.data(), list.size());
    }
  }
  if (decoder) snd_midi_event_free(decoder);
  return nullptr;
}

}  // namespace plimb2::midi
