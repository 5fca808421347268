// The skin's images of the editor's first frame: decoded ahead on a worker from the first use,
// each once, taken by the first open in the order it asks for them; an instance the host turns on
// and closes without an editor ends the worker and keeps nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/FirstFrameImages.h"
#include "tests/plugin/PluginFixture.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvContentView.h"
#include "toolkit/GsvPlatform.h"

namespace {

class FirstOpenImagesTest : public PluginFixture {
 protected:
  void TearDown() override {
    PluginFixture::TearDown();
    GsvSetPluginBundle("");
  }
  // The instance, on the users' skin.
  void LoadOnTheSkin() {
    Load();
    GsvSetPluginBundle(PLIMB2_BUNDLE_DIR);
  }
  CBitmapRepository* Images() { return CBitmapRepository::GetInstance(); }

  gsv::HeadlessContentViews views;
};

// The list is what the open draws: a name it misses would be decoded on the message thread
// during the open, one too many would be decoded for nothing.
TEST_F(FirstOpenImagesTest, TheFirstOpenAsksForTheImagesDecodedAheadInTheirOrderAndDecodesEachOnce) {
  LoadOnTheSkin();
  ASSERT_EQ(host.Dispatch(effect, effEditOpen, 0, 0, nullptr), 1);
  ASSERT_NE(Images(), nullptr);
  EXPECT_EQ(Images()->AskedNames(), FirstFrameImages());
  EXPECT_EQ(Images()->DecodeCount(), static_cast<int>(FirstFrameImages().size()));
  host.Dispatch(effect, effEditClose);
}

TEST_F(FirstOpenImagesTest, TurningOnDecodesTheFirstFrameAheadAndTheOpenDecodesNothingMore) {
  LoadOnTheSkin();
  Use();
  ASSERT_NE(Images(), nullptr);
  Images()->WaitForPrefetch();
  const int ahead = Images()->DecodeCount();
  EXPECT_EQ(ahead, static_cast<int>(FirstFrameImages().size()));
  ASSERT_EQ(host.Dispatch(effect, effEditOpen, 0, 0, nullptr), 1);
  EXPECT_EQ(Images()->DecodeCount(), ahead);
  host.Dispatch(effect, effEditClose);
}

// A host's scan that turns the instance on: the close ends the worker in the middle of its list,
// at once; the repository and its images go with the last instance (the leak check sees the rest).
TEST_F(FirstOpenImagesTest, AnInstanceTurnedOnAndClosedAtOnceEndsTheDecoding) {
  for (int round = 0; round < 3; ++round) {
    LoadOnTheSkin();
    Use();
    ASSERT_NE(Images(), nullptr);
    host.Close(effect);
    effect = nullptr;
    EXPECT_EQ(Images(), nullptr) << round;
  }
}

}  // namespace
