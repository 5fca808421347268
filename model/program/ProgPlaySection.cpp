#include "model/program/ProgPlaySection.h"

#include <algorithm>
#include <vector>

#include "model/BuiltInLists.h"
#include "model/DrumTrackKeys.h"
#include "model/ImageLayout.h"
#include "model/RTCSection.h"
#include "model/RowHelpers.h"
#include "model/program/EffectSlotRules.h"
#include "model/program/ProgPlayTable.h"
#include "model/program/SoundBlocks.h"

namespace {

namespace image = Q52730::image;
namespace program = Q52730::program;
using namespace play_id;
using sound_blocks::kFirstLaneId;
using sound_blocks::kLaneCount;

constexpr uint32_t kDisabled = kFlagReadOnly | kFlagReadOnly2;
constexpr int32_t kSectionCode = 2;
constexpr int32_t kProgramMode = 2, kProgramEditMode = 3;
constexpr int32_t kOscDouble = 1, kOscDrums = 2;
constexpr CEffectRowIds kEffectIds{kInsertEffects, kMasterEffects};

// Ids of the rows that the slot of insert effect k, master effect 1 or 2 has its type in.
constexpr int32_t TypeId(int32_t slot) {
  return slot < kFirstMasterEffectSlot
             ? kInsertEffects + sound_blocks::ifx::kType + slot
             : kMasterEffects + (slot == kFirstMasterEffectSlot ? sound_blocks::mfx::kType1
                                                                     : sound_blocks::mfx::kType2);
}
constexpr int32_t kPreviewedKit = 0x302;  // the program edit section's drum kit (in drums mode)
constexpr int32_t kLastPresetDrumPattern = 772;
constexpr int32_t kLastPresetArpPattern = 4;

}  // namespace

bool CProgPlaySectionImpl::Init(IHostProxy* proxy, CRTCSectionImpl* rtc,
                                Q52730::ISection* progEdit, uint8_t* image) {
  image_ = image;
  program_ = image ? image + image::kCurrentProgramOffset : nullptr;
  rtc_ = rtc;
  progEdit_ = progEdit;
  local_.fill(0);
  effects_.Init(proxy, kSectionCode, program_);
  drumPatterns_.Init();
  arpPatterns_.Init(image ? image + image::kArpPatternsOffset : nullptr);
  const uint8_t variant = proxy ? static_cast<uint8_t>(proxy->GetModelVariant()) : 0;
  Bind(proxy, GetParamTable(&ProgPlayTable(), variant), kSectionCode, 0, program_,
       program::kRecordSize, program::InitProgRecord());
  return program_ != nullptr;
}

// The real-time control ids.

int32_t CProgPlaySectionImpl::GetParamIndex(int32_t id) {
  if (IsRtcId(id)) return rtc_ ? rtc_->GetParamIndex(id) : -1;
  return CSectionImplBaseT::GetParamIndex(id);
}

bool CProgPlaySectionImpl::GetParamInfo(int32_t id, CParamRow& out) {
  if (IsRtcId(id)) return rtc_ && rtc_->GetParamInfo(id, out);
  return CSectionImplBaseT::GetParamInfo(id, out);
}

int32_t CProgPlaySectionImpl::GetValue(int32_t id) {
  if (IsRtcId(id)) return rtc_ ? rtc_->GetValue(id) : 0;
  return CSectionImplBaseT::GetValue(id);
}

int32_t CProgPlaySectionImpl::SetValueEx(int32_t id, int32_t value, uint32_t flags,
                                         int32_t source) {
  if (IsRtcId(id)) return rtc_ ? rtc_->SetValueEx(id, value, flags, source) : 0;
  return CSectionImplBaseT::SetValueEx(id, value, flags, source);
}

std::string CProgPlaySectionImpl::GetValueText(int32_t id) {
  if (IsRtcId(id)) return rtc_ ? rtc_->GetValueText(id) : EmptyText();
  return CSectionImplBaseT::GetValueText(id);
}

std::string CProgPlaySectionImpl::SetValueTextEx(int32_t id, const char* text, uint32_t flags,
                                                 int32_t source) {
  if (IsRtcId(id)) return rtc_ ? rtc_->SetValueTextEx(id, text, flags, source) : EmptyText();
  return CSectionImplBaseT::SetValueTextEx(id, text, flags, source);
}

int32_t CProgPlaySectionImpl::GetOscMode() {
  return program_ ? image::ProgramOscMode(program_) : -1;
}

bool CProgPlaySectionImpl::FindSectionForParam(int32_t id, Q52730::ISection** out) {
  if (!out) return false;
  if (Q52730::ISection* effect = effects_.ForParam(id))
    *out = effect;
  else
    *out = IsRtcId(id) ? static_cast<Q52730::ISection*>(rtc_) : this;
  return *out != nullptr;
}

void CProgPlaySectionImpl::ResetLocalValues() {
  local_[1] = 0;
  local_[2] = 0;
}

void CProgPlaySectionImpl::UpdateEffectSections() {
  for (int32_t slot = 0; slot < 7; ++slot) effects_.SetType(slot, GetStoredValue(TypeId(slot)));
}

// Row descriptions.

void CProgPlaySectionImpl::Place(CParamRow& row) {
  if (row.flags & kFlagProgLocal) {
    row.data = local_.data() + program::kPlayLocalRowsByte;
  } else if (row.flags & kFlagLocalByte) {
    const int32_t low = row.id & 0xFF;
    if (row.id >= kFirstRoutingFlag && row.id < kFirstRoutingFlag + 5) row.data = local_.data();
    else if (low == (kLocalSwitch1 & 0xFF)) row.data = local_.data() + 1;
    else if (low == (kLocalSwitch2 & 0xFF)) row.data = local_.data() + 2;
  }
}

int32_t CProgPlaySectionImpl::GetStoredValue(int32_t id) {
  if (IsRtcId(id)) return rtc_ ? rtc_->GetStoredValue(id) : 0;
  CParamRow row;
  if (!DescribeRow(CSectionImplBaseT::GetParamIndex(id), row) || row.kind == kParamPlaceholder)
    return 0;
  Place(row);
  if (row.kind == kParamString) return ReadStringAsValue(row);
  const IAccessorI* accessor = NumberAccessor(row);
  return accessor ? accessor->GetValue(FieldData(row), static_cast<uint32_t>(row.offset)) : 0;
}

const uint8_t* CProgPlaySectionImpl::SlotDrumKit() {
  if (!proxy_) return nullptr;
  const int32_t value = GetValue(kSlot2);
  const int32_t bank = image::ProgramBankOfListIndex(value >> 7);
  const uint8_t* program = bank >= 0 ? proxy_->GetProgramData(bank, value & 0x7F) : nullptr;
  if (!program || !image::IsDrumProgram(program)) return nullptr;
  return image::DrumKitData(proxy_->GetImage(), GmDrumKits(), image::ProgramDrumKitNumber(program));
}

void CProgPlaySectionImpl::DescribeLaneNote(int32_t lane, CParamRow& row) {
  const int32_t note = kStepSequencer + kFirstLaneId + 2 * lane;
  if (GetStoredValue(note + 1) == 0) {  // "ALL": any key
    row.minimum = 0;
    row.maximum = 127;
    return;
  }
  const CDrumKeyRange range = FindDrumKeyRange(SlotDrumKit(), DrumLaneGroup(lane));
  if (range.first < 0) {
    row.flags |= kDisabled;
    return;
  }
  row.minimum = range.first;
  row.maximum = range.last;
}

// A routing flag is on offer when the drum kit being played has a key on its bus.
bool CProgPlaySectionImpl::RoutingFlagEnabled(int32_t bus) {
  if (!progEdit_ || progEdit_->GetOscMode() != kOscDrums) return false;
  if (GetStoredValue(kDrumKitBus) == 0) return false;
  // The kit list numbers the preset kits from 58; programs store them from 154.
  const int32_t listed = progEdit_->GetValue(kPreviewedKit);
  const int32_t kit = listed < image::kUserDrumKitCount
                          ? listed
                          : listed - image::kUserDrumKitCount + image::kFirstPresetDrumKit;
  const uint8_t* data = image::DrumKitData(image_, GmDrumKits(), kit);
  if (!data) return false;
  for (int32_t key = 0; key < image::kDrumKitKeyCount; ++key)
    if (image::DrumKeyBus(data, key) == bus) return true;
  return false;
}

bool CProgPlaySectionImpl::GetParamInfoByIndex(int32_t index, CParamRow& out) {
  if (!DescribeRow(index, out)) return false;
  // Rows flagged 0x10 and above start from their default, not from the init program.
  if (out.kind >= kParamNumber && out.kind <= kParamNumberText && out.flags >= kFlagLocalByte)
    out.initialValue = out.defaultValue;
  Place(out);
  const int32_t id = out.id;
  if (id == kNoParamId) return true;
  auto value = [this](int32_t of) { return GetValue(of); };
  // The pairs limit each other by their stored values (clamped ones would ask each other).
  auto stored = [this](int32_t of) { return GetStoredValue(of); };
  auto disable = [&out] { out.flags |= kDisabled; };
  const int32_t oscMode = GetOscMode();

  // The bank/program slots: a program played through the drum kit's buses has no routing.
  for (int32_t slot : {kSlot1, kSlot2}) {
    if (id < slot + 5 || id > slot + 0x0C) continue;
    const int32_t bus = value(slot + 4);
    if (bus != 0 && id >= slot + 8) disable();
    if (bus >= 2 && bus <= 6 && (id == slot + 6 || id == slot + 7)) disable();
    if (bus == 0 && id == slot + 5) disable();
  }
  if (id == kArpeggiator) {
    out.kind = kParamEnum;
    out.converter = &arpPatterns_;
    out.minimum = arpPatterns_.GetRange().minimum;
    out.maximum = arpPatterns_.GetRange().maximum;
  }
  ApplyEffectSlotRules(kEffectIds, id, out, [this](int32_t of) { return GetStoredValue(of); });

  // Audio inputs: an input sent to an insert effect has no sends; the global settings replace
  // the program's.
  if ((id == kAudioInput1 + 1 || id == kAudioInput1 + 2) && value(kAudioInput1 + 3) >= 1 &&
      value(kAudioInput1 + 3) <= 5)
    disable();
  if ((id == kAudioInput2 + 1 || id == kAudioInput2 + 2) && value(kAudioInput2 + 3) >= 1 &&
      value(kAudioInput2 + 3) <= 5)
    disable();
  if (((id >= kAudioInput1 && id <= kAudioInput1 + 5) ||
       (id >= kAudioInput2 && id <= kAudioInput2 + 6) || id == kCommon + 0x11) &&
      value(kAudioInputSource) != 0)
    disable();

  // Step-sequencer lane notes follow the drum kit of slot 2.
  if (id >= kStepSequencer + kFirstLaneId && id < kStepSequencer + kFirstLaneId + 2 * kLaneCount &&
      (id - kStepSequencer - kFirstLaneId) % 2 == 0)
    DescribeLaneNote((id - kStepSequencer - kFirstLaneId) / 2, out);

  // Arpeggiator: user patterns offer "Step" gate and velocity; the top and bottom pairs.
  const bool userPattern = GetStoredValue(kArpeggiator) > kLastPresetArpPattern;
  if (id == kArpeggiator + 3) out.maximum = userPattern ? 101 : 100;
  if (id == kArpeggiator + 4) out.maximum = userPattern ? 129 : 128;
  if (id == kArpeggiator + 0x0B) out.minimum = stored(kArpeggiator + 0x0C);
  if (id == kArpeggiator + 0x0C) out.maximum = stored(kArpeggiator + 0x0B);
  if (id == kArpeggiator + 0x0D) out.minimum = stored(kArpeggiator + 0x0E);
  if (id == kArpeggiator + 0x0E) out.maximum = stored(kArpeggiator + 0x0D);

  // Program common.
  if ((id == kCommonBus || id == kCommonBus + 1) && oscMode == kOscDrums &&
      value(kDrumKitBus) != 0)
    disable();
  if (id == kDrumKitBus && oscMode != kOscDrums) disable();
  if (id == kCommon + 8 && value(kCommon + 0x0A) == 1) disable();
  if (id == kCommon + 9 && value(kCommon + 0x0B) == 1) disable();
  if ((id == kCommon + 0x0D || id == kCommon + 0x0F || id == kLocalSwitch2) && oscMode != kOscDouble)
    disable();

  // Drum track: the keyboard zones matter only when a key starts the pattern.
  if (id == kDrumTrack + 1) {
    out.kind = kParamEnum;
    out.converter = &drumPatterns_;
    out.minimum = drumPatterns_.GetRange().minimum;
    out.maximum = kLastPresetDrumPattern;
  }
  if ((id == kDrumTrack + 3 || (id >= kDrumTrack + 5 && id <= kDrumTrack + 8)) &&
      value(kTriggerMode) == 0)
    disable();
  if (id == kDrumTrack + 5) out.maximum = stored(kDrumTrack + 6);
  if (id == kDrumTrack + 6) out.minimum = stored(kDrumTrack + 5);
  if (id == kDrumTrack + 7) out.maximum = stored(kDrumTrack + 8);
  if (id == kDrumTrack + 8) out.minimum = stored(kDrumTrack + 7);

  if (id >= kFirstRoutingFlag && id < kFirstRoutingFlag + 5 &&
      !RoutingFlagEnabled(id - kFirstRoutingFlag + 1))
    disable();
  return true;
}

// Changes.

void CProgPlaySectionImpl::Renotify(std::initializer_list<int32_t> ids) {
  for (int32_t id : ids) PostNotification(kNotifyParamChanged, id);
}

void CProgPlaySectionImpl::EffectTypeChanged(int32_t slot, int32_t typeId) {
  effects_.LoadType(slot, GetValue(typeId));
}

void CProgPlaySectionImpl::SnapLaneNotes(int32_t source) {
  const uint8_t* kit = SlotDrumKit();
  if (!kit) return;
  for (int32_t lane = 0; lane < kLaneCount; ++lane) {
    const int32_t note = kStepSequencer + kFirstLaneId + 2 * lane;
    if (GetStoredValue(note + 1) == 0) continue;
    const int32_t current = GetStoredValue(note);
    const CDrumKeyRange range = FindDrumKeyRange(kit, DrumLaneGroup(lane), current);
    if (range.chosen >= 0 && range.chosen != current) SetValueEx(note, range.chosen, kSetNotify, source);
  }
}

void CProgPlaySectionImpl::OnParamChanged(int32_t id, int32_t source) {
  if (IsRtcId(id)) {
    if (rtc_) rtc_->OnParamChanged(id, source);
    return;
  }
  PostNotification(kNotifyValueChanged, id);
  const std::vector<int32_t> covered = EffectRowsToRenotify(kEffectIds, id);
  auto renotifyCovered = [&] {
    for (int32_t renotified : covered) PostNotification(kNotifyParamChanged, renotified);
  };
  // A new effect type: its default parameters, then the rows of the slot it may cover.
  if (id >= TypeId(0) && id <= TypeId(4)) {
    EffectTypeChanged(id - TypeId(0), id);
    renotifyCovered();
    return;
  }
  renotifyCovered();
  if (id == TypeId(5) || id == TypeId(6)) {
    EffectTypeChanged(id == TypeId(5) ? 5 : 6, id);
    return;
  }
  if (id >= kStepSequencer + kFirstLaneId + 1 &&
      id < kStepSequencer + kFirstLaneId + 2 * kLaneCount &&
      (id - kStepSequencer - kFirstLaneId) % 2 == 1) {
    Renotify({id - 1});  // a lane filter: its note's range
    return;
  }
  switch (id) {
    case kDrumKitBus:
      Renotify({kCommonBus, kCommonBus + 1});
      for (int32_t n = 0; n < 5; ++n) PostNotification(kNotifyParamChanged, kFirstRoutingFlag + n);
      return;
    case kCommon + 6: case kCommon + 0x0A:  // SW1 function or mode: its state back to off
      SetValueEx(kCommon + 8, 0, kSetForce, source);
      Renotify({kCommon + 8});
      return;
    case kCommon + 7: case kCommon + 0x0B:
      SetValueEx(kCommon + 9, 0, kSetForce, source);
      Renotify({kCommon + 9});
      return;
    case kAudioInputSource:
      Renotify({kCommon + 0x11, 0x1300, 0x1303, 0x1304, 0x1305, 0x1301, 0x1302, 0x1400, 0x1406,
                0x1403, 0x1404, 0x1405, 0x1401, 0x1402});
      return;
    case kAudioInput1 + 3: Renotify({kAudioInput1 + 1, kAudioInput1 + 2}); return;
    case kAudioInput2 + 3: Renotify({kAudioInput2 + 1, kAudioInput2 + 2}); return;
    case kTriggerMode:
      Renotify({kDrumTrack + 3, kDrumTrack + 5, kDrumTrack + 6, kDrumTrack + 7, kDrumTrack + 8});
      return;
    case kDrumTrack + 5: Renotify({kDrumTrack + 6}); return;
    case kDrumTrack + 6: Renotify({kDrumTrack + 5}); return;
    case kDrumTrack + 7: Renotify({kDrumTrack + 8}); return;
    case kDrumTrack + 8: Renotify({kDrumTrack + 7}); return;
    case kArpeggiator: Renotify({kArpeggiator + 3, kArpeggiator + 4}); return;
    case kArpeggiator + 0x0B: Renotify({kArpeggiator + 0x0C}); return;
    case kArpeggiator + 0x0C: Renotify({kArpeggiator + 0x0B}); return;
    case kArpeggiator + 0x0D: Renotify({kArpeggiator + 0x0E}); return;
    case kArpeggiator + 0x0E: Renotify({kArpeggiator + 0x0D}); return;
    case kSlot1:
      Renotify({kSlot1 + 4});
      [[fallthrough]];
    case kSlot1 + 4:
      for (int32_t n = 5; n <= 0x0C; ++n) PostNotification(kNotifyParamChanged, kSlot1 + n);
      return;
    case kSlot2:
      SnapLaneNotes(source);
      // The notes' ranges follow the new kit, also when it has none.
      for (int32_t lane = 0; lane < kLaneCount; ++lane)
        PostNotification(kNotifyParamChanged, kStepSequencer + kFirstLaneId + 2 * lane);
      return;
    case kSlot2 + 4:
      for (int32_t n = 5; n <= 0x0C; ++n) PostNotification(kNotifyParamChanged, kSlot2 + n);
      return;
    default:
      return;
  }
}

// Traffic with the synthesizer.

void CProgPlaySectionImpl::SendParamChange(const CParamRow& row) {
  const IAccessorI* accessor = SendableAccessor(row);
  if (!accessor) return;
  int32_t value = accessor->ReadRaw(FieldData(row), static_cast<uint32_t>(row.offset));
  const int32_t chain = row.id - (kInsertEffects + sound_blocks::ifx::kChainDest);
  if (chain >= 0 && chain < 3) value -= 2 + chain;  // counted from the first allowed slot
  SendRaw(row.id, rows::BusValueToSend(row.flags, value));
}

void CProgPlaySectionImpl::ApplyReceivedValue(int32_t id, int32_t raw, int32_t source) {
  if (effects_.ApplyReceivedValue(id, raw, source)) return;
  const int32_t chain = id - (kInsertEffects + sound_blocks::ifx::kChainDest);
  if (chain >= 0 && chain < 3) raw += 2 + chain;
  const int32_t index = CSectionImplBaseT::GetParamIndex(id);
  const CParamRow* stored = table_ && index >= 0 ? table_->Row(static_cast<uint32_t>(index)) : nullptr;
  // Only what the table itself makes read-only is refused: a row that the other values disable
  // at the moment (a slot covered by a two-slot effect, a zone while the pattern starts at once)
  // still takes the instrument's value.
  if (!stored || IsReadOnly(*stored) || stored->kind == kParamPlaceholder ||
      stored->kind == kParamString)
    return;
  CParamRow row;
  if (!GetParamInfoByIndex(index, row)) return;
  const IAccessorI* accessor = NumberAccessor(row);
  if (!accessor) return;
  accessor->WriteRaw(FieldData(row), static_cast<uint32_t>(row.offset),
                     rows::BusValueReceived(stored->flags, raw));
  OnParamChanged(id, source);
}

void CProgPlaySectionImpl::OnNewData(const CSoundDataInfo* info) {
  if (!info || !info->modeChange)
    std::fill(local_.begin() + program::kPlayLocalRowsByte, local_.end(), uint8_t{0});
  UpdateEffectSections();
  effects_.DataReplaced(0);
  PostNotification(kNotifySectionChanged, 0);
  if (rtc_) {
    const int32_t modes[2] = {info ? info->previousMode : 0, info ? info->newMode : 0};
    rtc_->OnDataReplacedModes(info ? modes : nullptr);
  }
  // Entering program mode: a pattern that would start at once is switched off.
  if (info && info->newMode == kProgramMode && info->previousMode != kProgramMode &&
      info->previousMode != kProgramEditMode && GetStoredValue(kTriggerMode) == 0)
    SetValueEx(kDrumTrackSwitch, 0, kSetNotify, 0);
}
