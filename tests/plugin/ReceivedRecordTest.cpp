// One program received into a bank that the connect's sync left untouched: the project saved
// then holds that bank as the instrument's only for what came from it. Restored on another
// instrument, the bank's other programs there stay as they were: the initial records that filled
// the rest of the bank are not sent over them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "link/RemoteSynth.h"
#include "link/synth/ImageOrigins.h"
#include "model/Section.h"
#include "model/SetupTable.h"
#include "tests/plugin/WaitingChunkFixture.h"

namespace synthtest {
namespace {

using ReceivedRecordTest = WaitingChunkFixture;

constexpr int32_t kBank = 3, kProgram = 5;
constexpr int32_t kFlagStored = 2;

std::string ProgramName(const Bytes& image, int32_t bank, int32_t number) {
  return std::string(reinterpret_cast<const char*>(image.data() + img::ProgramOffset(bank, number)), 24);
}

TEST_F(ReceivedRecordTest, AProgramReceivedIntoAnUntouchedBankLeavesTheOtherInstrumentsProgramsOfIt) {
  // The first instrument's sync leaves program bank D as the initial image has it.
  CRemoteSynthImpl& first = Open();
  first.SetupSection().SetValueEx(SetupId(kSetupAllSw), 0, kSetNotify | kSetForce, 0);
  first.SetupSection().SetValueEx(SetupProgBankId(kBank), 0, kSetNotify | kSetForce, 0);
  Settle(first);
  const auto bankD = static_cast<Q52730::ImageSlice>(Q52730::kSliceProgramBank + kBank);
  for (int32_t n : {0, kProgram, 127})
    ASSERT_EQ(first.OriginOf(Q52730::RecordOf(bankD, n)), Q52730::RecordOrigin::kInitial) << n;

  // One of its programs comes from the instrument.
  LinkStatus status = 0;
  ASSERT_TRUE(first.ExecuteCommand(Q52730::kCmdReceiveSounds, 2, kBank, kProgram, kFlagStored, &status));
  loop.RunFor(50);
  const Bytes firstInstrument = sim.Memory().ToImage();
  ASSERT_EQ(ProgramName(ImageOf(first), kBank, kProgram), ProgramName(firstInstrument, kBank, kProgram));
  ASSERT_NE(ProgramName(ImageOf(first), kBank, kProgram + 1), ProgramName(firstInstrument, kBank, kProgram + 1))
      << "the rest of the bank is still the initial image's";
  // The project holds every bank, and the next instance syncs and sends every bank.
  first.SetupSection().SetValueEx(SetupProgBankId(kBank), 1, kSetNotify | kSetForce, 0);
  first.SetupSection().SetValueEx(SetupId(kSetupAllSw), 1, kSetNotify | kSetForce, 0);
  const Bytes project = GetChunk(false);
  ASSERT_FALSE(project.empty());
  host.Close(effect);
  effect = nullptr;

  // The project reopens beside another instrument, whose bank D holds sounds of its own.
  backend.RemoveDevice(device.Refs().id);
  plimb2sim::CSimInstrument second;
  second.WithMemory([](plimb2sim::SimMemory& m) {
    m = FilledMemory();
    for (size_t n = 0; n < kBankSize; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "%-24.24s", ("Second instrument " + std::to_string(n)).c_str());
      std::memcpy(m.Program(kBank, n).data(), name, 24);
    }
  });
  const Bytes before = second.Memory().ToImage();
  {
    plimb2sim::CSimLoopbackDevice secondDevice(backend, second);
    CRemoteSynthImpl& next = Open();
    EXPECT_EQ(SetChunk(project, false), 1);
    Settle(next);
    host.Close(effect);
    effect = nullptr;
  }
  const Bytes after = second.Memory().ToImage();
  std::string changed;
  for (int32_t n = 0; n < kBankSize; ++n)
    if (n != kProgram && std::memcmp(after.data() + img::ProgramOffset(kBank, n),
                                     before.data() + img::ProgramOffset(kBank, n), img::kProgramSize) != 0)
      changed += (changed.empty() ? "now \"" + ProgramName(after, kBank, n) + "\": " : std::string()) +
                 std::to_string(n) + " ";
  EXPECT_EQ(changed, "") << "programs of bank D the second instrument no longer holds";
  EXPECT_TRUE(second.Violations().empty());
}

}  // namespace
}  // namespace synthtest
