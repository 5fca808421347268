// Loaded data files and chunks: what a load changed is transmitted when the model is connected
// (a failed send leaves the image as it was), then copied into the image with its follow-ups.
// Main thread.
#include "link/synth/ModelDataFiles.h"

#include <cstring>
#include <vector>

#include "files/DataFileTypes.h"
#include "link/LinkPause.h"
#include "link/synth/ImageTemplates.h"
#include "link/synth/RemoteSynthImpl.h"
#include "model/NamingHelpers.h"

namespace Q52730 {
namespace img = image;
namespace ft = datafile;

int32_t CModelDataFiles::GetModelVariant() { return model_.GetModelVariant(); }
uint8_t* CModelDataFiles::GetImage() {
  model_.ApplyReceived();
  return model_.GetImage();
}
void CModelDataFiles::GetTransferSelection(uint8_t selection[12]) { model_.SetupSection().GetTransferSelection(selection); }
void CModelDataFiles::GetRealtimeValues(uint8_t values[128]) { model_.RealtimeControl().GetValueTable(values); }
uint8_t CModelDataFiles::GetSoundMode() { return static_cast<uint8_t>(model_.GetSoundMode()); }
bool CModelDataFiles::ApplyLoadedData(const CLoadedData& loaded) { return model_.ApplyLoaded(loaded); }

namespace {

// A favorite selected with this source is not sent.
constexpr int32_t kFromInstrument = 2;

// The sound mode folded to the link mode (0, 2, 4, 8).
uint8_t Fold(uint8_t mode) { return mode <= 1 ? 0 : mode <= 3 ? 2 : mode == 4 ? 4 : 8; }

// Files that load as a whole image (their chunks settle what they never held themselves).
bool IsImageFile(int32_t fileType) {
  return fileType == ft::kAllData || fileType == ft::kSelectedParts || fileType == ft::kPcgEarlierModel ||
         fileType == ft::kPcg;
}

}  // namespace

void CRemoteSynthImpl::AfterImageReplaced() {
  const uint8_t mode = image_[img::kModeByteOffset];
  SetModeByte(mode);
  ProgramListsChanged();
  CombinationListsChanged();
  sections_.global->OnDataReplaced(nullptr);
  sections_.drumKit->PostSectionChanged();
  sections_.arpPattern->SyncFromGlobal();
  for (CSectionSlot* slot : {static_cast<CSectionSlot*>(sections_.progPlay.get()),
                             static_cast<CSectionSlot*>(sections_.progEdit.get()),
                             static_cast<CSectionSlot*>(sections_.combiPlay.get()),
                             static_cast<CSectionSlot*>(sections_.favorite.get()),
                             static_cast<CSectionSlot*>(sections_.multi.get())})
    slot->OnDataReplaced(nullptr);
  Post(kNotifyDataReceived, 0x2FFFF);
  Post(kNotifyDataReceived, 0xFFFF);
  Post(kNotifyDataReceived, 0x4FFFF);
  Post(kNotifyDataReceived, 0x800FF);
  Post(kNotifyMode, mode);
  PublishState();
  const SoundRef current = GetCurrentBankIndex();
  Post(kNotifyCurrentSound, current.bank << 8 | current.number);
}

// The current program and combination of a library file are the ones its records name, as the
// file holds them (a program bank that does not exist becomes bank 0). The program record names
// its bank by list index (10 to 20 are the preset banks 11 to 21).
void CRemoteSynthImpl::TakeCurrentSounds(uint8_t* scratch, const TransmitPlan* plan) {
  // A record the editor never had is not taken (the current sound stays as it was).
  const auto had = [&](const uint8_t* from) {
    if (!plan || from < scratch || from >= scratch + img::kImageSize) return true;
    bool held = false;
    ForEachRecordIn(static_cast<int32_t>(from - scratch), 1, [&](ImageRecord r) { held = plan->Sends(r); });
    return held;
  };
  uint8_t* program = scratch + img::CurrentSoundRecordOffset(0);
  const int32_t bank = GetProgramBankId(program[0]);
  const uint8_t* from = img::IsUserProgramBank(bank) ? GetProgramDataIn(scratch, bank, program[1])
                                                     : GetProgramData(bank, program[1]);
  if (!from) {
    program[0] = 0;
    from = GetProgramDataIn(scratch, 0, program[1]);
  }
  if (from && had(from)) std::memmove(scratch + img::kCurrentProgramOffset, from, img::kProgramSize);
  const uint8_t* combination = scratch + img::CurrentSoundRecordOffset(1);
  if (const int32_t at = img::CombinationOffset(combination[0], combination[1]); at >= 0 && had(scratch + at))
    std::memmove(scratch + img::kCurrentCombinationOffset, scratch + at, img::kCombinationSize);
}

bool CRemoteSynthImpl::Sent(LinkStatus status) {
  if (!linkstatus::IsFailure(status)) return true;
  applyFailure_ = status;
  return false;
}

bool CRemoteSynthImpl::ApplyLoaded(const CLoadedData& loaded) {
  applyFailure_ = linkstatus::kDone;
  if (!loaded.scratch) return false;
  ApplyReceived();
  const CChunkRecords* records = ChunkRecordsOf(loaded);
  bool marked = false;  // the case marked what it wrote itself
  // A mode or sound the instrument chose while the load's parts went out is taken after the load.
  struct End {
    CRemoteSynthImpl& model;
    ~End() { model.FollowTheInstrument(); }
  } end{*this};
  const bool chunk = loaded.origin == LoadOrigin::kChunk;
  const bool live = IsConnected() && !warmUp_.load(std::memory_order_acquire);
  const bool send = live && !loaded.skipTransmit;
  const uint8_t* s = loaded.scratch;
  uint8_t* image = image_.get();
  const auto copy = [&](int32_t offset, int32_t size) { std::memcpy(image + offset, s + offset, static_cast<size_t>(size)); };
  // A chunk of one kind writes only the records it held: the others (never held, or edited here
  // while it waited) are ours before any case below reads them.
  std::vector<uint8_t> settled;
  if (records && !IsImageFile(loaded.fileType)) {
    settled.assign(s, s + img::kImageSize);
    records->Settle(settled.data(), image, origins_);
    s = settled.data();
  }
  // A preset chunk's sound plays in its mode: the instrument goes there before the sound goes out.
  const auto takePresetMode = [&] {
    if (chunk && send) TakePresetMode(loaded.fileType);
  };
  // The program the program record names, as the loaded data holds it: after a bank load the
  // current program becomes exactly that (no reference repair, which would make it differ from
  // what the instrument holds and from the file). Null for a record that names no program.
  const auto recordedProgram = [&]() -> const uint8_t* {
    const uint8_t* record = s + img::CurrentSoundRecordOffset(0);
    const int32_t bank = record[0] > 9 ? record[0] + 1 : record[0];
    if (img::IsUserProgramBank(bank)) return s + img::ProgramOffset(bank, record[1] % img::kSoundsPerBank);
    return GetProgramData(bank, record[1]);
  };
  // The same for the combination its record names.
  const auto recordedCombination = [&]() -> const uint8_t* {
    const uint8_t* record = s + img::CurrentSoundRecordOffset(1);
    const int32_t at = img::CombinationOffset(record[0], record[1]);
    return at >= 0 ? s + at : nullptr;
  };
  // Stored banks need not change the instrument's current sound: it gets the one the image will
  // hold when that differs from the image's.
  const auto sendCurrentProgram = [&](const uint8_t* program) {
    if (!program || std::memcmp(program, image + img::kCurrentProgramOffset, img::kProgramSize) == 0) return true;
    return Sent(link_->TransmitCurrentProgram(program, img::kProgramSize));
  };
  const auto sendCurrentCombination = [&](const uint8_t* combination) {
    if (!combination ||
        std::memcmp(combination, image + img::kCurrentCombinationOffset, img::kCombinationSize) == 0)
      return true;
    return Sent(link_->TransmitCurrentCombination(combination, img::kCombinationSize));
  };
  const auto notify8 = [&] {
    PublishState();
    const SoundRef current = GetCurrentBankIndex();
    Post(kNotifyCurrentSound, current.bank << 8 | current.number);
  };

  switch (loaded.fileType) {
    case ft::kAllData:
    case ft::kSelectedParts:
    case ft::kPcgEarlierModel:
    case ft::kPcg: {
      std::vector<uint8_t> scratch(s, s + img::kImageSize);
      // What the chunk says the project never held stays as the instrument holds it.
      if (records) records->Settle(scratch.data(), image, origins_);
      // The favorite its record names becomes current: one that does not exist refuses the load
      // (an auto-load clears the records).
      if (loaded.origin != LoadOrigin::kAutoLoad && NamedFavorite(scratch.data(), chunk) < 0) return false;
      uint8_t& mode = scratch[img::kModeByteOffset];
      if ((loaded.fileType == ft::kPcg || loaded.fileType == ft::kPcgEarlierModel) && GetMode() == 8)
        mode = 8;
      else if (mode > 4 && mode != 8)
        mode = 0;
      uint8_t* programRecord = scratch.data() + img::CurrentSoundRecordOffset(0);
      if (programRecord[0] > 20) programRecord[0] = 0;
      const bool library = loaded.fileType == ft::kPcg || loaded.fileType == ft::kPcgEarlierModel;
      // What may go out: the file's records, and what the editor has of the rest; never a record
      // the editor never had.
      const bool all = SetupOn(SetupId(kSetupAllSw));
      SliceSet scope = TransmitScope(all);
      if (loaded.fileType != ft::kSelectedParts) scope.fill(true);
      TransmitPlan plan;
      if (send || library) plan = HeldPlan(scope, scratch.data(), chunk ? nullptr : loaded.regions);
      if (library) TakeCurrentSounds(scratch.data(), &plan);
      bool sent = false;
      if (loaded.fileType == ft::kSelectedParts) {
        if (send) {
          const LinkStatus st = all ? TransmitAllStages(scratch.data(), "Transmitting...", false, false, &plan)
                                    : TransmitStages(scratch.data(), "Transmitting...", false, &plan);
          if (!Sent(st)) return false;
          sent = true;
        }
      } else if (send) {
        // What the file changed goes out (with store), then the image takes it.
        if (!Sent(TransmitLoadedParts(scratch.data(), "Transmitting...", true, loaded.modified, plan))) return false;
        // A library file holds no current sounds: the instrument gets the ones its records name
        // when they differ from what it holds.
        if (library && (!sendCurrentProgram(scratch.data() + img::kCurrentProgramOffset) ||
                        !sendCurrentCombination(scratch.data() + img::kCurrentCombinationOffset)))
          return false;
        sent = true;
      }
      std::memcpy(image, scratch.data(), img::kImageSize);
      const uint8_t m = image[img::kModeByteOffset];
      if (m == 1) image[img::kModeByteOffset] = 0;
      if (m == 3) image[img::kModeByteOffset] = 2;
      soundMode_.store(m);
      linkMode_.store(Fold(m));
      if (m != 4 && loaded.realtimeValues) RealtimeControl().SetValueTable(loaded.realtimeValues, kSetNotify);
      if (!sent) {
        if (loaded.realtimeValues) std::memcpy(savedRtc_.data(), loaded.realtimeValues, savedRtc_.size());
        if (chunk)
          std::memcpy(savedRecords_.data(), image + img::kCurrentSoundRecordsOffset, savedRecords_.size());
      }
      AfterImageReplaced();
      break;
    }
    case ft::kProgram: {
      // A preset: the current program and its record.
      if (KeepsPreset(RecordOf(kSliceCurrentProgram, 0), "program")) return true;
      takePresetMode();
      if (send && !Sent(link_->TransmitCurrentProgram(s + img::kCurrentProgramOffset, img::kProgramSize))) return false;
      copy(img::kCurrentProgramOffset, img::kProgramSize);
      copy(img::CurrentSoundRecordOffset(0), img::kCurrentSoundRecordSize);
      if (image[img::CurrentSoundRecordOffset(0)] > 20) image[img::CurrentSoundRecordOffset(0)] = 0;
      const uint8_t record[3] = {2, 2, 0};
      sections_.progPlay->OnDataReplaced(record);
      sections_.progEdit->OnDataReplaced(record);
      sections_.arpPattern->SyncFromGlobal();
      notify8();
      break;
    }
    case ft::kCombination:
      if (KeepsPreset(RecordOf(kSliceCurrentCombination, 0), "combination")) return true;
      takePresetMode();
      if (send && !Sent(link_->TransmitCurrentCombination(s + img::kCurrentCombinationOffset, img::kCombinationSize)))
        return false;
      copy(img::kCurrentCombinationOffset, img::kCombinationSize);
      copy(img::CurrentSoundRecordOffset(1), img::kCurrentSoundRecordSize);
      if (!img::IsCombinationBank(image[img::CurrentSoundRecordOffset(1)])) image[img::CurrentSoundRecordOffset(1)] = 0;
      sections_.combiPlay->ClearTimbreFlags();
      sections_.combiPlay->OnDataReplaced(nullptr);
      sections_.arpPattern->SyncFromGlobal();
      notify8();
      break;
    case ft::kAllPrograms: {
      const uint8_t* current = recordedProgram();
      if (send && !Sent(link_->TransmitPrograms(-1, -1, s + img::kProgramBanksOffset,
                                                img::kUserProgramBankCount * img::kProgramBankSize, true)))
        return false;
      if (send && !sendCurrentProgram(current)) return false;
      copy(img::kProgramBanksOffset, img::kUserProgramBankCount * img::kProgramBankSize);
      if (current) std::memmove(image + img::kCurrentProgramOffset, current, img::kProgramSize);
      ProgramListsChanged();
      Post(kNotifyDataReceived, 0x2FFFF);
      notify8();
      break;
    }
    case ft::kAllCombinations: {
      const uint8_t* current = recordedCombination();
      if (send && !Sent(link_->TransmitCombinations(-1, -1, s + img::kCombinationBanksOffset,
                                                    img::kCombinationBankCount * img::kCombinationBankSize, true)))
        return false;
      if (send && !sendCurrentCombination(current)) return false;
      copy(img::kCombinationBanksOffset, img::kCombinationBankCount * img::kCombinationBankSize);
      if (current) std::memmove(image + img::kCurrentCombinationOffset, current, img::kCombinationSize);
      CombinationListsChanged();
      Post(kNotifyDataReceived, 0xFFFF);
      notify8();
      break;
    }
    case ft::kProgramBank: {
      const int32_t bank = loaded.bank;
      if (!img::IsUserProgramBank(bank)) return false;
      const uint8_t* current = image[img::kCurrentSoundRecordsOffset] == bank ? recordedProgram() : nullptr;
      if (send && !Sent(link_->TransmitPrograms(bank, -1, s + img::ProgramOffset(bank, 0), img::kProgramBankSize, true)))
        return false;
      if (send && !sendCurrentProgram(current)) return false;
      copy(img::ProgramOffset(bank, 0), img::kProgramBankSize);
      if (current) std::memmove(image + img::kCurrentProgramOffset, current, img::kProgramSize);
      ProgramListsChanged();
      Post(kNotifyDataReceived, 0x20000 | bank << 8 | 0xFF);
      notify8();
      break;
    }
    case ft::kCombinationBank: {
      const int32_t bank = loaded.bank;
      if (!img::IsCombinationBank(bank)) return false;
      const uint8_t* current = image[img::CurrentSoundRecordOffset(1)] == bank ? recordedCombination() : nullptr;
      if (send && !Sent(link_->TransmitCombinations(bank, -1, s + img::CombinationOffset(bank, 0),
                                                    img::kCombinationBankSize, true)))
        return false;
      if (send && !sendCurrentCombination(current)) return false;
      copy(img::CombinationOffset(bank, 0), img::kCombinationBankSize);
      if (current) std::memmove(image + img::kCurrentCombinationOffset, current, img::kCombinationSize);
      CombinationListsChanged();
      Post(kNotifyDataReceived, bank << 8 | 0xFF);
      notify8();
      break;
    }
    case ft::kAllMultis: {
      std::vector<uint8_t> multis(s + img::kMultiBankOffset, s + img::kMultiBankOffset + img::kMultiRecordCount * img::kMultiRecordSize);
      int32_t song = SongNumber();
      const auto exists = [&](int32_t m) { return multis[static_cast<size_t>(m) * img::kMultiRecordSize + img::kMultiEmptyFlagByte] == 0; };
      if (!exists(song)) {
        song = 0;
        for (int32_t m = 0; m < img::kMultiRecordCount; ++m)
          if (exists(m)) {
            song = m;
            break;
          }
      }
      if (send) {
        HoldImage hold(*this);
        const bool opened = link_->Open();
        Progress("All SEQ Transmitting...", 1000, 1000, 0, 200, 200, "SEQ");
        LinkStatus st = link_->TransmitMultiAndSong(-1, multis.data(), static_cast<uint32_t>(multis.size()), song_.data(),
                                                    static_cast<uint32_t>(song_.size()), templates::SongHeader(),
                                                    templates::kSongHeaderSize, false);
        if (Sent(st)) {
          linkpause::Sleep(100);
          link_->SendProgramChange(0, song);
          linkpause::Sleep(100);
          st = link_->StoreMultis();
        }
        if (opened) link_->Close();
        if (!Sent(st)) return false;
      }
      std::memcpy(image + img::kMultiBankOffset, multis.data(), multis.size());
      image[img::CurrentSoundRecordOffset(2) + 1] = static_cast<uint8_t>(song);
      CopyMulti(image + img::kCurrentMultiOffset, image + img::MultiRecordOffset(song));
      sections_.multi->SetCurrentTrack(image[img::MultiRecordOffset(song) + img::kMultiCurrentTrackByte] & 0x0F);
      sections_.multi->ClearTrackFlags();
      sections_.multi->OnDataReplaced(nullptr);
      Post(kNotifyDataReceived, 0x4FFFF);
      notify8();
      break;
    }
    case ft::kMulti: {
      // One song, into the current song's record: sent first while connected.
      if (KeepsPreset(RecordOf(kSliceCurrentMulti, 0), "song")) return true;
      takePresetMode();
      const int32_t song = SongNumber();
      if (img::MultiRecordOffset(song) < 0) return false;
      std::vector<uint8_t> record(s + img::kCurrentMultiOffset, s + img::kCurrentMultiOffset + img::kMultiSize);
      record.resize(img::kMultiRecordSize, 0);
      // The file's multi sound record is {bank, song, track}.
      record[img::kMultiCurrentTrackByte] = s[img::CurrentSoundRecordOffset(2) + 2] & 0x0F;
      if (send) {
        const bool opened = link_->Open();
        LinkStatus st = link_->TransmitMultiAndSong(song, record.data(), img::kMultiRecordSize, song_.data(),
                                                    static_cast<uint32_t>(song_.size()), templates::SongHeader(),
                                                    templates::kSongHeaderSize, false);
        if (Sent(st)) {
          linkpause::Sleep(100);
          st = link_->StoreMultis();
        }
        if (opened) link_->Close();
        if (!Sent(st)) return false;
      }
      std::memcpy(image + img::MultiRecordOffset(song), record.data(), img::kMultiRecordSize);
      // A song not sent is not the instrument's: a later transmission of the image sends it.
      MarkRecords(img::MultiRecordOffset(song), img::kMultiRecordSize,
                  send ? OriginEvent{OriginEventKind::kTaken}
                       : LoadedEventOf(image, RecordOf(kSliceMultiBank, song), chunk));
      CopyMulti(image + img::kCurrentMultiOffset, record.data());
      sections_.multi->SetCurrentTrack(record[img::kMultiCurrentTrackByte]);
      sections_.multi->ClearTrackFlags();
      sections_.multi->OnDataReplaced(nullptr);
      notify8();
      break;
    }
    case ft::kAllDrumKits:
      if (send && !Sent(link_->TransmitDrumKits(-1, -1, s + img::kDrumKitsOffset,
                                                img::kUserDrumKitCount * img::kDrumKitSize, true)))
        return false;
      copy(img::kDrumKitsOffset, img::kUserDrumKitCount * img::kDrumKitSize);
      sections_.drumKit->PostSectionChanged();
      break;
    case ft::kAllArpPatterns:
      if (send && !Sent(link_->TransmitArpPatterns(-1, s + img::kArpPatternsOffset,
                                                   img::kArpPatternCount * img::kArpPatternSize, true)))
        return false;
      copy(img::kArpPatternsOffset, img::kArpPatternCount * img::kArpPatternSize);
      sections_.arpPattern->PostSectionChanged();
      break;
    case ft::kAllFavorites:
      if (send && !Sent(link_->TransmitFavorites(-1, s + img::kFavoritesOffset,
                                                 img::kFavoriteCount * img::kFavoriteSize, true)))
        return false;
      copy(img::kFavoritesOffset, img::kFavoriteCount * img::kFavoriteSize);
      sections_.favorite->OnDataReplaced(nullptr);
      Post(kNotifyDataReceived, 0x800FF);
      break;
    case ft::kDrumKit: {
      const int32_t kit = loaded.bank, at = img::UserDrumKitOffset(kit);
      if (at < 0) return false;
      if (KeepsPreset(RecordOf(kSliceDrumKits, kit), "drum kit")) return true;
      if (send && !Sent(link_->TransmitDrumKits(kit > 41 ? 1 : 0, kit, s + at, img::kDrumKitSize, true))) return false;
      copy(at, img::kDrumKitSize);
      sections_.drumKit->PostSectionChanged();
      break;
    }
    case ft::kArpPattern: {
      const int32_t pattern = loaded.bank - 5, at = img::ArpPatternOffset(pattern);
      if (at < 0) return false;
      if (KeepsPreset(RecordOf(kSliceArpPatterns, pattern), "arpeggio pattern")) return true;
      if (send && !Sent(link_->TransmitArpPatterns(pattern, s + at, img::kArpPatternSize, true))) return false;
      copy(at, img::kArpPatternSize);
      sections_.arpPattern->PostSectionChanged();
      notify8();
      break;
    }
    case ft::kFavorite: {
      const int32_t from = img::FavoriteOffset(loaded.bank);
      if (from < 0) return false;
      // A chunk's favorite goes back to the favorite its record names, and is current again; it
      // is that favorite the chunk held or not.
      const int32_t favorite = chunk ? NamedFavorite(s) : loaded.bank;
      if (favorite < 0) return false;
      if (KeepsPreset(RecordOf(kSliceFavorites, favorite), "favorite")) return true;
      takePresetMode();
      if (send && !Sent(link_->TransmitFavorites(favorite, s + from, img::kFavoriteSize, true))) return false;
      std::memcpy(image + img::FavoriteOffset(favorite), s + from, img::kFavoriteSize);
      if (chunk) {
        uint8_t* record = image + img::CurrentSoundRecordOffset(3);
        record[0] = 0;
        record[1] = static_cast<uint8_t>(favorite);
        sections_.favorite->SelectFavorite(favorite, send ? 0 : kFromInstrument);
      }
      sections_.favorite->OnDataReplaced(nullptr);
      Post(kNotifyDataReceived, 0x800FF);
      notify8();
      // A chunk's favorite stands in favorite 0 of its data: the one it wrote is marked here.
      if (chunk) MarkRecords(img::FavoriteOffset(favorite), img::kFavoriteSize, {OriginEventKind::kLoadedFromChunk});
      marked = chunk;
      break;
    }
    default:
      return false;
  }
  if (!marked) MarkLoaded(loaded);
  // A host chunk that could not go out now goes out at connect.
  if (chunk && !loaded.skipTransmit && !live) SetChunkPending(true);
  PublishState();
  return true;
}

}  // namespace Q52730
