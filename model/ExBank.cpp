#include "model/ExBank.h"

bool CExBank::AddSample(int16_t number, int32_t value, bool flag, std::string name) {
  if (FindSample(number)) return false;
  samples_.push_back({number, value, flag, std::move(name)});
  return true;
}

const CExBankSample* CExBank::FindSample(int16_t number) const {
  for (const CExBankSample& sample : samples_)
    if (sample.number == number) return &sample;
  return nullptr;
}
