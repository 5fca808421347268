// The combination and multi common pages' rules: scan zones kept in order, and typed numbers.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "pages/program_combination/CombiMultiCommonRules.h"

namespace {

TEST(CombiMultiCommonRules, AZoneTopNeverGoesBelowItsBottomNorABottomAboveItsTop) {
  // A keys 40..60, B keys 10..20, A velocities 30..90, B velocities 1..127 (top, bottom).
  const std::array<int32_t, 8> values = {60, 40, 20, 10, 90, 30, 127, 1};
  const struct {
    int index;
    int32_t value, written;
  } cases[] = {
      {0, 70, 70}, {0, 40, 40}, {0, 39, 40}, {0, 0, 40},   {1, 50, 50}, {1, 60, 60}, {1, 61, 60},
      {1, 127, 60}, {2, 5, 10}, {3, 25, 20}, {4, 29, 30},  {5, 91, 90}, {6, 0, 1},   {7, 127, 127},
      {7, 0, 0},    {-1, 7, 7}, {8, 7, 7},
  };
  for (const auto& c : cases) EXPECT_EQ(combicommon::OrderedZoneValue(c.index, c.value, values), c.written) << c.index << " " << c.value;
  const std::array<int32_t, 8> ids = {0x030B, 0x030C, 0x040B, 0x040C, 0x030D, 0x030E, 0x040D, 0x040E};
  EXPECT_EQ(combicommon::ZoneIndex(ids, 0x030B), 0);
  EXPECT_EQ(combicommon::ZoneIndex(ids, 0x040E), 7);
  EXPECT_EQ(combicommon::ZoneIndex(ids, 0x030A), -1);
  EXPECT_EQ(combicommon::ZoneIndex(ids, -1), -1);
}

// The whole text must be a number, held to the parameter's range: key 0 (C-1) is typed as "0",
// "12abc" is no number.
TEST(CombiMultiCommonRules, ATypedNumberIsTheWholeTextHeldToTheRange) {
  const struct {
    const char* text;
    int32_t minimum, maximum;
    std::optional<int32_t> number;
  } cases[] = {
      {"0", 0, 127, 0},     {"127", 0, 127, 127}, {"64", 0, 127, 64},   {"0", 1, 127, 1},
      {"1", 1, 127, 1},     {"128", 0, 127, 127}, {"100", 0, 90, 90},   {"-1", 0, 127, 0},
      {"+5", 0, 127, 5},    {"99999999999999999999", 0, 127, 127},      {"-99999999999999999999", 0, 127, 0},
      {"12abc", 0, 127, std::nullopt}, {"C4", 0, 127, std::nullopt},    {"", 0, 127, std::nullopt},
      {"1e2", 0, 127, std::nullopt},   {nullptr, 0, 127, std::nullopt}, {"12 ", 0, 127, std::nullopt},
      {"5", 10, 0, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(combicommon::StrictNumber(c.text, c.minimum, c.maximum), c.number) << (c.text ? c.text : "(null)");
}

// A text is a value only when the value's own text is it, never a converter's best guess.
TEST(CombiMultiCommonRules, ATextNamesTheValueWhoseTextItIs) {
  static const char* const kNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  const auto note = [](int32_t v) {
    const std::string name = std::string(kNames[v % 12]) + std::to_string(v / 12 - 1);
    return name + '\0' + name + '\0';
  };
  const struct {
    const char* text;
    int32_t minimum, maximum;
    std::optional<int32_t> value;
  } cases[] = {
      {"C-1", 0, 127, 0}, {"c4", 0, 127, 60}, {"G9", 0, 127, 127}, {"C4", 0, 59, std::nullopt},
      {"H2", 0, 127, std::nullopt}, {"", 0, 127, std::nullopt}, {"abc", 0, 127, std::nullopt},
      {nullptr, 0, 127, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(combicommon::ValueOfText(c.text, c.minimum, c.maximum, note), c.value) << (c.text ? c.text : "(null)");
  EXPECT_EQ(combicommon::ValueOfText("C4", 0, 127, nullptr), std::nullopt);
}

}  // namespace
