#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/base/LargeBlock.h"

// A writable copy of constant bytes that starts equal to them (the model's memory image from the
// initial image the build made). Where the bytes are a constant of the program's file or of one
// of its libraries, starting on a page, the copy maps the same pages of that file copy-on-write:
// making it zeroes and writes nothing, the pages read are the file's (one copy in memory for
// every process), and only a page written becomes the copy's own. Elsewhere (bytes in memory, a
// file that cannot be opened again as the one mapped) it is a block of its own with the bytes
// copied in.
//
// Not copyable; any thread (one at a time). The source must outlive the copy.
class CDataCopy {
 public:
  // Throws std::bad_alloc when the memory cannot be had.
  CDataCopy(const uint8_t* source, size_t size);
  ~CDataCopy();
  CDataCopy(const CDataCopy&) = delete;
  CDataCopy& operator=(const CDataCopy&) = delete;

  // Null for a copy of no bytes.
  uint8_t* get() const { return data_; }
  uint8_t& operator[](size_t i) const { return data_[i]; }
  size_t size() const { return size_; }
  // Every byte back to the source's; the address stays. A mapped copy drops the pages it wrote.
  void Reset();
  // Whether the copy maps the source's file (false: a block of its own).
  bool MapsFile() const { return mapping_ != nullptr; }

 private:
  const uint8_t* source_;
  size_t size_;
  uint8_t* data_ = nullptr;
  void* mapping_ = nullptr;
  size_t mappingSize_ = 0;
  std::optional<CLargeBlock> block_;
};
