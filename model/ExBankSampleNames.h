#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "model/ExBank.h"
#include "model/StringConverterEnumLists.h"

// The expansion banks that the synthesizer reports, one list per kind of sample. Created empty with
// the model, filled when the synthesizer reports its banks, destroyed with the model.
class CExBankSampleNameLists {
 public:
  enum Kind : int32_t { kMultisamples = 0, kDrumSamples = 1 };

  ExBankList& List(Kind kind) { return kind == kDrumSamples ? drums_ : multis_; }
  const ExBankList& List(Kind kind) const { return kind == kDrumSamples ? drums_ : multis_; }
  // AddExBank on the kind's list.
  bool AddBank(Kind kind, int32_t id, const char* shortName, const char* longName,
               int32_t sampleCount);
  // The sample-name converter of a bank (every bank has its own); null for no bank.
  static const CStringConverterEnumExBankSampleName* SampleConverter(const CExBank* bank) {
    return bank ? &bank->SampleNames() : nullptr;
  }

 private:
  ExBankList multis_;
  ExBankList drums_;
};

// False when a bank with this id is in the list; else appends it (short name at most 4
// characters, long name at most 32).
bool AddExBank(ExBankList& list, int32_t id, const char* shortName, const char* longName,
               int32_t sampleCount);
// CExBank::AddSample of a C text.
bool AddExBankSample(CExBank& bank, int16_t number, int32_t value, bool flag, const char* name);
// The first bank with that id, or null.
CExBank* FindExBankInRange(const ExBankList& list, int32_t id);
// The id of the bank at index, 0 out of range.
int32_t GetExBankId(const ExBankList& list, int32_t index);
// The index of the bank with that id, -1 when none.
int32_t GetExBankIndex(const ExBankList& list, int32_t id);
// The bank at index (looked up again by its id), null out of range.
CExBank* FindExBank(const ExBankList& list, int32_t index);
// The bank's names, "---" out of range or for an empty list.
std::string GetExBankLongName(const ExBankList& list, int32_t index);
std::string GetExBankShortName(const ExBankList& list, int32_t index);
