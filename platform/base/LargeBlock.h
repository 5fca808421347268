#pragma once
#include <cstddef>
#include <cstdint>

// A block of a few megabytes that is filled at once (the model's memory image, the preset
// programs), in memory of its own. Where the system offers transparent huge pages for the
// mappings that ask for them, the block asks: filling it then costs a page fault every 2 MiB
// instead of every 4 KiB, which a virtual machine makes dear. The bytes start zeroed.
//
// Not copyable; any thread (one at a time).
class CLargeBlock {
 public:
  // Throws std::bad_alloc when the memory cannot be had.
  explicit CLargeBlock(size_t size);
  ~CLargeBlock();
  CLargeBlock(const CLargeBlock&) = delete;
  CLargeBlock& operator=(const CLargeBlock&) = delete;

  // Null for a block of no bytes.
  uint8_t* get() const { return data_; }
  uint8_t& operator[](size_t i) const { return data_[i]; }
  size_t size() const { return size_; }
  // From now on a write into the block ends the process instead of changing what every reader
  // shares. False when the system refused.
  bool MakeReadOnly();

 private:
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
  void* mapping_ = nullptr;
  size_t mappingSize_ = 0;
};
