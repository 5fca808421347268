/*
 * Translates between three ways to name a piece of the image: a slice with an index, a running
 * record number, and a byte range. A table of first record numbers, summed at compile time from
 * the slice counts, links the first two; slice offsets and record sizes give the third. All of it
 * is pure arithmetic on constants, without bounds checks.
 */
#include "link/synth/ImageRecords.h"

#include <array>

#include "model/ImageLayout.h"

namespace Q52730 {
namespace img = image;

namespace {

// The comparisons rely on the slice order: program banks, then combination banks, then the rest. A
// slice not named here is a single record.
constexpr int32_t CountOf(int32_t slice) {
  if (slice < kSliceCombinationBank) return img::kSoundsPerBank;
  if (slice < kSliceMultiBank) return img::kSoundsPerBank;
  switch (slice) {
    case kSliceMultiBank: return img::kMultiRecordCount;
    case kSliceDrumKits: return img::kUserDrumKitCount;
    case kSliceArpPatterns: return img::kArpPatternCount;
    case kSliceFavorites: return img::kFavoriteCount;
    default: return 1;
  }
}

// The number of each slice's first record, and one past the last record.
constexpr std::array<int32_t, kSliceCount + 1> kFirst = [] {
  std::array<int32_t, kSliceCount + 1> first{};
  // A running sum: counts of 3, 2 and 1 would give firsts of 0, 3, 5 and 6, the last being the
  // total.
  for (int32_t s = 0; s < kSliceCount; ++s) first[static_cast<size_t>(s) + 1] = first[static_cast<size_t>(s)] + CountOf(s);
  return first;
}();
// A changed count stops the build here until kRecordCount agrees.
static_assert(kFirst[kSliceCount] == kRecordCount);
static_assert(img::kUserProgramBankCount == 10 && img::kCombinationBankCount == 7);

}  // namespace

SliceRange RangeOf(ImageSlice slice) {
  if (slice >= kSliceProgramBank && slice < kSliceCombinationBank)
    return {img::ProgramOffset(slice - kSliceProgramBank, 0), img::kProgramBankSize};
  if (slice >= kSliceCombinationBank && slice < kSliceMultiBank)
    return {img::CombinationOffset(slice - kSliceCombinationBank, 0), img::kCombinationBankSize};
  switch (slice) {
    case kSliceMultiBank: return {img::kMultiBankOffset, img::kMultiRecordCount * img::kMultiRecordSize};
    case kSliceDrumKits: return {img::kDrumKitsOffset, img::kUserDrumKitCount * img::kDrumKitSize};
    case kSliceArpPatterns: return {img::kArpPatternsOffset, img::kArpPatternCount * img::kArpPatternSize};
    case kSliceFavorites: return {img::kFavoritesOffset, img::kFavoriteCount * img::kFavoriteSize};
    case kSliceGlobal: return {img::kGlobalOffset, img::kGlobalSize};
    case kSliceCurrentProgram: return {img::kCurrentProgramOffset, img::kProgramSize};
    case kSliceCurrentCombination: return {img::kCurrentCombinationOffset, img::kCombinationSize};
    case kSliceCurrentMulti: return {img::kCurrentMultiOffset, img::kMultiSize};
    default: return {0, 0};
  }
}

int32_t RecordSizeOf(ImageSlice slice) {
  if (slice >= kSliceProgramBank && slice < kSliceCombinationBank) return img::kProgramSize;
  if (slice >= kSliceCombinationBank && slice < kSliceMultiBank) return img::kCombinationSize;
  switch (slice) {
    case kSliceMultiBank: return img::kMultiRecordSize;
    case kSliceDrumKits: return img::kDrumKitSize;
    case kSliceArpPatterns: return img::kArpPatternSize;
    case kSliceFavorites: return img::kFavoriteSize;
    // The single-record slices: the record is the whole slice.
    default: return RangeOf(slice).size;
  }
}

int32_t RecordCountOf(ImageSlice slice) { return CountOf(slice); }

// An index past the slice's count names a record of a following slice.
ImageRecord RecordOf(ImageSlice slice, int32_t index) {
  return ImageRecord(kFirst[static_cast<size_t>(slice)] + index);
}

ImageSlice SliceOf(ImageRecord record) {
  // Finds the last slice that starts at or before the record. With firsts of 0, 3 and 5, record 3
  // is in slice 1 and record 2 in slice 0. A number past the end gives the last slice.
  int32_t s = 0;
  while (s + 1 < kSliceCount && kFirst[static_cast<size_t>(s) + 1] <= record.Number()) ++s;
  return static_cast<ImageSlice>(s);
}

int32_t IndexInSlice(ImageRecord record) { return record.Number() - kFirst[static_cast<size_t>(SliceOf(record))]; }

SliceRange RangeOf(ImageRecord record) {
  const ImageSlice slice = SliceOf(record);
  const int32_t size = RecordSizeOf(slice);
  // Records lie back to back: index 2 of size 100 in a slice at 1000 starts at 1200.
  return {RangeOf(slice).offset + IndexInSlice(record) * size, size};
}

}  // namespace Q52730
