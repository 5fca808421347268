#pragma once
#include <array>
#include <cstdint>

#include "model/program/ProgramRecord.h"
#include "model/program/SoundSection.h"

class CRTCSectionImpl;

// The section of the current program's play half (section code 2): effect routing and the seven
// effect sections, audio inputs, drum track, step sequencer, tempo, arpeggiator, the two
// bank/program slots and program common, over the 2,140-byte current program of the image, plus
// a few values kept in the section's own bytes. Ids 0x8000 to 0x8020 are the real-time control
// section's. Adds which rows are enabled and their ranges at a given moment, the follow-ups of a
// change (re-notifications, resets, an effect type's default parameters) and the bus codes on the
// wire; what it shares with the combination and multi sections is CSoundSectionBaseT's.
//
// Main thread; the model applies received values from the thread that receives them, and sinks
// are called on the main thread only (see CSectionImplBaseT). The host proxy, its dispatcher, the
// real-time control section and the program edit section outlive the section.
class CProgPlaySectionImpl : public CSoundSectionBaseT<CProgPlaySectionImpl> {
 public:
  // image: the memory image (the current program and the user arpeggio patterns are found in
  // it); progEdit: the program edit section (the oscillator mode and the drum kit).
  bool Init(IHostProxy* proxy, CRTCSectionImpl* rtc, Q52730::ISection* progEdit, uint8_t* image);

  // Bits 0-2 of program byte 1,288; -1 without data.
  int32_t GetOscMode() override;

  // Clears the two switches of the section's own bytes (0x112 and 0x113).
  void ResetLocalValues();

  // New data: info from the model after a mode change or a received program, null after
  // WriteData or a load.
  void OnNewData(const CSoundDataInfo* info);
  void OnDataReplaced(int32_t) override { OnNewData(nullptr); }
  void OnParamChanged(int32_t id, int32_t source) override;
  bool GetParamInfoByIndex(int32_t index, CParamRow& out) override;

  const std::array<uint8_t, Q52730::program::kPlayLocalSize>& LocalBytes() const { return local_; }

 protected:
  // Where the row's value is kept: the record, or the section's own bytes.
  void Place(CParamRow& row) override;

 private:
  // The drum kit of the program in bank/program slot 2; null when it is not a drum program.
  const uint8_t* SlotDrumKit();
  bool RoutingFlagEnabled(int32_t bus);

  uint8_t* program_ = nullptr;
  Q52730::ISection* progEdit_ = nullptr;
  std::array<uint8_t, Q52730::program::kPlayLocalSize> local_{};
};
