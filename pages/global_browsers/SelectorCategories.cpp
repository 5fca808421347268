/*
 * Holds the tables behind the selector filters and the two lookups that read them. Categories
 * store counts alone; CategoryValueRange adds up the counts before a category to find where its
 * values start, so changing one count moves all later categories. The allowed effect types are
 * written as ranges per group of parameters, and BuildRows expands them into one mask row per
 * section and parameter, which FindEffectParamRow searches.
 */
#include "pages/global_browsers/SelectorCategories.h"

#include <array>
#include <vector>

namespace {

const char* const kDrumSampleNames[] = {"BD Normal", "BD Dance",   "SD Normal",   "SD Dance",   "Stick/Clap",
                                        "Tom",       "HH Normal",  "HH Dance",    "Cymbals",    "Orchestral",
                                        "Perc.Normal", "Perc.Dance", "Voice",     "DJ/Hit",     "SE"};
constexpr int16_t kDrumMono[] = {46, 117, 79, 115, 48, 55, 48, 52, 59, 8, 138, 27, 41, 90, 91};
constexpr int16_t kDrumStereo[] = {7, 0, 14, 0, 2, 6, 6, 0, 14, 0, 0, 0, 0, 0, 0};

const char* const kMultisampleNames[] = {"Keyboard", "Organ",      "Mallet/Bell", "Woodwind", "Brass",  "Choir",
                                         "String",   "Guitar",     "Bass",        "Ethnic Plucked", "Synth Wave",
                                         "Single Wave", "HRVS",    "SE 1",        "SE 2",     "Drum Wave"};
constexpr int16_t kMultiMono[] = {70, 40, 24, 25, 17, 14, 18, 21, 15, 15, 52, 39, 31, 41, 37, 37};
constexpr int16_t kMultiStereo[] = {5, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// The types each effect may take, as closed ranges.
struct TypeRange {
  int first, last;
};
struct EffectGroup {
  int32_t ids[3][5];  // per section (program, combination, multi): the parameters of the group
  int idCount;
  std::vector<TypeRange> allowed;
};

// In the order of the first index of EffectGroup::ids; the two must change together.
constexpr int32_t kSections[3] = {2, 0, 4};

std::vector<EffectParamRow> BuildRows() {
  const EffectGroup groups[] = {
      {{{0xA00}, {0x1900}, {0x1800}}, 1, {{0, 63}, {121, 131}}},
      {{{0xA01, 0xA02, 0xA03}, {0x1901, 0x1902, 0x1903}, {0x1801, 0x1802, 0x1803}}, 3, {{0, 61}, {121, 130}}},
      {{{0xA04}, {0x1904}, {0x1804}}, 1, {{0, 61}}},
      {{{0x1000}, {0x1F00}, {0x1E00}}, 1, {{0, 87}, {121, 134}}},
      {{{0x1001}, {0x1F01}, {0x1E01}}, 1, {{0, 120}}},
  };
  std::vector<EffectParamRow> rows;
  for (int s = 0; s < 3; ++s)
    for (const EffectGroup& group : groups)
      for (int i = 0; i < group.idCount; ++i) {
        // The mask starts as zeros, so a type outside the ranges stays forbidden. Range ends index
        // the mask and must stay below kEffectTypeCount: 134 is the highest possible.
        EffectParamRow row{kSections[s], group.ids[s][i], {}};
        for (const TypeRange& range : group.allowed)
          for (int t = range.first; t <= range.last; ++t) row.mask[t] = 1;
        rows.push_back(row);
      }
  return rows;
}

}  // namespace

// The count must match the length of the names and of both count arrays, since lookups index them
// up to it.
const SelectorCategoryTable kDrumSampleCategories{kDrumSampleNames, 15, {kDrumMono, kDrumStereo}};
const SelectorCategoryTable kMultisampleCategories{kMultisampleNames, 16, {kMultiMono, kMultiStereo}};

bool CategoryValueRange(const SelectorCategoryTable& table, int bank, int category, int32_t* first, int32_t* count) {
  if (bank < 0 || bank > 1 || category < 0 || category >= table.count) return false;
  int32_t start = 0;
  // Multisample bank 0, category 2: 70 + 40 = 110, with 24 values, so 110 to 133. An empty
  // category still succeeds, with a count of 0.
  for (int c = 0; c < category; ++c) start += table.perBank[bank][c];
  *first = start;
  *count = table.perBank[bank][category];
  return true;
}

const char* const kEffectCategoryNames[kEffectCategoryCount] = {
    "Dynamics", "EQ/Filter", "Overdrive/Amp/Mic", "Phaser/Modulation", "Mono - Mono (Dyn/EQ/Phs)", "Organ FX",
    "Chorus/Flanger/Pitch Mod", "Mono - Mono (Cho/Flng)", "Delay", "Reverb/ER", "Mono - Mono (Delay)",
    "Double Size"};
// The counts add up to 135, kEffectTypeCount; the last category starts at 121, where the second
// ranges in BuildRows start too.
const int16_t kEffectCategoryTypes[kEffectCategoryCount] = {7, 13, 9, 14, 19, 2, 18, 6, 17, 9, 7, 14};

const EffectParamRow* FindEffectParamRow(int32_t section, int32_t paramId) {
  // Built at the first call and unchanged afterwards, so returned pointers stay valid until
  // program exit.
  static const std::vector<EffectParamRow> rows = BuildRows();
  for (const EffectParamRow& row : rows)
    if (row.section == section && row.paramId == paramId) return &row;
  return nullptr;
}
