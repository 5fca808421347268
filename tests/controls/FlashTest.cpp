// The flash indicator's decay on the page's tick.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/CMMPCtrlFlash.h"
#include "controls/XETickable.h"
#include "tests/toolkit/ControlSupport.h"

namespace {

using namespace toolkit_test;

class FlashTest : public ControlFixture {
 protected:
  static constexpr int kLeft = 50, kTop = 40;

  void SetUp() override {
    ControlFixture::SetUp();
    strip = MakeStrip(8, 8, 6);
    background = MakeBitmap(kWidth, kHeight, 0xFF111111);
    params.x = kLeft;
    params.y = kTop;
    params.strip = strip.get();
    params.background = background.get();
    params.frameCount = 5;
    params.framePeriod = 50;
    ASSERT_TRUE(flash.Create(&params, 13, 0));
    Place(flash);
  }
  int Shown() { return FrameOf(LayerPixel(kLeft + 3, kTop + 3)); }

  std::unique_ptr<CGsvBmp> strip, background;
  CFlashParams params;
  CMMPCtrlFlash flash;
};

TEST_F(FlashTest, ValueDecaysOneFrameEachPeriod) {
  EXPECT_EQ(flash.GetHeight(), 8);
  flash.SetValue(5, true);
  EXPECT_EQ(flash.GetBudget(), 249);
  std::vector<int> frames;
  for (int i = 0; i < 7; ++i) {
    // The page's idle step: Tick for a control with a timed part.
    XETickControl(&flash, 50);
    frames.push_back(Shown());
  }
  EXPECT_EQ(frames, (std::vector<int>{4, 3, 2, 1, 0, 0, 0}));
}

TEST_F(FlashTest, ShortTicksHoldEachFrameForItsPeriod) {
  flash.SetValue(2, true);
  std::vector<int> frames;
  for (int i = 0; i < 8; ++i) {
    flash.Tick(20);
    frames.push_back(Shown());
  }
  // 99 ms of budget: frame 1 while above 49, then 0.
  EXPECT_EQ(frames, (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0}));
}

TEST_F(FlashTest, DisabledShowsTheLastFrameAndValuesAreClamped) {
  flash.SetValue(99, true);
  EXPECT_EQ(flash.GetValue(), 5);
  flash.Disable(true);
  flash.Tick(50);
  EXPECT_EQ(Shown(), 5);
  flash.Enable(true);
  flash.Tick(50);
  EXPECT_EQ(Shown(), 3);
  CMMPCtrlFlash other;
  CFlashParams bad = params;
  bad.framePeriod = 0;
  EXPECT_FALSE(other.Create(&bad, 1, 0));
  bad = params;
  bad.background = nullptr;
  EXPECT_FALSE(other.Create(&bad, 1, 0));
}

}  // namespace
