// A host that saves its project while chunks wait for the connect's sync: the chunks it gets are
// the state the instance ends with once the waiting chunks have loaded in the order given.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "tests/plugin/SavedChunkImage.h"
#include "tests/plugin/WaitingChunkFixture.h"
#include "toolkit/GsvMessageBox.h"

namespace synthtest {
namespace {

using WaitingChunkSaveTest = WaitingChunkFixture;

// A name per case: a song the instrument took stays in its memory for the next case.
std::string PresetName(size_t index) {
  char name[32];
  std::snprintf(name, sizeof name, "Saved while it waited %02zu", index);
  return name;
}

int32_t EditOffset(uint8_t mode) {
  return mode == 0 ? img::kCurrentCombinationOffset : mode == 4 ? img::kCurrentMultiOffset : img::kCurrentProgramOffset;
}
int32_t PresetType(uint8_t mode) {
  return mode == 0 ? Q52730::datafile::kCombination : mode == 4 ? Q52730::datafile::kMulti : Q52730::datafile::kProgram;
}

std::string EditName(const Bytes& image, uint8_t mode) {
  return std::string(reinterpret_cast<const char*>(image.data() + EditOffset(mode)), 24);
}

TEST_F(WaitingChunkSaveTest, AProjectSavedWhileChunksWaitIsWhatTheyLeave) {
  enum class Given { kBankThenPreset, kPresetThenBank, kPresetAlone };
  struct Case {
    const char* what;
    uint8_t mode;
    Given given;
  };
  const Case cases[] = {
      {"program mode, bank then preset", 2, Given::kBankThenPreset},
      {"program mode, preset then bank", 2, Given::kPresetThenBank},
      {"program mode, a preset alone", 2, Given::kPresetAlone},
      {"combination mode, bank then preset", 0, Given::kBankThenPreset},
      {"combination mode, preset then bank", 0, Given::kPresetThenBank},
      {"combination mode, a preset alone", 0, Given::kPresetAlone},
      {"sequencer mode, bank then preset", 4, Given::kBankThenPreset},
      {"sequencer mode, preset then bank", 4, Given::kPresetThenBank},
      {"sequencer mode, a preset alone", 4, Given::kPresetAlone},
  };
  for (size_t index = 0; index < std::size(cases); ++index) {
    const Case& c = cases[index];
    SCOPED_TRACE(c.what);
    const std::string presetName = PresetName(index);
    gsv::MessageBoxScript script;
    script.Press("OK");  // the retry after bank A's silence
    Names bankNames;
    const Bytes bank = Project(c.mode, "Bank", bankNames);
    ASSERT_FALSE(bank.empty());
    CRemoteSynthImpl& source = Instance();
    const std::string bankEdit = EditName(ImageOf(source), c.mode);
    ASSERT_NE(bankEdit, presetName);
    std::memcpy(source.GetImage() + EditOffset(c.mode), presetName.data(), 24);
    const Bytes preset = GetChunk(true);
    ASSERT_FALSE(preset.empty());

    // Saved from the host's thread, served by the sync's progress loop.
    Bytes savedBank, savedPreset;
    CRemoteSynthImpl& next = DuringTheSync([&] {
      if (c.given != Given::kPresetThenBank) {
        if (c.given == Given::kBankThenPreset) EXPECT_EQ(SetChunk(bank, false), 1);
        EXPECT_EQ(SetChunk(preset, true), 1);
      } else {
        EXPECT_EQ(SetChunk(preset, true), 1);
        EXPECT_EQ(SetChunk(bank, false), 1);
      }
      savedBank = GetChunk(false);
      savedPreset = GetChunk(true);
    });
    ASSERT_TRUE(next.StageListRunning() || next.HasWaitingChunk()) << "the chunks did not wait for the sync";
    Settle(next);
    const Bytes end = ImageOf(next);
    const std::string edit = c.given == Given::kPresetThenBank ? bankEdit : presetName;
    ASSERT_EQ(EditName(end, c.mode), edit) << "the instance's end";

    const SavedChunk b = ReadSavedChunk(next, savedBank, Bytes(img::kImageSize, 0));
    ASSERT_TRUE(b.read) << "the bank chunk saved meanwhile";
    EXPECT_EQ(b.fileType, Q52730::datafile::kSelectedParts);
    EXPECT_EQ(EditName(b.image, c.mode), edit) << "the bank chunk's current sound";
    if (c.given != Given::kPresetAlone) EXPECT_EQ(BankNamesOf(next, b.image), bankNames) << "the bank chunk's sounds";
    const SavedChunk p = ReadSavedChunk(next, savedPreset, end);
    ASSERT_TRUE(p.read) << "the preset chunk saved meanwhile";
    EXPECT_EQ(p.fileType, PresetType(c.mode));
    EXPECT_EQ(EditName(p.image, c.mode), edit) << "the preset chunk's sound";
    EXPECT_TRUE(sim.Violations().empty());
  }
}

}  // namespace
}  // namespace synthtest
