// What a transmission of the image sends, record by record: the plans of the stage lists and the
// sends of the commands. The rule they keep: a record the editor never had (initial: not
// received, loaded, given by the host or edited) never goes to the instrument. A slice goes as
// one dump only when it holds no such record; otherwise its records go one by one. What a file
// being loaded holds is the file's, whatever the image held. Main thread.
#include <cstdio>
#include <string>
#include <vector>

#include "link/LinkPause.h"
#include "link/synth/ImageTemplates.h"
#include "link/synth/RemoteSynthImpl.h"
#include "model/ProcessGlobals.h"

namespace Q52730 {
namespace img = image;

namespace {

bool Failed(LinkStatus s) { return linkstatus::IsFailure(s); }

// Slices whose records the link also sends one at a time.
bool SendsRecords(ImageSlice slice) { return RecordCountOf(slice) > 1; }

// Both range tests rely on the order of the enum: program banks, then combination banks, then the
// multi bank, with nothing else between them.
bool IsProgramBank(ImageSlice slice) { return slice >= kSliceProgramBank && slice < kSliceCombinationBank; }
bool IsCombinationBank(ImageSlice slice) { return slice >= kSliceCombinationBank && slice < kSliceMultiBank; }

}  // namespace

// Marks each record in scope that goes, then picks for each slice between one dump and single
// records. With pendingOnly a record must be pending to go; otherwise being held is enough.
// Regions of a loaded file widen the scope to the slices they touch.
CRemoteSynthImpl::TransmitPlan CRemoteSynthImpl::BuildPlan(const SliceSet& scope, bool pendingOnly,
                                                           const uint8_t* image,
                                                           const std::vector<CImageRegion>* loaded) {
  // Origins describe the model's own image, so they are looked up there even when another image is
  // being sent.
  uint8_t* ours = image_.get();
  TransmitPlan plan;
  SliceSet slices = scope;
  std::vector<bool> file;
  if (loaded) {
    // One flag per record of the whole image, set where a loaded region touches it. Without loaded
    // regions the vector stays empty, which is why the lookup below tests loaded first.
    file.assign(static_cast<size_t>(kRecordCount), false);
    for (const CImageRegion& region : *loaded)
      ForEachRecordIn(region.offset, region.size, [&](ImageRecord record) {
        file[static_cast<size_t>(record.Number())] = true;
        slices[static_cast<size_t>(SliceOf(record))] = true;
      });
  }
  const auto goes = [&](RecordOrigin origin) {
    return pendingOnly ? IsPending(origin) : IsHeld(origin);
  };
  // The model's current multi goes out in its song's record (the stage list copies it there).
  const ImageRecord currentMulti = RecordOf(kSliceCurrentMulti, 0);
  // With -1 no record index matches, so no song is singled out.
  const int32_t song = image == ours && goes(origins_.Of(currentMulti, ours)) ? SongNumber() : -1;
  for (int32_t s = 0; s < kSliceCount; ++s) {
    if (!slices[static_cast<size_t>(s)]) continue;
    const auto slice = static_cast<ImageSlice>(s);
    bool any = false, initial = false;
    ForEachRecordOf(slice, [&](ImageRecord record) {
      const size_t n = static_cast<size_t>(record.Number());
      // A record from the file gets the origin it would have if loaded over an initial one, so
      // what the model held before does not count.
      RecordOrigin origin = loaded && file[n] ? NextOrigin(RecordOrigin::kInitial, LoadedEventOf(image, record, false))
                                              : origins_.Of(record, ours);
      // Counts as edited, so this song goes even if its own record in the bank was still initial.
      if (slice == kSliceMultiBank && IndexInSlice(record) == song) origin = RecordOrigin::kEdit;
      plan.records[n] = goes(origin);
      any = any || plan.records[n];
      // A held record that is not pending ends here without counting as unheld. It does not stop
      // the slice from going as one dump.
      if (IsHeld(origin)) return;
      initial = true;
      if (slice != kSliceCurrentMulti) ++plan.unheld;
    });
    // The current multi is no stage of its own.
    if (!any || slice == kSliceCurrentMulti) continue;
    // Take three records, two held and one initial: the held ones are marked, unheld grows by 1
    // and the slice goes as kRecords. With all three held it goes as kWhole, and under pendingOnly
    // one pending record is enough to send the other two along. A slice of a single record goes
    // whole.
    plan.slices[static_cast<size_t>(s)] = initial && SendsRecords(slice) ? SliceSend::kRecords : SliceSend::kWhole;
  }
  return plan;
}

CRemoteSynthImpl::TransmitPlan CRemoteSynthImpl::PendingPlan() {
  // Every slice is in scope, whatever the setup switches say; the pending test alone narrows the
  // plan.
  SliceSet every{};
  every.fill(true);
  return BuildPlan(every, true, image_.get(), nullptr);
}

CRemoteSynthImpl::TransmitPlan CRemoteSynthImpl::HeldPlan(const SliceSet& scope, const uint8_t* image,
                                                          const std::vector<CImageRegion>* loaded) {
  return BuildPlan(scope, false, image, loaded);
}

CRemoteSynthImpl::SliceSet CRemoteSynthImpl::TransmitScope(bool all) {
  // With all set, the setup switches are not consulted.
  const auto on = [&](SetupParamId id) { return all || SetupOn(SetupId(id)); };
  SliceSet scope{};
  scope[kSliceGlobal] = true;
  if (on(kSetupProgSw)) {
    // A bank needs both the program switch and its own. With the program switch off, the current
    // program stays out as well.
    for (int32_t b = 0; b < img::kUserProgramBankCount; ++b)
      scope[static_cast<size_t>(kSliceProgramBank + b)] = all || SetupOn(SetupProgBankId(b));
    scope[kSliceCurrentProgram] = true;
  }
  if (on(kSetupCombiSw)) {
    for (int32_t b = 0; b < img::kCombinationBankCount; ++b)
      scope[static_cast<size_t>(kSliceCombinationBank + b)] = all || SetupOn(SetupCombiBankId(b));
    scope[kSliceCurrentCombination] = true;
  }
  scope[kSliceMultiBank] = on(kSetupMultiSw);
  scope[kSliceFavorites] = on(kSetupFavoriteSw);
  scope[kSliceDrumKits] = on(kSetupDrumkitSw);
  scope[kSliceArpPatterns] = on(kSetupArpPatSw);
  return scope;
}

// ---- sends ----

LinkStatus CRemoteSynthImpl::SendRecord(ImageSlice slice, int32_t n, uint8_t* image, bool store) {
  // Sends record n alone, from its own offset in the image.
  if (IsProgramBank(slice))
    return link_->TransmitPrograms(slice - kSliceProgramBank, n, image + img::ProgramOffset(slice - kSliceProgramBank, n),
                                   img::kProgramSize, store);
  if (IsCombinationBank(slice))
    return link_->TransmitCombinations(slice - kSliceCombinationBank, n,
                                       image + img::CombinationOffset(slice - kSliceCombinationBank, n),
                                       img::kCombinationSize, store);
  switch (slice) {
    case kSliceMultiBank:
      // The song data and header go along with each multi. The store argument is not used here:
      // the call passes false.
      return link_->TransmitMultiAndSong(n, image + img::MultiRecordOffset(n), img::kMultiRecordSize, song_.data(),
                                         static_cast<uint32_t>(song_.size()), templates::SongHeader(),
                                         templates::kSongHeaderSize, false);
    case kSliceDrumKits:
      // The first argument changes after kit 41: kit 41 goes with 0, kit 42 with 1. The kit number
      // itself is passed on unshifted.
      return link_->TransmitDrumKits(n > 41 ? 1 : 0, n, image + img::UserDrumKitOffset(n), img::kDrumKitSize, store);
    case kSliceArpPatterns:
      return link_->TransmitArpPatterns(n, image + img::ArpPatternOffset(n), img::kArpPatternSize, store);
    case kSliceFavorites:
      return link_->TransmitFavorites(n, image + img::FavoriteOffset(n), img::kFavoriteSize, store);
    // The remaining slices are sent in one piece, so n plays no part.
    default: return SendWhole(slice, image, store);
  }
}

LinkStatus CRemoteSynthImpl::SendWhole(ImageSlice slice, uint8_t* image, bool store) {
  // Offset and size come from the slice's range, and -1 stands where SendRecord passes a record
  // number.
  const SliceRange r = RangeOf(slice);
  uint8_t* data = image + r.offset;
  const auto size = static_cast<uint32_t>(r.size);
  if (IsProgramBank(slice)) return link_->TransmitPrograms(slice - kSliceProgramBank, -1, data, size, store);
  if (IsCombinationBank(slice)) return link_->TransmitCombinations(slice - kSliceCombinationBank, -1, data, size, store);
  switch (slice) {
    case kSliceMultiBank:
      return link_->TransmitMultiAndSong(-1, data, size, song_.data(), static_cast<uint32_t>(song_.size()),
                                         templates::SongHeader(), templates::kSongHeaderSize, false);
    case kSliceDrumKits: return link_->TransmitDrumKits(-1, -1, data, size, store);
    case kSliceArpPatterns: return link_->TransmitArpPatterns(-1, data, size, store);
    case kSliceFavorites: return link_->TransmitFavorites(-1, data, size, store);
    // The global and current slices have no store argument to pass on, so store is ignored for
    // them.
    case kSliceGlobal: return TransmitGlobalData(data);
    case kSliceCurrentProgram: return link_->TransmitCurrentProgram(data, size);
    case kSliceCurrentCombination: return link_->TransmitCurrentCombination(data, size);
    case kSliceCurrentMulti: return link_->TransmitCurrentMulti(data, size);
    default: return linkstatus::kError;
  }
}

LinkStatus CRemoteSynthImpl::SendPlannedRecords(const TransmitPlan& plan, ImageSlice slice, uint8_t* image,
                                                bool store, const std::string& text, const char* name,
                                                const std::function<void(ImageRecord)>& taken) {
  // The total is counted before sending so that progress has its range: with three planned
  // records, done is reported as 0, 1 and 2 of 3.
  uint32_t count = 0, done = 0;
  ForEachRecordOf(slice, [&](ImageRecord r) { count += plan.Sends(r); });
  LinkStatus s = linkstatus::kDone;
  std::vector<ImageRecord> sent;
  // Each record lands in its slot; a store (of the bank or the block) keeps them all, once. A
  // record sent with its own write would have the instrument write its edit buffer over it.
  ForEachRecordOf(slice, [&](ImageRecord r) {
    // The walk over the records goes on after a failure, so this test is what keeps later ones
    // from being sent and s from being overwritten.
    if (Failed(s) || !plan.Sends(r)) return;
    Progress(name + text, 1000, 1000, 0, count, done++, name);
    s = SendRecord(slice, IndexInSlice(r), image, false);
    if (!Failed(s)) sent.push_back(r);
  });
  // With a store, what it did not keep is the project's still.
  if (store && Failed(s)) return s;
  // With nothing sent there is nothing to store. A slice without a branch below keeps the status
  // of its last send.
  if (store && !sent.empty()) {
    linkpause::Sleep(100);
    if (IsProgramBank(slice))
      s = link_->StoreProgramBanks(slice - kSliceProgramBank);
    else if (IsCombinationBank(slice))
      s = link_->StoreCombinationBanks(slice - kSliceCombinationBank);
    else if (slice == kSliceDrumKits)
      s = link_->StoreDrumKits();
    else if (slice == kSliceArpPatterns)
      s = link_->StoreArpPatterns();
    else if (slice == kSliceFavorites)
      s = link_->StoreFavorites(true);
    if (Failed(s)) return s;
  }
  // Reached after a successful store, or without one. Without a store, the records sent before a
  // failure are still reported, since each arrived by itself.
  if (taken)
    for (ImageRecord r : sent) taken(r);
  return s;
}

// ---- the commands' sends ----

bool CRemoteSynthImpl::Holds(ImageRecord record, HeldTally& tally) {
  // The tally is shared by all sends of one command, so a refused record is counted here and
  // reported later by EndHeld.
  if (IsHeld(OriginOf(record))) return true;
  ++tally.unheld;
  return false;
}

LinkStatus CRemoteSynthImpl::SendHeld(ImageSlice slice, bool store, HeldTally& tally, const std::string& text,
                                      const char* name) {
  SliceSet scope{};
  scope[static_cast<size_t>(slice)] = true;
  // The plan covers this slice alone, so its unheld count can be added to the tally as it is.
  const TransmitPlan plan = HeldPlan(scope, image_.get());
  tally.unheld += plan.unheld;
  // Not a failure: the tally has the skipped records, and EndHeld decides what the command
  // reports.
  if (!plan.Sends(slice)) return linkstatus::kDone;
  // Counts one for the slice, not one per record, and before the outcome is known. EndHeld only
  // asks whether it is zero.
  ++tally.sent;
  HoldImage hold(*this);
  if (plan.slices[static_cast<size_t>(slice)] == SliceSend::kWhole) return SendWhole(slice, image_.get(), store);
  LinkOperation operation(*link_);  // one progress window for the records
  return SendPlannedRecords(plan, slice, image_.get(), store, text, name, nullptr);
}

LinkStatus CRemoteSynthImpl::SendHeld(ImageRecord record, bool store, HeldTally& tally) {
  // An unheld record is skipped with kDone so that a command sending several can go on.
  if (!Holds(record, tally)) return linkstatus::kDone;
  ++tally.sent;
  HoldImage hold(*this);
  return SendRecord(SliceOf(record), IndexInSlice(record), image_.get(), store);
}

LinkStatus CRemoteSynthImpl::EndHeld(const char* command, const HeldTally& tally, LinkStatus status) {
  // When nothing was held back, the status passes through and commandNote_ is left alone.
  if (tally.unheld == 0) return status;
  commandNote_ = tally.unheld == 1 ? "1 record was not sent because the editor never had it."
                                   : std::to_string(tally.unheld) +
                                         " records were not sent because the editor never had them.";
  std::fprintf(stderr, "%s: %s: %s\n", GetApplicationTitle(standalone_).c_str(), command, commandNote_.c_str());
  // With sent 0, unheld 2 and no failure the result is kNotHeld; with sent 1 the command keeps its
  // own status. A failure is passed on in either case.
  if (tally.sent == 0 && !Failed(status)) return linkstatus::kNotHeld;
  return status;
}

}  // namespace Q52730
