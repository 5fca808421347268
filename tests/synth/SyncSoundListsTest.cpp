// The category lists after a data sync hold what the sync received, also when it stopped half
// way: they are rebuilt once, when the sync ends, not after each bank.
#include <cstring>

#include "tests/synth/SynthFixture.h"

namespace synthtest {
namespace {

using plimb2sim::Fault;
using plimb2sim::Match;
using namespace Q52730;

// Whether a category list of the mode holds a sound of that name.
bool Holds(CRemoteSynthImpl& model, int32_t mode, int32_t category, const std::string& name) {
  IBankList* lists = model.GetCategoryList(mode);
  IBank* list = lists ? lists->GetBank(category) : nullptr;
  for (int32_t i = 0; list && i < list->GetCount(); ++i)
    if (ISound* sound = list->GetSound(i); sound && sound->GetName() == name) return true;
  return false;
}

class SyncSoundListsTest : public SynthFixture {
 protected:
  // Program UA-007 (bank 6) in category 5, combination B-003 in category 4, on the instrument.
  void PutProbes() {
    sim.WithMemory([](plimb2sim::SimMemory& m) {
      auto p = m.Program(6, 7);
      std::memset(p.data(), 0, 24);
      std::memcpy(p.data(), "Program Probe", 13);
      p[img::kProgramCategoryByte] = 5;
      auto c = m.Combination(1, 3);
      std::memset(c.data(), 0, 24);
      std::memcpy(c.data(), "Combi Probe", 11);
      c[img::kCombinationCategoryByte] = 4;
    });
  }
};

TEST_F(SyncSoundListsTest, TheCategoryListsShowWhatTheSyncReceived) {
  struct Case {
    const char* name;
    bool failCombinations;  // the first combination bank refused: the sync stops there
    bool combiProbe;        // expected in the combination lists
  };
  const Case cases[] = {{"a whole sync", false, true}, {"a sync that stopped at the combinations", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model.reset();
    sim.ClearFaults();
    sim.WithMemory([](plimb2sim::SimMemory& m) { m.FillPattern(); });
    ASSERT_TRUE(Model().Connect(false, true));
    loop.RunUntilIdle();
    Model().ApplyReceived();
    ASSERT_FALSE(Holds(Model(), 2, 5, "Program Probe"));
    PutProbes();
    if (c.failCombinations) sim.AddFault({Match::Function(0x72, 0x11), Fault::Action::kStatus, 0x01});
    LinkStatus status = 0;
    EXPECT_EQ(Model().ExecuteCommand(kCmdReceiveAll, 0, 0, 0, 0, &status), !c.failCombinations);
    loop.RunUntilIdle();
    Model().ApplyReceived();
    EXPECT_TRUE(Holds(Model(), 2, 5, "Program Probe"));
    EXPECT_EQ(Holds(Model(), 0, 4, "Combi Probe"), c.combiProbe);
    Model().Disconnect();
  }
}

}  // namespace
}  // namespace synthtest
