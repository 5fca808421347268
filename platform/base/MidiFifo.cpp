/*
 * Events enter a power-of-two array at write_ and leave at read_, both under the lock. The two
 * indices are equal when the ring is full and when it is empty, so count_ alone tells these apart.
 */
#include "platform/base/MidiFifo.h"

namespace {

int32_t RoundUpToPowerOfTwo(int capacity) {
  int32_t n = 1;
  while (n < capacity && n < (1 << 30)) n <<= 1;
  return n;
}

}  // namespace

CMidiFifo::CMidiFifo(int capacity)
    : buffer_(std::make_unique<CMidiEvent[]>(RoundUpToPowerOfTwo(capacity))),
      capacity_(RoundUpToPowerOfTwo(capacity)) {
  lock_.Init(CXMutex::kRecursive);
}

bool CMidiFifo::Push(uint8_t status, uint8_t data1, uint8_t data2, int32_t value) {
  CXMutexLock guard(lock_);
  if (count_ >= capacity_) return false;
  buffer_[write_] = CMidiEvent{status, data1, data2, value};
  // The mask wraps the index only because capacity_ is a power of two: with 1024 slots, 1023 + 1
  // becomes 0.
  write_ = (write_ + 1) & (capacity_ - 1);
  ++count_;
  return true;
}

bool CMidiFifo::Pop(CMidiEvent& out) {
  CXMutexLock guard(lock_);
  if (count_ <= 0) return false;
  out = buffer_[read_];
  read_ = (read_ + 1) & (capacity_ - 1);
  --count_;
  return true;
}

int CMidiFifo::Count() {
  CXMutexLock guard(lock_);
  return count_;
}
