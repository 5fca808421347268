/*
 * Keeps, for each record of the image, an origin, the count at which it last became newest, and
 * the bytes it had at its last event. Events go through Apply, which asks StepOf for the next
 * origin and then takes the live bytes as the new reference. Edits made straight in the image are
 * found by comparing it with that reference: the const reads work out what such an edit would
 * mean, while NoteChange records it. The order matters, since an edit is judged by the context set
 * when it is noted.
 */
#include "link/synth/ImageOrigins.h"

#include <algorithm>
#include <cstring>

#include "link/synth/ImageTemplates.h"
#include "model/ImageLayout.h"

namespace Q52730 {

namespace {

using O = RecordOrigin;
using K = OriginEventKind;

// Both pointers are starts of whole images, as the record's offset is added to each;
// IsInitialBytesOf takes a pointer to the record itself instead.
bool SameBytes(const uint8_t* a, const uint8_t* b, ImageRecord record) {
  const SliceRange r = RangeOf(record);
  return std::memcmp(a + r.offset, b + r.offset, static_cast<size_t>(r.size)) == 0;
}

}  // namespace

OriginStep StepOf(RecordOrigin origin, OriginEvent event) {
  switch (event.kind) {
    case K::kReceived: return {O::kInstrument, Newness::kNewest};
    case K::kSynced: return {O::kInstrument, Newness::kNone};
    case K::kTaken: return {O::kInstrument, Newness::kAsBefore};
    case K::kWritten: return {O::kInstrument, Newness::kNewest};
    case K::kLoadedFromFile: return {O::kFile, Newness::kNone};
    case K::kLoadedFromChunk: return {O::kChunk, Newness::kNone};
    case K::kLoadedNeverHad:
    case K::kReset:
    case K::kLost: return {O::kInitial, Newness::kNone};
    case K::kChangedBeside:
      // The bytes around the change are the initial image's, not the instrument's.
      return {origin == O::kInitial || origin == O::kPartEdit ? O::kPartEdit : O::kEdit, Newness::kNewest};
    case K::kChangedOffline:
      // Built here with no instrument to have it: the musician's, but for one held in part.
      return {origin == O::kPartEdit ? O::kPartEdit : O::kEdit, Newness::kNewest};
    // The one step that turns a record held in part into an edit whatever its origin was; a
    // further change of bytes leaves it held in part.
    case K::kMadeWhole: return {O::kEdit, Newness::kNewest};
    case K::kCopied: {
      const RecordOrigin copied = CopiedOrigin(event.source, origin, event.keptOwnBytes);
      return {copied, copied == O::kEdit ? Newness::kNewest : Newness::kNone};
    }
  }
  // Reached by a kind outside the enumerators, which leaves the record as it was.
  return {origin, Newness::kAsBefore};
}

// A mixed record is as weak as its weaker half. A kFile source over a kChunk record that kept
// bytes gives kEdit, since the mix matches neither; over a kInitial record it gives kInitial. The
// initial test comes first, so kPartEdit mixed with kInitial is kInitial too.
RecordOrigin CopiedOrigin(RecordOrigin source, RecordOrigin own, bool keptOwnBytes) {
  if (!keptOwnBytes || source == own) return source;
  if (source == O::kInitial || own == O::kInitial) return O::kInitial;
  if (source == O::kPartEdit || own == O::kPartEdit) return O::kPartEdit;
  return O::kEdit;
}

void PutInitialRecord(uint8_t* image, ImageRecord record) {
  const SliceRange r = RangeOf(record);
  std::memcpy(image + r.offset, templates::InitialImage() + r.offset, static_cast<size_t>(r.size));
}

bool IsInitialRecord(const uint8_t* image, ImageRecord record) {
  return SameBytes(image, templates::InitialImage(), record);
}

bool IsInitialBytesOf(const uint8_t* bytes, ImageRecord record) {
  const SliceRange r = RangeOf(record);
  return std::memcmp(bytes, templates::InitialImage() + r.offset, static_cast<size_t>(r.size)) == 0;
}

OriginEvent LoadedEventOf(const uint8_t* image, ImageRecord record, bool chunk) {
  // The bytes decide before the chunk flag does: a record equal to the initial image counts as not
  // held, even if the file meant to store it.
  if (IsInitialRecord(image, record)) return {K::kLoadedNeverHad};
  return {chunk ? K::kLoadedFromChunk : K::kLoadedFromFile};
}

CImageOrigins::CImageOrigins() { ResetAll(); }

// changes_ and change_ keep their values, so counts handed out earlier stay comparable and the
// context still holds. With newest at 0, no record counts as changed since any of them.
void CImageOrigins::ResetAll() {
  entries_.assign(static_cast<size_t>(kRecordCount), Entry{});
  const uint8_t* initial = templates::InitialImage();
  noted_.assign(initial, initial + image::kImageSize);
}

void CImageOrigins::SetChangeEvent(OriginEventKind change, const uint8_t* image) {
  NoteChanges(image);
  change_ = change;
}

bool CImageOrigins::Changed(ImageRecord record, const uint8_t* image) const {
  return !SameBytes(image, noted_.data(), record);
}

RecordOrigin CImageOrigins::Of(ImageRecord record, const uint8_t* image) const {
  const RecordOrigin origin = entries_[Index(record)].origin;
  return Changed(record, image) ? NextOrigin(origin, {change_}) : origin;
}

void CImageOrigins::Apply(ImageRecord record, OriginEvent event, const uint8_t* image) {
  // This must run before the bytes are copied below, or the edit would be lost. Say an initial
  // record was edited offline and the count is 4: the note makes it kEdit with newest 5, then
  // kTaken makes it kInstrument and leaves the 5, so it still counts as changed since 4.
  if (event.kind == K::kTaken) NoteChange(record, image);
  Entry& e = entries_[Index(record)];
  const OriginStep step = StepOf(e.origin, event);
  e.origin = step.origin;
  if (step.newness == Newness::kNewest) e.newest = ++changes_;
  if (step.newness == Newness::kNone) e.newest = 0;
  const SliceRange r = RangeOf(record);
  std::memcpy(noted_.data() + r.offset, image + r.offset, static_cast<size_t>(r.size));
}

void CImageOrigins::ApplyIn(int32_t offset, int32_t size, OriginEvent event, const uint8_t* image) {
  ForEachRecordIn(offset, size, [&](ImageRecord record) { Apply(record, event, image); });
}

void CImageOrigins::NoteChange(ImageRecord record, const uint8_t* image) {
  if (Changed(record, image)) Apply(record, {change_}, image);
}

void CImageOrigins::NoteChanges(const uint8_t* image) {
  for (int32_t n = 0; n < kRecordCount; ++n) NoteChange(ImageRecord(n), image);
}

void CImageOrigins::KeepInStep(int32_t offset, int32_t size, const uint8_t* image) {
  const int32_t from = std::clamp(offset, 0, image::kImageSize);
  // Using from as the lower bound makes a negative size copy nothing. Offset -4 with size 10
  // copies bytes 0 to 5.
  const int32_t to = std::clamp(offset + size, from, image::kImageSize);
  std::memcpy(noted_.data() + from, image + from, static_cast<size_t>(to - from));
}

uint64_t CImageOrigins::ChangeCountNow(const uint8_t* image) {
  NoteChanges(image);
  return changes_;
}

bool CImageOrigins::ChangedSince(ImageRecord record, uint64_t since, const uint8_t* image) const {
  // The comparison is strict: after a count of 7, a record numbered 7 is older and one numbered 8
  // is newer.
  return Changed(record, image) || entries_[Index(record)].newest > since;
}

bool CImageOrigins::AnyPending(ImageSlice slice, const uint8_t* image) const {
  bool any = false;
  ForEachRecordOf(slice, [&](ImageRecord record) { any = any || IsPending(Of(record, image)); });
  return any;
}

bool CImageOrigins::AnyUnheld(ImageSlice slice, const uint8_t* image) const {
  bool any = false;
  ForEachRecordOf(slice, [&](ImageRecord record) { any = any || !IsHeld(Of(record, image)); });
  return any;
}

bool CImageOrigins::AllInitial(const uint8_t* image) const {
  for (int32_t n = 0; n < kRecordCount; ++n)
    if (Of(ImageRecord(n), image) != O::kInitial) return false;
  return true;
}

int32_t CImageOrigins::PendingCount(const uint8_t* image) const {
  int32_t count = 0;
  for (int32_t n = 0; n < kRecordCount; ++n) count += IsPending(Of(ImageRecord(n), image)) ? 1 : 0;
  return count;
}

// Copies the recorded state, not the live image: edits not yet noted are absent from it.
CImageOrigins::SliceState CImageOrigins::State(ImageSlice slice) const {
  const auto first = entries_.begin() + RecordOf(slice, 0).Number();
  const SliceRange r = RangeOf(slice);
  return {std::vector<Entry>(first, first + RecordCountOf(slice)),
          std::vector<uint8_t>(noted_.begin() + r.offset, noted_.begin() + r.offset + r.size)};
}

// A state whose sizes do not fit the slice is ignored. The image is not touched, so live bytes
// that differ from the restored ones read as changes again. The change count is not wound back
// either, which keeps later numbers unique.
void CImageOrigins::Restore(ImageSlice slice, const SliceState& state) {
  const SliceRange r = RangeOf(slice);
  if (state.entries.size() != static_cast<size_t>(RecordCountOf(slice)) ||
      state.bytes.size() != static_cast<size_t>(r.size))
    return;
  std::copy(state.entries.begin(), state.entries.end(), entries_.begin() + RecordOf(slice, 0).Number());
  std::copy(state.bytes.begin(), state.bytes.end(), noted_.begin() + r.offset);
}

std::vector<uint8_t> CImageOrigins::Encode(const uint8_t* image) const {
  std::vector<uint8_t> out(entries_.size());
  for (int32_t n = 0; n < kRecordCount; ++n) {
    // Of counts edits not yet noted: an initial record changed offline is written as 4, one
    // changed beside the instrument as 0.
    const RecordOrigin origin = Of(ImageRecord(n), image);
    out[static_cast<size_t>(n)] = static_cast<uint8_t>(origin == O::kPartEdit ? O::kInitial : origin);
  }
  return out;
}

}  // namespace Q52730
