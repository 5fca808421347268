// The -lh5- decoder and the block header. All state is on the caller's stack (about 14 KB);
// every count, length, symbol and distance read from the block is checked before use.
#include <cstring>

#include "files/ByteOrder.h"
#include "files/Crc16.h"
#include "files/LzhBlock.h"
#include "files/LzhFormat.h"

namespace Q52730 {

using namespace lzh;

namespace {

// Bits most significant first; bytes past the end read as 0 and are counted, so the caller can
// tell whether the stream used bits it does not have.
class BitReader {
 public:
  // Filling here lets Peek16 be called before any Skip.
  BitReader(const uint8_t* data, size_t size) : data_(data), size_(size) { Refill(); }

  uint32_t Peek16() const { return static_cast<uint32_t>(buf_ >> 48); }
  void Skip(int n) {
    // Refill leaves at least 56 bits, so a Skip of up to 16, the most the decoder asks for, never
    // takes more than the buffer holds.
    buf_ <<= n;
    count_ -= n;
    Refill();
  }
  uint32_t Get(int n) {
    // Without this return the shift below would be by 64, which is undefined.
    if (n == 0) return 0;
    const uint32_t v = static_cast<uint32_t>(buf_ >> (64 - n));
    Skip(n);
    return v;
  }
  // Bits taken so far beyond the end of the data.
  bool Overrun() const { return index_ * 8 - static_cast<size_t>(count_) > size_ * 8; }

 private:
  void Refill() {
    if (count_ > 56) return;
    if (index_ + 8 <= size_) {
      uint64_t w;
      std::memcpy(&w, data_ + index_, 8);
      // This may also set bits below count_ that belong to bytes not yet counted. The next refill
      // ORs the same bytes into the same places, so they do no harm.
      buf_ |= __builtin_bswap64(w) >> count_;
      // Only whole bytes that fit are counted: with 20 bits held, 5 bytes are taken and count_
      // becomes 60, which is what 20 | 56 gives.
      index_ += static_cast<size_t>(63 - count_) >> 3;
      count_ |= 56;
      return;
    }
    while (count_ <= 56) {
      const uint64_t b = index_ < size_ ? data_[index_] : 0;
      buf_ |= b << (56 - count_);
      // The index also moves past the end, which is what Overrun measures: with 1 byte of data,
      // taking 9 bits leaves index_ 9 and count_ 63, so 9 bits used against 8.
      ++index_;
      count_ += 8;
    }
  }

  const uint8_t* data_;
  size_t size_;
  size_t index_ = 0;
  uint64_t buf_ = 0;
  int count_ = 0;
};

// A canonical Huffman table: codes up to kBits by lookup, longer ones by length ranges.
template <int kSymbols, int kBits>
class HuffmanTable {
 public:
  // False for an impossible set of lengths (any above 16, or not exactly filling the code space).
  bool Build(const uint8_t* lengths) {
    uint32_t perLength[kMaxCodeBits + 1] = {};
    for (int i = 0; i < kSymbols; ++i) {
      if (lengths[i] > kMaxCodeBits) return false;
      ++perLength[lengths[i]];
    }
    uint32_t start[kMaxCodeBits + 2];
    uint32_t offset[kMaxCodeBits + 2];
    start[1] = 0;
    offset[1] = 0;
    for (int bits = 1; bits <= kMaxCodeBits; ++bits) {
      // Codes are held left-aligned in 16 bits, so one of length b spans 2^(16-b) values. Lengths
      // 1, 2, 2 start at 0 and 0x8000 and end at 0x10000.
      start[bits + 1] = start[bits] + (perLength[bits] << (kMaxCodeBits - bits));
      offset[bits + 1] = offset[bits] + perLength[bits];
    }
    // This must come before the table is filled: an exact sum keeps the writes to lookup_ in
    // bounds and makes them cover every slot, so a table can be rebuilt without clearing it.
    if (start[kMaxCodeBits + 1] != (1u << kMaxCodeBits)) return false;
    // Saved now because the loop below advances start and offset as it hands out codes.
    for (int bits = 1; bits <= kMaxCodeBits; ++bits) {
      first_[bits] = start[bits];
      limit_[bits] = start[bits + 1];
      symbolOffset_[bits] = offset[bits];
    }
    for (int i = 0; i < kSymbols; ++i) {
      const int bits = lengths[i];
      if (bits == 0) continue;
      const uint32_t code = start[bits];
      start[bits] += 1u << (kMaxCodeBits - bits);
      sorted_[offset[bits]++] = static_cast<uint16_t>(i);
      const uint32_t index = code >> (kMaxCodeBits - kBits);
      if (bits <= kBits) {
        // The symbol takes the low 10 bits and the length the bits above. Symbols stay below 510
        // and lengths here at 12 or less, so no entry equals kLong.
        const uint16_t entry = static_cast<uint16_t>(i | bits << 10);
        // A short code owns every index that begins with it: 3 bits in a 12-bit table fill 512
        // entries.
        for (uint32_t k = 0; k < (1u << (kBits - bits)); ++k) lookup_[index + k] = entry;
      } else {
        lookup_[index] = kLong;
      }
    }
    return true;
  }

  // Every code decodes to symbol, using no bits.
  void BuildSingle(uint16_t symbol) {
    // The length part of each entry is 0, so Decode skips nothing and never reaches the search for
    // longer codes.
    for (auto& e : lookup_) e = symbol;
  }

  // The next symbol, or -1 when the bits name none.
  int Decode(BitReader& in) const {
    const uint32_t v = in.Peek16();
    const uint16_t e = lookup_[v >> (kMaxCodeBits - kBits)];
    if (e != kLong) {
      in.Skip(e >> 10);
      return e & 0x3FF;
    }
    // Limits rise with the length, so the first one above v names the code's length, and the
    // distance from first_ gives its rank among the symbols of that length.
    for (int bits = kBits + 1; bits <= kMaxCodeBits; ++bits) {
      if (v < limit_[bits]) {
        in.Skip(bits);
        return sorted_[symbolOffset_[bits] + ((v - first_[bits]) >> (kMaxCodeBits - bits))];
      }
    }
    return -1;
  }

 private:
  static constexpr uint16_t kLong = 0xFFFF;
  uint16_t lookup_[1 << kBits] = {};
  uint16_t sorted_[kSymbols] = {};
  uint32_t first_[kMaxCodeBits + 1] = {};
  uint32_t limit_[kMaxCodeBits + 1] = {};
  uint32_t symbolOffset_[kMaxCodeBits + 1] = {};
};

using CharTable = HuffmanTable<kNC, 12>;
using SmallTable = HuffmanTable<kNT, 8>;  // code lengths (19) and positions (14 of the 19)

class Decoder {
 public:
  Decoder(const uint8_t* data, size_t size) : in_(data, size) {}

  bool Run(uint8_t* out, size_t length) {
    size_t pos = 0;
    uint32_t left = 0;
    while (pos < length) {
      if (left == 0) {
        // A block's count covers literals and matches alike, one each, and new tables are read
        // once it is used up.
        left = in_.Get(16);
        if (left == 0 || !ReadTables() || in_.Overrun()) return false;
      }
      --left;
      const int c = chars_.Decode(in_);
      if (c < 0) return false;
      if (c < 256) {
        out[pos++] = static_cast<uint8_t>(c);
        continue;
      }
      // Symbol 256 means length 3 and symbol 509 means length 256.
      const size_t len = static_cast<size_t>(c - (256 - kMinMatch));
      const int p = positions_.Decode(in_);
      if (p < 0 || p >= kNP) return false;
      // From p = 2 on, the top bit of the value is implied and p - 1 bits follow: p = 4 reads 3
      // bits for values 8 to 15, distances 9 to 16.
      const size_t distance = (p <= 1 ? static_cast<size_t>(p) : (size_t{1} << (p - 1)) + in_.Get(p - 1)) + 1;
      if (distance > pos || len > length - pos) return false;
      const uint8_t* from = out + pos - distance;
      uint8_t* to = out + pos;
      // When the match overlaps its own output, bytes must be copied forward one by one, since
      // later ones read those just written: distance 1 repeats the last byte len times.
      if (distance >= len) std::memcpy(to, from, len);
      else
        for (size_t k = 0; k < len; ++k) to[k] = from[k];
      pos += len;
    }
    // Zeros supplied past the end can still decode to valid symbols, so a full output alone does
    // not prove the stream was long enough.
    return !in_.Overrun();
  }

 private:
  // A code-length or position table (see the encoder's WriteSmallTable).
  bool ReadSmallTable(int symbols, int countBits, int special, SmallTable& table) {
    const int n = static_cast<int>(in_.Get(countBits));
    if (n == 0) {
      const uint32_t c = in_.Get(countBits);
      if (c >= static_cast<uint32_t>(symbols)) return false;
      table.BuildSingle(static_cast<uint16_t>(c));
      return true;
    }
    if (n > symbols) return false;
    uint8_t lengths[kNT] = {};
    int i = 0;
    while (i < n) {
      int c = static_cast<int>(in_.Get(3));
      // Lengths from 7 up continue in unary, each 1 adding one until a 0: 11110 reads as 8.
      if (c == 7) {
        while (in_.Get(1) == 1)
          if (++c > kMaxCodeBits) return false;
      }
      lengths[i++] = static_cast<uint8_t>(c);
      if (i == special) {
        const int zeros = static_cast<int>(in_.Get(2));
        // The skipped entries keep length 0 from the initialiser. The check is against symbols,
        // not n, so i may pass n and simply end the loop.
        if (i + zeros > symbols) return false;
        i += zeros;
      }
    }
    return table.Build(lengths);
  }

  bool ReadCharLengths() {
    const int n = static_cast<int>(in_.Get(kCBits));
    if (n == 0) {
      const uint32_t c = in_.Get(kCBits);
      if (c >= static_cast<uint32_t>(kNC)) return false;
      chars_.BuildSingle(static_cast<uint16_t>(c));
      return true;
    }
    if (n > kNC) return false;
    uint8_t lengths[kNC] = {};
    int i = 0;
    while (i < n) {
      const int c = lengthCodes_.Decode(in_);
      if (c < 0 || c >= kNT) return false;
      if (c > 2) {
        lengths[i++] = static_cast<uint8_t>(c - 2);
        continue;
      }
      // Code 0 is one zero length, 1 is 3 to 18 and 2 is 20 or more; a run of 19 takes two codes.
      const int run = c == 0 ? 1 : c == 1 ? static_cast<int>(in_.Get(4)) + 3 : static_cast<int>(in_.Get(kCBits)) + 20;
      if (run > n - i) return false;
      i += run;
    }
    return chars_.Build(lengths);
  }

  bool ReadTables() {
    // The order is that of the stream, and ReadCharLengths decodes with the table read just before
    // it.
    return ReadSmallTable(kNT, kTBits, 3, lengthCodes_) && ReadCharLengths() &&
           ReadSmallTable(kNP, kPBits, -1, positions_);
  }

  BitReader in_;
  SmallTable lengthCodes_;
  CharTable chars_;
  SmallTable positions_;
};

}  // namespace

bool ReadBlockHeader(const uint8_t* block, CLzhBlockHeader& out) {
  if (std::memcmp(block, kMagic, 4) != 0) return false;
  out.packedSize = bytes::GetLE32(block + 4);
  out.unpackedSize = bytes::GetLE32(block + 8);
  out.crc = bytes::GetLE16(block + 12);
  return true;
}

size_t DecompressBlock(const uint8_t* block, size_t blockLength, uint8_t* destination, size_t capacity) {
  CLzhBlockHeader h;
  // The length test comes first so that the header can be read and the subtraction below cannot
  // wrap.
  if (!block || blockLength < kLzhHeaderSize || !ReadBlockHeader(block, h)) return 0;
  if (h.unpackedSize > capacity || h.packedSize > blockLength - kLzhHeaderSize) return 0;
  if (h.packedSize > h.unpackedSize) return 0;
  if (h.unpackedSize == 0 || !destination) return 0;
  const uint8_t* data = block + kLzhHeaderSize;
  if (h.packedSize == h.unpackedSize) {
    std::memcpy(destination, data, h.unpackedSize);
  } else {
    Decoder decoder(data, h.packedSize);
    if (!decoder.Run(destination, h.unpackedSize)) return 0;
  }
  // The checksum is taken over the output, so stored and coded blocks are checked alike.
  return Crc16(destination, h.unpackedSize) == h.crc ? h.unpackedSize : 0;
}

}  // namespace Q52730
