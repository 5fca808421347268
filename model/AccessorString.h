#pragma once
#include <cstddef>

#include "model/Accessor.h"

// Types 1 and 35: N printable characters (0x20 to 0x7F), blank-padded. Values are dual texts.
template <size_t N>
class CAccessorStr : public IAccessorS {
 public:
  std::string GetString(const uint8_t* data, uint32_t offset) const override;
  std::string SetString(uint8_t* data, uint32_t offset, const char* text) const override;
};

// Type 36: up to N bytes of any value, NUL-padded; trailing NULs and blanks are not part of the
// text. Values are plain texts; an empty text is never written.
template <size_t N>
class CAccessorStrVZ : public IAccessorS {
 public:
  std::string GetString(const uint8_t* data, uint32_t offset) const override;
  std::string SetString(uint8_t* data, uint32_t offset, const char* text) const override;
};

// Type 37: up to N bytes, blank-padded; a NUL ends the text. Values are dual texts; an empty
// text is never written.
template <size_t N>
class CAccessorStrV : public IAccessorS {
 public:
  std::string GetString(const uint8_t* data, uint32_t offset) const override;
  std::string SetString(uint8_t* data, uint32_t offset, const char* text) const override;
};

extern template class CAccessorStr<16>;
extern template class CAccessorStr<24>;
extern template class CAccessorStrVZ<32>;
extern template class CAccessorStrV<256>;
