// The program pages' rules, table by table: where a click on the play page's overview leads,
// what its envelopes show, the page menus and the key-range ordering.
#include <gtest/gtest.h>

#include <map>

#include "pages/program_combination/ProgEditLayer.h"
#include "pages/program_combination/ProgPlayLayer.h"

namespace {

using progplay::Target;

TEST(ProgPlayRules, AClickOnABoxOpensItsEditPageAndSubTab) {
  const struct {
    int box, dx, dy;
    Target target;
  } cases[] = {
      {0, 5, 5, {1, 0}},   {1, 5, 5, {2, 4}},   {2, 5, 5, {1, 3}},   {3, 1, 1, {2, 0}},   {6, 1, 1, {2, 0}},
      {7, 1, 1, {2, 2}},   {10, 1, 1, {2, 2}},  {11, 5, 5, {3, 0}},  {12, 5, 5, {3, 4}},  {13, 5, 5, {3, 3}},
      {14, 5, 5, {3, 7}},  {15, 5, 5, {4, 1}},  {16, 5, 5, {4, 3}},  {17, 51, 5, {5, 0}}, {17, 52, 5, {5, 1}},
      {18, 51, 5, {5, 2}}, {18, 52, 5, {5, 3}}, {19, 5, 5, {5, 4}},  {20, 5, 5, {6, 0}},  {21, 5, 5, {1, 2}},
      // The effect box: five insert effect rows, a gap to IFX routing, two master effects.
      {22, 5, 0, {8, 1}},  {22, 5, 16, {8, 1}}, {22, 5, 17, {8, 2}}, {22, 5, 82, {8, 5}}, {22, 5, 83, {8, 0}},
      {22, 5, 86, {8, 0}}, {22, 5, 87, {9, 0}}, {22, 5, 100, {9, 0}}, {22, 5, 103, {9, 1}}, {22, 5, 116, {9, 1}},
      {22, 5, 117, {}},    {22, 5, 120, {}},    {22, 5, -1, {}},     {23, 5, 5, {}},      {-1, 5, 5, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(progplay::ClickTarget(c.box, c.dx, c.dy), c.target) << c.box << " " << c.dy;
}

// The mend: points without a parameter show fixed values (the graph's zero, time 0), never a
// reading of a missing parameter.
TEST(ProgPlayRules, EnvelopePointsWithoutAParameterHaveFixedValues) {
  std::map<int32_t, int32_t> values;
  const auto read = [&values](int32_t id) {
    auto it = values.find(id);
    return it == values.end() ? -1 : it->second;  // a missing parameter reads -1
  };
  // Every parameter of the envelopes at 10.
  for (int32_t id : {0x0100, 0x0101, 0x0102, 0x0103, 0x0104, 0x0105, 0x0106, 0x0107, 0x1D00, 0x1D01, 0x1D02,
                     0x1D03, 0x1D04, 0x1D05, 0x1D06, 0x1D07})
    values[id] = 10;
  const auto pitch = progplay::EnvelopePoints(progplay::kPitchEg, 0, read);
  const int32_t pitchLevels[6] = {109, 109, 109, 99, 99, 109};
  const int32_t pitchTimes[6] = {0, 20, 20, 20, 198, 20};
  for (int p = 0; p < 6; ++p) {
    EXPECT_EQ(pitch[p].index, p);
    EXPECT_EQ(pitch[p].level, pitchLevels[p]) << p;
    EXPECT_EQ(pitch[p].time, pitchTimes[p]) << p;
  }
  // The amp envelope of OSC2: unsigned levels doubled, no release level.
  const auto amp = progplay::EnvelopePoints(progplay::kAmpEg, 0x1000, read);
  const int32_t ampLevels[6] = {20, 20, 20, 20, 20, 0};
  const int32_t ampTimes[6] = {0, 20, 20, 20, 198, 20};
  for (int p = 0; p < 6; ++p) {
    EXPECT_EQ(amp[p].level, ampLevels[p]) << p;
    EXPECT_EQ(amp[p].time, ampTimes[p]) << p;
  }
}

TEST(ProgEditRules, KeyTriplesStayOrdered) {
  const struct {
    KeyTriple current;
    int which;
    int32_t v, expected;
  } cases[] = {
      {{40, 60, 80}, 0, 70, 60},   // low above centre: the centre's
      {{40, 60, 80}, 0, 20, 20},   // low below: kept
      {{40, 60, 80}, 1, 30, 40},   // centre below low: low
      {{40, 60, 80}, 1, 90, 80},   // centre above high: high
      {{40, 60, 80}, 1, 50, 50},   // centre within
      {{40, 60, 80}, 2, 50, 60},   // high below centre: the centre's
      {{40, 60, 80}, 2, 127, 127},
      {{0, 0, 0}, 1, 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(OrderKeyTriple(c.current, c.which, c.v), c.expected) << c.which << " " << c.v;
}

TEST(ProgPlayRules, ThePatternTextDropsItsNoteThenEndsInDotsToFit) {
  const auto chars = [](const std::string& t) { return static_cast<int>(t.size()); };  // one pixel a character
  const struct {
    const char* text;
    int room;
    const char* shown;
  } cases[] = {
      {"772:6/8 Groove [All]", 20, "772:6/8 Groove [All]"},  // fits as it is: kept
      {"772:6/8 Groove [All]", 14, "772:6/8 Groove"},
      {"772:6/8 Groove [All]", 11, "772:6/8 G.."},
      {"772:6/8 Groove [All]", 10, "772:6/8.."},  // no blank before the dots
      {"012:Rock", 4, "01.."},
      {"[All]", 2, ".."},
      {"", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(progplay::FitPatternText(c.text, c.room, chars), c.shown) << c.text << " " << c.room;
}

}  // namespace
