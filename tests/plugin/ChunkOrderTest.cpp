// A bank chunk and a preset chunk that a host gives while the connect's sync runs, in either
// order: both wait for the sync's end, and the one given last is what the instance ends with. A
// bank then a preset of its current sound keeps both: the bank's sounds and the preset's edit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/plugin/WaitingChunkFixture.h"
#include "toolkit/GsvMessageBox.h"

namespace synthtest {
namespace {

using ChunkOrderTest = WaitingChunkFixture;

constexpr char kPresetName[] = "Edited in the preset    ";

// Where the current sound of a mode is edited: the current program or combination.
int32_t EditOffset(uint8_t mode) { return mode == 0 ? img::kCurrentCombinationOffset : img::kCurrentProgramOffset; }

std::string EditName(const Bytes& image, uint8_t mode) {
  return std::string(reinterpret_cast<const char*>(image.data() + EditOffset(mode)), 24);
}

TEST_F(ChunkOrderTest, ABankAndAPresetGivenDuringTheSyncLoadInTheOrderGiven) {
  struct Case {
    const char* what;
    uint8_t mode;
    bool presetLast;
  };
  const Case cases[] = {
      {"program mode, bank then preset", 2, true},
      {"program mode, preset then bank", 2, false},
      {"combination mode, bank then preset", 0, true},
      {"combination mode, preset then bank", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gsv::MessageBoxScript script;
    script.Press("OK");  // the retry after bank A's silence
    // A project's bank, and a preset of its current sound edited after the bank was saved.
    Names bankNames;
    const Bytes bank = Project(c.mode, "Bank", bankNames);
    ASSERT_FALSE(bank.empty());
    CRemoteSynthImpl& source = *dynamic_cast<CRemoteSynthImpl*>(
        static_cast<Q52730Vst*>(AudioEffect::FromAEffect(effect))->Model());  // the project's instance
    const std::string bankEdit = EditName(ImageOf(source), c.mode);
    ASSERT_NE(bankEdit, kPresetName);
    std::memcpy(source.GetImage() + EditOffset(c.mode), kPresetName, 24);
    const Bytes preset = GetChunk(true);
    ASSERT_FALSE(preset.empty());

    CRemoteSynthImpl& next = DuringTheSync([&] {
      if (c.presetLast) {
        EXPECT_EQ(SetChunk(bank, false), 1);
        EXPECT_EQ(SetChunk(preset, true), 1);
      } else {
        EXPECT_EQ(SetChunk(preset, true), 1);
        EXPECT_EQ(SetChunk(bank, false), 1);
      }
    });
    ASSERT_TRUE(next.StageListRunning() || next.HasWaitingChunk()) << "the chunks did not wait for the sync";
    Settle(next);
    const Bytes image = ImageOf(next);
    const std::string last = c.presetLast ? std::string(kPresetName) : bankEdit;
    EXPECT_EQ(EditName(image, c.mode), last);
    EXPECT_EQ(EditName(sim.Memory().ToImage(), c.mode), last) << "the instrument's edit";
    EXPECT_EQ(Indexed(), bankNames) << "the bank's sounds";
    EXPECT_EQ(BankNamesOf(next, sim.Memory().ToImage()), bankNames) << "the instrument's sounds";
    EXPECT_TRUE(sim.Violations().empty());
  }
}

}  // namespace
}  // namespace synthtest
