#pragma once
// Where each slice of the memory image came from: the instrument, a data file, the host's chunk,
// an edit, or nowhere (the initial image, never replaced). A slice that holds only initial content
// is never transmitted: it would replace the instrument's sounds with "InitProg" records.
//
// Threads: the model's main thread, which alone writes the image.
#include <array>
#include <cstddef>
#include <cstdint>

namespace Q52730 {

enum class SliceOrigin : uint8_t { kInitial = 0, kInstrument = 1, kFile = 2, kChunk = 3, kEdit = 4 };

// The slices, in the order their origins travel in a chunk (append only).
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

class CImageOrigins {
 public:
  CImageOrigins() { origins_.fill(SliceOrigin::kInitial); }

  void ResetAll() { origins_.fill(SliceOrigin::kInitial); }
  SliceOrigin Get(ImageSlice slice) const { return origins_[static_cast<size_t>(slice)]; }
  void Set(ImageSlice slice, SliceOrigin origin) { origins_[static_cast<size_t>(slice)] = origin; }
  // Every slice that [offset, offset + size) touches takes origin.
  void Mark(int32_t offset, int32_t size, SliceOrigin origin);
  // True while the slice holds the initial image's bytes and nothing replaced it; an initial
  // slice whose bytes changed was edited in place (and counts as an edit from then on).
  bool HoldsOnlyInitial(ImageSlice slice, const uint8_t* image);
  bool AllInitial(const uint8_t* image);

  // The origins as bytes (kSliceCount of them), for the chunk, and back.
  std::array<uint8_t, kSliceCount> Encode(const uint8_t* image);

 private:
  std::array<SliceOrigin, kSliceCount> origins_;
};

}  // namespace Q52730
