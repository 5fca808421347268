/*
 * Turns value and text calls on the host-facing ids into calls on the section passed as rtc, by
 * shifting the id from one range to the other. The table only describes the rows, so Bind gets no
 * data block and no second copy of a value exists here. Init has to come first: until it supplies
 * rtc, the getters and the setter answer 0 and the text is an error.
 */
#include "model/AutomationSection.h"

#include "model/RowHelpers.h"
#include "model/ValueText.h"

namespace {

// The id is kFirstId + n, so n decides which knob a name drives: Parameter(2, ...) has id
// 0xA0000002 and reaches knob 0x8002.
constexpr CParamRow Parameter(int32_t n, const char* name) {
  return rows::Number(CAutomationSectionImpl::kFirstId + n, rows::Bits(n, 0, 6), {0, 127}, "%.0f,v",
                      {.label = name});
}

constexpr CParamRow kRows[] = {
    Parameter(0, "Filter Cutoff"), Parameter(1, "Filter Resonance"), Parameter(2, "EG-Intensity"),
    Parameter(3, "EG Release"),    Parameter(4, "EG Attack"),        Parameter(5, "EG Decay"),
    Parameter(6, "EG Sustain"),    Parameter(7, "Pan"),
};
constexpr ParamTableDesc kTable{kRows, sizeof kRows / sizeof kRows[0]};

}  // namespace

const ParamTableDesc& AutomationParamTable() { return kTable; }

bool CAutomationSectionImpl::Init(IHostProxy* proxy, Q52730::ISection* rtc,
                                  Q52730::ISection* progPlay, Q52730::ISection* combiPlay,
                                  Q52730::ISection* thirdPlay) {
  rtc_ = rtc;
  progPlay_ = progPlay;
  combiPlay_ = combiPlay;
  thirdPlay_ = thirdPlay;
  // Without a proxy the table of variant 0 is used.
  const uint8_t variant = proxy ? static_cast<uint8_t>(proxy->GetModelVariant()) : 0;
  Bind(proxy, GetParamTable(&kTable, variant), 0, 0, nullptr, 0, nullptr);
  return true;
}

int32_t CAutomationSectionImpl::GetValue(int32_t id) {
  if (!IsAutomationId(id) || !rtc_) return 0;
  return rtc_->GetValue(kFirstKnobId + (id - kFirstId));
}

int32_t CAutomationSectionImpl::GetUnclampedValue(int32_t id) {
  if (!IsAutomationId(id) || !rtc_) return 0;
  return rtc_->GetUnclampedValue(kFirstKnobId + (id - kFirstId));
}

int32_t CAutomationSectionImpl::SetValueEx(int32_t id, int32_t value, uint32_t flags,
                                           int32_t source) {
  if (!IsAutomationId(id) || !rtc_) return 0;
  return rtc_->SetValueEx(kFirstKnobId + (id - kFirstId), value, flags, source);
}

std::string CAutomationSectionImpl::GetValueText(int32_t id) {
  // Ids outside the eight go to the base class, before rtc_ is looked at, so they never give the
  // error text.
  if (!IsAutomationId(id)) return CSectionImplBaseT::GetValueText(id);
  if (!rtc_) return MakeValueText("error", "error");
  return rtc_->GetValueText(kFirstKnobId + (id - kFirstId));
}
