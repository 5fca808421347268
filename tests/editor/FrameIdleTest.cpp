// The root layer's idle tick: one request per tick in the order posted, the release of the
// category-menu button, the finished About box, and the automation changes reported to the host.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/editor/FrameMidiFixture.h"

namespace {

using namespace editor_test;

class FrameIdle : public FrameMidiFixture {};

TEST_F(FrameIdle, EachTickTakesTheOldestRequestAndLeavesTheRestForLaterTicks) {
  // Types the tick does not know are taken and dropped like the others.
  const CBackgroundRequest first{.type = 9, .a = 1, .b = 2, .c = 3};
  const CBackgroundRequest second{.type = 10, .a = 4};
  const CBackgroundRequest third{.type = -1};
  root->PostRequest(first);
  root->PostRequest(second);
  root->PostRequest(third);
  root->OnIdle(16);
  EXPECT_EQ(root->PendingRequests(), 2u);
  root->OnIdle(16);
  ASSERT_EQ(root->PendingRequests(), 1u);
  CBackgroundRequest left;
  ASSERT_TRUE(root->TakeRequest(&left));
  EXPECT_EQ(left, third);
  EXPECT_FALSE(root->TakeRequest(&left));
  root->OnIdle(16);  // an empty list is no request
  EXPECT_EQ(left, third);
}

TEST_F(FrameIdle, TheCategoryMenuButtonIsReleasedOnlyOnceItsPressIsOverAHundredMillisecondsOld) {
  root->AddCategoryMenuButton();
  CGsvCtrlTextSwitch* button = root->CategoryMenuButton();
  struct Case {
    const char* what;
    int32_t pressedAt;  // a tick; -1: not pressed
    uint32_t now;       // the tick of the idle step
    bool released;
  } cases[] = {
      {"not pressed", -1, 200000, false},
      {"not pressed, just after the tick wrapped", -1, 5, false},
      {"50 ms ago", 300000, 300050, false},
      {"100 ms ago", 300000, 300100, false},
      {"101 ms ago", 300000, 300101, true},
      {"5 ms before the wrap", static_cast<int32_t>(0xFFFFFFF0u), 0xFFFFFFF5u, false},
      {"across the wrap, 96 ms", static_cast<int32_t>(0xFFFFFFF0u), 0x50, false},
      {"across the wrap, 112 ms", static_cast<int32_t>(0xFFFFFFF0u), 0x60, true},
      {"at the top of the signed range", 0x7FFFFFF0, 0x7FFFFFF5u, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    button->SetValue(1, false);
    root->SetCategoryMenuPressTime(c.pressedAt);
    // The manual clock moves forward to the next time whose low 32 bits are the tick.
    const int64_t before = sections.host.clock.NowMs();
    int64_t at = (before & ~int64_t{0xFFFFFFFF}) | c.now;
    if (at < before) at += int64_t{1} << 32;
    sections.host.clock.AdvanceTo(at);
    root->OnIdle(16);
    EXPECT_EQ(button->GetValue(), c.released ? 0 : 1);
    EXPECT_EQ(root->CategoryMenuPressTime(), c.released ? -1 : c.pressedAt);
    EXPECT_EQ(root->BlueBrowsersToUpdate(), c.released);
    root->SetBlueBrowsersToUpdate(false);
  }
}

TEST_F(FrameIdle, AFinishedAboutBoxLeavesTheWindowOnTheNextTick) {
  auto* about = new AboutLayer("PLIMB2 Plug-In Editor", "1.0");
  ASSERT_TRUE(about->Create(0, 0, 820, 600, &window));
  root->SetAboutLayer(about);
  const int layers = window.GetLayerCount();
  root->OnIdle(16);
  EXPECT_EQ(root->GetAboutLayer(), about);  // not finished: it stays
  about->SetFinished(true);
  root->SetRedraw(false);
  root->OnIdle(16);  // deletes it (ASan sees a leak or a second delete)
  EXPECT_EQ(root->GetAboutLayer(), nullptr);
  EXPECT_EQ(window.GetLayerCount(), layers - 1);
  EXPECT_TRUE(root->NeedsRedraw());
}

// The model's automation changes, through the layer's event queue, to the host.
class FrameAutomation : public FrameMidiFixture {
 protected:
  void SetUp() override {
    FrameMidiFixture::SetUp();
    automation.rows = {
        {100, 0, 127, 0},  {101, 0, 127, 127}, {102, -12, 12, 0}, {103, 5, 5, 5},
        {104, 0, 1, 1},    {105, 0, 127, 64},  {106, 0, 99, 200}, {107, 0, 127, 127},
    };
    midiModel.automation = &automation;
  }
  // The model's notification for the parameter of an index, as the model posts it.
  void Notify(uint32_t index) {
    root->OnAutomationParamChanged(&midiModel, static_cast<int32_t>((0x8000u + index) << 16));
    root->Tick(16);
  }
  ValueSection automation;
};

TEST_F(FrameAutomation, EachOfTheEightParametersReachesTheHostAsItsIndexAndNormalisedValue) {
  struct Case {
    uint32_t index;
    float value;
  } cases[] = {
      {0, 0.0f}, {1, 1.0f}, {2, 0.5f}, {3, 0.0f},  // a single-value range sends 0, not NaN
      {4, 1.0f}, {5, 64.0f / 127.0f}, {6, 1.0f},   // clamped to the range
      {7, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    effect.automated.clear();
    Notify(c.index);
    ASSERT_EQ(effect.automated.size(), 1u);
    EXPECT_EQ(effect.automated[0].index, static_cast<VstInt32>(c.index));
    EXPECT_FALSE(std::isnan(effect.automated[0].value));
    EXPECT_FLOAT_EQ(effect.automated[0].value, c.value);
  }
}

TEST_F(FrameAutomation, IndicesOutsideTheEightAndAModelWithoutAutomationReportNothing) {
  Notify(8);
  Notify(0x7FFF);
  root->OnAutomationParamChanged(&midiModel, 0x7FFF0000);  // below the base: no index
  root->Tick(16);
  root->ReportAutomation(0x9FFFFFFFu);
  root->ReportAutomation(0xA0000008u);
  EXPECT_TRUE(effect.automated.empty());
  midiModel.automation = nullptr;
  Notify(0);
  EXPECT_TRUE(effect.automated.empty());
}

}  // namespace
