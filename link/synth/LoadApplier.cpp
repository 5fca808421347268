#include "link/synth/LoadApplier.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/DataFileTypes.h"
#include "link/LinkPause.h"
#include "link/synth/ChunkScratch.h"
#include "link/synth/RemoteSynthImpl.h"

namespace Q52730 {
namespace img = image;
namespace ft = datafile;

namespace {

// A favorite selected with this source is not sent.
constexpr int32_t kFromInstrument = 2;

// The sound mode folded to the link mode (0, 2, 4, 8).
uint8_t Fold(uint8_t mode) { return mode <= 1 ? 0 : mode <= 3 ? 2 : mode == 4 ? 4 : 8; }

// Files that load as a whole image (their chunks settle what their projects never had).
bool IsImageFile(int32_t fileType) {
  return fileType == ft::kAllData || fileType == ft::kSelectedParts || fileType == ft::kPcgEarlierModel ||
         fileType == ft::kPcg;
}

// The regions a file wrote, less the records it holds with the initial image's bytes, whose bytes
// in scratch become ours again.
std::vector<CImageRegion> WithoutPlaceholders(const std::vector<CImageRegion>& regions, uint8_t* scratch,
                                              const uint8_t* ours, std::vector<bool>& placeholders) {
  std::vector<CImageRegion> out;
  placeholders.assign(static_cast<size_t>(kRecordCount), false);
  for (const CImageRegion& region : regions) {
    const int32_t end = region.offset + region.size;
    std::vector<SliceRange> cut;
    ForEachRecordIn(region.offset, region.size, [&](ImageRecord record) {
      const SliceRange r = RangeOf(record);
      // A record the file wrote in part is the file's.
      if (r.offset < region.offset || r.offset + r.size > end || !IsInitialRecord(scratch, record)) return;
      std::memcpy(scratch + r.offset, ours + r.offset, static_cast<size_t>(r.size));
      placeholders[static_cast<size_t>(record.Number())] = true;
      cut.push_back(r);
    });
    std::sort(cut.begin(), cut.end(), [](const SliceRange& a, const SliceRange& b) { return a.offset < b.offset; });
    int32_t at = region.offset;
    for (const SliceRange& r : cut) {
      if (r.offset > at) out.push_back({at, r.offset - at});
      at = r.offset + r.size;
    }
    if (at < end) out.push_back({at, end - at});
  }
  return out;
}

// What a load changed, less the slices whose bytes in scratch are ours (their records were
// placeholders).
CModifiedFlags WithoutUnchangedSlices(CModifiedFlags flags, const uint8_t* scratch, const uint8_t* ours) {
  const auto same = [&](int32_t slice) {
    const SliceRange r = RangeOf(static_cast<ImageSlice>(slice));
    return std::memcmp(scratch + r.offset, ours + r.offset, static_cast<size_t>(r.size)) == 0;
  };
  for (int32_t b = 0; b < img::kUserProgramBankCount; ++b)
    if (same(kSliceProgramBank + b)) flags.programBanks &= ~(1u << b);
  for (int32_t b = 0; b < img::kCombinationBankCount; ++b)
    if (same(kSliceCombinationBank + b)) flags.combiBanks &= static_cast<uint8_t>(~(1u << b));
  if (same(kSliceMultiBank)) flags.multiBank = false;
  const std::pair<int32_t, uint8_t> kinds[] = {{kSliceFavorites, CModifiedFlags::kFavorites},
                                               {kSliceDrumKits, CModifiedFlags::kDrumKits},
                                               {kSliceArpPatterns, CModifiedFlags::kArpPatterns}};
  for (const auto& [slice, bit] : kinds)
    if (same(slice)) flags.flagByte &= static_cast<uint8_t>(~bit);
  return flags;
}

bool IsLibraryFile(int32_t fileType) { return fileType == ft::kPcg || fileType == ft::kPcgEarlierModel; }

// What a message calls a slice.
std::string NameOf(ImageSlice slice) {
  static const char* const kProgramBanks[] = {"A", "B", "C", "D", "E", "F", "UA", "UB", "UC", "UD"};
  static const char* const kCombinationBanks[] = {"A", "B", "C", "UA", "UB", "UC", "UD"};
  if (slice >= kSliceProgramBank && slice < kSliceCombinationBank)
    return std::string("program bank ") + kProgramBanks[slice - kSliceProgramBank];
  if (slice >= kSliceCombinationBank && slice < kSliceMultiBank)
    return std::string("combination bank ") + kCombinationBanks[slice - kSliceCombinationBank];
  switch (slice) {
    case kSliceMultiBank: return "the songs";
    case kSliceDrumKits: return "the drum kits";
    case kSliceArpPatterns: return "the arpeggio patterns";
    case kSliceFavorites: return "the favorites";
    case kSliceGlobal: return "the global data";
    case kSliceCurrentProgram: return "the current program";
    case kSliceCurrentCombination: return "the current combination";
    case kSliceCurrentMulti: return "the current song";
    default: return "its data";
  }
}

// The record that starts at sound, when sound lies in the load.
std::optional<ImageRecord> RecordAtStart(const uint8_t* load, const uint8_t* sound) {
  const auto at = reinterpret_cast<uintptr_t>(sound), first = reinterpret_cast<uintptr_t>(load);
  if (at < first || at - first >= static_cast<uintptr_t>(img::kImageSize)) return std::nullopt;
  const auto offset = static_cast<int32_t>(at - first);
  std::optional<ImageRecord> found;
  ForEachRecordIn(offset, 1, [&](ImageRecord r) {
    if (RangeOf(r).offset == offset) found = r;
  });
  return found;
}

std::string Listed(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
    out += names[i];
  }
  return out;
}

}  // namespace

CLoadApplier::CLoadApplier(CRemoteSynthImpl& model)
    : model_(model), scratch_(nullptr), image_(model.image_.get()), origins_(model.origins_) {}

CLoadApplier::CLoadApplier(CRemoteSynthImpl& model, CChunkScratch& scratch)
    : model_(model), scratch_(&scratch), image_(scratch.image_.data()), origins_(scratch.origins_) {}

bool CLoadApplier::Keeps(ImageRecord record, const char* sound) {
  // A copy says nothing: the model's own load will.
  return Live() ? model_.KeepsPreset(record, sound) : model_.KeepsOurs(record);
}

void CLoadApplier::TakePresetMode(const CLoadedData& loaded, uint8_t mode) {
  if (Live()) {
    // The instrument goes there before the sound goes out.
    if (loaded.origin == LoadOrigin::kChunk && send_) model_.TakePresetMode(loaded.fileType);
    return;
  }
  uint8_t& byte = image_[img::kModeByteOffset];
  const uint8_t folded = byte <= 1 ? 0 : byte <= 3 ? 2 : byte;
  if (folded == mode) return;
  byte = mode;
  scratch_->soundMode_ = mode;
}

void CLoadApplier::Notify() {
  if (!Live()) return;
  model_.PublishState();
  const SoundRef current = model_.GetCurrentBankIndex();
  model_.Post(CRemoteSynthImpl::kNotifyCurrentSound, current.bank << 8 | current.number);
}

bool CLoadApplier::Refused() {
  if (!Live() || !load_) return false;
  // What the instrument took is in the image; what it did not is said.
  std::vector<std::string> left;
  for (int32_t s = 0; s < kSliceCount; ++s)
    if (meant_[static_cast<size_t>(s)] && !load_->Took(static_cast<ImageSlice>(s)))
      left.push_back(NameOf(static_cast<ImageSlice>(s)));
  if (!load_->Land()) return false;
  model_.notTaken_ = "part of its data could not be sent to the instrument" +
                     (left.empty() ? std::string() : ": " + Listed(left)) +
                     "; what the instrument took is in the editor";
  model_.AfterImageReplaced();
  return false;
}

// A file's record with the initial image's bytes is the placeholder its save wrote where the
// editor never had the record: the image keeps its own record there, and the load neither marks
// nor sends it.
bool CLoadApplier::Apply(const CLoadedData& loaded) {
  if (loaded.origin == LoadOrigin::kChunk || !loaded.scratch || !loaded.regions) return ApplyAsRead(loaded);
  std::vector<uint8_t> scratch(loaded.scratch, loaded.scratch + img::kImageSize);
  const std::vector<CImageRegion> regions = WithoutPlaceholders(*loaded.regions, scratch.data(), image_, placeholders_);
  CLoadedData own = loaded;
  own.scratch = scratch.data();
  own.regions = &regions;
  own.modified = WithoutUnchangedSlices(loaded.modified, scratch.data(), image_);
  return ApplyAsRead(own);
}

bool CLoadApplier::ApplyAsRead(const CLoadedData& loaded) {
  CRemoteSynthImpl& m = model_;
  if (!loaded.scratch) return false;
  if (Live()) {
    m.applyFailure_ = linkstatus::kDone;
    m.notTaken_.clear();
    m.ApplyReceived();
  }
  const CChunkRecords* records = m.ChunkRecordsOf(loaded);
  bool marked = false;  // the case marked what it wrote itself
  // A mode or sound the instrument chose while the load's parts went out is taken after the load.
  struct End {
    CRemoteSynthImpl& model;
    bool live;
    ~End() {
      if (live) model.FollowTheInstrument();
    }
  } end{m, Live()};
  const bool chunk = loaded.origin == LoadOrigin::kChunk;
  const bool live = Live() && m.IsConnected() && !m.warmUp_.load(std::memory_order_acquire);
  send_ = live && !loaded.skipTransmit;
  const uint8_t* s = loaded.scratch;
  uint8_t* image = image_;
  const auto copy = [&](int32_t offset, int32_t size) { std::memcpy(image + offset, s + offset, static_cast<size_t>(size)); };
  // A chunk of one kind writes only the records it carries: the others (never had, or edited here
  // while it waited) are ours before any case below reads them.
  std::vector<uint8_t> settled;
  if (records && !IsImageFile(loaded.fileType)) {
    settled.assign(s, s + img::kImageSize);
    records->Settle(settled.data(), image, origins_);
    s = settled.data();
  }
  // What goes out of a load of one kind goes from its data.
  if (send_ && !IsImageFile(loaded.fileType)) load_.emplace(m.gate_, s, records, placeholders_.empty() ? nullptr : &placeholders_);
  CInstrumentGate& gate = m.gate_;
  // What the gate leaves out of the load is said under its name.
  std::optional<CInstrumentGate::CommandScope> named;
  if (Live()) named.emplace(gate, chunk ? "Host chunk" : "Load");
  const auto mean = [&](ImageSlice slice) { meant_[static_cast<size_t>(slice)] = true; };
  // The program the program record names, as the loaded data has it: after a bank load the
  // current program becomes exactly that (no reference repair, which would make it differ from
  // what the instrument has and from the file). Null for a record that names no program.
  const auto recordedProgram = [&]() -> const uint8_t* {
    const uint8_t* record = s + img::CurrentSoundRecordOffset(0);
    const int32_t bank = record[0] > 9 ? record[0] + 1 : record[0];
    if (img::IsUserProgramBank(bank)) return s + img::ProgramOffset(bank, record[1] % img::kSoundsPerBank);
    return m.GetProgramData(bank, record[1]);
  };
  // The same for the combination its record names.
  const auto recordedCombination = [&]() -> const uint8_t* {
    const uint8_t* record = s + img::CurrentSoundRecordOffset(1);
    const int32_t at = img::CombinationOffset(record[0], record[1]);
    return at >= 0 ? s + at : nullptr;
  };
  // After a bank load the current sound becomes the one its record names (sound: in the load, or
  // the preset area) when that differs from the image's, but for a record the load does not carry
  // (never had): the current sound stays as it is, on the instrument and in the image.
  const auto takesCurrent = [&](ImageSlice current, const uint8_t* sound) {
    const SliceRange r = RangeOf(current);
    if (!sound || std::memcmp(sound, image + r.offset, static_cast<size_t>(r.size)) == 0) return false;
    const std::optional<ImageRecord> from = RecordAtStart(s, sound);
    if (from && !placeholders_.empty() && placeholders_[static_cast<size_t>(from->Number())]) return false;
    return !from || LoadCarriesRecord(*from, sound, records, image, origins_);
  };
  // Stored banks need not change the instrument's current sound: it gets the one the image will
  // have.
  const auto sendCurrent = [&](ImageSlice current, const uint8_t* sound) {
    if (!send_) return true;
    mean(current);
    return m.Sent(gate.LoadedSound(current, sound));
  };
  // The current sound takes the sound: a copy of its record (a preset's: the instrument's), marked
  // once the load's records are.
  std::optional<std::pair<ImageSlice, std::optional<ImageRecord>>> copied;
  const auto takeCurrent = [&](ImageSlice current, const uint8_t* sound) {
    std::memmove(image + RangeOf(current).offset, sound, static_cast<size_t>(RangeOf(current).size));
    copied.emplace(current, RecordAtStart(s, sound));
  };
  const auto sent = [&](LinkStatus status) { return !send_ || m.Sent(status); };

  switch (loaded.fileType) {
    case ft::kAllData:
    case ft::kSelectedParts:
    case ft::kPcgEarlierModel:
    case ft::kPcg:
      if (!ApplyImage(loaded, s, records)) return false;
      break;
    case ft::kProgram: {
      // A preset: the current program and its record.
      if (Keeps(RecordOf(kSliceCurrentProgram, 0), "program")) return true;
      TakePresetMode(loaded, 2);
      mean(kSliceCurrentProgram);
      if (send_ && !sent(gate.Loaded(kSliceCurrentProgram, false))) return Refused();
      copy(img::kCurrentProgramOffset, img::kProgramSize);
      copy(img::CurrentSoundRecordOffset(0), img::kCurrentSoundRecordSize);
      if (image[img::CurrentSoundRecordOffset(0)] > 20) image[img::CurrentSoundRecordOffset(0)] = 0;
      if (Live()) {
        const uint8_t record[3] = {2, 2, 0};
        m.sections_.progPlay->OnDataReplaced(record);
        m.sections_.progEdit->OnDataReplaced(record);
        m.sections_.arpPattern->SyncFromGlobal();
      }
      Notify();
      break;
    }
    case ft::kCombination:
      if (Keeps(RecordOf(kSliceCurrentCombination, 0), "combination")) return true;
      TakePresetMode(loaded, 0);
      mean(kSliceCurrentCombination);
      if (send_ && !sent(gate.Loaded(kSliceCurrentCombination, false))) return Refused();
      copy(img::kCurrentCombinationOffset, img::kCombinationSize);
      copy(img::CurrentSoundRecordOffset(1), img::kCurrentSoundRecordSize);
      if (!img::IsCombinationBank(image[img::CurrentSoundRecordOffset(1)])) image[img::CurrentSoundRecordOffset(1)] = 0;
      if (Live()) {
        m.sections_.combiPlay->ClearTimbreFlags();
        m.sections_.combiPlay->OnDataReplaced(nullptr);
        m.sections_.arpPattern->SyncFromGlobal();
      }
      Notify();
      break;
    case ft::kAllPrograms: {
      const uint8_t* current = recordedProgram();
      const bool takes = takesCurrent(kSliceCurrentProgram, current);
      for (int32_t b = 0; b < img::kUserProgramBankCount; ++b) mean(static_cast<ImageSlice>(kSliceProgramBank + b));
      if (send_ && !sent(gate.LoadedBanks(kSliceProgramBank, true))) return Refused();
      if (takes && !sendCurrent(kSliceCurrentProgram, current)) return Refused();
      copy(img::kProgramBanksOffset, img::kUserProgramBankCount * img::kProgramBankSize);
      if (takes) takeCurrent(kSliceCurrentProgram, current);
      if (Live()) {
        m.ProgramListsChanged();
        m.Post(CRemoteSynthImpl::kNotifyDataReceived, 0x2FFFF);
      }
      Notify();
      break;
    }
    case ft::kAllCombinations: {
      const uint8_t* current = recordedCombination();
      const bool takes = takesCurrent(kSliceCurrentCombination, current);
      for (int32_t b = 0; b < img::kCombinationBankCount; ++b) mean(static_cast<ImageSlice>(kSliceCombinationBank + b));
      if (send_ && !sent(gate.LoadedBanks(kSliceCombinationBank, true))) return Refused();
      if (takes && !sendCurrent(kSliceCurrentCombination, current)) return Refused();
      copy(img::kCombinationBanksOffset, img::kCombinationBankCount * img::kCombinationBankSize);
      if (takes) takeCurrent(kSliceCurrentCombination, current);
      if (Live()) {
        m.CombinationListsChanged();
        m.Post(CRemoteSynthImpl::kNotifyDataReceived, 0xFFFF);
      }
      Notify();
      break;
    }
    case ft::kProgramBank: {
      const int32_t bank = loaded.bank;
      if (!img::IsUserProgramBank(bank)) return false;
      const uint8_t* current = image[img::kCurrentSoundRecordsOffset] == bank ? recordedProgram() : nullptr;
      const bool takes = takesCurrent(kSliceCurrentProgram, current);
      mean(static_cast<ImageSlice>(kSliceProgramBank + bank));
      if (send_ && !sent(gate.Loaded(static_cast<ImageSlice>(kSliceProgramBank + bank), true))) return Refused();
      if (takes && !sendCurrent(kSliceCurrentProgram, current)) return Refused();
      copy(img::ProgramOffset(bank, 0), img::kProgramBankSize);
      if (takes) takeCurrent(kSliceCurrentProgram, current);
      if (Live()) {
        m.ProgramListsChanged();
        m.Post(CRemoteSynthImpl::kNotifyDataReceived, 0x20000 | bank << 8 | 0xFF);
      }
      Notify();
      break;
    }
    case ft::kCombinationBank: {
      const int32_t bank = loaded.bank;
      if (!img::IsCombinationBank(bank)) return false;
      const uint8_t* current = image[img::CurrentSoundRecordOffset(1)] == bank ? recordedCombination() : nullptr;
      const bool takes = takesCurrent(kSliceCurrentCombination, current);
      mean(static_cast<ImageSlice>(kSliceCombinationBank + bank));
      if (send_ && !sent(gate.Loaded(static_cast<ImageSlice>(kSliceCombinationBank + bank), true)))
        return Refused();
      if (takes && !sendCurrent(kSliceCurrentCombination, current)) return Refused();
      copy(img::CombinationOffset(bank, 0), img::kCombinationBankSize);
      if (takes) takeCurrent(kSliceCurrentCombination, current);
      if (Live()) {
        m.CombinationListsChanged();
        m.Post(CRemoteSynthImpl::kNotifyDataReceived, bank << 8 | 0xFF);
      }
      Notify();
      break;
    }
    case ft::kAllMultis: {
      std::vector<uint8_t> multis(s + img::kMultiBankOffset,
                                  s + img::kMultiBankOffset + img::kMultiRecordCount * img::kMultiRecordSize);
      const int32_t current = image[img::CurrentSoundRecordOffset(2) + 1];
      int32_t song = current;
      const auto exists = [&](int32_t n) {
        return multis[static_cast<size_t>(n) * img::kMultiRecordSize + img::kMultiEmptyFlagByte] == 0;
      };
      if (!exists(song)) {
        song = 0;
        for (int32_t n = 0; n < img::kMultiRecordCount; ++n)
          if (exists(n)) {
            song = n;
            break;
          }
      }
      mean(kSliceMultiBank);
      if (send_) {
        CRemoteSynthImpl::LinkOperation operation(*m.link_);
        m.Progress("All SEQ Transmitting...", 1000, 1000, 0, 200, 200, "SEQ");
        LinkStatus st = gate.LoadedSongs(multis.data());
        if (m.Sent(st)) {
          linkpause::Sleep(100);
          m.link_->SendProgramChange(0, song);
          linkpause::Sleep(100);
          st = gate.Store(kSliceMultiBank);
        }
        if (!m.Sent(st)) return Refused();
      }
      std::memcpy(image + img::kMultiBankOffset, multis.data(), multis.size());
      image[img::CurrentSoundRecordOffset(2) + 1] = static_cast<uint8_t>(song);
      if (Live()) {
        m.CopyMulti(image + img::kCurrentMultiOffset, image + img::MultiRecordOffset(song));
        m.sections_.multi->SetCurrentTrack(image[img::MultiRecordOffset(song) + img::kMultiCurrentTrackByte] & 0x0F);
        m.sections_.multi->ClearTrackFlags();
        m.sections_.multi->OnDataReplaced(nullptr);
        m.Post(CRemoteSynthImpl::kNotifyDataReceived, 0x4FFFF);
      } else {
        std::memcpy(image + img::kCurrentMultiOffset, image + img::MultiRecordOffset(song), img::kMultiSize);
      }
      Notify();
      break;
    }
    case ft::kMulti: {
      // One song, into the current song's record: sent first while connected.
      if (Keeps(RecordOf(kSliceCurrentMulti, 0), "song")) return true;
      TakePresetMode(loaded, 4);
      const int32_t song = image[img::CurrentSoundRecordOffset(2) + 1];
      const int32_t at = img::MultiRecordOffset(song);
      if (at < 0) return false;
      std::vector<uint8_t> record(s + img::kCurrentMultiOffset, s + img::kCurrentMultiOffset + img::kMultiSize);
      record.resize(img::kMultiRecordSize, 0);
      // The file's multi sound record is {bank, song, track}.
      record[img::kMultiCurrentTrackByte] = s[img::CurrentSoundRecordOffset(2) + 2] & 0x0F;
      mean(kSliceMultiBank);
      if (send_) {
        CRemoteSynthImpl::LinkOperation operation(*m.link_);
        LinkStatus st = gate.LoadedSong(song, record.data());
        if (m.Sent(st)) {
          linkpause::Sleep(100);
          st = gate.Store(kSliceMultiBank);
        }
        if (!m.Sent(st)) return Refused();
      }
      std::memcpy(image + at, record.data(), img::kMultiRecordSize);
      // A song not sent is not the instrument's: a later transmission of the image sends it. A
      // chunk's song is the chunk's, which carries it (else it kept ours above); a file's goes by
      // its bytes.
      origins_.ApplyIn(at, img::kMultiRecordSize,
                       records ? OriginEvent{OriginEventKind::kLoadedFromChunk}
                               : LoadedEventOf(image, RecordOf(kSliceMultiBank, song), chunk),
                       image);
      if (Live()) {
        m.CopyMulti(image + img::kCurrentMultiOffset, record.data());
        m.sections_.multi->SetCurrentTrack(record[img::kMultiCurrentTrackByte]);
        m.sections_.multi->ClearTrackFlags();
        m.sections_.multi->OnDataReplaced(nullptr);
      } else {
        copy(img::kCurrentMultiOffset, img::kMultiSize);
      }
      Notify();
      break;
    }
    case ft::kAllDrumKits:
      mean(kSliceDrumKits);
      if (send_ && !sent(gate.Loaded(kSliceDrumKits, true))) return Refused();
      copy(img::kDrumKitsOffset, img::kUserDrumKitCount * img::kDrumKitSize);
      if (Live()) m.sections_.drumKit->PostSectionChanged();
      break;
    case ft::kAllArpPatterns:
      mean(kSliceArpPatterns);
      if (send_ && !sent(gate.Loaded(kSliceArpPatterns, true))) return Refused();
      copy(img::kArpPatternsOffset, img::kArpPatternCount * img::kArpPatternSize);
      if (Live()) m.sections_.arpPattern->PostSectionChanged();
      break;
    case ft::kAllFavorites:
      mean(kSliceFavorites);
      if (send_ && !sent(gate.Loaded(kSliceFavorites, true))) return Refused();
      copy(img::kFavoritesOffset, img::kFavoriteCount * img::kFavoriteSize);
      if (Live()) {
        m.sections_.favorite->OnDataReplaced(nullptr);
        m.Post(CRemoteSynthImpl::kNotifyDataReceived, 0x800FF);
      }
      break;
    case ft::kDrumKit: {
      const int32_t kit = loaded.bank, at = img::UserDrumKitOffset(kit);
      if (at < 0) return false;
      if (Keeps(RecordOf(kSliceDrumKits, kit), "drum kit")) return true;
      mean(kSliceDrumKits);
      const ImageRecord record = RecordOf(kSliceDrumKits, kit);
      if (send_ && !sent(gate.LoadedRecord(record, record, true))) return Refused();
      copy(at, img::kDrumKitSize);
      if (Live()) m.sections_.drumKit->PostSectionChanged();
      break;
    }
    case ft::kArpPattern: {
      const int32_t pattern = loaded.bank - 5, at = img::ArpPatternOffset(pattern);
      if (at < 0) return false;
      if (Keeps(RecordOf(kSliceArpPatterns, pattern), "arpeggio pattern")) return true;
      mean(kSliceArpPatterns);
      const ImageRecord record = RecordOf(kSliceArpPatterns, pattern);
      if (send_ && !sent(gate.LoadedRecord(record, record, true))) return Refused();
      copy(at, img::kArpPatternSize);
      if (Live()) m.sections_.arpPattern->PostSectionChanged();
      Notify();
      break;
    }
    case ft::kFavorite: {
      const int32_t from = img::FavoriteOffset(loaded.bank);
      if (from < 0) return false;
      // A chunk's favorite goes back to the favorite its record names, and is current again; it
      // is that favorite whether the chunk carries it or not.
      const int32_t favorite = chunk ? m.NamedFavorite(s) : loaded.bank;
      if (favorite < 0) return false;
      if (Keeps(RecordOf(kSliceFavorites, favorite), "favorite")) return true;
      TakePresetMode(loaded, 8);
      mean(kSliceFavorites);
      if (send_ && !sent(gate.LoadedRecord(RecordOf(kSliceFavorites, loaded.bank), RecordOf(kSliceFavorites, favorite),
                                           true)))
        return Refused();
      std::memcpy(image + img::FavoriteOffset(favorite), s + from, img::kFavoriteSize);
      if (chunk) {
        uint8_t* record = image + img::CurrentSoundRecordOffset(3);
        record[0] = 0;
        record[1] = static_cast<uint8_t>(favorite);
        if (Live()) m.sections_.favorite->SelectFavorite(favorite, send_ ? 0 : kFromInstrument);
      }
      if (Live()) {
        m.sections_.favorite->OnDataReplaced(nullptr);
        m.Post(CRemoteSynthImpl::kNotifyDataReceived, 0x800FF);
      }
      Notify();
      // A chunk's favorite stands in favorite 0 of its data: the one it wrote is marked here.
      if (chunk)
        origins_.Apply(RecordOf(kSliceFavorites, favorite),
                       records ? OriginEvent{OriginEventKind::kLoadedFromChunk}
                               : LoadedEventOf(image, RecordOf(kSliceFavorites, favorite), true),
                       image);
      marked = chunk;
      break;
    }
    default: {
      // A copy takes any other load as the ranges it wrote, but for the records the chunk leaves ours.
      if (Live() || !loaded.regions) return false;
      std::vector<uint8_t> ranges(s, s + img::kImageSize);
      if (records) records->Settle(ranges.data(), image, origins_);
      for (const CImageRegion& region : *loaded.regions)
        std::memcpy(image + region.offset, ranges.data() + region.offset, static_cast<size_t>(region.size));
      break;
    }
  }
  if (!marked) {
    m.MarkLoadedIn(origins_, image, loaded);
    if (Live() && loaded.regions && !chunk) ++m.arrivals_;
  }
  if (copied) {
    const auto& [current, from] = *copied;
    const RecordOrigin source = from ? origins_.Of(*from, image) : RecordOrigin::kInstrument;
    origins_.Apply(RecordOf(current, 0), OriginEvent::Copied(source, false), image);
  }
  if (!Live()) return true;
  // What the instrument took of the load is its own.
  if (load_) load_->Landed();
  // A host chunk that could not go out now goes out at connect.
  if (chunk && !loaded.skipTransmit && !live) m.SetChunkPending(true);
  m.PublishState();
  return true;
}

bool CLoadApplier::ApplyImage(const CLoadedData& loaded, const uint8_t* s, const CChunkRecords* records) {
  CRemoteSynthImpl& m = model_;
  const bool chunk = loaded.origin == LoadOrigin::kChunk;
  const bool library = IsLibraryFile(loaded.fileType);
  std::vector<uint8_t> scratch(s, s + img::kImageSize);
  // What the chunk says the project never had stays as the instrument has it.
  if (records) records->Settle(scratch.data(), image_, origins_);
  // The favorite its record names becomes current: one that does not exist refuses the load (an
  // auto-load clears the records; a copy loads a chunk that was checked when it was given).
  if (Live() && loaded.origin != LoadOrigin::kAutoLoad && m.NamedFavorite(scratch.data(), chunk) < 0) return false;
  uint8_t& mode = scratch[img::kModeByteOffset];
  if (library && m.GetMode() == 8)
    mode = 8;
  else if (mode > 4 && mode != 8)
    mode = 0;
  uint8_t* programRecord = scratch.data() + img::CurrentSoundRecordOffset(0);
  if (programRecord[0] > 20) programRecord[0] = 0;
  // What may go out: the file's records, and what the editor has of the rest; never a record the
  // editor never had.
  const bool all = m.SetupOn(SetupId(kSetupAllSw));
  SliceSet scope = m.TransmitScope(all);
  if (loaded.fileType != ft::kSelectedParts) scope.fill(true);
  TransmitPlan plan;
  if (Live() && (send_ || library)) {
    if (send_) load_.emplace(m.gate_, scratch.data(), records, placeholders_.empty() ? nullptr : &placeholders_);
    plan = m.HeldPlan(scope, scratch.data(), chunk ? nullptr : loaded.regions);
  }
  if (library) m.TakeCurrentSounds(scratch.data(), Live() ? &plan : nullptr);
  bool sent = false;
  if (send_) {
    LinkStatus st;
    if (loaded.fileType == ft::kSelectedParts) {
      st = all ? m.TransmitAllStages(scratch.data(), "Transmitting...", false, false, &plan)
               : m.TransmitStages(scratch.data(), "Transmitting...", false, &plan);
    } else {
      // What the file changed goes out (with store), then the image takes it.
      st = m.TransmitLoadedParts(scratch.data(), "Transmitting...", true, loaded.modified, plan);
    }
    for (int32_t s = 0; s < kSliceCount; ++s)
      if (plan.Sends(static_cast<ImageSlice>(s))) meant_[static_cast<size_t>(s)] = true;
    if (!m.Sent(st)) return Refused();
    // A library file has no current sounds: the instrument gets the ones its records name
    // when they differ from what it has.
    if (library) {
      for (ImageSlice current : {kSliceCurrentProgram, kSliceCurrentCombination}) {
        const SliceRange r = RangeOf(current);
        if (std::memcmp(scratch.data() + r.offset, image_ + r.offset, static_cast<size_t>(r.size)) == 0) continue;
        meant_[static_cast<size_t>(current)] = true;
        if (!m.Sent(m.gate_.LoadedSound(current, scratch.data() + r.offset))) return Refused();
      }
    }
    sent = true;
  }
  std::memcpy(image_, scratch.data(), img::kImageSize);
  const uint8_t loadedMode = image_[img::kModeByteOffset];
  if (loadedMode == 1) image_[img::kModeByteOffset] = 0;
  if (loadedMode == 3) image_[img::kModeByteOffset] = 2;
  if (!Live()) {
    scratch_->soundMode_ = loadedMode;
    if (loadedMode != 4 && loaded.realtimeValues)
      std::memcpy(scratch_->realtime_.data(), loaded.realtimeValues, scratch_->realtime_.size());
    return true;
  }
  m.soundMode_.store(loadedMode);
  m.linkMode_.store(Fold(loadedMode));
  if (loadedMode != 4 && loaded.realtimeValues) m.RealtimeControl().SetValueTable(loaded.realtimeValues, kSetNotify);
  if (!sent) {
    if (loaded.realtimeValues) std::memcpy(m.savedRtc_.data(), loaded.realtimeValues, m.savedRtc_.size());
    if (chunk) std::memcpy(m.savedRecords_.data(), image_ + img::kCurrentSoundRecordsOffset, m.savedRecords_.size());
  }
  m.AfterImageReplaced();
  return true;
}

}  // namespace Q52730
