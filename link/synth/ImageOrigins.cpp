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

int32_t RecordSizeOf(ImageSlice slice) {
  if (slice >= kSliceProgramBank && slice < kSliceCombinationBank) return img::kProgramSize;
  if (slice >= kSliceCombinationBank && slice < kSliceMultiBank) return img::kCombinationSize;
  switch (slice) {
    case kSliceMultiBank: return img::kMultiRecordSize;
    case kSliceDrumKits: return img::kDrumKitSize;
    case kSliceArpPatterns: return img::kArpPatternSize;
    case kSliceFavorites: return img::kFavoriteSize;
    default: return RangeOf(slice).size;
  }
}

void CImageOrigins::ResetAll() {
  origins_.fill(SliceOrigin::kInitial);
  for (auto& received : received_) received.reset();
}

void CImageOrigins::Set(ImageSlice slice, SliceOrigin origin) {
  origins_[static_cast<size_t>(slice)] = origin;
  received_[static_cast<size_t>(slice)].reset();
}

CImageOrigins::SliceState CImageOrigins::State(ImageSlice slice) const {
  return {Get(slice), received_[static_cast<size_t>(slice)]};
}

void CImageOrigins::Restore(ImageSlice slice, const SliceState& state) {
  origins_[static_cast<size_t>(slice)] = state.origin;
  received_[static_cast<size_t>(slice)] = state.origin == SliceOrigin::kInitial ? state.received : std::nullopt;
}

void CImageOrigins::Mark(int32_t offset, int32_t size, SliceOrigin origin) {
  for (int32_t s = 0; s < kSliceCount; ++s) {
    const SliceRange r = RangeOf(static_cast<ImageSlice>(s));
    if (offset < r.offset + r.size && r.offset < offset + size) Set(static_cast<ImageSlice>(s), origin);
  }
}

void CImageOrigins::BeforeReceive(int32_t offset, int32_t size, const uint8_t* image) {
  for (int32_t s = 0; s < kSliceCount; ++s) {
    const SliceRange r = RangeOf(static_cast<ImageSlice>(s));
    if (offset < r.offset + r.size && r.offset < offset + size) HoldsOnlyInitial(static_cast<ImageSlice>(s), image);
  }
}

void CImageOrigins::AfterReceive(int32_t offset, int32_t size, const uint8_t* image) {
  for (int32_t s = 0; s < kSliceCount; ++s) {
    const auto slice = static_cast<ImageSlice>(s);
    const SliceRange r = RangeOf(slice);
    if (!(offset < r.offset + r.size && r.offset < offset + size)) continue;
    if (offset <= r.offset && offset + size >= r.offset + r.size) {
      Set(slice, SliceOrigin::kInstrument);
      continue;
    }
    // Part of a slice that holds what the instrument lacks (the chunk's, a file's, an edit) or
    // what it has: the rest of the slice is still that.
    if (Get(slice) != SliceOrigin::kInitial) continue;
    const int32_t unit = RecordSizeOf(slice);
    const int32_t count = r.size / unit;
    std::optional<Received>& received = received_[static_cast<size_t>(s)];
    if (!received) {
      received = Received{};
      received->records.assign(static_cast<size_t>(count), false);
    }
    const int32_t first = std::max(offset, r.offset) - r.offset;
    const int32_t last = std::min(offset + size, r.offset + r.size) - r.offset - 1;
    for (int32_t i = first / unit; i <= last / unit && i < count; ++i)
      if (!received->records[static_cast<size_t>(i)]) {
        received->records[static_cast<size_t>(i)] = true;
        ++received->count;
      }
    if (received->count == static_cast<size_t>(count)) {
      Set(slice, SliceOrigin::kInstrument);
      continue;
    }
    received->hash = HashOf(image + r.offset, r.size);
  }
}

bool CImageOrigins::HoldsOnlyInitial(ImageSlice slice, const uint8_t* image) {
  if (Get(slice) != SliceOrigin::kInitial) return false;
  const SliceRange r = RangeOf(slice);
  const std::optional<Received>& received = received_[static_cast<size_t>(slice)];
  const size_t expected = received ? received->hash : InitialHashes()[static_cast<size_t>(slice)];
  if (HashOf(image + r.offset, r.size) == expected) return true;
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
