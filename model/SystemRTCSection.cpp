/*
 * Keeps a small block of switches and values, described by a row table, and presents parameters of
 * two other sections as if they were its own. Foreign maps an id to the section that owns it; the
 * value methods pass such ids on and leave the rest to the base class. Some rows are label views
 * over a switch's byte, so OnParamChanged notifies for both ids when one changes. Init must run
 * first, as it fills the block and sets the two sections.
 */
#include "model/SystemRTCSection.h"

#include <algorithm>
#include <cstring>

#include "model/GlobalSection.h"
#include "model/RTCSection.h"
#include "model/RowHelpers.h"
#include "model/TableBuilder.h"

namespace {

using rows::Bits;
using rows::Byte;

constexpr int32_t Id(int32_t n) { return CSystemRTCSectionImpl::kFirstId + n; }

constexpr CParamRow Switch(int32_t n, const char* rule = lists::kOffOnRule,
                           int32_t defaultValue = 0) {
  return rows::Enum(Id(n), Bits(n, 0, 6), rule, {.defaultValue = defaultValue});
}
constexpr CParamRow Value(int32_t n, int32_t maximum, const char* rule, int32_t defaultValue = 0) {
  return rows::Number(Id(n), Bits(n, 0, 6), {0, maximum}, rule, {.defaultValue = defaultValue});
}
// A label view of the switch in byte `byte`.
constexpr CParamRow View(int32_t n, int32_t byte, const char* rule, int32_t defaultValue = 0) {
  return rows::Enum(Id(n), Bits(byte, 0, 6), rule, {.defaultValue = defaultValue});
}

// Ids run without gaps from 0 to 13 in row order, so an id's offset can be compared with kOwnRows.
// Rows 9, 11, 12 and 13 share the bytes of switches 0, 2, 5 and 8; row 10 has byte 9 to itself, as
// its value is computed.
const CParamRow kRows[] = {
    Switch(0),
    Switch(1),
    Switch(2),
    Value(3, 127, lists::kThreeDigitsRule, 64),
    Value(4, 127, lists::kThreeDigitsRule, 64),
    Switch(5),
    Value(6, 83, "0~82\t%03.0f,v\n83\tMAX"),
    Value(7, 127, lists::kThreeDigitsRule),
    Switch(8, lists::kOffOnRule, 1),
    View(9, 0, "Velocity (Normal)\nVelocity (Light)"),
    // The octave view's value is the octave itself, -3 to +3.
    rows::Number(Id(10), Byte(9), {-3, 3},
                 "-3\tOctave (-3)\n-2\tOctave (-2)\n-1\tOctave (-1)\n0\tOctave (Off)\n"
                 "1\tOctave (+1)\n2\tOctave (+2)\n3\tOctave (+3)"),
    View(11, 2, "Master FX (Off)\nMaster FX (On)"),
    View(12, 5, "Audio In (Off)\nAudio In (On)"),
    View(13, 8, "Mic/Line (Line)\nMic/Line (Mic)", 1),
};
constexpr ParamTableDesc kTable{kRows, sizeof kRows / sizeof kRows[0]};
constexpr uint8_t kInitTemplate[CSystemRTCSectionImpl::kBlockSize] = {0x00, 0x00, 0x00, 0x40, 0x40,
                                                                      0x00, 0x25, 0x28, 0x01, 0x00};
constexpr int32_t kOwnRows = static_cast<int32_t>(sizeof kRows / sizeof kRows[0]);

// The ids this section hands on, in the order of the indexes that stand for them.
constexpr int32_t kForeignIds[] = {0x8000, 0x8001, 0x8002, 0x8003, 0x8004,
                                   0x8005, 0x8006, 0x8007, global_id::kOctaveOnValue};
// Own rows take indexes 0 to 13, so these nine ids answer to 14 to 22.
constexpr int32_t kForeignCount = static_cast<int32_t>(sizeof kForeignIds / sizeof kForeignIds[0]);

bool IsKnob(int32_t id) {
  return id >= CRTCSectionImpl::kFirstKnobId &&
         id < CRTCSectionImpl::kFirstKnobId + CRTCSectionImpl::kKnobCount;
}

constexpr uint32_t kDisabled = kFlagReadOnly | kFlagReadOnly2;

}  // namespace

const ParamTableDesc& SystemRTCParamTable() { return kTable; }
const uint8_t* SystemRTCInitTemplate() { return kInitTemplate; }

// Either section may be null, and the methods below test for it. Without a proxy the table for
// variant 0 is used.
bool CSystemRTCSectionImpl::Init(IHostProxy* proxy, CGlobalSectionImpl* global,
                                 CRTCSectionImpl* rtc) {
  global_ = global;
  rtc_ = rtc;
  std::memcpy(block_.data(), kInitTemplate, kBlockSize);
  const uint8_t variant = proxy ? static_cast<uint8_t>(proxy->GetModelVariant()) : 0;
  Bind(proxy, GetParamTable(&kTable, variant), kSectionCode, 0, block_.data(), kBlockSize,
       kInitTemplate);
  return true;
}

// Null means either that the id is not a foreign one or that its owner is absent. The value
// methods fall back to the base class in both cases.
Q52730::ISection* CSystemRTCSectionImpl::Foreign(int32_t id) {
  if (IsKnob(id)) return rtc_;
  if (id == global_id::kOctaveOnValue) return global_;
  return nullptr;
}

bool CSystemRTCSectionImpl::FindSectionForParam(int32_t id, Q52730::ISection** out) {
  // Foreign alone cannot tell these cases apart, so the id is tested first; a foreign id without
  // its section gives null and false.
  Q52730::ISection* owner =
      IsKnob(id) || id == global_id::kOctaveOnValue ? Foreign(id) : static_cast<Q52730::ISection*>(this);
  if (out) *out = owner;
  return owner != nullptr;
}

void CSystemRTCSectionImpl::LoadValues(const uint8_t* source, int32_t length) {
  if (!source || length <= 0) return;
  // The limit keeps a longer source from overwriting the rest of the block; a shorter one leaves
  // the later bytes as they were. No notification is posted here.
  std::memcpy(block_.data(), source, static_cast<size_t>(std::min(length, kSentValues)));
}

void CSystemRTCSectionImpl::SyncOctaveSwitchValue() {
  int32_t octave = 0;
  if (GetValue(kOctaveSwitchId) != 0 && global_) {
    octave = global_->GetValue(global_id::kOctaveOnValue);
    // The view keeps 0 for off, so stored values from 0 downwards move one step: 0 shows as -1 and
    // -2 as -3, while 1 stays 1.
    if (octave <= 0) octave -= 1;
  }
  SetValueEx(kOctaveViewId, octave, kSetForce, 0);
}

int32_t CSystemRTCSectionImpl::GetParamIndex(int32_t id) {
  for (int32_t k = 0; k < kForeignCount; ++k)
    if (kForeignIds[k] == id) return Foreign(id) ? kOwnRows + k : -1;
  return CSectionImplBaseT::GetParamIndex(id);
}

int32_t CSystemRTCSectionImpl::GetParamId(int32_t index) {
  if (index >= kOwnRows && index < kOwnRows + kForeignCount) return kForeignIds[index - kOwnRows];
  return CSectionImplBaseT::GetParamId(index);
}

bool CSystemRTCSectionImpl::GetParamInfo(int32_t id, CParamRow& out) {
  if (Q52730::ISection* owner = Foreign(id)) return owner->GetParamInfo(id, out);
  return CSectionImplBaseT::GetParamInfo(id, out);
}

bool CSystemRTCSectionImpl::GetParamInfoByIndex(int32_t index, CParamRow& out) {
  if (index >= kOwnRows && index < kOwnRows + kForeignCount) {
    const int32_t id = kForeignIds[index - kOwnRows];
    Q52730::ISection* owner = Foreign(id);
    return owner && owner->GetParamInfo(id, out);
  }
  if (!DescribeRow(index, out)) return false;
  // The flags go into the caller's copy of the row, so the shared table stays unchanged.
  if (!proxy_ || !proxy_->HasPortPair()) out.flags |= kDisabled;
  return true;
}

int32_t CSystemRTCSectionImpl::GetValue(int32_t id) {
  if (Q52730::ISection* owner = Foreign(id)) return owner->GetValue(id);
  return CSectionImplBaseT::GetValue(id);
}

int32_t CSystemRTCSectionImpl::GetUnclampedValue(int32_t id) {
  if (Q52730::ISection* owner = Foreign(id)) return owner->GetUnclampedValue(id);
  return CSectionImplBaseT::GetUnclampedValue(id);
}

int32_t CSystemRTCSectionImpl::GetStoredValue(int32_t id) {
  if (Q52730::ISection* owner = Foreign(id)) return owner->GetStoredValue(id);
  return CSectionImplBaseT::GetStoredValue(id);
}

int32_t CSystemRTCSectionImpl::SetValueEx(int32_t id, int32_t value, uint32_t flags,
                                          int32_t source) {
  if (Q52730::ISection* owner = Foreign(id)) return owner->SetValueEx(id, value, flags, source);
  return CSectionImplBaseT::SetValueEx(id, value, flags, source);
}

std::string CSystemRTCSectionImpl::GetValueText(int32_t id) {
  if (Q52730::ISection* owner = Foreign(id)) return owner->GetValueText(id);
  return CSectionImplBaseT::GetValueText(id);
}

std::string CSystemRTCSectionImpl::SetValueTextEx(int32_t id, const char* text, uint32_t flags,
                                                  int32_t source) {
  if (Q52730::ISection* owner = Foreign(id)) return owner->SetValueTextEx(id, text, flags, source);
  return CSectionImplBaseT::SetValueTextEx(id, text, flags, source);
}

// A knob is left wholly to rtc_. Otherwise a switch also posts kNotifyParamChanged for its view,
// and a label view posts kNotifyValueChanged for its switch. Neither copies a value, since both
// read one byte: a change through view 9 posts for 9 and then for 0.
void CSystemRTCSectionImpl::OnParamChanged(int32_t id, int32_t source) {
  if (IsKnob(id)) {
    if (rtc_) rtc_->OnParamChanged(id, source);
    return;
  }
  PostNotification(kNotifyValueChanged, id);
  switch (id - kFirstId) {
    case 0: PostNotification(kNotifyParamChanged, Id(9)); break;
    case 1:
      // The octave view has its own byte, so it must be brought up to date before listeners are
      // told that it changed.
      SyncOctaveSwitchValue();
      PostNotification(kNotifyParamChanged, kOctaveViewId);
      break;
    case 2: PostNotification(kNotifyParamChanged, Id(11)); break;
    case 5: PostNotification(kNotifyParamChanged, Id(12)); break;
    case 8: PostNotification(kNotifyParamChanged, Id(13)); break;
    // A label view changed the value of its switch.
    case 9: PostNotification(kNotifyValueChanged, Id(0)); break;
    case 11: PostNotification(kNotifyValueChanged, Id(2)); break;
    case 12: PostNotification(kNotifyValueChanged, Id(5)); break;
    case 13: PostNotification(kNotifyValueChanged, Id(8)); break;
    default: break;
  }
}

void CSystemRTCSectionImpl::OnDataReplaced(int32_t) {
  PostNotification(kNotifySectionChanged, 0);
  if (rtc_) rtc_->OnDataReplaced(0);
}

void CSystemRTCSectionImpl::SendParamChange(const CParamRow& row) {
  // The octave view is derived from its switch and the global section, so it is never sent from
  // here.
  if (!proxy_ || row.id == kOctaveViewId) return;
  const int32_t number = row.id - kFirstId;
  if (number < 0 || number >= kOwnRows) return;
  const IAccessorI* accessor = NumberAccessor(row);
  if (!accessor) return;
  // A label view shares its switch's byte: the byte's number is the parameter.
  const int32_t parameter = number < kSentValues ? number : row.offset;
  // For view 13, number is 13 and the row's offset 8, so the value goes out as parameter 8, just
  // as for switch 8.
  proxy_->SendGlobalArrayParameter(
      parameter, accessor->ReadRaw(FieldData(row), static_cast<uint32_t>(row.offset)));
}
