#pragma once
// Where each record of the memory image came from: nowhere (the initial image, never replaced),
// the instrument, a data file, the host's chunk, or an edit. A record the instrument is known to
// have (received from it, or sent and taken) is the instrument's; one the project holds that the
// instrument may lack (a file's, a chunk's, an edit) is pending; an initial one is never sent
// and never saved as the project's. A record the editor never had whose bytes changed beside the
// instrument (an edit of the instrument's sound, a value from its panel, a utility's or a copy's
// bytes) is held only in part: the bytes written are ours, the rest the initial image's, not the
// instrument's. It is never sent or saved as a whole, as an initial one; a Write completes it
// from the instrument first.
//
// Every change of a record's origin is one step of the table StepOf (origin, event). The events
// are what the model does (a dump arrived, a send was taken, a load, a copy), and changes of a
// record's bytes: each record keeps the bytes it had at its last event, and bytes that differ
// from those are a change, made in the context the model last announced (SetChangeEvent: beside
// the instrument, or offline or over a waiting chunk). A change is noted as an event where the
// model says (NoteChanges, and before the context changes); a read (Of) gives the origin the
// record has with its changes noted, and writes nothing.
//
// Threads: the model's main thread, which alone writes the image.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/synth/ImageRecords.h"
#include "model/ImageLayout.h"

namespace Q52730 {

// The byte values travel in chunks: append only. kPartEdit never travels: a chunk carries such a
// record as initial (the project never held it whole).
enum class RecordOrigin : uint8_t { kInitial = 0, kInstrument = 1, kFile = 2, kChunk = 3, kEdit = 4, kPartEdit = 5 };
inline constexpr uint8_t kLastRecordOrigin = 4;  // the last a chunk carries
inline constexpr int kOriginCount = 6;

// The editor holds every byte of the record from somewhere.
constexpr bool IsHeld(RecordOrigin origin) {
  return origin != RecordOrigin::kInitial && origin != RecordOrigin::kPartEdit;
}

// Held by the project and not known to be on the instrument.
constexpr bool IsPending(RecordOrigin origin) {
  return origin == RecordOrigin::kFile || origin == RecordOrigin::kChunk || origin == RecordOrigin::kEdit;
}

// What happened to a record.
enum class OriginEventKind : uint8_t {
  kReceived,         // a dump of the instrument's arrived that the musician asked for, or sent from its panel
  kSynced,           // a dump of the instrument's arrived for the connect's sync or a restore's fill
  kTaken,            // sent, and the instrument took it
  kWritten,          // the musician's Write stored it on the instrument
  kLoadedFromFile,   // a data file wrote it, with bytes other than the initial image's
  kLoadedFromChunk,  // the host's chunk wrote it, and the project held it
  kLoadedNeverHad,   // a file or a chunk wrote the initial image's bytes into it
  kReset,            // the initial image's bytes again: the image reset, an earlier chunk's record put back
  kLost,             // the instrument may have other bytes, which did not come back (a Write whose answer never came)
  kChangedBeside,    // its bytes changed while connected with no chunk waiting
  kChangedOffline,   // its bytes changed while not connected, or while a chunk waited
  kMadeWhole,        // the musician made it whole here (an initialize, a whole copy of a record held whole)
  kCopied,           // the model wrote it as a copy of a record of origin `source` (CopyRecord)
};
inline constexpr int kOriginEventKindCount = 13;

struct OriginEvent {
  OriginEventKind kind;
  RecordOrigin source = RecordOrigin::kInitial;  // kCopied: the origin of the record copied
  bool keptOwnBytes = false;  // kCopied: the copy kept bytes of the record's own that differ from the source's

  static constexpr OriginEvent Copied(RecordOrigin source, bool keptOwnBytes) {
    return {OriginEventKind::kCopied, source, keptOwnBytes};
  }
};

// Whether, after an event, the record counts as changed by the musician since a host chunk was
// given: newer than a chunk that waits now (its load leaves the record as it is), as it was
// before the event, or not at all (a waiting chunk's copy replaces it).
enum class Newness : uint8_t { kNewest, kAsBefore, kNone };

struct OriginStep {
  RecordOrigin origin;
  Newness newness;
  friend constexpr bool operator==(OriginStep a, OriginStep b) {
    return a.origin == b.origin && a.newness == b.newness;
  }
};

// The one table of origins: what a record of origin becomes after event.
OriginStep StepOf(RecordOrigin origin, OriginEvent event);
inline RecordOrigin NextOrigin(RecordOrigin origin, OriginEvent event) { return StepOf(origin, event).origin; }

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
// The image a save writes: image itself, or a copy of it (in copy) where a record the editor does
// not hold whole (held tells) has other bytes than the initial image's, which the copy gives it:
// a file or a chunk read by its bytes then takes it for a record it does not carry.
template <typename Held>
uint8_t* WithPlaceholders(uint8_t* image, Held&& held, std::vector<uint8_t>& copy) {
  bool copied = false;
  for (int32_t n = 0; n < kRecordCount; ++n) {
    const ImageRecord record(n);
    if (held(record) || IsInitialRecord(image, record)) continue;
    if (!copied) copy.assign(image, image + image::kImageSize);
    copied = true;
    PutInitialRecord(copy.data(), record);
  }
  if (!copied) std::vector<uint8_t>().swap(copy);
  return copied ? copy.data() : image;
}

// The event of a load that wrote record (its bytes in image) from a file or a chunk that does
// not say whether its project held the record: by its bytes.
OriginEvent LoadedEventOf(const uint8_t* image, ImageRecord record, bool chunk);

class CImageOrigins {
 public:
  // What is known of the records of one slice, kept and put back around a receive that may fail.
  struct Entry {
    RecordOrigin origin = RecordOrigin::kInitial;
    uint64_t newest = 0;  // the change count when the record last counted as newest; 0: never
  };
  struct SliceState {
    std::vector<Entry> entries;
    std::vector<uint8_t> bytes;  // the slice's bytes as of each record's last event
  };

  // Every record initial, with the initial image's bytes; changes count as made offline.
  CImageOrigins();

  // Every record initial, as after a reset of the image to the initial image.
  void ResetAll();
  // A change of bytes from now on counts as change (kChangedBeside or kChangedOffline); the
  // changes made so far are noted first, in the context they were made in.
  void SetChangeEvent(OriginEventKind change, const uint8_t* image);
  OriginEventKind ChangeEvent() const { return change_; }

  // The origin as of the record's last event, its changes since not looked at.
  RecordOrigin Get(ImageRecord record) const { return entries_[Index(record)].origin; }
  // The origin with the record's changes since its last event, as a note would make it.
  RecordOrigin Of(ImageRecord record, const uint8_t* image) const;
  // The record's bytes differ from those of its last event.
  bool Changed(ImageRecord record, const uint8_t* image) const;

  // The event happened to the record (its bytes in image are what the event left). A change of
  // its bytes before the event is the event's own write, but for kTaken, which writes nothing:
  // a change before it is noted first.
  void Apply(ImageRecord record, OriginEvent event, const uint8_t* image);
  // The same for every record that [offset, offset + size) touches.
  void ApplyIn(int32_t offset, int32_t size, OriginEvent event, const uint8_t* image);
  // Changes of bytes since their record's last event become events of the current context.
  void NoteChange(ImageRecord record, const uint8_t* image);
  void NoteChanges(const uint8_t* image);
  // The model wrote [offset, offset + size) itself (a byte it keeps in step with the instrument):
  // those bytes are no change; other changes of their records stay changes.
  void KeepInStep(int32_t offset, int32_t size, const uint8_t* image);

  // The change count now, every change noted: a record changed after it is newer (ChangedSince).
  uint64_t ChangeCountNow(const uint8_t* image);
  // The record counted as newest after the count stood at since, or its bytes changed since its
  // last event (a change counts as newest).
  bool ChangedSince(ImageRecord record, uint64_t since, const uint8_t* image) const;

  // Of the records of a slice, with their changes.
  bool AnyPending(ImageSlice slice, const uint8_t* image) const;
  // Any record the editor does not hold whole (initial, or held in part).
  bool AnyUnheld(ImageSlice slice, const uint8_t* image) const;
  bool AllInitial(const uint8_t* image) const;
  // How many records the project holds that the instrument may lack.
  int32_t PendingCount(const uint8_t* image) const;

  // A slice's state, and the state put back whole (not an event: it undoes the events since).
  SliceState State(ImageSlice slice) const;
  void Restore(ImageSlice slice, const SliceState& state);

  // One byte a record, in record order, for the chunk (a record held in part as initial).
  std::vector<uint8_t> Encode(const uint8_t* image) const;

 private:
  static size_t Index(ImageRecord record) { return static_cast<size_t>(record.Number()); }
  std::vector<Entry> entries_;
  std::vector<uint8_t> noted_;  // the image's bytes as of each record's last event
  uint64_t changes_ = 0;
  OriginEventKind change_ = OriginEventKind::kChangedOffline;
};

}  // namespace Q52730
