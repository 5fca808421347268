// The editor's open over the model on the simulated instrument: the frame the open draws, before
// any tick, already shows the current mode's strip and page as the ticks leave them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "controls/CTabControl.h"
#include "editor/BackgroundLayer.h"
#include "controls/XETabPage.h"
#include "tests/editor/EditorOnSimFixture.h"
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

}  // namespace
