#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// How well typed text names a label: 5 equal, 4 equal ignoring case, 3 equal over the shorter of
// the two lengths (either may be a prefix of the other), 2 the same ignoring case, else 0.
// Case is ASCII case.
int ScoreLabel(std::string_view label, std::string_view text);

// True when a and b are equal ignoring ASCII case over the shorter of their lengths.
bool PrefixEqualIgnoringCase(std::string_view a, std::string_view b);
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// The index of the first of count labels with the best score against text; 0 when none scores
// above 0. labelAt(i) gives label i as a string_view. Enumeration converters of every kind share
// this choice.
template <typename LabelAt>
int32_t BestLabelMatch(size_t count, std::string_view text, LabelAt labelAt) {
  int best = 0;
  int32_t index = 0;
  for (size_t i = 0; i < count && best < 5; ++i) {
    const int score = ScoreLabel(labelAt(i), text);
    if (score > best) {
      best = score;
      index = static_cast<int32_t>(i);
    }
  }
  return index;
}
