#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/midi/MidiBackend.h"

// The socket endpoints' wire format. A device publishes, in one folder, a SOCK_SEQPACKET socket
// "<name>.sock" and a description "<name>.info" (lines key=value: device, manufacturer, model,
// source, destination; a device without a source or destination line has none). A client sends
// one role datagram first: 'I' to receive what the device emits, 'O' to send to it. On an 'O'
// connection every datagram is raw MIDI bytes (a short message or a piece of System Exclusive);
// on an 'I' connection every datagram is one packet list: per packet a 32-bit little-endian
// length and its bytes. Both ends accept only peers of their own user.
namespace plimb2::midi::wire {

constexpr char kRoleInput = 'I';
constexpr char kRoleOutput = 'O';
constexpr size_t kMaxDatagram = 65536;
constexpr size_t kMaxSysExPiece = 4096;  // what one datagram of an 'O' connection carries at most
constexpr size_t kMaxInfoBytes = 4096;

struct DeviceInfo {
  std::string device;
  std::string manufacturer;
  std::string model;
  std::string source;       // endpoint name, empty: none
  std::string destination;  // endpoint name, empty: none
};

std::string FormatInfo(const DeviceInfo& info);
// Empty when the text is not a description (too long, a line without '=', no device).
std::optional<DeviceInfo> ParseInfo(const std::string& text);

// A device name usable as a file name: letters, digits, '.', '_' and '-', at most 64 bytes.
bool IsValidDeviceFileName(const std::string& name);

// Encodes a packet list into one datagram; empty when it would exceed kMaxDatagram.
std::vector<uint8_t> EncodePacketList(const std::vector<std::vector<uint8_t>>& packets);
// Splits a datagram into packets (views into it); false when a length runs past its end.
bool DecodePacketList(const uint8_t* data, size_t length, std::vector<Packet>& out);

// Sends one datagram on a non-blocking socket, waiting for room until the deadline (monotonic
// milliseconds, -1: no limit). False on time-out or error.
bool SendDatagram(int fd, const uint8_t* data, size_t length, int64_t deadlineMs);
// True when the peer of a connected UNIX socket runs as this process's user.
bool PeerIsSameUser(int fd);
// Connects a non-blocking SOCK_SEQPACKET socket to path, waiting for a place in the listener's
// backlog until the deadline (monotonic milliseconds); -1 on failure, with errno set
// (ETIMEDOUT when the device never took the connection).
int ConnectSeqPacket(const std::string& path, int64_t deadlineMs);

enum class Received {
  kData,     // length bytes in the buffer
  kEmpty,    // an empty datagram: nothing to deliver, the connection goes on
  kNothing,  // nothing waiting
  kDropped,  // a datagram longer than the buffer, or a failed read: dropped
  kHangUp,   // the peer has gone
};
// Receives one datagram without blocking. A SOCK_SEQPACKET socket reads 0 bytes both for an
// empty datagram and at the peer's hang-up; the hang-up is told apart by poll.
Received ReceiveDatagram(int fd, uint8_t* buffer, size_t size, size_t& length);
// After a read of 0 bytes: true when that was the peer's hang-up rather than an empty datagram
// (the peer has gone and nothing it sent is still waiting).
bool PeerHasGone(int fd);

// Reads a device's description file: a regular file of this user, opened without following a
// link and without blocking (a FIFO or a device node is refused, never waited on), at most
// kMaxInfoBytes. Empty when it is not such a file.
std::optional<std::string> ReadInfoFile(const std::string& path);

}  // namespace plimb2::midi::wire
