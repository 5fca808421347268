// Where each record of the image came from, as the model writes it: a dump of the instrument's,
// a load of a file or a chunk. Main thread.
#include <algorithm>
#include <cstring>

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
  loadingRecords_.emplace(*loadingTail_, loaded.scratch, *loaded.regions);
  // An edit made while the chunk waited is newer than the chunk: it stays.
  if (loadingEditsSince_) YieldEditedSince(*loadingRecords_, *loadingEditsSince_);
  return &*loadingRecords_;
}

void CRemoteSynthImpl::YieldEditedSince(CChunkRecords& records, uint64_t since) {
  for (int32_t n = 0; n < kRecordCount; ++n) {
    const ImageRecord record(n);
    if (records.Holds(record) && origins_.EditedSince(record, since, image_.get())) records.Yield(record);
  }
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
