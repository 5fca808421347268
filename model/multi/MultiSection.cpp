/*
 * Ties the current multi's record in the memory image to its rows, its effect sections and its
 * sixteen tracks. Init binds the shared sound blocks first, then the row table, then the tracks,
 * which read the switch functions of this section. Later traffic is routed by id: a track's ids go
 * to that track, the rest to the shared base, and follow-up work for a changed value is done in
 * OnParamChanged. When the whole record is replaced, OnNewData brings tempo, effects and tracks up
 * to date before it announces the change. The current track and song tempo live in local_, outside
 * the record.
 */
#include "model/multi/MultiSection.h"

#include <vector>

#include "model/ImageLayout.h"
#include "model/RTCSection.h"
#include "model/multi/MultiIds.h"
#include "model/parts/SoundRecords.h"
#include "model/program/SoundBlocks.h"

namespace {

namespace image = Q52730::image;
using namespace multi_id;

// Added to a row's description while its switch is off; the stored value is not touched.
constexpr uint32_t kDisabled = kFlagReadOnly | kFlagReadOnly2;
constexpr int32_t kMultiMode = 4;
constexpr int32_t kInitialTempo = 12000;

// These bases must agree with the ones MultiTable's builder gives to the same blocks; both take
// them from multi_id, so a base is changed there.
constexpr CSoundBlockIds kBlocks = {.effects = {kInsertEffects, kMasterEffects, true},
                                    .switches = kSwitches,
                                    .audioInputs = kAudioInput1,
                                    .audioSource = kAudioSource,
                                    .audioType = kAudioType,
                                    .drumTrack = kDrumTrack,
                                    .arpeggiators = {kArpeggiatorA, kArpeggiatorB},
                                    .stepSequencer = kStepSequencer};

// The rows that the song's step sequencer switch (0x0B) closes while off.
bool ClosedByStepSwitch(int32_t id) {
  const int32_t lanes = kStepSequencer + sound_blocks::kFirstLaneId;
  // The first two comparisons are inclusive and cover 0x501 to 0x503, not 0x500; the lane range is
  // half open and holds two ids per lane.
  return (id >= kDrumTrackOffsets + 1 && id <= kDrumTrackOffsets + 3) || id == kStepResolution ||
         id == kStepSequencer || id == kStepSequencer + 1 ||
         (id >= lanes && id < lanes + 2 * sound_blocks::kLaneCount);
}

bool IsText(int32_t id) {
  // As signed numbers the text ids are negative, running from -65531 (0xFFFF0005) to -65516
  // (0xFFFF0014), so plain signed comparisons work.
  return id >= kFirstText && id < kFirstText + kTextCount;
}

// The track whose ids hold id, or -1.
int32_t TrackOfId(int32_t id) {
  if (id < parts::MultiTrackBase(0) || id >= parts::MultiTrackBase(parts::kPartCount)) return -1;
  // Each track owns 0x100 ids: 0xA22 gives (0xA22 - 0x800) >> 8 = 2. The check above keeps the
  // result within 0 to 15; its upper bound is exclusive because 0x1800 already belongs to the
  // insert effects.
  return (id - parts::MultiTrackBase(0)) >> 8;
}

}  // namespace

std::unique_ptr<CMultiSectionImpl> CreateMultiSection() {
  return std::make_unique<CMultiSectionImpl>();
}

CMultiSectionImpl::CMultiSectionImpl() : tracks_(parts::kPartCount) {
  // Gives GetSongTempo a usable value until OnNewData takes the tempo from the host.
  SetSongTempo(kInitialTempo);
}

// A null image does not stop the binding: the sections are set up with null data and the result is
// false.
bool CMultiSectionImpl::Init(IHostProxy* proxy, CRTCSectionImpl* rtc, uint8_t* image,
                             Q52730::ISection* global, Q52730::ISection*,
                             Q52730::ISection* progEdit) {
  multi_ = image ? image + image::kCurrentMultiOffset : nullptr;
  global_ = global;
  InitSound(kBlocks, proxy, rtc, image, kSectionCode, multi_);
  const uint8_t variant = proxy ? static_cast<uint8_t>(proxy->GetModelVariant()) : 0;
  Bind(proxy, GetParamTable(&MultiTable(), variant), kSectionCode, 0, multi_,
       parts::kSoundRecordSize, parts::NewSongRecord());
  // The tracks after the multi: their control-change filters read its switch functions.
  bool ok = multi_ != nullptr;
  // Record and new-song template are shifted by the same part offset, so a track finds its initial
  // values at its own place. Init stands left of && so that one failing track does not keep the
  // later ones from being bound.
  for (int32_t t = 0; t < parts::kPartCount; ++t)
    ok = tracks_.At(static_cast<size_t>(t))
             .Init(proxy, t, multi_ ? multi_ + parts::PartOffset(t) : nullptr,
                   parts::NewSongRecord() + parts::PartOffset(t), progEdit, rtc, this) &&
         ok;
  return ok;
}

CMultiTrackSectionImpl* CMultiSectionImpl::Track(int32_t t) {
  // Loops up to kPartCount and the fixed tracks 14 and 15 use the result unchecked; a caller that
  // passes a track number from elsewhere must test for null.
  return t >= 0 && t < parts::kPartCount ? &tracks_.At(static_cast<size_t>(t)) : nullptr;
}

bool CMultiSectionImpl::FindSectionForParam(int32_t id, Q52730::ISection** out) {
  if (!out) return false;
  // Negative ids up to 0xFFFEFFFF go to the global section, for example 0x80000010. Ids from
  // 0xFFFF0000 up, such as the texts at 0xFFFF0005, fall through to the base.
  if (id < 0 && static_cast<uint32_t>(id) <= 0xFFFEFFFFu) {
    *out = global_;
    return *out != nullptr;
  }
  if (const int32_t t = TrackOfId(id); t >= 0) {
    *out = Track(t);
    return true;
  }
  return CSoundSectionBaseT::FindSectionForParam(id, out);
}

int32_t CMultiSectionImpl::GetTrackChannel(int32_t t) {
  CMultiTrackSectionImpl* track = Track(t);
  return track ? track->GetValue(parts::MultiTrackBase(t) + parts::kChannel) : -1;
}

void CMultiSectionImpl::SetTrackProgram(int32_t t, int32_t program) {
  CMultiTrackSectionImpl* track = Track(t);
  if (!track) return;
  const int32_t id = parts::MultiTrackBase(t) + parts::kProgram;
  // The low seven bits are the program number, the bits above them the bank. With 0x185 stored
  // (bank 3, number 5), program 10 gives 0x180 | 0x0A = 0x18A.
  track->SetValueEx(id, (track->GetValue(id) & 0xFF80) | (program & 0x7F), kSetNotify, 0);
}

void CMultiSectionImpl::SetTrackBankProgram(int32_t t, const uint8_t bankProgram[2]) {
  CMultiTrackSectionImpl* track = Track(t);
  if (!track || !bankProgram) return;
  // The same layout built from both parts: bank 3 and number 10 give 3 * 128 + 10 = 394. Only the
  // number is masked.
  track->SetValueEx(parts::MultiTrackBase(t) + parts::kProgram,
                    bankProgram[0] * 128 + (bankProgram[1] & 0x7F), kSetNotify, 0);
}

void CMultiSectionImpl::ClearTrackFlags() {
  for (int32_t t = 0; t < parts::kPartCount; ++t) Track(t)->ClearFlags();
}

void CMultiSectionImpl::SetSongTempo(int32_t tempo) {
  // Low byte first, the order GetSongTempo reads: 12000 is 0x2EE0, stored as 0xE0 and 0x2E. Bits
  // above the sixteenth are dropped.
  local_[1] = static_cast<uint8_t>(tempo & 0xFF);
  local_[2] = static_cast<uint8_t>((tempo >> 8) & 0xFF);
}

// Values.

int32_t CMultiSectionImpl::SetValueEx(int32_t id, int32_t value, uint32_t flags, int32_t source) {
  // Neighbouring texts share bytes with each other and with the steps, so a write would alter
  // other rows; the caller gets the unchanged value back.
  if (IsText(id)) return GetStoredValue(id);
  return CSoundSectionBaseT::SetValueEx(id, value, flags, source);
}

std::string CMultiSectionImpl::SetValueTextEx(int32_t id, const char* text, uint32_t flags,
                                              int32_t source) {
  if (IsText(id)) return GetValueText(id);
  if (id != kCurrentTrack || !(flags & kSetSend))
    return CSoundSectionBaseT::SetValueTextEx(id, text, flags, source);
  // Flags 0 keep the base from sending or announcing the track by itself, so the host is told
  // directly on the next line.
  const std::string shown = CSoundSectionBaseT::SetValueTextEx(id, text, 0, source);
  if (proxy_) proxy_->SetSongTrack(GetCurrentTrack());
  uint8_t knobs[CRTCSectionImpl::kValueTableSize];
  // The control values must be read before the multi is sent, since they are put back after it. If
  // they cannot be read, the multi is still sent and nothing is restored.
  const bool kept = rtc_ && rtc_->GetValueTable(knobs);
  if (proxy_ && multi_) proxy_->SendCurrentMulti();
  if (kept) rtc_->SetValueTable(knobs, kSetSend);
  return shown;
}

// Row descriptions.

void CMultiSectionImpl::Place(CParamRow& row) {
  // The byte offsets of these rows count from the start of local_; without this they would address
  // the first bytes of the multi record.
  if (row.flags & kFlagLocalByte) row.data = local_.data();
}

const uint8_t* CMultiSectionImpl::LaneKit() {
  // 0 means "On" for this switch, so any other value yields no kit.
  if (GetStoredValue(kStepSwitch) != 0) return nullptr;
  return DrumKitOfProgram(Track(kLastTrack)->GetValue(kTrack15Program));
}

bool CMultiSectionImpl::GetParamInfoByIndex(int32_t index, CParamRow& out) {
  if (!DescribeRow(index, out)) return false;
  // The offset of a local row does not point into the new-song record, so its initial value is
  // taken from the row's default.
  if (out.flags & kFlagLocalByte) out.initialValue = out.defaultValue;
  Place(out);
  const int32_t id = out.id;
  if (id == kNoParamId) return true;
  DescribeBlocks(out);
  // Returns before the lane rules, so a closed lane row keeps its general description plus the
  // disabled flags.
  if (ClosedByStepSwitch(id) && GetValue(kStepSwitch) != 0) {
    out.flags |= kDisabled;
    return true;
  }
  if (const int32_t lane = LaneOfNote(kBlocks, id); lane >= 0) DescribeLane(lane, LaneKit(), out);
  return true;
}

// Changes.

void CMultiSectionImpl::OnParamChanged(int32_t id, int32_t source) {
  // True means the shared blocks have dealt with the id, so the switch below sees only the ids
  // they leave over.
  if (FollowSharedChange(id, source)) {
    // The tracks follow the controllers that the switch functions stand for.
    if (id == kSwitches || id == kSwitches + 1)
      for (int32_t t = 0; t < parts::kPartCount; ++t) Track(t)->RebuildControllerFilter();
    return;
  }
  switch (id) {
    case kStepSwitch:
      // Switching on (0) needs a drum program on track 15, whose kit the lanes use; switching off
      // changes no program.
      if (GetValue(kStepSwitch) == 0) EnsureDrumProgram(proxy_, Track(kLastTrack), kTrack15Program);
      return;
    case kTrack14Switch:
      // The program's value is unchanged; it is announced again because this switch opens or
      // closes that row.
      PostParamChangedOn(proxy_, Track(14), kTrack14Program);
      return;
    case kCurrentTrack:
      if (proxy_) proxy_->SetSongTrack(GetCurrentTrack());
      return;
    case kSongTempo:
      if (proxy_) proxy_->SetSongTempo(GetSongTempo());
      // Copies the song's tempo into the record's own tempo row and announces it, so that both
      // rows show the same value.
      SetValueEx(kTempo, GetSongTempo(), kSetNotify, source);
      return;
    default:
      return;
  }
}

void CMultiSectionImpl::OnDrumTrackProgramChanged(int32_t source) {
  if (GetStoredValue(kStepSwitch) != 0) return;
  SnapLaneNotes(LaneKit(), source);
  // The notes' ranges follow the new kit, also when it has none.
  RenotifyLaneNotes();
}

void CMultiSectionImpl::ApplyReceivedValue(int32_t id, int32_t raw, int32_t source) {
  if (const int32_t t = TrackOfId(id); t >= 0) {
    Track(t)->ApplyReceivedValue(id, raw, source);
    return;
  }
  CSoundSectionBaseT::ApplyReceivedValue(id, raw, source);
}

// With null info no mode change is known, so the drum track switch at the end is left alone. It is
// also left alone when the previous mode was already 4.
void CMultiSectionImpl::OnNewData(const CSoundDataInfo* info) {
  // Taken before anything is announced, so that listeners reading the tempo row do not get the
  // previous song's value.
  if (proxy_) SetSongTempo(proxy_->GetSongTempo());
  // The new record may hold other effect types, so each section must have its matching table
  // before it announces its data.
  UpdateEffectSections();
  effects_.DataReplaced(0);
  for (int32_t t = 0; t < parts::kPartCount; ++t) Track(t)->Refresh();
  PostNotification(kNotifySectionChanged, 0);
  if (rtc_) {
    const int32_t modes[2] = {info ? info->previousMode : 0, info ? info->newMode : 0};
    rtc_->OnDataReplacedModes(info ? modes : nullptr);
  }
  // Entering sequencer mode: a pattern that would start at once is switched off.
  if (info && info->newMode == kMultiMode && info->previousMode != kMultiMode &&
      GetStoredValue(kTriggerMode) == 0)
    SetValueEx(kDrumTrackSwitch, 0, kSetNotify, 0);
}
