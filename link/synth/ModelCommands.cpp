// The command entry of the model and its transfer commands: whole memories, sounds, banks,
// global data, drum kits, arpeggio patterns and favorites between the image and the synthesizer.
// Every index is checked on both sides before it reaches the image or the link. Main thread.
#include <cstring>
#include <string>

#include "link/LinkPause.h"
#include "link/synth/ImageTemplates.h"
#include "link/synth/RemoteSynthImpl.h"
#include "model/NamingHelpers.h"
#include "model/ProcessGlobals.h"

namespace Q52730 {
namespace img = image;

namespace {

bool Failed(LinkStatus s) { return linkstatus::IsFailure(s); }

// Keeps the first failure of a run of steps that all go ahead.
void KeepFirstFailure(LinkStatus& kept, LinkStatus s) {
  // While the kept status is no failure, each new one replaces it; once a failure is in, later
  // steps cannot overwrite it. Done, time-out, done ends as the time-out.
  if (!Failed(kept)) kept = s;
}

// Bits of one flags argument, free to combine: 6 asks for the stored sounds with a write, 3 for
// the stored and the current ones.
constexpr int32_t kFlagCurrent = 1, kFlagStored = 2, kFlagWrite = 4;
constexpr LinkStatus kModeIsWrong = 0xC0000004;
// Pattern numbers count the presets in, the image's records do not: 0 to 4 are presets, number 5
// is record 0 and number 1284 is record 1279. Whoever passes a number on to the image or the link
// subtracts kFirstUserPatternNumber first.
constexpr int32_t kLastArpPatternNumber = 1284, kFirstUserPatternNumber = 5;

// A write request that failed may still have been carried out when what failed is its answer.
bool MayHaveWritten(LinkStatus s) { return s == linkstatus::kTimeOut || s == linkstatus::kCancelled; }

// -1 (all) or 0 to last.
bool AllOrIn(int32_t v, int32_t last) { return v >= -1 && v <= last; }
// Both ends belong to the range.
bool In(int32_t v, int32_t first, int32_t last) { return v >= first && v <= last; }

}  // namespace

// Runs one command to its end and returns whether it succeeded. The status pointer may be null,
// and it is not filled on every path: an index out of range returns false without touching it, and
// some commands hand over a status for certain outcomes alone. A caller has to give it a starting
// value and judge success by the return value. Commands the switch does not name go on to
// ExecuteUtility.
bool CRemoteSynthImpl::ExecuteCommand(int32_t command, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                                      LinkStatus* status) {
  // What has already come in is taken over first, so the command decides on the image as it is
  // now. Requests to the link are followed by the same call for the same reason.
  ApplyReceived();
  // A note left by the previous command must not be shown with this one.
  commandNote_.clear();
  // What the gate leaves out is said under the command's name.
  CInstrumentGate::CommandScope named(gate_, CommandName(command));
  // A host chunk that came while the command's lists ran is taken on at its end.
  struct End {
    CRemoteSynthImpl& model;
    // The destructor covers every return of the switch. It is declared after the command's scope
    // and so is destroyed before it: AfterStageList still runs under the command's name.
    ~End() { model.AfterStageList(); }
  } end{*this};
  // Separate from the result below because some commands report a status and go on, or report it
  // in certain cases while the return value tells the rest.
  const auto put = [&](LinkStatus s) {
    if (status) *status = s;
  };
  const auto result = [&](LinkStatus s) {
    put(s);
    return !Failed(s);
  };
  switch (command) {
    case kCmdTransmitAll: {
      // What the editor has goes out; what it never had is left out and said.
      TransmitPlan plan = HeldPlan(TransmitScope(true), image_.get());
      // The plan has already counted what it leaves out, so the tally starts with that number. The
      // loop then adds one for each slice that has something to send; at zero no stage is started,
      // and EndHeld gets a plain done together with what was left out.
      HeldTally tally{0, plan.unheld};
      for (int32_t n = 0; n < kSliceCount; ++n) tally.sent += plan.Sends(static_cast<ImageSlice>(n));
      const LinkStatus s = tally.sent ? TransmitAllStages(image_.get(), "Transmitting...", true, false, &plan)
                                      : linkstatus::kDone;
      return result(EndHeld("Transmit All", tally, s));
    }
    case kCmdReceiveAll: {
      int32_t stage = 0;
      const LinkStatus s = SyncStages("Receiving...", stage, false);
      put(s);
      // A failure ends the command with its status already handed over; neither the refresh nor
      // the check below runs, and unlike a chunk's transmission there is no Retry question here.
      if (Failed(s)) return false;
      // The records name what the instrument plays, which a receive leaves as it is.
      RefreshAfterDataSync(ProgramRecord::kAsPlayed);
      ExPcmCheck();
      return true;
    }
    case kCmdTransmitSounds: return TransmitSounds(a1, a2, a3, a4, status);
    case kCmdReceiveSounds: return ReceiveSounds(a1, a2, a3, a4, status);
    case kCmdWriteSound: return WriteSound(a1, a2, a3, a4, status);
    // Both initialize commands answer by their return value alone; the caller's status stays as it
    // was. A nonzero first argument means all user banks instead of the current slot.
    case kCmdInitializePrograms: return InitializeSounds(true, a1 != 0);
    case kCmdInitializeCombinations: return InitializeSounds(false, a1 != 0);
    // The first argument is not used: the song's index comes in the second, whether to keep the
    // current song in the third and the flags in the fourth.
    case kCmdCreateSong: return CreateSong(a2, a3, a4, status);
    case kCmdTransmitGlobal: {
      HeldTally tally;
      // A global the editor does not hold is not sent. EndHeld turns the tally into the command's
      // status, which can be kNotHeld, as the drum kit and pattern commands test for.
      if (!Holds(RecordOf(kSliceGlobal, 0), tally)) return result(EndHeld("Transmit Global", tally, linkstatus::kDone));
      PinImage pin(*this);
      // A failure says why (a time-out, a refusal, an instrument heard on no channel).
      const LinkStatus s = gate_.Record(RecordOf(kSliceGlobal, 0), false);
      if (Failed(s)) return result(s);
      // Reached after a successful send. This path returns true without filling the status.
      sections_.global->OnInstrumentHasData();
      return true;
    }
    case kCmdReceiveGlobal: {
      const LinkStatus s = link_->RequestGlobal();
      ApplyReceived();
      return result(s);
    }
    case kCmdWriteDrumKits: {
      if (!AllOrIn(a1, img::kUserDrumKitCount - 1)) return false;
      HeldTally tally;
      // The kits go out without a write, and the store below is made once for the whole slice. The
      // transmit command differs: it passes its write flag down to each send.
      LinkStatus s = a1 < 0 ? SendHeld(kSliceDrumKits, false, tally, "", "DRUMKIT ")
                            : SendHeld(RecordOf(kSliceDrumKits, a1), false, tally);
      // With nothing sent there is nothing new to store, so a command that left out all it named
      // does not reach the instrument's memory.
      if (!Failed(s) && tally.sent) s = gate_.Store(kSliceDrumKits);
      s = EndHeld("Write Drum Kits", tally, s);
      // Of the failures, the status tells just this one; the others show in the return value.
      if (s == linkstatus::kNotHeld) put(s);
      return !Failed(s);
    }
    case kCmdTransmitDrumKits: {
      if (!AllOrIn(a1, img::kUserDrumKitCount - 1)) return false;
      const bool write = (a2 & kFlagWrite) != 0;
      HeldTally tally;
      const LinkStatus s = a1 < 0 ? SendHeld(kSliceDrumKits, write, tally, "", "DRUMKIT ")
                                  : SendHeld(RecordOf(kSliceDrumKits, a1), write, tally);
      return result(EndHeld("Transmit Drum Kits", tally, s));
    }
    case kCmdReceiveDrumKits: {
      if (!AllOrIn(a1, img::kUserDrumKitCount - 1)) return false;
      LinkStatus s;
      // One kit is asked for with -1 in the first argument and its index in the second; all kits
      // with 0 and -1. The progress window and the operation around it are for the long request
      // alone.
      if (a1 >= 0) {
        s = link_->RequestDrumKits(-1, a1);
      } else {
        LinkOperation operation(*link_);
        Progress("All Drumkit Receiving...", 1000, 1000, 0, 200, 200, "DRUMKIT");
        s = link_->RequestDrumKits(0, -1);
      }
      ApplyReceived();
      return result(s);
    }
    case kCmdWriteArpPatterns:
    case kCmdTransmitArpPatterns: {
      if (!AllOrIn(a1, kLastArpPatternNumber)) return false;
      // A preset gets a status of its own, where a number out of range gets a bare false. The -1
      // for all patterns passes both tests: 3 is refused here, 5 goes on as record 0.
      if (In(a1, 0, kFirstUserPatternNumber - 1)) return result(linkstatus::kPresetArpPattern);
      const char* name = command == kCmdWriteArpPatterns ? "Write Arpeggio Patterns" : "Transmit Arpeggio Patterns";
      HeldTally tally;
      // A single pattern is sent with a write under either command, and its status is reported in
      // both cases. The two commands part further down, over the status of a run through all
      // patterns.
      if (a1 >= 0)
        return result(EndHeld(name, tally,
                              SendHeld(RecordOf(kSliceArpPatterns, a1 - kFirstUserPatternNumber), true, tally)));
      const LinkStatus s = EndHeld(name, tally, SendHeld(kSliceArpPatterns, true, tally, "", "USER ARPEGGIO "));
      // The transmit command reports every outcome of the whole run; the write command reports a
      // status for kNotHeld and leaves other failures to the return value.
      if (command == kCmdTransmitArpPatterns || s == linkstatus::kNotHeld) put(s);
      return !Failed(s);
    }
    case kCmdReceiveArpPatterns: {
      if (!AllOrIn(a1, kLastArpPatternNumber)) return false;
      if (In(a1, 0, kFirstUserPatternNumber - 1)) return result(linkstatus::kPresetArpPattern);
      LinkStatus s;
      if (a1 < 0) {
        LinkOperation operation(*link_);
        Progress("All Arpeggio Pattern Receiving...", 1000, 1000, 0, 200, 200, "ARP Pattern");
        s = link_->RequestArpPatterns(-1);
      } else {
        s = link_->RequestArpPatterns(a1 - kFirstUserPatternNumber);
      }
      ApplyReceived();
      return result(s);
    }
    case kCmdWriteFavorites:
    case kCmdTransmitFavorites: {
      if (!AllOrIn(a1, img::kFavoriteCount - 1)) return false;
      // The write command implies the flag; the transmit command writes when its second argument
      // carries it, so 4 there makes both do the same.
      const bool write = command == kCmdWriteFavorites || (a2 & kFlagWrite) != 0;
      HeldTally tally;
      const LinkStatus s = a1 < 0 ? SendHeld(kSliceFavorites, write, tally, "", "FAVORITES ")
                                  : SendHeld(RecordOf(kSliceFavorites, a1), write, tally);
      return result(EndHeld(command == kCmdWriteFavorites ? "Write Favorites" : "Transmit Favorites", tally, s));
    }
    case kCmdReceiveFavorites: {
      if (!AllOrIn(a1, img::kFavoriteCount - 1)) return false;
      LinkStatus s;
      if (a1 < 0) {
        LinkOperation operation(*link_);
        Progress("All Favorites Receiving...", 1000, 1000, 0, 200, 200, "FAVORITES");
        s = link_->RequestFavorites(-1);
      } else {
        s = link_->RequestFavorites(a1);
      }
      ApplyReceived();
      return result(s);
    }
    case kCmdSaveAsDefault: return SetupSection().SavePreferences();
    case kCmdRestoreData: return true;
    default: return ExecuteUtility(command, a1, a2, a3, a4, status);
  }
}

// ---- sounds ----

void CRemoteSynthImpl::StoreCurrentMultiInSong() {
  // The target is the song now selected, not an index of the caller's. A song number without a
  // record gives a negative offset, and nothing is copied then.
  const int32_t at = img::MultiRecordOffset(SongNumber());
  if (at < 0) return;
  CopyMulti(image_.get() + at, image_.get() + img::kCurrentMultiOffset);
  // Set after the copy, so the record ends with the track the section shows, whatever the copy put
  // there. The mask keeps it within 0 to 15.
  image_[at + img::kMultiCurrentTrackByte] = static_cast<uint8_t>(sections_.multi->GetCurrentTrack() & 0x0F);
}

// Works in a fixed order: stored sounds, then the current one, then the write, and a failure keeps
// the later steps from running. Modes 2 and 3 are programs, 0 and 1 combinations, 4 songs; -1 as
// bank or index means all. Each part sent or left out is entered in one tally, from which EndHeld
// makes the final status.
bool CRemoteSynthImpl::TransmitSounds(int32_t mode, int32_t bank, int32_t index, int32_t flags, LinkStatus* status) {
  const bool programs = mode == 2 || mode == 3, combinations = mode == 0 || mode == 1;
  // What the stored and write steps address must exist, whichever flags name it.
  if ((flags & (kFlagStored | kFlagWrite)) && (programs || combinations || mode == 4)) {
    // Songs have no banks: in mode 4 the bank is neither checked nor used. A command with the
    // current flag alone skips these checks, since it addresses no slot.
    const int32_t lastBank = programs ? img::kUserProgramBankCount - 1 : combinations ? img::kCombinationBankCount - 1 : 0;
    if (!AllOrIn(index, img::kSoundsPerBank - 1)) return false;
    if ((programs || combinations) && !AllOrIn(bank, lastBank)) return false;
  }
  LinkOperation operation(*link_);
  PinImage pin(*this);
  LinkStatus s = linkstatus::kDone;
  // The real-time values as they were before the current sound went out. They are set back at the
  // end, after a failed send too; rtcSaved says whether there is anything to set back.
  std::array<uint8_t, kRealtimeValueCount> rtc{};
  bool rtcSaved = false;
  uint8_t* image = image_.get();
  // What the editor never had is left out, and counted.
  HeldTally tally;

  if (programs || combinations) {
    const int32_t bankCount = programs ? img::kUserProgramBankCount : img::kCombinationBankCount;
    const ImageSlice firstBank = programs ? kSliceProgramBank : kSliceCombinationBank;
    const ImageRecord current = RecordOf(programs ? kSliceCurrentProgram : kSliceCurrentCombination, 0);
    // Relies on the bank slices following one another in the enumeration, so that the bank number
    // is the distance from the first.
    const auto bankSlice = [&](int32_t b) { return static_cast<ImageSlice>(firstBank + b); };
    const auto sendBank = [&](int32_t b, bool write) {
      const std::string name = (programs ? "PROGRAM " : "COMBI ") + (programs ? GetProgramBankName(b) : GetCombiBankName(b));
      Progress(name + " Transmitting...", 1000, 1000, 0, 200, 200, programs ? "PROGRAM BANK" : "COMBI BANK");
      return SendHeld(bankSlice(b), write, tally, " Transmitting...", name.c_str());
    };
    if (flags & kFlagStored) {
      const bool write = (flags & kFlagWrite) != 0;
      // All banks ignores the index. A bank that fails does not stop the next: if bank 1 times
      // out, bank 2 is still sent and the time-out remains the result.
      if (bank < 0) {
        for (int32_t b = 0; b < bankCount; ++b) KeepFirstFailure(s, sendBank(b, write));
      } else if (index < 0) {
        s = sendBank(bank, write);
      } else {
        // A single slot goes out without a write even when the flag is set. For one slot the write
        // is the later step, in which the instrument stores its current sound there.
        s = SendHeld(RecordOf(bankSlice(bank), index), false, tally);
      }
    }
    // The current sound goes out, or is written, only when the editor has it.
    const bool writes = bank >= 0 && index >= 0 && (flags & kFlagWrite);
    // Holds also counts what is missing, so it is asked just when the current sound is needed;
    // otherwise a command for stored sounds would report a current sound nobody named.
    const bool held = !((flags & kFlagCurrent) || writes) || Holds(current, tally);
    if ((flags & kFlagCurrent) && held && !Failed(s)) {
      ++tally.sent;
      Progress(programs ? "Current Program Transmitting..." : "Current Combi Transmitting...", 1000, 1000, 0, 200, 200,
               " ");
      rtcSaved = RealtimeControl().GetValueTable(rtc.data());
      s = gate_.Record(current, false);
    }
    if (!Failed(s) && writes && held) {
      // The instrument writes its current sound into the slot, and the image does the same.
      ++tally.sent;
      // The slot has the current sound once the instrument has written it there.
      s = gate_.WriteInto(RecordOf(bankSlice(bank), index));
      // The image's slot follows the instrument: it takes the current sound once the write has
      // succeeded, and keeps its old bytes after a failure. The lists are refreshed in both cases.
      if (!Failed(s) && programs)
        CopyRecord(img::ProgramOffset(bank, index), image + img::kCurrentProgramOffset, img::kProgramSize);
      else if (!Failed(s))
        CopyRecord(img::CombinationOffset(bank, index), image + img::kCurrentCombinationOffset, img::kCombinationSize);
      if (programs) ProgramListsChanged(); else CombinationListsChanged();
    }
  } else if (mode == 4) {
    const ImageRecord current = RecordOf(kSliceCurrentMulti, 0);
    if (flags & kFlagStored) {
      if (index >= 0) rtcSaved = RealtimeControl().GetValueTable(rtc.data());
      // The current multi goes into its song's record, unless the editor never had it.
      if (IsHeld(OriginOf(current))) StoreCurrentMultiInSong();
      // The current multi was copied first because the records sent are read from the image. It
      // lands in the selected song, which need not be the one sent: with song 3 selected and index
      // 7, record 3 is brought up to date and record 7 goes out.
      if (index >= 0) {
        Progress("Transmitting...", 1000, 1000, 0, 200, 200, "SEQ");
        s = SendHeld(RecordOf(kSliceMultiBank, index), false, tally);
      } else {
        Progress("All SEQ Transmitting...", 1000, 1000, 0, 200, 200, "SEQ");
        s = SendHeld(kSliceMultiBank, false, tally, "Transmitting...", "SEQ ");
      }
    }
    // Holds stands last so that a missing current multi is not counted when the flag is not set or
    // the stored songs have failed.
    if ((flags & kFlagCurrent) && !Failed(s) && Holds(current, tally)) {
      ++tally.sent;
      s = gate_.Record(current, false);
    }
    // The store keeps what went out; a command that left out all it named stores nothing.
    if ((flags & kFlagWrite) && !Failed(s) && (tally.sent > 0 || tally.unheld == 0)) {
      // With the write flag alone nothing was named, both counts are 0 and the store runs. If the
      // one song named is not held, sent is 0 and unheld is not, and the store is skipped.
      linkpause::Sleep(100);
      s = gate_.Store(kSliceMultiBank);
      linkpause::Sleep(IsCubaseHost() ? 1500 : 100);
    }
  } else {
    s = kModeIsWrong;
  }
  if (rtcSaved) RealtimeControl().SetValueTable(rtc.data(), 255);
  s = EndHeld(programs ? "Transmit Programs" : combinations ? "Transmit Combinations" : "Transmit Songs", tally, s);
  if (status) *status = s;
  return !Failed(s);
}

// Asks for the stored sounds first and the current one after them. A failure returns at once with
// its status, so the current sound is not requested after it. Bank and index take -1 for all, as
// in TransmitSounds, and the write flag has no effect here.
bool CRemoteSynthImpl::ReceiveSounds(int32_t mode, int32_t bank, int32_t index, int32_t flags, LinkStatus* status) {
  const bool programs = mode == 2 || mode == 3, combinations = mode == 0 || mode == 1;
  if ((flags & kFlagStored) && (programs || combinations || mode == 4)) {
    const int32_t lastBank = programs ? img::kUserProgramBankCount - 1 : combinations ? img::kCombinationBankCount - 1 : 0;
    if (!AllOrIn(index, img::kSoundsPerBank - 1)) return false;
    if ((programs || combinations) && !AllOrIn(bank, lastBank)) return false;
  }
  LinkOperation operation(*link_);
  LinkStatus s = linkstatus::kDone;
  // A failure is reported with its status (the caller shows time-outs and refusals by it).
  const auto fail = [&] {
    // Captured by reference, so the status handed over is the one at the moment of the call.
    if (status) *status = s;
    return false;
  };
  // The request has already run when its status arrives here as the argument. What it brought is
  // then taken into the image whether it failed or not, so the code after it reads the new data.
  const auto request = [&](LinkStatus r) {
    ApplyReceived();
    return r;
  };

  if (programs || combinations) {
    const int32_t bankCount = programs ? img::kUserProgramBankCount : img::kCombinationBankCount;
    const auto ask = [&](int32_t b, int32_t n) {
      return request(programs ? link_->RequestPrograms(b, n) : link_->RequestCombinations(b, n));
    };
    const auto bankTitle = [&](int32_t b) {
      const std::string name = programs ? GetProgramBankName(b) : GetCombiBankName(b);
      Progress((programs ? "PROGRAM " : "COMBI ") + name + " Receiving...", 1000, 1000, 0, 200, 200,
               programs ? "PROGRAM BANK" : "COMBI BANK");
    };
    if (flags & kFlagStored) {
      if (bank < 0) {
        // Every bank is asked for; the first failure is the command's.
        for (int32_t b = 0; b < bankCount; ++b) {
          bankTitle(b);
          KeepFirstFailure(s, ask(b, -1));
        }
      } else if (index < 0) {
        bankTitle(bank);
        s = ask(bank, -1);
      } else {
        s = ask(bank, index);
      }
      if (Failed(s)) return fail();
      linkpause::Sleep(100);
      if (programs) ProgramListsChanged(); else CombinationListsChanged();
    }
    if (flags & kFlagCurrent) {
      s = request(programs ? link_->RequestCurrentProgram() : link_->RequestCurrentCombination());
      if (Failed(s)) return fail();
    }
  } else if (mode == 4) {
    if (flags & kFlagStored) {
      // The songs are kept before they are cleared, and come back below if any step of the receive
      // fails. Swapping the two lines would keep cleared songs.
      const KeptSongs kept = KeepSongs(index);
      ClearSongs(index);
      if (index >= 0) {
        Progress("1 SEQ Receiving...", 1000, 1000, 0, 200, 200, "SEQ");
        s = request(link_->RequestMultiAndSong(index));
      } else {
        // Read before the request, because receiving all songs can leave another one selected. If
        // song 4 was current and the number has changed, song 4 is requested once more, and the
        // program change then puts the instrument on it again.
        const int32_t current = SongNumber();
        Progress("SEQ Receiving...", 1000, 1000, 0, 200, 200, "SEQ");
        s = request(link_->RequestMultiAndSong(-1));
        if (SongNumber() != current) KeepFirstFailure(s, request(link_->RequestMultiAndSong(current)));
        linkpause::Sleep(200);
        // Sent even after a failed request, so the instrument is not left on another song. The
        // earlier failure still remains the result; a failure of this step alone also brings the
        // kept songs back.
        KeepFirstFailure(s, link_->SendProgramChange(0, current));
        linkpause::Sleep(200);
      }
      if (Failed(s)) {
        RestoreSongs(kept);
        return fail();
      }
      SongsReceived();
      linkpause::Sleep(100);
    }
    if (flags & kFlagCurrent) {
      s = request(link_->RequestCurrentMulti());
      if (Failed(s)) return fail();
    }
  } else {
    s = kModeIsWrong;
    return fail();
  }
  if (status) *status = s;
  return true;
}

// Fetches one record of any slice. A request that went well is not enough: the record's origin is
// looked at afterwards, and one still not held gives kNotHeld. WriteSound relies on this when it
// reads a slot back.
LinkStatus CRemoteSynthImpl::ReceiveRecord(ImageRecord record) {
  const ImageSlice slice = SliceOf(record);
  const int32_t n = IndexInSlice(record);
  LinkStatus s = linkstatus::kDone;
  const auto sounds = [&](int32_t mode, int32_t bank, int32_t flags) {
    // The return value is dropped because the status arrives in s. If the range check refuses the
    // index, s stays done and the origin test at the end decides.
    ReceiveSounds(mode, bank, n, flags, &s);
  };
  const auto current = [&](LinkStatus (IRemoteMIDI::*request)()) {
    // A record held in part must not be simply replaced, or the edits made here would be lost;
    // CompletePartEdit fetches the rest around them.
    if (OriginOf(record) == RecordOrigin::kPartEdit) {
      s = CompletePartEdit(slice, request);
    } else {
      s = (link_.get()->*request)();
      ApplyReceived();
    }
  };
  // The comparisons need the slices in this order: program banks, combination banks, multi bank.
  // The bank number is again the distance from the first slice of its kind.
  if (slice >= kSliceProgramBank && slice < kSliceCombinationBank) {
    sounds(2, slice - kSliceProgramBank, kFlagStored);
  } else if (slice >= kSliceCombinationBank && slice < kSliceMultiBank) {
    sounds(0, slice - kSliceCombinationBank, kFlagStored);
  } else {
    switch (slice) {
      case kSliceMultiBank: sounds(4, 0, kFlagStored); break;
      case kSliceDrumKits: s = link_->RequestDrumKits(-1, n); break;
      case kSliceArpPatterns: s = link_->RequestArpPatterns(n); break;
      case kSliceFavorites: s = link_->RequestFavorites(n); break;
      case kSliceGlobal: s = link_->RequestGlobal(); break;
      case kSliceCurrentProgram: current(&IRemoteMIDI::RequestCurrentProgram); break;
      case kSliceCurrentCombination: current(&IRemoteMIDI::RequestCurrentCombination); break;
      case kSliceCurrentMulti: {
        // A received multi takes its song's tempo: the song comes first.
        const ImageRecord song = RecordOf(kSliceMultiBank, SongNumber());
        // The recursion ends after one level, since a song's record takes the multi bank case. If
        // the song cannot be had, its status is returned and the multi is not requested.
        if (!IsHeld(OriginOf(song)) && Failed(s = ReceiveRecord(song))) return s;
        current(&IRemoteMIDI::RequestCurrentMulti);
        break;
      }
      default: return linkstatus::kError;
    }
  }
  // The drum kit, pattern, favorite and global requests above have not taken their data over yet,
  // and the origin test below needs it in the image.
  ApplyReceived();
  if (Failed(s)) return s;
  return IsHeld(OriginOf(record)) ? linkstatus::kDone : linkstatus::kNotHeld;
}

// Enters one sound as the first of its category and, for a user bank, as that group's first too.
// Each entry is two bytes from byte 4 on: category 3 goes to bytes 10 and 11, category 10 to 24
// and 25, the user entry to 26 and 27. A category outside 0 to 10 gets no entry. The category
// lists are rebuilt in any case.
void CRemoteSynthImpl::StoreFirstSound(int32_t kind, int32_t category, int32_t bank, int32_t index, bool userBank) {
  uint8_t* record = kind == 2 ? firstPrograms_.data() : firstCombis_.data();
  uint8_t ref[2];
  EncodeSoundRef(ref, bank, index, kind);
  if (category >= 0 && category <= 10) {
    record[4 + 2 * category] = ref[0];
    record[5 + 2 * category] = ref[1];
  }
  if (userBank) {
    record[26] = ref[0];
    record[27] = ref[1];
  }
  if (kind == 2)
    RebuildCategoryLists(programCategories_, &programs_, 2);
  else
    RebuildCategoryLists(combiCategories_, &combinations_, 0);
}

// A current sound the image never had (initial: ours is false) is the instrument's own: it writes
// it as it has it, and nothing of the image's goes into it. One the image holds in part (edited
// here, never had whole) is completed from the instrument first: its own sound, which the edits
// sent reached, with what was written here and not sent (a name) over it.
//
// A Write that fails half-way leaves the slot as the instrument has it: a write request it took
// stored what the write took, which the slot has from then on, as the instrument's; one whose
// answer never came may have written, and the slot is read back, or no longer held when that
// fails too; a refused one wrote nothing.
bool CRemoteSynthImpl::WriteSound(int32_t mode, int32_t bank, int32_t index, int32_t category, LinkStatus* status) {
  uint8_t* image = image_.get();
  LinkStatus s = linkstatus::kDone;
  const auto end = [&] {
    if (status) *status = s;
    return !Failed(s);
  };
  // Puts what the instrument wrote into the image's slot and marks it as the instrument's. The
  // source may lie in the image itself, as it does for combinations.
  const auto took = [&](int32_t offset, int32_t size, const uint8_t* bytes) {
    std::memmove(image + offset, bytes, static_cast<size_t>(size));
    MarkRecords(offset, size, {OriginEventKind::kWritten});
  };
  const auto readBack = [&](ImageRecord slot) {
    // The outcome of the read-back does not touch s: the command still reports the failure that
    // led here, even when the slot was read without trouble.
    if (Failed(ReceiveRecord(slot))) origins_.Apply(slot, {OriginEventKind::kLost}, image);
  };
  const auto failedWrite = [&](ImageRecord slot) {
    if (MayHaveWritten(s)) readBack(slot);
  };
  if (mode == 2 || mode == 3) {
    if (!img::IsUserProgramBank(bank) || !In(index, 0, img::kSoundsPerBank - 1)) return false;
    s = CompletePartEdit(kSliceCurrentProgram, &IRemoteMIDI::RequestCurrentProgram);
    if (Failed(s)) return end();
    // Read after the completion above, which can change it. From here on it decides whether the
    // image's program or the instrument's own is written.
    const RecordOrigin origin = OriginOf(RecordOf(kSliceCurrentProgram, 0));
    const bool ours = IsHeld(origin);
    // Name, category and real-time values are taken now because the request after the first write
    // replaces the current program in the image. They are put back before the second write.
    ISection* play = sections_.progPlay->Section();
    const std::string name = play ? play->GetValueText(0xFFFF0000) : std::string();
    int32_t keptCategory = play ? play->GetValue(0x100) : image[img::kCurrentProgramOffset + img::kProgramCategoryByte] & 0x1F;
    std::array<uint8_t, kRealtimeValueCount> rtc{};
    const bool rtcSaved = RealtimeControl().GetValueTable(rtc.data());
    if (ours && play && play->GetValue(0x202) == 0) play->SetValueEx(0x20A, 0, 255, 0);
    // The write takes the instrument's edit buffer back before it names it: one the instrument
    // may lack (a file's, a chunk's) goes there first, or the musician's program is lost.
    if (IsPending(origin)) {
      PinImage pin(*this);
      s = gate_.Record(RecordOf(kSliceCurrentProgram, 0), false);
      if (Failed(s)) return end();
    }
    const ImageRecord slot = RecordOf(static_cast<ImageSlice>(kSliceProgramBank + bank), index);
    // A failure once the slot may have changed: the lists show what it has now.
    const auto endChanged = [&] {
      ProgramListsChanged();
      Post(kNotifyDataReceived, 0x20000 + (bank << 8) + index);
      return end();
    };
    // What the first write takes: the current program, when the instrument has ours.
    const Bytes sent(image + img::kCurrentProgramOffset, image + img::kCurrentProgramOffset + img::kProgramSize);
    s = gate_.WriteInto(slot);
    if (Failed(s)) {
      failedWrite(slot);
      return endChanged();
    }
    // Uses the copy made before the write, so the slot gets the bytes the instrument was asked to
    // store, whatever the current program holds by now. If a later step fails, the image's slot
    // already shows this first write.
    if (ours) took(img::ProgramOffset(bank, index), img::kProgramSize, sent.data());
    const LinkStatus back = link_->RequestCurrentProgram();
    ApplyReceived();
    // For the instrument's own program the request is the only way to learn what was written. A
    // done status does not suffice: unless the origin now says the program came from the
    // instrument, the slot is read and the command fails, with kNotHeld if the request itself went
    // well.
    if (!ours && (Failed(back) || OriginOf(RecordOf(kSliceCurrentProgram, 0)) != RecordOrigin::kInstrument)) {
      // The instrument wrote its own program, which did not come back: the slot is read instead.
      s = Failed(back) ? back : linkstatus::kNotHeld;
      readBack(slot);
      return endChanged();
    }
    // The second pass: the program that came back gets the kept name and category, goes out again
    // and is written to the same slot. Without it the slot would stay as the first write left it.
    if (ours) {
      if (play) {
        play->SetValueTextEx(0xFFFF0000, name.c_str(), 255, 0);
        play->SetValueEx(0x100, keptCategory, 255, 0);
      }
      {
        PinImage pin(*this);
        s = gate_.Record(RecordOf(kSliceCurrentProgram, 0), false);
      }
      if (Failed(s)) return endChanged();
      // Set after the program has gone out, which could replace them, and before the second write
      // is asked for.
      if (rtcSaved) RealtimeControl().SetValueTable(rtc.data(), 0);
      s = gate_.WriteInto(slot);
      if (Failed(s)) {
        failedWrite(slot);
        return endChanged();
      }
      // Fetched once more so that the current program, which SetProgramData copies into the slot
      // below, is the one the instrument has after the second write.
      link_->RequestCurrentProgram();
      ApplyReceived();
    } else {
      // The category read at the start came from a record the image did not hold; the one that
      // counts is in the program just received. It is the low five bits of its byte: 0x63 gives 3.
      keptCategory = image[img::kCurrentProgramOffset + img::kProgramCategoryByte] & 0x1F;
    }
    SetProgramData(bank, index, image + img::kCurrentProgramOffset);
    // The instrument has what it wrote, and the current program it was sent; both are newer
    // than a chunk that waits.
    MarkRecords(img::ProgramOffset(bank, index), img::kProgramSize, {OriginEventKind::kWritten});
    MarkRecords(img::kCurrentProgramOffset, img::kProgramSize, {OriginEventKind::kWritten});
    RealtimeControl().ResetValues();
    // When the category differs from the caller's, the first sounds are searched anew, since the
    // slot may have left a category it stood for. StoreFirstSound has to follow, as both fill the
    // same record.
    if (keptCategory != category) FindFirstSoundOfEachCategory(firstPrograms_.data(), &programs_, 2);
    StoreFirstSound(2, keptCategory, bank, index, bank >= 6 && bank <= 9);
    // The notice packs kind, bank and index into one number: program 5 of bank 6 is 0x20605.
    // Combinations have no kind bits, so number 5 of bank 3 is 0x305; songs add their index to
    // 0x40000.
    Post(kNotifyDataReceived, 0x20000 + (bank << 8) + index);
    return end();
  }
  if (mode == 0 || mode == 1) {
    if (!img::IsCombinationBank(bank) || !In(index, 0, img::kSoundsPerBank - 1)) return false;
    s = CompletePartEdit(kSliceCurrentCombination, &IRemoteMIDI::RequestCurrentCombination);
    if (Failed(s)) return end();
    const bool ours = IsHeld(OriginOf(RecordOf(kSliceCurrentCombination, 0)));
    ISection* play = sections_.combiPlay->Section();
    if (ours && play && play->GetValue(0x502) == 0) play->SetValueEx(0x50A, 0, 255, 0);
    // A held combination goes out before each write, pending or not, unlike a program. One write
    // is enough here, as no name or category is put back afterwards.
    if (ours) {
      PinImage pin(*this);
      s = gate_.Record(RecordOf(kSliceCurrentCombination, 0), false);
      if (Failed(s)) return end();
    }
    const ImageRecord slot = RecordOf(static_cast<ImageSlice>(kSliceCombinationBank + bank), index);
    const auto endChanged = [&] {
      CombinationListsChanged();
      Post(kNotifyDataReceived, (bank << 8) + index);
      return end();
    };
    s = gate_.WriteInto(slot);
    if (Failed(s)) {
      failedWrite(slot);
      return endChanged();
    }
    const LinkStatus back = link_->RequestCurrentCombination();
    ApplyReceived();
    if (!ours && (Failed(back) || OriginOf(RecordOf(kSliceCurrentCombination, 0)) != RecordOrigin::kInstrument)) {
      // The instrument wrote its own combination, which did not come back: the slot is read instead.
      s = Failed(back) ? back : linkstatus::kNotHeld;
      readBack(slot);
      return endChanged();
    }
    // The slot takes the current combination as it stands after the request, for the image's own
    // and for the instrument's alike.
    took(img::CombinationOffset(bank, index), img::kCombinationSize, image + img::kCurrentCombinationOffset);
    MarkRecords(img::kCurrentCombinationOffset, img::kCombinationSize, {OriginEventKind::kWritten});
    RealtimeControl().ResetValues();
    const int32_t kept = play ? play->GetValue(0x100) : image[img::kCurrentCombinationOffset + img::kCombinationCategoryByte] & 0x1F;
    if (kept != category) FindFirstSoundOfEachCategory(firstCombis_.data(), &combinations_, 0);
    StoreFirstSound(0, kept, bank, index, bank >= 3 && bank <= 6);
    Post(kNotifyDataReceived, (bank << 8) + index);
    return end();
  }
  if (mode == 4) {
    if (bank != 0 || !In(index, 0, img::kMultiRecordCount - 1)) return false;
    s = CompletePartEdit(kSliceCurrentMulti, &IRemoteMIDI::RequestCurrentMulti);
    if (Failed(s)) return end();
    const bool ours = IsHeld(OriginOf(RecordOf(kSliceCurrentMulti, 0)));
    ISection* multi = sections_.multi->Section();
    if (ours && multi && multi->GetValue(0x402) == 0) multi->SetValueEx(0x40A, 0, 255, 0);
    if (ours) {
      PinImage pin(*this);
      s = gate_.Record(RecordOf(kSliceCurrentMulti, 0), false);
    }
    // The store names the whole multi bank, not one song; the index comes in just below, where the
    // image copies the current multi into its record. After a failure the image's record is left
    // untouched.
    if (!Failed(s)) s = gate_.Store(kSliceMultiBank);
    if (Failed(s)) return end();
    CopyMulti(image + img::MultiRecordOffset(index), image + img::kCurrentMultiOffset);
    RealtimeControl().ResetValues();
    Post(kNotifyDataReceived, 0x40000 + index);
    sections_.multi->PostSectionChanged();
    return end();
  }
  s = linkstatus::kDone;
  return end();
}

// InitializeSounds calls this once the instrument has taken the current sound and sent it back, so
// the play section, the real-time values and the lists are renewed from final data.
void CRemoteSynthImpl::AfterSoundsReplaced(bool programs) {
  if (programs) {
    const uint8_t record[3] = {2, 2, 0};
    sections_.progPlay->OnDataReplaced(record);
  } else {
    const uint8_t record[3] = {0, 0, 0};
    sections_.combiPlay->OnDataReplaced(record);
  }
  RealtimeControl().ResetValues();
  if (programs) ProgramListsChanged(); else CombinationListsChanged();
  PublishState();
}

// Puts the template over the current sound's slot, or over every user bank, and over the current
// sound itself. The current sound must lie in a user bank, 6 to 9 for programs and 3 to 6 for
// combinations: with a program of bank 2 selected even the call for all banks returns false and
// changes nothing.
bool CRemoteSynthImpl::InitializeSounds(bool programs, bool all) {
  uint8_t* image = image_.get();
  const uint8_t* record = image + img::CurrentSoundRecordOffset(programs ? 0 : 1);
  const int32_t bank = record[0], index = record[1];
  const int32_t firstUser = programs ? 6 : 3, lastUser = programs ? 9 : 6;
  if (!In(bank, firstUser, lastUser) || !In(index, 0, img::kSoundsPerBank - 1)) return false;
  const uint8_t* temp = programs ? templates::ProgramTemplate() : templates::CombinationTemplate();
  const int32_t size = programs ? img::kProgramSize : img::kCombinationSize;
  const auto offset = [&](int32_t b, int32_t n) { return programs ? img::ProgramOffset(b, n) : img::CombinationOffset(b, n); };
  uint8_t* current = image + (programs ? img::kCurrentProgramOffset : img::kCurrentCombinationOffset);
  const ImageRecord currentRecord = RecordOf(programs ? kSliceCurrentProgram : kSliceCurrentCombination, 0);
  const auto bankSlice = [&](int32_t b) {
    return static_cast<ImageSlice>((programs ? kSliceProgramBank : kSliceCombinationBank) + b);
  };
  // The template over a record: the musician's whole record, though its bytes may be the initial
  // image's. A send that fails leaves it theirs, for the next transmission and the project.
  const auto initialize = [&](uint8_t* to, ImageRecord record) {
    std::memcpy(to, temp, static_cast<size_t>(size));
    origins_.Apply(record, {OriginEventKind::kMadeWhole}, image);
  };
  const auto sendCurrent = [&] { return gate_.Initialized(currentRecord, false); };
  const auto requestCurrent = [&] {
    const LinkStatus r = programs ? link_->RequestCurrentProgram() : link_->RequestCurrentCombination();
    ApplyReceived();
    return r;
  };
  const auto browserBank = [&] {
    // Fills the first four bytes of the record; the entries StoreFirstSound writes begin right
    // behind them, at byte 4.
    const int32_t eleven = 11;
    std::memcpy(programs ? firstPrograms_.data() : firstCombis_.data(), &eleven, sizeof eleven);
  };
  const auto finish = [&] {
    AfterSoundsReplaced(programs);
    const SoundRef now = GetCurrentBankIndex();
    Post(kNotifyDataReceived, (programs ? 0x20000 : 0) + (now.bank << 8) + now.number);
    linkpause::Sleep(50);
  };

  if (all) {
    // All banks are changed in the image before the first one is sent. If bank 7 then fails, banks
    // 8 and 9 have not gone out, but their records hold the template and count as the musician's.
    for (int32_t b = firstUser; b <= lastUser; ++b)
      for (int32_t n = 0; n < img::kSoundsPerBank; ++n) initialize(image + offset(b, n), RecordOf(bankSlice(b), n));
    for (int32_t b = firstUser; b <= lastUser; ++b) {
      LinkStatus s = gate_.Initialized(bankSlice(b), true);
      if (Failed(s)) return false;
      // The current sound is renewed right after its own bank has gone out. With bank 7 current, 6
      // and 7 are sent, the current sound and its notices follow, and then 8 and 9 go out; a
      // failure there returns false after those notices.
      if (b != bank) continue;
      initialize(current, currentRecord);
      s = sendCurrent();
      linkpause::Sleep(50);
      if (!Failed(s)) s = requestCurrent();
      linkpause::Sleep(50);
      browserBank();
      if (Failed(s)) return false;
      finish();
    }
    return true;
  }
  const ImageRecord slot = RecordOf(bankSlice(bank), index);
  initialize(image + offset(bank, index), slot);
  LinkStatus s = gate_.Initialized(slot, true);
  initialize(current, currentRecord);
  // From here failures are collected instead of ending the run: the current sound is sent and the
  // slot written even if the slot's own send failed.
  bool failed = Failed(s);
  // The send stands to the left of the or; the other way round an earlier failure would skip it.
  failed = Failed(sendCurrent()) || failed;
  s = gate_.WriteInto(slot);
  linkpause::Sleep(50);
  if (!Failed(s)) s = requestCurrent();
  failed = failed || Failed(s);
  linkpause::Sleep(50);
  browserBank();
  if (failed) return false;
  finish();
  return true;
}

// Makes a new song in the image and on the instrument, selects it and stores the bank, each step
// by its flag and none after a failure. The index must be valid if the song is to be made or
// selected; a store alone does not look at it.
bool CRemoteSynthImpl::CreateSong(int32_t index, int32_t keepCurrent, int32_t flags, LinkStatus* status) {
  if ((flags & kFlagStored) && !In(index, 0, img::kMultiRecordCount - 1)) return false;
  if ((flags & kFlagCurrent) && !(flags & kFlagStored) && !In(index, 0, img::kMultiRecordCount - 1)) return false;
  LinkOperation operation(*link_);
  LinkStatus s = linkstatus::kDone;
  uint8_t* image = image_.get();
  if (flags & kFlagStored) {
    // Song number, track and multi are read before NewSong, which can change what is current. With
    // keepCurrent set, the multi kept here goes back to the record of the song it came from.
    const int32_t keptNumber = SongNumber();
    const int32_t keptTrack = sections_.multi->GetCurrentTrack() & 0x0F;
    std::vector<uint8_t> keptMulti(image + img::kCurrentMultiOffset, image + img::kCurrentMultiOffset + img::kMultiSize);
    Progress("Transmitting...", 1000, 1000, 0, 200, 200, "SEQ");
    uint8_t* record = image + img::MultiRecordOffset(index);
    std::memcpy(record, templates::MultiTemplate(), img::kMultiSize);
    record[img::kMultiCurrentTrackByte] = 0;
    s = gate_.NewSong(index);
    if (Failed(s)) {
      // The template stays in the record after a failed creation, with its first eight bytes set
      // to spaces.
      std::memset(record, ' ', 8);
    } else if (keepCurrent != 0) {
      uint8_t* kept = image + img::MultiRecordOffset(keptNumber);
      kept[img::kMultiCurrentTrackByte] = static_cast<uint8_t>(keptTrack);
      std::memcpy(kept, keptMulti.data(), keptMulti.size());
    }
  }
  if ((flags & kFlagCurrent) && !Failed(s)) {
    s = link_->SendSongSelect(index);
    linkpause::Sleep(500);
  }
  // One store at the end covers both steps before it; a failed creation or selection is not
  // stored.
  if ((flags & kFlagWrite) && !Failed(s)) s = gate_.Store(kSliceMultiBank);
  if (status) *status = s;
  return !Failed(s);
}

}  // namespace Q52730
