/*
 * Converts whole numbers to decimal text and back; since reading uses base 0, "0x10" gives 16
 * although values are shown in decimal, and text without a number gives 0.
 */
#include "model/StringConverterStr.h"

#include <climits>
#include <cstdlib>
#include <string>

#include "model/NumberText.h"
#include "model/ValueText.h"

int32_t ReadIntText(const char* text) {
  if (!text) return 0;
  const long long value = numtext::ParseLongLong(text, nullptr, 0);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

std::string CStringConverterStr::ValueToText(int32_t value) const {
  return MakeValueText(std::to_string(value));
}

int32_t CStringConverterStr::TextToValue(const char* text) const { return ReadIntText(text); }
