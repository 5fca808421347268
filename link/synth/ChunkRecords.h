#pragma once
// What a host chunk being loaded carries, record by record. Of the records it writes, the project
// that saved it held some whole (the chunk carries them: they become the chunk's) and never had
// others: for those the image keeps what it has (the instrument's, the musician's own edits and
// loaded files), but never a record of an earlier chunk that the instrument has not taken: that
// project is no longer the host's, and its records must not go out as this one's. Such a record
// is what the image held before that chunk where that is known (the chunk's transmission had not
// come yet), else the initial one again.
//
// Where the chunk says so (its origin record of one byte a record), that decides; a chunk without
// one (none, the last release's of one byte a slice, a newer version's, or one that is damaged)
// is judged by its bytes: a record equal to the initial image's was never had.
//
// Threads: the model's main thread.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/ChunkOrigins.h"
#include "files/DataFileApi.h"
#include "link/synth/ImageOrigins.h"

namespace Q52730 {

// True when the tail's record is of a version this one knows (version 1 is read by its bytes).
bool ReadsChunkTail(const datafile::ChunkTail& tail);
// What keeps the tail's record from being read, for the musician ("an origin record of version 9,
// which this version does not know"); empty for a tail without a record or one that is read.
std::string ChunkTailProblem(const datafile::ChunkTail& tail);

// A record the reader put at another record than the one the chunk names: a favorite chunk's
// favorite stands at the favorite the load was asked for, and names its own. The bytes at `at`
// are record `named`'s, judged by named's origin and standing for it.
struct PlacedRecord {
  ImageRecord at;
  ImageRecord named;
};

// What the image held before the last bank chunk loaded, for each record that load made the
// chunk's, while the instrument may not have taken it: a later chunk that leaves such a record
// puts this back, as the earlier project never reached the instrument there.
struct EarlierChunk {
  std::vector<uint8_t> image;         // the image before that load (the records carried)
  std::vector<RecordOrigin> origins;  // each record's origin before it
  std::vector<bool> carried;          // the load made the record the chunk's
  bool Carried(ImageRecord record) const { return carried[static_cast<size_t>(record.Number())]; }
  RecordOrigin Before(ImageRecord record) const { return origins[static_cast<size_t>(record.Number())]; }
};

class CChunkRecords {
 public:
  // loaded: the image with the chunk's parts in it; regions: the ranges the chunk wrote.
  CChunkRecords(const datafile::ChunkTail& tail, const uint8_t* loaded, const std::vector<CImageRegion>& regions,
                std::optional<PlacedRecord> placed = std::nullopt);

  // The chunk writes the record, and the project held it: the chunk carries it.
  bool Carries(ImageRecord record) const { return state_[Index(record)] == kCarried; }
  // The chunk writes the record, but the project never had it: ours stays.
  bool Keeps(ImageRecord record) const { return state_[Index(record)] == kNeverHad; }
  // The chunk leaves the record as ours: kept or yielded.
  bool LeavesOurs(ImageRecord record) const {
    return state_[Index(record)] == kNeverHad || state_[Index(record)] == kYielded;
  }

  // The record stays ours, bytes and origin, as if the chunk did not write it (an edit made after
  // the chunk was given is newer than the chunk).
  void Yield(ImageRecord record) { state_[Index(record)] = kYielded; }
  // A bank chunk is the host's whole project: of the records it does not write, ours stay, but
  // not the earlier chunk's that the instrument has not taken (what was there before it is put back).
  void AsWholeProject();
  // The last bank chunk loaded, whose records the instrument may not have taken (none: not known).
  void After(const EarlierChunk* earlier) { earlier_ = earlier; }

  // Into loaded, for each record the chunk keeps or yields: ours, but for an earlier chunk's
  // record the instrument has not taken, what the image held before that chunk (or, where that is
  // not known and this chunk writes the record, the initial one). origins are ours (ours their
  // image).
  void Settle(uint8_t* loaded, const uint8_t* ours, const CImageOrigins& origins) const;
  // The origins once image has the settled load: what the chunk carries is the chunk's; an
  // earlier chunk's record put back has its origin from before that chunk, and one that is the
  // initial one again is initial.
  void Mark(CImageOrigins& origins, const uint8_t* image) const;

 private:
  enum State : uint8_t { kNotWritten, kCarried, kNeverHad, kYielded, kOutsideProject };
  // Ours stays, but not an earlier chunk's record the instrument has not taken.
  bool DropsEarlierChunks(ImageRecord record) const {
    return state_[Index(record)] == kNeverHad || state_[Index(record)] == kOutsideProject;
  }
  static size_t Index(ImageRecord record) { return static_cast<size_t>(record.Number()); }
  // An earlier chunk's record the instrument has not taken, which the image held otherwise before it.
  bool PutsBack(ImageRecord record, RecordOrigin ours) const;
  std::vector<uint8_t> state_;
  const EarlierChunk* earlier_ = nullptr;
};

}  // namespace Q52730
