#pragma once
#include <array>
#include <cstdint>

#include "model/SectionImplBase.h"
#include "platform/mainloop/Clock.h"

// The static table of the knobs (ids 0x8000 to 0x8007, one byte each) and its init record (eight
// bytes of 64).
const ParamTableDesc& RTCParamTable();
const uint8_t* RTCInitTemplate();

// The eight real-time control knobs of the editor. They send control changes, not System
// Exclusive; their values are kept per MIDI channel (16 rows of 8 bytes, bit 7 marks a value that
// was set), and control changes from the synthesizer are followed and mirrored into the timbres
// of a combination or the tracks of a multi.
class CRTCSectionImpl : public CSectionImplBaseT<CRTCSectionImpl, Q52730::ISection> {
 public:
  static constexpr int32_t kKnobCount = 8;
  static constexpr int32_t kFirstKnobId = 0x8000;
  static constexpr size_t kValueTableSize = 128;

  bool Init(IHostProxy* proxy, Q52730::ISoundSection* progPlay, Q52730::ISoundSection* progEdit,
            Q52730::ISoundSection* combination, Q52730::ISoundSection* multi,
            Q52730::ISection* global, Q52730::ISection* favorite);

  // The controller of knob n (CC 74, 71, 79, 72, 73, 75, 70, 10); -1 for other knobs.
  static int32_t KnobController(int32_t knob);
  // The value a controller rests at.
  static int32_t GetDefaultControllerValue(int32_t controller);

  int32_t SetValueEx(int32_t id, int32_t value, uint32_t flags, int32_t source) override;
  std::string SetValueTextEx(int32_t id, const char* text, uint32_t flags,
                             int32_t source) override;
  bool GetParamInfoByIndex(int32_t index, CParamRow& out) override;
  void OnParamChanged(int32_t id, int32_t source) override;
  void SendParamChange(const CParamRow&) override {}

  // The block was replaced; with a mode pair {old, new} the knobs may be reset.
  using CSectionImplBaseT::OnDataReplaced;
  void OnDataReplacedModes(const int32_t* modePair);
  // A control change sent to or received from the synthesizer.
  void OnControlChange(uint8_t status, uint8_t controller, uint8_t value, int32_t source);
  // The section and id that a knob stands for in the current synthesizer mode; null and -1 when
  // none.
  Q52730::ISection* GetControlTarget(int32_t knob, int32_t* id);
  bool GetValueTable(uint8_t out[kValueTableSize]) const;
  // Copies the table in and sets every marked knob with flags (in a multi, each track's knobs from
  // the row of its channel, announced only for the current track).
  bool SetValueTable(const uint8_t table[kValueTableSize], uint32_t flags);
  bool ResetValues();

  // The clock of the timed output ring that the link sends knob changes through; their stamps are
  // its microseconds. The monotonic clock unless set (null sets it back). Main thread, before
  // knobs move.
  void SetStampClock(const plimb2::IClock* clock) { stampClock_ = clock; }
  const plimb2::IClock* StampClock() const { return stampClock_; }

  // The global section given at Init (the combination reaches global ids through it).
  Q52730::ISection* GetGlobalSection() const { return global_; }

  // The channel the knobs send and follow on.
  int32_t RtcChannel();
  // The process-wide last mode of the reset rule, for tests.
  static void ForgetLastMode();

 private:
  int32_t CurrentRow();
  // Now on the stamp clock, in microseconds.
  uint64_t Stamp() const;
  int32_t GlobalChannel();
  void MirrorToParts(uint8_t channel, uint8_t controller, uint8_t value, int32_t source);
  void MirrorEffectControl(uint8_t channel, uint8_t value, int32_t source);

  Q52730::ISoundSection* progPlay_ = nullptr;
  Q52730::ISoundSection* progEdit_ = nullptr;
  Q52730::ISoundSection* combination_ = nullptr;
  Q52730::ISoundSection* multi_ = nullptr;
  Q52730::ISection* global_ = nullptr;
  Q52730::ISection* favorite_ = nullptr;
  std::array<uint8_t, kKnobCount> block_{};
  std::array<uint8_t, kValueTableSize> values_{};
  const plimb2::IClock* stampClock_ = nullptr;
};
