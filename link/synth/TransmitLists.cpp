// The transmit lists: one table of stages, in the order they go, run by one loop in the form of
// the list that asks (the transmit list, the transmit-all list; a loaded file's parts go in the
// transmit list's form, limited to the parts the file changed). Every send goes through the gate,
// as the plan names it. Main thread, inside a link operation of its own.
#include <optional>
#include <string>
#include <vector>

#include "link/LinkPause.h"
#include "link/synth/RemoteSynthImpl.h"
#include "model/ProcessGlobals.h"

namespace Q52730 {
namespace img = image;

namespace {

bool Failed(LinkStatus s) { return linkstatus::IsFailure(s); }

constexpr int32_t kModeDataByteIntoGlobal = 4949;  // takes the fourth mode-data byte

enum class StageKind : uint8_t {
  kBlock,               // a slice sent whole or record by record, with a pause after it
  kEnterMode,           // the instrument goes to a mode before the banks of that mode
  kSongs,               // the multi bank with its songs, then stored
  kCurrentProgram,      // the edit buffers, each after a program change to its stored sound
  kCurrentCombination,
};

struct Stage {
  StageKind kind;
  int32_t stage = -1;  // CRemoteSynthImpl::TransmitStage
  ImageSlice slice = kSliceCount;
  const char* title = "";  // put before the progress text
  const char* label = "";  // the progress label
  int32_t mode = -1;       // kEnterMode
};

constexpr Stage Block(int32_t stage, ImageSlice slice, const char* title, const char* label) {
  return {StageKind::kBlock, stage, slice, title, label};
}
constexpr Stage Bank(int32_t stage, int32_t first, int32_t b, const char* title) {
  return Block(stage + b, static_cast<ImageSlice>(first + b), title, title);
}
constexpr Stage EnterMode(int32_t mode) { return {StageKind::kEnterMode, -1, kSliceCount, "", "", mode}; }

using S = CRemoteSynthImpl;
constexpr Stage kStages[] = {
    Block(S::kPlanGlobal, kSliceGlobal, "", "GLOBAL"),
    EnterMode(2),
    Bank(S::kPlanProgramBank, kSliceProgramBank, 0, "PROGRAM A "),
    Bank(S::kPlanProgramBank, kSliceProgramBank, 1, "PROGRAM B "),
    Bank(S::kPlanProgramBank, kSliceProgramBank, 2, "PROGRAM C "),
    Bank(S::kPlanProgramBank, kSliceProgramBank, 3, "PROGRAM D "),
    Bank(S::kPlanProgramBank, kSliceProgramBank, 4, "PROGRAM E "),
    Bank(S::kPlanProgramBank, kSliceProgramBank, 5, "PROGRAM F "),
    Bank(S::kPlanProgramBank, kSliceProgramBank, 6, "PROGRAM UA "),
    Bank(S::kPlanProgramBank, kSliceProgramBank, 7, "PROGRAM UB "),
    Bank(S::kPlanProgramBank, kSliceProgramBank, 8, "PROGRAM UC "),
    Bank(S::kPlanProgramBank, kSliceProgramBank, 9, "PROGRAM UD "),
    EnterMode(0),
    Bank(S::kPlanCombinationBank, kSliceCombinationBank, 0, "COMBI A "),
    Bank(S::kPlanCombinationBank, kSliceCombinationBank, 1, "COMBI B "),
    Bank(S::kPlanCombinationBank, kSliceCombinationBank, 2, "COMBI C "),
    Bank(S::kPlanCombinationBank, kSliceCombinationBank, 3, "COMBI UA "),
    Bank(S::kPlanCombinationBank, kSliceCombinationBank, 4, "COMBI UB "),
    Bank(S::kPlanCombinationBank, kSliceCombinationBank, 5, "COMBI UC "),
    Bank(S::kPlanCombinationBank, kSliceCombinationBank, 6, "COMBI UD "),
    {StageKind::kSongs, S::kPlanMulti, kSliceMultiBank, "SEQ ", ""},
    {StageKind::kCurrentProgram, S::kPlanCurrentProgram, kSliceCurrentProgram, "", "CURRENT PROGRAM"},
    {StageKind::kCurrentCombination, S::kPlanCurrentCombination, kSliceCurrentCombination, "", "CURRENT COMBINATION"},
    Block(S::kPlanFavorites, kSliceFavorites, "FAVORITES ", "FAVORITES"),
    Block(S::kPlanDrumKits, kSliceDrumKits, "DRUMKIT ALL ", "DRUMKIT ALL "),
    Block(S::kPlanArpPatterns, kSliceArpPatterns, "USER ARPEGGIO ", "USER ARPEGGIO"),
};

// A progress step: the stage (range, scale, offset), then the update (total, done).
struct Step {
  uint32_t range, scale, offset, total, done;
};

// How a list runs the stages: its progress, its pauses, and what a failed song stage leaves.
struct ListForm {
  Step global;
  uint32_t afterGlobal;       // wait after the global data
  uint32_t afterModeChange;   // wait after the mode change before the banks of a mode
  uint32_t combinationTotal;  // progress total of a combination bank (a program bank's is 200)
  Step songs;
  const char* songsLabel;
  uint32_t beforeSongs;  // sleep before the multi bank goes
  Step currentCombination;
  // The current combination waits longer when the list began in sequencer mode.
  bool combinationWaitsOutSequencerMode;
  // A failed song stage still lets the current sounds go; the list ends after them.
  bool currentSoundsAfterFailedSongs;
};

constexpr ListForm kTransmitListForm = {
    .global = {1000, 50, 0, 50, 0},
    .afterGlobal = 1000,
    .afterModeChange = 0,
    .combinationTotal = 200,
    .songs = {1000, 100, 670, 100, 100},
    .songsLabel = "SONG",
    .beforeSongs = 200,
    .currentCombination = {1000, 10, 660, 10, 10},
    .combinationWaitsOutSequencerMode = true,
    .currentSoundsAfterFailedSongs = false,
};

constexpr ListForm kTransmitAllListForm = {
    .global = {1000, 1000, 0, 50, 50},
    .afterGlobal = 100,
    .afterModeChange = 100,
    .combinationTotal = 400,
    .songs = {1000, 1000, 0, 100, 100},
    .songsLabel = "SEQ",
    .beforeSongs = 600,
    .currentCombination = {1000, 1000, 0, 10, 10},
    .combinationWaitsOutSequencerMode = false,
    .currentSoundsAfterFailedSongs = true,
};

const ListForm& FormOf(CRemoteSynthImpl::TransmitList list) {
  return list == CRemoteSynthImpl::TransmitList::kAll ? kTransmitAllListForm : kTransmitListForm;
}

}  // namespace

CRemoteSynthImpl::SliceSet CRemoteSynthImpl::TransmitScope(bool all) {
  const auto on = [&](SetupParamId id) { return all || SetupOn(SetupId(id)); };
  SliceSet scope{};
  scope[kSliceGlobal] = true;
  if (on(kSetupProgSw)) {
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

CRemoteSynthImpl::TransmitPlan CRemoteSynthImpl::PendingPlan() {
  SliceSet every{};
  every.fill(true);
  return gate_.Plan(every, true, CInstrumentGate::From::kImage);
}

CRemoteSynthImpl::TransmitPlan CRemoteSynthImpl::HeldPlan(const SliceSet& scope, const uint8_t* image,
                                                          const std::vector<CImageRegion>* loaded) {
  return gate_.Plan(scope, false, image == image_.get() ? CInstrumentGate::From::kImage : CInstrumentGate::From::kLoad,
                    loaded, image);
}

LinkStatus CRemoteSynthImpl::TransmitStages(uint8_t* image, const char* text, bool store, TransmitPlan* plan) {
  if (SetupOn(SetupId(kSetupAllSw)) && !plan) return TransmitAllStages(image, text, store, false);
  // Without a plan: what the editor has of the slices the setup selects.
  TransmitPlan own;
  if (!plan) {
    own = HeldPlan(TransmitScope(false), image);
    plan = &own;
  }
  return RunTransmitList(TransmitList::kSelected, image, text, store, *plan);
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
  return RunTransmitList(TransmitList::kAll, image, text, store, *plan);
}

LinkStatus CRemoteSynthImpl::TransmitLoadedParts(uint8_t* image, const char* title, bool write,
                                                 const CModifiedFlags& parts, TransmitPlan& plan) {
  // Of what the plan sends, the parts the file changed.
  const auto keep = [&](ImageSlice slice, bool changed) {
    if (!changed) plan.slices[static_cast<size_t>(slice)] = SliceSend::kNone;
  };
  const bool current = (parts.flagByte & CModifiedFlags::kOther) != 0;
  keep(kSliceGlobal, parts.flagByte & CModifiedFlags::kGlobal);
  for (int32_t b = 0; b < img::kUserProgramBankCount; ++b)
    keep(static_cast<ImageSlice>(kSliceProgramBank + b), parts.programBanks & (1u << b));
  for (int32_t b = 0; b < img::kCombinationBankCount; ++b)
    keep(static_cast<ImageSlice>(kSliceCombinationBank + b), parts.combiBanks & (1u << b));
  keep(kSliceMultiBank, parts.multiBank);
  keep(kSliceCurrentProgram, current);
  keep(kSliceCurrentCombination, current);
  keep(kSliceCurrentMulti, false);
  keep(kSliceFavorites, parts.flagByte & CModifiedFlags::kFavorites);
  keep(kSliceDrumKits, parts.flagByte & CModifiedFlags::kDrumKits);
  keep(kSliceArpPatterns, parts.flagByte & CModifiedFlags::kArpPatterns);
  return RunTransmitList(TransmitList::kSelected, image, title, write, plan);
}

void CRemoteSynthImpl::CopyCurrentMultiIntoSong() {
  const int32_t offset = img::MultiRecordOffset(SongNumber());
  if (offset < 0) return;
  uint8_t* record = image_.get() + offset;
  CopyMulti(record, image_.get() + img::kCurrentMultiOffset);
  sections_.multi->SetCurrentTrack(record[img::kMultiCurrentTrackByte] & 0x0F);
}

LinkStatus CRemoteSynthImpl::RunTransmitList(TransmitList list, uint8_t* image, const char* text, bool store,
                                             TransmitPlan& plan) {
  const ListForm& form = FormOf(list);
  using From = CInstrumentGate::From;
  const From from = image == image_.get() ? From::kImage : From::kLoad;
  const std::string t = text ? text : "";
  PinImage pin(*this);  // the sender thread reads the image
  busy_.fetch_add(1, std::memory_order_acq_rel);
  std::optional<LinkOperation> operation(std::in_place, *link_);
  link_->RequestMode();
  Wait(10);
  const uint8_t* records = image + img::kCurrentSoundRecordsOffset;
  const int32_t programBank = records[0], programNumber = records[1];
  const int32_t combiBank = records[8], combiNumber = records[9];
  image[img::kGlobalOffset + kModeDataByteIntoGlobal] = link_->GetModeData()[3];
  if (from == From::kImage) TouchRecords(img::kGlobalOffset + kModeDataByteIntoGlobal, 1);

  LinkStatus s = linkstatus::kDone, songs = linkstatus::kDone;
  int32_t p = GetLinkMode();
  // The plan names the slices and records (what a project holds goes out whatever a sync would
  // exchange), and keeps the stage that failed.
  const auto step = [&](const Stage& stage, LinkStatus status) {
    s = status;
    if (Failed(s) && plan.failedStage < 0) plan.failedStage = stage.stage;
    return !Failed(s);
  };
  const auto whole = [&](ImageSlice slice) { return plan.slices[static_cast<size_t>(slice)] == SliceSend::kWhole; };
  const auto progress = [&](const std::string& title, const Step& p, const char* label) {
    Progress(title, p.range, p.scale, p.offset, p.total, p.done, label);
  };

  for (const Stage& stage : kStages) {
    bool ok = true;
    switch (stage.kind) {
      case StageKind::kEnterMode:
        link_->SendModeChange(stage.mode);
        if (form.afterModeChange) Wait(form.afterModeChange);
        break;
      case StageKind::kBlock: {
        if (!plan.Sends(stage.slice)) break;
        if (stage.slice == kSliceGlobal) {
          progress(t, form.global, stage.label);
          ok = step(stage, gate_.Planned(plan, stage.slice, from, store, t, stage.title));
          Wait(form.afterGlobal);
          break;
        }
        const bool combination = stage.slice >= kSliceCombinationBank && stage.slice < kSliceMultiBank;
        const uint32_t total = combination ? form.combinationTotal : 200;
        if (whole(stage.slice)) progress(stage.title + t, {1000, 1000, 0, total, total}, stage.label);
        ok = step(stage, gate_.Planned(plan, stage.slice, from, store, t, stage.title));
        if (ok) Wait(100);
        break;
      }
      case StageKind::kSongs: {
        p = GetLinkMode();
        if (!plan.Sends(kSliceMultiBank)) break;
        // The current multi goes into its song's record, unless the editor never had it.
        const ImageRecord currentMulti = RecordOf(kSliceCurrentMulti, 0);
        const bool withCurrent = from == From::kImage && IsHeld(OriginOf(currentMulti));
        if (withCurrent) CopyCurrentMultiIntoSong();
        link_->SendModeChange(4);
        linkpause::Sleep(form.beforeSongs);
        progress(stage.title + t, form.songs, form.songsLabel);
        songs = gate_.Planned(plan, kSliceMultiBank, from, false, t, stage.title);
        linkpause::Sleep(100);
        if (!Failed(songs)) {
          link_->SendProgramChange(0, image[img::CurrentSoundRecordOffset(2) + 1]);
          linkpause::Sleep(100);
          // Songs are the instrument's once it has stored them.
          songs = gate_.Store(kSliceMultiBank, withCurrent ? std::vector<ImageRecord>{currentMulti}
                                                            : std::vector<ImageRecord>{});
          linkpause::Sleep(IsCubaseHost() ? 1500 : 100);
        }
        link_->SendModeChange(p);
        linkpause::Sleep(p == 4 ? 1000 : 200);
        if (Failed(songs) && plan.failedStage < 0) plan.failedStage = stage.stage;
        if (!form.currentSoundsAfterFailedSongs) ok = step(stage, songs);
        break;
      }
      case StageKind::kCurrentProgram:
        if (!plan.Sends(stage.slice)) break;
        link_->SendModeChange(2);
        linkpause::Sleep(p == 4 ? 1500 : 1000);
        link_->SendProgramChange(programBank > 9 ? programBank + 1 : programBank, programNumber);
        progress(t, {100, 100, 0, 10, 10}, stage.label);
        Wait(200);
        ok = step(stage, gate_.Planned(plan, stage.slice, from, false, t, stage.title));
        linkpause::Sleep(100);
        break;
      case StageKind::kCurrentCombination:
        if (plan.Sends(stage.slice)) {
          link_->SendModeChange(0);
          linkpause::Sleep(form.combinationWaitsOutSequencerMode && GetLinkMode() == 4 ? 1500 : 200);
          link_->SendProgramChange(combiBank, combiNumber);
          progress(t, form.currentCombination, stage.label);
          Wait(300);
          ok = step(stage, gate_.Planned(plan, stage.slice, from, false, t, stage.title));
          linkpause::Sleep(100);
        }
        // A failed song stage is the list's result; nothing after the current sounds goes out.
        if (ok && Failed(songs)) ok = step(stage, songs);
        break;
    }
    if (!ok) break;
  }

  linkpause::Sleep(200);
  link_->SendModeChange(image_[img::kModeByteOffset]);
  linkpause::Sleep(300);
  busy_.fetch_sub(1, std::memory_order_acq_rel);
  operation.reset();
  return s;
}

}  // namespace Q52730
