/*
 * Keeps eight knob values per row of a table and ties them to MIDI controllers. In sound mode 4
 * the row is the selected track's channel; in other modes it is row 0. A knob set through
 * SetValueEx can go out as a control change, and an incoming control change sets the matching knob
 * and is then mirrored into the parts or effect controls of the current sound. Bit 7 of a table
 * byte marks a knob that has been set, and SetValueTable applies only marked bytes. The last mode
 * is shared by the whole process and decides when the knobs are reset.
 */
#include "model/RTCSection.h"

#include <atomic>

#include "link/TimeStamp.h"
#include "model/RowHelpers.h"
#include "model/TimbreStdSection.h"

namespace {

// Indexed by knob number: knob 1 sends and answers to controller 71, knob 7 to controller 10.
constexpr int32_t kControllers[CRTCSectionImpl::kKnobCount] = {74, 71, 79, 72, 73, 75, 70, 10};

// Knob n: bits 0-6 of byte n, centred.
constexpr CParamRow Knob(int32_t n) {
  // The value takes bits 0 to 6 only, which leaves bit 7 free for the mark that SetValueEx adds.
  return rows::Number(CRTCSectionImpl::kFirstKnobId + n, rows::Bits(n, 0, 6), {0, 127},
                      lists::kThreeDigitsRule, {.defaultValue = 64});
}

constexpr CParamRow kRows[] = {Knob(0), Knob(1), Knob(2), Knob(3), Knob(4), Knob(5), Knob(6),
                               rows::Pan(CRTCSectionImpl::kFirstKnobId + 7, rows::Bits(7, 0, 6))};
constexpr ParamTableDesc kTable{kRows, sizeof kRows / sizeof kRows[0]};
constexpr uint8_t kInitTemplate[CRTCSectionImpl::kKnobCount] = {64, 64, 64, 64, 64, 64, 64, 64};

// The mode the knobs were last used in, shared by every section of the process; -1 before the
// first mode change.
std::atomic<int32_t> gLastMode{-1};

bool IsKnob(int32_t id) {
  return id >= CRTCSectionImpl::kFirstKnobId &&
         id < CRTCSectionImpl::kFirstKnobId + CRTCSectionImpl::kKnobCount;
}

// Pairs 0 with 1 and 2 with 3. Any other mode gives false even against itself, so the caller tests
// for equality first.
bool SameModeFamily(int32_t a, int32_t b) {
  return ((a == 0 || a == 1) && (b == 0 || b == 1)) || ((a == 2 || a == 3) && (b == 2 || b == 3));
}

}  // namespace

const ParamTableDesc& RTCParamTable() { return kTable; }
const uint8_t* RTCInitTemplate() { return kInitTemplate; }

bool CRTCSectionImpl::Init(IHostProxy* proxy, Q52730::ISoundSection* progPlay,
                           Q52730::ISoundSection* progEdit, Q52730::ISoundSection* combination,
                           Q52730::ISoundSection* multi, Q52730::ISection* global,
                           Q52730::ISection* favorite) {
  progPlay_ = progPlay;
  progEdit_ = progEdit;
  combination_ = combination;
  multi_ = multi;
  global_ = global;
  favorite_ = favorite;
  block_.fill(64);
  values_.fill(64);
  const uint8_t variant = proxy ? static_cast<uint8_t>(proxy->GetModelVariant()) : 0;
  Bind(proxy, GetParamTable(&kTable, variant), 0, 0, block_.data(), kKnobCount, kInitTemplate);
  return true;
}

uint64_t CRTCSectionImpl::Stamp() const {
  static const plimb2::MonotonicClock monotonic;
  return static_cast<uint64_t>(MidiTimeStamp(stampClock_ ? *stampClock_ : monotonic));
}

int32_t CRTCSectionImpl::KnobController(int32_t knob) {
  return knob >= 0 && knob < kKnobCount ? kControllers[knob] : -1;
}

// Controllers 70 to 79 rest at the centre, 64, like those listed with it; one that no case covers,
// such as 1, gives 0.
int32_t CRTCSectionImpl::GetDefaultControllerValue(int32_t controller) {
  switch (controller) {
    case 7: case 11: case 92: case 94: case 95:
      return 127;
    case 8: case 10: case 16: case 17: case 19: case 20: case 21: case 118: case 119:
      return 64;
    default:
      return controller >= 70 && controller <= 79 ? 64 : 0;
  }
}

int32_t CRTCSectionImpl::GlobalChannel() {
  Q52730::IRemoteMIDI* link = proxy_ ? proxy_->GetRemoteMIDI() : nullptr;
  return link ? (link->GetGlobalChannel() & 0x0F) : 0;
}

// In mode 4 the channel is read from the selected track, or from the multi itself when the list
// has no such section. Track 3 is read at 0x804 + 0x300 = 0xB04.
int32_t CRTCSectionImpl::RtcChannel() {
  if (proxy_ && proxy_->GetSoundMode() == 4 && multi_) {
    const int32_t track = multi_->GetValue(0x2300);
    Q52730::ISectionList* tracks = multi_->GetTimbreList();
    Q52730::ISection* owner = tracks ? tracks->GetSection(track) : nullptr;
    return (owner ? owner : multi_)->GetValue(0x804 + 0x100 * track) & 0x0F;
  }
  return GlobalChannel();
}

// Not the same as RtcChannel: outside mode 4 the row stays 0 even when the global channel is, say,
// 5.
int32_t CRTCSectionImpl::CurrentRow() {
  return proxy_ && proxy_->GetSoundMode() == 4 ? RtcChannel() : 0;
}

bool CRTCSectionImpl::GetParamInfoByIndex(int32_t index, CParamRow& out) {
  if (!DescribeRow(index, out)) return false;
  // Points the row at the current channel's eight bytes in values_, so the same knob id reads a
  // different byte once another track is selected.
  out.data = values_.data() + kKnobCount * CurrentRow();
  return true;
}

int32_t CRTCSectionImpl::SetValueEx(int32_t id, int32_t value, uint32_t flags, int32_t source) {
  if (!IsKnob(id)) return 0;
  const int32_t knob = id - kFirstKnobId;
  const int32_t row = CurrentRow();
  // The send flag is withheld from the base because the message is built here, from the value the
  // base returns. Knob 1 on channel 2 goes out as B2 47 and the value.
  const int32_t stored = CSectionImplBaseT::SetValueEx(id, value, flags & ~uint32_t{kSetSend}, source);
  if (flags & kSetSend) {
    Q52730::IRemoteMIDI* link = proxy_ ? proxy_->GetRemoteMIDI() : nullptr;
    if (link)
      link->SendShortTimed(static_cast<uint8_t>(0xB0 | RtcChannel()),
                           static_cast<uint8_t>(kControllers[knob]),
                           static_cast<uint8_t>(stored & 0x7F), Stamp());
  }
  // Marks the knob in the row that was current on entry, since row was taken before the base call.
  values_[static_cast<size_t>(kKnobCount * row + knob)] |= 0x80;
  return stored;
}

std::string CRTCSectionImpl::SetValueTextEx(int32_t id, const char* text, uint32_t flags,
                                            int32_t source) {
  if (!IsKnob(id)) return EmptyText();
  // This first pass keeps only the force flag; the second, through SetValueEx, carries the
  // caller's flags, so sending happens once, with the value read back.
  CSectionImplBaseT::SetValueTextEx(id, text, flags & kSetForce, source);
  SetValueEx(id, GetValue(id), flags, source);
  return GetValueText(id);
}

void CRTCSectionImpl::OnParamChanged(int32_t id, int32_t source) {
  PostNotification(kNotifyValueChanged, id);
  if (IsKnob(id) && source == 1 && proxy_) proxy_->PostAutomationParamChanged(id, GetValue(id));
}

void CRTCSectionImpl::OnDataReplacedModes(const int32_t* modePair) {
  PostNotification(kNotifySectionChanged, 0);
  if (!modePair) return;
  const int32_t oldMode = modePair[0], newMode = modePair[1];
  int32_t last = gLastMode.load();
  if (last < 0) last = oldMode;
  // Modes 6 and 9 leave the remembered mode as it was. Going 0, 6, 1 keeps the knobs, while 0, 6,
  // 2 resets them on reaching 2.
  if (newMode == 6 || newMode == 9) {
    gLastMode.store(last);
    return;
  }
  if (newMode != last && !SameModeFamily(newMode, last)) ResetValues();
  gLastMode.store(newMode);
}

// After this the next mode change compares against the old mode it is given.
void CRTCSectionImpl::ForgetLastMode() { gLastMode.store(-1); }

void CRTCSectionImpl::OnControlChange(uint8_t status, uint8_t controller, uint8_t value,
                                      int32_t source) {
  const uint8_t channel = status & 0x0F;
  // The knob is set without the send flag, so a received message is not echoed to the link.
  if (channel == RtcChannel())
    for (int32_t knob = 0; knob < kKnobCount; ++knob)
      if (kControllers[knob] == controller) SetValueEx(kFirstKnobId + knob, value, kSetNotify, source);
  if (!proxy_) return;
  const int32_t mode = proxy_->GetSoundMode();
  const bool combi = mode == 0 || mode == 1;
  if (!combi && mode != 4) return;
  switch (controller) {
    case 5: case 10: case 91: case 93:
      MirrorToParts(channel, controller, value, source);
      break;
    case 7:
      if (!combi) MirrorToParts(channel, controller, value, source);
      break;
    case 8:
      MirrorEffectControl(channel, value, source);
      break;
    default:
      break;
  }
}

// Writes the value to each of the first 16 parts that is on this channel and lets the controller
// through. For a combination's timbre 2 the block is 0xB00, so controller 91 lands on 0xB00 + 46 =
// 0xB2E.
void CRTCSectionImpl::MirrorToParts(uint8_t channel, uint8_t controller, uint8_t value,
                                    int32_t source) {
  const bool combi = proxy_->GetSoundMode() != 4;
  Q52730::ISoundSection* sound = combi ? combination_ : multi_;
  Q52730::ISectionList* parts = sound ? sound->GetTimbreList() : nullptr;
  if (!parts) return;
  int32_t parameter = 0, shown = value;
  switch (controller) {
    case 5: parameter = 10; break;
    case 7: parameter = 2; break;
    case 10: parameter = 1; shown = value == 0 ? 1 : value; break;
    case 91: parameter = 46; break;
    case 93: parameter = 45; break;
    default: return;
  }
  const int32_t global = GlobalChannel();
  for (int32_t t = 0; t < 16 && t < parts->GetCount(); ++t) {
    Q52730::ISection* part = parts->GetSection(t);
    if (!part) continue;
    const int32_t block = (combi ? 0x900 : 0x800) + 0x100 * t;
    const int32_t status = part->GetValue(block + 3);
    // A combination's part must have status 1; a multi's may have 1 or 2.
    if (combi ? status != 1 : (status != 1 && status != 2)) continue;
    int32_t partChannel = part->GetValue(block + 4);
    // Channel 16 in a combination stands for the global channel, so it is resolved before
    // comparing.
    if (combi && partChannel == 16) partChannel = global;
    if (partChannel != channel) continue;
    if (controller == 5 && part->GetValue(block + 10) == -1) continue;
    auto* timbre = dynamic_cast<CTimbreStdSectionImpl*>(part);
    if (timbre && !timbre->IsControllerEnabled(controller)) continue;
    part->SetValueEx(block + parameter, shown, kSetNotify, source);
  }
}

// Each of the five effect controls has its own channel: 16 follows the global channel and 17
// matches when any part uses the channel, whatever that part's status. In a combination, control 2
// reads its channel at 0x1931 and its value goes to 0x190C.
void CRTCSectionImpl::MirrorEffectControl(uint8_t channel, uint8_t value, int32_t) {
  const bool combi = proxy_->GetSoundMode() != 4;
  Q52730::ISoundSection* sound = combi ? combination_ : multi_;
  if (!sound) return;
  const int32_t global = GlobalChannel();
  Q52730::ISectionList* parts = sound->GetTimbreList();
  auto anyPartOn = [&] {
    for (int32_t t = 0; parts && t < 16 && t < parts->GetCount(); ++t) {
      Q52730::ISection* part = parts->GetSection(t);
      if (!part) continue;
      int32_t c = part->GetValue((combi ? 0x904 : 0x804) + 0x100 * t);
      if (combi && c == 16) c = global;
      if (c == channel) return true;
    }
    return false;
  };
  for (int32_t i = 0; i < 5; ++i) {
    int32_t control = sound->GetValue((combi ? 0x192F : 0x182F) + i);
    if (control == 16) control = global;
    const bool matches = control == 17 ? anyPartOn() : control == channel;
    if (matches) sound->SetValueEx((combi ? 0x190A : 0x180A) + i, value, kSetNotify | kSetForce, 5);
  }
}

Q52730::ISection* CRTCSectionImpl::GetControlTarget(int32_t knob, int32_t* id) {
  // Set first, so that every path without a target leaves -1 in id.
  if (id) *id = -1;
  if (!proxy_ || knob < 0 || knob >= kKnobCount) return nullptr;
  Q52730::ISection* target = nullptr;
  switch (proxy_->GetMode()) {
    case 2: case 3: target = progPlay_; break;
    case 8: target = favorite_; break;
    case 0: case 1: case 4: target = multi_; break;
    default: return nullptr;
  }
  if (target && id) *id = kFirstKnobId + knob;
  return target;
}

bool CRTCSectionImpl::GetValueTable(uint8_t out[kValueTableSize]) const {
  std::copy(values_.begin(), values_.end(), out);
  return true;
}

// Stores the table whole, then sets the marked knobs; an unmarked byte is kept but never applied.
// Values are read from the argument because SetValueEx works on values_ meanwhile.
bool CRTCSectionImpl::SetValueTable(const uint8_t table[kValueTableSize], uint32_t flags) {
  std::copy(table, table + kValueTableSize, values_.begin());
  auto applyRow = [&](int32_t row, uint32_t rowFlags) {
    for (int32_t knob = 0; knob < kKnobCount; ++knob) {
      const uint8_t byte = table[kKnobCount * row + knob];
      if (byte & 0x80) SetValueEx(kFirstKnobId + knob, byte & 0x7F, rowFlags, 0);
    }
  };
  if (proxy_ && proxy_->GetSoundMode() == 4 && multi_) {
    // The rows are MIDI channels: each track takes the row of its own channel, so that the table
    // reads back as given whichever channels the tracks play on.
    const int32_t before = multi_->GetValue(0x2300);
    // Selecting each track makes CurrentRow return its channel: a track on channel 5 takes bytes
    // 40 to 47. Only the track selected beforehand may notify, and the selection is put back
    // afterwards.
    for (int32_t t = 0; t < 16; ++t) {
      multi_->SetValueEx(0x2300, t, 0, 0);
      applyRow(CurrentRow(), t == before ? flags : flags & ~uint32_t{kSetNotify});
    }
    multi_->SetValueEx(0x2300, before, 0, 0);
  } else {
    applyRow(0, flags);
  }
  return true;
}

bool CRTCSectionImpl::ResetValues() {
  // Clears the marks in all rows; the loop below then marks the current row again, without sending
  // anything.
  values_.fill(64);
  for (int32_t knob = 0; knob < kKnobCount; ++knob)
    SetValueEx(kFirstKnobId + knob, 64, kSetNotify | kSetForce, 0);
  return true;
}
