// Previews (a sound, a drum kit or an arpeggio pattern tried on the synthesizer and then kept or
// undone) and the smaller model operations: category sounds, current numbers, songs. Main thread.
#include <cstdio>
#include <cstring>

#include "link/LinkPause.h"
#include "link/synth/RemoteSynthImpl.h"
#include "model/NamingHelpers.h"
#include "model/ProcessGlobals.h"

namespace Q52730 {
namespace img = image;

namespace {
constexpr int32_t kSnapshotDataSize = img::kDrumKitSize;  // the largest record a preview keeps
// Value GetMode must have before a preview of kind 3 or 4 may begin; EnterGlobalMode sends the
// same value to the instrument.
constexpr int32_t kPreviewGlobalMode = 6;
}  // namespace

// Keeps what EndPreview needs for an undo. Kinds 1 and 2 save the current sound, kind 3 the
// selected drum kit, kind 4 the current sound together with the selected pattern. Everything is
// gathered in a local, so a refused call leaves preview_ and previewKind_ as they were.
bool CRemoteSynthImpl::BeginPreview(int32_t kind) {
  if (IsPreviewActive()) return false;
  // Data already received has to be in the image before the copy is made; applied later it would
  // change the record behind the snapshot, and an undo would lose it.
  ApplyReceived();
  uint8_t* image = image_.get();
  Preview p;
  // One buffer with two parts: the record starts at 0, the realtime values at kSnapshotDataSize. A
  // record shorter than the largest leaves zeros between them.
  p.snapshot.assign(kSnapshotDataSize + kRealtimeValueCount, 0);
  const auto keepOrigin = [&](ImageSlice slice, int32_t index) { p.origin = OriginOf(RecordOf(slice, index)); };
  const auto keepCurrent = [&](int32_t linkMode) {
    // Only link modes 0, 2 and 4 have a current record to save. Any other, such as 8, gives false
    // and the preview does not begin.
    switch (linkMode) {
      case 0:
        std::memcpy(p.snapshot.data(), image + img::kCurrentCombinationOffset, img::kCombinationSize);
        keepOrigin(kSliceCurrentCombination, 0);
        return true;
      case 4:
        std::memcpy(p.snapshot.data(), image + img::kCurrentMultiOffset, img::kMultiSize);
        keepOrigin(kSliceCurrentMulti, 0);
        return true;
      case 2:
        std::memcpy(p.snapshot.data(), image + img::kCurrentProgramOffset, img::kProgramSize);
        keepOrigin(kSliceCurrentProgram, 0);
        return true;
      default: return false;
    }
  };
  const int32_t linkMode = GetLinkMode();
  if (kind == 1 || kind == 2) {
    if (!keepCurrent(linkMode)) return false;
    p.sound = CurrentSoundOf(linkMode);
    // The low four bits of the song's track byte are the track, 0 to 15; the upper four are masked
    // off.
    if (linkMode == 4) p.track = image[img::MultiRecordOffset(SongNumber()) + img::kMultiCurrentTrackByte] & 0x0F;
    RealtimeControl().GetValueTable(p.snapshot.data() + kSnapshotDataSize);
  } else if (kind == 3) {
    if (GetMode() != kPreviewGlobalMode) return false;
    sections_.drumKit->GetSelection(p.kit, p.key);
    const int32_t at = img::UserDrumKitOffset(p.kit);
    // A negative offset means the selected kit has no record among the user kits, so there is
    // nothing to save.
    if (at < 0) return false;
    std::memcpy(p.snapshot.data(), image + at, img::kDrumKitSize);
    keepOrigin(kSliceDrumKits, p.kit);
  } else if (kind == 4) {
    if (GetMode() != kPreviewGlobalMode) return false;
    p.pattern = SelectedPattern();
    if (!keepCurrent(linkMode)) return false;
    if (linkMode == 4) p.track = sections_.multi->GetCurrentTrack();
  } else {
    return false;
  }
  // All three modes are kept because they can differ: image mode 6 may go with sound mode 3 and
  // link mode 2.
  p.imageMode = static_cast<uint8_t>(GetMode());
  p.soundMode = static_cast<uint8_t>(GetSoundMode());
  p.linkMode = static_cast<uint8_t>(linkMode);
  preview_ = std::move(p);
  // The kind is published after preview_ is filled. The release store pairs with the acquire load
  // in EndPreview, so a kind other than 0 comes with a complete snapshot.
  previewKind_.store(kind, std::memory_order_release);
  // Sounds are tried in the link mode: begun from mode 3, whose link mode is 2, the instrument is
  // moved to 2 first. EndPreview moves it back.
  if (kind == 1 && link_->GetMode() != linkMode) link_->SendModeChange(linkMode);
  Post(kNotifyPreview, 1);
  return true;
}

// With keep false the saved state returns to the instrument and the image. With keep true only
// kind 1 has work on the sound; kinds 1 and 2 both get their modes back, and kinds 3 and 4 just
// end. Returns false when no preview runs.
bool CRemoteSynthImpl::EndPreview(bool keep) {
  const int32_t kind = previewKind_.load(std::memory_order_acquire);
  if (kind == 0) return false;
  ApplyReceived();
  uint8_t* image = image_.get();
  Preview& p = preview_;
  // Bank and number pairs of the current sounds: bytes 0 and 1 for the program, 8 and 9 for the
  // combination, 16 and 17 for the multi.
  uint8_t* records = image + img::kCurrentSoundRecordsOffset;
  // A saved record the editor never had whole goes back into the image only, with its origin: the
  // instrument has the sound the undo selects again.
  const auto originBack = [&](ImageSlice slice, int32_t index) {
    if (!IsHeld(p.origin)) origins_.Apply(RecordOf(slice, index), OriginEvent::Copied(p.origin, false), image);
  };
  // The saved record goes back, and to the instrument when the editor held it whole.
  const auto restoreCurrent = [&](bool multiTrack) {
    switch (p.linkMode) {
      case 0:
        gate_.PutBack(RecordOf(kSliceCurrentCombination, 0), p.snapshot.data(), p.origin);
        originBack(kSliceCurrentCombination, 0);
        break;
      case 4:
        gate_.PutBack(RecordOf(kSliceCurrentMulti, 0), p.snapshot.data(), p.origin);
        if (multiTrack) sections_.multi->SetCurrentTrack(p.track);
        originBack(kSliceCurrentMulti, 0);
        break;
      case 2:
        gate_.PutBack(RecordOf(kSliceCurrentProgram, 0), p.snapshot.data(), p.origin);
        originBack(kSliceCurrentProgram, 0);
        break;
      default: break;
    }
  };
  if (kind == 1 || kind == 2) {
    if (keep && kind == 1) {
      // The sound mode goes out before the image mode, so the instrument ends in the latter. From
      // sound mode 3 and image mode 6 it receives 3, then 6; a mode it already has is not sent.
      if (link_->GetMode() != p.soundMode) link_->SendModeChange(p.soundMode);
      if (link_->GetMode() != p.imageMode) link_->SendModeChange(p.imageMode);
      // The instrument plays the sound the preview selected last, as its program change copied
      // it; without a selection it still plays the sound it had.
      if (p.linkMode == 0) {
        // The offset is negative for a pair that names no combination, so it is tested before it
        // is added to the image pointer.
        const int32_t at = img::CombinationOffset(records[8], records[9]);
        if (at >= 0 && p.selected) TakeSelectedSound(0, image + at);
        sections_.combiPlay->UpdateEffectSections();
      } else if (p.linkMode == 4) {
        const int32_t at = img::MultiRecordOffset(SongNumber());
        if (p.selected) {
          CopyMulti(image + img::kCurrentMultiOffset, image + at);
          sections_.multi->SetCurrentTrack(image[at + img::kMultiCurrentTrackByte] & 0x0F);
        }
        sections_.multi->UpdateEffectSections();
      } else if (p.linkMode == 2) {
        // Byte 0 holds the bank's list index, while GetProgramData wants its id. A null result is
        // harmless, since TakeSelectedSound returns on it.
        if (p.selected) TakeSelectedSound(2, GetProgramData(GetProgramBankId(records[0]), records[1]));
        sections_.progPlay->UpdateEffectSections();
      }
      RealtimeControl().ResetValues();
    } else if (!keep) {
      // The undo goes mode, program change, then record. A program change makes the instrument
      // load the stored sound, so a record sent earlier would be overwritten and the edits in it
      // lost.
      if (link_->GetMode() != p.linkMode) {
        linkpause::Sleep(200);
        link_->SendModeChange(p.linkMode);
        linkpause::Sleep(100);
      }
      // For programs the saved bank is a list index and has to become an id; the other modes use
      // the saved bank as it is.
      const int32_t bankId = p.linkMode == 2 ? GetProgramBankId(p.sound.bank) : p.sound.bank;
      // The link reports the number in the high byte and the bank in the low one, the reverse of
      // the notifications: number 5 in bank 2 is 0x0502.
      if (link_->GetCurrentSound() != (p.sound.number << 8 | bankId)) {
        link_->SendProgramChange(bankId, p.sound.number);
        linkpause::Sleep(100);
      }
      if (link_->GetMode() != p.imageMode) link_->SendModeChange(p.imageMode);
      // False leaves the track to the multi branch below, which also sets it through the section's
      // value.
      restoreCurrent(false);
      if (p.linkMode == 0) {
        records[8] = p.sound.bank;
        records[9] = p.sound.number;
        sections_.combiPlay->UpdateEffectSections();
        sections_.combiPlay->ClearTimbreFlags();
      } else if (p.linkMode == 4) {
        if (ISection* multi = sections_.multi->Section()) multi->SetValueEx(8960, p.track, 2, 0);
        sections_.multi->SetCurrentTrack(p.track);
        records[16] = 0;
        records[17] = p.sound.number;
        sections_.multi->UpdateEffectSections();
        sections_.multi->ClearTrackFlags();
      } else if (p.linkMode == 2) {
        records[0] = p.sound.bank;
        records[1] = p.sound.number;
        sections_.progPlay->UpdateEffectSections();
        sections_.progPlay->ResetLocalValues();
      }
      linkpause::Sleep(100);
      // The realtime values come last, after the program change and the restored record have
      // settled.
      RealtimeControl().SetValueTable(p.snapshot.data() + kSnapshotDataSize, 255);
    }
    // The modes are stored directly, not through ApplyModeChanged, which would only report them to
    // the preview while one is active.
    SetModeByte(p.imageMode);
    soundMode_.store(p.soundMode);
    linkMode_.store(p.linkMode);
  } else if (kind == 3 && !keep) {
    if (!IsHeld(p.origin))
      std::fprintf(stderr, "%s: the drum kit preview was undone in the editor only: the editor never had drum kit %d\n",
                   GetApplicationTitle(standalone_).c_str(), static_cast<int>(p.kit));
    gate_.PutBack(RecordOf(kSliceDrumKits, p.kit), p.snapshot.data(), p.origin);
    originBack(kSliceDrumKits, p.kit);
    sections_.drumKit->Select(p.kit, p.key);
  } else if (kind == 4 && !keep) {
    // True because this branch has no other step that puts the multi's current track back.
    restoreCurrent(true);
    if (auto* patterns = dynamic_cast<IGlobalArraySection*>(sections_.arpPattern->Section()))
      patterns->Select(p.pattern, 0);
  }
  // The snapshot is dropped while the kind still marks the preview as active; the state is
  // published and the observers told once the kind is 0.
  preview_ = Preview();
  previewKind_.store(0, std::memory_order_release);
  PublishState();
  Post(kNotifyPreview, 0);
  return true;
}

// ---- categories ----

bool CRemoteSynthImpl::SetCategorySound(int32_t kind, SoundRef sound) {
  // 0xFF in either byte stands for no sound. Kind 2 is programs and kind 0 combinations; no other
  // kind has a record.
  if (sound.bank == 0xFF || sound.number == 0xFF || (kind != 0 && kind != 2)) return false;
  uint8_t* record = kind == 2 ? firstPrograms_.data() : firstCombis_.data();
  const uint8_t ref[2] = {sound.bank, sound.number};
  int32_t sub = 0;
  // The caller does not name the category: it is read from the stored sound, so the sound lands in
  // the slot of the category it has now.
  const int32_t category = GetStoredSoundCategory(this, kind, ref, &sub);
  if (category < 0 || category > 10) return false;
  // Eleven pairs follow a four-byte head: category 0 is at bytes 4 and 5, category 10 at 24 and
  // 25. Bytes 26 and 27 hold the last sound set from a user bank.
  record[4 + 2 * category] = sound.bank;
  record[5 + 2 * category] = sound.number;
  const bool user = kind == 2 ? (sound.bank >= 6 && sound.bank <= 9) : (sound.bank >= 3 && sound.bank <= 6);
  if (user) {
    record[26] = sound.bank;
    record[27] = sound.number;
  }
  return true;
}

// Reads the pair SetCategorySound wrote; a wrong kind or category gives a default SoundRef.
SoundRef CRemoteSynthImpl::GetCategorySound(int32_t kind, int32_t category) {
  if ((kind != 0 && kind != 2) || category < 0 || category > 10) return SoundRef{};
  const uint8_t* record = kind == 2 ? firstPrograms_.data() : firstCombis_.data();
  return SoundRef{record[4 + 2 * category], record[5 + 2 * category]};
}

// The four-byte head as one integer in the machine's own byte order. SetFirstSoundRecord writes it
// back the same way, so a value survives the round trip.
int32_t CRemoteSynthImpl::GetFirstSoundRecord(int32_t kind) {
  int32_t value = 0;
  std::memcpy(&value, kind == 2 ? firstPrograms_.data() : firstCombis_.data(), sizeof value);
  return value;
}

void CRemoteSynthImpl::SetFirstSoundRecord(int32_t kind, int32_t value) {
  std::memcpy(kind == 2 ? firstPrograms_.data() : firstCombis_.data(), &value, sizeof value);
}

// ---- current numbers and songs ----

bool CRemoteSynthImpl::GetCurrentNumber(int32_t mode, int32_t& out) {
  // Modes 0 and 1 use record 1, modes 2 and 3 record 0, mode 4 record 2. A negative mode also
  // passes the first comparison, which is why the next line tests it separately.
  const int32_t which = mode <= 1 ? 1 : mode <= 3 ? 0 : mode == 4 ? 2 : -1;
  if (mode < 0 || which < 0) return false;
  std::memcpy(&out, image_.get() + img::CurrentSoundRecordOffset(which), sizeof out);
  return true;
}

bool CRemoteSynthImpl::SetCurrentNumber(int32_t mode, int32_t value) {
  const int32_t which = mode <= 1 ? 1 : mode <= 3 ? 0 : mode == 4 ? 2 : -1;
  if (mode < 0 || which < 0) return false;
  std::memcpy(image_.get() + img::CurrentSoundRecordOffset(which), &value, sizeof value);
  PublishState();
  return true;
}

void CRemoteSynthImpl::SetSongName(int32_t index, const std::string& text) {
  const int32_t at = img::MultiRecordOffset(index);
  if (at < 0) return;
  // The name has a fixed length: a shorter text is filled up with blanks, a longer one is cut, and
  // no zero byte is added.
  for (int32_t i = 0; i < kSoundNameLength; ++i)
    image_[at + i] = static_cast<uint8_t>(i < static_cast<int32_t>(text.size()) ? text[static_cast<size_t>(i)] : ' ');
}

int32_t CRemoteSynthImpl::StoreCurrentTrack() {
  const int32_t track = sections_.multi->GetCurrentTrack();
  image_[img::CurrentSoundRecordOffset(2) + 2] = static_cast<uint8_t>(track);
  return track;
}

void CRemoteSynthImpl::SetSongTrack(int32_t value) {
  image_[img::MultiRecordOffset(SongNumber()) + img::kMultiCurrentTrackByte] = static_cast<uint8_t>(value & 0x0F);
}

// The scope object has to live until Record returns, so that the command goes out under its name.
bool CRemoteSynthImpl::SendCurrentMulti() {
  CInstrumentGate::CommandScope named(gate_, "Current Track");
  return !linkstatus::IsFailure(gate_.Record(RecordOf(kSliceCurrentMulti, 0), false));
}

void CRemoteSynthImpl::SetSongTempo(int32_t value) {
  uint8_t* record = image_.get() + img::MultiRecordOffset(SongNumber());
  // Low byte first: a value of 1200 (0x04B0) is stored as B0h, 04h, and GetSongTempo puts it
  // together again.
  record[1236] = static_cast<uint8_t>(value & 0xFF);
  record[1237] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

int32_t CRemoteSynthImpl::GetSongTempo() {
  const uint8_t* record = image_.get() + img::MultiRecordOffset(SongNumber());
  return record[1236] | record[1237] << 8;
}

// For the program that is current now the answer comes from the current buffer, so unsaved edits
// count; any other is read from its bank. A program without data gives 0.
int32_t CRemoteSynthImpl::GetProgramOscMode(int32_t bank, int32_t number) {
  const uint8_t* record = image_.get() + img::CurrentSoundRecordOffset(0);
  if (GetProgramBankId(record[0]) == bank && record[1] == number)
    return img::ProgramOscMode(image_.get() + img::kCurrentProgramOffset);
  const uint8_t* program = GetProgramData(bank, number);
  return program ? img::ProgramOscMode(program) : 0;
}

void CRemoteSynthImpl::EnterGlobalMode() {
  // The link mode is sent first, so the instrument enters the global mode from the mode of the
  // image's current sound.
  link_->SendModeChange(GetLinkMode());
  link_->SendModeChange(kPreviewGlobalMode);
}

bool CRemoteSynthImpl::SetAutoLoadFile(const std::string& path) {
  SetupSection().SetValueTextEx(SetupId(kSetupAutoLoadFileName), path.c_str(), 0xFF, 0);
  return true;
}

void CRemoteSynthImpl::RequestSystemRTC() {
  // Off-line the request would only wait for the link's time-out.
  if (!IsConnected()) return;
  // OnSystemRTC only queues the answer. After the pause ApplyReceived takes it, so the caller
  // finds the new values if the answer came in time.
  link_->RequestSystemRTC();
  linkpause::Sleep(10);
  ApplyReceived();
}

}  // namespace Q52730
