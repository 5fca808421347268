// The process's first model made while another thread builds the shared data it reads: the
// model is the one made once everything is built (its image, the one preset area), and the two
// threads meet only through the tables' own locks and the statics' guards (the ThreadSanitizer
// build checks that). A process of its own: nothing shared may be built before the test.
#include <cstring>
#include <thread>

#include "link/synth/ImageTemplates.h"
#include "link/synth/SharedDataWarmUp.h"
#include "tests/synth/SynthFixture.h"

namespace synthtest {
namespace {

class SharedDataWarmUpTest : public SynthFixture {};

TEST_F(SharedDataWarmUpTest, TheFirstModelMadeBesideTheWarmUpIsTheModelMadeOnceAllIsBuilt) {
  std::thread warm([] { Q52730::WarmSharedModelData(0); });
  std::unique_ptr<Q52730::CRemoteSynthImpl> first = NewModel();
  warm.join();
  std::unique_ptr<Q52730::CRemoteSynthImpl> later = NewModel();  // everything shared built by now

  EXPECT_EQ(std::memcmp(first->GetImage(), later->GetImage(), img::kImageSize), 0);
  EXPECT_EQ(first->GetPresetPrograms(), later->GetPresetPrograms());
  EXPECT_EQ(first->GetPresetPrograms(), Q52730::templates::PresetPrograms());
}

}  // namespace
}  // namespace synthtest
