#include "link/ReceiveBuffer.h"

void CReceiveBuffer::Reserve() {
  std::lock_guard<std::mutex> lock(mutex_);
  raw_.reserve(kRawReserve);
  unpacked_.reserve(kUnpackedReserve);
}

void CReceiveBuffer::Release() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<uint8_t>().swap(raw_);
  std::vector<uint8_t>().swap(unpacked_);
  ResetLocked();
}

void CReceiveBuffer::ResetLocked() {
  raw_.clear();
  unpacked_.clear();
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

void CReceiveBuffer::Append(const uint8_t* bytes, size_t length) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!state_.inMessage || state_.discard || state_.overflow || length == 0) return;
  state_.received += static_cast<uint32_t>(length);
  if (state_.unpacking) {
    unpacker_.Feed(bytes, length, unpacked_);
    if (unpacked_.size() > dataLimit_) {
      state_.overflow = true;
      unpacked_.clear();
    }
    return;
  }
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
  unpacked_.clear();
  unpacker_.Reset();
  state_.unpacking = true;
  unpacker_.Feed(raw_.data() + headerLength, raw_.size() - headerLength, unpacked_);
  raw_.resize(headerLength);
  if (unpacked_.size() > dataLimit_) {
    state_.overflow = true;
    unpacked_.clear();
  }
}

void CReceiveBuffer::MarkDiscard() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (state_.inMessage) state_.discard = true;
}

bool CReceiveBuffer::MarkAnnounced() {
  std::lock_guard<std::mutex> lock(mutex_);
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
