#pragma once
#include <array>
#include <cstdint>

#include "model/SectionImplBase.h"

class CGlobalSectionImpl;
class CRTCSectionImpl;

// The system real-time control table (14 rows over the section's own 10 bytes) and its start
// values.
const ParamTableDesc& SystemRTCParamTable();
const uint8_t* SystemRTCInitTemplate();

// The synthesizer's front-panel real-time controls (section code 11): nine switch and knob
// values, bytes 0 to 8 of a 10-byte block of the section's own, which the synthesizer reports and
// takes as global-array parameters (4Fh) 0 to 8; label views of five of them (ids 0xB0000009 to
// 0xB000000D) and, in byte 9, the octave view derived from the octave switch and the global
// octave. So that one page can bind all its controls here, the ids of the real-time control
// knobs (0x8000 to 0x8007) and the global octave (0x8000010E) are handed to the sections that
// own them: every lookup, read, write and text of those ids is theirs.
//
// Threads: as every section (model/SectionImplBase.h). The model loads the synthesizer's values
// and applies received ones on the MIDI input thread.
class CSystemRTCSectionImpl : public CSectionImplBaseT<CSystemRTCSectionImpl, Q52730::ISection> {
 public:
  static constexpr int32_t kSectionCode = 11;
  static constexpr int32_t kBlockSize = 10;
  static constexpr int32_t kSentValues = 9;  // bytes 0 to 8; byte 9 is the octave view
  static constexpr int32_t kFirstId = static_cast<int32_t>(0xB0000000u);
  static constexpr int32_t kOctaveSwitchId = kFirstId + 1;
  static constexpr int32_t kOctaveViewId = kFirstId + 0x0A;

  bool Init(IHostProxy* proxy, CGlobalSectionImpl* global, CRTCSectionImpl* rtc);

  // The section that owns id: the real-time control section for 0x8000 to 0x8007, the global
  // section for 0x8000010E, this section for the rest; false when that section is missing.
  bool FindSectionForParam(int32_t id, Q52730::ISection** out);
  // The synthesizer's values: min(length, 9) bytes into bytes 0 to 8 (byte 9 stays). The model
  // calls OnDataReplaced after it.
  void LoadValues(const uint8_t* source, int32_t length);
  // The octave view: the global octave's value (-3 to -1, 1 to 3) while the octave switch is on,
  // else 0 ("Octave (Off)"); stored without announcing or sending.
  void SyncOctaveSwitchValue();

  // Handed to the owning section for the ids of other sections.
  int32_t GetParamIndex(int32_t id) override;
  bool GetParamInfo(int32_t id, CParamRow& out) override;
  int32_t GetValue(int32_t id) override;
  int32_t GetUnclampedValue(int32_t id) override;
  int32_t GetStoredValue(int32_t id) override;
  int32_t SetValueEx(int32_t id, int32_t value, uint32_t flags, int32_t source) override;
  std::string GetValueText(int32_t id) override;
  std::string SetValueTextEx(int32_t id, const char* text, uint32_t flags,
                             int32_t source) override;

  // Own rows are disabled while the link has no port pair open. Indexes from the row count on
  // stand for the ids of other sections (GetParamIndex gives them).
  bool GetParamInfoByIndex(int32_t index, CParamRow& out) override;
  int32_t GetParamId(int32_t index) override;
  void OnParamChanged(int32_t id, int32_t source) override;
  void OnDataReplaced(int32_t) override;
  // Values 0 to 8 as global-array parameters of their number; a label view as the value it
  // shows (the number of its byte); the octave view never.
  void SendParamChange(const CParamRow& row) override;

 private:
  // The section that owns id when it is not this one, else null.
  Q52730::ISection* Foreign(int32_t id);

  CGlobalSectionImpl* global_ = nullptr;
  CRTCSectionImpl* rtc_ = nullptr;
  std::array<uint8_t, kBlockSize> block_{};
};
