#pragma once
// Parsing native files from memory into a load plan, and committing a plan into the image.
// Nothing touches the image until CommitPlan, which runs only after the whole file was read.
#include <cstdint>
#include <memory>
#include <vector>

#include "files/DataFileApi.h"
#include "files/DataFileTypes.h"
#include "files/NativeLayout.h"

namespace Q52730::datafile {

// Bounded reading of bytes in memory.
class Cursor {
 public:
  Cursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  size_t Position() const { return pos_; }
  size_t Left() const { return size_ - pos_; }
  void Seek(size_t pos) { pos_ = pos <= size_ ? pos : size_; }
  // n bytes from the position, or null (position unchanged) when fewer are left.
  const uint8_t* TryTake(size_t n) {
    if (n > Left()) return nullptr;
    const uint8_t* p = data_ + pos_;
    pos_ += n;
    return p;
  }
  // The same, raising failure when the data ends.
  const uint8_t* Take(size_t n, const char* failure);

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

struct NativeHeader {
  const NativeType* type = nullptr;
  uint32_t version = 0;
  int32_t sizeField = 0;
  uint8_t bankLetter = 0;
  size_t start = 0;  // the cursor's position at the header
};

// Reads a 32-byte native header; false (cursor unchanged) when there is none: too short, no
// magic, a tag not in the table or a size field below the type's minimum. The version is not
// checked here: ParseNativeBody refuses one it does not know.
bool ParseNativeHeader(Cursor& in, NativeHeader& out);

struct Staged {
  int32_t offset;
  const uint8_t* bytes;
  int32_t size;
  Change change;
  int32_t bank;
};

struct LoadPlan {
  int32_t type = 0;
  uint32_t version = 0;
  std::vector<Staged> pieces;
  std::vector<std::unique_ptr<uint8_t[]>> decoded;  // buffers of decoded blocks
  const uint8_t* trailer = nullptr;
  const uint8_t* selection = nullptr;
};

// Reads the body that follows header for the record's target (index and wanted selection) into
// plan, checking the version and every index, count and length; raises failure (or "Cannot load
// this Bank") with what was wrong as its detail.
void ParseNativeBody(Cursor& in, const NativeHeader& header, const CDataFileRecord& record, const char* failure,
                     LoadPlan& plan);

// Compares each piece with the image, marks what differs, and copies it in.
void CommitPlan(const LoadPlan& plan, CDataFileRecord& record, CModifiedFlags& modified, CDataFileLoadInfo* info);

}  // namespace Q52730::datafile
