/*
 * Lays the program play table over the current program in the image and decides, each time a row
 * is described, where its value is kept and whether it is enabled. Those rules read other rows and
 * the oscillator mode, so OnParamChanged announces the rows that depend on a changed value; a new
 * rule needs a matching entry there. Init has to run first, because it sets the record pointer and
 * the local bytes that the rest works on. OnNewData handles a wholesale replacement of the record.
 */
#include "model/program/ProgPlaySection.h"

#include "model/BuiltInLists.h"
#include "model/ImageLayout.h"
#include "model/RTCSection.h"
#include "model/program/ProgPlayTable.h"
#include "model/program/SoundBlocks.h"

namespace {

namespace image = Q52730::image;
namespace program = Q52730::program;
using namespace play_id;

constexpr uint32_t kDisabled = kFlagReadOnly | kFlagReadOnly2;
constexpr int32_t kSectionCode = 2;
constexpr int32_t kProgramMode = 2, kProgramEditMode = 3;
constexpr int32_t kOscDouble = 1, kOscDrums = 2;
constexpr int32_t kPreviewedKit = 0x302;  // the program edit section's drum kit (in drums mode)

// The ids must agree with those the table builder gives the same blocks. The -1 fills the second
// arpeggiator place, since the play table adds one arpeggiator.
constexpr CSoundBlockIds kBlocks = {.effects = {kInsertEffects, kMasterEffects},
                                    .switches = kCommon + 6,
                                    .audioInputs = kAudioInput1,
                                    .audioSource = kAudioInputSource,
                                    .audioType = kCommon + 0x11,
                                    .drumTrack = kDrumTrack,
                                    .arpeggiators = {kArpeggiator, -1},
                                    .stepSequencer = kStepSequencer};

}  // namespace

bool CProgPlaySectionImpl::Init(IHostProxy* proxy, CRTCSectionImpl* rtc,
                                Q52730::ISection* progEdit, uint8_t* image) {
  // A null image leaves this pointer null, which Init returns as false and GetOscMode reports as
  // -1.
  program_ = image ? image + image::kCurrentProgramOffset : nullptr;
  progEdit_ = progEdit;
  local_.fill(0);
  InitSound(kBlocks, proxy, rtc, image, kSectionCode, program_);
  const uint8_t variant = proxy ? static_cast<uint8_t>(proxy->GetModelVariant()) : 0;
  Bind(proxy, GetParamTable(&ProgPlayTable(), variant), kSectionCode, 0, program_,
       program::kRecordSize, program::InitProgRecord());
  return program_ != nullptr;
}

int32_t CProgPlaySectionImpl::GetOscMode() {
  return program_ ? image::ProgramOscMode(program_) : -1;
}

void CProgPlaySectionImpl::ResetLocalValues() {
  // The other local bytes, including the routing flags in byte 0, keep their values.
  local_[1] = 0;
  local_[2] = 0;
}

// Row descriptions.

void CProgPlaySectionImpl::Place(CParamRow& row) {
  if (row.flags & kFlagProgLocal) {
    row.data = local_.data() + program::kPlayLocalRowsByte;
  } else if (row.flags & kFlagLocalByte) {
    // The table describes both switches as bit 0 of byte 0, so the pointer set here is what keeps
    // them apart: id 0x112 has low byte 0x12 and gets byte 1, id 0x113 gets byte 2. The five
    // routing flags share byte 0, one bit each.
    const int32_t low = row.id & 0xFF;
    if (row.id >= kFirstRoutingFlag && row.id < kFirstRoutingFlag + 5) row.data = local_.data();
    else if (low == (kLocalSwitch1 & 0xFF)) row.data = local_.data() + 1;
    else if (low == (kLocalSwitch2 & 0xFF)) row.data = local_.data() + 2;
  }
}

const uint8_t* CProgPlaySectionImpl::SlotDrumKit() { return DrumKitOfProgram(GetValue(kSlot2)); }

// A routing flag is on offer when the drum kit being played has a key on its bus.
bool CProgPlaySectionImpl::RoutingFlagEnabled(int32_t bus) {
  if (!progEdit_ || progEdit_->GetOscMode() != kOscDrums) return false;
  if (GetStoredValue(kDrumKitBus) == 0) return false;
  // The kit list numbers the preset kits from 58; programs store them from 154.
  const int32_t listed = progEdit_->GetValue(kPreviewedKit);
  // With the numbers above, listed kit 57 stays 57, while listed kit 60 becomes 60 - 58 + 154 =
  // 156.
  const int32_t kit = listed < image::kUserDrumKitCount
                          ? listed
                          : listed - image::kUserDrumKitCount + image::kFirstPresetDrumKit;
  const uint8_t* data = image::DrumKitData(image_, GmDrumKits(), kit);
  if (!data) return false;
  // One key on the bus is enough, so the scan stops at the first match.
  for (int32_t key = 0; key < image::kDrumKitKeyCount; ++key)
    if (image::DrumKeyBus(data, key) == bus) return true;
  return false;
}

bool CProgPlaySectionImpl::GetParamInfoByIndex(int32_t index, CParamRow& out) {
  if (!DescribeRow(index, out)) return false;
  // Rows flagged 0x10 and above start from their default, not from the init program.
  if (out.kind >= kParamNumber && out.kind <= kParamNumberText && out.flags >= kFlagLocalByte)
    out.initialValue = out.defaultValue;
  // Rows without an id are placed as well, but leave before the rules below, which all go by id.
  // The disable rules only add flags, so a later one cannot enable a row again.
  Place(out);
  const int32_t id = out.id;
  if (id == kNoParamId) return true;
  auto value = [this](int32_t of) { return GetValue(of); };
  auto disable = [&out] { out.flags |= kDisabled; };
  const int32_t oscMode = GetOscMode();

  // The bank/program slots: a program played through the drum kit's buses has no routing.
  for (int32_t slot : {kSlot1, kSlot2}) {
    // For slot 0x800 the bus code is read from row 0x804. Code 0 disables 0x805 alone; a nonzero
    // code disables 0x808 to 0x80C, and codes 2 to 6 disable 0x806 and 0x807 too.
    if (id < slot + 5 || id > slot + 0x0C) continue;
    const int32_t bus = value(slot + 4);
    if (bus != 0 && id >= slot + 8) disable();
    if (bus >= 2 && bus <= 6 && (id == slot + 6 || id == slot + 7)) disable();
    if (bus == 0 && id == slot + 5) disable();
  }
  DescribeBlocks(out);

  // Step-sequencer lane notes follow the drum kit of slot 2.
  if (const int32_t lane = LaneOfNote(kBlocks, id); lane >= 0) DescribeLane(lane, SlotDrumKit(), out);

  // Program common.
  if ((id == kCommonBus || id == kCommonBus + 1) && oscMode == kOscDrums &&
      value(kDrumKitBus) != 0)
    disable();
  if (id == kDrumKitBus && oscMode != kOscDrums) disable();
  // These are the second rows of their pairs; the partners 0x10C, 0x10E and 0x112 are not tied to
  // double mode here.
  if ((id == kCommon + 0x0D || id == kCommon + 0x0F || id == kLocalSwitch2) && oscMode != kOscDouble)
    disable();

  // The first flag stands for bus 1 and the fifth for bus 5. The ids are negative as int32_t, as
  // are both bounds, so the comparison holds.
  if (id >= kFirstRoutingFlag && id < kFirstRoutingFlag + 5 &&
      !RoutingFlagEnabled(id - kFirstRoutingFlag + 1))
    disable();
  return true;
}

// Changes.

void CProgPlaySectionImpl::OnParamChanged(int32_t id, int32_t source) {
  // A change the shared code has fully handled ends here and never reaches the cases below.
  if (FollowSharedChange(id, source)) return;
  switch (id) {
    // The two common bus rows and the five routing flags read this value in their enable rules.
    case kDrumKitBus:
      Renotify({kCommonBus, kCommonBus + 1});
      for (int32_t n = 0; n < 5; ++n) PostParamChanged(kFirstRoutingFlag + n);
      return;
    // A new program in the slot announces the bus row, then falls through to the eight rows whose
    // state depends on that bus.
    case kSlot1:
      Renotify({kSlot1 + 4});
      [[fallthrough]];
    case kSlot1 + 4:
      for (int32_t n = 5; n <= 0x0C; ++n) PostParamChanged(kSlot1 + n);
      return;
    case kSlot2:
      // Notes are adjusted before their rows are announced, so that a sink reading them back sees
      // the adjusted value.
      SnapLaneNotes(SlotDrumKit(), source);
      // The notes' ranges follow the new kit, also when it has none.
      RenotifyLaneNotes();
      return;
    case kSlot2 + 4:
      for (int32_t n = 5; n <= 0x0C; ++n) PostParamChanged(kSlot2 + n);
      return;
    default:
      return;
  }
}

void CProgPlaySectionImpl::OnNewData(const CSoundDataInfo* info) {
  // The local rows survive a mode change but return to zero on any other replacement, including a
  // null info.
  if (!info || !info->modeChange)
    std::fill(local_.begin() + program::kPlayLocalRowsByte, local_.end(), uint8_t{0});
  UpdateEffectSections();
  effects_.DataReplaced(0);
  PostNotification(kNotifySectionChanged, 0);
  if (rtc_) {
    // Without info the real-time control section gets null instead of a pair of zero modes. The
    // drum track check further down also needs info, and a move from mode 3 back to mode 2 does
    // not count as entering program mode.
    const int32_t modes[2] = {info ? info->previousMode : 0, info ? info->newMode : 0};
    rtc_->OnDataReplacedModes(info ? modes : nullptr);
  }
  // Entering program mode: a pattern that would start at once is switched off.
  if (info && info->newMode == kProgramMode && info->previousMode != kProgramMode &&
      info->previousMode != kProgramEditMode && GetStoredValue(kTriggerMode) == 0)
    SetValueEx(kDrumTrackSwitch, 0, kSetNotify, 0);
}
