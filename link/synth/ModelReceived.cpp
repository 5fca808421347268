// What the link hands the model: checked on the MIDI input thread against the image's blocks
// (a refused dump changes nothing and completes its request with 80000001h), then applied on the
// main thread in the order it came. A dump shorter than its block is refused; of a longer one
// only the block's bytes are taken, so nothing past the block is ever written.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "link/LinkPause.h"
#include "link/synth/RemoteSynthImpl.h"
#include "model/ProgramBank.h"

namespace Q52730 {
namespace img = image;

namespace {

using Bytes = std::vector<uint8_t>;

// Sizes of the dumps that contain every record of a kind; the handlers expect them when the bank
// or index is -1.
constexpr uint32_t kAllPrograms = img::kUserProgramBankCount * img::kProgramBankSize;
constexpr uint32_t kAllCombinations = img::kCombinationBankCount * img::kCombinationBankSize;
constexpr uint32_t kAllMultis = img::kMultiRecordCount * img::kMultiRecordSize;
constexpr uint32_t kAllArpPatterns = img::kArpPatternCount * img::kArpPatternSize;
constexpr uint32_t kAllFavorites = img::kFavoriteCount * img::kFavoriteSize;
constexpr int32_t kFirstHighKit = 42;  // kits 42-57 are also addressed as 40h + (kit - 42)
// An entry is a two-byte id, a 4-character name, a 32-character name and a two-byte sample count:
// 2 + 4 + 32 + 2 = 40.
constexpr int32_t kExBankEntrySize = 40;
constexpr int32_t kExBankItemSize = 28;
constexpr int32_t kExBankListKind = 20;
// Positions inside a song dump, which is laid out differently from the multi record it updates.
constexpr int32_t kSongTrackByte = 1, kSongTempoLow = 4, kSongTempoHigh = 5;
// Low byte of the tempo in a multi record, the high byte following. In programs and combinations
// the tempo and arpeggiator bytes begin at the same place.
constexpr int32_t kTempoByte = 1236;

// A null pointer gives an empty vector whatever the length says.
Bytes PlainCopy(const uint8_t* data, uint32_t length) { return data ? Bytes(data, data + length) : Bytes(); }

std::string Sized(const char* what, uint32_t got, uint32_t want) {
  char text[160];
  std::snprintf(text, sizeof text, "%s of %u bytes (%u expected)", what, got, want);
  return text;
}

// A negative b selects the text with one number. Callers that have a pair therefore pass 0 in
// place of a number of -1.
std::string Indexed(const char* what, int32_t a, int32_t b = -1) {
  char text[160];
  if (b < 0)
    std::snprintf(text, sizeof text, "%s %d is outside the image", what, a);
  else
    std::snprintf(text, sizeof text, "%s %d/%d is outside the image", what, a, b);
  return text;
}

// High byte first: 01h, 2Ch is 300.
uint16_t BigEndian16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

// A dump fits its block when it contains the whole block and not a second one: the bytes past the
// block are dropped, but as many as another block would be a dump of something else.
bool Fits(uint32_t length, uint32_t block) { return length >= block && length / 2 < block; }

}  // namespace

// ---- short messages and program changes ----

LinkStatus CRemoteSynthImpl::OnShortMessage(IRemoteMIDI*, int64_t, const uint8_t* bytes, uint32_t length,
                                            int32_t source) {
  // Messages during a transfer are dropped but still answered with kDone, since that is no failure
  // of the link.
  if (!IsConnected()) return linkstatus::kError;
  if (IsBusy() || !bytes || length == 0) return linkstatus::kDone;
  // The realtime sink is called at once on this thread and gets the whole message; the model's own
  // work waits in the queue.
  if (IRTMIDISink* sink = rtSink_.load(std::memory_order_acquire))
    sink->OnRealtimeMIDI(this, bytes, static_cast<int32_t>(length));
  // At most three bytes are copied, because the caller's buffer may be gone when the queued work
  // runs. Bytes the message lacks stay zero.
  uint8_t m[3] = {0, 0, 0};
  std::memcpy(m, bytes, std::min<uint32_t>(length, 3));
  const uint32_t n = std::min<uint32_t>(length, 3);
  Enqueue([this, m0 = m[0], m1 = m[1], m2 = m[2], n, source] {
    if ((m0 & 0xF0) == 0xB0 && n >= 3) RealtimeControl().OnControlChange(m0, m1, m2, source);
    // One integer holds the message, first byte lowest, and its length on top: B0h 07h 64h becomes
    // 0x036407B0. A message of a single byte is not posted.
    if (n >= 2) Post(kNotifyShortMessage, static_cast<int32_t>(m0 | m1 << 8 | m2 << 16 | n << 24));
  });
  return linkstatus::kDone;
}

LinkStatus CRemoteSynthImpl::OnProgramChange(int32_t bank, int32_t program) {
  // During a transfer the instrument may be in a mode of the transfer's own, not the image's:
  // the sound is kept with that mode and taken once the transfer has ended.
  if (IsBusy() && !IsPreviewActive()) {
    // The mode is the one the link has now, not the image's, because a transfer may have moved the
    // instrument elsewhere.
    DeferSelection(LinkModeOf(static_cast<uint8_t>(link_->GetMode())), bank, program);
    return linkstatus::kDone;
  }
  // ApplyProgramChange tests for a preview and a transfer again, since either can begin while the
  // change waits in the queue.
  Enqueue([this, bank, program] { ApplyProgramChange(bank, program); });
  return linkstatus::kDone;
}

void CRemoteSynthImpl::DeferSelection(int32_t linkMode, int32_t bank, int32_t program) {
  if (linkMode != 0 && linkMode != 2 && linkMode != 4) return;
  // One slot for each of the link modes 0, 2 and 4, so a later selection in a mode replaces the
  // earlier one. Bank 3, program 5 is kept as 0x0305; -1 marks an empty slot.
  deferredSelections_[linkMode / 2].store((bank & 0xFF) << 8 | (program & 0xFF), std::memory_order_release);
}

// What the instrument chose while a transfer ran, taken once it has ended (main thread): the
// transfer's own mode changes and selections may have taken the instrument off it again, so the
// instrument goes back there and the image follows. A sound of another mode than the image's is
// selected in its mode, which is left again at once.
void CRemoteSynthImpl::FollowTheInstrument() {
  // A chunk the host loads on a thread of its own leaves it to the main thread's next end.
  if (!OnMainThread()) return;
  // Returning before anything is taken out leaves the announced mode and the selections for a
  // later call.
  if (stageLists_.load(std::memory_order_acquire) > 0 || IsBusy() || imagePins_ > 0) return;
  // The exchange takes the mode and empties the slot in one step, so an announcement from the
  // input thread is neither lost nor applied twice.
  const int32_t mode = announcedMode_.exchange(-1, std::memory_order_acq_rel);
  if (mode >= 0) {
    // Sent even when the image already has this mode, because the transfer may have left the
    // instrument in another.
    if (IsConnected()) link_->SendModeChange(mode);
    if (mode != GetMode()) ApplyModeChanged(mode);
  }
  int32_t deferred[3];
  // The slots are emptied before the next test, so selections found off-line or during a preview
  // are discarded rather than applied much later.
  for (int32_t i = 0; i < 3; ++i) deferred[i] = deferredSelections_[i].exchange(-1, std::memory_order_acq_rel);
  if (!IsConnected() || IsPreviewActive()) return;
  const int32_t current = GetLinkMode();
  bool left = false;
  // The other modes come first and the image's own mode last, so the instrument ends with the
  // sound the image shows as current.
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t linkMode = 2 * i;
    if (deferred[i] < 0 || linkMode == current) continue;
    // If the mode cannot be entered the selection is dropped: sent anyway, the program change
    // would hit the wrong mode.
    if (linkstatus::IsFailure(link_->SendModeChange(linkMode))) continue;
    left = true;
    linkpause::Sleep(50);
    link_->SendProgramChange(deferred[i] >> 8, deferred[i] & 0xFF);
    TakeProgramChange(linkMode, deferred[i] >> 8, deferred[i] & 0xFF);
  }
  // One mode change ends all the detours. It must come before the program change below, which is
  // meant for the image's mode.
  if (left) link_->SendModeChange(GetMode());
  if ((current == 0 || current == 2 || current == 4) && deferred[current / 2] >= 0) {
    const int32_t sound = deferred[current / 2];
    link_->SendProgramChange(sound >> 8, sound & 0xFF);
    TakeProgramChange(current, sound >> 8, sound & 0xFF);
  }
}

// The instrument copies the sound a program change selects into its current buffer as stored
// (no reference is repaired), keeping the tempo and arpeggiator bytes of the sound before unless
// the global setting loads them with the sound (bit 3 of global byte 4 for programs, bit 4 for
// combinations); the image's current buffer does the same.
void CRemoteSynthImpl::TakeSelectedSound(int32_t linkMode, const uint8_t* stored) {
  if (!stored || (linkMode != 0 && linkMode != 2)) return;
  const bool combination = linkMode == 0;
  // The flag is bit 4 (0x10) for combinations and bit 3 (0x08) for programs.
  const bool loadsArp = image_[img::kGlobalOffset + 4] & (combination ? 0x10 : 0x08);
  // The last two arguments name the bytes that stay as they are: 1236 to 1267 for a combination,
  // 1236 to 1255 for a program, none when the setting loads them.
  CopyRecord(combination ? img::kCurrentCombinationOffset : img::kCurrentProgramOffset, stored,
             combination ? img::kCombinationSize : img::kProgramSize, kTempoByte, loadsArp ? 0 : (combination ? 32 : 20));
}

LinkStatus CRemoteSynthImpl::ApplyProgramChange(int32_t bank, int32_t program) {
  // During a preview the image is not touched; the selection is only reported, and whoever runs
  // the preview selects the sound.
  if (IsPreviewActive()) {
    // Handed to SelectSound, which names a program bank by its list index.
    const int32_t selected = GetLinkMode() == 2 && bank > 10 ? bank - 1 : bank;
    // Bit 16 tells a sound from a mode, which ApplyModeChanged posts without it. In link mode 2,
    // bank 12 and program 5 become 0x10B05.
    Post(kNotifyPreviewEvent, (1 << 16) | ((selected & 0xFF) << 8) | (program & 0xFF));
    return linkstatus::kDone;
  }
  // Selected while a transfer runs (on the instrument or in the editor): taken at its end.
  if (IsBusy()) {
    DeferSelection(GetLinkMode(), bank, program);
    return linkstatus::kDone;
  }
  return TakeProgramChange(GetLinkMode(), bank, program);
}

// Takes a selection into the image: the number record, then the current buffer, then the sections
// that show it. Each case checks its arguments before it changes the image. The mode is a
// parameter because FollowTheInstrument also takes sounds of modes other than the image's.
LinkStatus CRemoteSynthImpl::TakeProgramChange(int32_t linkMode, int32_t bank, int32_t program) {
  // A newer selection than one deferred while a transfer ran.
  if (linkMode == 0 || linkMode == 2 || linkMode == 4)
    deferredSelections_[linkMode / 2].store(-1, std::memory_order_release);
  uint8_t* image = image_.get();
  uint8_t* records = image + img::kCurrentSoundRecordsOffset;
  int32_t notifiedBank = bank;
  switch (linkMode) {
    case 0: {
      // The check comes first because the offset computed below is added to the image pointer
      // untested.
      if (!img::IsCombinationBank(bank) || program < 0 || program > 127) return linkstatus::kError;
      records[8] = static_cast<uint8_t>(bank);
      records[9] = static_cast<uint8_t>(program);
      TakeSelectedSound(0, image + img::CombinationOffset(bank, program));
      sections_.combiPlay->ClearTimbreFlags();
      sections_.combiPlay->OnDataReplaced(nullptr);
      break;
    }
    case 2: {
      // Number and bank are tested before the lookup; a failed test and a lookup without result
      // both end as a null source.
      const uint8_t* source = program >= 0 && program <= 127 && IsValidBank(2, bank) ? GetProgramData(bank, program)
                                                                                      : nullptr;
      if (!source) return linkstatus::kError;
      // Programs are recorded and announced by list index, which is one less than the id above 10:
      // id 12 becomes 11.
      notifiedBank = bank > 10 ? bank - 1 : bank;
      records[0] = static_cast<uint8_t>(notifiedBank);
      records[1] = static_cast<uint8_t>(program);
      TakeSelectedSound(2, source);
      sections_.progPlay->ResetLocalValues();
      sections_.progPlay->OnDataReplaced(nullptr);
      sections_.progEdit->OnDataReplaced(nullptr);
      break;
    }
    case 4: {
      if (program < 0 || program > 127) return linkstatus::kError;
      // The song is not in the image yet. Its number is remembered, and ApplySong selects it when
      // its dump arrives.
      if (!IsValidIndex(4, program)) {
        pendingSong_ = program;
        return linkstatus::kError;
      }
      // Multis have no banks, so the bank byte is 0 and the number alone names the song.
      records[16] = 0;
      const int32_t old = records[17];
      uint8_t* current = image + img::kCurrentMultiOffset;
      // On a real change of song the current buffer is first written back to the old song's record
      // and then filled from the new one. Selecting the same song again skips this, so the edits
      // in the buffer stay.
      if (program != old && img::MultiRecordOffset(old) >= 0) {
        uint8_t* oldRecord = image + img::MultiRecordOffset(old);
        // Only the low four bits are the track; the rest of the byte is kept. 35h with track 7
        // becomes 37h.
        oldRecord[img::kMultiCurrentTrackByte] = static_cast<uint8_t>(
            (oldRecord[img::kMultiCurrentTrackByte] & 0xF0) | (sections_.multi->GetCurrentTrack() & 0x0F));
        CopyMulti(oldRecord, current);
        records[17] = static_cast<uint8_t>(program);
        CopyMulti(current, image + img::MultiRecordOffset(program));
      }
      // Read from the song's record after the copies above, so it is the track of the song now
      // selected.
      sections_.multi->SetCurrentTrack(image[img::MultiRecordOffset(program) + img::kMultiCurrentTrackByte] & 0x0F);
      sections_.multi->ClearTrackFlags();
      sections_.multi->OnDataReplaced(nullptr);
      link_->ResetTrackBanks();
      notifiedBank = 0;
      break;
    }
    // In link mode 8 a program change selects nothing: it is accepted, and neither the image nor
    // the observers hear of it.
    case 8:
      return linkstatus::kDone;
    default:
      return linkstatus::kError;
  }
  // Reached only when a sound was taken. The realtime values belong to the sound before, and the
  // arpeggiator section has to follow the new one.
  RealtimeControl().ResetValues();
  sections_.arpPattern->SyncFromGlobal();
  // The observers show the current sound of the image's mode.
  if (linkMode == GetLinkMode()) Post(kNotifyCurrentSound, ((notifiedBank & 0xFF) << 8) | (program & 0xFF));
  PublishState();
  return linkstatus::kDone;
}

// ---- current buffers ----

LinkStatus CRemoteSynthImpl::OnCurrentProgram(const uint8_t* data, uint32_t length) {
  // During a preview or a transfer the current buffer may hold something else than the user's
  // sound, so the dump is ignored without being reported as a failure.
  if (IsPreviewActive() || IsBusy()) return linkstatus::kDone;
  if (!Fits(length, img::kProgramSize)) {
    Refuse(Sized("a current program", length, img::kProgramSize));
    return linkstatus::kError;
  }
  // The bytes are copied before the return, as the queued work runs after the caller's buffer may
  // have been reused.
  Enqueue([this, bytes = dumps_.Take(data, img::kProgramSize)] {
    Received(img::kCurrentProgramOffset, bytes.data(), static_cast<int32_t>(img::kProgramSize));
    // The form ApplyModeChanged builds: mode before, mode after and a last byte, which is 1 for a
    // change of mode and 0 here, where only the data is new.
    const uint8_t record[3] = {2, 2, 0};
    sections_.progPlay->OnDataReplaced(record);
    sections_.progEdit->OnDataReplaced(record);
    sections_.arpPattern->SyncFromGlobal();
  });
  return linkstatus::kDone;
}

LinkStatus CRemoteSynthImpl::OnCurrentCombination(const uint8_t* data, uint32_t length) {
  if (IsPreviewActive() || IsBusy()) return linkstatus::kDone;
  if (!Fits(length, img::kCombinationSize)) {
    Refuse(Sized("a current combination", length, img::kCombinationSize));
    return linkstatus::kError;
  }
  Enqueue([this, bytes = dumps_.Take(data, img::kCombinationSize)] {
    // The image is written first, because the sections told below read their values from it.
    Received(img::kCurrentCombinationOffset, bytes.data(), static_cast<int32_t>(img::kCombinationSize));
    sections_.combiPlay->ClearTimbreFlags();
    sections_.combiPlay->OnDataReplaced(nullptr);
    sections_.arpPattern->SyncFromGlobal();
  });
  return linkstatus::kDone;
}

LinkStatus CRemoteSynthImpl::OnCurrentMulti(const uint8_t* data, uint32_t length) {
  if (IsPreviewActive() || IsBusy()) return linkstatus::kDone;
  if (!Fits(length, img::kMultiSize)) {
    Refuse(Sized("a current multi", length, img::kMultiSize));
    return linkstatus::kError;
  }
  Enqueue([this, bytes = dumps_.Take(data, img::kMultiSize)] {
    uint8_t* current = image_.get() + img::kCurrentMultiOffset;
    Received(img::kCurrentMultiOffset, bytes.data(), img::kMultiSize);
    // The dump's tempo bytes are replaced with the song's tempo as the section holds it, low byte
    // first.
    const int32_t tempo = sections_.multi->GetSongTempo();
    current[kTempoByte] = static_cast<uint8_t>(tempo & 0xFF);
    current[kTempoByte + 1] = static_cast<uint8_t>((tempo >> 8) & 0xFF);
    // The tempo was written after Received had recorded the dump, so the change has to be reported
    // separately.
    TouchRecords(img::kCurrentMultiOffset, img::kMultiSize);
    sections_.multi->ClearTrackFlags();
    sections_.multi->OnDataReplaced(nullptr);
    const SoundRef ref = CurrentSoundOf(GetLinkMode());
    Post(kNotifyCurrentSound, ref.bank << 8 | ref.number);
    sections_.arpPattern->SyncFromGlobal();
  });
  return linkstatus::kDone;
}

// ---- banks ----

void CRemoteSynthImpl::ProgramListsChanged() {
  // While deferrals are counted the lists are only marked stale; ResumeSoundLists rebuilds them
  // once at the end instead of once for each dump.
  programListsStale_ = soundListDeferrals_ > 0;
  if (programListsStale_) return;
  FindFirstSoundOfEachCategory(firstPrograms_.data(), &programs_, 2);
  RebuildCategoryLists(programCategories_, &programs_, 2);
}

void CRemoteSynthImpl::CombinationListsChanged() {
  // The same deferral as for programs, with a flag of its own, so that only the lists that changed
  // are rebuilt.
  combiListsStale_ = soundListDeferrals_ > 0;
  if (combiListsStale_) return;
  FindFirstSoundOfEachCategory(firstCombis_.data(), &combinations_, 0);
  RebuildCategoryLists(combiCategories_, &combinations_, 0);
}

void CRemoteSynthImpl::ResumeSoundLists() {
  // Deferrals nest: from 2 the count falls to 1 and nothing is rebuilt, from 1 to 0 the stale
  // lists are. A call without a deferral does nothing.
  if (soundListDeferrals_ == 0 || --soundListDeferrals_ > 0) return;
  if (programListsStale_) ProgramListsChanged();
  if (combiListsStale_) CombinationListsChanged();
}

// Bank -1 means all user banks and number -1 the whole of one bank. The size to expect is settled
// first, then compared with what came; only a dump that passes both checks is queued.
LinkStatus CRemoteSynthImpl::OnPrograms(int32_t bank, int32_t number, const uint8_t* data, uint32_t length) {
  uint32_t need = img::kProgramSize;
  if (bank == -1) {
    need = kAllPrograms;
  } else if (!img::IsUserProgramBank(bank) || number < -1 || number >= img::kSoundsPerBank) {
    Refuse(Indexed("a program dump for bank/program", bank, number < 0 ? 0 : number));
    return linkstatus::kError;
  } else if (number == -1) {
    need = img::kProgramBankSize;
  }
  // The upper limit matters as well: a whole bank sent under the number of one program is refused,
  // not cut to its first record.
  if (!Fits(length, need)) {
    Refuse(Sized("a program dump", length, need));
    return linkstatus::kError;
  }
  Enqueue([this, bank, number, bytes = dumps_.Take(data, need)] { ApplyPrograms(bank, number, bytes); });
  return linkstatus::kDone;
}

// Writes the dump, brings the lists up to date and then notifies, so an observer that reads the
// lists finds the new names.
void CRemoteSynthImpl::ApplyPrograms(int32_t bank, int32_t number, const Bytes& data) {
  if (bank == -1) {
    Received(img::kProgramBanksOffset, data.data(), static_cast<int32_t>(kAllPrograms));
    ProgramListsChanged();
    // The kind is in bits 16 and up, the bank in the next byte, the number in the lowest. FFh for
    // both means all programs.
    Post(kNotifyDataReceived, 0x2FFFF);
    // Runs here too because ProgramListsChanged may have been deferred; after a full dump the
    // first sound of each category is then current all the same.
    FindFirstSoundOfEachCategory(firstPrograms_.data(), &programs_, 2);
    return;
  }
  if (number == -1) {
    Received(img::ProgramOffset(bank, 0), data.data(), static_cast<int32_t>(img::kProgramBankSize));
  } else {
    Received(img::ProgramOffset(bank, number), data.data(), static_cast<int32_t>(img::kProgramSize));
  }
  ProgramListsChanged();
  // FFh as the number stands for the whole bank: bank 6 gives 0x206FF, its program 5 gives
  // 0x20605.
  Post(kNotifyDataReceived, 0x20000 | bank << 8 | (number < 0 ? 0xFF : number));
}

// Follows the rules of OnPrograms, with the combination banks and sizes.
LinkStatus CRemoteSynthImpl::OnCombinations(int32_t bank, int32_t number, const uint8_t* data, uint32_t length) {
  uint32_t need = img::kCombinationSize;
  if (bank == -1) {
    need = kAllCombinations;
  } else if (!img::IsCombinationBank(bank) || number < -1 || number >= img::kSoundsPerBank) {
    Refuse(Indexed("a combination dump for bank/combination", bank, number < 0 ? 0 : number));
    return linkstatus::kError;
  } else if (number == -1) {
    need = img::kCombinationBankSize;
  }
  if (!Fits(length, need)) {
    Refuse(Sized("a combination dump", length, need));
    return linkstatus::kError;
  }
  Enqueue([this, bank, number, bytes = dumps_.Take(data, need)] { ApplyCombinations(bank, number, bytes); });
  return linkstatus::kDone;
}

void CRemoteSynthImpl::ApplyCombinations(int32_t bank, int32_t number, const Bytes& data) {
  if (bank == -1) {
    Received(img::kCombinationBanksOffset, data.data(), static_cast<int32_t>(kAllCombinations));
    CombinationListsChanged();
    // Combinations are kind 0, so the upper part is empty and only the two FFh bytes for all
    // remain.
    Post(kNotifyDataReceived, 0xFFFF);
    // As with programs, this search is made even when the list rebuild was deferred.
    FindFirstSoundOfEachCategory(firstCombis_.data(), &combinations_, 0);
    return;
  }
  if (number == -1) {
    Received(img::CombinationOffset(bank, 0), data.data(), static_cast<int32_t>(img::kCombinationBankSize));
  } else {
    Received(img::CombinationOffset(bank, number), data.data(), static_cast<int32_t>(img::kCombinationSize));
  }
  CombinationListsChanged();
  Post(kNotifyDataReceived, bank << 8 | (number < 0 ? 0xFF : number));
}

// ---- multis and songs ----

LinkStatus CRemoteSynthImpl::OnMulti(int32_t index, const uint8_t* data, uint32_t length) {
  // Index -1 asks for the whole bank, measured in full records of kMultiRecordSize; a single multi
  // is measured by kMultiSize.
  const uint32_t need = index == -1 ? kAllMultis : img::kMultiSize;
  if (index != -1 && img::MultiRecordOffset(index) < 0) {
    Refuse(Indexed("a multi dump for multi", index));
    return linkstatus::kError;
  }
  if (!Fits(length, need)) {
    Refuse(Sized("a multi dump", length, need));
    return linkstatus::kError;
  }
  Enqueue([this, index, bytes = dumps_.Take(data, need)] { ApplyMulti(index, bytes); });
  return linkstatus::kDone;
}

void CRemoteSynthImpl::ApplyMulti(int32_t index, const Bytes& data) {
  if (index == -1) {
    Received(img::kMultiBankOffset, data.data(), static_cast<int32_t>(kAllMultis));
    Post(kNotifyDataReceived, 0x4FFFF);
    return;
  }
  Received(img::MultiRecordOffset(index), data.data(), static_cast<int32_t>(img::kMultiSize));
  // A dump of one multi also marks its song as used. The whole-bank path does not go through here.
  MarkSongUsed(index);
  Post(kNotifyDataReceived, 0x40000 | index);
}

LinkStatus CRemoteSynthImpl::OnSong(int32_t index, const uint8_t* data, uint32_t length) {
  if (img::MultiRecordOffset(index) < 0) {
    Refuse(Indexed("a song dump for song", index));
    return linkstatus::kError;
  }
  // A song of 3 to 5 bytes would be read past its end.
  if (length > 2 && length <= kSongTempoHigh) {
    Refuse(Sized("a song dump", length, kSongTempoHigh + 1));
    return linkstatus::kError;
  }
  Enqueue([this, index, bytes = dumps_.Take(data, length)] { ApplySong(index, bytes); });
  return linkstatus::kDone;
}

void CRemoteSynthImpl::ApplySong(int32_t index, const Bytes& data) {
  // A record that FillKeeps reports is left exactly as it is, tempo and track included.
  if (FillKeeps(img::MultiRecordOffset(index))) return;
  uint8_t* record = image_.get() + img::MultiRecordOffset(index);
  if (data.size() <= 2) {
    // No such song on the synthesizer.
    if (record[img::kMultiEmptyFlagByte] == 0) {
      std::memset(record, ' ', kSoundNameLength);
      ClearSongs(index);
    }
    return;
  }
  const int32_t track = data[kSongTrackByte] & 0x0F;
  // The track replaces the low four bits; the upper four belong to something else and are kept.
  record[img::kMultiCurrentTrackByte] = static_cast<uint8_t>((record[img::kMultiCurrentTrackByte] & 0xF0) | track);
  record[kTempoByte] = data[kSongTempoLow];
  record[kTempoByte + 1] = data[kSongTempoHigh];
  // The track and tempo kept in step with the instrument's song; an edit of the rest stays one.
  TouchRecords(img::MultiRecordOffset(index) + img::kMultiCurrentTrackByte, 1);
  TouchRecords(img::MultiRecordOffset(index) + kTempoByte, 2);
  // For the song selected now the multi section has its own track and tempo, which have to follow
  // the record.
  if (index == SongNumber()) {
    sections_.multi->SetCurrentTrack(track);
    sections_.multi->SetSongTempo(data[kSongTempoHigh] << 8 | data[kSongTempoLow]);
  } else if (index == pendingSong_) {
    // The selection TakeProgramChange had to put off. The number is cleared afterwards, so if the
    // song is refused once more it is not remembered again.
    ApplyProgramChange(0, index);
    pendingSong_ = -1;
  }
}

// ---- global, kits, patterns, favorites ----

LinkStatus CRemoteSynthImpl::OnGlobal(const uint8_t* data, uint32_t length) {
  if (!Fits(length, img::kGlobalSize)) {
    Refuse(Sized("a global dump", length, img::kGlobalSize));
    return linkstatus::kError;
  }
  Enqueue([this, bytes = dumps_.Take(data, img::kGlobalSize)] { ApplyGlobal(bytes); });
  return linkstatus::kDone;
}

// Favorites are refreshed along with the global section, and the notification is the one
// OnFavorites sends.
void CRemoteSynthImpl::ApplyGlobal(const Bytes& data) {
  Received(img::kGlobalOffset, data.data(), static_cast<int32_t>(img::kGlobalSize));
  sections_.global->OnInstrumentHasData();
  sections_.favorite->OnDataReplaced(nullptr);
  Post(kNotifyDataReceived, 0x800FF);
}

namespace {

constexpr int32_t kLowBankKits = kFirstHighKit;                            // bank 0 (code 00): kits 0-41
// 58 - 42 = 16 kits, the only ones with a second address.
constexpr int32_t kHighBankKits = img::kUserDrumKitCount - kFirstHighKit;  // bank 1 (code 40h): 42-57

// The kits a drum-kit dump names: `count` kits from kit `first`; none for an address outside the
// image. Bank 0's dump names its 42 kits, or all 58 when it contains more than 42.
struct KitSpan {
  // A count of 0 marks an address that names no kit.
  int32_t first = 0, count = 0;
};

// Turns the link's address into positions among the 58 kits. Bank -1 is all of them, and a
// negative kit means the whole bank.
KitSpan NamedKits(int32_t bank, int32_t kit, uint32_t length) {
  if (bank == -1) return {0, img::kUserDrumKitCount};
  if (kit >= 0) {
    // Bank 0 reaches all 58 kits directly. Bank 1 counts from kit 42, so its kit 3 is kit 45, the
    // same as kit 45 of bank 0.
    if (bank == 0 && kit < img::kUserDrumKitCount) return {kit, 1};
    if (bank == 1 && kit < kHighBankKits) return {kFirstHighKit + kit, 1};
    return {};
  }
  if (bank == 1) return {kFirstHighKit, kHighBankKits};
  // The length decides between 42 and 58. A dump of 43 kits is read as one of 58, which the caller
  // then refuses because the count does not match.
  if (bank == 0) return {0, length / img::kDrumKitSize > kLowBankKits ? img::kUserDrumKitCount : kLowBankKits};
  return {};
}

// The count alone tells which dump was expected, as 1, 16, 42 and 58 all differ.
std::string KitsSized(const KitSpan& kits, uint32_t length) {
  const uint32_t want = static_cast<uint32_t>(kits.count) * img::kDrumKitSize;
  if (kits.count == 1) return Sized("a drum-kit dump", length, want);
  if (kits.count == kHighBankKits) return Sized("a dump of the 16 drum kits of bank 40h", length, want);
  if (kits.count == kLowBankKits) return Sized("a dump of the 42 drum kits of bank 00", length, want);
  return Sized("a dump of all 58 drum kits", length, want);
}

}  // namespace

// A drum-kit dump contains the whole kits it names and less than one kit more (those bytes are
// dropped): one kit, the 16 of bank 40h, the 42 of bank 00 or all 58; any other number of whole
// kits is a dump cut short, or one of something else.
LinkStatus CRemoteSynthImpl::OnDrumKits(int32_t bank, int32_t kit, const uint8_t* data, uint32_t length) {
  const KitSpan kits = NamedKits(bank, kit, length);
  // Tested before the empty span, so an unknown bank code gets a text of its own instead of
  // numbers that mean nothing.
  if (bank == kNoDrumKitBank) {
    Refuse("a drum-kit dump whose bank code is neither 00 nor 40h");
    return linkstatus::kError;
  }
  if (kits.count == 0) {
    Refuse(Indexed("a drum-kit dump for bank/kit", bank, kit < 0 ? 0 : kit));
    return linkstatus::kError;
  }
  // Stricter than Fits, which accepts anything below twice the block: 20 kits sent for bank 40h
  // would pass there, but 20 is not 16.
  if (length / img::kDrumKitSize != static_cast<uint32_t>(kits.count)) {
    Refuse(KitsSized(kits, length));
    return linkstatus::kError;
  }
  const uint32_t need = static_cast<uint32_t>(kits.count) * img::kDrumKitSize;
  Enqueue([this, first = kits.first, bytes = dumps_.Take(data, need)] {
    // Kits lie one after another in the image, so one write from the first covers the span, with
    // the size taken from the bytes copied.
    Received(img::UserDrumKitOffset(first), bytes.data(), static_cast<int32_t>(bytes.size()));
    sections_.drumKit->PostSectionChanged();
  });
  return linkstatus::kDone;
}

LinkStatus CRemoteSynthImpl::OnArpPatterns(int32_t index, const uint8_t* data, uint32_t length) {
  // Index -1 is the dump of all patterns, any other index a single one.
  const uint32_t need = index == -1 ? kAllArpPatterns : img::kArpPatternSize;
  if (index != -1 && img::ArpPatternOffset(index) < 0) {
    Refuse(Indexed("an arpeggio pattern dump for pattern", index));
    return linkstatus::kError;
  }
  if (!Fits(length, need)) {
    Refuse(Sized("an arpeggio pattern dump", length, need));
    return linkstatus::kError;
  }
  Enqueue([this, index, bytes = dumps_.Take(data, need)] {
    const int32_t at = index == -1 ? img::kArpPatternsOffset : img::ArpPatternOffset(index);
    Received(at, bytes.data(), static_cast<int32_t>(bytes.size()));
    // The arpeggiator section is told whichever pattern came; the notification does not say which
    // one it was.
    sections_.arpPattern->SyncFromGlobal();
    Post(kNotifyDataReceived, 0xA00FF);
  });
  return linkstatus::kDone;
}

LinkStatus CRemoteSynthImpl::OnFavorites(int32_t first, const uint8_t* data, uint32_t length) {
  uint32_t copy = 0;
  if (first == -1) {
    if (!Fits(length, kAllFavorites)) {
      Refuse(Sized("a favorites dump", length, kAllFavorites));
      return linkstatus::kError;
    }
    copy = kAllFavorites;
  } else if (img::FavoriteOffset(first) < 0) {
    Refuse(Indexed("a favorites dump for favorite", first));
    return linkstatus::kError;
  } else if (length < static_cast<uint32_t>(img::kFavoriteSize)) {
    Refuse(Sized("a favorites dump", length, img::kFavoriteSize));
    return linkstatus::kError;
  } else {
    // Whole records from first on, never past the last one.
    const uint32_t room = static_cast<uint32_t>(img::kFavoriteCount - first) * img::kFavoriteSize;
    // A whole number of records is taken as a run and cut at the last favorite: three records sent
    // for the second to last write two. Any other length counts as one record with bytes to drop.
    copy = length % img::kFavoriteSize == 0 ? std::min(length, room) : img::kFavoriteSize;
  }
  Enqueue([this, first, bytes = dumps_.Take(data, copy)] {
    // A first of -1 means the whole block and starts at favorite 0.
    Received(img::FavoriteOffset(first < 0 ? 0 : first), bytes.data(), static_cast<int32_t>(bytes.size()));
    sections_.favorite->OnDataReplaced(nullptr);
    Post(kNotifyDataReceived, 0x800FF);
  });
  return linkstatus::kDone;
}

LinkStatus CRemoteSynthImpl::OnSystemRTC(const uint8_t* data, uint32_t length) {
  Enqueue([this, bytes = dumps_.Take(data, length)] {
    sections_.systemRtc->LoadValues(bytes.data(), static_cast<int32_t>(bytes.size()));
  });
  return linkstatus::kDone;
}

// ---- expansion banks ----

LinkStatus CRemoteSynthImpl::OnExBankInfo(int32_t count, CNextDumpRecord* record) {
  // An instrument without expansion banks: nothing follows, and that is no failure.
  if (count <= 0 || !record) return linkstatus::kDone;
  // Expected size of the list dump as sent, with one more byte for every 7 or part of 7. For 2
  // banks n is 240, (240 + 6) / 7 is 35, and 275 is stored.
  const int32_t n = 80 * count + 80;
  record->size.store(n + (n + 6) / 7, std::memory_order_release);
  record->kind.store(kExBankListKind, std::memory_order_release);
  return linkstatus::kDone;
}

LinkStatus CRemoteSynthImpl::OnExBankList(bool multisamples, CNextDumpRecord* record, const uint8_t* data,
                                          uint32_t length) {
  if (!record) return linkstatus::kError;
  const int32_t size = record->size.load(std::memory_order_acquire);
  // Takes the extra bytes off again: 275 - (275 + 7) / 8 = 275 - 35 = 240.
  const int32_t announced = size - (size + 7) / 8;
  // The announced size bounds what is read, and so does what came.
  const uint32_t usable = std::min<uint32_t>(length, announced > 0 ? static_cast<uint32_t>(announced) : 0);
  // Less than one entry is an empty list, not an error.
  if (usable < static_cast<uint32_t>(kExBankEntrySize)) return linkstatus::kDone;
  const Bytes bytes = PlainCopy(data, usable);
  // The banks the input thread checks sample lists against.
  {
    std::lock_guard<std::mutex> lock(exBankLock_);
    // Multisamples and drum samples have separate lists, since the same bank can have a different
    // count in each.
    auto& known = exBankCounts_[multisamples ? 0 : 1];
    // The bound admits whole entries only, so a cut one at the end is ignored and the count at
    // bytes 38 and 39 can be read.
    for (size_t at = 0; at + kExBankEntrySize <= bytes.size(); at += kExBankEntrySize) {
      const int32_t id = BigEndian16(&bytes[at]);
      const int32_t samples = BigEndian16(&bytes[at + 38]);
      if (samples == 0 || id < 2) continue;
      // A bank already known keeps its first count; a repeated list adds no second entry.
      if (std::none_of(known.begin(), known.end(), [&](const auto& k) { return k.first == id; }))
        known.emplace_back(id, samples);
    }
  }
  // The names are filled in on the main thread, while the counts are already known here, so a
  // sample list that follows at once can be checked.
  Enqueue([this, multisamples, bytes] { ApplyExBankList(multisamples, bytes); });
  return linkstatus::kDone;
}

void CRemoteSynthImpl::ApplyExBankList(bool multisamples, const Bytes& data) {
  ExBankList& list = ExBanksArriving().List(multisamples ? CExBankSampleNameLists::kMultisamples
                                                         : CExBankSampleNameLists::kDrumSamples);
  for (size_t at = 0; at + kExBankEntrySize <= data.size(); at += kExBankEntrySize) {
    const uint8_t* e = &data[at];
    const int32_t id = BigEndian16(e), samples = BigEndian16(e + 38);
    // The same condition as on the input thread, so both sides leave out the same entries.
    if (samples == 0 || id < 2) continue;
    // The names as "%-.4s" and "%-.32s" print them: up to a zero byte.
    const std::string shortName(std::string(e + 2, e + 6).c_str());
    const std::string longName(std::string(e + 6, e + 38).c_str());
    AddExBank(list, id, shortName.c_str(), longName.c_str(), samples);
  }
}

LinkStatus CRemoteSynthImpl::OnExBankSampleList(bool multisamples, int32_t bankId, CNextDumpRecord*,
                                                const uint8_t* items, uint32_t length) {
  if (bankId < 2) return linkstatus::kDone;
  // Stays -1 for a bank no list has announced, which is refused below because the number of its
  // items is unknown.
  int32_t samples = -1;
  {
    std::lock_guard<std::mutex> lock(exBankLock_);
    for (const auto& k : exBankCounts_[multisamples ? 0 : 1])
      if (k.first == bankId) samples = k.second;
  }
  if (samples < 0) {
    Refuse(Indexed("a sample-name list for expansion bank", bankId));
    return linkstatus::kError;
  }
  // As many items as the bank announced, and as came.
  const uint32_t usable = std::min<uint32_t>(length, static_cast<uint32_t>(samples) * kExBankItemSize);
  Enqueue([this, multisamples, bankId, bytes = PlainCopy(items, usable - usable % kExBankItemSize)] {
    ApplyExBankSamples(multisamples, bankId, bytes);
  });
  return linkstatus::kDone;
}

void CRemoteSynthImpl::ApplyExBankSamples(bool multisamples, int32_t bankId, const Bytes& items) {
  CExBank* bank = FindExBankInRange(ExBanksArriving().List(multisamples ? CExBankSampleNameLists::kMultisamples
                                                                        : CExBankSampleNameLists::kDrumSamples),
                                    bankId);
  // Without a bank in the arriving lists the names have nowhere to go and are dropped.
  if (!bank) return;
  for (size_t at = 0; at + kExBankItemSize <= items.size(); at += kExBankItemSize) {
    const uint8_t* item = &items[at];
    // A name of blanks or control characters only would show as an empty line, so it is replaced
    // with dashes. The search ends at the first zero byte.
    bool printable = false;
    for (int i = 1; i <= 24 && item[i] != 0; ++i)
      if (item[i] > ' ') printable = true;
    char name[32];
    if (printable)
      std::snprintf(name, sizeof name, "%-24.24s", std::string(item + 1, item + 25).c_str());
    else
      std::snprintf(name, sizeof name, "----");
    // Only the low three bits of byte 26 are used, and bit 0 of byte 25 is passed on inverted.
    AddExBankSample(*bank, static_cast<int16_t>(BigEndian16(item)), item[26] & 0x07, !(item[25] & 0x01), name);
  }
}

void CRemoteSynthImpl::OnExBankChanged() { dispatch_->Post(this, kExBankChangedEvent, 0, true); }

// ---- mode, volume, parameters ----

LinkStatus CRemoteSynthImpl::OnMasterVolume(int32_t volume) {
  Enqueue([this, volume] {
    // Limited to 0x3FFF, the largest 14-bit value. The notification gets the same limit, so it
    // agrees with what is stored.
    masterVolume_.store(std::min(volume, 0x3FFF), std::memory_order_release);
    Post(kNotifyMasterVolume, std::min(volume, 0x3FFF));
  });
  return linkstatus::kDone;
}

void CRemoteSynthImpl::OnModeChanged(int32_t mode) {
  // During a stage list or a transfer the last announced mode is applied at its end: their own
  // mode changes would undo it on the instrument's side only.
  if (stageLists_.load(std::memory_order_acquire) > 0 || IsBusy()) {
    // One slot is enough: a later announcement replaces the earlier one, and FollowTheInstrument
    // applies the last.
    announcedMode_.store(mode, std::memory_order_release);
    return;
  }
  Enqueue([this, mode] { ApplyModeChanged(mode); });
}

// Moves the image to a mode the instrument announced. The sound mode and link mode are set before
// a section is told, so that section already sees the new mode; the common steps at the end run
// for known modes only.
void CRemoteSynthImpl::ApplyModeChanged(int32_t mode) {
  // A preview keeps its own modes and restores them at its end, so the change is reported to it
  // and not applied.
  if (IsPreviewActive()) {
    Post(kNotifyPreviewEvent, mode & 0xFF);
    return;
  }
  // Kept for the record given to the sections, and to put the byte back when the mode turns out to
  // be unknown.
  const int32_t old = image_[img::kModeByteOffset];
  SetModeByte(mode);
  const uint8_t record[3] = {static_cast<uint8_t>(old), static_cast<uint8_t>(mode), 1};
  switch (mode) {
    // The sound mode takes the number itself, while the link mode joins pairs: 0 and 1 use 0, 2
    // and 3 use 2.
    case 0:
    case 1:
      soundMode_.store(static_cast<uint8_t>(mode));
      linkMode_.store(0);
      sections_.combiPlay->OnDataReplaced(record);
      break;
    case 2:
      soundMode_.store(2);
      linkMode_.store(2);
      sections_.progPlay->OnDataReplaced(record);
      break;
    case 3:
      soundMode_.store(3);
      linkMode_.store(2);
      sections_.progEdit->OnDataReplaced(record);
      break;
    case 4:
      soundMode_.store(4);
      linkMode_.store(4);
      sections_.multi->OnDataReplaced(record);
      break;
    // Global mode has no sound of its own, so the sound and link modes stay. Only when it is
    // entered from mode 8 do they return to the saved ones, since the work there needs an ordinary
    // sound.
    case 6:
      sections_.global->OnDataReplaced(record);
      sections_.drumKit->PostSectionChanged();
      if (GetSoundMode() == 8) {
        soundMode_.store(savedSoundMode_);
        linkMode_.store(savedLinkMode_);
        sections_.progPlay->OnDataReplaced(record);
      }
      break;
    case 8:
      // The modes favorites mode was entered from; announced again while in it, they stay.
      if (GetSoundMode() != 8) {
        savedSoundMode_ = GetSoundMode();
        savedLinkMode_ = static_cast<uint8_t>(GetLinkMode());
      }
      soundMode_.store(8);
      linkMode_.store(8);
      break;
    // An unknown mode leaves no trace: the byte is put back and nobody is notified.
    default:
      SetModeByte(old);
      return;
  }
  sections_.arpPattern->SyncFromGlobal();
  sections_.arpPattern->AnnounceSelector();
  Post(kNotifyMode, mode);
  // A bank select received for the mode before must not be combined with a program change in the
  // new one, so the model and the link both forget theirs.
  ResetBankSelects(mode);
  link_->ResetBankState();
  PublishState();
}

void CRemoteSynthImpl::OnParameterChange(int32_t sectionCode, int32_t id, int32_t value) {
  Enqueue([this, sectionCode, id, value] { ApplyParameterChange(sectionCode, id, value); });
}

void CRemoteSynthImpl::ApplyParameterChange(int32_t sectionCode, int32_t id, int32_t value) {
  // In link mode 8 only the favorites section takes changes; the other sections' sounds are not
  // the ones playing.
  if (GetLinkMode() == 8 && sectionCode != 8) return;
  // Passed on with the value, so the sections can tell a received change from one made in the
  // editor.
  constexpr int32_t kReceived = 2;
  switch (sectionCode) {
    case 0:
    case 1: sections_.combiPlay->ApplyReceivedValue(id, value, kReceived); break;
    case 2: sections_.progPlay->ApplyReceivedValue(id, value, kReceived); break;
    case 3: sections_.progEdit->ApplyReceivedValue(id, value, kReceived); break;
    case 4: sections_.multi->ApplyReceivedValue(id, value, kReceived); break;
    case 6:
      sections_.global->ApplyReceivedValue(id, value, kReceived);
      // The arpeggiator section depends on this global value and has to read it again.
      if (id == 0x6200) sections_.arpPattern->SyncFromGlobal();
      break;
    case 8:
      sections_.favorite->ApplyReceivedValue(id, value, kReceived);
      // Id 0 of the favorites section is the selection itself, so the fourth current-sound record
      // changes too and the observers are told.
      if (id == 0) {
        uint8_t* record = image_.get() + img::CurrentSoundRecordOffset(3);
        record[0] = 0;
        record[1] = static_cast<uint8_t>(value);
        sections_.favorite->SelectFavorite(value & 0x7F, kReceived);
        Post(kNotifyCurrentSound, value & 0xFF);
      }
      break;
    default:
      break;
  }
}

LinkStatus CRemoteSynthImpl::OnGlobalArrayParameter(int32_t index, int32_t value) {
  // Fourteen values, 0 to 13, can be addressed.
  if (index < 0 || index > 13) return linkstatus::kError;
  Enqueue([this, index, value] {
    // The index is joined to the 0xB0000000 prefix as an unsigned number, because the prefix does
    // not fit a positive int32_t: index 5 gives 0xB0000005.
    sections_.systemRtc->ApplyReceivedArrayValue(static_cast<int32_t>(0xB0000000u | static_cast<uint32_t>(index)),
                                                 value, 2);
  });
  return linkstatus::kDone;
}

LinkStatus CRemoteSynthImpl::OnDrumKitParameter(int32_t kit, int32_t key, int32_t parameter, int32_t value) {
  // Checked here, before queuing, so that the link gets the error as the answer to this message.
  if (img::UserDrumKitOffset(kit) < 0) return linkstatus::kError;
  Enqueue([this, kit, key, parameter, value] {
    // Key and parameter share one id, the key in the upper part: key 60, parameter 3 is 60 * 256 +
    // 3 = 15363.
    sections_.drumKit->ApplyReceivedKitValue(key * 256 + parameter, kit, value, 2);
  });
  return linkstatus::kDone;
}

LinkStatus CRemoteSynthImpl::OnArpPatternParameter(int32_t pattern, int32_t kind, int32_t step, int32_t value) {
  if (img::ArpPatternOffset(pattern) < 0) return linkstatus::kError;
  // Kinds 6 to 22 exist for each step and carry it in the upper byte: step 2, kind 7 is 519. For
  // the other kinds the step is ignored.
  const int32_t id = kind == 6 ? step * 256 + 6 : kind >= 7 && kind <= 22 ? step * 256 + kind : kind;
  // The section counts patterns from five higher than the link does, so the link's pattern 0 is
  // its 5.
  Enqueue([this, id, pattern, value] { sections_.arpPattern->ApplyReceivedPatternValue(id, pattern + 5, value, 2); });
  return linkstatus::kDone;
}

void CRemoteSynthImpl::OnTrackProgramChange(int32_t mode, int32_t track, int32_t bank, int32_t program) {
  // Only multi mode has tracks that receive a program of their own, numbered 0 to 15; anything
  // else is ignored.
  if (mode != 4 || track < 0 || track > 15) return;
  // The link names the bank by its id; the track keeps it by its list index. A bank select that
  // names no bank changes the program only.
  const ProgramBankIndex index = ToBankIndex(ProgramBankId(bank));
  Enqueue([this, track, index, program] {
    if (!index.IsBank()) {
      sections_.multi->SetTrackProgram(track, program);
    } else {
      // Bank and program are set in one call, so the track is never left with the new bank and the
      // old program.
      const uint8_t pair[2] = {static_cast<uint8_t>(index.value), static_cast<uint8_t>(program)};
      sections_.multi->SetTrackBankProgram(track, pair);
    }
  });
}

void CRemoteSynthImpl::OnSequencerRunning(int32_t, bool running, bool previous) {
  // Only a change of state is passed on; a repeated report would notify the observers for nothing.
  if (running == previous) return;
  Enqueue([this, running] {
    Post(kNotifyRunning, running ? 1 : 0);
    // A chunk that waited for the stop.
    if (!running) TakeOnWaitingChunks();
  });
}

}  // namespace Q52730
