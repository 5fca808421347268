// The program, combination and drums-program selectors over the model synchronised from the
// simulated instrument: the bank order, the category filters, the drums-only list, and a
// selector opened for a parameter its section does not hold.
#include <gtest/gtest.h>

#include <algorithm>

#include "controls/XEDropdownList.h"
#include "editor/ModeHelpers.h"
#include "model/GmSoundTable.h"
#include "model/NamingHelpers.h"
#include "model/Sound.h"
#include "pages/global_browsers/SoundBrowsers.h"
#include "tests/pages/SelectorFixture.h"

namespace {

using namespace selectortest;

constexpr int32_t kNoSuchParam = 0x7FFF0;
constexpr int kNoSection = 5;  // a section type the pages have no section for
constexpr int kOrder[] = {0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 6, 7, 8, 9};

class ProgramSelectors : public SelectorOnSimulator {
 protected:
  uint8_t StoredByte(int32_t value, int32_t offset) {
    Q52730::IBank* bank = Model().GetBankList(2)->GetBank(value / 128);
    Q52730::ISound* sound = bank ? bank->GetSound(value % 128) : nullptr;
    uint8_t b = 0;
    if (sound) sound->Read(&b, offset, 1);
    return b;
  }
  static int Rank(int32_t value) {
    return static_cast<int>(std::find(std::begin(kOrder), std::end(kOrder), value / 128) - std::begin(kOrder));
  }
};

TEST_F(ProgramSelectors, ASelectorForAMissingParameterStartsOnAllAndSelectsNothing) {
  auto* page = OpenSound<LoadProgramBrowser>(0, kNoSection, kNoSuchParam);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetOpeningValue(), -1);
  EXPECT_EQ(page->GetCategoryFilter(), -1);
  EXPECT_EQ(page->GetList()->GetSelectedItem(), nullptr);
  // Every stored program but the missing GM variations, in the bank order A-F, G, g(1)-g(9),
  // g(d), UA-UD.
  const std::vector<int32_t> values = Values(page->GetList());
  ASSERT_FALSE(values.empty());
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end(),
                             [](int32_t a, int32_t b) { return Rank(a) < Rank(b) || (Rank(a) == Rank(b) && a < b); }));
  EXPECT_EQ(values.front(), 0);
  EXPECT_EQ(values.back() / 128, 9);
  for (int32_t v : values) {
    const uint8_t ref[2] = {static_cast<uint8_t>(v / 128), static_cast<uint8_t>(v % 128)};
    EXPECT_FALSE(IsGmSoundRef(ref)) << v;
  }
  EXPECT_EQ(Items(page->GetList()).front().text.substr(0, 4), "A000");
}

TEST_F(ProgramSelectors, ACategoryListsItsProgramsAndUserAddsTheUserBanks) {
  auto* page = OpenSound<LoadProgramBrowser>(0, kNoSection, kNoSuchParam);
  ASSERT_NE(page, nullptr);
  for (int category : {9, 11, 0}) {
    SCOPED_TRACE(category);
    page->OnControlValueChanged(page->GetCategoryList(), category);
    Tick();  // the refill
    Tick();  // the sub-category row is rebuilt and the list filled once more
    EXPECT_EQ(page->GetSubCategoryFilter(), -1);
    const std::vector<int32_t> values = Values(page->GetList());
    for (int32_t v : values) {
      int32_t c = StoredByte(v, 1298) & 0x1F;
      if (c > 10) c = 11;
      const bool user = v / 128 >= 6 && v / 128 <= 9;
      EXPECT_TRUE(c == category || (category == 11 && user)) << v;
    }
    if (category == 11) {
      for (int32_t v = 6 * 128; v < 10 * 128; ++v)
        EXPECT_NE(std::find(values.begin(), values.end(), v), values.end()) << v;
    }
  }
}

TEST_F(ProgramSelectors, TheDrumsProgramListHoldsOnlyDrumProgramsAndTheNineGmKits) {
  auto* page = OpenSound<LoadDrumKitProgramBrowser>(10, 2, kNoSuchParam);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetRowsPerPage(), 25);
  const std::vector<Item> items = Items(page->GetList());
  ASSERT_FALSE(items.empty());
  for (size_t i = 0; i < items.size(); ++i) {
    const int32_t v = items[i].value;
    EXPECT_EQ(StoredByte(v, 1288) & 0x07, 2) << v;
    char count[8];
    std::snprintf(count, sizeof count, "%03zu ", i);
    EXPECT_EQ(items[i].text.substr(0, 4), count);
    if (v / 128 == 20) {
      const int n = v % 128;
      EXPECT_TRUE(n == 0 || n == 8 || n == 16 || n == 24 || n == 25 || n == 32 || n == 40 || n == 48 || n == 56) << n;
    }
  }
}

TEST_F(ProgramSelectors, TheDrumProgramSelectorStartsOnDrumSfxAndGreysIt) {
  auto* page = OpenSound<LoadProgramBrowser>(8, 2, kNoSuchParam);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetCategoryFilter(), 10);
  ASSERT_NE(page->GetCategoryList(), nullptr);
  EXPECT_EQ(page->GetCategoryList()->GetValue(), 10);
  EXPECT_FALSE(page->GetCategoryList()->IsEnabled());
  EXPECT_EQ(page->GetSubCategoryList(), nullptr);
  for (int32_t v : Values(page->GetList())) EXPECT_EQ(std::min(StoredByte(v, 1298) & 0x1F, 11), 10) << v;
}

}  // namespace

namespace {

using namespace selectortest;

constexpr int32_t kSnareRowKey = 0x504;  // the program's drum-track row 1

class DrumInstrumentSelector : public SelectorOnSimulator {};

TEST_F(DrumInstrumentSelector, ListsTheKitsKeysAndTheRowsGroupWhenFilteredAndCancelPutsTheFilterBack) {
  const int32_t openingFilter = root->GetParamValue(2, kSnareRowKey + 1);
  ASSERT_EQ(openingFilter, 0);
  auto* page = OpenSound<DrumInstSampleBrowser>(11, 2, kSnareRowKey);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetRow(), 1);
  ASSERT_NE(page->GetFilter(), nullptr);
  EXPECT_EQ(page->GetFilter()->GetId(), kSnareRowKey + 1);
  std::vector<Item> items = Items(page->GetList());
  ASSERT_EQ(items.size(), 128u);
  for (int32_t key : {0, 5, 127}) {
    const std::string sample = GetDrumKitKeySampleName(&Model(), key, nullptr, nullptr);
    char number[8];
    std::snprintf(number, sizeof number, "%03d", key);
    EXPECT_EQ(items[key].text, std::string(number) + " (" + GetNoteName(key) + ") " + sample);
    EXPECT_EQ(items[key].value, key);
  }

  sim.ClearTranscript();
  page->OnControlValueChanged(page->GetFilter(), 1);
  EXPECT_EQ(root->GetParamValue(2, kSnareRowKey + 1), 1);
  EXPECT_TRUE(synthtest::Eventually([&] { return !SysExSent().empty(); }));
  std::vector<int32_t> expected;
  for (int32_t key = 0; key < 128; ++key) {
    int32_t group = -1, on = 0;
    GetDrumKitKeySampleName(&Model(), key, &group, &on);
    if (group == page->GetGroup() && on) expected.push_back(key);
  }
  EXPECT_EQ(Values(page->GetList()), expected);
  page->OnControlClicked(page->GetCancelSwitch(), 1, 1, 0);
  EXPECT_EQ(root->GetParamValue(2, kSnareRowKey + 1), openingFilter);
  Tick();
  EXPECT_EQ(root->GetModalLayer(), nullptr);

  // OK keeps the new filter.
  page = OpenSound<DrumInstSampleBrowser>(11, 2, kSnareRowKey);
  ASSERT_NE(page, nullptr);
  page->OnControlValueChanged(page->GetFilter(), 1);
  page->OnControlClicked(page->GetOkSwitch(), 1, 1, 0);
  Tick();
  EXPECT_EQ(root->GetParamValue(2, kSnareRowKey + 1), 1);
}

}  // namespace
