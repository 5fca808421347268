#pragma once
#include <array>
#include <cstdint>

#include "model/SectionImplBase.h"
#include "model/StringConverterEnumLists.h"
#include "model/program/ProgramRecord.h"
#include "model/program/SoundDataInfo.h"
#include "model/program/SoundEffectSlots.h"

class CRTCSectionImpl;

// The section of the current program's play half (section code 2): effect routing and the seven
// effect sections, audio inputs, drum track, step sequencer, tempo, arpeggiator, the two
// bank/program slots and program common, over the 2,140-byte current program of the image, plus
// a few values kept in the section's own bytes. Ids 0x8000 to 0x8020 are the real-time control
// section's. Adds which rows are enabled and their ranges at a given moment, the follow-ups of a
// change (re-notifications, resets, an effect type's default parameters) and the bus codes on the
// wire.
//
// Main thread; the model applies received values from the thread that receives them, and sinks
// are called on the main thread only (see CSectionImplBaseT). The host proxy, its dispatcher, the
// real-time control section and the program edit section outlive the section.
class CProgPlaySectionImpl
    : public CSectionImplBaseT<CProgPlaySectionImpl, Q52730::ISoundSection> {
 public:
  // image: the memory image (the current program and the user arpeggio patterns are found in
  // it); progEdit: the program edit section (the oscillator mode and the drum kit).
  bool Init(IHostProxy* proxy, CRTCSectionImpl* rtc, Q52730::ISection* progEdit, uint8_t* image);

  // Q52730::ISection, with the real-time control ids handed on.
  int32_t GetParamIndex(int32_t id) override;
  bool GetParamInfo(int32_t id, CParamRow& out) override;
  int32_t GetValue(int32_t id) override;
  int32_t GetStoredValue(int32_t id) override;
  int32_t SetValueEx(int32_t id, int32_t value, uint32_t flags, int32_t source) override;
  std::string GetValueText(int32_t id) override;
  std::string SetValueTextEx(int32_t id, const char* text, uint32_t flags,
                             int32_t source) override;
  // Bits 0-2 of program byte 1,288; -1 without data.
  int32_t GetOscMode() override;

  // Q52730::ISoundSection
  bool FindSectionForParam(int32_t id, Q52730::ISection** out) override;
  Q52730::ISection* GetIFX1Section() override { return effects_.Slot(0); }
  Q52730::ISection* GetIFX2Section() override { return effects_.Slot(1); }
  Q52730::ISection* GetIFX3Section() override { return effects_.Slot(2); }
  Q52730::ISection* GetIFX4Section() override { return effects_.Slot(3); }
  Q52730::ISection* GetIFX5Section() override { return effects_.Slot(4); }
  Q52730::ISection* GetMFX1Section() override { return effects_.Slot(5); }
  Q52730::ISection* GetMFX2Section() override { return effects_.Slot(6); }
  Q52730::ISection* GetOscSection() override { return nullptr; }
  Q52730::ISectionList* GetTimbreList() override { return nullptr; }

  // Clears the two switches of the section's own bytes (0x112 and 0x113).
  void ResetLocalValues();
  // Each effect section follows the type stored in its type row.
  void UpdateEffectSections();

  // New data: info from the model after a mode change or a received program, null after
  // WriteData or a load.
  void OnNewData(const CSoundDataInfo* info);
  void OnDataReplaced(int32_t) override { OnNewData(nullptr); }
  void OnParamChanged(int32_t id, int32_t source) override;
  bool GetParamInfoByIndex(int32_t index, CParamRow& out) override;
  // Chain destinations go out as the slot counted from the first allowed one, bus choices as
  // the synthesizer's codes.
  void SendParamChange(const CParamRow& row) override;
  // A value the synthesizer reported: stored (even for a row that its rules disable at the
  // moment, so the image keeps the instrument's value) and followed up; nothing is sent back.
  void ApplyReceivedValue(int32_t id, int32_t raw, int32_t source) override;

  // Tells the sinks that the description of id changed (the oscillator section uses it).
  void PostParamChanged(int32_t id) { PostNotification(kNotifyParamChanged, id); }
  const std::array<uint8_t, Q52730::program::kPlayLocalSize>& LocalBytes() const { return local_; }

 private:
  static bool IsRtcId(int32_t id) { return id >= 0x8000 && id <= 0x8020; }
  void Renotify(std::initializer_list<int32_t> ids);
  // Where the row's value is kept: the record, or the section's own bytes.
  void Place(CParamRow& row);
  // The drum kit of the program in bank/program slot 2; null when it is not a drum program.
  const uint8_t* SlotDrumKit();
  void DescribeLaneNote(int32_t lane, CParamRow& row);
  bool RoutingFlagEnabled(int32_t bus);
  void SnapLaneNotes(int32_t source);
  void EffectTypeChanged(int32_t slot, int32_t typeId);

  uint8_t* program_ = nullptr;
  uint8_t* image_ = nullptr;
  Q52730::ISection* progEdit_ = nullptr;
  CRTCSectionImpl* rtc_ = nullptr;
  CStringConverterEnumPresetDrumPattern drumPatterns_;
  CStringConverterEnumArppat arpPatterns_;
  CSoundEffectSlots effects_;
  std::array<uint8_t, Q52730::program::kPlayLocalSize> local_{};
};
