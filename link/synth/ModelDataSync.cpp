// The data-sync list that receives whole blocks from the synthesizer into the image (the transmit
// lists are TransmitLists.cpp), the refresh after a data sync, and the expansion check. Main
// thread, inside a link operation.
#include <cstring>
#include <string>

#include "link/LinkPause.h"
#include "link/synth/ImageTemplates.h"
#include "link/synth/RemoteSynthImpl.h"
#include "model/ProcessGlobals.h"

namespace Q52730 {
namespace img = image;

namespace {

// SyncStages asks the synthesizer for one block after another, applies each reply to the image
// before going on, and leaves a stage number from which a later call can resume.
// RefreshAfterDataSync then brings the sections, category lists, current program and listeners
// into line with the new image. ExPcmCheck is a separate exchange: it gathers expansion bank and
// sample name lists in a holder of their own, swaps them in on success and announces the
// parameters that show them. All of them pace their requests through Wait, which also applies what
// has been received.
const char* const kProgramBankTitles[10] = {"PROGRAM A ",  "PROGRAM B ",  "PROGRAM C ",  "PROGRAM D ",
                                            "PROGRAM E ",  "PROGRAM F ",  "PROGRAM UA ", "PROGRAM UB ",
                                            "PROGRAM UC ", "PROGRAM UD "};
const char* const kCombiBankTitles[7] = {"COMBI A ",  "COMBI B ",  "COMBI C ", "COMBI UA ",
                                         "COMBI UB ", "COMBI UC ", "COMBI UD "};
constexpr const char kDrumKitTitle[] = "DRUMKIT ALL ";
// Resume points of SyncStages: 0 to 9 are the program banks themselves, 11 to 17 the seven
// combination banks, and each other stage has one number. 0 also means that nothing is left to
// resume.
constexpr int32_t kStageCurrentProgram = 10, kStageFirstCombi = 11, kStageCurrentCombi = 18;
constexpr int32_t kStageSeq = 19, kStageCurrentSong = 20, kStageFavorites = 21, kStageDrumKits = 22;
constexpr int32_t kStageArpPatterns = 23;
constexpr int32_t kSampleListKind = 21;

bool Failed(LinkStatus s) { return linkstatus::IsFailure(s); }

}  // namespace

void CRemoteSynthImpl::Progress(const std::string& title, uint32_t r, uint32_t s, uint32_t o, uint32_t t,
                                uint32_t d, const char* text) {
  link_->SetProgressStage(title.c_str(), r, s, o);
  link_->UpdateProgress(t, d, text);
}

// Received data is applied even when the scaled pause is zero and no waiting is done.
void CRemoteSynthImpl::Wait(uint32_t ms) {
  if (const uint32_t scaled = linkpause::Scaled(ms)) link_->WaitWithProgress(scaled);
  ApplyReceived();
}

// ---- receive ----

LinkStatus CRemoteSynthImpl::SyncStages(const char* text, int32_t& index, bool selective, const SliceSet* only) {
  // index goes in as the stage to start from and comes out as the stage that failed, or 0 when all
  // went through. With index 13, for example, the program stages and the first two combination
  // banks are passed over. selective limits the stages to the setup switches, and only, when
  // given, to the slices it marks; both must agree.
  const std::string t = text ? text : "";
  selective = selective && !SetupOn(SetupId(kSetupAllSw));
  const auto on = [&](int32_t id) { return !selective || SetupOn(id); };
  const auto want = [&](ImageSlice slice) { return !only || (*only)[static_cast<size_t>(slice)]; };
  const bool opened = link_->Open();
  LinkStatus s = linkstatus::kDone;
  // The category lists are rebuilt once, after the last bank.
  DeferSoundLists();
  // Each way out goes through here, so the deferred category lists are resumed and the link is
  // closed just when this call opened it. s is captured by reference: the status returned is that
  // of the last request.
  const auto end = [&] {
    ApplyReceived();
    ResumeSoundLists();
    if (opened) link_->Close();
    return s;
  };
  // Every request's data is in the image before the next step reads it; a cancelled connect
  // ends at the next request, keeping what came.
  const auto request = [&](LinkStatus status) {
    // A cancel outranks the request's own status, even one that succeeded.
    s = ConnectCancelled() ? linkstatus::kCancelled : status;
    ApplyReceived();
    return !Failed(s);
  };
  Wait(200);

  // The global data is requested on each call, whatever the switches, the slices or the resume
  // point. If it fails, index becomes 0 and the next call starts with the first program bank.
  Progress(t, 1000, 1000, 0, 50, 50, "GLOBAL");
  if (!request(link_->RequestGlobal())) {
    index = 0;
    return end();
  }
  Wait(100);

  if (on(SetupId(kSetupProgSw))) {
    if (index <= 9) {
      const int32_t first = index;
      // Back to 0 before the loop: the later stages run only on 0 or on their own number, so a
      // resume at bank 3 reads banks 3 to 9 and then carries on with the rest.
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
      // Reached only when the bank loop has run to its end, so a resume at the current program
      // need not repeat it.
      FindFirstSoundOfEachCategory(firstPrograms_.data(), &programs_, 2);
    }
    // The comma expression clears index before the slice is tested. A resumed stage whose slice is
    // not wanted is then skipped without holding back the stages after it. The later stages use
    // the same form.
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
          // Bank 2 failing gives 11 + 2 = 13, which the next call turns back into bank 2.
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
      // The songs are set aside before they are cleared for the reply, and put back if the request
      // fails or is cancelled. The order matters: kept after the clearing, there would be nothing
      // to restore.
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

  // As the last stage it accepts any resume point up to its own, and a failure needs no early
  // return because end() follows anyway.
  if (on(SetupId(kSetupArpPatSw)) && index <= kStageArpPatterns && (index = 0, want(kSliceArpPatterns))) {
    Progress("USER ARPEGGIO " + t, 1000, 1000, 0, 10, 10, "USER ARPEGGIO");
    if (!request(link_->RequestArpPatterns(-1)))
      index = kStageArpPatterns;
    else
      Wait(100);
  }
  return end();
}

// ---- after a data sync ----

SoundRef CRemoteSynthImpl::RebuildCategoryLists(CCategoryListHolder& holder, IBankList* list, int32_t kind) {
  // The holder is built only while it is empty; after that its lists are refilled in place, the
  // first twelve at most. The result is the first sound of category 0, or {0, 0} when there is no
  // such list.
  if (holder.GetCount() == 0) holder.Build(kCategoryCount, list, kind);
  for (int32_t i = 0; i < holder.GetCount() && i <= 11; ++i)
    if (CCategoryListImpl* category = holder.GetList(i)) category->Build(list, i, kind);
  CCategoryListImpl* first = holder.GetList(0);
  if (!first) return SoundRef{0, 0};
  uint8_t ref[2];
  first->GetSoundRef(ref, 0);
  return SoundRef{ref[0], ref[1]};
}

// Does the follow-ups of a replaced image and, beyond them, clears local play state, rebuilds the
// category lists and, unless programRecord is kAsPlayed, chooses a current program. The
// combination's record is left alone.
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
  // Bank and number share one value, the bank in the higher byte: bank 6, number 5 is posted as
  // 0x605.
  Post(kNotifyCurrentSound, current.bank << 8 | current.number);
  link_->ResetBankState();
}

// ---- expansion banks ----

void CRemoteSynthImpl::RefreshSampleParams(bool all) {
  // Each id in ifAll is one below its partner in always. The drum kit loop pairs its offsets
  // likewise, 14 with 15 and so on, at 256 ids per step of k: k = 2 and p = 15 give 527. With all
  // set, 1040 ids are announced, otherwise 520.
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
    // Swapping with empty lists leaves the counts empty for the new check and keeps the old ones
    // at hand for a failure.
    for (int i = 0; i < 2; ++i) oldCounts[i].swap(exBankCounts_[i]);
  }
  // While this holder exists a check counts as running, and a nested call returns at once. It must
  // therefore be released on each path from here on, which is why the steps below leave by break
  // and not by return.
  incomingExBanks_ = std::make_unique<CExBankSampleNameLists>();
  // Cleared so that a kind left from earlier is not taken for the announcement tested after the
  // info request.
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
        // Skips a bank that announced no samples and one whose count of samples already matches
        // what it announced.
        if (announced == static_cast<int32_t>(bank->SampleCount()) || announced <= 0) continue;
        std::string title = "Synchronize " + bank->ShortName();
        // The first two entries get no letter; from there on even positions get M and odd ones S,
        // so entry 2 is M and entry 3 is S.
        if (j >= 2) title += j % 2 == 0 ? "M" : "S";
        title += kind == CExBankSampleNameLists::kMultisamples ? " Multisample " : " Drumsample ";
        title += " Names..";
        Progress(title, 990, 990, 0, 50, 50, "Sample Name List");
        // 32 bytes are counted for each announced sample, so 100 samples make 3200. The record
        // gets the size before the request goes out, and the request carries the same figure.
        record->size = 32 * announced;
        s = link_->RequestExBankSampleList(kind == CExBankSampleNameLists::kMultisamples ? 1 : 0, bank->Id(),
                                           static_cast<uint32_t>(32 * announced));
        ApplyReceived();
        failed = Failed(s);
        if (failed) break;
        linkpause::Sleep(200);
        Wait(100);
      }
      // The break above leaves only the loop over banks; this one ends the loop over kinds as
      // well.
      if (failed) break;
      Wait(100);
    }
  } while (false);
  record->kind = 0;
  record->size = 0;
  if (opened) link_->Close();
  // Replies still queued belong to this check.
  ApplyReceived();
  // Finding no expansion banks is no failure: the new, empty lists then replace the old ones.
  if (Failed(s)) {
    std::lock_guard<std::mutex> lock(exBankLock_);
    for (int i = 0; i < 2; ++i) exBankCounts_[i].swap(oldCounts[i]);
  } else {
    exBanks_ = std::move(*incomingExBanks_);
  }
  incomingExBanks_.reset();
  // Announced last, once the new lists are in place.
  if (!Failed(s)) RefreshSampleParams(true);
  return s;
}

}  // namespace Q52730
