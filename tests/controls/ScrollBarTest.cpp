// The scroll bar: thumb geometry, zones, presses, thumb drags and the button repeat on Tick.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/CMMPCtrlScrollBar.h"
#include "tests/toolkit/ControlSupport.h"

namespace {

using namespace toolkit_test;

constexpr uint32_t kThumb = 0xFF808080;

// A vertical bar 12 x 200 at (300, 50) with 16-pixel buttons.
class ScrollBarTest : public ControlFixture {
 protected:
  static constexpr int kLeft = 300, kTop = 50;

  void SetUp() override {
    ControlFixture::SetUp();
    buttons = MakeStrip(12, 16, 4);
    params.x = kLeft;
    params.y = kTop;
    params.w = 12;
    params.h = 200;
    params.buttonsImage = buttons.get();
    params.thumbColour = kThumb;
    params.max = 99;
    params.pageSize = 10;
  }
  void Make() {
    ASSERT_TRUE(bar.Create(&params, 12, 0));
    Place(bar);
    // The listener applies every position, as a page does.
    log.onValue = [this](CGsvControl*, int v) { bar.SetValue(v, true); };
  }
  // The positions reported so far.
  int Reports() const {
    int n = 0;
    for (const std::string& e : log.entries) n += e.rfind("Value(", 0) == 0;
    return n;
  }
  std::unique_ptr<CGsvBmp> buttons;
  CScrollBarParams params;
  CMMPCtrlScrollBar bar;
};

TEST_F(ScrollBarTest, ThumbGeometryFollowsRangeAndPage) {
  struct Case {
    int min, max, page, topInset, bottomInset;
    int track, thumb, travel, posAtMax;
  } cases[] = {
      {0, 99, 10, 0, 0, 168, 15, 153, 169},
      {0, 9, 10, 0, 0, 168, 88, 80, 96},
      {0, 999, 1, 0, 0, 168, 10, 158, 174},
      {-64, 63, 16, 2, 2, 164, 18, 146, 164},
      // One value: the thumb fills the track and sits after the button and the inset.
      {0, 0, 10, 3, 0, 165, 165, 0, 19},
  };
  Make();
  for (const Case& c : cases) {
    CScrollBarParams p = params;
    p.min = c.min;
    p.max = c.max;
    p.pageSize = c.page;
    p.topInset = c.topInset;
    p.bottomInset = c.bottomInset;
    CMMPCtrlScrollBar b;
    ASSERT_TRUE(b.Create(&p, 1, 0));
    EXPECT_EQ(b.GetTrackLength(), c.track) << c.max;
    EXPECT_EQ(b.GetThumbLength(), c.thumb) << c.max;
    EXPECT_EQ(b.GetTravel(), c.travel) << c.max;
    EXPECT_EQ(b.ThumbPos(c.max), c.posAtMax) << c.max;
    EXPECT_EQ(b.ThumbPos(c.min), 16 + c.topInset) << c.max;
  }
}

// Ranges that leave nothing to divide by: no step, the thumb over the whole track.
TEST_F(ScrollBarTest, EmptyAndInvertedRangesSurvive) {
  Make();
  struct Case {
    int min, max, page;
  } cases[] = {{0, -1, 1}, {0, -2, 2}, {5, 3, 1}, {0, 0, 1}};
  for (const Case& c : cases) {
    bar.SetMin(c.min, true);
    bar.SetMax(c.max, true);
    bar.SetPageSize(c.page, true);
    EXPECT_EQ(bar.GetThumbLength(), bar.GetTrackLength()) << c.min << ".." << c.max << " page " << c.page;
    EXPECT_EQ(bar.GetTravel(), 0);
    EXPECT_FALSE(bar.ValueAtThumb(100, nullptr));
    EXPECT_EQ(bar.ThumbPos(c.max), 16);
  }
  bar.SetDirty(true);
  bar.Update(false, false);
  // The bar takes no presses then.
  log.Take();
  Click(kLeft + 5, kTop + 100);
  Click(kLeft + 5, kTop + 195);
  EXPECT_EQ(Reports(), 0);
  EXPECT_EQ(bar.GetState(), CMMPCtrlScrollBar::kIdle);
}

TEST_F(ScrollBarTest, ZonesAlongTheBar) {
  Make();
  bar.SetValue(50, false);
  const int thumb = bar.ThumbPos(50);  // 16 + 50 x 153 / 99 = 93
  EXPECT_EQ(thumb, 93);
  struct Case {
    int p, zone;
  } cases[] = {{0, 3}, {15, 3}, {16, 4}, {92, 4}, {93, 1}, {107, 1}, {108, 5}, {183, 5}, {184, 2}, {199, 2}};
  for (const Case& c : cases) EXPECT_EQ(bar.HitZone(c.p), c.zone) << c.p;
}

TEST_F(ScrollBarTest, ButtonsStepAndRepeatOnTick) {
  Make();
  bar.SetValue(5, false);
  Press(kLeft + 5, kTop + 190);
  EXPECT_EQ(bar.GetValue(), 6);
  EXPECT_EQ(bar.GetState(), CMMPCtrlScrollBar::kIncrement);
  bar.Tick(499);
  EXPECT_EQ(bar.GetValue(), 6);
  bar.Tick(1);
  EXPECT_EQ(bar.GetValue(), 7);
  bar.Tick(29);
  EXPECT_EQ(bar.GetValue(), 7);
  bar.Tick(1);
  EXPECT_EQ(bar.GetValue(), 8);
  // A long tick gives one step, not a catch-up burst.
  bar.Tick(1000);
  EXPECT_EQ(bar.GetValue(), 9);
  Release(kLeft + 5, kTop + 190);
  EXPECT_EQ(bar.GetState(), CMMPCtrlScrollBar::kIdle);
  bar.Tick(1000);
  EXPECT_EQ(bar.GetValue(), 9);
  // The decrement button.
  Press(kLeft + 5, kTop + 3);
  EXPECT_EQ(bar.GetValue(), 8);
  Release(kLeft + 5, kTop + 3);
}

TEST_F(ScrollBarTest, IncrementAtTheMaximumReportsNothingButLooksPressed) {
  Make();
  bar.SetValue(99, false);
  log.Take();
  Press(kLeft + 5, kTop + 190);
  EXPECT_EQ(Reports(), 0);
  EXPECT_EQ(bar.GetState(), CMMPCtrlScrollBar::kIncrement);
  bar.Update(true, false);
  EXPECT_EQ(FrameOf(LayerPixel(kLeft + 5, kTop + 190)), 3);
  EXPECT_EQ(FrameOf(LayerPixel(kLeft + 5, kTop + 5)), 0);
  Release(kLeft + 5, kTop + 190);
  bar.Update(true, false);
  EXPECT_EQ(FrameOf(LayerPixel(kLeft + 5, kTop + 190)), 2);
}

TEST_F(ScrollBarTest, PagingRepeatsOnlyWhileThePointerIsBeforeTheThumb) {
  Make();
  bar.SetValue(90, false);
  Press(kLeft + 5, kTop + 20);
  EXPECT_EQ(bar.GetValue(), 80);
  bar.Tick(500);
  EXPECT_EQ(bar.GetValue(), 70);
  // The thumb (now at 16 + 70 x 153 / 99 = 124) passes under the pointer as it moves there.
  DragTo(kLeft + 5, kTop + 130);
  bar.Tick(30);
  EXPECT_EQ(bar.GetValue(), 70);
  Release(kLeft + 5, kTop + 130);
}

TEST_F(ScrollBarTest, ThumbDragMapsTravelOntoTheRange) {
  Make();
  Press(kLeft + 5, kTop + 20);  // on the thumb at value 0 (16 .. 30)
  Release(kLeft + 5, kTop + 20);
  EXPECT_EQ(bar.GetValue(), 0);
  Press(kLeft + 5, kTop + 20);
  EXPECT_EQ(bar.GetState(), CMMPCtrlScrollBar::kDragThumb);
  DragTo(kLeft + 5, kTop + 20 + 153);
  EXPECT_EQ(bar.GetValue(), 99);
  DragTo(kLeft + 5, kTop + 20 + 77);
  EXPECT_EQ(bar.GetValue(), 49);  // 77 x 99 / 153
  DragTo(kLeft + 5, kTop - 100);
  EXPECT_EQ(bar.GetValue(), 0);
  Release(kLeft + 5, kTop - 100);
}

TEST_F(ScrollBarTest, DrawsThumbAtItsPositionAndDimsWhenItFillsTheTrack) {
  Make();
  bar.SetValue(99, false);
  bar.Update(true, false);
  EXPECT_EQ(LayerPixel(kLeft + 5, kTop + 169), kThumb);
  EXPECT_EQ(LayerPixel(kLeft + 5, kTop + 168), 0u);
  bar.SetMax(0, true);
  bar.Update(true, false);
  EXPECT_NEAR(static_cast<int>(LayerPixel(kLeft + 5, kTop + 100) >> 24), 0x7F, 1);
}

}  // namespace
