#pragma once
#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace plimb2::midi {

// Reads the datagrams waiting on a non-blocking SOCK_SEQPACKET socket, several in one system call.
// Empty datagrams deliver nothing; one longer than the socket wire allows is dropped.
class DatagramBatch {
 public:
  static constexpr size_t kCapacity = 8;

  struct Result {
    size_t count = 0;      // datagrams with data, in order: Data(i), Length(i)
    bool drained = false;  // nothing more was waiting
    bool hangUp = false;   // the peer has gone (after the datagrams counted)
    bool failed = false;   // the read failed: nothing was read
  };

  DatagramBatch();
  DatagramBatch(const DatagramBatch&) = delete;
  DatagramBatch& operator=(const DatagramBatch&) = delete;

  // Reads up to kCapacity datagrams without blocking. The data stays valid until the next call.
  Result Receive(int fd);
  const uint8_t* Data(size_t i) const { return buffer_.get() + entry_[i] * kEntryBytes; }
  size_t Length(size_t i) const { return messages_[entry_[i]].msg_len; }

 private:
  static const size_t kEntryBytes;

  std::unique_ptr<uint8_t[]> buffer_;  // not cleared: pages the kernel never writes stay unused
  iovec iov_[kCapacity];
  mmsghdr messages_[kCapacity];
  size_t entry_[kCapacity];  // the datagram with data i is entry_[i] of the call
};

}  // namespace plimb2::midi
