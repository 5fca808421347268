/*
 * Adds banks and samples to the expansion lists and looks banks up by id or by list position.
 * Adding a bank searches for its id first, so an id is listed once, and the name getters go
 * through FindExBank, which gives them one fallback text. Null list entries are skipped or treated
 * as out of range.
 */
#include "model/ExBankSampleNames.h"

#include <cstdio>

namespace {

std::string Format(const char* format, const char* text) {
  char buffer[64];
  // The precision in the caller's format limits the text to 4 or 32 characters, so it fits the
  // buffer; null becomes an empty text.
  std::snprintf(buffer, sizeof buffer, format, text ? text : "");
  return buffer;
}

}  // namespace

bool AddExBank(ExBankList& list, int32_t id, const char* shortName, const char* longName,
               int32_t sampleCount) {
  if (FindExBankInRange(list, id)) return false;
  list.push_back(std::make_unique<CExBank>(id, Format("%-.4s", shortName),
                                           Format("%-.32s", longName), sampleCount));
  return true;
}

bool AddExBankSample(CExBank& bank, int16_t number, int32_t value, bool flag, const char* name) {
  // A string_view must not be made from a null pointer, so null is passed as an empty name.
  return bank.AddSample(number, value, flag, name ? name : "");
}

CExBank* FindExBankInRange(const ExBankList& list, int32_t id) {
  for (const auto& bank : list)
    if (bank && bank->Id() == id) return bank.get();
  return nullptr;
}

int32_t GetExBankId(const ExBankList& list, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size() || !list[static_cast<size_t>(index)])
    return 0;
  return list[static_cast<size_t>(index)]->Id();
}

int32_t GetExBankIndex(const ExBankList& list, int32_t id) {
  // Null entries still count as positions, so the result is an index that GetExBankId and
  // FindExBank accept.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] && list[i]->Id() == id) return static_cast<int32_t>(i);
  return -1;
}

CExBank* FindExBank(const ExBankList& list, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size() || !list[static_cast<size_t>(index)])
    return nullptr;
  return FindExBankInRange(list, list[static_cast<size_t>(index)]->Id());
}

std::string GetExBankLongName(const ExBankList& list, int32_t index) {
  const CExBank* bank = FindExBank(list, index);
  return bank ? bank->LongName() : "---";
}

std::string GetExBankShortName(const ExBankList& list, int32_t index) {
  const CExBank* bank = FindExBank(list, index);
  return bank ? bank->ShortName() : "---";
}

bool CExBankSampleNameLists::AddBank(Kind kind, int32_t id, const char* shortName,
                                     const char* longName, int32_t sampleCount) {
  return AddExBank(List(kind), id, shortName, longName, sampleCount);
}
