// A value stored outside its row's current range (another value narrowed the range after it was
// stored): it reads as the nearest end, the text names the stored value, reading writes and sends
// nothing, and an edit writes and sends a value inside the range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "model/ShownValue.h"
#include "model/StringConverter.h"
#include "model/ValueText.h"

namespace {

constexpr int32_t kNote = 0x502, kFilter = 0x503, kSlot2 = 0x900;
constexpr int32_t kArpPattern = 0x700, kArpGate = 0x703;

struct HeldCase {
  const char* what;
  int32_t id;
  int32_t stored;     // written while the range held it
  int32_t end;        // the nearest end of the range after the narrowing
  const char* text;   // the stored value's text; null: the converter's
};

class HeldValue : public ProgramFixture, public testing::WithParamInterface<HeldCase> {
 protected:
  std::string Text(const CParamRow& row, int32_t value) {
    return row.converter ? std::string(ValueTextLong(row.converter->ValueToText(value))) : std::to_string(value);
  }
  // Stores the case's value, then narrows the row's range.
  void StoreThenNarrow(const HeldCase& c) {
    if (c.id == kNote) {
      // The kick lane's group has keys 5 to 125 in the kit of the drum program on slot 2; with
      // the filter off the lane takes any key.
      KitKeys(3, 5, 125, 0);
      DrumProgram(1, 5, 3);
      play.SetValueEx(kSlot2, 1 * 128 + 5, kSetForce, 0);
      play.SetValueEx(kFilter, 0, kSetForce, 0);
      ASSERT_EQ(play.SetValueEx(kNote, c.stored, kSetForce, 0), c.stored);
      play.SetValueEx(kFilter, 1, kSetForce, 0);
    } else {
      // A user pattern offers "Step" gate; a preset pattern does not.
      play.SetValueEx(kArpPattern, 10, kSetForce, 0);
      ASSERT_EQ(play.SetValueEx(kArpGate, c.stored, kSetForce, 0), c.stored);
      play.SetValueEx(kArpPattern, 0, kSetForce, 0);
    }
  }
};

const HeldCase kHeldCases[] = {
    {"a lane note below its group's keys", kNote, 0, 5, "C-1"},
    {"a lane note above its group's keys", kNote, 127, 125, "G9"},
    {"a Step gate under a preset pattern", kArpGate, 101, 100, nullptr},
};

TEST_P(HeldValue, ReadsAsTheNearestEndAndNamesWhatIsStored) {
  const HeldCase& c = GetParam();
  SCOPED_TRACE(c.what);
  ASSERT_NO_FATAL_FAILURE(StoreThenNarrow(c));
  const CParamRow row = Row(play, c.id);
  ASSERT_TRUE(c.end == row.minimum || c.end == row.maximum);
  const std::vector<uint8_t> before(Record(), Record() + image::kProgramSize);
  ClearEvents();

  EXPECT_EQ(play.GetValue(c.id), c.end);
  EXPECT_EQ(play.GetUnclampedValue(c.id), c.stored);
  EXPECT_EQ(ShownValue(play, c.id, row), c.stored);
  const std::string text = c.text ? c.text : Text(row, c.stored);
  EXPECT_NE(text, Text(row, c.end));
  EXPECT_EQ(std::string(ValueTextLong(play.GetValueText(c.id))), text);
  EXPECT_EQ(Text(row, ShownValue(play, c.id, row)), text);
  // Reading wrote, announced and sent nothing.
  EXPECT_TRUE(std::equal(before.begin(), before.end(), Record()));
  EXPECT_TRUE(proxy.link.changes.empty());
  EXPECT_TRUE(playSink.events.empty());

  // An edit, also one naming the stored value again, goes in as the nearest end, and that is sent.
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "typed" : "set");
    ASSERT_NO_FATAL_FAILURE(StoreThenNarrow(c));
    ClearEvents();
    if (typed)
      play.SetValueText(c.id, text.c_str());
    else
      play.SetValue(c.id, c.stored);
    EXPECT_EQ(play.GetUnclampedValue(c.id), c.end);
    ASSERT_EQ(proxy.link.changes.size(), 1u);
    EXPECT_EQ(proxy.link.changes[0].id, c.id);
    EXPECT_EQ(proxy.link.changes[0].raw, c.end);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, HeldValue, testing::ValuesIn(kHeldCases),
                         [](const testing::TestParamInfo<HeldCase>& info) { return "Case" + std::to_string(info.index); });

// A value inside its range is shown as the section reads it.
TEST_F(ProgramFixture, AValueInsideItsRangeIsShownAsRead) {
  KitKeys(3, 5, 125, 0);
  DrumProgram(1, 5, 3);
  play.SetValueEx(kSlot2, 1 * 128 + 5, kSetForce, 0);
  play.SetValueEx(kFilter, 1, kSetForce, 0);
  for (const int32_t note : {5, 60, 125}) {
    play.SetValueEx(kNote, note, kSetForce, 0);
    EXPECT_EQ(ShownValue(play, kNote, Row(play, kNote)), note);
    EXPECT_EQ(play.GetUnclampedValue(kNote), note);
  }
}

}  // namespace
