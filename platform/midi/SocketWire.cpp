#include "platform/midi/SocketWire.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

std::optional<DeviceInfo> ParseInfo(const std::string& text) {
  if (text.size() > kMaxInfoBytes) return std::nullopt;
  DeviceInfo info;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) return std::nullopt;
    std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    for (char c : value) {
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

bool IsValidDeviceFileName(const std::string& name) {
  if (name.empty() || name.size() > 64 || name[0] == '.') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
              c == '-';
    if (!ok) return false;
  }
  return true;
}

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

bool DecodePacketList(const uint8_t* data, size_t length, std::vector<Packet>& out) {
  out.clear();
  size_t at = 0;
  while (at < length) {
    if (length - at < 4) return false;
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= static_cast<uint32_t>(data[at + i]) << (8 * i);
    at += 4;
    if (n > length - at) return false;
    out.push_back({data + at, n});
    at += n;
  }
  return true;
}

bool SendDatagram(int fd, const uint8_t* data, size_t length, int64_t deadlineMs) {
  for (;;) {
    ssize_t n = send(fd, data, length, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n == static_cast<ssize_t>(length)) return true;
    if (n >= 0) return false;  // a seqpacket send is whole or nothing
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
    int waitMs = -1;
    if (deadlineMs >= 0) {
      int64_t left = deadlineMs - MonotonicClock::Now();
      if (left <= 0) return false;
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

int ConnectSeqPacket(const std::string& path) {
  sockaddr_un addr{};
  if (path.size() >= sizeof(addr.sun_path)) return -1;
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || !PeerIsSameUser(fd)) {
    close(fd);
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  return fd;
}

}  // namespace plimb2::midi::wire
