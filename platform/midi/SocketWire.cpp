/*
 * Holds what both ends of a socket endpoint share: the description text, the packet list encoding,
 * and non-blocking datagram calls with deadlines. A packet list travels as one datagram, so
 * message boundaries come from the SOCK_SEQPACKET socket and the encoding only separates packets.
 * Sockets stay non-blocking; waiting is done in poll against a monotonic deadline. The functions
 * keep no state between calls and report failure through their results, with errno set by
 * ConnectSeqPacket.
 */
#include "platform/midi/SocketWire.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "platform/mainloop/Clock.h"

namespace plimb2::midi::wire {

std::string FormatInfo(const DeviceInfo& info) {
  std::ostringstream out;
  out << "device=" << info.device << "\n";
  out << "manufacturer=" << info.manufacturer << "\n";
  out << "model=" << info.model << "\n";
  if (!info.source.empty()) out << "source=" << info.source << "\n";
  if (!info.destination.empty()) out << "destination=" << info.destination << "\n";
  return out.str();
}

// Strict about form but lenient about keys: a line without '=' or a control character in a value
// rejects the whole text, an unknown key is ignored, and a repeated key keeps its last value. Only
// the device name is required.
std::optional<DeviceInfo> ParseInfo(const std::string& text) {
  if (text.size() > kMaxInfoBytes) return std::nullopt;
  DeviceInfo info;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    // The first '=' splits the line, so "model=A=B" gives the value "A=B".
    size_t eq = line.find('=');
    if (eq == std::string::npos) return std::nullopt;
    std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    for (char c : value) {
      // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
      // names would be refused.
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
    }
    if (key == "device") info.device = value;
    else if (key == "manufacturer") info.manufacturer = value;
    else if (key == "model") info.model = value;
    else if (key == "source") info.source = value;
    else if (key == "destination") info.destination = value;
  }
  if (info.device.empty()) return std::nullopt;
  return info;
}

// With no '/' and no leading dot, the name always means a visible file directly in the folder.
bool IsValidDeviceFileName(const std::string& name) {
  if (name.empty() || name.size() > 64 || name[0] == '.') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
              c == '-';
    if (!ok) return false;
  }
  return true;
}

// Writes each packet as a 4-byte little-endian length and its bytes: 90 3C 40 becomes 03 00 00 00
// 90 3C 40. A list that is too long and a list without packets both give an empty result, so the
// caller has to tell them apart.
std::vector<uint8_t> EncodePacketList(const std::vector<std::vector<uint8_t>>& packets) {
  size_t total = 0;
  for (const auto& p : packets) total += 4 + p.size();
  if (total > kMaxDatagram) return {};
  std::vector<uint8_t> out;
  out.reserve(total);
  for (const auto& p : packets) {
    uint32_t n = static_cast<uint32_t>(p.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(n >> (8 * i)));
    out.insert(out.end(), p.begin(), p.end());
  }
  return out;
}

// The packets point into data, which must outlive them. On false, out may still hold the packets
// before the malformed one.
bool DecodePacketList(const uint8_t* data, size_t length, std::vector<Packet>& out) {
  out.clear();
  size_t at = 0;
  while (at < length) {
    if (length - at < 4) return false;
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= static_cast<uint32_t>(data[at + i]) << (8 * i);
    at += 4;
    // Compared with what is left, because at + n could wrap where size_t has 32 bits.
    if (n > length - at) return false;
    out.push_back({data + at, n});
    at += n;
  }
  return true;
}

// Tries at least once, even when the deadline has passed; a negative deadline waits without limit.
bool SendDatagram(int fd, const uint8_t* data, size_t length, int64_t deadlineMs) {
  for (;;) {
    // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE, which by default
    // ends the process.
    ssize_t n = send(fd, data, length, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n == static_cast<ssize_t>(length)) return true;
    if (n >= 0) return false;  // a seqpacket send is whole or nothing
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
    int waitMs = -1;
    if (deadlineMs >= 0) {
      int64_t left = deadlineMs - MonotonicClock::Now();
      if (left <= 0) return false;
      // Capped to fit poll's int. A wait that ends early just goes round the loop, which works out
      // the time left again.
      waitMs = static_cast<int>(left > 1000000 ? 1000000 : left);
    }
    pollfd p{fd, POLLOUT, 0};
    int r = poll(&p, 1, waitMs);
    if (r < 0 && errno != EINTR) return false;
    if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) return false;
  }
}

bool PeerIsSameUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof(cred);
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return cred.uid == getuid();
}

int ConnectSeqPacket(const std::string& path, int64_t deadlineMs) {
  sockaddr_un addr{};
  if (path.size() >= sizeof(addr.sun_path)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  // A full backlog answers EAGAIN at once; try again, a little later each time.
  int pauseMs = 1;
  for (;;) {
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) break;
    int err = errno;
    if (err == EINTR) continue;
    if (err == EINPROGRESS) {
      const int64_t left = deadlineMs - MonotonicClock::Now();
      pollfd p{fd, POLLOUT, 0};
      // Stays ETIMEDOUT when no time is left or poll reports nothing; otherwise SO_ERROR replaces
      // it with the outcome of the connect.
      int socketError = ETIMEDOUT;
      socklen_t len = sizeof(socketError);
      if (left > 0 && poll(&p, 1, static_cast<int>(left)) > 0) {
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &socketError, &len) != 0) socketError = errno;
      }
      if (socketError == 0) break;
      err = socketError;
    } else if (err == EAGAIN) {
      const int64_t left = deadlineMs - MonotonicClock::Now();
      if (left > 0) {
        const int pause = static_cast<int>(std::min<int64_t>(pauseMs, left));
        poll(nullptr, 0, pause);
        // The pauses run 1, 2, 4, 8, 16, 32 and then 50 ms, each cut to the time left.
        pauseMs = std::min(pauseMs * 2, 50);
        continue;
      }
      err = ETIMEDOUT;
    }
    close(fd);
    // Set after close, which may change errno itself.
    errno = err;
    return -1;
  }
  if (!PeerIsSameUser(fd)) {
    close(fd);
    errno = EPERM;
    return -1;
  }
  return fd;
}

Received ReceiveDatagram(int fd, uint8_t* buffer, size_t size, size_t& length) {
  length = 0;
  // MSG_TRUNC makes recv return the datagram's full length, so a 5000-byte datagram read into 4096
  // bytes gives 5000 and is reported as dropped, not passed on cut short.
  const ssize_t n = recv(fd, buffer, size, MSG_DONTWAIT | MSG_TRUNC);
  if (n > 0) {
    if (static_cast<size_t>(n) > size) return Received::kDropped;
    length = static_cast<size_t>(n);
    return Received::kData;
  }
  if (n < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return Received::kNothing;
    if (errno == ECONNRESET || errno == ENOTCONN) return Received::kHangUp;
    return Received::kDropped;
  }
  // recv returns 0 both for an empty datagram, which is a valid empty packet list, and for a
  // closed peer.
  return PeerHasGone(fd) ? Received::kHangUp : Received::kEmpty;
}

bool PeerHasGone(int fd) {
  pollfd p{fd, POLLIN | POLLRDHUP, 0};
  if (poll(&p, 1, 0) <= 0 || !(p.revents & (POLLHUP | POLLRDHUP | POLLERR))) return false;
  // Datagrams the peer sent before it went are still read first.
  int queued = 0;
  return !(ioctl(fd, FIONREAD, &queued) == 0 && queued > 0);
}

std::optional<std::string> ReadInfoFile(const std::string& path) {
  // O_NONBLOCK keeps a FIFO of this name from blocking the open, and O_NOFOLLOW refuses a symbolic
  // link.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  // Checked on the open descriptor, so the answers belong to the file that is read even if the
  // path is replaced meanwhile.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid() ||
      st.st_size > static_cast<off_t>(kMaxInfoBytes)) {
    close(fd);
    return std::nullopt;
  }
  // One byte over the limit, so that a file that grew after fstat is noticed and refused.
  std::string text(kMaxInfoBytes + 1, '\0');
  size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  if (got > kMaxInfoBytes) return std::nullopt;
  text.resize(got);
  return text;
}

}  // namespace plimb2::midi::wire
