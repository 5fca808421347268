#pragma once
#include <cstdint>
#include <string>

// The range of values a converter gives or takes.
struct CValueRange {
  int32_t minimum = 0;
  int32_t maximum = 0;
  bool operator==(const CValueRange&) const = default;
};

// Turns a parameter's value into a value text (MakeValueText) and typed text back into a value.
// The converters of display rules implement it, and so do the converters of lists that come from
// data (sample names, drum kits, banks), which sections attach to rows themselves. Converters are
// immutable once built and may be used from any thread.
class IStringConverter {
 public:
  virtual ~IStringConverter() = default;
  // A dual text: long form, NUL, short form, NUL.
  virtual std::string ValueToText(int32_t value) const = 0;
  // text may be null (read as empty).
  virtual int32_t TextToValue(const char* text) const = 0;
  virtual CValueRange GetRange() const = 0;
};
