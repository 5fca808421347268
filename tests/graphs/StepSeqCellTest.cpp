// The step-sequencer pattern cell: which row a press toggles, presses that toggle nothing, the
// value's range and the rows drawn for it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/graphs/CGsvCtrlStepSeqPatCell.h"
#include "tests/graphs/GraphSupport.h"

namespace {

using namespace graphs_test;
using toolkit_test::FrameOf;
using toolkit_test::MakeStrip;

constexpr int kX = 100, kY = 40;

// A 12-bit cell over a strip of three 6 x 5 frames: rows of 5 pixels, one between them.
class StepCell : public GraphFixture {
 protected:
  void SetUp() override {
    GraphFixture::SetUp();
    strip = MakeStrip(6, 5, 3);
    CStepSeqPatCellParams p;
    p.x = kX, p.y = kY;
    p.strip = strip.get();
    p.valueBits = 12;
    ASSERT_TRUE(cell.Create(&p, 7, 0));
    Place(cell);
  }
  // The values the listener was given.
  std::vector<std::string> Values() {
    std::vector<std::string> out;
    for (const std::string& e : log.entries)
      if (e.rfind("Value(", 0) == 0) out.push_back(e);
    return out;
  }
  std::unique_ptr<CGsvBmp> strip;
  CGsvCtrlStepSeqPatCell cell;
};

TEST_F(StepCell, APressTogglesTheRowUnderIt) {
  EXPECT_EQ(cell.GetRect().Height(), 71);
  EXPECT_EQ(cell.GetMax(), 4095);
  const struct {
    int y;
    int bit;
  } cases[] = {{0, 11}, {5, 11}, {6, 10}, {35, 6}, {65, 1}, {66, 0}, {70, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    EXPECT_EQ(cell.BitAt(c.y), c.bit);
    log.entries.clear();
    cell.SetValue(0x0F0, false);
    Click(kX + 2, kY + c.y);
    // The cell reports the toggled value and keeps its own until the page sets it.
    EXPECT_EQ(Values(), std::vector<std::string>{"Value(" + std::to_string(0x0F0 ^ (1 << c.bit)) + ")"});
    EXPECT_EQ(cell.GetValue(), 0x0F0);
  }
}

// A height that does not divide into rows, and points past the bottom, still name a row.
TEST_F(StepCell, RowsOutsideTheCellAreHeldToTheFirstAndLast) {
  CStepSeqPatCellParams p;
  p.strip = strip.get();
  p.valueBits = 12;
  p.h = 100;
  CGsvCtrlStepSeqPatCell tall;
  ASSERT_TRUE(tall.Create(&p, 8, 0));
  for (int y : {-5, 0, 99, 100, 500}) {
    const int bit = tall.BitAt(y);
    EXPECT_GE(bit, 0) << y;
    EXPECT_LE(bit, 11) << y;
  }
  EXPECT_EQ(tall.BitAt(-5), 11);
  EXPECT_EQ(tall.BitAt(500), 0);
}

TEST(StepCellCreate, RefusesBitCountsItCannotHold) {
  auto strip = MakeStrip(6, 5, 3);
  for (int bits : {0, -1, 31, 32}) {
    CStepSeqPatCellParams p;
    p.strip = strip.get();
    p.valueBits = bits;
    CGsvCtrlStepSeqPatCell cell;
    EXPECT_FALSE(cell.Create(&p, 1, 0)) << bits;
  }
  CStepSeqPatCellParams p;
  p.strip = strip.get();
  p.valueBits = 30;
  CGsvCtrlStepSeqPatCell cell;
  ASSERT_TRUE(cell.Create(&p, 1, 0));
  EXPECT_EQ(cell.GetMax(), (1 << 30) - 1);
}

TEST_F(StepCell, ADisabledCellIgnoresPressesAndADragTogglesNothing) {
  cell.Disable(false);
  Click(kX + 2, kY + 2);
  EXPECT_TRUE(log.entries.empty());
  cell.Enable(false);
  log.entries.clear();
  Press(kX + 2, kY + 2);
  DragTo(kX + 2, kY + 40);
  DragTo(kX + 2, kY + 68);
  Release(kX + 2, kY + 68);
  EXPECT_EQ(Values(), std::vector<std::string>{"Value(2048)"});
}

TEST_F(StepCell, ADoubleClickTogglesTwice) {
  DoubleClick(kX + 2, kY + 68);
  EXPECT_EQ(Values(), (std::vector<std::string>{"Value(1)", "Value(1)"}));
}

TEST_F(StepCell, TheValueIsHeldToItsRangeAndLightsItsRows) {
  cell.SetValue(5000, true);
  EXPECT_EQ(cell.GetValue(), 4095);
  cell.SetValue(-3, true);
  EXPECT_EQ(cell.GetValue(), 0);
  cell.SetValue(0b100000000101, true);
  cell.Draw(Offscreen());
  for (int bit = 0; bit < 12; ++bit) {
    const int top = kY + (11 - bit) * 6;
    const int expected = (0b100000000101 >> bit) & 1;
    EXPECT_EQ(FrameOf(LayerPixel(kX + 3, top + 2)), expected) << bit;
  }
  // The pixel between two rows is not a row's.
  EXPECT_EQ(FrameOf(LayerPixel(kX + 3, kY + 5)), -1);
}

}  // namespace
