/*
 * Packs a long and a short form into one string with a NUL after each, and takes them apart again.
 * The readers return views into the text they are given, so that text must outlive the result.
 */
#include "model/ValueText.h"

std::string MakeValueText(std::string_view longForm, std::string_view shortForm) {
  if (shortForm.empty()) shortForm = longForm;
  std::string text;
  text.reserve(longForm.size() + shortForm.size() + 2);
  text.append(longForm);
  text.push_back('\0');
  text.append(shortForm);
  text.push_back('\0');
  return text;
}

std::string MakeValueText(const char* longForm, const char* shortForm) {
  return MakeValueText(std::string_view(longForm ? longForm : ""),
                       std::string_view(shortForm ? shortForm : ""));
}

std::string_view ValueTextLong(std::string_view text) {
  const size_t end = text.find('\0');
  return end == std::string_view::npos ? text : text.substr(0, end);
}

std::string_view ValueTextShort(std::string_view text) {
  const size_t first = text.find('\0');
  if (first == std::string_view::npos) return text;
  std::string_view rest = text.substr(first + 1);
  const size_t second = rest.find('\0');
  rest = second == std::string_view::npos ? rest : rest.substr(0, second);
  // An empty short form, as in "ABC" followed by two NULs, falls back to the long form "ABC".
  return rest.empty() ? text.substr(0, first) : rest;
}
