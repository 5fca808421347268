/*
 * Writes, completes and recognises the header that encloses a native file for the host. A writer
 * calls WriteChunkHeader, appends the native file, then calls PatchChunkSize with the offset where
 * the header began. The parser compares magic, kind and plug-in id, and the kind alone decides how
 * many header bytes to skip.
 */
#include "files/ChunkWrapping.h"

#include <cstring>

#include "files/ByteOrder.h"
#include "files/DataFileTypes.h"
#include "files/NativeReader.h"

namespace Q52730::datafile {
namespace {

constexpr uint8_t kChunkMagic[4] = {'C', 'c', 'n', 'k'};
constexpr uint8_t kPresetKind[8] = {'F', 'P', 'C', 'h', 0, 0, 0, 0};
constexpr uint8_t kBankKind[8] = {'F', 'B', 'C', 'h', 0, 0, 0, 0};
constexpr uint8_t kPluginId[8] = {'P', 'M', 'B', '2', 0, 0, 0, 0};

}  // namespace

bool WriteChunkHeader(std::vector<uint8_t>& out, int32_t wrappedType) {
  if (WrappedNativeType(wrappedType) == 0) return false;
  const bool bank = wrappedType == kWrappedSelectedParts;
  // Sized for the larger header and zeroed, so the bytes not filled below, the size field among
  // them, go out as 0.
  uint8_t h[kBankChunkHeaderSize] = {};
  std::memcpy(h, kChunkMagic, 4);
  std::memcpy(h + 16, bank ? kBankKind : kPresetKind, 8);
  std::memcpy(h + 32, kPluginId, 8);
  out.insert(out.end(), h, h + (bank ? kBankChunkHeaderSize : kPresetChunkHeaderSize));
  return true;
}

void PatchChunkSize(std::vector<uint8_t>& out, size_t start) {
  // The size leaves out the first 8 bytes: a 96-byte header and a 1000-byte file give 1088.
  bytes::PutBE32(out.data() + start + 4, static_cast<uint32_t>(out.size() - start - 8));
}

bool ParseChunkHeader(Cursor& in) {
  const size_t start = in.Position();
  const uint8_t* h = in.TryTake(kChunkProbeSize);
  if (!h) return false;
  size_t header = 0;
  if (std::memcmp(h, kChunkMagic, 4) == 0 && std::memcmp(h + 32, kPluginId, 8) == 0) {
    if (std::memcmp(h + 16, kPresetKind, 8) == 0) header = kPresetChunkHeaderSize;
    else if (std::memcmp(h + 16, kBankKind, 8) == 0) header = kBankChunkHeaderSize;
  }
  if (header == 0) {
    in.Seek(start);
    return false;
  }
  // Counted from start, because the probe took only part of the header.
  in.Seek(start + header);
  return true;
}

int32_t PresetChunkType(int32_t linkMode) {
  switch (linkMode) {
    case 0:
    case 1: return kCombination;
    case 2:
    case 3: return kProgram;
    case 4: return kMulti;
    case 8: return kWrappedFavorite;
    default: return 0;
  }
}

}  // namespace Q52730::datafile
