#pragma once
#include <array>
#include <cstdint>

#include "model/AccessorExBank.h"
#include "model/ExBankSampleNames.h"
#include "model/SectionImplBase.h"
#include "model/StringConverterEnumLists.h"

class CProgPlaySectionImpl;

// The oscillator sub-section of the program edit section: the 852 bytes of the current program
// from byte 1,288 through the 680-row oscillator table (common, pitch EG, common LFO and key
// tracks, and each oscillator's samples, LFOs, pitch, filters, amplifier, envelopes, key tracks,
// output and AMS mixers). It adds which rows are enabled in each oscillator mode and by the rows
// they depend on, the sample rows' converters and ranges, and the follow-ups of a change
// (re-notifications and resets).
//
// The name row stands for the program's name field (bytes 0-23 of the record): a rename through
// this section never touches the oscillator bytes.
//
// Main thread; the model applies received values from the thread that receives them, and sinks
// are called on the main thread only (see CSectionImplBaseT). The host proxy, its dispatcher, the
// program play section and the sample-name lists outlive the section.
class CProgEditOSCSectionImpl
    : public CSectionImplBaseT<CProgEditOSCSectionImpl, Q52730::ISection> {
 public:
  // image: the memory image (the current program is found in it); play: the program play
  // section (its bus rows decide two output rows, and it is re-notified on a mode change);
  // samples: the expansion banks the synthesizer reported (may be null).
  bool Init(IHostProxy* proxy, int32_t code, CProgPlaySectionImpl* play, uint8_t* image,
            const CExBankSampleNameLists* samples);

  // The oscillator mode the table and the change handler follow.
  void SetOscMode(int32_t mode);
  int32_t HandlerMode() const { return handlerMode_; }
  // New data: the mode from the record, then a section-changed notification.
  void DataReplacedStep();

  int32_t GetOscMode() override;
  bool GetParamInfoByIndex(int32_t index, CParamRow& out) override;
  int32_t GetStoredValue(int32_t id) override;
  void OnDataReplaced(int32_t) override { DataReplacedStep(); }
  void OnParamChanged(int32_t id, int32_t source) override;
  // A value the synthesizer reported: stored (even for a row that its rules disable at the
  // moment, so the image keeps the instrument's value) and followed up; nothing is sent back.
  void ApplyReceivedValue(int32_t id, int32_t raw, int32_t source) override;

  // Source of a value the synthesizer reported.
  static constexpr int32_t kSourceSynth = 2;

 private:
  // The stored mode: the mode row's own description asks for it.
  int32_t Mode() { return GetStoredValue(0x00); }
  int32_t Stored(int32_t id) { return GetStoredValue(id); }
  void Renotify(std::initializer_list<int32_t> ids);
  void RenotifyRange(int32_t first, int32_t last);
  // Where the row's bytes are (the name row: the record's name field).
  void Place(CParamRow& row) const;
  // The sample rows: converters, accessors and ranges (first pass).
  void DescribeSampleRow(int32_t id, CParamRow& row);
  // Enable rules (second pass).
  bool Disabled(int32_t id, CParamRow& row);
  void AmsMixerRule(int32_t p, int32_t block, CParamRow& row);
  const ExBankList* MultisampleBanks() const;
  const CExBank* ExpansionBank(int32_t selector) const;
  // Oscillator 0 or 1 and slot 0 to 3 of a sample row id (first id of the slot + field); false
  // for other ids.
  static bool SampleSlot(int32_t id, int32_t& osc, int32_t& slot, int32_t& field);

  uint8_t* program_ = nullptr;
  CProgPlaySectionImpl* play_ = nullptr;
  const CExBankSampleNameLists* samples_ = nullptr;
  int32_t tableMode_ = 0;
  int32_t handlerMode_ = 0;
  CStringConverterEnumMSDSROMMono mono_;
  CStringConverterEnumMSDSROMStereo stereo_;
  CStringConverterEnumDKit drumKits_;
  CStringConverterEnumBankList bankNames_;
  // The sample rows' accessors are the section's own, so that the bank they follow is this
  // section's and no other table's that shares the field layout.
  std::array<std::array<CAccessorU8ExBank, 4>, 2> bankAccessors_{{
      {CAccessorU8ExBank(0, 7), CAccessorU8ExBank(0, 7), CAccessorU8ExBank(0, 7), CAccessorU8ExBank(0, 7)},
      {CAccessorU8ExBank(0, 7), CAccessorU8ExBank(0, 7), CAccessorU8ExBank(0, 7), CAccessorU8ExBank(0, 7)}}};
  std::array<std::array<CAcccessorU16ExBankSampleNum, 4>, 2> numberAccessors_{{
      {CAcccessorU16ExBankSampleNum(0, 15), CAcccessorU16ExBankSampleNum(0, 15),
       CAcccessorU16ExBankSampleNum(0, 15), CAcccessorU16ExBankSampleNum(0, 15)},
      {CAcccessorU16ExBankSampleNum(0, 15), CAcccessorU16ExBankSampleNum(0, 15),
       CAcccessorU16ExBankSampleNum(0, 15), CAcccessorU16ExBankSampleNum(0, 15)}}};
  CAcccessorU16SampleNumWithDKIT drumKitNumber_{0, 15};
};
