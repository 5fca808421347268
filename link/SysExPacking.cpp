/*
 * Converts bulk data between eight-bit bytes and the seven-bit groups that System Exclusive
 * allows. The free functions handle whole buffers; the two classes carry a partial group from one
 * call to the next and use the same functions for full groups, so chunked and whole conversion
 * give the same bytes.
 */
#include "link/SysExPacking.h"

namespace sysex {

// 81 02 FF packs to 05 01 02 7F: bits 0 and 2 of the first byte restore the top bits of bytes 0
// and 2. The last group is not padded. The output grows ahead of the input, so the buffers must
// not overlap.
size_t Pack(const uint8_t* in, size_t n, uint8_t* out) {
  uint8_t* o = out;
  size_t i = 0;
  for (; i + 7 <= n; i += 7, o += 8) {
    uint8_t top = 0;
    for (int j = 0; j < 7; ++j) {
      uint8_t b = in[i + j];
      top |= static_cast<uint8_t>((b >> 7) << j);
      o[j + 1] = b & 0x7F;
    }
    o[0] = top;
  }
  if (i < n) {
    size_t k = n - i;
    uint8_t top = 0;
    for (size_t j = 0; j < k; ++j) {
      uint8_t b = in[i + j];
      top |= static_cast<uint8_t>((b >> 7) << j);
      o[j + 1] = b & 0x7F;
    }
    o[0] = top;
    o += k + 1;
  }
  return static_cast<size_t>(o - out);
}

std::vector<uint8_t> Pack(const std::vector<uint8_t>& in) {
  std::vector<uint8_t> out(PackedLength(in.size()));
  Pack(in.data(), in.size(), out.data());
  return out;
}

UnpackResult Unpack(const uint8_t* in, size_t n, uint8_t* out) {
  uint8_t* o = out;
  // Collects the bits of all packed bytes, so one test at the end finds a set bit 7. Output is
  // written even then; the caller must check sevenBit.
  uint8_t seen = 0;
  size_t i = 0;
  for (; i + 8 <= n; i += 8, o += 7) {
    uint8_t top = in[i];
    seen |= top;
    for (int j = 0; j < 7; ++j) {
      uint8_t b = in[i + 1 + j];
      seen |= b;
      o[j] = static_cast<uint8_t>((b & 0x7F) | (((top >> j) & 1) << 7));
    }
  }
  size_t rem = n - i;
  if (rem >= 2) {
    uint8_t top = in[i];
    seen |= top;
    for (size_t j = 0; j + 1 < rem; ++j) {
      uint8_t b = in[i + 1 + j];
      seen |= b;
      o[j] = static_cast<uint8_t>((b & 0x7F) | (((top >> j) & 1) << 7));
    }
    o += rem - 1;
  } else if (rem == 1) {
    seen |= in[i];
  }
  return {static_cast<size_t>(o - out), (seen & 0x80) == 0};
}

bool Unpack(const uint8_t* in, size_t n, std::vector<uint8_t>& out) {
  std::vector<uint8_t> tmp(UnpackedLength(n));
  UnpackResult r = Unpack(in, n, tmp.data());
  if (!r.sevenBit) return false;
  tmp.resize(r.written);
  out.swap(tmp);
  return true;
}

void C8to7Packer::Feed(const uint8_t* in, size_t n, std::vector<uint8_t>& out) {
  for (size_t i = 0; i < n; ++i) {
    group_[count_++] = in[i];
    if (count_ == 7) Finish(out);
  }
}

void C8to7Packer::Finish(std::vector<uint8_t>& out) {
  // Without this return an empty group would still append one stray byte. Finish belongs at the
  // end of the stream, as an early call closes a short group and shifts the grouping.
  if (count_ == 0) return;
  size_t at = out.size();
  out.resize(at + count_ + 1);
  Pack(group_, count_, out.data() + at);
  count_ = 0;
}

void C7to8Unpacker::Reset() {
  top_ = 0;
  pending_ = -1;
  sevenBit_ = true;
}

void C7to8Unpacker::Feed(const uint8_t* in, size_t n, std::vector<uint8_t>& out) {
  const size_t at = out.size();
  // One output byte per input byte is the upper limit; the second resize trims to what was
  // written.
  out.resize(at + n);
  out.resize(at + Feed(in, n, out.data() + at));
}

size_t C7to8Unpacker::Feed(const uint8_t* in, size_t n, uint8_t* out) {
  uint8_t* o = out;
  size_t i = 0;
  // Whole groups straight from the input when aligned.
  while (i < n) {
    // The shortcut needs a group boundary. Taking a multiple of eight bytes ends on one again, so
    // pending_ stays -1. Fed 05 01 and then 02 7F, the slow path emits 81 first and 02 FF on the
    // second call.
    if (pending_ < 0 && n - i >= 8) {
      size_t whole = (n - i) / 8 * 8;
      UnpackResult r = Unpack(in + i, whole, o);
      sevenBit_ = sevenBit_ && r.sevenBit;
      o += r.written;
      i += whole;
      continue;
    }
    uint8_t b = in[i++];
    if (b & 0x80) sevenBit_ = false;
    if (pending_ < 0) {
      top_ = b;
      pending_ = 0;
    } else {
      *o++ = static_cast<uint8_t>((b & 0x7F) | (((top_ >> pending_) & 1) << 7));
      if (++pending_ == 7) pending_ = -1;
    }
  }
  return static_cast<size_t>(o - out);
}

}  // namespace sysex
