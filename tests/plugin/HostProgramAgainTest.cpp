// A host that selects again the program it was told is current (effSetProgram with the index
// effGetProgram gave) asks for no program change: the edit buffer a project restored stays, on
// the instrument, in the image and in the next save. A program the host names that is not the
// current one is still selected.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/plugin/SavedChunkImage.h"
#include "tests/plugin/WaitingChunkFixture.h"

namespace synthtest {
namespace {

Bytes CurrentProgramIn(const Bytes& image) {
  return Bytes(image.begin() + img::kCurrentProgramOffset,
               image.begin() + img::kCurrentProgramOffset + img::kProgramSize);
}

using HostProgramAgainTest = WaitingChunkFixture;

TEST_F(HostProgramAgainTest, SelectingTheCurrentProgramAgainKeepsTheRestoredEditBuffer) {
  CRemoteSynthImpl& first = Open();
  Settle(first);
  // The musician's unsaved edit of the program being played, in the project the host keeps.
  uint8_t* current = first.GetImage() + img::kCurrentProgramOffset;
  std::memcpy(current, "Edited current          ", 24);
  current[40] ^= 0x11;
  const Bytes edited(current, current + img::kProgramSize);
  const Bytes project = GetChunk(false);
  ASSERT_FALSE(project.empty());

  CRemoteSynthImpl& m = Open();
  ASSERT_EQ(SetChunk(project, false), 1);
  Settle(m);
  ASSERT_TRUE(sim.Memory().currentProgram == edited) << "the restore did not send the edit buffer";

  const VstIntPtr program = host.Dispatch(effect, effGetProgram);
  host.Dispatch(effect, effSetProgram, 0, program);
  loop.RunFor(50);
  m.ApplyReceived();
  EXPECT_TRUE(sim.Memory().currentProgram == edited) << "the instrument's edit buffer was reloaded";
  EXPECT_TRUE(CurrentProgramIn(ImageOf(m)) == edited) << "the image's edit buffer was reloaded";
  const SavedChunk saved = ReadSavedChunk(m, GetChunk(false), Bytes(img::kImageSize, 0));
  ASSERT_TRUE(saved.read);
  EXPECT_TRUE(CurrentProgramIn(saved.image) == edited) << "the next save lost the edit buffer";
  EXPECT_EQ(host.Dispatch(effect, effGetProgram), program);

  // Another program is a program change: the instrument and the image take the stored one.
  const VstIntPtr next = (program + 1) % 128;
  const Q52730::SoundRef now = m.GetCurrentBankIndex();
  const uint8_t* stored = m.GetImage() + img::ProgramOffset(now.bank, static_cast<int32_t>(next));
  const std::string storedName(reinterpret_cast<const char*>(stored), 24);
  const auto playing = [&] {
    const Bytes p = sim.Memory().currentProgram;
    return p.size() >= 24 && std::string(p.begin(), p.begin() + 24) == storedName;
  };
  host.Dispatch(effect, effSetProgram, 0, next);
  for (int i = 0; i < 4000 && !playing(); ++i) loop.Pump(5);
  m.ApplyReceived();
  EXPECT_TRUE(playing()) << "the instrument did not take the program change";
  EXPECT_EQ(host.Dispatch(effect, effGetProgram), next);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.GetImage() + img::kCurrentProgramOffset), 24), storedName)
      << "the image did not take the program change";
  EXPECT_TRUE(sim.Memory().currentProgram == CurrentProgramIn(ImageOf(m)));
  EXPECT_TRUE(sim.Violations().empty());
}

}  // namespace
}  // namespace synthtest
