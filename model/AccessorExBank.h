#pragma once
#include "model/AccessorBitField.h"
#include "model/ExBank.h"

// Bank selector values: 0 and 1 are the internal choices, 2 + n the n-th expansion bank.
constexpr int32_t kInternalBankChoices = 2;

// Types 17 and 18: an expansion-bank selector byte. The stored code is a bank id; the editor's
// value is the bank's position plus 2.
class CAccessorU8ExBank : public CAccessorUBF8 {
 public:
  using CAccessorUBF8::CAccessorUBF8;
  int32_t GetValue(const uint8_t* data, uint32_t offset) const override;
  // Returns the stored code read back, not the position.
  int32_t SetValue(uint8_t* data, uint32_t offset, int32_t value) const override;
  void SetExBankList(const ExBankList* list) { list_ = list; }

 private:
  const ExBankList* list_ = nullptr;
};

// Types 20 and 21: a 16-bit little-endian sample number. With a bound list and an expansion bank
// selected, the editor's value is the sample's position in that bank.
class CAcccessorU16ExBankSampleNum : public CAccessorUBF16L {
 public:
  using CAccessorUBF16L::CAccessorUBF16L;
  int32_t GetValue(const uint8_t* data, uint32_t offset) const override;
  // Returns the stored code read back. A position that names no sample of the selected bank
  // leaves the field unchanged.
  int32_t SetValue(uint8_t* data, uint32_t offset, int32_t value) const override;
  void SetExBankList(const ExBankList* list) { list_ = list; }
  void SetSelectedBank(int32_t bank) { selectedBank_ = bank; }

 protected:
  const CExBank* SelectedBank() const;

  int32_t selectedBank_ = 0;
  const ExBankList* list_ = nullptr;
};

// Type 19: as type 20, or, in drum-kit mode, a drum kit number (kits 58 and up stored from 154).
class CAcccessorU16SampleNumWithDKIT : public CAcccessorU16ExBankSampleNum {
 public:
  using CAcccessorU16ExBankSampleNum::CAcccessorU16ExBankSampleNum;
  int32_t GetValue(const uint8_t* data, uint32_t offset) const override;
  int32_t SetValue(uint8_t* data, uint32_t offset, int32_t value) const override;
  void SetDrumKitMode(bool drumKit) { drumKit_ = drumKit; }

 private:
  bool drumKit_ = false;
};
