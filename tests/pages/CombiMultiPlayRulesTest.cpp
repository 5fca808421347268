// The combination and multi play pages' rules, table by table: the ids they edit, where a click
// on a box leads, the program clamp and the category word of the timbres' icons.
#include <gtest/gtest.h>

#include <optional>

#include "editor/GraphBinders.h"
#include "pages/program_combination/CombiMultiPlayRules.h"

namespace {

using combiplay::kCombination;
using combiplay::kMulti;
using combiplay::Target;

TEST(CombiMultiPlayRules, EachItemNamesItsParameterOfTimbreOrEffectN) {
  const struct {
    int item, n;
    int32_t combination, multi;
  } cases[] = {
      {0, 0, 0x0900, 0x0800},  {1, 0, 0x0901, 0x0801},  {2, 0, 0x0902, 0x0802},  {0, 7, 0x1000, 0x0F00},
      {2, 15, 0x1802, 0x1702}, {3, 0, 0x1900, 0x1800},  {3, 4, 0x1904, 0x1804},  {4, 1, 0x1F01, 0x1E01},
      {5, 2, 0x1907, 0x1807},  {6, 1, 0x1F03, 0x1E03},  {0, 16, -1, -1},         {0, -1, -1, -1},
      {3, 5, -1, -1},          {4, 2, -1, -1},          {7, 0, -1, -1},          {-1, 0, -1, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(combiplay::ParamId(kCombination, c.item, c.n), c.combination) << c.item << " " << c.n;
    EXPECT_EQ(combiplay::ParamId(kMulti, c.item, c.n), c.multi) << c.item << " " << c.n;
  }
}

TEST(CombiMultiPlayRules, AClickOnABoxOpensItsEditPageAndSubTab) {
  const struct {
    int box, dy;
    Target target;
  } cases[] = {
      {0, 5, {3, 0}},  {1, 30, {3, 1}}, {2, 0, {6, 2}},   {2, 16, {6, 2}},  {2, 17, {6, 3}},   {2, 82, {6, 6}},
      {2, 83, {6, 1}}, {2, 84, {6, 1}}, {2, 86, {6, 1}},  {2, 87, {7, 0}},  {2, 90, {7, 0}},   {2, 103, {7, 1}},
      {2, 116, {7, 1}}, {2, 117, {}},   {2, -1, {}},      {-1, 5, {}},      {3, 5, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(combiplay::BoxTarget(c.box, c.dy), c.target) << c.box << " " << c.dy;
}

// Only a timbre's or track's program is held to 0-127; effect types and arpeggio patterns,
// also at the first id of their blocks, keep values of 128 and more whatever the id + 3 holds.
TEST(CombiMultiPlayRules, TheClampActsOnTimbrePrograms) {
  const struct {
    const combiplay::Variant* variant;
    int32_t id, value, status, stepSeq;
    std::optional<int32_t> written;
  } cases[] = {
      // Timbre and track 1, 4, 15: programs of 128 and more with the Status of the variant.
      {&kCombination, 0x0900, 128, 3, 1, 127},   {&kCombination, 0x0C00, 130, 3, 1, 127},
      {&kCombination, 0x1700, 1535, 3, 0, 127},  {&kMulti, 0x0800, 128, 4, 1, 127},
      {&kMulti, 0x0B00, 130, 4, 1, 127},         {&kMulti, 0x1600, 200, 4, 0, 127},
      // 127 and below, another Status, another id of the block.
      {&kCombination, 0x0C00, 127, 3, 1, std::nullopt}, {&kCombination, 0x0C00, 0, 3, 1, std::nullopt},
      {&kCombination, 0x0C00, 130, 1, 1, std::nullopt}, {&kCombination, 0x0C00, 130, 4, 1, std::nullopt},
      {&kMulti, 0x0B00, 130, 3, 1, std::nullopt},       {&kCombination, 0x0C01, 130, 3, 1, std::nullopt},
      {&kCombination, 0x0C03, 130, 3, 1, std::nullopt},
      // The last timbre while the step sequencer plays it.
      {&kCombination, 0x1800, 130, 3, 0, std::nullopt}, {&kCombination, 0x1800, 130, 3, 1, 127},
      {&kMulti, 0x1700, 130, 4, 0, std::nullopt},       {&kMulti, 0x1700, 130, 4, 1, 127},
      // Blocks beside the timbres: insert effect 1's double-size type with IFX4's type 3, the
      // arpeggiators' user patterns with a Gate of 3 or 4, the step sequencer, master effects.
      {&kCombination, 0x1900, 130, 3, 1, std::nullopt}, {&kCombination, 0x1900, 134, 3, 0, std::nullopt},
      {&kCombination, 0x0300, 1284, 3, 1, std::nullopt}, {&kCombination, 0x0400, 128, 3, 1, std::nullopt},
      {&kCombination, 0x0800, 200, 3, 1, std::nullopt}, {&kCombination, 0x1F00, 130, 3, 1, std::nullopt},
      {&kMulti, 0x1800, 130, 4, 1, std::nullopt},       {&kMulti, 0x0200, 1284, 4, 1, std::nullopt},
      {&kMulti, 0x0300, 500, 4, 1, std::nullopt},       {&kMulti, 0x0700, 130, 4, 1, std::nullopt},
      {&kMulti, 0x1E00, 130, 4, 1, std::nullopt},       {&kCombination, -256, 130, 3, 1, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(combiplay::ClampProgram(*c.variant, c.id, c.value, c.status, c.stepSeq), c.written)
        << (c.variant == &kMulti ? "multi " : "combination ") << std::hex << c.id << std::dec << " = " << c.value;
}

// The icon's category word: the twelve categories, every stored value above 10 as the user
// category, and a sound without a category on the icon's "off" frame.
TEST(CombiMultiPlayRules, TheCategoryWordIsFolded) {
  const struct {
    int32_t stored, word;
  } cases[] = {{0, 0}, {5, 5}, {10, 10}, {11, 11}, {12, 11}, {19, 11}, {31, 11}, {-1, 13}, {-5, 13}};
  for (const auto& c : cases) EXPECT_EQ(CCatImageBinder::FoldCategory(c.stored), c.word) << c.stored;
  // No program, an index past every bank, no model: no category, never a reading of an
  // undefined bank.
  for (int32_t index : {-1, -128, 22 * 128, 100000})
    EXPECT_EQ(CCatImageBinder::CategoryOfProgram(nullptr, index), CCatImageBinder::kNoCategory) << index;
  EXPECT_EQ(CCatImageBinder::CategoryOfProgram(nullptr, 5), CCatImageBinder::kNoCategory);
}

}  // namespace
