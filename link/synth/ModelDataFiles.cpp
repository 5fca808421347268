// The data files' view of the model, and the follow-ups of a loaded image (the applier of a load
// is LoadApplier.cpp). Main thread.
#include "link/synth/ModelDataFiles.h"

#include <cstring>
#include <vector>

#include "files/DataFileTypes.h"
#include "link/LinkPause.h"
#include "link/synth/ImageOrigins.h"
#include "link/synth/ImageTemplates.h"
#include "link/synth/LoadApplier.h"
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
uint8_t* CModelDataFiles::GetSavedImage() {
  return WithPlaceholders(GetImage(), [&](ImageRecord r) { return IsHeld(model_.OriginOf(r)); }, saved_);
}
void CModelDataFiles::GetTransferSelection(uint8_t selection[12]) { model_.SetupSection().GetTransferSelection(selection); }
void CModelDataFiles::GetRealtimeValues(uint8_t values[128]) { model_.RealtimeControl().GetValueTable(values); }
uint8_t CModelDataFiles::GetSoundMode() { return static_cast<uint8_t>(model_.GetSoundMode()); }
bool CModelDataFiles::ApplyLoadedData(const CLoadedData& loaded) { return model_.ApplyLoaded(loaded); }
std::string CModelDataFiles::WhyNotTaken() { return model_.NotTaken(); }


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
// file has them (a program bank that does not exist becomes bank 0). The program record names
// its bank by list index (10 to 20 are the preset banks 11 to 21).
void CRemoteSynthImpl::TakeCurrentSounds(uint8_t* scratch, const TransmitPlan* plan) {
  // A record the editor never had is not taken (the current sound stays as it was).
  const auto had = [&](const uint8_t* from) {
    if (!plan || from < scratch || from >= scratch + img::kImageSize) return true;
    bool sends = false;
    ForEachRecordIn(static_cast<int32_t>(from - scratch), 1, [&](ImageRecord r) { sends = plan->Sends(r); });
    return sends;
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

bool CRemoteSynthImpl::ApplyLoaded(const CLoadedData& loaded) { return CLoadApplier(*this).Apply(loaded); }

}  // namespace Q52730
