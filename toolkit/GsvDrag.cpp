/*
 * Turns the data of a drop into a list of items for handlers. Fill makes the image, adds the paths
 * that resolve and then parses the private bytes, whose payloads are copied into buffers owned by
 * the drag information. Items point into those buffers, so both are emptied together.
 */
#include "toolkit/GsvDrag.h"

#include <limits.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>

#include "toolkit/GsvOffscreenContext.h"

namespace {

constexpr int kImageSize = 32;
constexpr size_t kHeaderBytes = 8;
constexpr size_t kItemHeaderBytes = 8;
constexpr size_t kMaxPathBytes = PATH_MAX - 1;

// Copied bytewise because payloads of any length can leave a word unaligned.
uint32_t ReadWord(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace

CGsvDragInfo::CGsvDragInfo() = default;
CGsvDragInfo::~CGsvDragInfo() = default;

bool CGsvDragInfo::CreateImage(int width, int height) {
  // An existing image also protects the items: they are emptied only when a new image is made.
  if (image_) return false;
  items_.clear();
  copies_.clear();
  image_ = std::make_unique<CGsvOffscreenContext>(width, height);
  return true;
}

void CGsvDragInfo::AddFileItem(const char* path, int index) {
  CGsvDragItem item;
  item.type = kGsvDragFileType;
  item.index = index < 0 ? static_cast<int32_t>(items_.size()) : index;
  item.path = path ? path : "";
  items_.push_back(std::move(item));
}

void CGsvDragInfo::AddDataItem(uint32_t type, const void* data, int size, int index) {
  CGsvDragItem item;
  item.type = type;
  item.data = data;
  item.size = size;
  item.index = index < 0 ? static_cast<int32_t>(items_.size()) : index;
  items_.push_back(std::move(item));
}

void CGsvDragInfo::Clear() {
  image_.reset();
  items_.clear();
  copies_.clear();
}

bool CGsvDragInfo::Fill(const GsvDragData& data) {
  CreateImage(kImageSize, kImageSize);
  for (const std::string& path : data.paths) {
    char resolved[PATH_MAX];
    // realpath fails for a missing file and otherwise yields an absolute path with links resolved.
    // A path with an embedded NUL is skipped, as c_str would cut it short.
    if (path.empty() || path.find('\0') != std::string::npos || !realpath(path.c_str(), resolved)) continue;
    AddFileItem(resolved, -1);
  }
  if (data.hasPrivateData) ReadPrivateItems(data.privateData);
  return !items_.empty();
}

void CGsvDragInfo::ReadPrivateItems(const std::vector<uint8_t>& bytes) {
  const size_t total = bytes.size();
  if (total <= kHeaderBytes + 4 || ReadWord(bytes.data()) != 0) return;
  const uint32_t count = ReadWord(bytes.data() + 4);
  size_t at = kHeaderBytes;
  for (uint32_t n = 0; n < count && at < total; ++n) {
    const size_t remaining = total - at;
    if (remaining <= kItemHeaderBytes) return;
    const uint32_t type = ReadWord(bytes.data() + at);
    const uint32_t size = ReadWord(bytes.data() + at + 4);
    // Comparing with the bytes left avoids an overflow in adding size to the offset. The second
    // limit keeps the later cast to int in range.
    if (size > remaining - kItemHeaderBytes || size > INT32_MAX) return;
    const uint8_t* payload = bytes.data() + at + kItemHeaderBytes;
    if (type == kGsvDragFileType) {
      if (size == 0 || size > kMaxPathBytes || std::memchr(payload, 0, size)) return;
      AddFileItem(std::string(reinterpret_cast<const char*>(payload), size).c_str(), -1);
    } else {
      auto copy = std::make_unique<uint8_t[]>(size == 0 ? 1 : size);
      std::memcpy(copy.get(), payload, size);
      AddDataItem(type, copy.get(), static_cast<int>(size), -1);
      // Moving the pointer leaves the buffer where it is, so the item's data stays valid as
      // copies_ grows.
      copies_.push_back(std::move(copy));
    }
    // A single item with 4 bytes moves the offset from 8 to 20.
    at += kItemHeaderBytes + size;
  }
}
