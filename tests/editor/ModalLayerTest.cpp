// The modal layer's click beside its content, the About box's text and picture, and the
// version the build gives the About box.
#include <gtest/gtest.h>

#include <memory>

#include "controls/XEStaticControls.h"
#include "editor/BundleVersion.h"
#include "editor/ModalLayer.h"
#include "tests/editor/EditorFakes.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControl.h"

namespace {

using namespace editor_test;

// The control covers x 100 to 149 and y 100 to 119, since position plus size is already outside: x
// = 150 and y = 120 must close the layer, as must x = 99.
TEST_F(FrameFixture, AClickOnAModalLayersControlReachesItAndOneBesideItClosesTheLayer) {
  struct Case {
    int x, y;
    bool closes;
  } cases[] = {
      {100, 100, false}, {149, 119, false},  // the control's first and last pixel
      {99, 110, true},   {150, 110, true},   {120, 120, true}, {400, 300, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    // A new layer for each case, so that one finished by an earlier click cannot decide the next.
    ModalLayer modal;
    ASSERT_TRUE(modal.Create(0, 0, kWidth, kHeight, &window));
    modal.Show(false);
    CGsvControl content;
    content.Create(100, 100, 50, 20, 5);
    modal.AddControl(&content, false);
    content.Show(false);
    Click(c.x, c.y);
    EXPECT_EQ(modal.IsFinished(), c.closes);
    EXPECT_EQ(content.IsVisible(), !c.closes);
    // The control is destroyed before the layer, being declared after it, and both live on the
    // stack. So the control leaves the layer and the layer leaves the window first, with false for
    // no deletion.
    modal.RemoveAllControls(false);
    window.RemoveLayer(&modal, false);
  }
}

TEST_F(FrameFixture, TheAboutBoxWritesNameAndVersionRightAlignedBesideThePictureAndAnyClickEndsIt) {
  auto about = std::make_unique<AboutLayer>("PLIMB2 Plug-In Editor", "1.0.0");
  ASSERT_NE(about->GetImage(), nullptr);
  ASSERT_TRUE(about->Create(0, 0, kWidth, kHeight, &window));
  about->Show(false);
  ASSERT_EQ(about->GetControlCount(), 1);
  auto* text = dynamic_cast<XEStaticText*>(about->GetControl(0));
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text->GetData(), "PLIMB2 Plug-In Editor (64-bit) Ver. 1.0.0");
  // The picture is centred in the window. With a window 1000 wide and a picture 400 wide its right
  // edge is at 700, so the text runs from 472 to 692 and ends 8 pixels inside the picture.
  const int imageRight = (kWidth + about->GetImage()->GetWidth()) / 2;
  const int imageTop = (kHeight - about->GetImage()->GetHeight()) / 2;
  const CGsvRect r = text->GetRect();
  EXPECT_EQ(r.left, imageRight - 228);
  EXPECT_EQ(r.top, imageTop + 171);
  EXPECT_EQ(r.Width(), 220);
  EXPECT_EQ(r.Height(), 13);
  EXPECT_TRUE(text->IsVisible());
  about->Draw();
  Click(5, 5);
  EXPECT_TRUE(about->IsFinished());

  // The picture is loaded again for the next box: a mark made in the first one's is gone.
  CGsvBmp* first = about->GetImage();
  // Kept by value because the picture goes away with its box. Flipping all the colour bits makes
  // the mark differ from any original colour.
  const uint32_t original = first->Row(0)[0];
  first->Row(0)[0] = original ^ 0x00FFFFFFu;
  window.RemoveLayer(about.get(), false);
  about.reset();
  AboutLayer second("PLIMB2 Plug-In Editor", "1.0.0");
  ASSERT_NE(second.GetImage(), nullptr);
  EXPECT_EQ(second.GetImage()->Row(0)[0], original);
}

// Dots are counted, not numbers, so empty parts count too: "..." loses only its third dot. A text
// with fewer than three dots is returned whole. The last check pins the build's own version and
// has to change along with it.
TEST(BundleVersion, TheVersionIsCutBeforeItsThirdDot) {
  struct Case {
    const char* version;
    const char* shown;
  } cases[] = {{"1.0.0.7", "1.0.0"}, {"1.0.0", "1.0.0"}, {"2.1", "2.1"}, {"3", "3"}, {"", ""}, {"1.2.3.4.5", "1.2.3"},
               {"..", ".."}, {"...", ".."}};
  for (const Case& c : cases) EXPECT_EQ(CutBundleVersion(c.version), c.shown) << c.version;
  EXPECT_EQ(GetBundleVersion(), "1.0.0");
}

}  // namespace
