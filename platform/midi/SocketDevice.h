#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/XThread.h"
#include "platform/midi/SocketWire.h"

namespace plimb2::midi {

// The device side of a socket endpoint: publishes "<name>.sock" and "<name>.info" in a folder,
// takes the editor's sends on its own thread and emits packet lists to every connected input.
class SocketDevice final : private IXThreadProc {
 public:
  // Receives each datagram sent to the device's destination, on the device thread.
  class IHandler {
   public:
    virtual ~IHandler() = default;
    virtual void OnReceive(const uint8_t* bytes, size_t length) = 0;
  };

  SocketDevice() = default;
  ~SocketDevice() override { Stop(); }
  SocketDevice(const SocketDevice&) = delete;
  SocketDevice& operator=(const SocketDevice&) = delete;

  // name: the file name stem (SocketWire's rule). False when the socket cannot be created.
  bool Start(const std::string& folder, const std::string& name, const wire::DeviceInfo& info, IHandler* handler);
  // Removes the files, closes every connection and joins the thread.
  void Stop();
  // Sends one packet list to every input connection (an empty list as an empty datagram); false
  // when the list is too long or one of them timed out or failed.
  bool Emit(const std::vector<std::vector<uint8_t>>& packets, uint32_t timeoutMs = 2000);
  size_t InputConnections();

 private:
  struct Conn {
    int fd;
    char role;  // 0 until the role datagram arrived
  };
  void* ThreadProc() override;

  std::string sockPath_, infoPath_;
  int listenFd_ = -1;
  int stopFd_ = -1;
  IHandler* handler_ = nullptr;
  std::atomic<bool> running_{false};
  std::mutex mutex_;
  std::vector<Conn> conns_;
  CXThread thread_;
};

}  // namespace plimb2::midi
