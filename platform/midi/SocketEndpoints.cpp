/*
 * Finds devices by the description files in a folder and connects to their sockets as MIDI inputs
 * and outputs. A scan gives each named endpoint a ref, and opening looks that ref up, connects and
 * sends a role byte before the connection object takes over the descriptor. Outputs send on the
 * caller's thread; each input has a thread that drains its socket, decodes packet lists and calls
 * the sink. The ref tables are shared between callers under mutex_, and entries are not removed,
 * so a ref keeps its meaning after its device has gone.
 */
#include "platform/midi/SocketEndpoints.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/base/XThread.h"
#include "platform/mainloop/Clock.h"
#include "platform/midi/DatagramBatch.h"
#include "platform/midi/ReadBatcher.h"
#include "platform/midi/SocketWire.h"

namespace plimb2::midi {
namespace {

constexpr uint32_t kShortSendTimeoutMs = 1000;
constexpr int64_t kConnectTimeoutMs = 2000;

// Turns a relative timeout into the deadline SendDatagram expects, where a negative value means no
// limit. Without the special case kWaitForever would end after about 49 days.
int64_t DeadlineFor(uint32_t timeoutMs) {
  if (timeoutMs == IOutputConnection::kWaitForever) return -1;
  return MonotonicClock::Now() + timeoutMs;
}

class SocketOutput final : public IOutputConnection {
 public:
  explicit SocketOutput(int fd) : fd_(fd) {}
  ~SocketOutput() override { close(fd_); }

  bool SendShort(const uint8_t* bytes, size_t length) override {
    if (length == 0 || length > wire::kMaxSysExPiece) return false;
    return wire::SendDatagram(fd_, bytes, length, DeadlineFor(kShortSendTimeoutMs));
  }

  // Cuts the data into pieces of at most kMaxSysExPiece bytes, one datagram each, under one
  // deadline for the whole call. On false, earlier pieces may already have gone out. A length of 0
  // sends nothing and answers true.
  bool SendSysEx(const uint8_t* data, size_t length, uint32_t timeoutMs) override {
    int64_t deadline = DeadlineFor(timeoutMs);
    for (size_t at = 0; at < length; at += wire::kMaxSysExPiece) {
      size_t n = std::min(wire::kMaxSysExPiece, length - at);
      if (!wire::SendDatagram(fd_, data + at, n, deadline)) return false;
    }
    return true;
  }

  TrySend TrySendSysEx(const uint8_t* data, size_t length) override {
    // Longer data would need several datagrams, and the socket could fill up after the first;
    // kBusy promises that nothing was sent.
    if (length == 0 || length > wire::kMaxSysExPiece) return TrySend::kBusy;
    for (;;) {
      const ssize_t n = send(fd_, data, length, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n == static_cast<ssize_t>(length)) return TrySend::kSent;
      if (n >= 0) return TrySend::kFailed;  // a seqpacket send is whole or nothing
      if (errno == EINTR) continue;
      return errno == EAGAIN || errno == EWOULDBLOCK ? TrySend::kBusy : TrySend::kFailed;
    }
  }

 private:
  int fd_;
};

// Reads packet lists on its own thread until closed; a hang-up just ends the input. While a long
// message arrives at a steady pace, its data collects in the socket for a while between reads
// (ReadBatcher), so that the reader wakes once per hold instead of once per datagram.
class SocketInput final : public IInputConnection, private IXThreadProc {
 public:
  // Takes over fd only when it returns normally. If it throws, the destructor does not run, so
  // stopFd_ is closed here where needed and fd is left to the caller.
  SocketInput(int fd, IPacketSink* sink) : fd_(fd), sink_(sink) {
    stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stopFd_ < 0) throw BackendError(-errno, "eventfd failed");
    running_.store(true);
    if (!thread_.Start(this)) {
      close(stopFd_);
      throw BackendError(-EAGAIN, "input thread did not start");
    }
  }
  ~SocketInput() override {
    running_.store(false);
    // Wakes the thread from poll, which may be waiting without limit or sitting out a hold.
    uint64_t one = 1;
    [[maybe_unused]] ssize_t w = write(stopFd_, &one, sizeof(one));
    thread_.Stop();
    close(stopFd_);
    close(fd_);
  }

 private:
  void* ThreadProc() override {
    pthread_setname_np(pthread_self(), "plimb2-midi-in");
    DatagramBatch batch;
    ReadBatcher batcher;
    std::vector<Packet> packets;
    bool connected = true;
    int64_t holdMs = 0;
    while (running_.load()) {
      // During a hold only a stop is listened for.
      pollfd p[2] = {{stopFd_, POLLIN, 0}, {connected && holdMs == 0 ? fd_ : -1, POLLIN, 0}};
      int r = poll(p, 2, holdMs > 0 ? static_cast<int>(holdMs) : -1);
      if (r < 0) {
        if (errno == EINTR) continue;
        break;
      }
      if (p[0].revents) break;
      const bool held = holdMs > 0;
      holdMs = 0;
      // After a hold the socket was not polled and revents says nothing about it, so it is read
      // regardless. A hang-up is drained too, since datagrams may still be queued ahead of it.
      if (held || (p[1].revents & (POLLIN | POLLHUP | POLLERR))) {
        size_t bytes = 0, datagram = 0;
        connected = Drain(batch, packets, bytes, datagram);
        if (!connected) continue;
        if (bytes == 0) {
          batcher.Reset();
        } else {
          // The sink is asked after Drain, when it has seen all the delivered bytes. For example,
          // 3000 bytes measured over 60 ms, 1000 to come and datagrams of up to 500 give (1000 +
          // 500) * 60 / 3000 + 1 = 31 ms of hold.
          holdMs = batcher.AfterRead(MonotonicClock::Now(), bytes, sink_->BytesToCome(), datagram);
        }
      } else if (p[1].revents & POLLNVAL) {
        connected = false;
      }
    }
    return nullptr;
  }

  // Delivers the datagrams waiting, in order, on one wake-up; false once the peer hung up. A
  // burst longer than kMaxRounds batches goes back through poll, which also sees a stop.
  // bytes: what they carried; datagram: the largest.
  bool Drain(DatagramBatch& batch, std::vector<Packet>& packets, size_t& bytes, size_t& datagram) {
    constexpr int kMaxRounds = 8;
    for (int round = 0; round < kMaxRounds && running_.load(); ++round) {
      const DatagramBatch::Result got = batch.Receive(fd_);
      for (size_t i = 0; i < got.count && running_.load(); ++i) {
        bytes += batch.Length(i);
        datagram = std::max(datagram, batch.Length(i));
        // The packets point into the batch's data and are not copies, so each datagram is
        // delivered before the next is decoded. A malformed or empty list is skipped, but its
        // bytes still count towards the pace.
        if (wire::DecodePacketList(batch.Data(i), batch.Length(i), packets) && !packets.empty()) {
          sink_->OnPackets(packets.data(), packets.size());
        }
      }
      if (got.hangUp) return false;
      if (got.drained) return true;
    }
    return true;
  }

  int fd_;
  int stopFd_ = -1;
  IPacketSink* sink_;
  std::atomic<bool> running_{false};
  CXThread thread_;
};

// Connects and announces the role, which must be the first datagram: the device drops a client
// that opens with anything else. Returns a descriptor the caller owns, or throws with nothing left
// open.
int OpenWithRole(const std::string& path, char role) {
  int fd = wire::ConnectSeqPacket(path, MonotonicClock::Now() + kConnectTimeoutMs);
  if (fd < 0) throw BackendError(-errno, "cannot connect to " + path);
  uint8_t r = static_cast<uint8_t>(role);
  if (!wire::SendDatagram(fd, &r, 1, MonotonicClock::Now() + kShortSendTimeoutMs)) {
    close(fd);
    throw BackendError(-EIO, "no role sent to " + path);
  }
  return fd;
}

}  // namespace

SocketEndpoints::SocketEndpoints(std::string folder) : folder_(std::move(folder)) {}

// The caller holds mutex_. A path's source and destination have separate keys and so separate
// refs; the first ref given out is 0x40000001. Asking again for the same pair returns the same
// ref.
uint32_t SocketEndpoints::RefFor(const std::string& socketPath, bool source) {
  std::string key = socketPath + (source ? "\nS" : "\nD");
  auto it = refs_.find(key);
  if (it != refs_.end()) return it->second;
  uint32_t ref = kRefBit | nextRef_++;
  refs_.emplace(key, ref);
  known_.emplace(ref, Known{socketPath, source});
  return ref;
}

// False for a ref that no scan gave out, and for one of the other direction. A device that has
// since gone is still found here; the connect then fails.
bool SocketEndpoints::Lookup(uint32_t ref, bool source, std::string& socketPath) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = known_.find(ref);
  if (it == known_.end() || it->second.source != source) return false;
  socketPath = it->second.socketPath;
  return true;
}

// Lists devices that have both a valid description and a socket of the same stem. Files that fail
// a check are passed over, and a folder that cannot be read gives an empty list.
std::vector<EndpointInfo> SocketEndpoints::Scan(bool sources) {
  namespace fs = std::filesystem;
  std::vector<std::pair<std::string, wire::DeviceInfo>> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& path = it->path();
    if (path.extension() != ".info" || !wire::IsValidDeviceFileName(path.stem().string())) continue;
    fs::path sock = path;
    sock.replace_extension(".sock");
    if (!fs::is_socket(sock, ec)) continue;
    const auto text = wire::ReadInfoFile(path.string());
    if (!text) continue;
    auto info = wire::ParseInfo(*text);
    if (info) found.emplace_back(sock.string(), *info);
  }
  // Directory order is unspecified. Sorting by path keeps the list steady and numbers endpoints
  // new to this scan in path order.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<EndpointInfo> out;
  // Taken only now, for RefFor, so that file reading does not hold up an open on another thread.
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& [sock, info] : found) {
    const std::string& name = sources ? info.source : info.destination;
    if (name.empty()) continue;
    out.push_back({RefFor(sock, sources), info.device, name, info.manufacturer, info.model});
  }
  return out;
}

std::vector<EndpointInfo> SocketEndpoints::Sources() { return Scan(true); }
std::vector<EndpointInfo> SocketEndpoints::Destinations() { return Scan(false); }

std::unique_ptr<IOutputConnection> SocketEndpoints::OpenOutput(uint32_t ref, const std::string&, const std::string&) {
  std::string path;
  if (!Lookup(ref, false, path)) return nullptr;
  return std::make_unique<SocketOutput>(OpenWithRole(path, wire::kRoleOutput));
}

std::unique_ptr<IInputConnection> SocketEndpoints::OpenInput(uint32_t ref, const std::string&, const std::string&,
                                                             IPacketSink* sink) {
  std::string path;
  if (!Lookup(ref, true, path)) return nullptr;
  int fd = OpenWithRole(path, wire::kRoleInput);
  try {
    // Once constructed, the input closes fd itself; the catch covers a constructor that threw
    // before taking it over.
    return std::make_unique<SocketInput>(fd, sink);
  } catch (...) {
    close(fd);
    throw;
  }
}

}  // namespace plimb2::midi
