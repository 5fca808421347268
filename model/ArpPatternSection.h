#pragma once
#include <array>
#include <cstdint>

#include "model/ArpPatternTable.h"
#include "model/ImageLayout.h"
#include "model/SectionImplBase.h"
#include "model/Sound.h"

class CGlobalSectionImpl;

// The arpeggio patterns (section code 6): the five preset patterns, which the editor only names,
// and the 1,280 user patterns of the image. Pattern numbers 0 to 4 are the presets "UP", "DOWN",
// "ALT1", "ALT2", "RANDOM"; 5 to 1,284 the user patterns 0 to 1,279.
//
// The selected pattern is the current sound's arpeggiator pattern: selecting one here sets it
// through the global section's id 0x6200, and a change there makes this section follow. The rows
// address the selected pattern (a preset's rows are disabled); the selector row 23 tells which of
// the current sound's two arpeggiators the pages show. Edits of a user pattern go to the
// synthesizer as arpeggio pattern parameters (54h) through the host proxy.
//
// ReadData, WriteData, GetDataSize and GetStoredValue address the first user pattern.
// Threads: as every section (model/SectionImplBase.h); received values may move the selection on
// the MIDI input thread.
class CArpPatSectionImpl
    : public CSectionImplBaseT<CArpPatSectionImpl, Q52730::IGlobalArraySection> {
 public:
  static constexpr int32_t kSectionCode = 6;
  static constexpr int32_t kPresetCount = 5;
  static constexpr int32_t kLastPattern = kPresetCount + Q52730::image::kArpPatternCount - 1;
  static constexpr int32_t kArpSelectorId = arp_id::kSelector;

  // patterns: the image's first user pattern.
  bool Init(IHostProxy* proxy, uint8_t* patterns, CGlobalSectionImpl* global);

  // Q52730::IGlobalArraySection
  // Clamps to 0-1,284, writes the pattern into the current sound's arpeggiator (sent, not
  // announced) and announces the section.
  uint64_t Select(int32_t pattern, int32_t) override;
  uint64_t GetSelection() override;
  int32_t GetCurrentIndex() override { return selected_; }
  int32_t SelectIndex(int32_t pattern) override;
  Q52730::IBank* GetBank() override { return &bank_; }
  int32_t GetExtraQuery() override { return 0; }
  uint8_t* GetCurrentData() override { return nullptr; }
  int32_t GetCurrentStep() override { return step_; }

  // Clamps to 0-63; returns the step stored.
  int32_t SetCurrentStep(int32_t step);
  // The user pattern of pattern number 5 to 1,284; null for others.
  uint8_t* GetPatternData(int32_t pattern);
  // Selects the current sound's arpeggiator pattern and announces the section.
  void SyncFromGlobal();
  // A value of user pattern `pattern` (5 to 1,284) that the synthesizer reported, source 2. Other
  // patterns are refused.
  void ApplyReceivedValue(int32_t id, int32_t pattern, int32_t value, int32_t source);
  using CSectionImplBaseT::ApplyReceivedValue;

  bool GetParamInfoByIndex(int32_t index, CParamRow& out) override;
  void OnParamChanged(int32_t id, int32_t source) override;
  void SendParamChange(const CParamRow& row) override;

 private:
  uint8_t* SelectedRecord();

  CGlobalSectionImpl* global_ = nullptr;
  uint8_t* patterns_ = nullptr;
  int32_t step_ = 0;
  int32_t selected_ = 0;
  uint8_t selector_ = 0;
  std::array<uint8_t, kPresetCount * Q52730::image::kArpPatternSize> presets_{};
  CBankImpl bank_;
};
