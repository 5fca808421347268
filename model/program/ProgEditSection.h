#pragma once
#include <cstdint>

#include "model/SectionImplBase.h"
#include "model/program/ProgOscSection.h"
#include "model/program/SoundDataInfo.h"

class CRTCSectionImpl;
class CProgPlaySectionImpl;

// The section of the current program's edit half (section code 3): a shell over the same
// 2,140-byte record whose own table holds only the name. Every id is the oscillator
// sub-section's (GetOscSection): values are read and written through its rows, sent with code 3
// and announced on this section, without the sub-section's follow-ups, which run only when a
// value is set on the sub-section itself. By index, the own one-row table answers.
//
// Main thread; the model applies received values from the thread that receives them, and sinks
// are called on the main thread only (see CSectionImplBaseT). The host proxy, its dispatcher, the
// real-time control and program play sections and the sample-name lists outlive the section.
class CProgEditSectionImpl
    : public CSectionImplBaseT<CProgEditSectionImpl, Q52730::ISoundSection> {
 public:
  bool Init(IHostProxy* proxy, CRTCSectionImpl* rtc, CProgPlaySectionImpl* play, uint8_t* image,
            const CExBankSampleNameLists* samples);

  CProgEditOSCSectionImpl& Osc() { return osc_; }

  // By id: the sub-section's rows.
  int32_t GetParamIndex(int32_t id) override { return osc_.GetParamIndex(id); }
  bool GetParamInfo(int32_t id, CParamRow& out) override { return osc_.GetParamInfo(id, out); }
  int32_t GetValue(int32_t id) override { return osc_.GetValue(id); }
  int32_t GetUnclampedValue(int32_t id) override { return osc_.GetUnclampedValue(id); }
  std::string GetValueText(int32_t id) override { return osc_.GetValueText(id); }
  int32_t SetValueEx(int32_t id, int32_t value, uint32_t flags, int32_t source) override;
  std::string SetValueTextEx(int32_t id, const char* text, uint32_t flags,
                             int32_t source) override;
  // Bits 0-2 of program byte 1,288; -1 without data.
  int32_t GetOscMode() override;

  bool FindSectionForParam(int32_t id, Q52730::ISection** out) override;
  Q52730::ISection* GetIFX1Section() override { return nullptr; }
  Q52730::ISection* GetIFX2Section() override { return nullptr; }
  Q52730::ISection* GetIFX3Section() override { return nullptr; }
  Q52730::ISection* GetIFX4Section() override { return nullptr; }
  Q52730::ISection* GetIFX5Section() override { return nullptr; }
  Q52730::ISection* GetMFX1Section() override { return nullptr; }
  Q52730::ISection* GetMFX2Section() override { return nullptr; }
  Q52730::ISection* GetOscSection() override { return &osc_; }
  Q52730::ISectionList* GetTimbreList() override { return nullptr; }

  // New data (info as for the program play section): announced here, then the sub-section and
  // the real-time control section follow.
  void OnNewData(const CSoundDataInfo* info);
  void OnDataReplaced(int32_t) override { OnNewData(nullptr); }
  // Values the synthesizer reported for code 3: the sub-section's.
  void ApplyReceivedValue(int32_t id, int32_t raw, int32_t source) override {
    osc_.ApplyReceivedValue(id, raw, source);
  }

 private:
  CRTCSectionImpl* rtc_ = nullptr;
  CProgEditOSCSectionImpl osc_;
};
