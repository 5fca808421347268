/*
 * Publishes a device as a listening UNIX socket plus a description file, and serves its clients
 * from one poll loop on its own thread. Start has the socket listening before it renames the
 * description into place, and Stop removes the two in the opposite order. A client's first
 * datagram must be a role byte. After that the loop passes an output client's datagrams to the
 * handler, while Emit writes to the input clients on the caller's thread. The loop and Emit share
 * conns_ under mutex_.
 */
#include "platform/midi/SocketDevice.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/mainloop/Clock.h"

namespace plimb2::midi {

bool SocketDevice::Start(const std::string& folder, const std::string& name, const wire::DeviceInfo& info,
                         IHandler* handler) {
  // Ends an earlier run while sockPath_ and infoPath_ still name that run's files.
  Stop();
  if (!wire::IsValidDeviceFileName(name)) return false;
  sockPath_ = folder + "/" + name + ".sock";
  infoPath_ = folder + "/" + name + ".info";
  sockaddr_un addr{};
  if (sockPath_.size() >= sizeof(addr.sun_path)) return false;
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, sockPath_.c_str(), sockPath_.size() + 1);
  listenFd_ = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listenFd_ < 0) return false;
  // bind fails with EADDRINUSE if a file of this name is left from an earlier run.
  unlink(sockPath_.c_str());
  // bind creates the socket file under this mask, so group and others get no access. The mask
  // belongs to the whole process, so it is put back at once.
  mode_t old = umask(077);
  bool bound = bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
  umask(old);
  if (!bound || listen(listenFd_, 8) != 0) {
    close(listenFd_);
    listenFd_ = -1;
    return false;
  }
  // The description appears last and whole, so a scan never sees a half-made device.
  std::string tmp = infoPath_ + ".tmp";
  std::string text = wire::FormatInfo(info);
  FILE* f = std::fopen(tmp.c_str(), "wbe");  // e: close-on-exec
  bool written = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose flushes what fwrite buffered, so a full disk may show up only here.
  if (f) written = (std::fclose(f) == 0) && written;
  if (!written || std::rename(tmp.c_str(), infoPath_.c_str()) != 0) {
    std::remove(tmp.c_str());
    unlink(sockPath_.c_str());
    close(listenFd_);
    listenFd_ = -1;
    return false;
  }
  stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  handler_ = handler;
  running_.store(true);
  // handler_ and running_ are set before this because the loop reads both. Clients that connect
  // earlier wait in the listen backlog.
  if (stopFd_ < 0 || !thread_.Start(this)) {
    running_.store(false);
    Stop();
    return false;
  }
  return true;
}

void SocketDevice::Stop() {
  if (listenFd_ < 0 && stopFd_ < 0) return;
  std::remove(infoPath_.c_str());
  unlink(sockPath_.c_str());
  running_.store(false);
  if (stopFd_ >= 0) {
    uint64_t one = 1;
    [[maybe_unused]] ssize_t w = write(stopFd_, &one, sizeof(one));
  }
  // The loop uses listenFd_ and the connections' descriptors, so it must have ended before they
  // are closed.
  thread_.Stop();
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& c : conns_) close(c.fd);
  conns_.clear();
  if (listenFd_ >= 0) close(listenFd_);
  if (stopFd_ >= 0) close(stopFd_);
  listenFd_ = stopFd_ = -1;
}

size_t SocketDevice::InputConnections() {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t n = 0;
  for (const auto& c : conns_) n += c.role == wire::kRoleInput;
  return n;
}

bool SocketDevice::Emit(const std::vector<std::vector<uint8_t>>& packets, uint32_t timeoutMs) {
  std::vector<uint8_t> datagram = wire::EncodePacketList(packets);
  if (datagram.empty() && !packets.empty()) return false;  // too long; no packets: an empty datagram
  int64_t deadline = MonotonicClock::Now() + timeoutMs;
  std::lock_guard<std::mutex> lock(mutex_);
  bool ok = true;
  for (const auto& c : conns_) {
    // The send stands before "&& ok", so one failed client does not keep the list from the next.
    // The deadline is shared: time spent on a slow client is lost to those after it.
    if (c.role == wire::kRoleInput) ok = wire::SendDatagram(c.fd, datagram.data(), datagram.size(), deadline) && ok;
  }
  return ok;
}

void* SocketDevice::ThreadProc() {
  std::vector<uint8_t> buffer(wire::kMaxDatagram);
  while (running_.load()) {
    std::vector<pollfd> fds = {{stopFd_, POLLIN, 0}, {listenFd_, POLLIN, 0}};
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Input connections are only written to; their hang-up is still seen.
      for (const auto& c : conns_) fds.push_back({c.fd, POLLIN, 0});
    }
    int r = poll(fds.data(), fds.size(), -1);
    if (r < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents) break;
    if (fds[1].revents & POLLIN) {
      int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (fd >= 0) {
        if (wire::PeerIsSameUser(fd)) {
          std::lock_guard<std::mutex> lock(mutex_);
          // Role 0 marks a client whose role byte is still due. It is not in this pass's fds, so
          // it is first read on the next one.
          conns_.push_back({fd, 0});
        } else {
          close(fd);
        }
      }
    }
    for (size_t i = 2; i < fds.size(); ++i) {
      if (!fds[i].revents) continue;
      int fd = fds[i].fd;
      size_t n = 0;
      const wire::Received got = (fds[i].revents & POLLNVAL) ? wire::Received::kHangUp
                                                             : wire::ReceiveDatagram(fd, buffer.data(), buffer.size(), n);
      if (got == wire::Received::kNothing || got == wire::Received::kEmpty) continue;
      std::unique_lock<std::mutex> lock(mutex_);
      auto it = std::find_if(conns_.begin(), conns_.end(), [fd](const Conn& c) { return c.fd == fd; });
      if (it == conns_.end()) continue;
      // A datagram too long for the buffer ends the connection just as a hang-up does.
      if (got != wire::Received::kData) {
        close(fd);
        conns_.erase(it);
        continue;
      }
      if (it->role == 0) {
        char role = static_cast<char>(buffer[0]);
        if (n != 1 || (role != wire::kRoleInput && role != wire::kRoleOutput)) {
          close(fd);
          conns_.erase(it);
        } else {
          it->role = role;
        }
        continue;
      }
      if (it->role != wire::kRoleOutput) continue;  // an input connection has nothing to say
      // Unlocked so that the handler can call Emit, which takes the same mutex.
      lock.unlock();
      if (handler_) handler_->OnReceive(buffer.data(), static_cast<size_t>(n));
    }
  }
  return nullptr;
}

}  // namespace plimb2::midi
