// The category browser's list rules as tables: bank order, category bytes, the filters, the
// number texts and the scroll range.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/Sound.h"
#include "pages/global_browsers/BlueBrowserList.h"

namespace {

using namespace bluebrowser;

TEST(CategoryBrowserRules, BanksRunInListOrderWithTheirIds) {
  // Programs: A-F, G, g(1)-g(9), g(d), then the user banks.
  const int programIndexes[] = {0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 6, 7, 8, 9};
  for (int i = 0; i < 21; ++i) {
    SCOPED_TRACE(i);
    const BankSlot slot = BankAt(2, i);
    EXPECT_EQ(slot.index, programIndexes[i]);
    EXPECT_EQ(slot.id, slot.index < 10 ? slot.index : slot.index + 1);
  }
  EXPECT_EQ(BankAt(2, 21).index, -1);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(BankAt(0, i).id, i);
  EXPECT_EQ(BankAt(0, 7).index, -1);
  EXPECT_EQ(BankAt(4, 100).index, 100);
  EXPECT_EQ(BankAt(2, -1).index, -1);
}

TEST(CategoryBrowserRules, TheCategoryByteFoldsEverythingAboveElevenIntoUser) {
  struct Case {
    int32_t mode;
    uint8_t byte;
    int category, sub;
  } cases[] = {
      {2, 0x03, 3, 0}, {2, 0x0B, 11, 0}, {2, 0x0F, 11, 0}, {2, 0x1F, 11, 0},
      {2, 0xE4, 4, 7}, {0, 0x45, 5, 2},  {4, 0x03, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.byte));
    std::vector<uint8_t> record(2140, 0);
    record[c.mode == 2 ? 1298 : 1268] = c.byte;
    CSoundImpl sound(record.data(), static_cast<int32_t>(record.size()));
    const SoundCategory got = CategoryOfSound(c.mode, &sound);
    EXPECT_EQ(got.category, c.category);
    EXPECT_EQ(got.subCategory, c.sub);
  }
  // A record too short for the byte has no category.
  std::vector<uint8_t> small(100, 0);
  CSoundImpl shortSound(small.data(), 100);
  EXPECT_EQ(CategoryOfSound(2, &shortSound).category, -1);
  EXPECT_EQ(CategoryOfSound(2, nullptr).category, -1);
}

TEST(CategoryBrowserRules, AFilterPassesItsCategoryAndUserTakesTheWholeUserBanks) {
  const BankSlot a{0, 0}, ua{6, 6}, g{10, 11}, combiUa{3, 3}, combiC{2, 2};
  struct Case {
    const char* what;
    Filters filters;
    int32_t mode;
    BankSlot slot;
    SoundCategory sound;
    bool passes;
  } cases[] = {
      {"all", {}, 2, a, {3, 1}, true},
      {"its category", {kAll, 3, kAll}, 2, a, {3, 1}, true},
      {"another category", {kAll, 4, kAll}, 2, a, {3, 1}, false},
      {"sub-category", {kAll, 3, 1}, 2, a, {3, 1}, true},
      {"other sub-category", {kAll, 3, 2}, 2, a, {3, 1}, false},
      {"bank", {0, 3, kAll}, 2, a, {3, 1}, true},
      {"other bank", {1, 3, kAll}, 2, a, {3, 1}, false},
      {"user in a user bank", {kAll, 11, kAll}, 2, ua, {3, 1}, true},
      {"user in a user bank, sub-category", {kAll, 11, 2}, 2, ua, {3, 1}, false},
      {"user in a user bank, other bank", {7, 11, kAll}, 2, ua, {3, 1}, false},
      {"user outside the user banks", {kAll, 11, kAll}, 2, g, {3, 1}, false},
      {"user category outside the user banks", {kAll, 11, kAll}, 2, g, {11, 1}, true},
      {"user in a combination user bank", {kAll, 11, kAll}, 0, combiUa, {2, 0}, true},
      {"user in a combination preset bank", {kAll, 11, kAll}, 0, combiC, {2, 0}, false},
      {"songs with a category", {kAll, 3, kAll}, 4, a, {-1, -1}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Passes(c.filters, c.mode, c.slot, c.sound), c.passes) << c.what;
}

TEST(CategoryBrowserRules, ItemsShowTheirNumberOrTheirPositionInTheCategory) {
  struct Case {
    int32_t mode;
    Filters filters;
    bool number;
  } cases[] = {
      {4, {kAll, 3, kAll}, true}, {2, {kAll, kAll, kAll}, true}, {2, {kAll, 11, kAll}, true},
      {2, {0, 3, kAll}, true},    {2, {kAll, 3, kAll}, false},   {0, {kAll, kAll, kAll}, true},
      {0, {kAll, 11, kAll}, true}, {0, {0, 3, kAll}, false},    {0, {kAll, 3, kAll}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShowsSoundNumber(c.mode, c.filters), c.number)
        << c.mode << " " << c.filters.bank << " " << c.filters.category;
}

TEST(CategoryBrowserRules, TheScrollRangeCountsWholeColumnsBeyondTheVisibleOnes) {
  struct Case {
    int items, rows, columns, maximum;
  } cases[] = {
      {0, 23, 3, 0}, {69, 23, 3, 0}, {70, 23, 3, 1}, {92, 23, 3, 1}, {93, 23, 3, 2},
      {2688, 23, 3, 114}, {10, 5, 1, 5}, {3, 5, 1, 0}, {5, 0, 3, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScrollMaximum(c.items, c.rows, c.columns), c.maximum) << c.items << " " << c.rows << "x" << c.columns;
}

TEST(CategoryBrowserRules, AnItemCarriesItsBankIndexAndNumber) {
  EXPECT_EQ(Pack({20, 127}), 20u << 8 | 127u);
  EXPECT_EQ(Unpack(20u << 8 | 127u), (Q52730::SoundRef{20, 127}));
  EXPECT_EQ(Pack(kNoSound), 0xFFFFFFFFu);
  EXPECT_EQ(Pack({0xFF, 3}), 0xFFFFFFFFu);
  EXPECT_EQ(Unpack(0xFFFFFFFFu), kNoSound);
}

}  // namespace
