/*
 * Loads and saves chunks on a copy of the model's image, origins, realtime values and sound mode,
 * taken at construction. The model variant and transfer selection are still asked of the model.
 * Load also borrows the model's loading state while it runs, and Save writes the copy followed by
 * its origin record.
 */
#include "link/synth/ChunkScratch.h"

#include <array>
#include <cstring>

#include "files/ChunkOrigins.h"
#include "files/DataFileService.h"
#include "files/DataFileTypes.h"
#include "link/synth/ChunkSelection.h"
#include "link/synth/LoadApplier.h"

namespace Q52730 {
namespace img = image;
namespace ft = datafile;

CChunkScratch::CChunkScratch(CRemoteSynthImpl& model)
    : model_(model), image_(model.image_.get(), model.image_.get() + img::kImageSize), origins_(model.origins_) {
  model.RealtimeControl().GetValueTable(realtime_.data());
  soundMode_ = static_cast<uint8_t>(model.GetSoundMode());
}

// Origins are judged against the copy's bytes, since the model's image may have changed since.
uint8_t* CChunkScratch::GetSavedImage() {
  return WithPlaceholders(image_.data(), [&](ImageRecord r) { return IsHeld(origins_.Of(r, image_.data())); }, saved_);
}
int32_t CChunkScratch::GetModelVariant() { return model_.GetModelVariant(); }
void CChunkScratch::GetTransferSelection(uint8_t selection[12]) { model_.SetupSection().GetTransferSelection(selection); }
std::array<uint8_t, 12> CChunkScratch::SavedSelection() {
  uint8_t own[12];
  GetTransferSelection(own);
  return ChunkSelection(own, origins_, image_.data());
}
void CChunkScratch::GetRealtimeValues(uint8_t values[128]) { std::memcpy(values, realtime_.data(), realtime_.size()); }

// A negative index means the first multi record. Bytes and origin go back together so that they
// agree; with no kept records both stay untouched.
void CChunkScratch::PutBackSongs(const CRemoteSynthImpl::KeptSongs& kept) {
  const int32_t at = img::MultiRecordOffset(kept.index < 0 ? 0 : kept.index);
  if (at < 0 || kept.records.empty()) return;
  std::memcpy(image_.data() + at, kept.records.data(), kept.records.size());
  origins_.Restore(kSliceMultiBank, kept.origin);
}

// An unreadable tail returns before any model state is touched.
bool CChunkScratch::Load(const std::vector<uint8_t>& chunk, uint64_t editsSince) {
  ft::ChunkTail tail;
  if (!model_.ReadTail(chunk.data(), chunk.size(), tail, false)) return false;
  // Over the model's own loading state, which is put back after.
  const ft::ChunkTail* before = model_.loadingTail_;
  // A moved-from optional still counts as holding a value, hence the reset below.
  std::optional<CChunkRecords> beforeRecords = std::move(model_.loadingRecords_);
  const std::optional<uint64_t> beforeEdits = model_.loadingEditsSince_;
  model_.loadingTail_ = &tail;
  model_.loadingRecords_.reset();
  model_.loadingEditsSince_ = editsSince;
  const bool loaded = ft::LoadModel(*this, chunk.data(), chunk.size(), 0, LoadOrigin::kChunk, true);
  // loadingTail_ points at the local tail, so it must be put back before returning.
  model_.loadingTail_ = before;
  model_.loadingRecords_ = std::move(beforeRecords);
  model_.loadingEditsSince_ = beforeEdits;
  return loaded;
}

// As the model applies a chunk that is not sent, with the same applier.
bool CChunkScratch::ApplyLoadedData(const CLoadedData& loaded) { return CLoadApplier(model_, *this).Apply(loaded); }

// The origin record goes after the parts, as the chunk's tail. A false return can leave part of
// the output already in the stream.
bool CChunkScratch::Save(std::ostream& stream, int32_t fileType, int32_t bank) {
  if (!ft::SaveModelParts(*this, stream, fileType, bank, SavedSelection().data())) return false;
  std::vector<uint8_t> record;
  // Encoded against the same image the parts were saved from, so the origins describe the copy and
  // not the model's present state.
  const std::vector<uint8_t> origins = origins_.Encode(image_.data());
  ft::AppendOrigins(record, origins.data(), origins.size());
  stream.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
  return stream.good();
}

}  // namespace Q52730
