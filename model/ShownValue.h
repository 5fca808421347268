#pragma once
#include <cstdint>

#include "model/ParamRow.h"
#include "model/Section.h"

// The value a page names for parameter id of section, whose description is row (GetParamInfo)
// and whose value is value (GetValue): where the stored value lies outside the row's current
// range, the stored value (what the synthesizer holds; the control may stand at the nearest end
// of the range, and nothing is written until the user edits it); else value.
inline int32_t ShownValue(Q52730::ISection& section, int32_t id, const CParamRow& row, int32_t value) {
  if (row.kind == kParamPlaceholder || row.kind == kParamString) return value;
  // A clamped value stands at an end of the range.
  if (value != row.minimum && value != row.maximum) return value;
  const int32_t stored = section.GetUnclampedValue(id);
  return stored < row.minimum || stored > row.maximum ? stored : value;
}
inline int32_t ShownValue(Q52730::ISection& section, int32_t id, const CParamRow& row) {
  return ShownValue(section, id, row, section.GetValue(id));
}
