// A bank chunk carries every part the musician has records of, not only the parts of the data
// selection: a bank received outside it is in the project, and its restore beside an instrument
// that holds other sounds there puts the project's back. Parts the musician never had stay out.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "files/ChunkBuffer.h"
#include "files/DataFileTypes.h"
#include "tests/synth/SynthFixture.h"

namespace synthtest {
namespace {

namespace ft = Q52730::datafile;
using namespace Q52730;

constexpr int32_t kFlagStored = 2;

struct Part {
  const char* what;
  int32_t offset, size, recordSize;
  int32_t changedByte;  // within each record: what the other instrument holds differently
};

const Part kProgramBankA{"program bank A", img::ProgramOffset(0, 0), img::kProgramBankSize, img::kProgramSize, 0};
const Part kProgramBankB{"program bank B", img::ProgramOffset(1, 0), img::kProgramBankSize, img::kProgramSize, 0};
const Part kCombinationBankC{"combination bank C", img::CombinationOffset(2, 0), img::kCombinationBankSize,
                             img::kCombinationSize, 0};
const Part kFavorites{"the favorites", img::kFavoritesOffset, img::kFavoriteCount * img::kFavoriteSize,
                      img::kFavoriteSize, 3};

class ChunkSelectionTest : public SynthFixture {
 protected:
  // The data selection names nothing but the global data.
  void SelectOnlyGlobal() {
    for (SetupParamId id : {kSetupAllSw, kSetupProgSw, kSetupCombiSw, kSetupMultiSw, kSetupFavoriteSw,
                            kSetupArpPatSw, kSetupDrumkitSw})
      SetSetup(SetupId(id), 0);
    SetSetup(SetupId(kSetupGlobalSw), 1);
  }
  void Connect() {
    model.reset();
    SelectOnlyGlobal();
    ASSERT_TRUE(Model().Connect(false, true));
    loop.RunUntilIdle();
  }
  Bytes Saved() {
    Bytes out;
    CChunkOutBuffer buffer(out);
    std::ostream stream(&buffer);
    EXPECT_TRUE(Model().SaveToStream(stream, ft::kSelectedParts, 0));
    return out;
  }
  bool Given(const Bytes& chunk) {
    CSpanInBuffer buffer(chunk.data(), chunk.size());
    std::istream stream(&buffer);
    return Model().LoadFromStream(stream, false, false);
  }
  void Pump() {
    for (int i = 0; i < 4000 && (Model().HasWaitingChunk() || Model().IsTransferring()); ++i) loop.RunFor(10);
    loop.RunUntilIdle();
  }
  // The instrument's sounds of a part changed, as another instrument holds them.
  void ChangeOnTheInstrument(const Part& part) {
    sim.WithMemory([&](plimb2sim::SimMemory& m) {
      Bytes image = m.ToImage();
      for (int32_t at = part.offset; at < part.offset + part.size; at += part.recordSize) {
        uint8_t& b = image[static_cast<size_t>(at + part.changedByte)];
        b = static_cast<uint8_t>(b == 'Q' ? 'R' : 'Q');
      }
      ASSERT_TRUE(m.FromImage(image));
    });
  }
};

TEST_F(ChunkSelectionTest, APartReceivedOutsideTheDataSelectionIsInTheChunkAndGoesBackAtItsRestore) {
  struct Case {
    Part part;
    std::function<bool(CRemoteSynthImpl&, LinkStatus*)> receive;
  };
  const Case cases[] = {
      {kProgramBankA,
       [](CRemoteSynthImpl& m, LinkStatus* s) { return m.ExecuteCommand(kCmdReceiveSounds, 2, 0, -1, kFlagStored, s); }},
      {kCombinationBankC,
       [](CRemoteSynthImpl& m, LinkStatus* s) { return m.ExecuteCommand(kCmdReceiveSounds, 0, 2, -1, kFlagStored, s); }},
      {kFavorites, [](CRemoteSynthImpl& m, LinkStatus* s) { return m.ExecuteCommand(kCmdReceiveFavorites, -1, 0, 0, 0, s); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part.what);
    sim.WithMemory([](plimb2sim::SimMemory& m) { m = FilledMemory(); });
    Connect();
    LinkStatus status = 0;
    ASSERT_TRUE(c.receive(Model(), &status));
    const Bytes received = Slice(c.part.offset, c.part.size);
    ASSERT_EQ(received, SimSlice(c.part.offset, c.part.size));
    const Bytes project = Saved();

    // Reopened beside an instrument that holds other sounds in the part and in bank B.
    ChangeOnTheInstrument(c.part);
    ChangeOnTheInstrument(kProgramBankB);
    const Bytes otherB = SimSlice(kProgramBankB.offset, kProgramBankB.size);
    ASSERT_NE(SimSlice(c.part.offset, c.part.size), received);
    Connect();
    ASSERT_TRUE(Given(project));
    Pump();
    EXPECT_EQ(SimSlice(c.part.offset, c.part.size), received) << "the project's part did not go back";
    EXPECT_EQ(Slice(c.part.offset, c.part.size), received);
    EXPECT_EQ(SimSlice(kProgramBankB.offset, kProgramBankB.size), otherB) << "a bank never had went out";
    EXPECT_TRUE(sim.Violations().empty());

    // The project comes back whole in the next save: the part is the musician's again.
    const Bytes again = Saved();
    model.reset();
    SelectOnlyGlobal();
    ASSERT_TRUE(Given(again));
    EXPECT_EQ(Slice(c.part.offset, c.part.size), received);
  }
}

}  // namespace
}  // namespace synthtest
