#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// 8-to-7 packing of bulk data: each group of up to seven bytes travels as one byte holding the
// group's top bits (bit j = bit 7 of byte j) followed by the group's bytes with bit 7 cleared.
namespace sysex {

// n bytes pack into n + ceil(n / 7) bytes.
constexpr size_t PackedLength(size_t n) { return n + (n + 6) / 7; }
// Whole groups of eight give seven bytes; a trailing partial group of k >= 2 bytes gives k - 1;
// a single trailing byte gives nothing.
constexpr size_t UnpackedLength(size_t packed) {
  size_t rem = packed % 8;
  return packed / 8 * 7 + (rem >= 2 ? rem - 1 : 0);
}

// Packs n bytes into out (PackedLength(n) bytes of room); returns the bytes written.
size_t Pack(const uint8_t* in, size_t n, uint8_t* out);
std::vector<uint8_t> Pack(const std::vector<uint8_t>& in);

struct UnpackResult {
  size_t written = 0;
  bool sevenBit = true;  // false when a packed byte had bit 7 set (the data is not trustworthy)
};
// Unpacks n packed bytes into out (UnpackedLength(n) bytes of room).
UnpackResult Unpack(const uint8_t* in, size_t n, uint8_t* out);
// The unpacked bytes, or false (out untouched) when a packed byte is not 7-bit.
bool Unpack(const uint8_t* in, size_t n, std::vector<uint8_t>& out);

// Packs a stream fed in pieces. Finish emits the last partial group.
class C8to7Packer {
 public:
  void Feed(const uint8_t* in, size_t n, std::vector<uint8_t>& out);
  void Finish(std::vector<uint8_t>& out);
  void Reset() { count_ = 0; }

 private:
  uint8_t group_[7] = {};
  int count_ = 0;
};

// Unpacks a stream fed in pieces: each data byte is emitted as soon as it arrives, so a partial
// group at the end needs no flush and a lone top-bits byte yields nothing.
class C7to8Unpacker {
 public:
  void Feed(const uint8_t* in, size_t n, std::vector<uint8_t>& out);
  // Into room for n bytes (each packed byte gives at most one); returns the bytes written.
  size_t Feed(const uint8_t* in, size_t n, uint8_t* out);
  void Reset();
  // False once a packed byte with bit 7 set was fed since the last Reset.
  bool SevenBit() const { return sevenBit_; }

 private:
  uint8_t top_ = 0;
  int pending_ = -1;  // -1: the next byte is a top-bits byte; else the index in the group
  bool sevenBit_ = true;
};

}  // namespace sysex
