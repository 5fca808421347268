// The kick lane's byte (712) holds its note in bits 0-6 and its filter in bit 7: each row reads
// and writes its own bits, whatever the other holds. With the filter on and a drum kit on slot 2,
// the note reads held to the keys of the lane's group; the byte keeps what it holds.
#include <gtest/gtest.h>

#include "ProgramFixture.h"

namespace {

constexpr int32_t kLaneByte = 712;
constexpr int32_t kNote = 0x502, kFilter = 0x503;
constexpr int32_t kKickFirst = 36, kKickLast = 38;  // the kit's keys of the kick group

struct LaneCase {
  uint8_t byte;
  bool kit;       // slot 2 plays a drum program whose kit has the kick keys
  int32_t value;  // the note as read
};

const LaneCase kLaneCases[] = {
    {0x30, false, 48},  {0xB0, false, 48},  {0x7F, false, 127}, {0xFF, false, 127}, {0x00, false, 0},
    {0x80, false, 0},   {0x30, true, 48},   {0x25, true, 37},   {0xA5, true, 37},   {0xB0, true, kKickLast},
    {0x80, true, kKickFirst}, {0xFF, true, kKickLast},
};

TEST_F(ProgramFixture, LaneNoteAndFilterShareTheirByteBitByBit) {
  KitKeys(3, kKickFirst, kKickLast, 0);
  DrumProgram(1, 5, 3);
  for (const LaneCase& c : kLaneCases) {
    SCOPED_TRACE(testing::Message() << "byte " << std::hex << int{c.byte} << (c.kit ? " with a kit" : ""));
    play.SetValueEx(0x900, c.kit ? 1 * 128 + 5 : 0, kSetForce, 0);
    At(kLaneByte) = c.byte;
    EXPECT_EQ(play.GetStoredValue(kNote), c.byte & 0x7F);
    EXPECT_EQ(play.GetValue(kNote), c.value);
    EXPECT_EQ(play.GetValue(kFilter), c.byte >> 7);
    EXPECT_EQ(At(kLaneByte), c.byte);  // reading wrote nothing

    // Each row writes its own bits.
    play.SetValueEx(kFilter, (c.byte >> 7) ^ 1, kSetForce, 0);
    EXPECT_EQ(At(kLaneByte), c.byte ^ 0x80);
    play.SetValueEx(kFilter, c.byte >> 7, kSetForce, 0);
    play.SetValueEx(kNote, c.value, kSetForce, 0);
    EXPECT_EQ(At(kLaneByte), (c.byte & 0x80) | c.value);
  }
}

}  // namespace
