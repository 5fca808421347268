// Where each record of the image came from, as the model writes it: a dump of the instrument's,
// a load of a file or a chunk, a copy of another record, and the context a change of its bytes is
// made in. Main thread.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "files/DataFileService.h"
#include "files/DataFileTypes.h"
#include "files/SafeFile.h"
#include "link/synth/RemoteSynthImpl.h"
#include "model/Sound.h"

namespace Q52730 {
namespace img = image;

namespace {

// The record the image's byte at offset lies in.
ImageRecord RecordAt(int32_t offset) {
  ImageRecord found;
  ForEachRecordIn(offset, 1, [&](ImageRecord record) { found = record; });
  return found;
}

bool Within(const uint8_t* p, const uint8_t* base, size_t size) {
  const auto at = reinterpret_cast<uintptr_t>(p), first = reinterpret_cast<uintptr_t>(base);
  return at >= first && at - first < size;
}

}  // namespace

RecordOrigin CRemoteSynthImpl::OriginOf(ImageRecord record) const { return origins_.Of(record, image_.get()); }

void CRemoteSynthImpl::NoteOriginContext() {
  const bool beside = IsConnected() && !HasWaitingChunk();
  origins_.SetChangeEvent(beside ? OriginEventKind::kChangedBeside : OriginEventKind::kChangedOffline, image_.get());
}

void CRemoteSynthImpl::MarkRecords(int32_t offset, int32_t size, OriginEvent event) {
  origins_.ApplyIn(offset, size, event, image_.get());
}

OriginEvent CRemoteSynthImpl::ReceivedEvent() const {
  // The connect's sync and a restore's fill run as stage lists: what they receive is no newer
  // than a chunk the host gave meanwhile. A receive the musician asked for, or a dump the panel
  // sent, is.
  return {stageLists_.load(std::memory_order_acquire) > 0 ? OriginEventKind::kSynced : OriginEventKind::kReceived};
}

void CRemoteSynthImpl::Received(int32_t offset, const uint8_t* data, int32_t size) {
  uint8_t* image = image_.get();
  const OriginEvent received = ReceivedEvent();
  if (fillOnly_ > 0) {
    // A receive the musician did not ask for: what the project holds stays as it is.
    ForEachRecordIn(offset, size, [&](ImageRecord record) {
      if (IsPending(origins_.Of(record, image))) return;
      const SliceRange r = RangeOf(record);
      const int32_t from = std::max(offset, r.offset), to = std::min(offset + size, r.offset + r.size);
      std::memcpy(image + from, data + (from - offset), static_cast<size_t>(to - from));
      origins_.Apply(record, received, image);
    });
  } else {
    std::memcpy(image + offset, data, static_cast<size_t>(size));
    origins_.ApplyIn(offset, size, received, image);
  }
  ++arrivals_;
}

bool CRemoteSynthImpl::FillKeeps(int32_t offset) {
  if (fillOnly_ == 0) return false;
  bool pending = false;
  ForEachRecordIn(offset, 1, [&](ImageRecord record) { pending = IsPending(origins_.Of(record, image_.get())); });
  return pending;
}

LinkStatus CRemoteSynthImpl::CompletePartEdit(ImageSlice slice, LinkStatus (IRemoteMIDI::*request)()) {
  const ImageRecord record = RecordOf(slice, 0);
  if (OriginOf(record) != RecordOrigin::kPartEdit) return linkstatus::kDone;
  uint8_t* image = image_.get();
  const SliceRange r = RangeOf(record);
  // The edits of values went to the instrument as they were made; a name goes with a Write.
  std::array<uint8_t, kSoundNameLength> name{}, initialName{};
  std::memcpy(name.data(), image + r.offset, name.size());
  templates::BuildInitialRange(initialName.data(), r.offset, static_cast<int32_t>(initialName.size()));
  const LinkStatus s = (link_.get()->*request)();
  ApplyReceived();
  if (linkstatus::IsFailure(s)) return s;
  if (OriginOf(record) != RecordOrigin::kInstrument) return linkstatus::kNotHeld;
  if (name != initialName && std::memcmp(image + r.offset, name.data(), name.size()) != 0) {
    // The musician's name over the instrument's sound: an edit.
    std::memcpy(image + r.offset, name.data(), name.size());
    origins_.NoteChange(record, image);
  }
  return s;
}

void CRemoteSynthImpl::TouchRecords(int32_t offset, int32_t size) { origins_.KeepInStep(offset, size, image_.get()); }

// A record written as a copy of another, the way the instrument makes the same copy itself (a
// program change copies the stored sound into the current one, a song select the song into the
// current multi and the current multi into the song before, a Write the current sound into a
// slot), has what its source has and comes from where the source came from: a copy of an
// initial record is initial and never sent, a copy of the instrument's is the instrument's, of a
// file's the file's, of an edit an edit; a preset program is the instrument's. Bytes the copy
// keeps of the record's own (the tempo and arpeggiator bytes a selection keeps) that differ from
// the source's make the record a mix of both: the origin both have, else initial where either is (the
// instrument's copy differs from ours in those bytes), else an edit; a song's bytes behind its
// settings (its flags) are its own and no part of the copy. A change of its bytes after the copy
// makes it an edit, as it does any record's.
void CRemoteSynthImpl::CopyRecord(int32_t to, const uint8_t* source, int32_t size, int32_t keptAt, int32_t keptSize) {
  uint8_t* image = image_.get();
  uint8_t* target = image + to;
  if (!source || source == target || size <= 0) return;
  std::optional<RecordOrigin> from;
  if (Within(source, image, img::kImageSize))
    from = origins_.Of(RecordAt(static_cast<int32_t>(source - image)), image);
  else if (Within(source, presets_.get(), templates::kPresetAreaSize))
    from = RecordOrigin::kInstrument;
  const ImageRecord record = RecordAt(to);
  // The record's own changes are noted before the copy writes over them.
  origins_.NoteChange(record, image);
  const std::vector<uint8_t> kept(target + keptAt, target + keptAt + keptSize);
  std::memmove(target, source, static_cast<size_t>(size));
  const bool keptOwn = keptSize > 0 && std::memcmp(target + keptAt, kept.data(), kept.size()) != 0;
  if (keptSize > 0) std::memcpy(target + keptAt, kept.data(), kept.size());
  if (from) origins_.Apply(record, OriginEvent::Copied(*from, keptOwn), image);
}

const CChunkRecords* CRemoteSynthImpl::ChunkRecordsOf(const CLoadedData& loaded) {
  if (!loadingTail_ || loaded.origin != LoadOrigin::kChunk || !loaded.regions || !loaded.scratch) return nullptr;
  // A favorite chunk's favorite is the one its record names, wherever the reader put it.
  std::optional<PlacedRecord> placed;
  if (loaded.fileType == datafile::kFavorite && image::FavoriteOffset(loaded.bank) >= 0)
    if (const int32_t named = NamedFavorite(loaded.scratch); named >= 0)
      placed = PlacedRecord{RecordOf(kSliceFavorites, loaded.bank), RecordOf(kSliceFavorites, named)};
  loadingRecords_.emplace(*loadingTail_, loaded.scratch, *loaded.regions, placed);
  if (loaded.fileType == datafile::kSelectedParts) loadingRecords_->AsWholeProject();
  loadingRecords_->After(earlierChunk_ ? &*earlierChunk_ : nullptr);
  // An edit made while the chunk waited is newer than the chunk: it stays.
  if (loadingEditsSince_) YieldEditedSince(*loadingRecords_, *loadingEditsSince_);
  return &*loadingRecords_;
}

EarlierChunk CRemoteSynthImpl::ImageBeforeChunk() {
  EarlierChunk before;
  before.image.assign(image_.get(), image_.get() + img::kImageSize);
  before.origins.reserve(static_cast<size_t>(kRecordCount));
  for (int32_t n = 0; n < kRecordCount; ++n) before.origins.push_back(origins_.Of(ImageRecord(n), image_.get()));
  return before;
}

void CRemoteSynthImpl::NoteChunkLoaded(bool bank, std::optional<EarlierChunk> before) {
  if (!bank) {
    // A preset's records are its own now, not the earlier bank's.
    if (earlierChunk_ && loadingRecords_)
      for (int32_t n = 0; n < kRecordCount; ++n)
        if (loadingRecords_->Carries(ImageRecord(n))) earlierChunk_->carried[static_cast<size_t>(n)] = false;
    return;
  }
  if (!before) {
    earlierChunk_.reset();
    return;
  }
  before->carried.assign(static_cast<size_t>(kRecordCount), false);
  for (int32_t n = 0; n < kRecordCount; ++n) {
    const ImageRecord record(n);
    const size_t i = static_cast<size_t>(n);
    if (origins_.Get(record) != RecordOrigin::kChunk) continue;
    if (before->origins[i] != RecordOrigin::kChunk) {
      before->carried[i] = true;
    } else if (earlierChunk_ && earlierChunk_->Carried(record)) {
      // Carried again, and neither went out: what was there before the first of them.
      const SliceRange r = RangeOf(record);
      std::memcpy(before->image.data() + r.offset, earlierChunk_->image.data() + r.offset, static_cast<size_t>(r.size));
      before->origins[i] = earlierChunk_->origins[i];
      before->carried[i] = true;
    }
  }
  earlierChunk_ = std::move(before);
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

void CRemoteSynthImpl::YieldEditedSince(CChunkRecords& records, uint64_t since) {
  for (int32_t n = 0; n < kRecordCount; ++n) {
    const ImageRecord record(n);
    if (records.Carries(record) && origins_.ChangedSince(record, since, image_.get())) records.Yield(record);
  }
}

void CRemoteSynthImpl::MarkLoaded(const CLoadedData& loaded) {
  MarkLoadedIn(origins_, image_.get(), loaded);
  if (loaded.regions && loaded.origin != LoadOrigin::kChunk) ++arrivals_;
}

void CRemoteSynthImpl::MarkLoadedIn(CImageOrigins& origins, const uint8_t* image, const CLoadedData& loaded) const {
  if (!loaded.regions) return;
  const bool chunk = loaded.origin == LoadOrigin::kChunk;
  if (chunk && loadingRecords_) {
    loadingRecords_->Mark(origins, image);
    return;
  }
  // A file, or a chunk that does not say: a record with the initial image's bytes was never had,
  // unless the image held it whole with these very bytes, which the load left as they were.
  for (const CImageRegion& region : *loaded.regions)
    ForEachRecordIn(region.offset, region.size, [&](ImageRecord record) {
      const OriginEvent event = LoadedEventOf(image, record, chunk);
      if (event.kind == OriginEventKind::kLoadedNeverHad && IsHeld(origins.Get(record)) &&
          !origins.Changed(record, image))
        return;
      origins.Apply(record, event, image);
    });
}

int32_t CRemoteSynthImpl::NeverHadIn(const std::vector<CImageRegion>& regions) const {
  std::vector<bool> counted(static_cast<size_t>(kRecordCount));
  int32_t count = 0;
  for (const CImageRegion& region : regions)
    ForEachRecordIn(region.offset, region.size, [&](ImageRecord record) {
      if (counted[static_cast<size_t>(record.Number())]) return;
      counted[static_cast<size_t>(record.Number())] = true;
      count += IsHeld(OriginOf(record)) ? 0 : 1;
    });
  return count;
}

void CRemoteSynthImpl::TellNeverHadSaved(const std::string& path, int32_t bank) {
  // The records the file contains, as a load of it reads them.
  std::vector<uint8_t> bytes, scratch(image_.get(), image_.get() + img::kImageSize);
  std::string why;
  if (!files::ReadRegularFile(path, datafile::kMaxDataFileBytes, bytes, why)) return;
  CDataFileRecord record;
  record.image = scratch.data();
  record.bankOrIndex = bank;
  std::memcpy(record.transferSelection, datafile::selection::kEverything, sizeof datafile::selection::kEverything);
  CModifiedFlags modified;
  CDataFileLoadInfo info;
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  if (!LoadDataFile(in, modelVariant_, record, modified, info)) return;
  const int32_t count = NeverHadIn(info.regions);
  if (count == 0) return;
  const size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  Tell(name + " holds " + (count == 1 ? std::string("1 record") : std::to_string(count) + " records") +
       " the editor never had whole, saved with the initial image's bytes; a load takes none of them and keeps the "
       "editor's own record there.");
}

}  // namespace Q52730
