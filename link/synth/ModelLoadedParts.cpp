// Sending the parts of the image that a loaded file changed, in a fixed order, with progress: a
// part whole when its plan says so, else the records the plan names (never one the editor never
// had).
// Main thread, inside a link operation of its own.
#include <string>

#include "link/LinkPause.h"
#include "link/synth/ImageTemplates.h"
#include "link/synth/RemoteSynthImpl.h"
#include "model/ProcessGlobals.h"

namespace Q52730 {
namespace img = image;

namespace {

// Indexed by program bank number, so the table must cover img::kUserProgramBankCount entries. The
// trailing space lets the title follow directly in the progress text.
const char* const kProgramPrefixes[10] = {"PROGRAM A ",  "PROGRAM B ",  "PROGRAM C ",  "PROGRAM D ",
                                          "PROGRAM E ",  "PROGRAM F ",  "PROGRAM UA ", "PROGRAM UB ",
                                          "PROGRAM UC ", "PROGRAM UD "};
// Indexed by combination bank number, in the same order as the bits of parts.combiBanks.
const char* const kCombiPrefixes[7] = {"COMBI A ", "COMBI B ", "COMBI C ", "COMBI UA ", "COMBI UB ", "COMBI UC ", "COMBI UD "};
constexpr int32_t kModeDataByteIntoGlobal = 4949;

bool Failed(LinkStatus s) { return linkstatus::IsFailure(s); }

}  // namespace

// A part goes out only when the file's flags mark it and the plan sends it. The parts follow one
// fixed order, each after the mode change it needs, and the first failure skips the rest. The
// caller gets the status of the last send. The image passed in may be the model's own or another
// one, and it is written to.
LinkStatus CRemoteSynthImpl::TransmitLoadedParts(uint8_t* image, const char* title, bool write,
                                                 const CModifiedFlags& parts, const TransmitPlan& plan) {
  const std::string t = title ? title : "";
  HoldImage hold(*this);
  // Raised here and lowered just before the return. Failures leave through break for that reason:
  // an early return in between would leave busy_ raised.
  busy_.fetch_add(1, std::memory_order_acq_rel);
  LinkOperation operation(*link_);
  link_->RequestMode();
  const uint8_t* records = image + img::kCurrentSoundRecordsOffset;
  // Bytes 0 and 1 give the program's bank and number, bytes 8 and 9 the combination's. They select
  // the sound further down, before the current program or combination is sent.
  const int32_t programBank = records[0], programNumber = records[1];
  const int32_t combiBank = records[8], combiNumber = records[9];
  Wait(10);
  // The global data takes this byte from the link's mode data rather than from the file. It is
  // read after RequestMode and the wait, and written into the caller's image even when the global
  // part is not sent.
  image[img::kGlobalOffset + kModeDataByteIntoGlobal] = link_->GetModeData()[3];
  // One flag covers both the current program and the current combination; the plan then decides
  // each separately.
  const bool current = (parts.flagByte & CModifiedFlags::kOther) != 0;
  LinkStatus s = linkstatus::kDone;
  // A part the file changed goes whole when the plan says so, else the records it names.
  const auto changed = [&](bool flagged, ImageSlice slice) { return flagged && plan.Sends(slice); };
  const auto whole = [&](ImageSlice slice) { return plan.slices[static_cast<size_t>(slice)] == SliceSend::kWhole; };
  const auto oneByOne = [&](ImageSlice slice, const char* name) {
    return SendPlannedRecords(plan, slice, image, write, t, name, nullptr);
  };

  // Runs once. It exists so that break can reach the closing steps after it.
  do {
    if (changed(parts.flagByte & CModifiedFlags::kGlobal, kSliceGlobal)) {
      Progress(t, 1000, 50, 0, 50, 0, "GLOBAL");
      s = TransmitGlobalData(image + img::kGlobalOffset);
      Wait(1000);
      if (Failed(s)) break;
    }
    link_->SendModeChange(2);
    // Bit b of programBanks stands for bank b: bank 3 is tested with 1u << 3 = 8 and shown as
    // "PROGRAM D ". A failed bank ends this loop, and the check after it leaves the outer block.
    for (int32_t b = 0; b < img::kUserProgramBankCount && !Failed(s); ++b) {
      const auto slice = static_cast<ImageSlice>(kSliceProgramBank + b);
      if (!changed(parts.programBanks & (1u << b), slice)) continue;
      if (whole(slice)) {
        Progress(kProgramPrefixes[b] + t, 1000, 1000, 0, 200, 200, kProgramPrefixes[b]);
        // The -1 in place of a program number goes with the size of the full bank.
        s = link_->TransmitPrograms(b, -1, image + img::ProgramOffset(b, 0), img::kProgramBankSize, write);
      } else {
        s = oneByOne(slice, kProgramPrefixes[b]);
      }
      if (!Failed(s)) Wait(100);
    }
    if (Failed(s)) break;
    // Sent even when no combination bank changed.
    link_->SendModeChange(0);
    for (int32_t b = 0; b < img::kCombinationBankCount && !Failed(s); ++b) {
      const auto slice = static_cast<ImageSlice>(kSliceCombinationBank + b);
      if (!changed(parts.combiBanks & (1u << b), slice)) continue;
      if (whole(slice)) {
        Progress(kCombiPrefixes[b] + t, 1000, 1000, 0, 200, 200, kCombiPrefixes[b]);
        s = link_->TransmitCombinations(b, -1, image + img::CombinationOffset(b, 0), img::kCombinationBankSize, write);
      } else {
        s = oneByOne(slice, kCombiPrefixes[b]);
      }
      if (!Failed(s)) Wait(100);
    }
    if (Failed(s)) break;
    // The mode before the songs are sent. It is put back after them and also picks the length of
    // later pauses, so it must be read before the change to mode 4.
    const int32_t f = GetLinkMode();
    if (changed(parts.multiBank, kSliceMultiBank)) {
      // Only the model's own image has a current multi to bring in. It is copied into its song
      // first, since the bank send reads the song records; another image goes out as it stands.
      if (image == image_.get() && IsHeld(OriginOf(RecordOf(kSliceCurrentMulti, 0))))
        StoreCurrentMultiInSong();
      link_->SendModeChange(4);
      linkpause::Sleep(200);
      Progress("SEQ " + t, 1000, 100, 670, 100, 100, "SONG");
      // The write argument makes no difference for songs: they are sent without a store on either
      // path, and StoreMultis below follows once the send succeeds.
      s = whole(kSliceMultiBank) ? SendWhole(kSliceMultiBank, image, false) : oneByOne(kSliceMultiBank, "SEQ ");
      linkpause::Sleep(100);
      if (!Failed(s)) {
        link_->SendProgramChange(0, image[img::CurrentSoundRecordOffset(2) + 1]);
        linkpause::Sleep(100);
        s = link_->StoreMultis();
        linkpause::Sleep(IsCubaseHost() ? 1500 : 100);
      }
      // Comes before the failure check, so the earlier mode is put back after a failed song send
      // too.
      link_->SendModeChange(f);
      linkpause::Sleep(f == 4 ? 1000 : 200);
      if (Failed(s)) break;
    }
    if (current && plan.Sends(kSliceCurrentProgram)) {
      link_->SendModeChange(2);
      linkpause::Sleep(f == 4 ? 1500 : 1000);
      // Banks above 9 are sent one higher: 9 stays 9, 10 becomes 11.
      link_->SendProgramChange(programBank > 9 ? programBank + 1 : programBank, programNumber);
      Progress(t, 100, 100, 0, 10, 10, "CURRENT PROGRAM");
      Wait(200);
      s = link_->TransmitCurrentProgram(image + img::kCurrentProgramOffset, img::kProgramSize);
      linkpause::Sleep(100);
      if (Failed(s)) break;
    }
    if (current && plan.Sends(kSliceCurrentCombination)) {
      // Asked again because the current program step may have changed the mode since f was read.
      const int32_t f2 = GetLinkMode();
      link_->SendModeChange(0);
      linkpause::Sleep(f2 == 4 ? 1500 : 200);
      link_->SendProgramChange(combiBank, combiNumber);
      Progress(t, 1000, 10, 660, 10, 10, "CURRENT COMBINATION");
      Wait(300);
      s = link_->TransmitCurrentCombination(image + img::kCurrentCombinationOffset, img::kCombinationSize);
      linkpause::Sleep(100);
      if (Failed(s)) break;
    }
    if (changed(parts.flagByte & CModifiedFlags::kFavorites, kSliceFavorites)) {
      Progress("FAVORITES " + t, 1000, 1000, 0, 200, 200, "FAVORITES");
      s = whole(kSliceFavorites) ? link_->TransmitFavorites(-1, image + img::kFavoritesOffset,
                                                            img::kFavoriteCount * img::kFavoriteSize, write)
                                 : oneByOne(kSliceFavorites, "FAVORITES ");
      Wait(100);
      if (Failed(s)) break;
    }
    if (changed(parts.flagByte & CModifiedFlags::kDrumKits, kSliceDrumKits)) {
      Progress("DRUMKIT ALL " + t, 1000, 1000, 0, 200, 200, "DRUMKIT ALL ");
      s = whole(kSliceDrumKits) ? link_->TransmitDrumKits(0, -1, image + img::kDrumKitsOffset,
                                                          img::kUserDrumKitCount * img::kDrumKitSize, write)
                                : oneByOne(kSliceDrumKits, "DRUMKIT ALL ");
      if (Failed(s)) break;
      Wait(100);
    }
    if (changed(parts.flagByte & CModifiedFlags::kArpPatterns, kSliceArpPatterns)) {
      Progress("USER ARPEGGIO " + t, 1000, 1000, 0, 200, 200, "USER ARPEGGIO");
      s = whole(kSliceArpPatterns) ? link_->TransmitArpPatterns(-1, image + img::kArpPatternsOffset,
                                                                img::kArpPatternCount * img::kArpPatternSize, write)
                                   : oneByOne(kSliceArpPatterns, "USER ARPEGGIO ");
      // No failure check is needed after the last part, as the block ends here either way.
      Wait(100);
    }
  } while (false);

  linkpause::Sleep(200);
  // The mode comes from the model's image_, not from the image that was sent. This runs after
  // success and failure alike and leaves s as it was.
  link_->SendModeChange(image_[img::kModeByteOffset]);
  linkpause::Sleep(300);
  busy_.fetch_sub(1, std::memory_order_acq_rel);
  return s;
}

}  // namespace Q52730
