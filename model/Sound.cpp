/*
 * Divides a block of bytes into banks and the banks into sounds, then reads and writes through
 * those windows within their bounds. The bytes are not owned, so they must outlive the lists.
 * Build appends, and growing a vector can move its elements, so fetch bank and sound pointers
 * after the last Build.
 */
#include "model/Sound.h"

#include <algorithm>
#include <cstring>

std::string ReadSoundName(const uint8_t* data, int32_t size) {
  std::string name;
  if (!data) return name;
  // A negative size makes the limit negative, so the loop ends before it reads a byte.
  const int32_t limit = std::min(size, kSoundNameLength);
  for (int32_t i = 0; i < limit && data[i] >= 32 && data[i] < 128; ++i)
    name.push_back(static_cast<char>(data[i]));
  return name;
}

int32_t CSoundImpl::CopyCount(int32_t offset, int32_t length) const {
  if (!data_ || offset < 0 || length <= 0 || offset >= size_) return 0;
  // With size 100, offset 90 and length 20 the count is 10. Callers must check the returned count
  // for a short copy.
  return std::min(length, size_ - offset);
}

int32_t CSoundImpl::Read(void* destination, int32_t offset, int32_t length) {
  const int32_t count = destination ? CopyCount(offset, length) : 0;
  if (count > 0) std::memcpy(destination, data_ + offset, static_cast<size_t>(count));
  return count;
}

int32_t CSoundImpl::Write(const void* source, int32_t offset, int32_t length) {
  const int32_t count = source ? CopyCount(offset, length) : 0;
  // memmove allows the source to overlap this sound's own bytes.
  if (count > 0) std::memmove(data_ + offset, source, static_cast<size_t>(count));
  return count;
}

Q52730::ISound* CBankImpl::GetSound(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= sounds_.size()) return nullptr;
  return &sounds_[static_cast<size_t>(index)];
}

void CBankImpl::Build(const char* name, int32_t count, uint8_t* data, int64_t totalBytes) {
  name_ = name ? name : "";
  if (count <= 0) return;
  // Integer division drops the remainder: 1000 bytes for 3 sounds give 333 each, and the last byte
  // belongs to none.
  const int64_t each = totalBytes > 0 ? totalBytes / count : 0;
  for (int32_t i = 0; i < count; ++i)
    sounds_.emplace_back(data ? data + each * i : nullptr, static_cast<int32_t>(each));
}

Q52730::IBank* CBankListImpl::GetBank(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= banks_.size()) return nullptr;
  return &banks_[static_cast<size_t>(index)];
}

void CBankListImpl::Build(int32_t bankCount, int32_t soundsPerBank, const char* packedNames,
                          uint8_t* data, int64_t totalBytes) {
  if (bankCount <= 0) return;
  const int64_t each = totalBytes > 0 ? totalBytes / bankCount : 0;
  const char* name = packedNames;
  for (int32_t i = 0; i < bankCount; ++i) {
    CBankImpl bank;
    bank.Build(name ? name : "", soundsPerBank, data ? data + each * i : nullptr, each);
    banks_.push_back(std::move(bank));
    // Steps over the name and its NUL. If there are more banks than names, the packed list must
    // end with an empty text, which stops the walk.
    if (name && *name) name += std::strlen(name) + 1;
    else name = nullptr;  // the packed list ended: later banks are unnamed
  }
}
