/*
 * Serves the rows of one selected arpeggio pattern, either a preset copied into the section or a
 * user pattern in the caller's memory. The selection runs both ways: Select writes it to the
 * global section, SyncFromGlobal reads it back. A row's data pointer is worked out from the
 * selection when the row is asked for, so a row fetched earlier still points at the old pattern.
 * Local edits leave through SendParamChange and received ones enter through ApplyReceivedValue.
 * Init must run first, since it binds the table and the patterns.
 */
#include "model/ArpPatternSection.h"

#include <algorithm>
#include <cstring>

#include "model/BuiltInLists.h"
#include "model/GlobalSection.h"

namespace {

namespace image = Q52730::image;
constexpr uint32_t kDisabled = kFlagReadOnly | kFlagReadOnly2;

int32_t ClampPattern(int32_t pattern) {
  return std::clamp(pattern, 0, CArpPatSectionImpl::kLastPattern);
}

}  // namespace

bool CArpPatSectionImpl::Init(IHostProxy* proxy, uint8_t* patterns, CGlobalSectionImpl* global) {
  global_ = global;
  patterns_ = patterns;
  step_ = 0;
  selected_ = 0;
  selector_ = 0;
  // With a copy of the presets, SelectedRecord can return a writable pointer for either sort of
  // pattern; GetParamInfoByIndex marks the preset rows as disabled.
  std::memcpy(presets_.data(), PresetArpPatterns(), presets_.size());
  bank_ = CBankImpl();
  bank_.Build("Arp.Patterns", kPresetCount, presets_.data(), static_cast<int64_t>(presets_.size()));
  if (patterns)
    bank_.Build("Arp.Patterns", image::kArpPatternCount, patterns,
                int64_t{image::kArpPatternCount} * image::kArpPatternSize);
  const uint8_t variant = proxy ? static_cast<uint8_t>(proxy->GetModelVariant()) : 0;
  Bind(proxy, GetParamTable(&ArpPatternParamTable(), variant), kSectionCode, 0, patterns,
       image::kArpPatternSize, ArpPatternInitTemplate());
  return patterns != nullptr;
}

uint64_t CArpPatSectionImpl::GetSelection() { return static_cast<uint32_t>(selected_); }

uint64_t CArpPatSectionImpl::Select(int32_t pattern, int32_t) {
  pattern = ClampPattern(pattern);
  if (global_) global_->SetValueEx(global_id::kArpPattern, pattern, kSetSend, 0);
  selected_ = pattern;
  // Announced after selected_ is set, so that a listener that reads the rows at once finds the new
  // pattern.
  PostNotification(kNotifySectionChanged, 0);
  return GetSelection();
}

int32_t CArpPatSectionImpl::SelectIndex(int32_t pattern) {
  Select(pattern, 0);
  return selected_;
}

int32_t CArpPatSectionImpl::SetCurrentStep(int32_t step) {
  step_ = std::clamp(step, 0, kArpStepCount - 1);
  return step_;
}

uint8_t* CArpPatSectionImpl::GetPatternData(int32_t pattern) {
  if (!patterns_ || pattern < kPresetCount || pattern > kLastPattern) return nullptr;
  // Pattern 7 is user pattern 2 and starts at byte 2 x 552 = 1,104.
  return patterns_ + static_cast<size_t>(image::kArpPatternSize) * (pattern - kPresetCount);
}

uint8_t* CArpPatSectionImpl::SelectedRecord() {
  if (selected_ < kPresetCount)
    return presets_.data() + static_cast<size_t>(image::kArpPatternSize) * selected_;
  return GetPatternData(selected_);
}

// Nothing is written back to the global section, so the two do not keep setting each other.
void CArpPatSectionImpl::SyncFromGlobal() {
  if (global_) selected_ = ClampPattern(global_->GetValue(global_id::kArpPattern));
  PostNotification(kNotifySectionChanged, 0);
}

bool CArpPatSectionImpl::GetParamInfoByIndex(int32_t index, CParamRow& out) {
  if (!DescribeRow(index, out)) return false;
  // Handled before the preset test, so selecting a preset does not disable the selector.
  if (out.id == arp_id::kSelector) {
    out.data = &selector_;
    out.maximum = proxy_ && proxy_->GetLinkMode() == 2 ? 0 : 1;  // a program has one arpeggiator
    return true;
  }
  out.data = SelectedRecord();
  if (selected_ < kPresetCount) out.flags |= kDisabled;
  // The low byte of an id names the parameter: 0x306 is the fixed note of tone 3, counted from 0.
  // In note mode 0 the twelve notes and the tone mode are disabled.
  if ((out.id == arp_id::kToneMode || (out.id & 0xFF) == arp_id::kFixedNote) &&
      GetValue(arp_id::kNoteMode) == 0)
    out.flags |= kDisabled;
  return true;
}

void CArpPatSectionImpl::OnParamChanged(int32_t id, int32_t) {
  PostNotification(kNotifyValueChanged, id);
  // The note mode decides whether 13 other rows are disabled, so the whole section is announced.
  if (id == arp_id::kNoteMode) PostNotification(kNotifySectionChanged, 0);
  if (id == arp_id::kSelector) SyncFromGlobal();
}

void CArpPatSectionImpl::SendParamChange(const CParamRow& row) {
  if (!proxy_ || row.id < 0) return;
  const IAccessorI* accessor = NumberAccessor(row);
  if (!accessor) return;
  const int32_t value = accessor->ReadRaw(FieldData(row), static_cast<uint32_t>(row.offset));
  if (row.id == arp_id::kSelector) {
    proxy_->SendArpPatternParameter(0, arp_id::kSelector, 0, value, selector_);
    // The pages that show the current sound's arpeggiator read the other one now.
    if (global_) global_->OnDataReplaced(0);
    return;
  }
  if (selected_ < kPresetCount) return;
  // Id 0x1207 splits into parameter 7 and index 0x12, which is 18. Parameters outside 0x06 to 0x16
  // are sent with index 0.
  const int32_t parameter = row.id & 0x7F;
  const bool indexed = parameter >= arp_id::kFixedNote && parameter <= arp_id::kLastStepParam;
  proxy_->SendArpPatternParameter(selected_ - kPresetCount, parameter, indexed ? row.id / 0x100 : 0,
                                  value, selector_);
}

void CArpPatSectionImpl::ApplyReceivedValue(int32_t id, int32_t pattern, int32_t value,
                                            int32_t source) {
  if (pattern < kPresetCount || pattern > kLastPattern) return;
  const bool moved = pattern != selected_;
  // Set before the row is fetched, because rows address the selected pattern; otherwise the value
  // would land in the old one.
  selected_ = pattern;
  CParamRow row;
  const IAccessorI* accessor = nullptr;
  if (GetParamInfo(id, row) && !IsReadOnly(row) && row.kind != kParamPlaceholder &&
      row.kind != kParamString)
    accessor = NumberAccessor(row);
  if (accessor) accessor->WriteRaw(FieldData(row), static_cast<uint32_t>(row.offset), value);
  if (accessor && id == arp_id::kSelector) {
    // May replace the selection made above with the pattern of the arpeggiator now shown.
    SyncFromGlobal();
    if (global_) global_->OnDataReplaced(0);
  } else if (moved) {
    PostNotification(kNotifySectionChanged, 0);  // also when the value itself was dropped
  } else if (accessor) {
    OnParamChanged(id, source);
  }
}
