// Where each record of the image came from, as the model writes it: a dump of the instrument's,
// a load of a file or a chunk. Main thread.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "files/DataFileTypes.h"
#include "link/synth/RemoteSynthImpl.h"

namespace Q52730 {

RecordOrigin CRemoteSynthImpl::OriginOf(ImageRecord record) { return origins_.Of(record, image_.get()); }

void CRemoteSynthImpl::Received(int32_t offset, const uint8_t* data, int32_t size) {
  uint8_t* image = image_.get();
  if (fillOnly_ > 0) {
    // A receive the musician did not ask for: what the project holds stays as it is.
    ForEachRecordIn(offset, size, [&](ImageRecord record) {
      if (IsPending(origins_.Of(record, image))) return;
      const SliceRange r = RangeOf(record);
      const int32_t from = std::max(offset, r.offset), to = std::min(offset + size, r.offset + r.size);
      std::memcpy(image + from, data + (from - offset), static_cast<size_t>(to - from));
      origins_.Set(record, RecordOrigin::kInstrument, image);
    });
  } else {
    std::memcpy(image + offset, data, static_cast<size_t>(size));
    origins_.Mark(offset, size, RecordOrigin::kInstrument, image);
  }
  ++arrivals_;
}

bool CRemoteSynthImpl::FillKeeps(int32_t offset) {
  if (fillOnly_ == 0) return false;
  bool pending = false;
  ForEachRecordIn(offset, 1, [&](ImageRecord record) { pending = IsPending(origins_.Of(record, image_.get())); });
  return pending;
}

void CRemoteSynthImpl::TouchRecords(int32_t offset, int32_t size) {
  ForEachRecordIn(offset, size, [&](ImageRecord record) { origins_.Touch(record, image_.get()); });
}

const CChunkRecords* CRemoteSynthImpl::ChunkRecordsOf(const CLoadedData& loaded) {
  if (!loadingTail_ || loaded.origin != LoadOrigin::kChunk || !loaded.regions || !loaded.scratch) return nullptr;
  // A favorite chunk's favorite is the one its record names, wherever the reader put it.
  std::optional<PlacedRecord> placed;
  if (loaded.fileType == datafile::kFavorite && image::FavoriteOffset(loaded.bank) >= 0)
    if (const int32_t named = NamedFavorite(loaded.scratch); named >= 0)
      placed = PlacedRecord{RecordOf(kSliceFavorites, loaded.bank), RecordOf(kSliceFavorites, named)};
  loadingRecords_.emplace(*loadingTail_, loaded.scratch, *loaded.regions, placed);
  // An edit made while the chunk waited is newer than the chunk: it stays.
  if (loadingEditsSince_)
    for (int32_t n = 0; n < kRecordCount; ++n) {
      const ImageRecord record(n);
      if (loadingRecords_->Holds(record) && origins_.EditedSince(record, *loadingEditsSince_, image_.get()))
        loadingRecords_->Yield(record);
    }
  return &*loadingRecords_;
}

bool CRemoteSynthImpl::KeepsPreset(ImageRecord record, const char* sound) {
  if (!KeepsOurs(record)) return false;
  presetLeftOurs_ = true;
  // No failure: the project never had the sound, or the musician's edit is newer than the chunk.
  if (loadingRecords_->Keeps(record))
    std::fprintf(stderr,
                 "PLIMB2 Plug-In Editor: the host's chunk holds a %s the project never had: nothing of it loads\n",
                 sound);
  else
    std::fprintf(stderr,
                 "PLIMB2 Plug-In Editor: the %s of the host's chunk was edited here after the host gave it: the edit "
                 "stays, and nothing of the chunk loads\n",
                 sound);
  return true;
}

void CRemoteSynthImpl::MarkLoaded(const CLoadedData& loaded) {
  MarkLoadedIn(origins_, image_.get(), loaded);
  if (loaded.regions && loaded.origin != LoadOrigin::kChunk) ++arrivals_;
}

void CRemoteSynthImpl::MarkLoadedIn(CImageOrigins& origins, const uint8_t* image, const CLoadedData& loaded) const {
  if (!loaded.regions) return;
  if (loaded.origin == LoadOrigin::kChunk && loadingRecords_) {
    loadingRecords_->Mark(origins, image);
    return;
  }
  const RecordOrigin origin = loaded.origin == LoadOrigin::kChunk ? RecordOrigin::kChunk : RecordOrigin::kFile;
  for (const CImageRegion& region : *loaded.regions) origins.Mark(region.offset, region.size, origin, image);
}

}  // namespace Q52730
