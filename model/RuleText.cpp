/*
 * Cuts rule texts into variants, lines and labels, and reads the numbers in them. The pieces are
 * views, so the caller's text must outlive them; only number parsing makes a copy.
 */
#include "model/RuleText.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "model/NumberText.h"

std::vector<std::string_view> SplitText(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  // "A\n" ends here with start at the size, so it gives just "A"; "\nA" gives an empty piece, then
  // "A".
  while (start < text.size()) {
    const size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

std::string_view SelectRuleForVariant(std::string_view text, uint32_t variant) {
  if (text.find(kRuleVariantSeparator) == std::string_view::npos) return text;
  const std::vector<std::string_view> pieces = SplitText(text, kRuleVariantSeparator);
  // Pieces alternate between number and rule: "1\fA\f2\fB" gives "B" for variant 2. A last number
  // without a rule is never compared.
  for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
    size_t used = 0;
    const uint32_t number = ParseRuleUnsigned(pieces[i], &used);
    if (number == variant) return pieces[i + 1];
  }
  return {};
}

std::vector<std::string_view> RuleAlternatives(std::string_view text) {
  if (text.find(kRuleVariantSeparator) == std::string_view::npos) return {text};
  const std::vector<std::string_view> pieces = SplitText(text, kRuleVariantSeparator);
  std::vector<std::string_view> rules;
  // Rules stand at the odd positions.
  for (size_t i = 1; i < pieces.size(); i += 2) rules.push_back(pieces[i]);
  return rules;
}

CLabel SplitLabel(std::string_view label) {
  const size_t bar = label.find(kRuleLabelSeparator);
  if (bar == std::string_view::npos) return {label, {}};
  std::string_view rest = label.substr(bar + 1);
  const size_t bar2 = rest.find(kRuleLabelSeparator);
  // Text after a second bar is cut off: "Volume|Vol|V" gives "Volume" and "Vol".
  if (bar2 != std::string_view::npos) rest = rest.substr(0, bar2);
  return {label.substr(0, bar), rest};
}

namespace {
template <typename Parse>
auto ParsePiece(std::string_view text, size_t* used, Parse parse) {
  // The copy supplies the terminating NUL that a view lacks. end points into it, so the count must
  // be taken before returning.
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  auto value = parse(copy.c_str(), &end);
  if (used) *used = static_cast<size_t>(end - copy.c_str());
  return value;
}
}  // namespace

int32_t ParseRuleInt(std::string_view text, size_t* used) {
  const long long value =
      ParsePiece(text, used, [](const char* s, char** end) { return numtext::ParseLongLong(s, end, 0); });
  // Parsing in 64 bits first lets "3000000000" be held at 2147483647 instead of wrapping to a
  // negative number.
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

uint32_t ParseRuleUnsigned(std::string_view text, size_t* used) {
  const unsigned long long value =
      ParsePiece(text, used, [](const char* s, char** end) { return numtext::ParseULongLong(s, end, 0); });
  // In the same way "5000000000" is held at 4294967295.
  return value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value);
}
