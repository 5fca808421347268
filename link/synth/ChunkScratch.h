#pragma once
// The model's state as a host chunk saved now must store it, built on a copy of the image: the
// songs a running receive blanked put back, then the chunks that wait for a stage list loaded in
// the order the host gave them, with the follow-ups the model's own load makes. The live image,
// its origins and sections are never touched. Main thread, like the model.
#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

#include "files/DataFileModel.h"
#include "link/synth/ImageOrigins.h"
#include "link/synth/RemoteSynthImpl.h"

namespace Q52730 {

class CChunkScratch final : public IDataFileModel {
 public:
  explicit CChunkScratch(CRemoteSynthImpl& model);

  void PutBackSongs(const CRemoteSynthImpl::KeptSongs& kept);
  // A chunk that was checked when it was given; false (nothing changed) when it does not load.
  // The records edited after the count stood at editsSince stay.
  bool Load(const std::vector<uint8_t>& chunk, uint64_t editsSince);
  // The chunk of fileType, with the origins record a chunk carries.
  bool Save(std::ostream& stream, int32_t fileType, int32_t bank);

  int32_t GetModelVariant() override;
  uint8_t* GetImage() override { return image_.data(); }
  uint8_t* GetSavedImage() override;
  CImageOrigins& Origins() { return origins_; }
  // The parts a bank chunk saved over this state contains.
  std::array<uint8_t, 12> SavedSelection();
  void GetTransferSelection(uint8_t selection[12]) override;
  void GetRealtimeValues(uint8_t values[128]) override;
  uint8_t GetSoundMode() override { return soundMode_; }
  bool ApplyLoadedData(const CLoadedData& loaded) override;

 private:
  friend class CLoadApplier;
  CRemoteSynthImpl& model_;
  std::vector<uint8_t> saved_;  // the image a save writes, where it differs from the image
  std::vector<uint8_t> image_;
  CImageOrigins origins_;
  std::array<uint8_t, 128> realtime_{};
  uint8_t soundMode_ = 0;
};

}  // namespace Q52730
