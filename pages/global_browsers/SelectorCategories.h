#pragma once
// The category filters of the sample and effect selectors: the names, how many values of each
// sample bank every category holds (a bank's values run category after category), and which
// effect types each insert and master effect may take.
#include <cstdint>

struct SelectorCategoryTable {
  const char* const* names;
  int count;
  const int16_t* perBank[2];  // counts of bank 0 (Mono) and bank 1 (Stereo), in category order
};

extern const SelectorCategoryTable kDrumSampleCategories;  // 15 categories
extern const SelectorCategoryTable kMultisampleCategories;  // 16 categories

// The values [first, first + count) of category in bank 0 or 1; false for another bank or a
// category outside the table.
bool CategoryValueRange(const SelectorCategoryTable& table, int bank, int category, int32_t* first, int32_t* count);

constexpr int kEffectCategoryCount = 12;
constexpr int kEffectTypeCount = 135;
extern const char* const kEffectCategoryNames[kEffectCategoryCount];
// The first type of each category and the number of types it holds, in type order.
extern const int16_t kEffectCategoryTypes[kEffectCategoryCount];

struct EffectParamRow {
  int32_t section;
  int32_t paramId;
  uint8_t mask[kEffectTypeCount];  // 1: the type may be chosen
};
// The row of an insert or master effect's type parameter, or null.
const EffectParamRow* FindEffectParamRow(int32_t section, int32_t paramId);
