#pragma once
#include <array>
#include <cstdint>

#include "model/DrumKitTable.h"
#include "model/ExBankSampleNames.h"
#include "model/ImageLayout.h"
#include "model/SectionImplBase.h"
#include "model/Sound.h"
#include "model/StringConverterEnumLists.h"

class CGlobalSectionImpl;

// The 58 user drum kits of the image (section code 6). One kit and one key are selected; the rows
// address the selected kit, and every edit goes to the synthesizer as a drum kit parameter (53h)
// naming the kit, the key and the parameter. Selecting a kit or key is told to the synthesizer
// too. The sample rows of each layer follow the sample banks that exist: the built-in mono and
// stereo drum samples and the expansion banks the synthesizer reported.
//
// ReadData, WriteData, GetDataSize and GetStoredValue address the first kit.
// Threads: as every section (model/SectionImplBase.h). The sample rows' accessors are shared by
// every key and layer and told the bank when a row is described; received values may move the
// selection on the MIDI input thread.
class CDrumKitSectionImpl
    : public CSectionImplBaseT<CDrumKitSectionImpl, Q52730::IGlobalArraySection> {
 public:
  static constexpr int32_t kSectionCode = 6;
  static constexpr int32_t kLastKit = Q52730::image::kUserDrumKitCount - 1;
  static constexpr int32_t kLastKey = Q52730::image::kDrumKitKeyCount - 1;

  // kits: the image's first drum kit; exBanks: the model's expansion sample lists; kitNames: the
  // model's drum kit names (not owned).
  bool Init(IHostProxy* proxy, uint8_t* kits, CGlobalSectionImpl* global,
            CExBankSampleNameLists* exBanks, CStringConverterEnumDKit* kitNames);

  // Q52730::IGlobalArraySection
  // Clamps kit and key; a pair other than the last one sent is told to the synthesizer (drum kit
  // parameter 1 with the key). Announces the section.
  uint64_t Select(int32_t kit, int32_t key) override;
  // The kit in the low 32 bits, the key in the high 32 bits.
  uint64_t GetSelection() override;
  int32_t GetCurrentIndex() override { return kit_; }
  int32_t SelectIndex(int32_t kit) override;
  Q52730::IBank* GetBank() override { return &bank_; }
  int32_t GetExtraQuery() override { return 0; }
  uint8_t* GetCurrentData() override { return nullptr; }
  int32_t GetCurrentStep() override { return 0; }

  int32_t SelectedKey() const { return key_; }
  // A value of kit `kit` (0-57) that the synthesizer reported; id = key x 0x100 + parameter.
  // Another kit becomes the selection (key 0) and the section is announced.
  void ApplyReceivedValue(int32_t id, int32_t kit, int32_t value, int32_t source);
  using CSectionImplBaseT::ApplyReceivedValue;

  // Describing a row never writes: a start offset that the chosen sample does not offer reads 0
  // and the row is disabled.
  bool GetParamInfoByIndex(int32_t index, CParamRow& out) override;
  void OnParamChanged(int32_t id, int32_t source) override;
  void SendParamChange(const CParamRow& row) override;

 private:
  // What a layer's chosen sample offers.
  struct CSampleInfo {
    bool found = false;
    int32_t startOffsets = 0;
    bool switchAllowed = false;
  };
  const IStringConverter* SampleConverter(int32_t bank) const;
  CSampleInfo SampleInfo(int32_t bank, int32_t sample) const;
  const ExBankList* DrumBanks() const;
  uint8_t* KitData() const;

  int32_t kit_ = 0;
  int32_t key_ = 0;
  int32_t sentKit_ = 255;
  int32_t sentKey_ = 255;
  CGlobalSectionImpl* global_ = nullptr;
  CStringConverterEnumMSDSROMMono mono_;
  CStringConverterEnumMSDSROMStereo stereo_;
  CStringConverterEnumDKit* kitNames_ = nullptr;
  CBankImpl bank_;
  std::array<uint8_t, kDrumKitLocalSize> local_{};
  CExBankSampleNameLists* exBanks_ = nullptr;
  CStringConverterEnumBankList bankList_;
};
