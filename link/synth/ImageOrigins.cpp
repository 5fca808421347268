#include "link/synth/ImageOrigins.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

#include "link/synth/ImageTemplates.h"
#include "model/ImageLayout.h"

namespace Q52730 {
namespace img = image;

namespace {

size_t HashOf(const uint8_t* bytes, int32_t size) {
  return std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size)));
}

// The hash of each slice of the initial image, made once, one slice at a time (the whole image
// is never built for it).
const std::array<size_t, kSliceCount>& InitialHashes() {
  static const std::array<size_t, kSliceCount> hashes = [] {
    int32_t largest = 0;
    for (int32_t s = 0; s < kSliceCount; ++s) largest = std::max(largest, RangeOf(static_cast<ImageSlice>(s)).size);
    std::vector<uint8_t> slice(static_cast<size_t>(largest));
    std::array<size_t, kSliceCount> out{};
    for (int32_t s = 0; s < kSliceCount; ++s) {
      const SliceRange r = RangeOf(static_cast<ImageSlice>(s));
      templates::BuildInitialRange(slice.data(), r.offset, r.size);
      out[static_cast<size_t>(s)] = HashOf(slice.data(), r.size);
    }
    return out;
  }();
  return hashes;
}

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

void CImageOrigins::Mark(int32_t offset, int32_t size, SliceOrigin origin) {
  for (int32_t s = 0; s < kSliceCount; ++s) {
    const SliceRange r = RangeOf(static_cast<ImageSlice>(s));
    if (offset < r.offset + r.size && r.offset < offset + size) origins_[static_cast<size_t>(s)] = origin;
  }
}

bool CImageOrigins::HoldsOnlyInitial(ImageSlice slice, const uint8_t* image) {
  if (Get(slice) != SliceOrigin::kInitial) return false;
  const SliceRange r = RangeOf(slice);
  if (HashOf(image + r.offset, r.size) == InitialHashes()[static_cast<size_t>(slice)]) return true;
  Set(slice, SliceOrigin::kEdit);
  return false;
}

bool CImageOrigins::AllInitial(const uint8_t* image) {
  for (int32_t s = 0; s < kSliceCount; ++s)
    if (!HoldsOnlyInitial(static_cast<ImageSlice>(s), image)) return false;
  return true;
}

std::array<uint8_t, kSliceCount> CImageOrigins::Encode(const uint8_t* image) {
  std::array<uint8_t, kSliceCount> out{};
  for (int32_t s = 0; s < kSliceCount; ++s) {
    HoldsOnlyInitial(static_cast<ImageSlice>(s), image);  // an edited initial slice is an edit
    out[static_cast<size_t>(s)] = static_cast<uint8_t>(Get(static_cast<ImageSlice>(s)));
  }
  return out;
}

}  // namespace Q52730
