/*
 * Collects one message at a time: StartMessage clears the last one and lets bytes in, Append
 * gathers them raw, and BeginUnpack moves what follows the header to the unpacked buffer, where
 * later Append calls write directly. Discard and overflow shut out further bytes until a reset or
 * the next start. The Locked methods need the caller to hold the mutex, which is not recursive.
 */
#include "link/ReceiveBuffer.h"

#include <algorithm>
#include <cstring>

void CReceiveBuffer::Reserve() {
  std::lock_guard<std::mutex> lock(mutex_);
  raw_.reserve(kRawReserve);
  if (unpackedRoom_ < kUnpackedReserve) {
    // Untouched until written: the pages a sync never reaches cost nothing.
    unpacked_.reset(new uint8_t[kUnpackedReserve]);
    unpackedRoom_ = kUnpackedReserve;
    unpackedSize_ = 0;
  }
}

void CReceiveBuffer::Release() {
  std::lock_guard<std::mutex> lock(mutex_);
  // clear() would keep the capacity; swapping with an empty vector gives it up.
  std::vector<uint8_t>().swap(raw_);
  unpacked_.reset();
  unpackedRoom_ = 0;
  ResetLocked();
}

void CReceiveBuffer::ResetLocked() {
  raw_.clear();
  unpackedSize_ = 0;
  unpacker_.Reset();
  dataLimit_ = 0;
  state_ = State{};
}

void CReceiveBuffer::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  ResetLocked();
}

void CReceiveBuffer::StartMessage() {
  std::lock_guard<std::mutex> lock(mutex_);
  ResetLocked();
  state_.inMessage = true;
}

void CReceiveBuffer::UnpackLocked(const uint8_t* bytes, size_t length) {
  if (length > unpackedRoom_ - unpackedSize_) {
    // Doubling keeps copies rare; the sum wins when doubling falls short, as after Release, when
    // the room is 0.
    const size_t room = std::max(unpackedSize_ + length, unpackedRoom_ * 2);
    std::unique_ptr<uint8_t[]> grown(new uint8_t[room]);
    if (unpackedSize_ > 0) std::memcpy(grown.get(), unpacked_.get(), unpackedSize_);
    unpacked_ = std::move(grown);
    unpackedRoom_ = room;
  }
  unpackedSize_ += unpacker_.Feed(bytes, length, unpacked_.get() + unpackedSize_);
  // Exactly dataLimit_ bytes still pass; one more drops all the unpacked data.
  if (unpackedSize_ > dataLimit_) {
    state_.overflow = true;
    unpackedSize_ = 0;
  }
}

void CReceiveBuffer::Append(const uint8_t* bytes, size_t length) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!state_.inMessage || state_.discard || state_.overflow || length == 0) return;
  state_.received += static_cast<uint32_t>(length);
  if (state_.unpacking) {
    UnpackLocked(bytes, length);
    return;
  }
  // With 65,500 bytes held, 100 more just fit the bound of 65,600; 101 overflow.
  if (raw_.size() + length > kMaxRaw) {
    state_.overflow = true;
    raw_.clear();
    return;
  }
  raw_.insert(raw_.end(), bytes, bytes + length);
}

void CReceiveBuffer::BeginUnpack(uint32_t expectedTotal, size_t headerLength, size_t dataLimit) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (state_.unpacking || state_.discard || state_.overflow || raw_.size() <= headerLength) return;
  state_.expectedTotal = expectedTotal;
  dataLimit_ = dataLimit;
  unpackedSize_ = 0;
  unpacker_.Reset();
  state_.unpacking = true;
  // Must come before the resize, which cuts off the bytes read here.
  UnpackLocked(raw_.data() + headerLength, raw_.size() - headerLength);
  raw_.resize(headerLength);
}

void CReceiveBuffer::MarkDiscard() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (state_.inMessage) state_.discard = true;
}

bool CReceiveBuffer::MarkAnnounced() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Test and set share one lock, so only one caller per message gets true.
  bool first = !state_.announced;
  state_.announced = true;
  return first;
}

bool CReceiveBuffer::MarkNotified() {
  std::lock_guard<std::mutex> lock(mutex_);
  bool first = !state_.notified;
  state_.notified = true;
  return first;
}

CReceiveBuffer::State CReceiveBuffer::Snapshot() {
  std::lock_guard<std::mutex> lock(mutex_);
  return state_;
}
