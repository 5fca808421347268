#pragma once
#include <cstdint>
#include <string>

#include "model/SectionImplBase.h"

// The eight automation rows (ids 0xA0000000 to 0xA0000007): the host parameters' names and range.
const ParamTableDesc& AutomationParamTable();

// What the host sees as the plug-in's eight automatable parameters. The section owns no bytes:
// host parameter n (id 0xA0000000 + n) is the real-time control section's knob 0x8000 + n, and
// its value, its setting (which sends the knob's controller and notifies) and its text are that
// section's. Its table names the parameters ("Filter Cutoff" ...) in the label field.
//
// Threads: the plug-in calls it on the message thread.
class CAutomationSectionImpl : public CSectionImplBaseT<CAutomationSectionImpl, Q52730::ISection> {
 public:
  static constexpr int32_t kFirstId = static_cast<int32_t>(0xA0000000u);
  static constexpr int32_t kCount = 8;
  static constexpr int32_t kFirstKnobId = 0x8000;

  // The play sections are kept for the model and not used.
  bool Init(IHostProxy* proxy, Q52730::ISection* rtc, Q52730::ISection* progPlay,
            Q52730::ISection* combiPlay, Q52730::ISection* thirdPlay);

  // The knob's value; 0 for other ids and without a real-time control section.
  int32_t GetValue(int32_t id) override;
  int32_t GetUnclampedValue(int32_t id) override;
  // Sets the knob with the same value, flags and source; 0 and nothing done for other ids.
  int32_t SetValueEx(int32_t id, int32_t value, uint32_t flags, int32_t source) override;
  // The knob's text ("064", "C064"); "error" without a real-time control section; other ids the
  // empty text.
  std::string GetValueText(int32_t id) override;
  void SendParamChange(const CParamRow&) override {}

 private:
  static bool IsAutomationId(int32_t id) { return id >= kFirstId && id < kFirstId + kCount; }

  Q52730::ISection* rtc_ = nullptr;
  Q52730::ISection* progPlay_ = nullptr;
  Q52730::ISection* combiPlay_ = nullptr;
  Q52730::ISection* thirdPlay_ = nullptr;
};
