/*
 * Reads and writes text fields of N bytes in a record, in three styles that differ in padding and
 * in where a text ends. SetString cuts a longer text to N bytes and returns what it kept, even
 * when data is null and nothing is written. A text that fills the field has no terminator, so the
 * readers go by N.
 */
#include "model/AccessorString.h"

#include <algorithm>
#include <cstring>

#include "model/ValueText.h"

namespace {
const uint8_t* At(const uint8_t* data, uint32_t offset) { return data + offset; }
}  // namespace

template <size_t N>
std::string CAccessorStr<N>::GetString(const uint8_t* data, uint32_t offset) const {
  std::string text;
  if (data) {
    const uint8_t* field = At(data, offset);
    // Stops at the first byte outside 0x20 to 0x7F: with N = 16, "Pad", a NUL and "x" read as
    // "Pad" and 13 blanks.
    for (size_t i = 0; i < N && field[i] >= 0x20 && field[i] < 0x80; ++i)
      text.push_back(static_cast<char>(field[i]));
  }
  text.resize(N, ' ');
  return MakeValueText(text);
}

template <size_t N>
std::string CAccessorStr<N>::SetString(uint8_t* data, uint32_t offset, const char* text) const {
  // A null or empty text blanks the whole field here, while the two classes below leave the field
  // untouched.
  if (!text) text = "";
  const size_t length = std::min(std::strlen(text), N);
  std::string stored(text, length);
  stored.resize(N, ' ');
  if (data) std::memcpy(data + offset, stored.data(), N);
  return MakeValueText(stored);
}

template <size_t N>
std::string CAccessorStrVZ<N>::GetString(const uint8_t* data, uint32_t offset) const {
  if (!data) return {};
  const uint8_t* field = At(data, offset);
  size_t end = N;
  while (end > 0 && (field[end - 1] == 0x00 || field[end - 1] == 0x20)) --end;
  // Built with an explicit length, so a NUL inside the text is kept.
  return std::string(reinterpret_cast<const char*>(field), end);
}

template <size_t N>
std::string CAccessorStrVZ<N>::SetString(uint8_t* data, uint32_t offset, const char* text) const {
  if (!text || !*text) return {};
  const size_t length = std::min(std::strlen(text), N);
  if (data) {
    std::memcpy(data + offset, text, length);
    std::memset(data + offset + length, 0, N - length);
  }
  return std::string(text, length);
}

template <size_t N>
std::string CAccessorStrV<N>::GetString(const uint8_t* data, uint32_t offset) const {
  if (!data) return MakeValueText("", "");
  const char* field = reinterpret_cast<const char*>(At(data, offset));
  size_t end = N;
  while (end > 0 && field[end - 1] == ' ') --end;
  const std::string_view text(field, end);
  // The trailing blanks are gone before the cut at the first NUL: "AB", a NUL and 253 blanks give
  // "AB". Without a NUL, min turns npos into the full length.
  return MakeValueText(text.substr(0, std::min(text.find('\0'), text.size())));
}

template <size_t N>
std::string CAccessorStrV<N>::SetString(uint8_t* data, uint32_t offset, const char* text) const {
  if (!text || !*text) return MakeValueText("", "");
  const size_t length = std::min(std::strlen(text), N);
  if (data) {
    std::memcpy(data + offset, text, length);
    std::memset(data + offset + length, ' ', N - length);
  }
  return MakeValueText(std::string_view(text, length));
}

// The member bodies exist only in this unit, so another N needs a line here and one in the header.
template class CAccessorStr<16>;
template class CAccessorStr<24>;
template class CAccessorStrVZ<32>;
template class CAccessorStrV<256>;
