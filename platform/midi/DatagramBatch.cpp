#include "platform/midi/DatagramBatch.h"

#include <cerrno>

#include "platform/midi/SocketWire.h"

namespace plimb2::midi {

const size_t DatagramBatch::kEntryBytes = wire::kMaxDatagram;

DatagramBatch::DatagramBatch() : buffer_(new uint8_t[kCapacity * kEntryBytes]) {}

DatagramBatch::Result DatagramBatch::Receive(int fd) {
  Result out;
  for (size_t i = 0; i < kCapacity; ++i) {
    iov_[i] = {buffer_.get() + i * kEntryBytes, kEntryBytes};
    messages_[i] = {};
    messages_[i].msg_hdr.msg_iov = &iov_[i];
    messages_[i].msg_hdr.msg_iovlen = 1;
  }
  const int n = recvmmsg(fd, messages_, kCapacity, MSG_DONTWAIT, nullptr);
  if (n < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
      out.drained = true;
    } else if (errno == ECONNRESET || errno == ENOTCONN) {
      out.hangUp = true;
    } else {
      out.failed = true;
    }
    return out;
  }
  const size_t got = static_cast<size_t>(n);
  for (size_t i = 0; i < got; ++i) {
    const mmsghdr& m = messages_[i];
    if (m.msg_hdr.msg_flags & MSG_TRUNC) continue;  // longer than the buffer: dropped
    if (m.msg_len > 0) {
      entry_[out.count++] = i;
      continue;
    }
    // A SOCK_SEQPACKET socket reads 0 bytes both for an empty datagram and at the peer's
    // hang-up, which also fills the rest of the call with such reads. With data after it, it
    // was an empty datagram.
    bool dataAfter = false;
    for (size_t j = i + 1; j < got && !dataAfter; ++j) dataAfter = messages_[j].msg_len > 0;
    if (!dataAfter && wire::PeerHasGone(fd)) {
      out.hangUp = true;
      return out;
    }
  }
  out.drained = got < kCapacity;
  return out;
}

}  // namespace plimb2::midi
