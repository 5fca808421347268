#pragma once
#include "model/StringConverter.h"

// The converter of string rows: numbers in decimal both ways.
class CStringConverterStr : public IStringConverter {
 public:
  std::string ValueToText(int32_t value) const override;
  int32_t TextToValue(const char* text) const override;
  CValueRange GetRange() const override { return {0, 0}; }
};

// strtol (text, base 0) held to the int32 range; null reads as 0.
int32_t ReadIntText(const char* text);
