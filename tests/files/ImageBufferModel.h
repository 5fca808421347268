#pragma once
// The data files' view of the model over a plain image buffer: what a load hands over is copied
// into the image region by region, and the last load is kept for the test to look at.
#include <cstring>
#include <vector>

#include "files/DataFileModel.h"
#include "model/ImageLayout.h"
#include "tests/files/SyntheticImage.h"

namespace filetest {

// The selection the setup values give when all data are selected.
inline constexpr uint8_t kAllSelected[12] = {0xFF, 0x80, 128, 255, 128, 0xFF, 0x87, 128, 58, 255, 0, 128};

class CImageBufferModel : public Q52730::IDataFileModel {
 public:
  explicit CImageBufferModel(uint32_t seed = 1) : image(seed ? MakeImage(seed) : std::vector<uint8_t>(img::kImageSize)) {
    std::memcpy(selection, kAllSelected, sizeof selection);
    for (int i = 0; i < 128; ++i) realtime[i] = static_cast<uint8_t>(seed + i);
  }

  int32_t GetModelVariant() override { return 0; }
  uint8_t* GetImage() override { return image.data(); }
  void GetTransferSelection(uint8_t out[12]) override { std::memcpy(out, selection, 12); }
  void GetRealtimeValues(uint8_t out[128]) override { std::memcpy(out, realtime, 128); }
  uint8_t GetSoundMode() override { return soundMode; }
  bool ApplyLoadedData(const Q52730::CLoadedData& loaded) override {
    ++applied;
    lastType = loaded.fileType;
    lastOrigin = loaded.origin;
    lastModified = loaded.modified;
    lastRegions = *loaded.regions;
    std::memcpy(lastSelection, loaded.selection, 12);
    if (!accept) return false;
    for (const auto& r : *loaded.regions) std::memcpy(image.data() + r.offset, loaded.scratch + r.offset, r.size);
    std::memcpy(realtime, loaded.realtimeValues, 128);
    return true;
  }

  std::vector<uint8_t> image;
  uint8_t selection[12];
  uint8_t realtime[128];
  uint8_t soundMode = 2;
  bool accept = true;

  int applied = 0;
  int32_t lastType = 0;
  Q52730::LoadOrigin lastOrigin = Q52730::LoadOrigin::kFile;
  CModifiedFlags lastModified;
  std::vector<CImageRegion> lastRegions;
  uint8_t lastSelection[12] = {};
};

}  // namespace filetest
