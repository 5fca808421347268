// The key and velocity zone pages' rules: a zone's ends never cross, its slopes fit between
// them, and only zone ids of the sixteen timbre blocks name a bar.
#include <gtest/gtest.h>

#include "pages/program_combination/CombiKeyVelZoneRules.h"

#include <string>

namespace {

using namespace combizone;

TEST(CombiKeyVelZoneRules, TheNearestSlopeFitsTheRoom) {
  const struct {
    int32_t width, room, index;
  } cases[] = {{0, 127, 0}, {1, 127, 1}, {14, 24, 8}, {15, 24, 8}, {16, 24, 9}, {14, 11, 7}, {100, 127, 15}, {66, 127, 14},
               {72, 127, 15}, {200, 200, 15}, {30, 0, 0}, {5, -10, 0}, {-5, 127, 0}};
  for (const auto& c : cases) EXPECT_EQ(NearestSlopeIndex(kKeySlopes, c.width, c.room), c.index) << c.width << " " << c.room;
  EXPECT_EQ(SlopeWidth(kKeySlopes, 15), 72);
  EXPECT_EQ(SlopeWidth(kVelocitySlopes, 15), 120);
  EXPECT_EQ(SlopeWidth(kKeySlopes, 16), 0);
  EXPECT_EQ(SlopeWidth(kKeySlopes, -1), 0);
}

TEST(CombiKeyVelZoneRules, AZonesEndsNeverCross) {
  // top, top slope, bottom slope, bottom
  const Zone wide = {60, 8, 5, 0};     // slopes 12 and 6 keys
  const Zone narrow = {64, 0, 0, 40};  // 24 keys, no slopes
  const Zone thirty = {100, 0, 0, 70};
  const struct {
    const Zone* zone;
    End end;
    int32_t value;
    bool fromField;
    int32_t written;
  } cases[] = {
      {&wide, kBottom, 50, true, 42},      {&wide, kBottom, 10, true, 10},     {&wide, kBottom, 127, false, 42},
      {&wide, kTop, 10, true, 18},         {&wide, kTop, 100, false, 100},     {&narrow, kTopSlope, 50, false, 8},
      {&narrow, kBottomSlope, 54, false, 8}, {&narrow, kTopSlope, 0, false, 10}, {&thirty, kTopSlope, 15, true, 11},
      {&thirty, kBottomSlope, 15, true, 11}, {&thirty, kTopSlope, 3, true, 3},  {&thirty, kTopSlope, 99, true, 11},
      {&thirty, kTopSlope, -4, true, 0},   {&narrow, kBottom, 70, false, 64},  {&narrow, kTop, 30, false, 40},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ZoneValue(kKeySlopes, *c.zone, c.end, c.value, c.fromField), c.written)
        << c.end << " " << c.value << (c.fromField ? " field" : " bar");
  // Velocity slopes are 8 wide per step: a 30-wide zone takes index 3 (24) at most.
  EXPECT_EQ(ZoneValue(kVelocitySlopes, {100, 0, 0, 70}, kTopSlope, 15, true), 3);
}

// The slopes a list offers are those the zone has room for, the other slope's width taken off; a
// zone without room (one key, or slopes wider than it in the instrument's data) offers index 0.
TEST(CombiKeyVelZoneRules, ASlopeListOffersOnlyTheSlopesThatFit) {
  const struct {
    const SlopeTable* table;
    Zone zone;  // top, top slope, bottom slope, bottom
    End end;
    int32_t room, last;  // the last index offered; all below it are offered too
  } cases[] = {
      {&kKeySlopes, {127, 0, 0, 0}, kTopSlope, 127, 15},    {&kKeySlopes, {64, 0, 0, 40}, kTopSlope, 24, 10},
      {&kKeySlopes, {64, 0, 8, 40}, kTopSlope, 12, 8},      {&kKeySlopes, {64, 0, 8, 40}, kBottomSlope, 24, 10},
      {&kKeySlopes, {60, 0, 0, 60}, kTopSlope, 0, 0},       {&kKeySlopes, {60, 0, 0, 60}, kBottomSlope, 0, 0},
      {&kKeySlopes, {64, 0, 0, 59}, kBottomSlope, 5, 4},    {&kVelocitySlopes, {100, 0, 0, 70}, kTopSlope, 30, 3},
      {&kVelocitySlopes, {127, 4, 0, 127}, kTopSlope, 0, 0}, {&kVelocitySlopes, {127, 4, 0, 127}, kBottomSlope, -32, 0},
      {&kVelocitySlopes, {127, 0, 0, 1}, kBottomSlope, 126, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.zone.top) + "/" + std::to_string(c.zone.bottom) + (c.end == kTopSlope ? " top" : " bottom"));
    EXPECT_EQ(SlopeRoom(*c.table, c.zone, c.end), c.room);
    const std::array<char, 16> fits = FittingSlopes(*c.table, c.zone, c.end);
    for (int32_t i = 0; i < 16; ++i) {
      EXPECT_EQ(fits[static_cast<size_t>(i)] != 0, i <= c.last) << "index " << i;
      // What is offered is written as chosen; what is not would be written smaller.
      const int32_t written = ZoneValue(*c.table, c.zone, c.end, i, true);
      EXPECT_EQ(written == i, i <= c.last) << "index " << i << " writes " << written;
    }
  }
}

// Any id outside the zone numbers of the sixteen blocks names no bar (the bars are 16).
TEST(CombiKeyVelZoneRules, OnlyZoneIdsOfTheTimbreBlocksNameABar) {
  const struct {
    int32_t id;
    bool valid;
    int timbre;
    bool velocity;
    End end;
  } cases[] = {
      {0x0923, true, 0, false, kTop},          {0x0926, true, 0, false, kBottom},      {0x0927, true, 0, true, kTop},
      {0x0F28, true, 6, true, kTopSlope},      {0x182A, true, 15, true, kBottom},      {0x1825, true, 15, false, kBottomSlope},
      {0x1923, false, 0, false, kTop},         {0x0823, false, 0, false, kTop},        {0x0922, false, 0, false, kTop},
      {0x092B, false, 0, false, kTop},         {0x0900, false, 0, false, kTop},        {-1, false, 0, false, kTop},
      {0x7FFFFF23, false, 0, false, kTop},
  };
  for (const auto& c : cases) {
    int t = -1;
    bool velocity = false;
    End end = kTop;
    ASSERT_EQ(ParseZoneId(0x0900, c.id, &t, &velocity, &end), c.valid) << std::hex << c.id;
    if (!c.valid) continue;
    EXPECT_EQ(t, c.timbre) << std::hex << c.id;
    EXPECT_EQ(velocity, c.velocity) << std::hex << c.id;
    EXPECT_EQ(end, c.end) << std::hex << c.id;
  }
}

}  // namespace
