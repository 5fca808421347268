// The host's chunk through the model's chunk loader, as setChunk hands it over. Input: a byte
// for the favorite slot, then the chunk. A refused chunk never reaches the model and changes
// nothing; an accepted one hands the model only ranges inside the image.
#include <cstdint>
#include <cstring>
#include <vector>

#include "files/DataFileService.h"
#include "tests/files/ImageBufferModel.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Q52730;
  if (size < 1) return 0;
  static filetest::CImageBufferModel model(4);
  static const std::vector<uint8_t> reference = model.image;
  const int32_t favorite = static_cast<int32_t>(data[0] % 130);
  const int before = model.applied;
  std::string message;
  const bool ok = datafile::LoadChunk(model, data + 1, size - 1, favorite, false, &message);
  if (!ok) {
    // Only ApplyLoadedData writes the model's image.
    Check(model.applied == before && !message.empty());
    return 0;
  }
  if (model.applied == before) return 0;  // too short to hold anything
  Check(model.lastType >= 1 && model.lastType <= 16);
  for (const CImageRegion& r : model.lastRegions) {
    Check(r.offset >= 0 && r.size > 0 && r.offset + r.size <= image::kImageSize);
    std::memcpy(model.image.data() + r.offset, reference.data() + r.offset, static_cast<size_t>(r.size));
  }
  Check(model.image == reference);
  return 0;
}
