/*
 * Keeps one expansion bank's samples, unique by number and in the order they were added, and ties
 * the bank to its own name converter.
 */
#include "model/ExBank.h"

#include <algorithm>

#include "model/StringConverterEnumLists.h"

CExBank::CExBank(int32_t id, std::string shortName, std::string longName, int32_t sampleCount)
    : id_(id), shortName_(std::move(shortName)), longName_(std::move(longName)),
      announcedCount_(sampleCount),
      sampleNames_(std::make_unique<CStringConverterEnumExBankSampleName>()) {
  sampleNames_->SetBank(this);
}

// Defined here, where the converter's type is complete, as unique_ptr needs it to delete the
// converter.
CExBank::~CExBank() = default;

bool CExBank::AddSample(int16_t number, int32_t value, bool flag, std::string_view name) {
  if (FindSample(number)) return false;
  // Cut at the first NUL or after 24 characters; "Kick" is then stored with 20 spaces behind it.
  std::string stored(name.substr(0, std::min(name.find('\0'), size_t{24})));
  stored.resize(24, ' ');
  samples_.push_back({number, value, flag, std::move(stored)});
  return true;
}

const CExBankSample* CExBank::FindSample(int16_t number) const {
  for (const CExBankSample& sample : samples_)
    if (sample.number == number) return &sample;
  return nullptr;
}
