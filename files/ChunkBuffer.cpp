/*
 * Two stream buffers over memory. The output one has no put area of its own, so single characters
 * and blocks both end in xsputn, which overwrites from the current position and appends what
 * passes the end. The input one keeps its whole state in the standard get area. In both, seekoff
 * turns a relative offset into an absolute one and leaves the range check to seekpos.
 */
#include "files/ChunkBuffer.h"

#include <algorithm>
#include <cstring>

namespace Q52730 {

CChunkOutBuffer::CChunkOutBuffer(std::vector<uint8_t>& bytes) : bytes_(bytes) { bytes_.clear(); }

CChunkOutBuffer::int_type CChunkOutBuffer::overflow(int_type c) {
  // An eof argument carries no character, so nothing is written and a non-eof value reports
  // success.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char ch = traits_type::to_char_type(c);
  xsputn(&ch, 1);
  return c;
}

std::streamsize CChunkOutBuffer::xsputn(const char* s, std::streamsize n) {
  if (n <= 0) return 0;
  const auto* p = reinterpret_cast<const uint8_t*>(s);
  const size_t count = static_cast<size_t>(n);
  // With 10 bytes held, position 8 and 5 to write, 2 bytes are overwritten, 3 appended, and the
  // position becomes 13. The position must not exceed the size, or this subtraction wraps.
  const size_t over = std::min(count, bytes_.size() - pos_);
  if (over) std::memcpy(bytes_.data() + pos_, p, over);
  bytes_.insert(bytes_.end(), p + over, p + count);
  pos_ += count;
  return n;
}

CChunkOutBuffer::pos_type CChunkOutBuffer::seekoff(off_type off, std::ios_base::seekdir dir,
                                                   std::ios_base::openmode which) {
  if (!(which & std::ios_base::out)) return pos_type(off_type(-1));
  const off_type base = dir == std::ios_base::beg ? 0 : dir == std::ios_base::cur ? static_cast<off_type>(pos_)
                                                                                   : static_cast<off_type>(bytes_.size());
  return seekpos(pos_type(base + off), which);
}

CChunkOutBuffer::pos_type CChunkOutBuffer::seekpos(pos_type pos, std::ios_base::openmode which) {
  const off_type p = off_type(pos);
  // A position equal to the size is valid and makes the next write append; one beyond it would
  // leave a gap. A refused seek keeps the old position.
  if (!(which & std::ios_base::out) || p < 0 || static_cast<size_t>(p) > bytes_.size()) return pos_type(off_type(-1));
  pos_ = static_cast<size_t>(p);
  return pos;
}

CSpanInBuffer::CSpanInBuffer(const uint8_t* data, size_t size) {
  // setg takes only non-const pointers; nothing here writes through them.
  char* begin = const_cast<char*>(reinterpret_cast<const char*>(data));
  setg(begin, begin, begin + size);
}

CSpanInBuffer::pos_type CSpanInBuffer::seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) {
  if (!(which & std::ios_base::in)) return pos_type(off_type(-1));
  const off_type base = dir == std::ios_base::beg ? 0 : dir == std::ios_base::cur ? gptr() - eback() : egptr() - eback();
  return seekpos(pos_type(base + off), which);
}

CSpanInBuffer::pos_type CSpanInBuffer::seekpos(pos_type pos, std::ios_base::openmode which) {
  const off_type p = off_type(pos);
  if (!(which & std::ios_base::in) || p < 0 || p > egptr() - eback()) return pos_type(off_type(-1));
  setg(eback(), eback() + p, egptr());
  return pos;
}

}  // namespace Q52730
