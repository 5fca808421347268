/*
 * Sends records of the memory image, or of a load, to the instrument and notes which of them it
 * took. Held records are checked by MayGo or LoadCarries, go out through SendRecord or SendWhole,
 * and are noted by Took once the link reports no failure. Songs wait in unstored_ until Store of
 * the multi bank succeeds. During a load a LoadScope must be alive: it lends the load's bytes, and
 * loadTaken_ gathers what was taken until Land or Landed marks it in the model's origins.
 * CommandScope names the running command for messages and bounds the life of unstored_.
 */
#include "link/synth/InstrumentGate.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "link/LinkPause.h"
#include "link/synth/ChunkRecords.h"
#include "link/synth/ImageTemplates.h"
#include "link/synth/RemoteSynthImpl.h"
#include "model/ProcessGlobals.h"

namespace Q52730 {
namespace img = image;

namespace {

bool Failed(LinkStatus s) { return linkstatus::IsFailure(s); }

// Slices whose records the link also sends one at a time.
bool SendsRecords(ImageSlice slice) { return RecordCountOf(slice) > 1; }

// Both bank tests are half-open ranges over the slice numbers, so they rely on the enum's order: 9
// is a program bank, 10 is already a combination bank, and the current program (22) is neither.
bool IsProgramBank(ImageSlice slice) { return slice >= kSliceProgramBank && slice < kSliceCombinationBank; }
bool IsCombinationBank(ImageSlice slice) { return slice >= kSliceCombinationBank && slice < kSliceMultiBank; }

// The template a record of slice is when it was initialized, and how many of its bytes.
struct Template {
  const uint8_t* bytes;
  // The bytes to compare, which for a song is img::kMultiSize, not the img::kMultiRecordSize that
  // a bank record takes when it is sent.
  int32_t size;
};
// A current sound shares the template of its kind's bank records. Both callers treat nullopt as a
// refusal.
std::optional<Template> TemplateOf(ImageSlice slice) {
  if (IsProgramBank(slice) || slice == kSliceCurrentProgram) return Template{templates::ProgramTemplate(), img::kProgramSize};
  if (IsCombinationBank(slice) || slice == kSliceCurrentCombination)
    return Template{templates::CombinationTemplate(), img::kCombinationSize};
  switch (slice) {
    case kSliceMultiBank:
    case kSliceCurrentMulti: return Template{templates::MultiTemplate(), img::kMultiSize};
    case kSliceDrumKits: return Template{templates::DrumKitTemplate(), img::kDrumKitSize};
    case kSliceArpPatterns: return Template{templates::ArpPatternTemplate(), img::kArpPatternSize};
    case kSliceFavorites: return Template{templates::FavoriteTemplate(), img::kFavoriteSize};
    case kSliceGlobal: return Template{templates::GlobalTemplate(), img::kGlobalSize};
    default: return std::nullopt;
  }
}

// Compares as integers because p and base may belong to different arrays, where ordering the
// pointers themselves is unspecified. Subtracting after the >= test can't wrap: with base 1000 and
// size 10, address 1009 is inside and 1010 is not. A null base contains nothing.
bool Within(const uint8_t* p, const uint8_t* base, size_t size) {
  const auto at = reinterpret_cast<uintptr_t>(p), first = reinterpret_cast<uintptr_t>(base);
  return base && at >= first && at - first < size;
}

}  // namespace

// ---- plans ----

TransmitPlan CInstrumentGate::Plan(const SliceSet& scope, bool pendingOnly, From from,
                                   const std::vector<CImageRegion>* loaded, const uint8_t* bytes) {
  // Works out for each slice in scope which records go and whether the slice goes in one piece. A
  // record in a loaded region is judged by the origin the load gives it, the others by the origin
  // they have now.
  CRemoteSynthImpl& m = model_;
  const uint8_t* ours = m.image_.get();
  TransmitPlan plan;
  SliceSet slices = scope;
  // Without both arguments plan.loaded stays empty, and the code below and MayGo test for that
  // before they index it.
  if (loaded && bytes) {
    plan.loaded.assign(static_cast<size_t>(kRecordCount), std::nullopt);
    for (const CImageRegion& region : *loaded)
      ForEachRecordIn(region.offset, region.size, [&](ImageRecord record) {
        // Starts from kInitial, so what the model held in this place before the load has no say in
        // the result.
        plan.loaded[static_cast<size_t>(record.Number())] =
            NextOrigin(RecordOrigin::kInitial, LoadedEventOf(bytes, record, false));
        // A slice the load touches joins the plan even when scope left it out.
        slices[static_cast<size_t>(SliceOf(record))] = true;
      });
  }
  const auto goes = [&](RecordOrigin origin) { return pendingOnly ? IsPending(origin) : IsHeld(origin); };
  // The model's current multi goes out in its song's record (the stage list copies it there).
  const ImageRecord currentMulti = RecordOf(kSliceCurrentMulti, 0);
  // The value -1 equals no index, so no bank record is singled out below. Otherwise, with song 5
  // current and its multi due to go, record 5 of the multi bank is planned as an edit whatever its
  // own origin says.
  const int32_t song = from == From::kImage && goes(m.origins_.Of(currentMulti, ours)) ? m.SongNumber() : -1;
  for (int32_t s = 0; s < kSliceCount; ++s) {
    if (!slices[static_cast<size_t>(s)]) continue;
    const auto slice = static_cast<ImageSlice>(s);
    bool any = false, initial = false;
    ForEachRecordOf(slice, [&](ImageRecord record) {
      const size_t n = static_cast<size_t>(record.Number());
      RecordOrigin origin = !plan.loaded.empty() && plan.loaded[n] ? *plan.loaded[n] : m.origins_.Of(record, ours);
      if (slice == kSliceMultiBank && IndexInSlice(record) == song) origin = RecordOrigin::kEdit;
      plan.records[n] = goes(origin);
      any = any || plan.records[n];
      // plan.records is already set at this point; what follows only deals with records that are
      // not held.
      if (IsHeld(origin)) return;
      initial = true;
      // The current multi is left out of the count because it is never a stage of its own; its
      // content travels in the song's record.
      if (slice != kSliceCurrentMulti) ++plan.unheld;
    });
    // The current multi is no stage of its own.
    if (!any || slice == kSliceCurrentMulti) continue;
    // One record that is not held is enough to split a slice. With 128 held programs of which one
    // is pending, a pendingOnly plan sends the whole bank; if another of them is not held, only
    // the pending one goes.
    plan.slices[static_cast<size_t>(s)] = initial && SendsRecords(slice) ? SliceSend::kRecords : SliceSend::kWhole;
  }
  return plan;
}

// ---- the record's origin, and what was taken ----

const uint8_t* CInstrumentGate::Source(From from) const {
  // Null for kLoad when no load is set, which SendRecord and SendWhole turn into kError.
  return from == From::kImage ? model_.image_.get() : load_;
}

bool CInstrumentGate::InImage(const uint8_t* bytes) const {
  return Within(bytes, model_.image_.get(), img::kImageSize);
}

// The last check before a record leaves. For a load, the origin the plan worked out decides; a
// record the plan has no loaded origin for falls back to the model's own origin.
bool CInstrumentGate::MayGo(ImageRecord record, From from, const TransmitPlan* plan) const {
  const size_t n = static_cast<size_t>(record.Number());
  if (from == From::kLoad) {
    if (!load_) return false;
    if (plan && !plan->loaded.empty() && plan->loaded[n]) return IsHeld(*plan->loaded[n]);
  }
  return IsHeld(model_.OriginOf(record));
}

// The bytes stand at one place in the load and may be meant for another slot: at says where they
// are read, record is the slot they are judged for. A placeholder is refused before its bytes are
// looked at.
bool CInstrumentGate::LoadCarries(ImageRecord at, ImageRecord record) const {
  if (loadPlaceholders_ && (*loadPlaceholders_)[static_cast<size_t>(at.Number())]) return false;
  return load_ &&
         LoadCarriesRecord(record, load_ + RangeOf(at).offset, loadRecords_, model_.image_.get(), model_.origins_);
}

TransmitPlan CInstrumentGate::LoadPlan(ImageSlice slice) const {
  TransmitPlan plan;
  plan.loaded.assign(static_cast<size_t>(kRecordCount), std::nullopt);
  bool all = true;
  ForEachRecordOf(slice, [&](ImageRecord record) {
    const size_t n = static_cast<size_t>(record.Number());
    const bool carried = LoadCarries(record, record);
    // SendPlan asks MayGo, which reads these origins back. A record that is not carried but is no
    // placeholder stays named in plan.records, so that SendPlan refuses it there and counts it in
    // the message.
    plan.loaded[n] = carried ? RecordOrigin::kFile : RecordOrigin::kInitial;
    // A placeholder is no record of the load: it is neither sent nor counted as left out.
    plan.records[n] = carried || !loadPlaceholders_ || !(*loadPlaceholders_)[n];
    all = all && carried;
  });
  // A single record the load does not carry, placeholder or not, makes the slice go record by
  // record, since a whole transmission would send that record's bytes too.
  plan.slices[static_cast<size_t>(slice)] = all ? SliceSend::kWhole : SliceSend::kRecords;
  return plan;
}

// Sends nothing; it counts a record that is not held, so that EndHeld can report it.
bool CInstrumentGate::Holds(ImageRecord record, HeldTally& tally) {
  if (IsHeld(model_.OriginOf(record))) return true;
  ++tally.unheld;
  return false;
}

// An image record is marked at once. A load's record only has its source address noted, because
// its bytes are not in the image yet; that address must stay valid until Land or Landed.
void CInstrumentGate::Took(ImageRecord record, From from, const uint8_t* source) {
  if (from == From::kLoad) {
    // The test also guards the index: loadTaken_ is empty after a LoadScope has ended, and load_
    // is null then.
    if (load_) loadTaken_[static_cast<size_t>(record.Number())] = source ? source : load_ + RangeOf(record).offset;
    return;
  }
  // kTaken keeps the record's newness: an edit made after a waiting host chunk was given stays
  // newer than the chunk, whose load leaves it.
  model_.origins_.Apply(record, {OriginEventKind::kTaken}, model_.image_.get());
}

// Queues the song instead of marking it; Store calls Took for it after the multi bank was stored.
// A failed store or the end of the outermost command drops the entry, and the song stays unmarked.
void CInstrumentGate::SongSent(ImageRecord record, From from) { unstored_.emplace_back(record, from); }

// ---- sends ----

LinkStatus CInstrumentGate::SendGlobal(const uint8_t* global, From from) {
  IRemoteMIDI& link = *model_.link_;
  const int32_t before = link.GetGlobalChannel();
  const LinkStatus s = link.TransmitGlobal(global, img::kGlobalSize);
  // The instrument listens on the MIDI channel of the global data it takes: the link moves there
  // with the transmission, or finds where the instrument listens when the answer did not come, and
  // the channel lists mark the channel the link is on.
  const int32_t now = link.GetGlobalChannel();
  model_.SetConverterGlobalChannel(now);
  // Channels are 0 to 15, the low four bits. If the link was on 0, the data names 3, the answer is
  // lost and the link is now on 3, the data counts as taken although the failure is still
  // returned. If it was on 3 before, finding it on 3 proves nothing, so nothing is marked.
  const int32_t named = global[img::kGlobalMidiChannelByte] & 0x0F;
  // An answer lost while the instrument moved to the channel the data names: it took them.
  if (!Failed(s) || (named != before && now == named)) Took(RecordOf(kSliceGlobal, 0), from);
  return s;
}

// Only picks the link call for the slice; apart from the global data, which marks itself, the
// caller must call Took or SongSent afterwards. For a song store has no effect, as songs are kept
// by Store of the multi bank.
LinkStatus CInstrumentGate::SendRecord(ImageSlice slice, int32_t n, From from, bool store) {
  const uint8_t* bytes = Source(from);
  if (!bytes) return linkstatus::kError;
  IRemoteMIDI& link = *model_.link_;
  if (IsProgramBank(slice))
    return link.TransmitPrograms(slice - kSliceProgramBank, n, bytes + img::ProgramOffset(slice - kSliceProgramBank, n),
                                 img::kProgramSize, store);
  if (IsCombinationBank(slice))
    return link.TransmitCombinations(slice - kSliceCombinationBank, n,
                                     bytes + img::CombinationOffset(slice - kSliceCombinationBank, n),
                                     img::kCombinationSize, store);
  switch (slice) {
    case kSliceMultiBank: {
      // The link writes into the records only for a new song; a load's record goes from a copy.
      std::vector<uint8_t> copy;
      uint8_t* record = const_cast<uint8_t*>(bytes) + img::MultiRecordOffset(n);
      if (from == From::kLoad) {
        copy.assign(record, record + img::kMultiRecordSize);
        record = copy.data();
      }
      return link.TransmitMultiAndSong(n, record, img::kMultiRecordSize, model_.song_.data(),
                                       static_cast<uint32_t>(model_.song_.size()), templates::SongHeader(),
                                       templates::kSongHeaderSize, false);
    }
    case kSliceDrumKits:
      // Kits 0 to 41 go as part 0, kits 42 to 57 as part 1; PutBack and LoadedRecord split them
      // the same way.
      return link.TransmitDrumKits(n > 41 ? 1 : 0, n, bytes + img::UserDrumKitOffset(n), img::kDrumKitSize, store);
    case kSliceArpPatterns:
      return link.TransmitArpPatterns(n, bytes + img::ArpPatternOffset(n), img::kArpPatternSize, store);
    case kSliceFavorites:
      return link.TransmitFavorites(n, bytes + img::FavoriteOffset(n), img::kFavoriteSize, store);
    // What remains are the slices of one record, where the record is the whole slice.
    default: return SendWhole(slice, from, store);
  }
}

LinkStatus CInstrumentGate::SendWhole(ImageSlice slice, From from, bool store, bool commandForm) {
  const uint8_t* bytes = Source(from);
  if (!bytes) return linkstatus::kError;
  IRemoteMIDI& link = *model_.link_;
  const SliceRange r = RangeOf(slice);
  const uint8_t* data = bytes + r.offset;
  const auto size = static_cast<uint32_t>(r.size);
  // Index -1 in place of a record number stands for all records of the slice, here and in the
  // calls below.
  if (IsProgramBank(slice)) return link.TransmitPrograms(slice - kSliceProgramBank, -1, data, size, store);
  if (IsCombinationBank(slice)) return link.TransmitCombinations(slice - kSliceCombinationBank, -1, data, size, store);
  switch (slice) {
    case kSliceMultiBank: {
      std::vector<uint8_t> copy;
      uint8_t* records = const_cast<uint8_t*>(data);
      if (from == From::kLoad) {
        copy.assign(data, data + size);
        records = copy.data();
      }
      return link.TransmitMultiAndSong(-1, records, size, model_.song_.data(), static_cast<uint32_t>(model_.song_.size()),
                                       templates::SongHeader(), templates::kSongHeaderSize, false);
    }
    // All kits: a command's form, or the transmit lists' (part 0).
    case kSliceDrumKits: return link.TransmitDrumKits(commandForm ? -1 : 0, -1, data, size, store);
    case kSliceArpPatterns: return link.TransmitArpPatterns(-1, data, size, store);
    case kSliceFavorites: return link.TransmitFavorites(-1, data, size, store);
    // SendGlobal marks the record itself, so callers leave the global slice out when they mark
    // what was taken.
    case kSliceGlobal: return SendGlobal(data, from);
    case kSliceCurrentProgram: return link.TransmitCurrentProgram(data, size);
    case kSliceCurrentCombination: return link.TransmitCurrentCombination(data, size);
    case kSliceCurrentMulti: return link.TransmitCurrentMulti(data, size);
    default: return linkstatus::kError;
  }
}

// ---- the image's records ----

LinkStatus CInstrumentGate::Record(ImageRecord record, bool store, HeldTally* tally) {
  // With a tally a refusal is only counted and reported as kDone, so a command over several
  // records can go on and let EndHeld sum up. Without one the message is given here and the caller
  // gets kNotHeld.
  if (!MayGo(record, From::kImage, nullptr)) {
    if (tally) {
      ++tally->unheld;
      return linkstatus::kDone;
    }
    SayLeftOut(command_, 1);
    return linkstatus::kNotHeld;
  }
  // Counted before the send, so a transmission that fails still counts as tried.
  if (tally) ++tally->sent;
  CRemoteSynthImpl::PinImage pin(model_);
  const ImageSlice slice = SliceOf(record);
  const LinkStatus s = SendRecord(slice, IndexInSlice(record), From::kImage, store);
  // The global block marks itself: its answer may be lost while the instrument took it.
  if (Failed(s) || slice == kSliceGlobal) return s;
  if (slice == kSliceMultiBank)
    SongSent(record, From::kImage);
  else
    Took(record);
  return s;
}

LinkStatus CInstrumentGate::Slice(ImageSlice slice, bool store, HeldTally& tally, const std::string& text,
                                  const char* name) {
  SliceSet scope{};
  scope[static_cast<size_t>(slice)] = true;
  TransmitPlan plan = Plan(scope, false, From::kImage);
  tally.unheld += plan.unheld;
  // Nothing to send is no failure here; EndHeld turns it into kNotHeld when the whole command sent
  // nothing and left records out.
  if (!plan.Sends(slice)) return linkstatus::kDone;
  ++tally.sent;
  CRemoteSynthImpl::PinImage pin(model_);
  if (plan.slices[static_cast<size_t>(slice)] == SliceSend::kWhole)
    return SendPlan(plan, slice, From::kImage, store, text, name, true);
  CRemoteSynthImpl::LinkOperation operation(*model_.link_);  // one progress window for the records
  return SendPlan(plan, slice, From::kImage, store, text, name, true);
}

// Differs from Slice in that the caller brings the plan, and drum kits go in the transmit lists'
// form (part 0) instead of the command's.
LinkStatus CInstrumentGate::Planned(TransmitPlan& plan, ImageSlice slice, From from, bool store,
                                    const std::string& text, const char* name) {
  return SendPlan(plan, slice, from, store, text, name, false);
}

LinkStatus CInstrumentGate::SendPlan(TransmitPlan& plan, ImageSlice slice, From from, bool store,
                                     const std::string& text, const char* name, bool commandForm) {
  const bool whole = plan.slices[static_cast<size_t>(slice)] == SliceSend::kWhole;
  // What goes: the whole slice, or the records the plan names; each asked again.
  std::vector<ImageRecord> going;
  int32_t refused = 0;
  ForEachRecordOf(slice, [&](ImageRecord r) {
    if (!whole && !plan.Sends(r)) return;
    if (MayGo(r, from, &plan))
      going.push_back(r);
    else
      ++refused;
  });
  // A refusal also rules out the whole transmission below: of a planned bank of 128 with one
  // record refused, the other 127 go one at a time.
  if (refused > 0) {
    plan.unheld += refused;
    SayLeftOut(command_, refused);
  }
  if (going.empty()) return linkstatus::kDone;
  // Only a send from the image takes the pin. The optional holds it to the end of the function,
  // over the transmissions and the store.
  std::optional<CRemoteSynthImpl::PinImage> pin;
  if (from == From::kImage) pin.emplace(model_);
  const auto taken = [&](ImageRecord r) {
    if (slice == kSliceMultiBank)
      SongSent(r, from);
    else if (slice != kSliceGlobal)
      Took(r, from);
  };
  if (whole && refused == 0) {
    const LinkStatus s = SendWhole(slice, from, store, commandForm);
    if (!Failed(s))
      for (ImageRecord r : going) taken(r);
    return s;
  }
  // Each record lands in its slot; a store (of the bank or the block) keeps them all, once. A
  // record sent with its own write would have the instrument write its edit buffer over it.
  const auto count = static_cast<uint32_t>(going.size());
  uint32_t done = 0;
  LinkStatus s = linkstatus::kDone;
  std::vector<ImageRecord> sent;
  for (ImageRecord r : going) {
    // Progress gets the number of records finished before this one: with 3 records it reports 0, 1
    // and 2 of 3.
    model_.Progress(name + text, 1000, 1000, 0, count, done++, name);
    s = SendRecord(slice, IndexInSlice(r), from, false);
    // Stops at the first failure; sent then holds only the records that went through.
    if (Failed(s)) break;
    sent.push_back(r);
  }
  // With a store, what it did not keep is the project's still.
  if (store && Failed(s)) return s;
  // Records are marked only after this store succeeded. Songs are left out: they are queued by
  // SongSent and wait for a separate Store of the multi bank.
  if (store && !sent.empty() && slice != kSliceMultiBank) {
    linkpause::Sleep(100);
    const LinkStatus stored = Store(slice);
    if (Failed(stored)) return stored;
  }
  // Reached after a failure only when no store was asked for. If the third of five records fails,
  // the first two are marked, the rest keep their origin, and the failure is returned.
  for (ImageRecord r : sent) taken(r);
  return s;
}

LinkStatus CInstrumentGate::MultiOfSong(int32_t song, HeldTally* tally) {
  const ImageRecord record = RecordOf(kSliceMultiBank, song);
  // A negative offset means there is no record for this song number; the other song functions use
  // the same test.
  if (img::MultiRecordOffset(song) < 0) return linkstatus::kError;
  if (!MayGo(record, From::kImage, nullptr)) {
    if (tally) {
      ++tally->unheld;
      return linkstatus::kDone;
    }
    SayLeftOut(command_, 1);
    return linkstatus::kNotHeld;
  }
  if (tally) ++tally->sent;
  CRemoteSynthImpl::PinImage pin(model_);
  const LinkStatus s =
      model_.link_->TransmitMulti(song, model_.image_.get() + img::MultiRecordOffset(song), img::kMultiSize);
  // As with a full song transmission, the record counts as the instrument's only once Store has
  // succeeded.
  if (!Failed(s)) SongSent(record, From::kImage);
  return s;
}

// Passes only the bank and the slot to the link: no bytes of the image go out and no origin
// changes. Slices other than program and combination banks are refused.
LinkStatus CInstrumentGate::WriteInto(ImageRecord slot) {
  const ImageSlice slice = SliceOf(slot);
  if (IsProgramBank(slice)) return model_.link_->WriteProgram(slice - kSliceProgramBank, IndexInSlice(slot));
  if (IsCombinationBank(slice)) return model_.link_->WriteCombination(slice - kSliceCombinationBank, IndexInSlice(slot));
  return linkstatus::kError;
}

// Has the instrument store what was sent to the slice. For slices other than the multi bank it
// marks nothing, which leaves Took to the caller; SendPlan relies on that order.
LinkStatus CInstrumentGate::Store(ImageSlice slice, const std::vector<ImageRecord>& also) {
  IRemoteMIDI& link = *model_.link_;
  LinkStatus s;
  if (IsProgramBank(slice))
    s = link.StoreProgramBanks(slice - kSliceProgramBank);
  else if (IsCombinationBank(slice))
    s = link.StoreCombinationBanks(slice - kSliceCombinationBank);
  else if (slice == kSliceMultiBank)
    s = link.StoreMultis();
  else if (slice == kSliceDrumKits)
    s = link.StoreDrumKits();
  else if (slice == kSliceArpPatterns)
    s = link.StoreArpPatterns();
  else if (slice == kSliceFavorites)
    s = link.StoreFavorites(true);
  else
    return linkstatus::kError;
  if (slice != kSliceMultiBank) return s;
  // Songs are the instrument's once it has stored them.
  std::vector<std::pair<ImageRecord, From>> songs;
  // Emptied before the status is tested, so a failed store forgets the waiting songs too. A later
  // store can't mark them unless they are sent again.
  songs.swap(unstored_);
  if (Failed(s)) return s;
  // Each song keeps the side it was sent from: image songs are marked now, load songs are noted in
  // loadTaken_ until the load lands.
  for (const auto& [record, from] : songs) Took(record, from);
  for (ImageRecord record : also) Took(record);
  return s;
}

// ---- doors ----

LinkStatus CInstrumentGate::Initialized(ImageRecord record, bool store) {
  // An initialized record need not be held, so MayGo is not asked. The proof is in the bytes
  // instead: unless they equal the template, nothing is sent and kError comes back.
  const std::optional<Template> t = TemplateOf(SliceOf(record));
  const uint8_t* bytes = model_.image_.get() + RangeOf(record).offset;
  if (!t || std::memcmp(bytes, t->bytes, static_cast<size_t>(t->size)) != 0) return linkstatus::kError;
  CRemoteSynthImpl::PinImage pin(model_);
  const LinkStatus s = SendRecord(SliceOf(record), IndexInSlice(record), From::kImage, store);
  if (!Failed(s)) Took(record);
  return s;
}

LinkStatus CInstrumentGate::Initialized(ImageSlice slice, bool store) {
  const std::optional<Template> t = TemplateOf(slice);
  if (!t) return linkstatus::kError;
  // One record that differs from the template refuses the whole slice, since SendWhole would send
  // it along with the others.
  bool all = true;
  ForEachRecordOf(slice, [&](ImageRecord record) {
    const uint8_t* bytes = model_.image_.get() + RangeOf(record).offset;
    all = all && std::memcmp(bytes, t->bytes, static_cast<size_t>(t->size)) == 0;
  });
  if (!all) return linkstatus::kError;
  CRemoteSynthImpl::PinImage pin(model_);
  const LinkStatus s = SendWhole(slice, From::kImage, store);
  if (!Failed(s)) ForEachRecordOf(slice, [&](ImageRecord record) { Took(record); });
  return s;
}

LinkStatus CInstrumentGate::NewSong(int32_t index) {
  const int32_t at = img::MultiRecordOffset(index);
  if (at < 0) return linkstatus::kError;
  // The image's own record is passed, not a copy, because the link writes into it for a new song
  // (the last argument, true) and the result has to end up in the image.
  uint8_t* record = model_.image_.get() + at;
  if (std::memcmp(record, templates::MultiTemplate(), img::kMultiSize) != 0) return linkstatus::kError;
  CRemoteSynthImpl::PinImage pin(model_);
  const LinkStatus s = model_.link_->TransmitMultiAndSong(index, record, img::kMultiRecordSize, model_.song_.data(),
                                                          static_cast<uint32_t>(model_.song_.size()),
                                                          templates::SongHeader(), templates::kSongHeaderSize, true);
  if (!Failed(s)) SongSent(RecordOf(kSliceMultiBank, index), From::kImage);
  return s;
}

LinkStatus CInstrumentGate::EraseSong(int32_t index) {
  if (img::MultiRecordOffset(index) < 0) return linkstatus::kError;
  // Only the instrument's song is deleted; the image's record and its origin stay as they are.
  return model_.link_->DeleteSong(index, model_.song_.data());
}

// Brings saved bytes back into the image and, if they were held when saved, to the instrument as
// well. savedOrigin only decides whether to send; it is not written back here.
LinkStatus CInstrumentGate::PutBack(ImageRecord record, const uint8_t* saved, RecordOrigin savedOrigin) {
  const ImageSlice slice = SliceOf(record);
  const SliceRange r = RangeOf(record);
  // saved must be a copy outside the image, or the memcpy below could have overlapping ranges,
  // which it does not allow.
  if (!saved || InImage(saved)) return linkstatus::kError;
  LinkStatus s = linkstatus::kDone;
  const bool sends = IsHeld(savedOrigin);
  if (sends) {
    IRemoteMIDI& link = *model_.link_;
    const auto size = static_cast<uint32_t>(r.size);
    switch (slice) {
      case kSliceCurrentProgram: s = link.TransmitCurrentProgram(saved, size); break;
      case kSliceCurrentCombination: s = link.TransmitCurrentCombination(saved, size); break;
      case kSliceCurrentMulti: s = link.TransmitCurrentMulti(saved, size); break;
      case kSliceDrumKits: {
        const int32_t kit = IndexInSlice(record);
        s = link.TransmitDrumKits(kit > 41 ? 1 : 0, kit, saved, size, false);
        break;
      }
      // Returns before the image is touched. A record of such a slice can only be put back when
      // its saved origin was not held, as then nothing is sent.
      default: return linkstatus::kError;
    }
  }
  // Done even when the transmission failed: the project gets its bytes back in any case, and only
  // the mark depends on the link.
  std::memcpy(model_.image_.get() + r.offset, saved, static_cast<size_t>(r.size));
  if (sends && !Failed(s)) Took(record);
  return s;
}

// ---- the load ----

CInstrumentGate::LoadScope::LoadScope(CInstrumentGate& gate, const uint8_t* bytes, const CChunkRecords* records,
                                      const std::vector<bool>* placeholders)
    : gate_(gate) {
  // Bytes that lie in the model's image are no load: load_ stays null, and the load's sends return
  // kError. All three pointers are borrowed and must outlive the scope.
  gate_.load_ = gate_.InImage(bytes) ? nullptr : bytes;
  gate_.loadRecords_ = gate_.load_ ? records : nullptr;
  gate_.loadPlaceholders_ = gate_.load_ ? placeholders : nullptr;
  // One slot per record; null means the instrument has not taken it from this load.
  gate_.loadTaken_.assign(static_cast<size_t>(kRecordCount), nullptr);
}

CInstrumentGate::LoadScope::~LoadScope() {
  gate_.load_ = nullptr;
  gate_.loadRecords_ = nullptr;
  gate_.loadPlaceholders_ = nullptr;
  gate_.loadTaken_.clear();
  // Songs of this load that were never stored must go with it. Left in the list, a later Store
  // would look for their bytes in a load that has ended or in the next one.
  std::erase_if(gate_.unstored_, [](const auto& sent) { return sent.second == From::kLoad; });
}

// For when the taken bytes are already in the image: marks the records without copying. Clearing
// the slots afterwards makes a second call do nothing, while the vector keeps its size for further
// sends.
void CInstrumentGate::LoadScope::Landed() {
  for (int32_t n = 0; n < kRecordCount; ++n)
    if (gate_.loadTaken_[static_cast<size_t>(n)]) gate_.Took(ImageRecord(n));
  std::fill(gate_.loadTaken_.begin(), gate_.loadTaken_.end(), nullptr);
}

// Copies only the records the instrument took; the rest of the image stays as it was. Returns
// false, with nothing changed, when there is no load or nothing was taken.
bool CInstrumentGate::LoadScope::Land() {
  if (!gate_.load_ || !TookAny()) return false;
  uint8_t* image = gate_.model_.image_.get();
  for (int32_t n = 0; n < kRecordCount; ++n) {
    const uint8_t* source = gate_.loadTaken_[static_cast<size_t>(n)];
    if (!source) continue;
    const SliceRange r = RangeOf(ImageRecord(n));
    std::memmove(image + r.offset, source, static_cast<size_t>(r.size));
  }
  // Must follow the copying, because marking hands the image to the origins and the new bytes have
  // to be in place by then.
  Landed();
  return true;
}

// True only if each record of the slice was taken; one gap is enough for false.
bool CInstrumentGate::LoadScope::Took(ImageSlice slice) const {
  if (gate_.loadTaken_.empty()) return false;
  bool all = true;
  ForEachRecordOf(slice, [&](ImageRecord r) { all = all && gate_.loadTaken_[static_cast<size_t>(r.Number())]; });
  return all;
}

bool CInstrumentGate::LoadScope::TookAny() const {
  return std::any_of(gate_.loadTaken_.begin(), gate_.loadTaken_.end(), [](const uint8_t* p) { return p != nullptr; });
}

// Sends one slice of the load, whole if the load carries all of it, else record by record with the
// gaps reported.
LinkStatus CInstrumentGate::Loaded(ImageSlice slice, bool store) {
  if (!load_) return linkstatus::kError;
  TransmitPlan plan = LoadPlan(slice);
  if (plan.slices[static_cast<size_t>(slice)] == SliceSend::kWhole)
    return SendPlan(plan, slice, From::kLoad, store, "", "", false);
  CRemoteSynthImpl::LinkOperation operation(*model_.link_);  // one progress window for the records
  return SendPlan(plan, slice, From::kLoad, store, "Transmitting...", "", false);
}

LinkStatus CInstrumentGate::LoadedBanks(ImageSlice first, bool store) {
  if (!load_) return linkstatus::kError;
  IRemoteMIDI& link = *model_.link_;
  int32_t count;
  if (first == kSliceProgramBank)
    count = img::kUserProgramBankCount;
  else if (first == kSliceCombinationBank)
    count = img::kCombinationBankCount;
  else
    return linkstatus::kError;
  // A single missing record rules out the one transmission for all banks. The banks then go
  // through Loaded, which still sends a complete bank whole, and the first failure ends the run.
  bool all = true;
  for (int32_t b = 0; b < count; ++b)
    ForEachRecordOf(static_cast<ImageSlice>(first + b), [&](ImageRecord r) { all = all && LoadCarries(r, r); });
  // A bank with a record the load does not carry goes on its own, record by record.
  if (!all) {
    for (int32_t b = 0; b < count; ++b) {
      const LinkStatus s = Loaded(static_cast<ImageSlice>(first + b), store);
      if (Failed(s)) return s;
    }
    return linkstatus::kDone;
  }
  const LinkStatus s =
      first == kSliceProgramBank
          ? link.TransmitPrograms(-1, -1, load_ + img::kProgramBanksOffset, count * img::kProgramBankSize, store)
          : link.TransmitCombinations(-1, -1, load_ + img::kCombinationBanksOffset, count * img::kCombinationBankSize,
                                      store);
  if (!Failed(s))
    for (int32_t b = 0; b < count; ++b)
      ForEachRecordOf(static_cast<ImageSlice>(first + b), [&](ImageRecord r) { Took(r, From::kLoad); });
  return s;
}

// The slot may differ from the place in the load: favorite 4 of the load can go to slot 9. The
// link gets number 9 with the bytes of 4, and Took notes those bytes as the source, so that Land
// copies them to slot 9.
LinkStatus CInstrumentGate::LoadedRecord(ImageRecord at, ImageRecord to, bool store) {
  if (!load_ || SliceOf(at) != SliceOf(to)) return linkstatus::kError;
  IRemoteMIDI& link = *model_.link_;
  const ImageSlice slice = SliceOf(to);
  if (slice != kSliceFavorites && slice != kSliceDrumKits && slice != kSliceArpPatterns) return linkstatus::kError;
  if (!LoadCarries(at, to)) {
    SayLeftOut(command_, 1);
    // Leaving a record out is reported but is no failure, so the caller can go on with the load.
    return linkstatus::kDone;
  }
  const int32_t n = IndexInSlice(to);
  const uint8_t* bytes = load_ + RangeOf(at).offset;
  LinkStatus s;
  if (slice == kSliceFavorites)
    s = link.TransmitFavorites(n, bytes, img::kFavoriteSize, store);
  else if (slice == kSliceDrumKits)
    s = link.TransmitDrumKits(n > 41 ? 1 : 0, n, bytes, img::kDrumKitSize, store);
  else
    s = link.TransmitArpPatterns(n, bytes, img::kArpPatternSize, store);
  if (!Failed(s)) Took(to, From::kLoad, bytes);
  return s;
}

LinkStatus CInstrumentGate::LoadedSound(ImageSlice current, const uint8_t* bytes) {
  // The sound may come from the load or from the shared preset area; bytes from elsewhere are
  // refused.
  const bool preset = Within(bytes, templates::PresetPrograms(), templates::kPresetAreaSize);
  if (!load_ || !(Within(bytes, load_, img::kImageSize) || preset)) return linkstatus::kError;
  if (current != kSliceCurrentProgram && current != kSliceCurrentCombination) return linkstatus::kError;
  // Bytes of the load are the record they stand at, which the load must carry; a preset is the
  // instrument's own.
  if (!preset) {
    const auto offset = static_cast<int32_t>(bytes - load_);
    std::optional<ImageRecord> at;
    // A range of one byte finds the record it falls in, and the sound must start exactly there.
    // For a record at offset 1000, bytes at 1004 find the same record but are refused.
    ForEachRecordIn(offset, 1, [&](ImageRecord r) {
      if (RangeOf(r).offset == offset) at = r;
    });
    if (!at) return linkstatus::kError;
    if (!LoadCarries(*at, *at)) {
      SayLeftOut(command_, 1);
      return linkstatus::kDone;
    }
  }
  const LinkStatus s = current == kSliceCurrentProgram
                           ? model_.link_->TransmitCurrentProgram(bytes, img::kProgramSize)
                           : model_.link_->TransmitCurrentCombination(bytes, img::kCombinationSize);
  // The caller puts these bytes into the current sound.
  if (!Failed(s)) Took(RecordOf(current, 0), From::kLoad, bytes);
  return s;
}

// multiBank is the caller's writable copy of the load's songs, laid out as in the bank. The load
// itself is only used to judge which songs it carries.
LinkStatus CInstrumentGate::LoadedSongs(uint8_t* multiBank) {
  if (!load_ || !multiBank || InImage(multiBank)) return linkstatus::kError;
  bool all = true;
  ForEachRecordOf(kSliceMultiBank, [&](ImageRecord r) { all = all && LoadCarries(r, r); });
  if (!all) {
    // Song by song, from the copy, each the load carries.
    int32_t left = 0;
    LinkStatus s = linkstatus::kDone;
    ForEachRecordOf(kSliceMultiBank, [&](ImageRecord r) {
      // The loop can't be left from inside the lambda, so after a failure the remaining songs are
      // skipped here and are not counted as left out.
      if (Failed(s)) return;
      if (!LoadCarries(r, r)) {
        ++left;
        return;
      }
      const int32_t n = IndexInSlice(r);
      // Songs keep their number: song n is read n records into the copy and goes to slot n.
      s = model_.link_->TransmitMultiAndSong(n, multiBank + static_cast<size_t>(n) * img::kMultiRecordSize,
                                             img::kMultiRecordSize, model_.song_.data(),
                                             static_cast<uint32_t>(model_.song_.size()), templates::SongHeader(),
                                             templates::kSongHeaderSize, false);
      if (!Failed(s)) SongSent(r, From::kLoad);
    });
    SayLeftOut(command_, left);
    return s;
  }
  const LinkStatus s = model_.link_->TransmitMultiAndSong(
      -1, multiBank, img::kMultiRecordCount * img::kMultiRecordSize, model_.song_.data(),
      static_cast<uint32_t>(model_.song_.size()), templates::SongHeader(), templates::kSongHeaderSize, false);
  if (!Failed(s)) ForEachRecordOf(kSliceMultiBank, [&](ImageRecord r) { SongSent(r, From::kLoad); });
  return s;
}

// Sends one record the caller has put together, which may lie neither in the image nor at a
// negative song number's place.
LinkStatus CInstrumentGate::LoadedSong(int32_t index, uint8_t* record) {
  if (!load_ || !record || InImage(record) || img::MultiRecordOffset(index) < 0) return linkstatus::kError;
  // The song is the load's current multi: the chunk carries it, or a file's is not the initial
  // song.
  const ImageRecord song = RecordOf(kSliceMultiBank, index);
  const bool carried =
      loadRecords_ ? loadRecords_->Carries(RecordOf(kSliceCurrentMulti, 0)) : !IsInitialBytesOf(record, song);
  if (!carried) {
    SayLeftOut(command_, 1);
    return linkstatus::kDone;
  }
  const LinkStatus s = model_.link_->TransmitMultiAndSong(index, record, img::kMultiRecordSize, model_.song_.data(),
                                                          static_cast<uint32_t>(model_.song_.size()),
                                                          templates::SongHeader(), templates::kSongHeaderSize, false);
  if (!Failed(s)) SongSent(song, From::kLoad);
  return s;
}

// ---- what was left out ----

CInstrumentGate::CommandScope::CommandScope(CInstrumentGate& gate, const char* name)
    : gate_(gate), outer_(gate.command_) {
  // outer_ took the previous name in the initializer list, so nested commands report under their
  // own name and the destructor restores the outer one.
  gate_.command_ = name;
  // Only the outermost command starts and ends with an empty list. A nested one leaves it alone,
  // so songs sent earlier in the outer command can still be marked by its Store.
  if (!outer_) gate_.unstored_.clear();
}

CInstrumentGate::CommandScope::~CommandScope() {
  gate_.command_ = outer_;
  if (!outer_) gate_.unstored_.clear();
}

void CInstrumentGate::SayLeftOut(const char* command, int32_t n) {
  // Callers may pass a count of zero; the previous note then stays. Otherwise the new text
  // replaces it.
  if (n <= 0) return;
  std::string& note = model_.commandNote_;
  note = n == 1 ? "1 record was not sent because the editor never had it."
                : std::to_string(n) + " records were not sent because the editor never had them.";
  std::fprintf(stderr, "%s: %s: %s\n", GetApplicationTitle(model_.standalone_).c_str(),
               command ? command : "Transmission", note.c_str());
}

// With 3 records not held and none sent, kDone becomes kNotHeld; with 3 not held and 2 sent it
// stays kDone. A failure is passed on unchanged in both cases.
LinkStatus CInstrumentGate::EndHeld(const char* command, const HeldTally& tally, LinkStatus status) {
  if (tally.unheld == 0) return status;
  SayLeftOut(command, tally.unheld);
  if (tally.sent == 0 && !Failed(status)) return linkstatus::kNotHeld;
  return status;
}

bool LoadCarriesRecord(ImageRecord record, const uint8_t* bytes, const CChunkRecords* records, const uint8_t* image,
                       const CImageOrigins& origins) {
  // The chunk's own list, when there is one, settles the matter first, so a record it carries
  // counts even if its bytes equal the initial ones.
  if (records && records->Carries(record)) return true;
  // A record the chunk left to the model counts only if the model holds it and the load has the
  // very same bytes; otherwise the load's bytes would pass for something they are not.
  if (records && records->LeavesOurs(record)) {
    const SliceRange r = RangeOf(record);
    return IsHeld(origins.Of(record, image)) && std::memcmp(bytes, image + r.offset, static_cast<size_t>(r.size)) == 0;
  }
  // With no word from a chunk's list, the bytes decide: whatever differs from the initial record
  // is taken as carried.
  return !IsInitialBytesOf(bytes, record);
}

}  // namespace Q52730
