#include "link/synth/ChunkRecords.h"

#include <cstring>

namespace Q52730 {

namespace {

// The origin the chunk gives record by the bytes it carries for it (at at, in loaded), where the
// chunk cannot tell.
RecordOrigin ByBytes(const uint8_t* loaded, ImageRecord at, ImageRecord record) {
  return IsInitialBytesOf(loaded + RangeOf(at).offset, record) ? RecordOrigin::kInitial : RecordOrigin::kChunk;
}

}  // namespace

namespace {

// How many origin bytes a record of version has in this image; 0 for a version not read.
size_t OriginsOfVersion(uint8_t version) {
  if (version == 1) return static_cast<size_t>(kSliceCount);
  if (version == 2 || version == 3) return static_cast<size_t>(kRecordCount);
  return 0;
}

}  // namespace

bool ReadsChunkTail(const datafile::ChunkTail& tail) {
  return tail.kind == datafile::ChunkTail::Kind::kRecord && tail.origins.size() == OriginsOfVersion(tail.version);
}

std::string ChunkTailProblem(const datafile::ChunkTail& tail) {
  using Kind = datafile::ChunkTail::Kind;
  const std::string version = "an origin record of version " + std::to_string(tail.version);
  switch (tail.kind) {
    case Kind::kNone: return {};
    case Kind::kUnknown: return version + ", which this version does not know";
    case Kind::kDamaged: return version + " that is damaged: " + tail.damage;
    case Kind::kRecord: break;
  }
  if (ReadsChunkTail(tail)) return {};
  const char* unit = tail.version == 1 ? " slices" : " records";
  return version + " of " + std::to_string(tail.origins.size()) + unit + ", where the image has " +
         std::to_string(OriginsOfVersion(tail.version)) + unit;
}

CChunkRecords::CChunkRecords(const datafile::ChunkTail& tail, const uint8_t* loaded,
                             const std::vector<CImageRegion>& regions, std::optional<PlacedRecord> placed)
    : state_(static_cast<size_t>(kRecordCount), kNotWritten) {
  // One byte a slice (version 1) does not tell a slice's records apart: the last release set it
  // for the whole slice when a load, a dump or an edit touched part of it, so a slice of any
  // origin may contain initial records. Its records are judged by their bytes.
  const bool read = ReadsChunkTail(tail) && tail.version != 1;
  // record: the one the bytes at at stand for.
  const auto originOf = [&](ImageRecord at, ImageRecord record) {
    if (!read) return ByBytes(loaded, at, record);
    const uint8_t byte = tail.origins[Index(record)];
    if (byte > kLastRecordOrigin) return ByBytes(loaded, at, record);
    return byte == static_cast<uint8_t>(RecordOrigin::kInitial) ? RecordOrigin::kInitial : RecordOrigin::kChunk;
  };
  for (const CImageRegion& region : regions)
    ForEachRecordIn(region.offset, region.size, [&](ImageRecord at) {
      const ImageRecord record = placed && at == placed->at ? placed->named : at;
      state_[Index(record)] = originOf(at, record) == RecordOrigin::kInitial ? kNeverHad : kCarried;
    });
}

void CChunkRecords::AsWholeProject() {
  for (uint8_t& state : state_)
    if (state == kNotWritten) state = kOutsideProject;
}

bool CChunkRecords::PutsBack(ImageRecord record, RecordOrigin ours) const {
  return DropsEarlierChunks(record) && ours == RecordOrigin::kChunk && earlier_ && earlier_->Carried(record);
}

void CChunkRecords::Settle(uint8_t* loaded, const uint8_t* ours, const CImageOrigins& origins) const {
  for (int32_t n = 0; n < kRecordCount; ++n) {
    const ImageRecord record(n);
    const uint8_t state = state_[Index(record)];
    if (state != kNeverHad && state != kYielded && state != kOutsideProject) continue;
    const SliceRange r = RangeOf(record);
    const RecordOrigin origin = origins.Of(record, ours);
    if (PutsBack(record, origin))
      std::memcpy(loaded + r.offset, earlier_->image.data() + r.offset, static_cast<size_t>(r.size));
    else if (state == kNeverHad && origin == RecordOrigin::kChunk)
      PutInitialRecord(loaded, record);
    else if (loaded != ours)
      std::memcpy(loaded + r.offset, ours + r.offset, static_cast<size_t>(r.size));
  }
}

void CChunkRecords::Mark(CImageOrigins& origins, const uint8_t* image) const {
  for (int32_t n = 0; n < kRecordCount; ++n) {
    const ImageRecord record(n);
    const SliceRange r = RangeOf(record);
    if (Carries(record))
      origins.Apply(record, {OriginEventKind::kLoadedFromChunk}, image);
    else if (PutsBack(record, origins.Get(record)) &&
             std::memcmp(image + r.offset, earlier_->image.data() + r.offset, static_cast<size_t>(r.size)) == 0)
      origins.Apply(record, OriginEvent::Copied(earlier_->Before(record), false), image);
    else if (Keeps(record) && origins.Get(record) == RecordOrigin::kChunk && IsInitialRecord(image, record))
      origins.Apply(record, {OriginEventKind::kReset}, image);
  }
}

}  // namespace Q52730
