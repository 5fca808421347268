#pragma once
// Stream buffers over bytes in memory, for the plug-in chunk: the host's chunk is read in place,
// and a chunk is written into a byte vector that keeps its capacity from one save to the next,
// so a host's frequent chunk saves neither zero-fill nor reallocate the buffer.
// One thread at a time per object.
#include <cstdint>
#include <streambuf>
#include <vector>

namespace Q52730 {

// Writes into bytes (cleared at construction, capacity kept). Seeking within what was written
// is allowed, so a writer may patch a size field.
class CChunkOutBuffer : public std::streambuf {
 public:
  explicit CChunkOutBuffer(std::vector<uint8_t>& bytes);

  std::vector<uint8_t>& Bytes() { return bytes_; }
  // True when the next write appends; SaveDataFile then writes straight into Bytes().
  bool AtEnd() const { return pos_ == bytes_.size(); }
  // After bytes were appended to Bytes() directly.
  void SeekToEnd() { pos_ = bytes_.size(); }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;

 private:
  std::vector<uint8_t>& bytes_;
  size_t pos_ = 0;
};

// Reads size bytes at data, which must outlive the buffer.
class CSpanInBuffer : public std::streambuf {
 public:
  CSpanInBuffer(const uint8_t* data, size_t size);

  // The bytes from the read position on; LoadDataFile parses them in place.
  const uint8_t* Current() const { return reinterpret_cast<const uint8_t*>(gptr()); }
  size_t Left() const { return static_cast<size_t>(egptr() - gptr()); }
  void Advance(size_t n) { setg(eback(), gptr() + n, egptr()); }

 protected:
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;
};

}  // namespace Q52730
