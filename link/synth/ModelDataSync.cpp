// The stage lists that move whole blocks between the image and the synthesizer, the refresh after
// a data sync, and the expansion check. Main thread, inside a link operation.
#include <cstring>
#include <string>

#include "link/LinkPause.h"
#include "link/synth/ImageTemplates.h"
#include "link/synth/RemoteSynthImpl.h"
#include "model/ProcessGlobals.h"

namespace Q52730 {
namespace img = image;

namespace {

const char* const kProgramBankTitles[10] = {"PROGRAM A ",  "PROGRAM B ",  "PROGRAM C ",  "PROGRAM D ",
                                            "PROGRAM E ",  "PROGRAM F ",  "PROGRAM UA ", "PROGRAM UB ",
                                            "PROGRAM UC ", "PROGRAM UD "};
const char* const kCombiBankTitles[7] = {"COMBI A ",  "COMBI B ",  "COMBI C ", "COMBI UA ",
                                         "COMBI UB ", "COMBI UC ", "COMBI UD "};
constexpr const char kDrumKitTitle[] = "DRUMKIT ALL ";
constexpr int32_t kModeDataByteIntoGlobal = 4949;  // takes the fourth mode-data byte
constexpr int32_t kStageCurrentProgram = 10, kStageFirstCombi = 11, kStageCurrentCombi = 18;
constexpr int32_t kStageSeq = 19, kStageCurrentSong = 20, kStageFavorites = 21, kStageDrumKits = 22;
constexpr int32_t kStageArpPatterns = 23;
constexpr int32_t kSampleListKind = 21;

bool Failed(LinkStatus s) { return linkstatus::IsFailure(s); }

// The synthesizer's bank number of a program bank list index.
int32_t ProgramBankId(int32_t index) { return index > 9 ? index + 1 : index; }

}  // namespace

void CRemoteSynthImpl::Progress(const std::string& title, uint32_t r, uint32_t s, uint32_t o, uint32_t t,
                                uint32_t d, const char* text) {
  link_->SetProgressStage(title.c_str(), r, s, o);
  link_->UpdateProgress(t, d, text);
}

void CRemoteSynthImpl::Wait(uint32_t ms) {
  if (const uint32_t scaled = linkpause::Scaled(ms)) link_->WaitWithProgress(scaled);
  ApplyReceived();
}

// ---- receive ----

LinkStatus CRemoteSynthImpl::SyncStages(const char* text, int32_t& index, bool selective, const SliceSet* only) {
  const std::string t = text ? text : "";
  selective = selective && !SetupOn(SetupId(kSetupAllSw));
  const auto on = [&](int32_t id) { return !selective || SetupOn(id); };
  const auto want = [&](ImageSlice slice) { return !only || (*only)[static_cast<size_t>(slice)]; };
  const bool opened = link_->Open();
  LinkStatus s = linkstatus::kDone;
  // The category lists are rebuilt once, after the last bank.
  HoldSoundLists();
  const auto end = [&] {
    ApplyReceived();
    ReleaseSoundLists();
    if (opened) link_->Close();
    return s;
  };
  // Every request's data is in the image before the next step reads it; a cancelled connect
  // ends at the next request, keeping what came.
  const auto request = [&](LinkStatus status) {
    s = ConnectCancelled() ? linkstatus::kCancelled : status;
    ApplyReceived();
    return !Failed(s);
  };
  Wait(200);

  Progress(t, 1000, 1000, 0, 50, 50, "GLOBAL");
  if (!request(link_->RequestGlobal())) {
    index = 0;
    return end();
  }
  Wait(100);

  if (on(SetupId(kSetupProgSw))) {
    if (index <= 9) {
      const int32_t first = index;
      index = 0;
      for (int32_t b = first; b <= 9; ++b) {
        if (!on(SetupProgBankId(b)) || !want(static_cast<ImageSlice>(kSliceProgramBank + b))) continue;
        Progress(kProgramBankTitles[b] + t, 1000, 1000, 0, 200, 200, kProgramBankTitles[b]);
        if (!request(link_->RequestPrograms(b, -1))) {
          index = b;
          return end();
        }
        Wait(100);
      }
      FindFirstSoundOfEachCategory(firstPrograms_.data(), &programs_, 2);
    }
    if ((index == kStageCurrentProgram || index == 0) && (index = 0, want(kSliceCurrentProgram))) {
      Progress(t, 1000, 1000, 0, 100, 100, "CURRENT PROGRAM");
      if (!request(link_->RequestCurrentProgram())) {
        index = kStageCurrentProgram;
        return end();
      }
      Wait(100);
    }
  }

  if (on(SetupId(kSetupCombiSw))) {
    if (index == 0 || (index >= kStageFirstCombi && index < kStageFirstCombi + 7)) {
      const int32_t first = index ? index - kStageFirstCombi : 0;
      index = 0;
      for (int32_t b = first; b <= 6; ++b) {
        if (!on(SetupCombiBankId(b)) || !want(static_cast<ImageSlice>(kSliceCombinationBank + b))) continue;
        Progress(kCombiBankTitles[b] + t, 1000, 1000, 0, 200, 200, kCombiBankTitles[b]);
        if (!request(link_->RequestCombinations(b, -1))) {
          index = kStageFirstCombi + b;
          return end();
        }
        Wait(100);
      }
      FindFirstSoundOfEachCategory(firstCombis_.data(), &combinations_, 0);
    }
    if ((index == kStageCurrentCombi || index == 0) && (index = 0, want(kSliceCurrentCombination))) {
      Progress(t, 1000, 1000, 0, 100, 100, "CURRENT COMBINATION");
      if (!request(link_->RequestCurrentCombination())) {
        index = kStageCurrentCombi;
        return end();
      }
      Wait(100);
    }
  }

  if (on(SetupId(kSetupMultiSw))) {
    if ((index == kStageSeq || index == 0) && (index = 0, want(kSliceMultiBank))) {
      Progress("SEQ " + t, 1000, 1000, 0, 100, 100, "SEQ");
      const KeptSongs kept = KeepSongs(-1);
      ClearSongs(-1);
      if (!request(link_->RequestMultiAndSong(-1))) {
        RestoreSongs(kept);
        index = kStageSeq;
        return end();
      }
      SongsReceived();
      Wait(100);
    }
    if ((index == kStageCurrentSong || index == 0) && (index = 0, want(kSliceCurrentMulti))) {
      Progress(t, 1000, 1000, 0, 10, 10, "CURRENT SONG");
      if (!request(link_->RequestCurrentMulti())) {
        index = kStageCurrentSong;
        return end();
      }
      Wait(100);
    }
  }

  if (on(SetupId(kSetupFavoriteSw)) && (index == kStageFavorites || index == 0) && (index = 0, want(kSliceFavorites))) {
    Progress("FAVORITE " + t, 1000, 1000, 0, 10, 10, "FAVORITE");
    if (!request(link_->RequestFavorites(-1))) {
      index = kStageFavorites;
      return end();
    }
    Wait(100);
  }

  if (on(SetupId(kSetupDrumkitSw)) && (index == 0 || index == kStageDrumKits) && (index = 0, want(kSliceDrumKits))) {
    Progress(kDrumKitTitle + t, 1000, 1000, 0, 200, 200, kDrumKitTitle);
    if (!request(link_->RequestDrumKits(0, -1))) {
      index = kStageDrumKits;
      return end();
    }
    Wait(100);
  }

  if (on(SetupId(kSetupArpPatSw)) && index <= kStageArpPatterns && (index = 0, want(kSliceArpPatterns))) {
    Progress("USER ARPEGGIO " + t, 1000, 1000, 0, 10, 10, "USER ARPEGGIO");
    if (!request(link_->RequestArpPatterns(-1)))
      index = kStageArpPatterns;
    else
      Wait(100);
  }
  return end();
}

// ---- transmit ----

void CRemoteSynthImpl::CopyCurrentMultiIntoSong() {
  const int32_t offset = img::MultiRecordOffset(SongNumber());
  if (offset < 0) return;
  uint8_t* record = image_.get() + offset;
  CopyMulti(record, image_.get() + img::kCurrentMultiOffset);
  sections_.multi->SetCurrentTrack(record[img::kMultiCurrentTrackByte] & 0x0F);
}

LinkStatus CRemoteSynthImpl::TransmitStages(uint8_t* image, const char* text, bool store, TransmitPlan* plan) {
  const bool all = SetupOn(SetupId(kSetupAllSw));
  if (all && !plan) return TransmitAllStages(image, text, store, false);
  // Without a plan: what the editor has of the slices the setup selects.
  TransmitPlan own;
  if (!plan) {
    own = HeldPlan(TransmitScope(false), image);
    plan = &own;
  }
  const std::string t = text ? text : "";
  HoldImage hold(*this);  // the sender thread reads the image
  busy_.fetch_add(1, std::memory_order_acq_rel);
  const bool opened = link_->Open();
  link_->RequestMode();
  Wait(10);
  const uint8_t* records = image + img::kCurrentSoundRecordsOffset;
  const int32_t programBank = records[0], programNumber = records[1];
  const int32_t combiBank = records[8], combiNumber = records[9];
  image[img::kGlobalOffset + kModeDataByteIntoGlobal] = link_->GetModeData()[3];
  if (image == image_.get()) TouchRecords(img::kGlobalOffset + kModeDataByteIntoGlobal, 1);
  bool failed = false, programFailed = false;
  LinkStatus s = linkstatus::kDone;
  // The plan names the slices and records (what a project holds goes out whatever a sync would
  // exchange), and keeps the stage that failed.
  const auto wanted = [&](ImageSlice slice) { return plan->Sends(slice); };
  const auto whole = [&](ImageSlice slice) { return plan->slices[static_cast<size_t>(slice)] == SliceSend::kWhole; };
  int32_t stage = 0;
  const auto step = [&](LinkStatus status) {
    s = status;
    failed = failed || Failed(s);
    if (Failed(s) && plan->failedStage < 0) plan->failedStage = stage;
    return !Failed(s);
  };
  // What the instrument took of the image is its own.
  const auto taken = [&](int32_t offset, int32_t size) {
    if (image == image_.get()) MarkRecords(offset, size, {OriginEventKind::kTaken});
  };
  const auto takenRecord = [&](ImageRecord r) {
    const SliceRange range = RangeOf(r);
    taken(range.offset, range.size);
  };
  // A slice the plan sends record by record: each of its records the plan names, in turn.
  const auto eachRecord = [&](ImageSlice slice, const char* name) {
    return step(SendPlannedRecords(*plan, slice, image, store, t, name, takenRecord));
  };
  const auto cubasePause = [] { linkpause::Sleep(IsCubaseHost() ? 1500 : 100); };

  do {
    if (wanted(kSliceGlobal)) {
      stage = kPlanGlobal;
      Progress(t, 1000, 50, 0, 50, 0, "GLOBAL");
      const bool global = step(TransmitGlobalData(image + img::kGlobalOffset));
      if (global) taken(img::kGlobalOffset, img::kGlobalSize);
      Wait(1000);
      if (!global) break;
    }
    {
      link_->SendModeChange(2);
      bool ok = true;
      for (int32_t b = 0; b <= 9 && ok; ++b) {
        const auto slice = static_cast<ImageSlice>(kSliceProgramBank + b);
        if (!wanted(slice)) continue;
        stage = kPlanProgramBank + b;
        if (whole(slice)) {
          Progress(kProgramBankTitles[b] + t, 1000, 1000, 0, 200, 200, kProgramBankTitles[b]);
          ok = step(link_->TransmitPrograms(b, -1, image + img::ProgramOffset(b, 0), img::kProgramBankSize, store));
          if (ok) taken(img::ProgramOffset(b, 0), img::kProgramBankSize);
        } else {
          ok = eachRecord(slice, kProgramBankTitles[b]);
        }
        if (ok) Wait(100);
      }
      if (!ok) break;
    }
    {
      link_->SendModeChange(0);
      bool ok = true;
      for (int32_t b = 0; b <= 6 && ok; ++b) {
        const auto slice = static_cast<ImageSlice>(kSliceCombinationBank + b);
        if (!wanted(slice)) continue;
        stage = kPlanCombinationBank + b;
        if (whole(slice)) {
          Progress(kCombiBankTitles[b] + t, 1000, 1000, 0, 200, 200, kCombiBankTitles[b]);
          ok = step(link_->TransmitCombinations(b, -1, image + img::CombinationOffset(b, 0), img::kCombinationBankSize,
                                                store));
          if (ok) taken(img::CombinationOffset(b, 0), img::kCombinationBankSize);
        } else {
          ok = eachRecord(slice, kCombiBankTitles[b]);
        }
        if (ok) Wait(100);
      }
      if (!ok) break;
    }
    const int32_t p = GetLinkMode();
    if (wanted(kSliceMultiBank)) {
      stage = kPlanMulti;
      // The current multi goes into its song's record, unless the editor never had it.
      const bool currentMulti = image == image_.get() && IsHeld(OriginOf(RecordOf(kSliceCurrentMulti, 0)));
      if (currentMulti) CopyCurrentMultiIntoSong();
      link_->SendModeChange(4);
      linkpause::Sleep(200);
      Progress("SEQ " + t, 1000, 100, 670, 100, 100, "SONG");
      // Songs are the instrument's once it has stored them.
      std::vector<ImageRecord> songs;
      bool sent;
      if (whole(kSliceMultiBank)) {
        sent = step(link_->TransmitMultiAndSong(
            -1, image + img::kMultiBankOffset, img::kMultiRecordCount * img::kMultiRecordSize, song_.data(),
            static_cast<uint32_t>(song_.size()), templates::SongHeader(), templates::kSongHeaderSize, false));
      } else {
        sent = step(SendPlannedRecords(*plan, kSliceMultiBank, image, false, t, "SEQ ",
                                       [&](ImageRecord r) { songs.push_back(r); }));
      }
      linkpause::Sleep(100);
      if (sent) {
        link_->SendProgramChange(0, image[img::CurrentSoundRecordOffset(2) + 1]);
        linkpause::Sleep(100);
        if (step(link_->StoreMultis())) {
          if (whole(kSliceMultiBank)) taken(img::kMultiBankOffset, img::kMultiRecordCount * img::kMultiRecordSize);
          for (ImageRecord r : songs) takenRecord(r);
          if (currentMulti) taken(img::kCurrentMultiOffset, img::kMultiSize);
        }
        cubasePause();
      }
      link_->SendModeChange(p);
      linkpause::Sleep(p == 4 ? 1000 : 200);
    }
    if (failed) break;
    if (wanted(kSliceCurrentProgram)) {
      stage = kPlanCurrentProgram;
      link_->SendModeChange(2);
      linkpause::Sleep(p == 4 ? 1500 : 1000);
      link_->SendProgramChange(ProgramBankId(programBank), programNumber);
      Progress(t, 100, 100, 0, 10, 10, "CURRENT PROGRAM");
      Wait(200);
      programFailed = !step(link_->TransmitCurrentProgram(image + img::kCurrentProgramOffset, img::kProgramSize));
      if (!programFailed) taken(img::kCurrentProgramOffset, img::kProgramSize);
      linkpause::Sleep(100);
    }
    if (!programFailed && wanted(kSliceCurrentCombination)) {
      stage = kPlanCurrentCombination;
      link_->SendModeChange(0);
      linkpause::Sleep(GetLinkMode() == 4 ? 1500 : 200);
      link_->SendProgramChange(combiBank, combiNumber);
      Progress(t, 1000, 10, 660, 10, 10, "CURRENT COMBINATION");
      Wait(300);
      if (step(link_->TransmitCurrentCombination(image + img::kCurrentCombinationOffset, img::kCombinationSize)))
        taken(img::kCurrentCombinationOffset, img::kCombinationSize);
      linkpause::Sleep(100);
    }
    if (failed) break;
    if (wanted(kSliceFavorites)) {
      stage = kPlanFavorites;
      bool ok;
      if (whole(kSliceFavorites)) {
        Progress("FAVORITES " + t, 1000, 1000, 0, 200, 200, "FAVORITES");
        ok = step(link_->TransmitFavorites(-1, image + img::kFavoritesOffset, img::kFavoriteCount * img::kFavoriteSize,
                                           store));
        if (ok) taken(img::kFavoritesOffset, img::kFavoriteCount * img::kFavoriteSize);
      } else {
        ok = eachRecord(kSliceFavorites, "FAVORITES ");
      }
      Wait(100);
      if (!ok) break;
    }
    if (wanted(kSliceDrumKits)) {
      stage = kPlanDrumKits;
      bool ok;
      if (whole(kSliceDrumKits)) {
        Progress(kDrumKitTitle + t, 1000, 1000, 0, 200, 200, kDrumKitTitle);
        ok = step(link_->TransmitDrumKits(0, -1, image + img::kDrumKitsOffset,
                                          img::kUserDrumKitCount * img::kDrumKitSize, store));
        if (ok) taken(img::kDrumKitsOffset, img::kUserDrumKitCount * img::kDrumKitSize);
      } else {
        ok = eachRecord(kSliceDrumKits, kDrumKitTitle);
      }
      if (!ok) break;
      Wait(100);
    }
    if (wanted(kSliceArpPatterns)) {
      stage = kPlanArpPatterns;
      if (whole(kSliceArpPatterns)) {
        Progress("USER ARPEGGIO " + t, 1000, 1000, 0, 200, 200, "USER ARPEGGIO");
        if (step(link_->TransmitArpPatterns(-1, image + img::kArpPatternsOffset,
                                            img::kArpPatternCount * img::kArpPatternSize, store)))
          taken(img::kArpPatternsOffset, img::kArpPatternCount * img::kArpPatternSize);
      } else {
        eachRecord(kSliceArpPatterns, "USER ARPEGGIO ");
      }
      Wait(100);
    }
  } while (false);

  linkpause::Sleep(200);
  link_->SendModeChange(image_[img::kModeByteOffset]);
  linkpause::Sleep(300);
  busy_.fetch_sub(1, std::memory_order_acq_rel);
  if (opened) link_->Close();
  return s;
}

LinkStatus CRemoteSynthImpl::TransmitAllStages(uint8_t* image, const char* text, bool store, bool skipSongs,
                                               TransmitPlan* plan) {
  // Without a plan: what the editor has, of every slice.
  TransmitPlan own;
  if (!plan) {
    SliceSet scope = TransmitScope(true);
    scope[kSliceMultiBank] = !skipSongs;
    own = HeldPlan(scope, image);
    plan = &own;
  }
  const std::string t = text ? text : "";
  HoldImage hold(*this);
  busy_.fetch_add(1, std::memory_order_acq_rel);
  const bool opened = link_->Open();
  link_->RequestMode();
  Wait(10);
  const uint8_t* records = image + img::kCurrentSoundRecordsOffset;
  const int32_t programBank = records[0], programNumber = records[1];
  const int32_t combiBank = records[8], combiNumber = records[9];
  image[img::kGlobalOffset + kModeDataByteIntoGlobal] = link_->GetModeData()[3];
  if (image == image_.get()) TouchRecords(img::kGlobalOffset + kModeDataByteIntoGlobal, 1);
  LinkStatus s = linkstatus::kDone;
  const auto ok = [&](LinkStatus status) {
    s = status;
    return !Failed(s);
  };
  const auto wanted = [&](ImageSlice slice) { return plan->Sends(slice); };
  const auto whole = [&](ImageSlice slice) { return plan->slices[static_cast<size_t>(slice)] == SliceSend::kWhole; };
  // What the instrument took of the image is its own.
  const auto taken = [&](ImageSlice slice) {
    const SliceRange r = RangeOf(slice);
    if (image == image_.get()) MarkRecords(r.offset, r.size, {OriginEventKind::kTaken});
  };
  const auto takenRecord = [&](ImageRecord record) {
    const SliceRange r = RangeOf(record);
    if (image == image_.get()) MarkRecords(r.offset, r.size, {OriginEventKind::kTaken});
  };
  // A slice as the plan says: whole (with progress under name + text, and label) or record by
  // record.
  const auto send = [&](ImageSlice slice, const char* name, const char* label, uint32_t progress) {
    if (!whole(slice)) return ok(SendPlannedRecords(*plan, slice, image, store, t, name, takenRecord));
    Progress(name + t, 1000, 1000, 0, progress, progress, label);
    if (!ok(SendWhole(slice, image, store))) return false;
    taken(slice);
    return true;
  };

  do {
    if (wanted(kSliceGlobal)) {
      Progress(t, 1000, 1000, 0, 50, 50, "GLOBAL");
      if (!ok(TransmitGlobalData(image + img::kGlobalOffset))) break;
      taken(kSliceGlobal);
      Wait(100);
    }
    link_->SendModeChange(2);
    Wait(100);
    bool sent = true;
    for (int32_t b = 0; b <= 9 && sent; ++b) {
      const auto slice = static_cast<ImageSlice>(kSliceProgramBank + b);
      if (!wanted(slice)) continue;
      sent = send(slice, kProgramBankTitles[b], kProgramBankTitles[b], 200);
      if (sent) Wait(100);
    }
    if (!sent) break;
    link_->SendModeChange(0);
    Wait(100);
    for (int32_t b = 0; b <= 6 && sent; ++b) {
      const auto slice = static_cast<ImageSlice>(kSliceCombinationBank + b);
      if (!wanted(slice)) continue;
      sent = send(slice, kCombiBankTitles[b], kCombiBankTitles[b], 400);
      if (sent) Wait(100);
    }
    if (!sent) break;
    const int32_t p = GetLinkMode();
    LinkStatus songStatus = linkstatus::kDone;
    if (wanted(kSliceMultiBank)) {
      // The current multi goes into its song's record, unless the editor never had it.
      const bool currentMulti = image == image_.get() && IsHeld(OriginOf(RecordOf(kSliceCurrentMulti, 0)));
      if (currentMulti) CopyCurrentMultiIntoSong();
      link_->SendModeChange(4);
      Progress("SEQ " + t, 1000, 1000, 0, 100, 100, "SEQ");
      linkpause::Sleep(600);
      // Songs are the instrument's once it has stored them.
      std::vector<ImageRecord> songs;
      songStatus = whole(kSliceMultiBank)
                       ? SendWhole(kSliceMultiBank, image, false)
                       : SendPlannedRecords(*plan, kSliceMultiBank, image, false, t, "SEQ ",
                                            [&](ImageRecord r) { songs.push_back(r); });
      if (!Failed(songStatus)) {
        linkpause::Sleep(100);
        link_->SendProgramChange(0, image[img::CurrentSoundRecordOffset(2) + 1]);
        linkpause::Sleep(100);
        songStatus = link_->StoreMultis();
        if (!Failed(songStatus)) {
          if (whole(kSliceMultiBank)) taken(kSliceMultiBank);
          for (ImageRecord r : songs) takenRecord(r);
          if (currentMulti) taken(kSliceCurrentMulti);
        }
        linkpause::Sleep(IsCubaseHost() ? 1500 : 100);
      }
      link_->SendModeChange(p);
      linkpause::Sleep(p == 4 ? 1000 : 200);
    }
    if (wanted(kSliceCurrentProgram)) {
      link_->SendModeChange(2);
      linkpause::Sleep(p == 4 ? 1500 : 1000);
      link_->SendProgramChange(ProgramBankId(programBank), programNumber);
      Progress(t, 100, 100, 0, 10, 10, "CURRENT PROGRAM");
      Wait(200);
      const bool program = ok(link_->TransmitCurrentProgram(image + img::kCurrentProgramOffset, img::kProgramSize));
      linkpause::Sleep(100);
      if (!program) break;
      taken(kSliceCurrentProgram);
    }
    if (wanted(kSliceCurrentCombination)) {
      link_->SendModeChange(0);
      linkpause::Sleep(200);
      link_->SendProgramChange(combiBank, combiNumber);
      Progress(t, 1000, 1000, 0, 10, 10, "CURRENT COMBINATION");
      Wait(300);
      if (!ok(link_->TransmitCurrentCombination(image + img::kCurrentCombinationOffset, img::kCombinationSize))) break;
      taken(kSliceCurrentCombination);
      linkpause::Sleep(100);
    }
    // A failed song transmission is the list's result; nothing after it goes out.
    if (Failed(songStatus)) {
      s = songStatus;
      break;
    }
    if (wanted(kSliceFavorites)) {
      if (!send(kSliceFavorites, "FAVORITES ", "FAVORITES", 200)) break;
      Wait(100);
    }
    if (wanted(kSliceDrumKits)) {
      if (!send(kSliceDrumKits, kDrumKitTitle, kDrumKitTitle, 200)) break;
      Wait(100);
    }
    if (wanted(kSliceArpPatterns) && send(kSliceArpPatterns, "USER ARPEGGIO ", "USER ARPEGGIO", 200)) Wait(100);
  } while (false);

  linkpause::Sleep(200);
  link_->SendModeChange(image_[img::kModeByteOffset]);
  linkpause::Sleep(300);
  busy_.fetch_sub(1, std::memory_order_acq_rel);
  if (opened) link_->Close();
  return s;
}

// The instrument listens on the MIDI channel of the global data it takes: the link moves there
// with the transmission, or finds where the instrument listens when the answer did not come, and
// the channel lists mark the channel the link is on.
LinkStatus CRemoteSynthImpl::TransmitGlobalData(const uint8_t* global) {
  const LinkStatus s = link_->TransmitGlobal(global, img::kGlobalSize);
  SetConverterGlobalChannel(link_->GetGlobalChannel());
  return s;
}

// ---- after a data sync ----

SoundRef CRemoteSynthImpl::RebuildCategoryLists(CCategoryListHolder& holder, IBankList* list, int32_t kind) {
  if (holder.GetCount() == 0) holder.Build(kCategoryCount, list, kind);
  for (int32_t i = 0; i < holder.GetCount() && i <= 11; ++i)
    if (CCategoryListImpl* category = holder.GetList(i)) category->Build(list, i, kind);
  CCategoryListImpl* first = holder.GetList(0);
  if (!first) return SoundRef{0, 0};
  uint8_t ref[2];
  first->GetSoundRef(ref, 0);
  return SoundRef{ref[0], ref[1]};
}

void CRemoteSynthImpl::RefreshAfterDataSync(ProgramRecord programRecord) {
  sections_.progPlay->ResetLocalValues();
  sections_.combiPlay->ClearTimbreFlags();
  sections_.multi->ClearTrackFlags();
  sections_.global->OnDataReplaced(nullptr);
  sections_.drumKit->PostSectionChanged();
  sections_.arpPattern->SyncFromGlobal();
  for (CSectionSlot* slot : {static_cast<CSectionSlot*>(sections_.progPlay.get()),
                             static_cast<CSectionSlot*>(sections_.progEdit.get()),
                             static_cast<CSectionSlot*>(sections_.combiPlay.get()),
                             static_cast<CSectionSlot*>(sections_.favorite.get()),
                             static_cast<CSectionSlot*>(sections_.multi.get())})
    slot->OnDataReplaced(nullptr);
  FindFirstSoundOfEachCategory(firstPrograms_.data(), &programs_, 2);
  FindFirstSoundOfEachCategory(firstCombis_.data(), &combinations_, 0);
  const SoundRef first = RebuildCategoryLists(programCategories_, &programs_, 2);
  RebuildCategoryLists(combiCategories_, &combinations_, 0);
  uint8_t* record = image_.get() + img::CurrentSoundRecordOffset(0);
  if (programRecord == ProgramRecord::kAsPlayed) {
    // The instrument was told nothing: its current program stays the one the record names.
  } else if (first.bank <= 20 && first.number != 0xFF) {
    record[0] = first.bank;
    record[1] = first.number;
  } else {
    record[0] = 6;  // UA-000
    record[1] = 0;
  }
  Post(kNotifyDataReceived, 0x2FFFF);
  Post(kNotifyDataReceived, 0xFFFF);
  Post(kNotifyDataReceived, 0x4FFFF);
  Post(kNotifyDataReceived, 0x800FF);
  Post(kNotifyMode, image_[img::kModeByteOffset]);
  ResetBankSelects(image_[img::kModeByteOffset]);
  PublishState();
  const SoundRef current = GetCurrentBankIndex();
  Post(kNotifyCurrentSound, current.bank << 8 | current.number);
  link_->ResetBankState();
}

// ---- expansion banks ----

void CRemoteSynthImpl::RefreshSampleParams(bool all) {
  const int32_t always[][2] = {{0x302, 0x308}, {0x30E, 0x314}, {0x1302, 0x1308}, {0x130E, 0x1314}};
  const int32_t ifAll[][2] = {{0x301, 0x307}, {0x30D, 0x313}, {0x1301, 0x1307}, {0x130D, 0x1313}};
  if (all)
    for (const auto& pair : ifAll)
      for (int32_t id : pair) sections_.progEdit->AnnounceParam(id);
  for (const auto& pair : always)
    for (int32_t id : pair) sections_.progEdit->AnnounceParam(id);
  for (int32_t k = 0; k < 128; ++k) {
    if (all)
      for (int32_t p : {14, 29, 44, 59}) sections_.drumKit->AnnounceParam(256 * k + p);
    for (int32_t p : {15, 30, 45, 60}) sections_.drumKit->AnnounceParam(256 * k + p);
  }
}

// The new lists arrive beside the old ones, which the pages keep showing; they replace them only
// once every request has succeeded. A failed or cancelled check leaves the old lists as they were.
LinkStatus CRemoteSynthImpl::ExPcmCheck() {
  // Nothing is asked without a link; a check asked for from the progress loop of one that runs
  // is that one.
  if (!link_ || incomingExBanks_) return linkstatus::kDone;
  CNextDumpRecord* record = link_->GetNextDumpRecord();
  if (!record) return linkstatus::kDone;
  std::vector<std::pair<int32_t, int32_t>> oldCounts[2];
  {
    std::lock_guard<std::mutex> lock(exBankLock_);
    for (int i = 0; i < 2; ++i) oldCounts[i].swap(exBankCounts_[i]);
  }
  incomingExBanks_ = std::make_unique<CExBankSampleNameLists>();
  record->kind = 0;
  record->size = 0;
  const bool opened = link_->Open();
  Wait(200);
  LinkStatus s = linkstatus::kDone;
  do {
    Progress("PCM Option Info..", 1000, 1000, 0, 50, 50, "PCM Option Info");
    s = link_->RequestExBankInfo();
    ApplyReceived();
    // Without expansion banks nothing is announced, and nothing more is asked.
    if (Failed(s) || record->kind.load() != 20) break;
    Wait(100);
    Progress("PCM Bank List..", 1000, 1000, 0, 50, 50, "Bank List");
    const uint32_t size = static_cast<uint32_t>(record->size.load());
    bool failed = false;
    for (int32_t l = 0; l <= 1 && !failed; ++l) {
      s = link_->RequestExBankList(l == 0 ? 1 : 0, size);
      ApplyReceived();
      failed = Failed(s);
      if (!failed) linkpause::Sleep(100);
    }
    if (failed) break;
    record->kind = kSampleListKind;
    Wait(100);
    for (const CExBankSampleNameLists::Kind kind : {CExBankSampleNameLists::kMultisamples, CExBankSampleNameLists::kDrumSamples}) {
      const ExBankList& list = incomingExBanks_->List(kind);
      for (size_t j = 0; j < list.size() && !failed; ++j) {
        const CExBank* bank = list[j].get();
        if (!bank) continue;
        const int32_t announced = bank->AnnouncedCount();
        if (announced == static_cast<int32_t>(bank->SampleCount()) || announced <= 0) continue;
        std::string title = "Synchronize " + bank->ShortName();
        if (j >= 2) title += j % 2 == 0 ? "M" : "S";
        title += kind == CExBankSampleNameLists::kMultisamples ? " Multisample " : " Drumsample ";
        title += " Names..";
        Progress(title, 990, 990, 0, 50, 50, "Sample Name List");
        record->size = 32 * announced;
        s = link_->RequestExBankSampleList(kind == CExBankSampleNameLists::kMultisamples ? 1 : 0, bank->Id(),
                                           static_cast<uint32_t>(32 * announced));
        ApplyReceived();
        failed = Failed(s);
        if (failed) break;
        linkpause::Sleep(200);
        Wait(100);
      }
      if (failed) break;
      Wait(100);
    }
  } while (false);
  record->kind = 0;
  record->size = 0;
  if (opened) link_->Close();
  // Replies still queued belong to this check.
  ApplyReceived();
  if (Failed(s)) {
    std::lock_guard<std::mutex> lock(exBankLock_);
    for (int i = 0; i < 2; ++i) exBankCounts_[i].swap(oldCounts[i]);
  } else {
    exBanks_ = std::move(*incomingExBanks_);
  }
  incomingExBanks_.reset();
  if (!Failed(s)) RefreshSampleParams(true);
  return s;
}

}  // namespace Q52730
