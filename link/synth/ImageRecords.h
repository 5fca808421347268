#pragma once
// The records of the memory image, numbered once. The image's sound data falls into slices (a
// bank, or a block that is one record), each a run of records of one size; every record of the
// image has one number, slice after slice in the order below. Stage lists address slices; where
// each record came from is kept per record (ImageOrigins.h).
//
// Threads: pure functions.
#include <cstdint>

namespace Q52730 {

// The slices, in the order their records are numbered (append only: chunks carry this order).
enum ImageSlice : int32_t {
  kSliceProgramBank = 0,  // + bank 0 to 9
  kSliceCombinationBank = 10,  // + bank 0 to 6
  kSliceMultiBank = 17,
  kSliceDrumKits = 18,
  kSliceArpPatterns = 19,
  kSliceFavorites = 20,
  kSliceGlobal = 21,
  kSliceCurrentProgram = 22,
  kSliceCurrentCombination = 23,
  kSliceCurrentMulti = 24,
  kSliceCount = 25,
};

struct SliceRange {
  int32_t offset;
  int32_t size;
};
SliceRange RangeOf(ImageSlice slice);
// The size of one record of a slice (a slice of one record: its size), and how many it has.
int32_t RecordSizeOf(ImageSlice slice);
int32_t RecordCountOf(ImageSlice slice);

// One record of the image, by its number (0 to kRecordCount - 1).
class ImageRecord {
 public:
  constexpr ImageRecord() = default;
  explicit constexpr ImageRecord(int32_t number) : number_(number) {}
  constexpr int32_t Number() const { return number_; }
  friend constexpr bool operator==(ImageRecord a, ImageRecord b) { return a.number_ == b.number_; }

 private:
  int32_t number_ = 0;
};

// 10 x 128 programs, 7 x 128 combinations, 128 multis, 58 drum kits, 1,280 arpeggio patterns,
// 128 favorites, the global data and the three current sounds.
inline constexpr int32_t kRecordCount = 1280 + 896 + 128 + 58 + 1280 + 128 + 4;

ImageRecord RecordOf(ImageSlice slice, int32_t index);
ImageSlice SliceOf(ImageRecord record);
int32_t IndexInSlice(ImageRecord record);
SliceRange RangeOf(ImageRecord record);

// The records [offset, offset + size) of the image touches, in record order, one call each.
template <typename F>
void ForEachRecordIn(int32_t offset, int32_t size, F&& f) {
  for (int32_t s = 0; s < kSliceCount; ++s) {
    const auto slice = static_cast<ImageSlice>(s);
    const SliceRange r = RangeOf(slice);
    if (offset >= r.offset + r.size || r.offset >= offset + size) continue;
    const int32_t unit = RecordSizeOf(slice);
    const int32_t first = (offset > r.offset ? offset - r.offset : 0) / unit;
    const int32_t last = ((offset + size < r.offset + r.size ? offset + size : r.offset + r.size) - r.offset - 1) / unit;
    for (int32_t i = first; i <= last; ++i) f(RecordOf(slice, i));
  }
}

// The records of one slice, one call each.
template <typename F>
void ForEachRecordOf(ImageSlice slice, F&& f) {
  const int32_t count = RecordCountOf(slice);
  for (int32_t i = 0; i < count; ++i) f(RecordOf(slice, i));
}

}  // namespace Q52730
