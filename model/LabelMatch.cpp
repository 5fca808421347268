/*
 * Compares labels with text, exactly or ignoring ASCII case, and grades how well they match.
 */
#include "model/LabelMatch.h"

#include <algorithm>

namespace {
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Needs n to be no larger than either length, as the indexing is unchecked.
bool SameIgnoringCase(std::string_view a, std::string_view b, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}
}  // namespace

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && SameIgnoringCase(a, b, a.size());
}

bool PrefixEqualIgnoringCase(std::string_view a, std::string_view b) {
  return SameIgnoringCase(a, b, std::min(a.size(), b.size()));
}

int ScoreLabel(std::string_view label, std::string_view text) {
  if (label == text) return 5;
  if (EqualIgnoringCase(label, text)) return 4;
  const size_t n = std::min(label.size(), text.size());
  // Either string may be the shorter: "Piano" and "Pia" score 3, and an empty one matches any
  // text.
  if (label.substr(0, n) == text.substr(0, n)) return 3;
  if (SameIgnoringCase(label, text, n)) return 2;
  return 0;
}
