#pragma once
// Where each slice of the memory image came from: the instrument, a data file, the host's chunk,
// an edit, or nowhere (the initial image, never replaced). A slice that holds only initial content
// is never transmitted: it would replace the instrument's sounds with "InitProg" records.
// Records the instrument sent into an initial slice one by one leave it initial, and the
// instrument's only once every record of it has come: its other records are still initial.
//
// Threads: the model's main thread, which alone writes the image.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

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

// The size of one record of a slice (a slice of one record: its size).
int32_t RecordSizeOf(ImageSlice slice);

class CImageOrigins {
 public:
  // The records the instrument sent into an initial slice, and the slice's hash once they came.
  struct Received {
    std::vector<bool> records;
    size_t count = 0;
    size_t hash = 0;
  };
  // What is known of one slice, kept and put back around a receive that may fail.
  struct SliceState {
    SliceOrigin origin = SliceOrigin::kInitial;
    std::optional<Received> received;
  };

  CImageOrigins() { ResetAll(); }

  void ResetAll();
  SliceOrigin Get(ImageSlice slice) const { return origins_[static_cast<size_t>(slice)]; }
  void Set(ImageSlice slice, SliceOrigin origin);
  SliceState State(ImageSlice slice) const;
  void Restore(ImageSlice slice, const SliceState& state);
  // Every slice that [offset, offset + size) touches takes origin.
  void Mark(int32_t offset, int32_t size, SliceOrigin origin);
  // Around the instrument's dump of [offset, offset + size) written into the image: before the
  // write, an initial slice edited in place becomes an edit; after it, a slice the dump covers
  // is the instrument's, and an initial one it covers in part stays initial but for its records.
  void BeforeReceive(int32_t offset, int32_t size, const uint8_t* image);
  void AfterReceive(int32_t offset, int32_t size, const uint8_t* image);
  // True while the slice holds the initial image's bytes, apart from records the instrument sent
  // into it, and nothing replaced it; an initial slice whose bytes changed otherwise was edited in
  // place (and counts as an edit from then on).
  bool HoldsOnlyInitial(ImageSlice slice, const uint8_t* image);
  bool AllInitial(const uint8_t* image);

  // The origins as bytes (kSliceCount of them), for the chunk, and back.
  std::array<uint8_t, kSliceCount> Encode(const uint8_t* image);

 private:
  std::array<SliceOrigin, kSliceCount> origins_;
  std::array<std::optional<Received>, kSliceCount> received_;
};

}  // namespace Q52730
