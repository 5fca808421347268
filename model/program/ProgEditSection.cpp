/*
 * Presents the edit half of a program as a section of its own while the values live in the
 * oscillator sub-section's rows. A write goes down to osc_ with the send and notify flags removed;
 * this section then sends and announces the change itself, so each happens once and under its own
 * name. Init has to run first, as it binds both sections to the same record. Replaced data passes
 * through OnNewData to osc_ and then to the real-time control section.
 */
#include "model/program/ProgEditSection.h"

#include "model/ImageLayout.h"
#include "model/RTCSection.h"
#include "model/program/OscTable.h"
#include "model/program/ProgramRecord.h"

namespace {
namespace image = Q52730::image;
namespace program = Q52730::program;
constexpr int32_t kSectionCode = 3;
}  // namespace

// Without an image both sections are still initialised, but there is no record and the result is
// false.
bool CProgEditSectionImpl::Init(IHostProxy* proxy, CRTCSectionImpl* rtc,
                                CProgPlaySectionImpl* play, uint8_t* image,
                                const CExBankSampleNameLists* samples) {
  rtc_ = rtc;
  osc_.Init(proxy, kSectionCode, play, image, samples);
  const uint8_t variant = proxy ? static_cast<uint8_t>(proxy->GetModelVariant()) : 0;
  uint8_t* record = image ? image + image::kCurrentProgramOffset : nullptr;
  Bind(proxy, GetParamTable(&ProgEditTable(), variant), kSectionCode, 0, record,
       program::kRecordSize, program::InitProgRecord());
  return record != nullptr;
}

int32_t CProgEditSectionImpl::GetOscMode() {
  return data_ ? image::ProgramOscMode(data_) : -1;
}

int32_t CProgEditSectionImpl::SetValueEx(int32_t id, int32_t value, uint32_t flags,
                                         int32_t source) {
  // The row is described before the write, so the values from before it decide whether the id is
  // read-only. A refused write returns 0, which a caller can't tell from a value of 0.
  CParamRow row;
  if (!osc_.GetParamInfo(id, row)) return 0;
  if (!(flags & kSetForce) && IsReadOnly(row)) return 0;
  // Written through the sub-section's row without its follow-ups.
  const int32_t result = osc_.SetValueEx(id, value, flags & kSetForce, source);
  if (flags & kSetSend) SendParamChange(row);
  if (flags & kSetNotify) PostNotification(kNotifyValueChanged, id);
  return result;
}

std::string CProgEditSectionImpl::SetValueTextEx(int32_t id, const char* text, uint32_t flags,
                                                 int32_t source) {
  CParamRow row;
  if (!osc_.GetParamInfo(id, row)) return EmptyText();
  if (!(flags & kSetForce) && IsReadOnly(row)) return EmptyText();
  std::string result = osc_.SetValueTextEx(id, text, flags & kSetForce, source);
  if (flags & kSetSend) SendParamChange(row);
  if (flags & kSetNotify) PostNotification(kNotifyValueChanged, id);
  return result;
}

bool CProgEditSectionImpl::FindSectionForParam(int32_t, Q52730::ISection** out) {
  if (out) *out = &osc_;
  return true;
}

// The sub-section takes over the new mode before rtc_ is told. Without info rtc_ gets a null
// pointer, not a pair of zero modes.
void CProgEditSectionImpl::OnNewData(const CSoundDataInfo* info) {
  PostNotification(kNotifySectionChanged, 0);
  osc_.DataReplacedStep();
  if (rtc_) {
    const int32_t modes[2] = {info ? info->previousMode : 0, info ? info->newMode : 0};
    rtc_->OnDataReplacedModes(info ? modes : nullptr);
  }
}
