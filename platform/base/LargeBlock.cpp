#include "platform/base/LargeBlock.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace {

constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kPage = 4096;

size_t RoundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

}  // namespace

// The mapping takes a huge page more than the block, so that the block can start on a huge
// page's boundary; what lies outside the block is unmapped at once. Only the whole huge pages of
// the block ask for huge pages: its tail stays in small ones, so the block never holds more
// memory than its size.
CLargeBlock::CLargeBlock(size_t size) {
  if (size == 0) return;
  const size_t length = RoundUp(size, kPage);
  void* raw = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  auto* base = static_cast<uint8_t*>(raw);
  auto* start = reinterpret_cast<uint8_t*>(RoundUp(reinterpret_cast<uintptr_t>(base), kHugePage));
  if (start > base) munmap(base, static_cast<size_t>(start - base));
  uint8_t* const end = base + length + kHugePage;
  if (end > start + length) munmap(start + length, static_cast<size_t>(end - (start + length)));
  const size_t huge = size / kHugePage * kHugePage;
  if (huge > 0) madvise(start, huge, MADV_HUGEPAGE);  // a hint: without it the block is made of small pages
  mapping_ = start;
  mappingSize_ = length;
  data_ = start;
  size_ = size;
}

CLargeBlock::~CLargeBlock() {
  if (mapping_) munmap(mapping_, mappingSize_);
}

bool CLargeBlock::MakeReadOnly() { return mapping_ && mprotect(mapping_, mappingSize_, PROT_READ) == 0; }
