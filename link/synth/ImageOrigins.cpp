#include "link/synth/ImageOrigins.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "link/synth/ImageTemplates.h"

namespace Q52730 {

namespace {

size_t StampOf(const uint8_t* bytes, int32_t size) {
  return std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size)));
}

size_t StampOf(const uint8_t* image, ImageRecord record) {
  const SliceRange r = RangeOf(record);
  return StampOf(image + r.offset, r.size);
}

// The stamp of each record of the initial image, made once, a slice at a time (the whole initial
// image is never built for it).
const std::vector<size_t>& InitialStamps() {
  static const std::vector<size_t> stamps = [] {
    int32_t largest = 0;
    for (int32_t s = 0; s < kSliceCount; ++s) largest = std::max(largest, RangeOf(static_cast<ImageSlice>(s)).size);
    std::vector<uint8_t> bytes(static_cast<size_t>(largest));
    std::vector<size_t> out(static_cast<size_t>(kRecordCount));
    for (int32_t s = 0; s < kSliceCount; ++s) {
      const auto slice = static_cast<ImageSlice>(s);
      const SliceRange r = RangeOf(slice);
      templates::BuildInitialRange(bytes.data(), r.offset, r.size);
      const int32_t unit = RecordSizeOf(slice);
      ForEachRecordOf(slice, [&](ImageRecord record) {
        out[static_cast<size_t>(record.Number())] = StampOf(bytes.data() + IndexInSlice(record) * unit, unit);
      });
    }
    return out;
  }();
  return stamps;
}

}  // namespace

RecordOrigin CopiedOrigin(RecordOrigin source, RecordOrigin own, bool keptOwnBytes) {
  if (!keptOwnBytes || source == own) return source;
  if (source == RecordOrigin::kInitial || own == RecordOrigin::kInitial) return RecordOrigin::kInitial;
  if (source == RecordOrigin::kPartEdit || own == RecordOrigin::kPartEdit) return RecordOrigin::kPartEdit;
  return RecordOrigin::kEdit;
}

void PutInitialRecord(uint8_t* image, ImageRecord record) {
  const SliceRange r = RangeOf(record);
  templates::BuildInitialRange(image + r.offset, r.offset, r.size);
}

bool IsInitialRecord(const uint8_t* image, ImageRecord record) {
  return StampOf(image, record) == InitialStamps()[static_cast<size_t>(record.Number())];
}

bool IsInitialBytesOf(const uint8_t* bytes, ImageRecord record) {
  return StampOf(bytes, RangeOf(record).size) == InitialStamps()[static_cast<size_t>(record.Number())];
}

void CImageOrigins::ResetAll() {
  const std::vector<size_t>& initial = InitialStamps();
  entries_.resize(static_cast<size_t>(kRecordCount));
  for (size_t i = 0; i < entries_.size(); ++i) entries_[i] = {RecordOrigin::kInitial, initial[i]};
}

RecordOrigin CImageOrigins::Of(ImageRecord record, const uint8_t* image) {
  Entry& e = entries_[static_cast<size_t>(record.Number())];
  const size_t now = StampOf(image, record);
  if (now == e.stamp) return e.origin;
  // A record held in part stays so: its other bytes are still the initial image's.
  const bool inPart = e.origin == RecordOrigin::kPartEdit || (e.origin == RecordOrigin::kInitial && e.writeAnnounced);
  e = {inPart ? RecordOrigin::kPartEdit : RecordOrigin::kEdit, now, ++edits_};
  return e.origin;
}

void CImageOrigins::Refresh(const uint8_t* image) {
  for (int32_t n = 0; n < kRecordCount; ++n) Of(ImageRecord(n), image);
}

void CImageOrigins::Set(ImageRecord record, RecordOrigin origin, const uint8_t* image) {
  Entry& e = entries_[static_cast<size_t>(record.Number())];
  e = {origin, StampOf(image, record), origin == RecordOrigin::kEdit ? ++edits_ : 0};
}

void CImageOrigins::Touch(ImageRecord record, const uint8_t* image) {
  entries_[static_cast<size_t>(record.Number())].stamp = StampOf(image, record);
}

bool CImageOrigins::EditedSince(ImageRecord record, uint64_t since, const uint8_t* image) {
  Of(record, image);
  // Only edits and writes leave a count: every other origin set clears it.
  return entries_[static_cast<size_t>(record.Number())].edited > since;
}

void CImageOrigins::Mark(int32_t offset, int32_t size, RecordOrigin origin, const uint8_t* image) {
  ForEachRecordIn(offset, size, [&](ImageRecord record) { Set(record, origin, image); });
}

void CImageOrigins::MarkWritten(int32_t offset, int32_t size, RecordOrigin origin, const uint8_t* image) {
  ForEachRecordIn(offset, size, [&](ImageRecord record) {
    Set(record, origin, image);
    entries_[static_cast<size_t>(record.Number())].edited = ++edits_;
  });
}

void CImageOrigins::WillWriteInto(ImageRecord record, const uint8_t* image) {
  if (Of(record, image) == RecordOrigin::kInitial) entries_[static_cast<size_t>(record.Number())].writeAnnounced = true;
}

bool CImageOrigins::AnyPending(ImageSlice slice, const uint8_t* image) {
  bool any = false;
  ForEachRecordOf(slice, [&](ImageRecord record) { any = IsPending(Of(record, image)) || any; });
  return any;
}

bool CImageOrigins::AnyUnheld(ImageSlice slice, const uint8_t* image) {
  bool any = false;
  ForEachRecordOf(slice, [&](ImageRecord record) { any = !IsHeld(Of(record, image)) || any; });
  return any;
}

bool CImageOrigins::AllInitial(const uint8_t* image) {
  Refresh(image);
  return std::all_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.origin == RecordOrigin::kInitial; });
}

int32_t CImageOrigins::PendingCount(const uint8_t* image) {
  Refresh(image);
  return static_cast<int32_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return IsPending(e.origin); }));
}

CImageOrigins::SliceState CImageOrigins::State(ImageSlice slice) const {
  const auto first = entries_.begin() + RecordOf(slice, 0).Number();
  return SliceState(first, first + RecordCountOf(slice));
}

void CImageOrigins::Restore(ImageSlice slice, const SliceState& state) {
  if (state.size() != static_cast<size_t>(RecordCountOf(slice))) return;
  std::copy(state.begin(), state.end(), entries_.begin() + RecordOf(slice, 0).Number());
}

std::vector<uint8_t> CImageOrigins::Encode(const uint8_t* image) {
  Refresh(image);
  std::vector<uint8_t> out(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i)
    out[i] = static_cast<uint8_t>(entries_[i].origin == RecordOrigin::kPartEdit ? RecordOrigin::kInitial : entries_[i].origin);
  return out;
}

}  // namespace Q52730
