// The generated skin's keyboard picture against the keyboard's tables: lighting one note changes
// pixels of that note's key and nothing outside its segments.
#include <gtest/gtest.h>

#include <vector>

#include "tests/toolkit/PixelSupport.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvControllerKeyboard.h"
#include "toolkit/GsvKeyboard.h"
#include "toolkit/GsvOffscreenContext.h"
#include "toolkit/GsvPlatform.h"
#include "toolkit/GsvWindowLayer.h"

namespace {

using namespace toolkit_test;
namespace kb = gsv_controller_keyboard;

// SetUp acquires the bitmap repository before asking it for the picture, and the layer exists and
// is shown before the keyboard joins it. The tests compare drawings through Drawn(), so what they
// see is the layer's offscreen rather than the picture itself.
class SkinKeyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CBitmapRepository::Acquire());
    GsvSetPluginBundle(PLIMB2_BUNDLE_DIR);
    keys = CBitmapRepository::GetInstance()->GetBitmap("ControllerKeyboard");
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(keys->GetWidth(), kb::kWidth);
    // The picture holds kPictures whole keyboards stacked vertically, so it is that many times as
    // high as the layer.
    ASSERT_EQ(keys->GetHeight(), kb::kHeight * CGsvCtrlKeyboard::kPictures);
    ASSERT_TRUE(layer.Create(0, 0, kb::kWidth, kb::kHeight, nullptr));
    ASSERT_TRUE(layer.Show(false));  // a shown layer holds the pixels drawn into
    const CGsvKeyboardParams p = data.Params(0, 0, keys);
    ASSERT_TRUE(keyboard.Create(&p, 80177, 0));
    ASSERT_TRUE(layer.AddControl(&keyboard, false));
    keyboard.Show(false);
  }
  void TearDown() override {
    // The layer was given a pointer to the keyboard and the keyboard's parameters carry the
    // repository's bitmap, so teardown runs in the reverse order of SetUp.
    keyboard.Destroy();
    layer.Destroy();
    CBitmapRepository::Release();
    GsvSetPluginBundle("");
  }
  // Returns a copy of the layer's pixels after an update, so an earlier result stays valid for
  // comparison while later calls draw over the offscreen.
  std::vector<uint32_t> Drawn() {
    keyboard.Update(false, false);
    return Snapshot(*layer.GetOffscreen()->GetBitmap());
  }

  GsvControllerKeyboardData data = GsvMakeControllerKeyboardData();
  CGsvBmp* keys = nullptr;
  CGsvWindowLayer layer;
  CGsvCtrlKeyboard keyboard;
};

TEST_F(SkinKeyboard, EachLitNoteChangesItsOwnKeyAndNothingOutsideItsSegments) {
  keyboard.SetDirty(true);
  const std::vector<uint32_t> unlit = Drawn();
  for (int n = 0; n < kb::kNotes; ++n) {
    SCOPED_TRACE(n);
    const CGsvKeyboardNote& note = data.notes[n];
    const int from = data.segments[note.firstSegment].left;
    // A negative secondSegment means that the note has one segment, whose right edge then closes
    // the range.
    const int to = data.segments[note.secondSegment >= 0 ? note.secondSegment : note.firstSegment].right;
    // The top bit marks the note as lit and the low bits carry its number. Line by line below, the
    // same number without that bit turns it off again.
    keyboard.SetValue(static_cast<int>(0x80000000u | (kb::kBaseNote + n)), true);
    const std::vector<uint32_t> lit = Drawn();
    int changedOwn = 0, ownPixels = 0;
    for (int y = 0; y < kb::kHeight; ++y)
      for (int x = 0; x < kb::kWidth; ++x) {
        const size_t i = static_cast<size_t>(y) * kb::kWidth + x;
        const bool changed = lit[i] != unlit[i];
        if (changed) {
          ASSERT_TRUE(x >= from && x < to) << "pixel " << x << "," << y << " outside the segments";
        }
        // The key's face, away from its outline and the shared edges.
        if (data.noteMap[i] == n && y > 2 && y < (kb::IsBlack(kb::kBaseNote + n) ? 40 : 66)) {
          // Rows 3 to 39 count for a black key and rows 3 to 65 for a white one.
          ++ownPixels;
          changedOwn += changed;
        }
      }
    EXPECT_GT(ownPixels, 0);
    // More than three quarters must change, kept in integers: of 100 pixels, 75 fail (300 against
    // 300) and 76 pass.
    EXPECT_GT(changedOwn * 4, ownPixels * 3) << changedOwn << " of " << ownPixels;
    keyboard.SetValue(kb::kBaseNote + n, true);
    // Going back to the unlit picture also gives the next note a clean baseline.
    EXPECT_EQ(Drawn(), unlit);
  }
}

}  // namespace
