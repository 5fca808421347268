#include "link/synth/ChunkScratch.h"

#include <cstring>

#include "files/ChunkOrigins.h"
#include "files/DataFileService.h"
#include "files/DataFileTypes.h"

namespace Q52730 {
namespace img = image;
namespace ft = datafile;

CChunkScratch::CChunkScratch(CRemoteSynthImpl& model)
    : model_(model), image_(model.image_.get(), model.image_.get() + img::kImageSize), origins_(model.origins_) {
  model.RealtimeControl().GetValueTable(realtime_.data());
  soundMode_ = static_cast<uint8_t>(model.GetSoundMode());
}

int32_t CChunkScratch::GetModelVariant() { return model_.GetModelVariant(); }
void CChunkScratch::GetTransferSelection(uint8_t selection[12]) { model_.SetupSection().GetTransferSelection(selection); }
void CChunkScratch::GetRealtimeValues(uint8_t values[128]) { std::memcpy(values, realtime_.data(), realtime_.size()); }

void CChunkScratch::PutBackSongs(const CRemoteSynthImpl::KeptSongs& kept) {
  const int32_t at = img::MultiRecordOffset(kept.index < 0 ? 0 : kept.index);
  if (at < 0 || kept.records.empty()) return;
  std::memcpy(image_.data() + at, kept.records.data(), kept.records.size());
  origins_.Restore(kSliceMultiBank, kept.origin);
}

bool CChunkScratch::Load(const std::vector<uint8_t>& chunk, uint64_t editsSince) {
  ft::ChunkTail tail;
  if (!model_.ReadTail(chunk.data(), chunk.size(), tail, false)) return false;
  // Over the model's own loading state, which is put back after.
  const ft::ChunkTail* before = model_.loadingTail_;
  std::optional<CChunkRecords> beforeRecords = std::move(model_.loadingRecords_);
  const std::optional<uint64_t> beforeEdits = model_.loadingEditsSince_;
  model_.loadingTail_ = &tail;
  model_.loadingRecords_.reset();
  model_.loadingEditsSince_ = editsSince;
  const bool loaded = ft::LoadModel(*this, chunk.data(), chunk.size(), 0, LoadOrigin::kChunk, true);
  model_.loadingTail_ = before;
  model_.loadingRecords_ = std::move(beforeRecords);
  model_.loadingEditsSince_ = beforeEdits;
  return loaded;
}

// As the model applies a chunk that is not sent (CRemoteSynthImpl::ApplyLoaded).
bool CChunkScratch::ApplyLoadedData(const CLoadedData& loaded) {
  if (!loaded.scratch) return false;
  const CChunkRecords* records = model_.ChunkRecordsOf(loaded);
  uint8_t* const image = image_.data();
  const auto copy = [&](int32_t offset, int32_t size) {
    std::memcpy(image + offset, loaded.scratch + offset, static_cast<size_t>(size));
  };
  // A preset brings the mode its sound plays in (CRemoteSynthImpl::TakePresetMode).
  const auto takeMode = [&](uint8_t mode) {
    uint8_t& byte = image[img::kModeByteOffset];
    const uint8_t folded = byte <= 1 ? 0 : byte <= 3 ? 2 : byte;
    if (folded == mode) return;
    byte = mode;
    soundMode_ = mode;
  };
  switch (loaded.fileType) {
    case ft::kAllData:
    case ft::kSelectedParts:
    case ft::kPcgEarlierModel:
    case ft::kPcg: {
      // Straight over ours, but for the records the chunk leaves ours, and settled there.
      std::vector<uint8_t> settled(loaded.scratch, loaded.scratch + img::kImageSize);
      if (records) records->Settle(settled.data(), image, origins_);
      std::memcpy(image, settled.data(), settled.size());
      const uint8_t mode = model_.SettleLoadedImage(image, image, loaded.fileType);
      if (mode == 1) image[img::kModeByteOffset] = 0;
      if (mode == 3) image[img::kModeByteOffset] = 2;
      soundMode_ = mode;
      if (mode != 4 && loaded.realtimeValues) std::memcpy(realtime_.data(), loaded.realtimeValues, realtime_.size());
      break;
    }
    case ft::kProgram:
      if (model_.KeepsOurs(RecordOf(kSliceCurrentProgram, 0))) return true;
      copy(img::kCurrentProgramOffset, img::kProgramSize);
      copy(img::CurrentSoundRecordOffset(0), img::kCurrentSoundRecordSize);
      if (image[img::CurrentSoundRecordOffset(0)] > 20) image[img::CurrentSoundRecordOffset(0)] = 0;
      takeMode(2);
      break;
    case ft::kCombination:
      if (model_.KeepsOurs(RecordOf(kSliceCurrentCombination, 0))) return true;
      copy(img::kCurrentCombinationOffset, img::kCombinationSize);
      copy(img::CurrentSoundRecordOffset(1), img::kCurrentSoundRecordSize);
      if (!img::IsCombinationBank(image[img::CurrentSoundRecordOffset(1)])) image[img::CurrentSoundRecordOffset(1)] = 0;
      takeMode(0);
      break;
    case ft::kMulti: {
      if (model_.KeepsOurs(RecordOf(kSliceCurrentMulti, 0))) return true;
      const int32_t at = img::MultiRecordOffset(image[img::CurrentSoundRecordOffset(2) + 1]);
      if (at < 0) return false;
      std::memset(image + at, 0, img::kMultiRecordSize);
      std::memcpy(image + at, loaded.scratch + img::kCurrentMultiOffset, img::kMultiSize);
      image[at + img::kMultiCurrentTrackByte] = loaded.scratch[img::CurrentSoundRecordOffset(2) + 2] & 0x0F;
      copy(img::kCurrentMultiOffset, img::kMultiSize);
      origins_.ApplyIn(at, img::kMultiRecordSize, {OriginEventKind::kLoadedFromChunk}, image);
      takeMode(4);
      break;
    }
    case ft::kFavorite: {
      if (img::FavoriteOffset(loaded.bank) < 0) return true;
      // The favorite its record names is the one the chunk held or not.
      const int32_t favorite = model_.NamedFavorite(loaded.scratch);
      if (favorite < 0) return false;
      if (model_.KeepsOurs(RecordOf(kSliceFavorites, favorite))) return true;
      std::memcpy(image + img::FavoriteOffset(favorite), loaded.scratch + img::FavoriteOffset(loaded.bank),
                  img::kFavoriteSize);
      image[img::CurrentSoundRecordOffset(3)] = 0;
      image[img::CurrentSoundRecordOffset(3) + 1] = static_cast<uint8_t>(favorite);
      takeMode(8);
      origins_.ApplyIn(img::FavoriteOffset(favorite), img::kFavoriteSize, {OriginEventKind::kLoadedFromChunk}, image);
      return true;
    }
    default: {
      // Any other file: the ranges it wrote, but for the records the chunk leaves ours.
      if (!loaded.regions) return false;
      std::vector<uint8_t> settled(loaded.scratch, loaded.scratch + img::kImageSize);
      if (records) records->Settle(settled.data(), image, origins_);
      for (const CImageRegion& region : *loaded.regions)
        std::memcpy(image + region.offset, settled.data() + region.offset, static_cast<size_t>(region.size));
      break;
    }
  }
  model_.MarkLoadedIn(origins_, image, loaded);
  return true;
}

bool CChunkScratch::Save(std::ostream& stream, int32_t fileType, int32_t bank) {
  if (!ft::SaveModel(*this, stream, fileType, bank)) return false;
  std::vector<uint8_t> record;
  const std::vector<uint8_t> origins = origins_.Encode(image_.data());
  ft::AppendOrigins(record, origins.data(), origins.size());
  stream.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
  return stream.good();
}

}  // namespace Q52730
