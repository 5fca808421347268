// The -lh5- encoder: hash-chain longest-match search over the 8 KiB window with one-step lazy
// matching, codes collected per Huffman block, the block's three tables sent before its codes.
#include <algorithm>
#include <cstring>

#include "files/ByteOrder.h"
#include "files/Crc16.h"
#include "files/LzhBlock.h"
#include "files/LzhFormat.h"
#include "files/LzhHuffman.h"

namespace Q52730 {

using namespace lzh;

namespace {

constexpr int kHashBits = 15;
constexpr size_t kHashSize = size_t{1} << kHashBits;
constexpr size_t kBlockCodes = 16384;  // codes per Huffman block (the count is sent in 16 bits)
constexpr int kMaxChain = 96;          // candidates looked at per position
constexpr int kLazyLimit = 64;         // a match this long is taken without looking one further
constexpr int kGoodMatch = 32;         // after a match this long, look at a quarter of the chain

// Bits packed most significant first into out; full once limit bytes are written.
struct BitWriter {
  uint8_t* out = nullptr;
  size_t limit = 0;
  size_t pos = 0;
  uint64_t acc = 0;
  int pending = 0;
  bool full = false;

  void Put(int count, uint32_t value) {
    if (count == 0) return;
    acc = (acc << count) | (value & ((uint64_t{1} << count) - 1));
    pending += count;
    while (pending >= 8) {
      pending -= 8;
      Emit(static_cast<uint8_t>(acc >> pending));
    }
    acc &= (uint64_t{1} << pending) - 1;
  }
  void Emit(uint8_t b) {
    if (pos >= limit) {
      full = true;
      return;
    }
    out[pos++] = b;
  }
  void Flush() {
    if (pending > 0) Put(8 - pending, 0);
  }
};

inline uint32_t Hash3(const uint8_t* p) {
  const uint32_t v = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
  return (v * 2654435761u) >> (32 - kHashBits);
}

// Length of the common prefix of a and b, at most limit.
inline int MatchLength(const uint8_t* a, const uint8_t* b, int limit) {
  int n = 0;
  while (n + 8 <= limit) {
    uint64_t x, y;
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    if (x != y) return n + (__builtin_ctzll(x ^ y) >> 3);
    n += 8;
  }
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

}  // namespace

struct CLzhEncoder::State {
  // Match finder: newest position per hash, and per position the previous one of its hash.
  int32_t head[kHashSize];
  int32_t prev[kDicSize];
  const uint8_t* src = nullptr;
  size_t length = 0;

  // Codes of the current Huffman block: symbol 0-509 and, for a match, its distance value.
  uint16_t codeSymbol[kBlockCodes];
  uint16_t codeDistance[kBlockCodes];
  size_t codes = 0;
  uint32_t cFreq[kNC];
  uint32_t pFreq[kNP];
  uint32_t tFreq[kNT];
  uint8_t cLen[kNC];
  uint16_t cCode[kNC];
  uint8_t pLen[kNT];  // position table, then reused for the code-length table
  uint16_t pCode[kNT];

  BitWriter bits;
  std::unique_ptr<uint8_t[]> coded;
  size_t codedCapacity = 0;

  void Insert(size_t pos) {
    if (pos + kMinMatch > length) return;
    const uint32_t h = Hash3(src + pos);
    prev[pos & (kDicSize - 1)] = head[h];
    head[h] = static_cast<int32_t>(pos);
  }

  // Longest match for pos among earlier positions in the window; the most recent of equal length.
  int Find(size_t pos, size_t& matchPos, int chain) const {
    const int limit = static_cast<int>(std::min<size_t>(kMaxMatch, length - pos));
    if (limit < kMinMatch) return 0;
    int best = kMinMatch - 1;
    const uint8_t* here = src + pos;
    for (int32_t c = head[Hash3(here)]; c >= 0 && pos - static_cast<size_t>(c) <= kDicSize && chain-- > 0;
         c = prev[c & (kDicSize - 1)]) {
      const uint8_t* there = src + c;
      if (there[best] != here[best] || there[0] != here[0]) continue;
      const int n = MatchLength(there, here, limit);
      if (n > best) {
        best = n;
        matchPos = static_cast<size_t>(c);
        if (n == limit) break;
      }
    }
    return best >= kMinMatch ? best : 0;
  }

  void Literal(uint8_t c) { Push(c, 0); }
  void Match(int len, uint32_t distanceValue) {
    Push(static_cast<uint16_t>(len - kMinMatch + 256), static_cast<uint16_t>(distanceValue));
    ++pFreq[DistanceCode(distanceValue)];
  }
  void Push(uint16_t symbol, uint16_t distanceValue) {
    codeSymbol[codes] = symbol;
    codeDistance[codes] = distanceValue;
    ++cFreq[symbol];
    if (++codes == kBlockCodes) SendBlock();
  }

  // Lengths of the code-length codes needed to send cLen (zero runs as in WriteCharLengths).
  void CountLengthFrequencies() {
    std::fill(std::begin(tFreq), std::end(tFreq), 0u);
    int n = kNC;
    while (n > 0 && cLen[n - 1] == 0) --n;
    int i = 0;
    while (i < n) {
      const int k = cLen[i++];
      if (k != 0) {
        ++tFreq[k + 2];
        continue;
      }
      int run = 1;
      while (i < n && cLen[i] == 0) ++i, ++run;
      if (run <= 2) tFreq[0] += run;
      else if (run <= 18) ++tFreq[1];
      else if (run == 19) ++tFreq[0], ++tFreq[1];
      else ++tFreq[2];
    }
  }

  // A code-length or position table: count, then each length (0-6 in 3 bits, longer in unary);
  // with special >= 0, after that entry a 2-bit count of the zero lengths that follow.
  void WriteSmallTable(const uint8_t* len, int n, int countBits, int special) {
    while (n > 0 && len[n - 1] == 0) --n;
    bits.Put(countBits, static_cast<uint32_t>(n));
    int i = 0;
    while (i < n) {
      const int k = len[i++];
      if (k <= 6) bits.Put(3, static_cast<uint32_t>(k));
      else bits.Put(k - 3, (1u << (k - 3)) - 2);
      if (i == special) {
        while (i < 6 && i < n && len[i] == 0) ++i;
        bits.Put(2, static_cast<uint32_t>(i - special));
      }
    }
  }

  void WriteCharLengths() {
    int n = kNC;
    while (n > 0 && cLen[n - 1] == 0) --n;
    bits.Put(kCBits, static_cast<uint32_t>(n));
    int i = 0;
    while (i < n) {
      const int k = cLen[i++];
      if (k != 0) {
        bits.Put(pLen[k + 2], pCode[k + 2]);
        continue;
      }
      int run = 1;
      while (i < n && cLen[i] == 0) ++i, ++run;
      if (run <= 2) {
        for (int j = 0; j < run; ++j) bits.Put(pLen[0], pCode[0]);
      } else if (run <= 18) {
        bits.Put(pLen[1], pCode[1]);
        bits.Put(4, static_cast<uint32_t>(run - 3));
      } else if (run == 19) {
        bits.Put(pLen[0], pCode[0]);
        bits.Put(pLen[1], pCode[1]);
        bits.Put(4, 15);
      } else {
        bits.Put(pLen[2], pCode[2]);
        bits.Put(kCBits, static_cast<uint32_t>(run - 20));
      }
    }
  }

  void SendBlock() {
    if (codes == 0 || bits.full) {
      ResetBlock();
      return;
    }
    int single = 0;
    const int cUsed = BuildCodeLengths(cFreq, kNC, cLen, &single);
    bits.Put(16, static_cast<uint32_t>(codes));
    if (cUsed >= 2) {
      AssignCodes(cLen, kNC, cCode);
      CountLengthFrequencies();
      int tSingle = 0;
      if (BuildCodeLengths(tFreq, kNT, pLen, &tSingle) >= 2) {
        AssignCodes(pLen, kNT, pCode);
        WriteSmallTable(pLen, kNT, kTBits, 3);
      } else {
        std::fill(std::begin(pCode), std::end(pCode), 0);
        bits.Put(kTBits, 0);
        bits.Put(kTBits, static_cast<uint32_t>(tSingle));
      }
      WriteCharLengths();
    } else {
      std::fill(std::begin(cLen), std::end(cLen), 0);
      std::fill(std::begin(cCode), std::end(cCode), 0);
      bits.Put(kTBits, 0);
      bits.Put(kTBits, 0);
      bits.Put(kCBits, 0);
      bits.Put(kCBits, static_cast<uint32_t>(single));
    }
    int pSingle = 0;
    if (BuildCodeLengths(pFreq, kNP, pLen, &pSingle) >= 2) {
      AssignCodes(pLen, kNP, pCode);
      WriteSmallTable(pLen, kNP, kPBits, -1);
    } else {
      std::fill(std::begin(pLen), std::end(pLen), 0);
      std::fill(std::begin(pCode), std::end(pCode), 0);
      bits.Put(kPBits, 0);
      bits.Put(kPBits, static_cast<uint32_t>(pSingle));
    }
    for (size_t k = 0; k < codes && !bits.full; ++k) {
      const uint16_t s = codeSymbol[k];
      bits.Put(cLen[s], cCode[s]);
      if (s >= 256) {
        const uint32_t d = codeDistance[k];
        const int p = DistanceCode(d);
        bits.Put(pLen[p], pCode[p]);
        if (p > 1) bits.Put(p - 1, d);
      }
    }
    ResetBlock();
  }

  void ResetBlock() {
    codes = 0;
    std::fill(std::begin(cFreq), std::end(cFreq), 0u);
    std::fill(std::begin(pFreq), std::end(pFreq), 0u);
  }

  // Codes src into coded[0..limit); false when the coded form would not be shorter.
  bool Run(size_t limit) {
    std::fill(std::begin(head), std::end(head), -1);
    ResetBlock();
    bits = BitWriter{};
    bits.out = coded.get();
    bits.limit = limit;

    size_t pos = 0;
    size_t matchPos = 0;
    int len = Find(pos, matchPos, kMaxChain);
    Insert(pos);
    while (pos < length && !bits.full) {
      if (len < kMinMatch) {
        Literal(src[pos]);
        if (++pos < length) {
          len = Find(pos, matchPos, kMaxChain);
          Insert(pos);
        }
        continue;
      }
      // One step of lazy matching: a longer match at the next position wins over this one.
      size_t insertedTo = pos + 1;
      if (len < kLazyLimit && pos + 1 < length) {
        size_t nextPos = 0;
        const int next = Find(pos + 1, nextPos, len >= kGoodMatch ? kMaxChain / 4 : kMaxChain);
        Insert(pos + 1);
        insertedTo = pos + 2;
        if (next > len) {
          Literal(src[pos]);
          ++pos;
          len = next;
          matchPos = nextPos;
          continue;
        }
      }
      Match(len, static_cast<uint32_t>(pos - matchPos - 1));
      for (size_t p = insertedTo; p < pos + static_cast<size_t>(len); ++p) Insert(p);
      pos += static_cast<size_t>(len);
      if (pos < length) {
        len = Find(pos, matchPos, kMaxChain);
        Insert(pos);
      }
    }
    SendBlock();
    bits.Flush();
    return !bits.full;
  }
};

// Default-initialised: every table is filled before it is read, so 230 KB are not zeroed.
CLzhEncoder::CLzhEncoder() : state_(new State) {}
CLzhEncoder::~CLzhEncoder() = default;

size_t CLzhEncoder::Compress(const uint8_t* source, size_t length, std::vector<uint8_t>& out) {
  State& s = *state_;
  const uint16_t crc = Crc16(source, length);
  // The coded form must end shorter than the source; otherwise the block is stored.
  bool coded = false;
  if (length >= 2) {
    if (s.codedCapacity < length - 1) {
      s.coded.reset(new uint8_t[length - 1]);
      s.codedCapacity = length - 1;
    }
    s.src = source;
    s.length = length;
    coded = s.Run(length - 1);
  }
  const size_t packed = coded ? s.bits.pos : length;
  uint8_t header[kLzhHeaderSize] = {};
  std::memcpy(header, kMagic, 4);
  bytes::PutLE32(header + 4, static_cast<uint32_t>(packed));
  bytes::PutLE32(header + 8, static_cast<uint32_t>(length));
  bytes::PutLE16(header + 12, crc);
  out.insert(out.end(), header, header + kLzhHeaderSize);
  if (coded) out.insert(out.end(), s.coded.get(), s.coded.get() + packed);
  else out.insert(out.end(), source, source + length);
  return kLzhHeaderSize + packed;
}

std::vector<uint8_t> CompressBlock(const uint8_t* source, size_t length) {
  std::vector<uint8_t> out;
  out.reserve(length + kLzhHeaderSize);
  CLzhEncoder encoder;
  encoder.Compress(source, length, out);
  return out;
}

}  // namespace Q52730
