#pragma once
// Where each record of the memory image came from: nowhere (the initial image, never replaced),
// the instrument, a data file, the host's chunk, or an edit. A record the instrument is known to
// hold (received from it, or sent and taken) is the instrument's; one the project holds that the
// instrument may lack (a file's, a chunk's, an edit) is pending; an initial one is never sent
// and never saved as the project's. A record the editor never had that a section wrote into while
// connected (an edit of the instrument's sound, a value from its panel) is held only in part: the
// bytes written are ours, the rest the initial image's, not the instrument's. It is never sent or
// saved as a whole, as an initial one; a Write completes it from the instrument first.
//
// Each record keeps a stamp of the bytes it held when its origin was set: a record whose bytes
// changed since (an edit in place, a Write into it) counts as an edit from then on, so no write
// path of the image has to report itself.
//
// Threads: the model's main thread, which alone writes the image.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/synth/ImageRecords.h"

namespace Q52730 {

// The byte values travel in chunks: append only. kPartEdit never travels: a chunk carries such a
// record as initial (the project never held it whole).
enum class RecordOrigin : uint8_t { kInitial = 0, kInstrument = 1, kFile = 2, kChunk = 3, kEdit = 4, kPartEdit = 5 };
inline constexpr uint8_t kLastRecordOrigin = 4;  // the last a chunk carries

// The editor holds every byte of the record from somewhere.
constexpr bool IsHeld(RecordOrigin origin) {
  return origin != RecordOrigin::kInitial && origin != RecordOrigin::kPartEdit;
}

// Held by the project and not known to be on the instrument.
constexpr bool IsPending(RecordOrigin origin) {
  return origin == RecordOrigin::kFile || origin == RecordOrigin::kChunk || origin == RecordOrigin::kEdit;
}

// The origin of a record the model wrote as a copy of a record of origin source (the rule is at
// CRemoteSynthImpl::CopyRecord): source's, unless the copy kept bytes of the record's own that
// differ from the source's, when own counts too.
RecordOrigin CopiedOrigin(RecordOrigin source, RecordOrigin own, bool keptOwnBytes);

// The initial image's bytes of a record, into image.
void PutInitialRecord(uint8_t* image, ImageRecord record);
// True when the record's bytes in image are the initial image's.
bool IsInitialRecord(const uint8_t* image, ImageRecord record);
// True when bytes (one record's size) are the initial image's bytes of record.
bool IsInitialBytesOf(const uint8_t* bytes, ImageRecord record);

class CImageOrigins {
 public:
  // What is known of the records of one slice, kept and put back around a receive that may fail.
  struct Entry {
    RecordOrigin origin = RecordOrigin::kInitial;
    size_t stamp = 0;
    uint64_t edited = 0;  // the edit count when this record was last seen edited
    bool writeAnnounced = false;  // initial, and a section is writing into it (WillWriteInto)
  };
  using SliceState = std::vector<Entry>;

  CImageOrigins() { ResetAll(); }

  // Every record initial.
  void ResetAll();
  // The origin as last set, without a look at the bytes.
  RecordOrigin Get(ImageRecord record) const { return entries_[static_cast<size_t>(record.Number())].origin; }
  // The origin after a look at the record's bytes: changed since it was set, it is an edit.
  RecordOrigin Of(ImageRecord record, const uint8_t* image);
  // Every record looked at as Of does.
  void Refresh(const uint8_t* image);
  // The record takes origin for the bytes it holds now (initial: the initial image's bytes, or a
  // copy of a record that was initial).
  void Set(ImageRecord record, RecordOrigin origin, const uint8_t* image);
  // The record keeps its origin for the bytes it holds now: the model itself wrote them (a byte it
  // keeps in step, a copy of another record of the same origin), which is no edit.
  void Touch(ImageRecord record, const uint8_t* image);
  // Edits seen so far, and whether a record was edited (or written by the musician, MarkWritten)
  // after the count stood at since.
  uint64_t EditCount() const { return edits_; }
  bool EditedSince(ImageRecord record, uint64_t since, const uint8_t* image);
  // Every record that [offset, offset + size) touches takes origin.
  void Mark(int32_t offset, int32_t size, RecordOrigin origin, const uint8_t* image);
  // The same for what the musician wrote (a Write into a slot): it counts as an edit made now.
  void MarkWritten(int32_t offset, int32_t size, RecordOrigin origin, const uint8_t* image);
  // A section is about to write into the record while the instrument holds its own copy: one
  // the editor never had becomes held in part once its bytes change, and stays so through
  // further writes.
  void WillWriteInto(ImageRecord record, const uint8_t* image);

  // Of the records of a slice, after a look at their bytes.
  bool AnyPending(ImageSlice slice, const uint8_t* image);
  // Any record the editor does not hold whole (initial, or held in part).
  bool AnyUnheld(ImageSlice slice, const uint8_t* image);
  bool AllInitial(const uint8_t* image);
  // How many records the project holds that the instrument may lack.
  int32_t PendingCount(const uint8_t* image);

  SliceState State(ImageSlice slice) const;
  void Restore(ImageSlice slice, const SliceState& state);

  // One byte a record, in record order, for the chunk (a record held in part as initial).
  std::vector<uint8_t> Encode(const uint8_t* image);

 private:
  std::vector<Entry> entries_;
  uint64_t edits_ = 0;
};

}  // namespace Q52730
