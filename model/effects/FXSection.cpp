/*
 * Binds the 64-byte parameter area of an effect slot to the table and defaults of its current
 * type, and handles the parameters that depend on one another. A change posts a notification and
 * then refreshes what hangs on it: graphic equalizer band names, the auto reverse time limit, or
 * the time-over rows of tempo delays. GetParamInfoByIndex applies the same dependencies when a row
 * is described. CEffectSlotSections owns one section per slot and finds the right one by slot
 * number or parameter id; its Init has to come first, since id lookup uses the owner code stored
 * there.
 */
#include "model/effects/FXSection.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

constexpr int32_t kGraphicEq = 8;
constexpr int32_t kGraphicEqType = 0;      // chooses one of twelve band sets
constexpr int32_t kGraphicEqFirstBand = 2;  // bands 1 to 7 are parameters 2 to 8
constexpr int32_t kGraphicEqBandCount = 7;
constexpr const char* kGraphicEqBands[12][kGraphicEqBandCount] = {
    {"80Hz", "220Hz", "500Hz", "1kHz", "2.5kHz", "6.3kHz", "16kHz"},
    {"120Hz", "320Hz", "630Hz", "1.2kHz", "3.2kHz", "8kHz", "18kHz"},
    {"63Hz", "180Hz", "550Hz", "1.2kHz", "3.2kHz", "7.5kHz", "18kHz"},
    {"80Hz", "120Hz", "420Hz", "1.5kHz", "3kHz", "6.5kHz", "10kHz"},
    {"160Hz", "320Hz", "750Hz", "1.5kHz", "3kHz", "6kHz", "12kHz"},
    {"120Hz", "250Hz", "500Hz", "1kHz", "2kHz", "4kHz", "8kHz"},
    {"80Hz", "120Hz", "160Hz", "250Hz", "320Hz", "500Hz", "630Hz"},
    {"63Hz", "120Hz", "250Hz", "500Hz", "1kHz", "2kHz", "4kHz"},
    {"800Hz", "1kHz", "1.2kHz", "1.6kHz", "2.5kHz", "3.2kHz", "4kHz"},
    {"320Hz", "500Hz", "800Hz", "1.2kHz", "2kHz", "3.2kHz", "5kHz"},
    {"5kHz", "6.3kHz", "8kHz", "10kHz", "12.5kHz", "16kHz", "18kHz"},
    {"1kHz", "2kHz", "4kHz", "6.3kHz", "8kHz", "12.5kHz", "16kHz"},
};

constexpr int32_t kAutoReverse = 97;
constexpr int32_t kAutoReverseRecMode = 0;  // 1: "Multi"
constexpr int32_t kAutoReverseTime = 8;
constexpr int32_t kReverseTimeSingle = 139;
constexpr int32_t kReverseTimeMulti = 114;

// The tempo delays: the tempo parameter, the taps (base note, times, adjust or -1, the tap's
// time-over row) and the buffer each tap must fit, in samples. Type 99 has one time-over row
// for all its taps.
struct CTap {
  int32_t note, times, adjust, over;
};
struct CTempoDelay {
  int32_t type;
  int32_t tempo;
  int32_t tapCount;
  std::array<CTap, 3> taps;
  int32_t limit;
};
// In the type 100 line the tempo is parameter 0, and the first tap has its note in 2, times in 3,
// adjustment in 4 and time-over row in 5. Limits are at 48 samples per millisecond, so 0x1FFFF is
// about 2730 ms. A time-over row must not double as an input, or writing the flag would start
// another update.
constexpr CTempoDelay kTempoDelays[] = {
    {99, 0, 3, {{{2, 3, -1, 11}, {5, 6, -1, 11}, {8, 9, -1, 11}}}, 0x3FFFF},
    {100, 0, 2, {{{2, 3, 4, 5}, {6, 7, 8, 9}}}, 0x1FFFF},
    {101, 17, 2, {{{18, 20, -1, 0}, {19, 21, -1, 1}}}, 0x1FFFF},
    {102, 26, 2, {{{27, 29, -1, 12}, {28, 30, -1, 13}}}, 0x1DE3F},
    {103, 23, 2, {{{24, 26, -1, 0}, {25, 27, -1, 1}}}, 0x1FFFF},
    {104, 1, 1, {{{2, 3, -1, 30}}}, 0x3FE1F},
};

const CTempoDelay* TempoDelayOf(int32_t type) {
  for (const CTempoDelay& delay : kTempoDelays)
    if (delay.type == type) return &delay;
  return nullptr;
}

bool IsTimeOverRow(const CTempoDelay& delay, int32_t p) {
  // Taps beyond tapCount are zero-filled, so without this bound parameter 0 would pass for a
  // time-over row.
  for (int32_t i = 0; i < delay.tapCount; ++i)
    if (delay.taps[static_cast<size_t>(i)].over == p) return true;
  return false;
}

// Parameters whose change moves a tap's delay.
bool MovesADelay(const CTempoDelay& delay, int32_t p) {
  if (p == delay.tempo) return true;
  for (int32_t i = 0; i < delay.tapCount; ++i) {
    const CTap& tap = delay.taps[static_cast<size_t>(i)];
    if (p == tap.note || p == tap.times || (tap.adjust >= 0 && p == tap.adjust)) return true;
  }
  return false;
}

// Fractions of a whole note by list position: 32 is 1/32, 24 a sixteenth triplet, 4 a quarter, 1 a
// whole note.
constexpr int32_t kBaseNoteDivisors[] = {32, 24, 16, 12, 8, 6, 4, 3, 2, 1};
constexpr int32_t kMinTempo = 4000;
constexpr int32_t kMaxTempo = 30000;
constexpr int32_t kDefaultTempo = 12000;

}  // namespace

int32_t TempoDelaySamples(int32_t times, int32_t baseNote, int32_t tempo) {
  const int32_t last = static_cast<int32_t>(std::size(kBaseNoteDivisors)) - 1;
  const int64_t k = kBaseNoteDivisors[std::clamp(baseNote, 0, last)];
  const int64_t t = tempo >= kMinTempo && tempo <= kMaxTempo ? tempo : kDefaultTempo;
  // A whole note lasts 24000000 / tempo milliseconds, with tempo in hundredths. One quarter at
  // 12000 gives 24000000 / (4 * 12000) = 500 ms, or 24000 samples. The division drops fractions of
  // a millisecond before the factor 48, so reordering the terms changes results. 64 bits are
  // needed for the product, and the clamped inputs keep the divisor above zero.
  const int64_t samples = int64_t{std::max(times, 0)} * 24000000 / (k * t) * 48;
  return static_cast<int32_t>(std::min<int64_t>(samples, INT32_MAX));
}

bool CFXSectionImpl::Init(IHostProxy* proxy, int32_t type, int32_t code, int32_t idBase,
                          uint8_t* data) {
  type_ = EffectTableType(type);
  Bind(proxy, nullptr, code, idBase, data, kEffectDataSize, nullptr);
  // Has to follow Bind, because choosing the table reads the model variant from the proxy.
  SetEffectType(type_);
  return data != nullptr;
}

uint8_t CFXSectionImpl::Variant() const {
  return proxy_ ? static_cast<uint8_t>(proxy_->GetModelVariant()) : 0;
}

// Swaps the table and the default template together; the bytes of the area stay as they are and no
// notification is posted here.
void CFXSectionImpl::SetEffectType(int32_t type) {
  type_ = EffectTableType(type);
  table_ = GetParamTable(&EffectTable(type_), Variant());
  initTemplate_ = EffectDefaultBlock(type_);
}

void CFXSectionImpl::OnDataReplaced(int32_t) {
  PostNotification(kNotifySectionChanged, 0);
  // The new bytes bring their own time-over values, which need not match the delays they describe.
  UpdateTimeOverFlags();
}

void CFXSectionImpl::OnParamChanged(int32_t id, int32_t) {
  PostNotification(kNotifyValueChanged, id);
  const int32_t p = (id - idBase_) & 0xFF;
  if (type_ == kGraphicEq && p == kGraphicEqType) {
    // The band set renames seven rows at once, so the whole section is announced as changed.
    OnDataReplaced(0);
  } else if (type_ == kAutoReverse && p == kAutoReverseRecMode) {
    // The time row's maximum depends on this mode, so its description has to be fetched again, not
    // just its value.
    PostNotification(kNotifyParamChanged, idBase_ + kAutoReverseTime);
  } else if (const CTempoDelay* delay = TempoDelayOf(type_); delay && MovesADelay(*delay, p)) {
    UpdateTimeOverFlags();
  }
}

// Adjusts the caller's row after DescribeRow has filled it. Layout rows carry no parameter and are
// returned unchanged.
bool CFXSectionImpl::GetParamInfoByIndex(int32_t index, CParamRow& out) {
  if (!DescribeRow(index, out)) return false;
  if (out.id == kNoParamId) return true;
  const int32_t p = out.id - idBase_;
  if (type_ == kGraphicEq && p >= kGraphicEqFirstBand &&
      p < kGraphicEqFirstBand + kGraphicEqBandCount) {
    // Clamped because the stored byte may exceed the twelve sets. In set 0, parameter 4 is the
    // third band and reads 500Hz.
    const int32_t set = std::clamp(Param(kGraphicEqType), 0, 11);
    out.label = kGraphicEqBands[set][p - kGraphicEqFirstBand];
  } else if (type_ == kAutoReverse && p == kAutoReverseTime) {
    out.maximum = Param(kAutoReverseRecMode) == 1 ? kReverseTimeMulti : kReverseTimeSingle;
  } else if (const CTempoDelay* delay = TempoDelayOf(type_); delay && IsTimeOverRow(*delay, p)) {
    // These rows show a computed result, so they are not for editing.
    out.flags |= kFlagReadOnly;
  }
  return true;
}

void CFXSectionImpl::UpdateTimeOverFlags() {
  const CTempoDelay* delay = TempoDelayOf(type_);
  if (!delay || !data_) return;
  int32_t tempo = Param(delay->tempo);
  // Tempos below 4000, such as the stored 3999, mean the host's current tempo.
  if (tempo < kMinTempo) tempo = proxy_ ? proxy_->GetCurrentTempo() : kDefaultTempo;
  bool anyOver = false;
  for (int32_t i = 0; i < delay->tapCount; ++i) {
    const CTap& tap = delay->taps[static_cast<size_t>(i)];
    int64_t samples = TempoDelaySamples(Param(tap.times), Param(tap.note), tempo);
    // The adjustment is in hundredths of a percent: 24000 samples with +250 become 24600. The
    // 64-bit type keeps the product from overflowing.
    if (tap.adjust >= 0) samples += samples * Param(tap.adjust) / 10000;
    // At tempo 6000 a whole note lasts 4000 ms, or 192000 samples, which is over the 131071 of
    // type 100.
    const bool over = samples > delay->limit;
    anyOver = anyOver || over;
    if (delay->type != 99)
      SetValueEx(idBase_ + tap.over, over ? 1 : 0, kSetForce | kSetNotify, 0);
  }
  // The taps of type 99 share one row, so it is written once with the combined result; writing it
  // per tap would let a short last tap clear the flag of a longer one.
  if (delay->type == 99)
    SetValueEx(idBase_ + delay->taps[0].over, anyOver ? 1 : 0, kSetForce | kSetNotify, 0);
}

void CEffectSlotSections::Init(IHostProxy* proxy, int32_t ownerCode, uint8_t* record) {
  ownerCode_ = ownerCode;
  // Slots start as type 0 until SetType is called. The null check avoids adding an offset to a
  // null record.
  for (int32_t slot = 0; slot < kEffectSlotCount; ++slot)
    slots_[static_cast<size_t>(slot)].Init(proxy, 0, ownerCode, EffectSlotIdBase(ownerCode, slot),
                                           record ? record + EffectSlotDataOffset(slot) : nullptr);
}

CFXSectionImpl* CEffectSlotSections::Slot(int32_t slot) {
  return slot >= 0 && slot < kEffectSlotCount ? &slots_[static_cast<size_t>(slot)] : nullptr;
}

CFXSectionImpl* CEffectSlotSections::ForParam(int32_t id) {
  // The comparison below masks out the bits above 16, so 0x12305 would otherwise match a slot with
  // base 0x2300. A negative base is skipped.
  if (id < 0 || id > 0xFFFF) return nullptr;
  for (int32_t slot = 0; slot < kEffectSlotCount; ++slot) {
    const int32_t base = EffectSlotIdBase(ownerCode_, slot);
    if (base >= 0 && (id & 0xFF00) == base) return &slots_[static_cast<size_t>(slot)];
  }
  return nullptr;
}

void CEffectSlotSections::SetType(int32_t slot, int32_t type) {
  if (CFXSectionImpl* section = Slot(slot)) section->SetEffectType(type);
}
