// Sending the parts of the image that a loaded file changed, in a fixed order, with progress.
// Main thread, inside a link operation of its own.
#include <string>

#include "link/LinkPause.h"
#include "link/synth/ImageTemplates.h"
#include "link/synth/RemoteSynthImpl.h"
#include "model/ProcessGlobals.h"

namespace Q52730 {
namespace img = image;

namespace {

const char* const kProgramPrefixes[10] = {"PROGRAM A ",  "PROGRAM B ",  "PROGRAM C ",  "PROGRAM D ",
                                          "PROGRAM E ",  "PROGRAM F ",  "PROGRAM UA ", "PROGRAM UB ",
                                          "PROGRAM UC ", "PROGRAM UD "};
const char* const kCombiPrefixes[7] = {"COMBI A ", "COMBI B ", "COMBI C ", "COMBI UA ", "COMBI UB ", "COMBI UC ", "COMBI UD "};
constexpr int32_t kModeDataByteIntoGlobal = 4949;

bool Failed(LinkStatus s) { return linkstatus::IsFailure(s); }

}  // namespace

LinkStatus CRemoteSynthImpl::TransmitLoadedParts(uint8_t* image, const char* title, bool write,
                                                 const CModifiedFlags& parts) {
  const std::string t = title ? title : "";
  HoldImage hold(*this);
  busy_.fetch_add(1, std::memory_order_acq_rel);
  LinkOperation operation(*link_);
  link_->RequestMode();
  const uint8_t* records = image + img::kCurrentSoundRecordsOffset;
  const int32_t programBank = records[0], programNumber = records[1];
  const int32_t combiBank = records[8], combiNumber = records[9];
  Wait(10);
  image[img::kGlobalOffset + kModeDataByteIntoGlobal] = link_->GetModeData()[3];
  const bool current = (parts.flagByte & CModifiedFlags::kOther) != 0;
  LinkStatus s = linkstatus::kDone;

  do {
    if (parts.flagByte & CModifiedFlags::kGlobal) {
      Progress(t, 1000, 50, 0, 50, 0, "GLOBAL");
      s = TransmitGlobalData(image + img::kGlobalOffset);
      Wait(1000);
      if (Failed(s)) break;
    }
    link_->SendModeChange(2);
    for (int32_t b = 0; b < img::kUserProgramBankCount && !Failed(s); ++b) {
      if (!(parts.programBanks & (1u << b))) continue;
      Progress(kProgramPrefixes[b] + t, 1000, 1000, 0, 200, 200, kProgramPrefixes[b]);
      s = link_->TransmitPrograms(b, -1, image + img::ProgramOffset(b, 0), img::kProgramBankSize, write);
      if (!Failed(s)) Wait(100);
    }
    if (Failed(s)) break;
    link_->SendModeChange(0);
    for (int32_t b = 0; b < img::kCombinationBankCount && !Failed(s); ++b) {
      if (!(parts.combiBanks & (1u << b))) continue;
      Progress(kCombiPrefixes[b] + t, 1000, 1000, 0, 200, 200, kCombiPrefixes[b]);
      s = link_->TransmitCombinations(b, -1, image + img::CombinationOffset(b, 0), img::kCombinationBankSize, write);
      if (!Failed(s)) Wait(100);
    }
    if (Failed(s)) break;
    const int32_t f = GetLinkMode();
    if (parts.multiBank) {
      if (image == image_.get()) StoreCurrentMultiInSong();
      link_->SendModeChange(4);
      linkpause::Sleep(200);
      Progress("SEQ " + t, 1000, 100, 670, 100, 100, "SONG");
      s = link_->TransmitMultiAndSong(-1, image + img::kMultiBankOffset, img::kMultiRecordCount * img::kMultiRecordSize,
                                      song_.data(), static_cast<uint32_t>(song_.size()), templates::SongHeader(),
                                      templates::kSongHeaderSize, false);
      linkpause::Sleep(100);
      if (!Failed(s)) {
        link_->SendProgramChange(0, image[img::CurrentSoundRecordOffset(2) + 1]);
        linkpause::Sleep(100);
        s = link_->StoreMultis();
        linkpause::Sleep(IsCubaseHost() ? 1500 : 100);
      }
      link_->SendModeChange(f);
      linkpause::Sleep(f == 4 ? 1000 : 200);
      if (Failed(s)) break;
    }
    if (current) {
      link_->SendModeChange(2);
      linkpause::Sleep(f == 4 ? 1500 : 1000);
      link_->SendProgramChange(programBank > 9 ? programBank + 1 : programBank, programNumber);
      Progress(t, 100, 100, 0, 10, 10, "CURRENT PROGRAM");
      Wait(200);
      s = link_->TransmitCurrentProgram(image + img::kCurrentProgramOffset, img::kProgramSize);
      linkpause::Sleep(100);
      if (Failed(s)) break;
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
    if (parts.flagByte & CModifiedFlags::kFavorites) {
      Progress("FAVORITES " + t, 1000, 1000, 0, 200, 200, "FAVORITES");
      s = link_->TransmitFavorites(-1, image + img::kFavoritesOffset, img::kFavoriteCount * img::kFavoriteSize, write);
      Wait(100);
      if (Failed(s)) break;
    }
    if (parts.flagByte & CModifiedFlags::kDrumKits) {
      Progress("DRUMKIT ALL " + t, 1000, 1000, 0, 200, 200, "DRUMKIT ALL ");
      s = link_->TransmitDrumKits(0, -1, image + img::kDrumKitsOffset, img::kUserDrumKitCount * img::kDrumKitSize,
                                  write);
      if (Failed(s)) break;
      Wait(100);
    }
    if (parts.flagByte & CModifiedFlags::kArpPatterns) {
      Progress("USER ARPEGGIO " + t, 1000, 1000, 0, 200, 200, "USER ARPEGGIO");
      s = link_->TransmitArpPatterns(-1, image + img::kArpPatternsOffset, img::kArpPatternCount * img::kArpPatternSize,
                                     write);
      Wait(100);
    }
  } while (false);

  linkpause::Sleep(200);
  link_->SendModeChange(image_[img::kModeByteOffset]);
  linkpause::Sleep(300);
  busy_.fetch_sub(1, std::memory_order_acq_rel);
  return s;
}

}  // namespace Q52730
