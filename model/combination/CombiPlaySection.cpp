/*
 * Joins the combination record and its timbres into one section and routes ids between them. Init
 * binds the section's own table first, then the timbres, each on its part of the record. For
 * lookups and received values a timbre's id goes to that timbre. OnParamChanged lets the shared
 * base follow a change first and handles what it leaves. Switch 0x10E and timbre 15's program
 * together decide the drum kit that the lane rows and their notes follow.
 */
#include "model/combination/CombiPlaySection.h"

#include "model/ImageLayout.h"
#include "model/RTCSection.h"
#include "model/combination/CombiIds.h"
#include "model/combination/CombiTable.h"
#include "model/parts/SoundRecords.h"
#include "model/program/SoundBlocks.h"

namespace {

namespace image = Q52730::image;
using namespace combi_id;

constexpr uint32_t kDisabled = kFlagReadOnly | kFlagReadOnly2;
constexpr int32_t kCombinationMode = 0, kCombinationEditMode = 1;

constexpr CSoundBlockIds kBlocks = {.effects = {kInsertEffects, kMasterEffects, true},
                                    .switches = kSwitches,
                                    .audioInputs = kAudioInput1,
                                    .audioSource = kAudioSource,
                                    .audioType = kAudioType,
                                    .drumTrack = kDrumTrack,
                                    .arpeggiators = {kArpeggiatorA, kArpeggiatorB},
                                    .stepSequencer = kStepSequencer};

// The rows that the step sequencer and drum track switch (0x10E) closes while off.
bool ClosedByStepSwitch(int32_t id) {
  const int32_t lanes = kStepSequencer + sound_blocks::kFirstLaneId;
  return (id >= kDrumTrackOffsets + 1 && id <= kDrumTrackOffsets + 3) || id == kStepResolution ||
         id == kStepSequencer || id == kStepSequencer + 1 ||
         (id >= lanes && id < lanes + 2 * sound_blocks::kLaneCount);
}

// The block byte of a timbre's id: the timbre, or -1.
int32_t TimbreOfId(int32_t id) {
  // Timbre bases lie 0x100 apart from 0x900: id 0xA05 gives (0xA05 - 0x900) >> 8 = 1. The end,
  // 0x1900, is excluded, as the insert effects' ids start there.
  if (id < parts::CombiTimbreBase(0) || id >= parts::CombiTimbreBase(parts::kPartCount)) return -1;
  return (id - parts::CombiTimbreBase(0)) >> 8;
}

}  // namespace

std::unique_ptr<CCombiPlaySectionImpl> CreateCombiPlaySection() {
  return std::make_unique<CCombiPlaySectionImpl>();
}

CCombiPlaySectionImpl::CCombiPlaySectionImpl() : timbres_(parts::kPartCount) {}

bool CCombiPlaySectionImpl::Init(IHostProxy* proxy, CRTCSectionImpl* rtc, uint8_t* image,
                                 Q52730::ISection*, Q52730::ISection* progEdit) {
  // Without an image the timbres are still set up, with null records, and Init returns false.
  combination_ = image ? image + image::kCurrentCombinationOffset : nullptr;
  timbreChannels_.SetText("Gch");
  drumTrackChannels_.SetText("Global Channel");
  InitSound(kBlocks, proxy, rtc, image, kSectionCode, combination_);
  const uint8_t variant = proxy ? static_cast<uint8_t>(proxy->GetModelVariant()) : 0;
  Bind(proxy, GetParamTable(&CombiTable(), variant), kSectionCode, 0, combination_,
       parts::kSoundRecordSize, parts::InitCombiRecord());
  // The timbres after the combination: their control-change filters read its switch functions.
  bool ok = combination_ != nullptr;
  // The call stands before "&& ok", so a timbre that fails does not keep the later ones from being
  // set up.
  for (int32_t n = 0; n < parts::kPartCount; ++n)
    ok = timbres_.At(static_cast<size_t>(n))
             .Init(proxy, n, combination_ ? combination_ + parts::PartOffset(n) : nullptr,
                   parts::InitCombiRecord() + parts::PartOffset(n), progEdit, rtc, this,
                   &timbreChannels_) &&
         ok;
  return ok;
}

CCombiTimbreSectionImpl* CCombiPlaySectionImpl::Timbre(int32_t n) {
  return n >= 0 && n < parts::kPartCount ? &timbres_.At(static_cast<size_t>(n)) : nullptr;
}

bool CCombiPlaySectionImpl::FindSectionForParam(int32_t id, Q52730::ISection** out) {
  if (!out) return false;
  // A negative id has its top bit set. Ids from 0xFFFF0000 up, -1 among them, are not taken as
  // global and fall through to the base.
  if (id < 0 && static_cast<uint32_t>(id) <= 0xFFFEFFFFu) {
    *out = rtc_ ? rtc_->GetGlobalSection() : nullptr;
    return *out != nullptr;
  }
  if (const int32_t n = TimbreOfId(id); n >= 0) {
    *out = Timbre(n);
    return true;
  }
  return CSoundSectionBaseT::FindSectionForParam(id, out);
}

void CCombiPlaySectionImpl::ClearTimbreFlags() {
  for (int32_t n = 0; n < parts::kPartCount; ++n) Timbre(n)->ClearFlags();
}

// Row descriptions.

const uint8_t* CCombiPlaySectionImpl::LaneKit() {
  if (GetStoredValue(kStepSwitch) != 0) return nullptr;
  return DrumKitOfProgram(Timbre(kLastTimbre)->GetValue(kTimbre15Program));
}

bool CCombiPlaySectionImpl::GetParamInfoByIndex(int32_t index, CParamRow& out) {
  if (!DescribeRow(index, out)) return false;
  const int32_t id = out.id;
  if (id == kNoParamId) return true;
  // Runs before the drum track's converter is set, so that nothing the shared blocks put there can
  // replace it.
  DescribeBlocks(out);
  if (id == kDrumTrackChannel) out.converter = &drumTrackChannels_;
  // A closed row returns here and so skips the lane description below.
  if (ClosedByStepSwitch(id) && GetValue(kStepSwitch) != 0) {
    out.flags |= kDisabled;
    return true;
  }
  if (const int32_t lane = LaneOfNote(kBlocks, id); lane >= 0) DescribeLane(lane, LaneKit(), out);
  return true;
}

// Changes.

void CCombiPlaySectionImpl::OnParamChanged(int32_t id, int32_t source) {
  if (FollowSharedChange(id, source)) {
    // The timbres follow the controllers that the switch functions stand for.
    if (id == kSwitches || id == kSwitches + 1)
      for (int32_t n = 0; n < parts::kPartCount; ++n) Timbre(n)->RebuildControllerFilter();
    return;
  }
  switch (id) {
    case kStepSwitch:
      if (GetValue(kStepSwitch) == 0) EnsureDrumProgram(proxy_, Timbre(kLastTimbre), kTimbre15Program);
      return;
    case kTimbre14Switch:
      // Timbre 14's program opens or closes with this switch; its row belongs to the timbre's
      // section, so the change is announced there.
      PostParamChangedOn(proxy_, Timbre(14), kTimbre14Program);
      return;
    default:
      return;
  }
}

void CCombiPlaySectionImpl::OnDrumTrackProgramChanged(int32_t source) {
  if (GetStoredValue(kStepSwitch) != 0) return;
  // The notes are moved first and their rows announced after, so a listener that reads on the
  // notice finds the moved notes.
  SnapLaneNotes(LaneKit(), source);
  // The notes' ranges follow the new kit, also when it has none.
  RenotifyLaneNotes();
}

void CCombiPlaySectionImpl::ApplyReceivedValue(int32_t id, int32_t raw, int32_t source) {
  if (const int32_t n = TimbreOfId(id); n >= 0) {
    // The timbre does its own bus mapping and program handling, and its rows that are closed for
    // the moment still take the value.
    Timbre(n)->ApplyReceivedValue(id, raw, source);
    return;
  }
  CSoundSectionBaseT::ApplyReceivedValue(id, raw, source);
}

// Going from edit mode (1) to combination mode (0) does not count as entering and leaves the drum
// track alone; from mode 2 to 0 the track is switched off if the trigger mode is 0. A null info
// skips this step.
void CCombiPlaySectionImpl::OnNewData(const CSoundDataInfo* info) {
  UpdateEffectSections();
  effects_.DataReplaced(0);
  for (int32_t n = 0; n < parts::kPartCount; ++n) Timbre(n)->Refresh();
  PostNotification(kNotifySectionChanged, 0);
  if (rtc_) {
    // The zeros are only fillers: without info a null is passed on, since 0 is itself a mode and
    // would be taken for one.
    const int32_t modes[2] = {info ? info->previousMode : 0, info ? info->newMode : 0};
    rtc_->OnDataReplacedModes(info ? modes : nullptr);
  }
  // Entering combination mode from another mode: a pattern that would start at once is switched
  // off.
  if (info && info->newMode == kCombinationMode && info->previousMode > kCombinationEditMode &&
      GetStoredValue(kTriggerMode) == 0)
    SetValueEx(kDrumTrackSwitch, 0, kSetNotify, 0);
}
