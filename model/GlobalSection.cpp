/*
 * Gives one set of parameter ids access to three places: the global block at the start of the
 * image, the category names and page selector kept in this object, and the current sound's
 * arpeggiator, which belongs to another section. GetParamInfoByIndex() decides for each row which
 * of them describes it. OnParamChanged() and OnDataReplaced() hand the few settings the model must
 * know at once to the proxy. Init() must run first, as it stores the other sections and binds the
 * block.
 */
#include "model/GlobalSection.h"

#include <cstring>

#include "model/ArpPatternSection.h"
#include "model/CategoryList.h"
#include "model/ImageLayout.h"
#include "model/RTCSection.h"

namespace {

namespace image = Q52730::image;
using namespace global_id;

// The row each arpeggiator id stands for, by sound mode and arpeggiator.
struct CArpTarget {
  int32_t id;
  int32_t program;  // sound modes 2 and 3 (the program play section)
  int32_t combiA;   // 0 and 1 (the combination section)
  int32_t combiB;
  int32_t multiA;   // 4 (the multi section)
  int32_t multiB;
};
// Arpeggiators A and B have blocks of their own but share the tempo block, so its five rows repeat
// one id for both. Example: 0x6202 stands for 0x402 in a combination with B selected, and for
// 0x702 in a program.
constexpr CArpTarget kArpTargets[] = {
    {0x6200, 0x700, 0x300, 0x400, 0x200, 0x300},  // pattern
    {0x6201, 0x701, 0x301, 0x401, 0x201, 0x301},  // resolution
    {0x6202, 0x702, 0x302, 0x402, 0x202, 0x302},  // octave
    {0x6206, 0x706, 0x306, 0x406, 0x206, 0x306},  // switches
    {0x6207, 0x707, 0x307, 0x407, 0x207, 0x307},
    {0x6208, 0x708, 0x308, 0x408, 0x208, 0x308},
    {0x6209, 0x709, 0x309, 0x409, 0x209, 0x309},
    {0x6210, 0x600, 0x200, 0x200, 0x100, 0x100},  // tempo
    {0x6211, 0x601, 0x201, 0x201, 0x101, 0x101},  // the tempo block's switch
    {0x6213, 0x602, 0x202, 0x202, 0x102, 0x102},  // the tempo block's three values
    {0x6214, 0x603, 0x203, 0x203, 0x103, 0x103},
    {0x6215, 0x604, 0x204, 0x204, 0x104, 0x104},
};

// Null for an id that is not an arpeggiator's; GetParamInfoByIndex() uses that as its test.
const CArpTarget* ArpTargetOf(int32_t id) {
  for (const CArpTarget& target : kArpTargets)
    if (target.id == id) return &target;
  return nullptr;
}

bool InRange(int32_t id, int32_t first, int32_t count) { return id >= first && id < first + count; }

constexpr uint32_t kDisabled = kFlagReadOnly | kFlagReadOnly2;

}  // namespace

// Keeps plain pointers to the other sections, so they must outlive this one. Without an image the
// section is still bound, to null data, and the result is false.
bool CGlobalSectionImpl::Init(IHostProxy* proxy, CRTCSectionImpl* rtc,
                              CArpPatSectionImpl* arpPattern, Q52730::ISection* progPlay,
                              Q52730::ISection* progEdit, Q52730::ISection* combination,
                              Q52730::ISection* multi, uint8_t* image) {
  rtc_ = rtc;
  arpPattern_ = arpPattern;
  progPlay_ = progPlay;
  progEdit_ = progEdit;
  combination_ = combination;
  multi_ = multi;
  arpPatterns_.Init(image ? image + image::kArpPatternsOffset : nullptr);
  for (int32_t c = 0; c < kCategoryCount; ++c) {
    auto& program = programCategoryNames_[static_cast<size_t>(c)];
    // Names are blank-padded to 24 characters and carry no terminator, so a built-in name may take
    // at most 24.
    program.fill(' ');
    std::memcpy(program.data(), kCategoryNames[c], std::strlen(kCategoryNames[c]));
    combiCategoryNames_[static_cast<size_t>(c)] = program;
  }
  categoryPage_ = 0;
  const uint8_t variant = proxy ? static_cast<uint8_t>(proxy->GetModelVariant()) : 0;
  Bind(proxy, GetParamTable(&GlobalParamTable(), variant), kSectionCode, 0,
       image ? image + image::kGlobalOffset : nullptr, image::kGlobalSize, GlobalDefaultBlock());
  return image != nullptr;
}

// The clock source is in bits 1 to 3 and the bank map in bit 4: 0x16 holds source 3 and map 1.
// Without data both read as 0.
int32_t CGlobalSectionImpl::SystemByte() const {
  return data_ ? data_[image::kGlobalSystemByte] : 0;
}

// Only the low four bits count: 0x12 gives channel value 2.
int32_t CGlobalSectionImpl::BlockMidiChannel() const {
  // Every System Exclusive header is formed from this channel: a byte from a file or dump above
  // 15 must not reach one.
  return data_ ? data_[image::kGlobalMidiChannelByte] & 0x0F : 0;
}

bool CGlobalSectionImpl::FindArpTarget(int32_t id, Q52730::ISection** section,
                                       int32_t* targetId) {
  const CArpTarget* target = ArpTargetOf(id);
  if (!target || !proxy_) return false;
  // Without an arpeggio pattern section, A is taken. The choice matters for combinations and
  // multis only, as a program has a single column.
  const bool b = arpPattern_ && arpPattern_->GetValue(CArpPatSectionImpl::kArpSelectorId) != 0;
  Q52730::ISection* owner = nullptr;
  int32_t ownerId = -1;
  switch (proxy_->GetSoundMode()) {
    case 2: case 3:
      owner = progPlay_;
      ownerId = target->program;
      break;
    case 0: case 1:
      owner = combination_;
      ownerId = b ? target->combiB : target->combiA;
      break;
    case 4:
      owner = multi_;
      ownerId = b ? target->multiB : target->multiA;
      break;
    default:  // favorites: no current sound with an arpeggiator
      return false;
  }
  if (!owner) return false;
  if (section) *section = owner;
  if (targetId) *targetId = ownerId;
  return true;
}

bool CGlobalSectionImpl::GetParamInfoByIndex(int32_t index, CParamRow& out) {
  if (!DescribeRow(index, out)) return false;
  const int32_t id = out.id;
  if (InRange(id, kProgramCategoryName, kCategoryCount)) {
    // The name rows all have byte 0 in the table, so data must point at the start of the one name
    // asked for.
    out.data = programCategoryNames_[static_cast<size_t>(id - kProgramCategoryName)].data();
    return true;
  }
  if (InRange(id, kCombiCategoryName, kCategoryCount)) {
    out.data = combiCategoryNames_[static_cast<size_t>(id - kCombiCategoryName)].data();
    return true;
  }
  if (id == kCategoryPage) {
    out.data = &categoryPage_;
    return true;
  }
  if (ArpTargetOf(id)) {
    Q52730::ISection* owner = nullptr;
    int32_t ownerId = -1;
    // The owner fills out with the target's row, so the id asked for has to be put back
    // afterwards. In favorites mode there is no owner, and the row is refused.
    if (!FindArpTarget(id, &owner, &ownerId) || !owner->GetParamInfo(ownerId, out)) return false;
    out.id = id;
    if (id == kArpPattern) {
      out.kind = kParamEnum;
      out.converter = &arpPatterns_;
      const CValueRange range = arpPatterns_.GetRange();
      out.minimum = range.minimum;
      out.maximum = range.maximum;
    }
    return true;
  }
  if (IsReadOnlyById(id)) out.flags |= kFlagReadOnly;
  if (IsDisabledById(id)) out.flags |= kDisabled;
  return true;
}

// Local control is locked only when the proxy reports standalone use; without a proxy it stays
// editable.
bool CGlobalSectionImpl::IsReadOnlyById(int32_t id) {
  if ((id >= kPedalPolarityFirst && id <= kPedalPolarityLast) || id == kMemoryProtectLock ||
      id == kReadOnly204 || id == kMidiChannel || id == kTrackMidiOut || id == kParamMidiOut ||
      id == kArpMidiOut || (id >= kFilterFirst && id <= kFilterLast))
    return true;
  return id == kLocalControl && proxy_ && proxy_->IsStandalone();
}

// The answer depends on the current value of another setting, so OnParamChanged() must announce
// the dependent row again when that setting changes. A new rule here needs a matching case there.
bool CGlobalSectionImpl::IsDisabledById(int32_t id) {
  auto toInsertEffect = [this](int32_t bus) {
    const int32_t value = GetValue(bus);
    return value >= 1 && value <= 5;
  };
  if (id == kReceiveExtRealtime) return GetValue(kClockSource) == 0;
  if (id == kInput1Send1 || id == kInput1Send2) return toInsertEffect(kInput1Bus);
  if (id == kInput2Send1 || id == kInput2Send2) return toInsertEffect(kInput2Bus);
  return false;
}

void CGlobalSectionImpl::OnParamChanged(int32_t id, int32_t) {
  PostNotification(kNotifyValueChanged, id);
  switch (id) {
    case kArpPattern:
      if (arpPattern_) arpPattern_->SyncFromGlobal();
      break;
    case kVelocityCurve: case kOctaveOnValue: case kBatteryAutoSave: case kBrightness:
    case kAudioInSelect:
      PostNotification(kNotifyParamChanged, id);
      break;
    case kBankMap:
      if (proxy_) proxy_->SetBankSelectMode((SystemByte() >> 4) & 1);
      break;
    case kClockSource:
      if (proxy_) proxy_->SetStatusRecord((SystemByte() >> 1) & 7);
      PostNotification(kNotifyParamChanged, kReceiveExtRealtime);
      break;
    case kInput1Bus:
      PostNotification(kNotifyParamChanged, kInput1Send1);
      PostNotification(kNotifyParamChanged, kInput1Send2);
      break;
    case kInput2Bus:
      PostNotification(kNotifyParamChanged, kInput2Send1);
      PostNotification(kNotifyParamChanged, kInput2Send2);
      break;
    default:
      break;
  }
}

void CGlobalSectionImpl::OnDataReplaced(int32_t info) {
  PostNotification(kNotifySectionChanged, 0);
  // The real-time control section is told even when there is no proxy or data, so this comes
  // before the check.
  if (rtc_) rtc_->OnDataReplaced(0);
  if (!proxy_ || !data_) return;
  proxy_->SetStatusRecord((SystemByte() >> 1) & 7);
  proxy_->SetBankSelectMode((SystemByte() >> 4) & 1);
  if (info & kNotOnInstrument) return;
  const int32_t channel = BlockMidiChannel();
  proxy_->SetGlobalChannel(channel);
  proxy_->SetConverterGlobalChannel(channel);
}
