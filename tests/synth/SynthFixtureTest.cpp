// The fixture's instrument: every fixture starts from the whole fill, whatever the one before it
// wrote into its instrument's memory.
#include <gtest/gtest.h>

#include "tests/synth/SynthFixture.h"

namespace synthtest {
namespace {

class Fixture : public SynthFixture {
 public:
  void TestBody() override {}
  using SynthFixture::sim;
};

TEST(SynthFixtureFill, EachInstrumentStartsWithTheWholeFill) {
  plimb2sim::SimMemory fresh;
  fresh.FillPattern();
  const Bytes filled = fresh.ToImage();
  for (int round = 0; round < 2; ++round) {
    Fixture fixture;
    EXPECT_TRUE(fixture.sim.Memory().ToImage() == filled) << "fixture " << round;
    fixture.sim.WithMemory([](plimb2sim::SimMemory& m) {
      m.global[9] ^= 0xFF;
      m.programs[5] ^= 0xFF;
      m.multis[1].emptyFlag = 0;
    });
    EXPECT_FALSE(fixture.sim.Memory().ToImage() == filled);
  }
}

}  // namespace
}  // namespace synthtest
