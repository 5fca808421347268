#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "files/DataFileModel.h"

namespace Q52730 {

class CRemoteSynthImpl;

// The model as the data files see it (files/DataFileModel.h): its image, selection, real-time
// control values and sound mode, and the loads it applies. Main thread, like the model.
class CModelDataFiles final : public IDataFileModel {
 public:
  explicit CModelDataFiles(CRemoteSynthImpl& model) : model_(model) {}

  int32_t GetModelVariant() override;
  uint8_t* GetImage() override;
  uint8_t* GetSavedImage() override;
  void GetTransferSelection(uint8_t selection[12]) override;
  void GetRealtimeValues(uint8_t values[128]) override;
  uint8_t GetSoundMode() override;
  bool ApplyLoadedData(const CLoadedData& loaded) override;
  std::string WhyNotTaken() override;

 private:
  CRemoteSynthImpl& model_;
  std::vector<uint8_t> saved_;  // the image a save writes, where it differs from the image
};

}  // namespace Q52730
