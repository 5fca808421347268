#include "link/synth/ChunkSelection.h"

#include <cstring>
#include <vector>

#include "files/DataFileTypes.h"
#include "link/synth/ImageRecords.h"

namespace Q52730 {
namespace sel = datafile::selection;

namespace {

// The selection byte that names a part, and the value that names it (OR-ed in, or at least).
struct PartBits {
  int byte;
  uint8_t bits;
  int countByte = -1;  // the count within the banks the part's kind needs
};

// What a slice needs in the selection bytes for a chunk to carry its records.
PartBits BitsOf(ImageSlice slice) {
  const int s = static_cast<int>(slice);
  if (s >= kSliceProgramBank && s < kSliceProgramBank + 10) {
    const int bank = s - kSliceProgramBank;
    return bank < 7 ? PartBits{sel::kProgramBanksLow, static_cast<uint8_t>(1u << bank), sel::kProgramCount}
                    : PartBits{sel::kProgramBanksHigh, static_cast<uint8_t>(1u << (bank - 7)), sel::kProgramCount};
  }
  if (s >= kSliceCombinationBank && s < kSliceCombinationBank + 7)
    return {sel::kCombinationBanks, static_cast<uint8_t>(1u << (s - kSliceCombinationBank)), sel::kCombinationCount};
  switch (slice) {
    case kSliceMultiBank:
    case kSliceCurrentMulti: return {sel::kMultiCount, 0x80};
    case kSliceDrumKits: return {sel::kDrumKits, 58};
    case kSliceArpPatterns: return {sel::kArpPatterns, 0xFF};
    case kSliceFavorites: return {sel::kFavorites, 0x80};
    case kSliceCurrentProgram: return {sel::kProgramCount, 0x80};
    case kSliceCurrentCombination: return {sel::kCombinationCount, 0x80};
    default: return {-1, 0};  // the global data: a project does not carry it
  }
}

}  // namespace

std::array<uint8_t, 12> ChunkSelection(const uint8_t* dataSelection, const CImageOrigins& origins,
                                       const uint8_t* image) {
  std::array<uint8_t, 12> s{};
  std::memcpy(s.data(), dataSelection, s.size());
  // What a chunk's origin record says of each record: initial ones it does not carry.
  const std::vector<uint8_t> codes = origins.Encode(image);
  for (int32_t i = 0; i < kSliceCount; ++i) {
    const auto slice = static_cast<ImageSlice>(i);
    const PartBits part = BitsOf(slice);
    if (part.byte < 0) continue;
    bool had = false;
    ForEachRecordOf(slice, [&](ImageRecord record) {
      had = had || codes[static_cast<size_t>(record.Number())] != static_cast<uint8_t>(RecordOrigin::kInitial);
    });
    if (!had) continue;
    // A kind of a single value (a count, or all of the kind) takes the larger one.
    if (part.countByte < 0) {
      if (s[static_cast<size_t>(part.byte)] < part.bits) s[static_cast<size_t>(part.byte)] = part.bits;
      continue;
    }
    s[static_cast<size_t>(part.byte)] |= part.bits;
    s[static_cast<size_t>(part.countByte)] = 0x80;
  }
  return s;
}

}  // namespace Q52730
