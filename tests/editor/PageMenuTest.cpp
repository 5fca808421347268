// The page-menu command table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "editor/PageMenuCommands.h"

namespace {

// Walks the page-menu table from end to end and holds it against the two lookups, by id and by
// position, then pins its exact set of ids and a few labels.
TEST(PageMenuCommands, TheTableHoldsEveryCommandOnceWithItsLabel) {
  const CPageMenuCommand* table = GetPageMenuCommands();
  std::set<int32_t> ids;
  for (int i = 0; i < kPageMenuCommandCount; ++i) {
    const CPageMenuCommand& c = table[i];
    SCOPED_TRACE(c.label);
    EXPECT_TRUE(ids.insert(c.id).second) << "duplicate id " << c.id;
    // Addresses are compared, not contents, so both lookups must return the table's own entry.
    EXPECT_EQ(FindPageMenuCommand(c.id), &c);
    EXPECT_EQ(GetPageMenuCommand(i), &c);
    const std::string label = c.label;
    const bool plain = label == "Separator" || label == "All Sound Off";
    // The size check keeps size() - 3 from wrapping below zero on a short label.
    EXPECT_EQ(label.size() > 3 && label.compare(label.size() - 3, 3, "...") == 0, !plain);
  }
  std::set<int32_t> expected{-1};
  for (int32_t id = 1000; id <= 1080; ++id)
    if (id != 1076 && id != 1077) expected.insert(id);
  EXPECT_EQ(ids, expected);

  EXPECT_EQ(table[0].id, -1);
  EXPECT_STREQ(table[0].label, "Separator");
  EXPECT_STREQ(FindPageMenuCommand(1037)->label, "Drum Kit IFX Patch...");
  EXPECT_STREQ(FindPageMenuCommand(1020)->label, "Copy From Combination...");
  EXPECT_STREQ(FindPageMenuCommand(1073)->label, "All Sound Off");
  EXPECT_STREQ(table[kPageMenuCommandCount - 1].label, "Delete Song...");
  EXPECT_EQ(FindPageMenuCommand(1076), nullptr);
  EXPECT_EQ(FindPageMenuCommand(1077), nullptr);
  // The separator and 79 numbered commands make 80 entries, so 80 is the first index past the end.
  EXPECT_EQ(GetPageMenuCommand(80), nullptr);
  EXPECT_EQ(GetPageMenuCommand(-1), nullptr);
}

}  // namespace
