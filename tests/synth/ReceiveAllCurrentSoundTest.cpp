// After Receive All the current-sound records name what the instrument plays, whatever the
// category lists begin with; so a bank file loaded afterwards selects nothing on the instrument
// and leaves its edit buffer alone.
#include <cstring>
#include <string>

#include "files/DataFileTypes.h"
#include "tests/synth/SynthFixture.h"

namespace synthtest {
namespace {

using namespace Q52730;

constexpr uint8_t kPlayedBank = 1, kPlayedNumber = 5;         // B-005, selected on the panel
constexpr uint8_t kFirstOfCategoryBank = 3, kFirstOfCategory = 20;  // D-020, the one program of category 0

TEST_F(SynthFixture, AfterReceiveAllTheCurrentRecordsNameWhatTheInstrumentPlays) {
  sim.WithMemory([](plimb2sim::SimMemory& m) {
    for (size_t b = 0; b < plimb2sim::SimMemory::kProgramBanks; ++b)
      for (size_t n = 0; n < plimb2sim::SimMemory::kSounds; ++n) {
        auto p = m.Program(b, n);
        const bool first = b == kFirstOfCategoryBank && n == kFirstOfCategory;
        p[img::kProgramCategoryByte] = static_cast<uint8_t>((p[img::kProgramCategoryByte] & 0xE0) | (first ? 0 : 1));
      }
  });
  ASSERT_TRUE(Model().Connect(false, true));
  loop.RunUntilIdle();
  Model().ApplyReceived();
  ASSERT_EQ(Model().GetLinkMode(), 2);

  // The musician plays B-005 and edits it on the panel.
  sim.SelectOnPanel(0, kPlayedBank, kPlayedNumber);
  ASSERT_TRUE(Eventually([&] {
    loop.RunUntilIdle();
    Model().ApplyReceived();
    return Model().GetCurrentBankIndex() == (SoundRef{kPlayedBank, kPlayedNumber});
  }));
  sim.WithMemory([](plimb2sim::SimMemory& m) { std::memcpy(m.currentProgram.data(), "Edited on the panel     ", 24); });
  const Bytes played = sim.Memory().currentProgram;
  const Bytes records = Slice(img::kCurrentSoundRecordsOffset, img::kCurrentSoundRecordCount * img::kCurrentSoundRecordSize);

  LinkStatus status = 1;
  ASSERT_TRUE(Model().ExecuteCommand(kCmdReceiveAll, 0, 0, 0, 0, &status));
  loop.RunUntilIdle();
  Model().ApplyReceived();
  EXPECT_EQ(Model().GetCurrentBankIndex(), (SoundRef{kPlayedBank, kPlayedNumber}));
  EXPECT_TRUE(Slice(img::kCurrentSoundRecordsOffset, img::kCurrentSoundRecordCount * img::kCurrentSoundRecordSize) ==
              records)
      << "a current-sound record changed";
  EXPECT_TRUE(Slice(img::kCurrentProgramOffset, img::kProgramSize) == played);
  ASSERT_EQ(Model().GetCategorySound(2, 0), (SoundRef{kFirstOfCategoryBank, kFirstOfCategory}));

  // A bank file of the bank the category lists begin with: its programs go out, the edit buffer stays.
  const std::string file = config.Path() + "/d.PMB2pbk";
  ASSERT_TRUE(Model().SaveFile(file, datafile::kProgramBank, kFirstOfCategoryBank)) << Model().GetFileError();
  ASSERT_TRUE(Model().LoadFile(file, kFirstOfCategoryBank)) << Model().GetFileError();
  loop.RunUntilIdle();
  Model().ApplyReceived();
  EXPECT_TRUE(sim.Memory().currentProgram == played) << "the instrument's edit buffer was replaced";
  EXPECT_TRUE(Slice(img::kCurrentProgramOffset, img::kProgramSize) == played) << "the image's edit buffer was replaced";
  EXPECT_EQ(Model().GetCurrentBankIndex(), (SoundRef{kPlayedBank, kPlayedNumber}));
  EXPECT_TRUE(sim.Violations().empty());
}

}  // namespace
}  // namespace synthtest
