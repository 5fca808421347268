#pragma once
// The one applier of a loaded data file or host chunk (read and checked by the data files, in a
// scratch copy of the image), for both places a load goes:
// - the model's image: what the load changed goes to the instrument first when connected (a
//   failed send leaves the image as it was, but for what the instrument took, which the image
//   has then), then the image takes it with its follow-ups (mode, sections, lists, notices);
// - a copy of the image (CChunkScratch: a save while chunks wait), which only the bytes, the
//   origins, the sound mode and the real-time values follow.
//
// Threads: the model's main thread.
#include <cstdint>
#include <optional>
#include <string>

#include "files/DataFileModel.h"
#include "link/LinkStatus.h"
#include "link/synth/InstrumentGate.h"

namespace Q52730 {

class CChunkRecords;
class CChunkScratch;
class CImageOrigins;
class CRemoteSynthImpl;

class CLoadApplier {
 public:
  // Into the model's image.
  explicit CLoadApplier(CRemoteSynthImpl& model);
  // Into a chunk scratch's copy.
  CLoadApplier(CRemoteSynthImpl& model, CChunkScratch& scratch);

  // False leaves the image as it was (but for what the instrument took of a load that failed).
  bool Apply(const CLoadedData& loaded);

 private:
  using From = CInstrumentGate::From;
  bool Live() const { return scratch_ == nullptr; }
  // The load as it is, placeholders and all.
  bool ApplyAsRead(const CLoadedData& loaded);
  bool ApplyImage(const CLoadedData& loaded, const uint8_t* s, const CChunkRecords* records);
  // A send of the load failed: what the instrument took goes into the image, and what it did not
  // take is said; false, the load's result.
  bool Refused();
  // The preset chunk's record the load would write stays ours: nothing of it loads.
  bool Keeps(ImageRecord record, const char* sound);
  // The mode a preset's sound plays in.
  void TakePresetMode(const CLoadedData& loaded, uint8_t mode);
  void Notify();

  CRemoteSynthImpl& model_;
  CChunkScratch* const scratch_;  // null: the model's image
  uint8_t* const image_;
  CImageOrigins& origins_;
  // Connected and not warming up, and the load is to go out (the model's image only).
  bool send_ = false;
  // What the load is to send, by slice; the gate's scope of it while it goes.
  SliceSet meant_{};
  std::optional<CInstrumentGate::LoadScope> load_;
  // Per record, a file's placeholder whose bytes the load keeps ours (empty: none).
  std::vector<bool> placeholders_;
};

}  // namespace Q52730
