// The editor's open over the model on the simulated instrument: the frame the open draws, before
// any tick, already shows the current mode's strip and page as the ticks leave them, and the
// frame the open presents is the whole editor (the lit mode switch, the main tab strip, the
// sound display and the page's values), not one the first tick completes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "controls/CTabControl.h"
#include "editor/BackgroundLayer.h"
#include "controls/XETabPage.h"
#include "tests/editor/EditorOnSimFixture.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvContentView.h"
#include "toolkit/GsvControl.h"
#include "toolkit/GsvHeadlessView.h"
#include "toolkit/GsvWindowLayer.h"

namespace {

// The main page's area, below the main tab strip.
constexpr int kPageLeft = 3, kPageTop = 123, kPageRight = 817, kPageBottom = 523;

class EditorFirstFrame : public editortest::ConnectedEditorOnSimulator {
 protected:
  // Each case attaches the view itself.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenOnSimulator({.layouts = false, .attach = false})); }
  // What the open draws after building the layers.
  void DrawAsTheOpenDoes() {
    view.SetNeedsDisplay();
    view.DisplayNow();
  }
  void TickAndDraw() {
    loop.RunUntilIdle();
    editor->OnTimer();
    view.DisplayNow();
  }
  std::vector<uint32_t> PageArea() const {
    std::vector<uint32_t> pixels;
    for (int y = kPageTop; y < kPageBottom; ++y)
      for (int x = kPageLeft; x < kPageRight; ++x) pixels.push_back(view.PixelAt(x, y));
    return pixels;
  }
};

TEST_F(EditorFirstFrame, TheOpensFrameShowsTheCurrentModesPageAsTheTicksLeaveIt) {
  struct Case {
    int32_t mode;
    int strip;
  };
  for (const Case c : {Case{2, 2}, Case{0, 0}, Case{4, 1}, Case{6, 3}}) {
    SCOPED_TRACE(c.mode);
    Model().SetMode(c.mode);
    loop.RunUntilIdle();
    root = AttachView();
    ASSERT_NE(root, nullptr);
    DrawAsTheOpenDoes();

    for (int i = 0; i < 5; ++i) EXPECT_EQ(root->GetMainTab(i)->IsVisible(), i == c.strip) << i;
    CTabControl* strip = root->GetMainTab(c.strip);
    const int index = strip->GetCurrentIndex();
    ASSERT_GE(index, 0);
    ASSERT_LT(index, strip->GetPageCount());
    CGsvWindowLayer* page = strip->GetHeldPages()[static_cast<size_t>(index)]->GetPageLayer();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsCreated());
    EXPECT_TRUE(page->IsVisible());

    const std::vector<uint32_t> first = PageArea();
    for (int tick = 0; tick < 3; ++tick) TickAndDraw();
    EXPECT_TRUE(first == PageArea()) << "the ticks changed the page the open drew";
    CloseEditor();
  }
}

// The editor opened as a host opens it (its own view, its own first frame): what the open
// presents, before the loop or a tick runs, is the picture the ticks then keep, and the first tick
// draws none of it again. Only the tempo LED, which blinks on a timer of its own, may differ.
TEST_F(EditorFirstFrame, TheFramePresentedByTheOpenIsTheWholeEditorAsTheTicksLeaveIt) {
  gsv::HeadlessContentViews views;
  struct Case {
    int32_t mode;
    int modeButton;
  };
  for (const Case c : {Case{2, 2}, Case{0, 0}, Case{4, 1}, Case{6, 3}}) {
    SCOPED_TRACE(c.mode);
    Model().SetMode(c.mode);
    loop.RunUntilIdle();
    ASSERT_TRUE(editor->open(reinterpret_cast<void*>(CGsvHeadlessView::kParentWindow)));
    CGsvHeadlessView* shown = views.Current();
    ASSERT_NE(shown, nullptr);
    BackgroundLayer* opened = editor->GetRootLayer();
    ASSERT_NE(opened, nullptr);
    const CGsvBmp& back = shown->BackBuffer();
    const int width = back.GetWidth(), height = back.GetHeight();
    std::vector<uint32_t> first;
    for (int y = 0; y < height; ++y) first.insert(first.end(), back.Row(y), back.Row(y) + width);
    EXPECT_EQ(opened->GetSelectedModeButton(), c.modeButton);

    CGsvRect led;
    if (CGsvControl* tempoLed = opened->FindControl(80159, 0)) led = tempoLed->GetRect();
    auto inLed = [&](int x, int y) { return x >= led.left && x < led.right && y >= led.top && y < led.bottom; };
    // What the open drew is not drawn again: the first tick asks for nothing but the LED.
    shown->TakeRequests();
    loop.RunUntilIdle();
    editor->OnTimer();
    for (const CGsvRect& r : shown->TakeRequests())
      EXPECT_TRUE(inLed(r.left, r.top) && inLed(r.right - 1, r.bottom - 1))
          << "the first tick redraws (" << r.left << ", " << r.top << ") - (" << r.right << ", " << r.bottom << ")";
    shown->DisplayNow();

    for (int tick = 1; tick < 3; ++tick) {
      loop.RunUntilIdle();
      editor->OnTimer();
      shown->DisplayNow();
    }
    shown->SetNeedsDisplay();
    shown->DisplayNow();

    int differing = 0;
    CGsvRect box{width, height, 0, 0};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        if (inLed(x, y) || first[static_cast<size_t>(y) * width + x] == back.Row(y)[x]) continue;
        ++differing;
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
      }
    EXPECT_EQ(differing, 0) << "pixels the ticks changed after the open's frame, within (" << box.left << ", "
                            << box.top << ") - (" << box.right << ", " << box.bottom << ")";
    editor->close();
  }
}

}  // namespace
