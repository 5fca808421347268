// A preset chunk carries its mode: the instance given a preset of another mode than its own
// ends in the preset's mode, on the instrument too, and the preset the host saves next is of the
// kind it gave, holding its sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "files/DataFileTypes.h"
#include "tests/plugin/SavedChunkImage.h"
#include "tests/plugin/WaitingChunkFixture.h"
#include "toolkit/GsvMessageBox.h"

namespace synthtest {
namespace {

namespace ft = Q52730::datafile;

struct Kind {
  const char* what;
  uint8_t mode;  // the mode the preset is saved in
  uint8_t other;  // the mode the instance is in when it is given
  int32_t editOffset;  // the current sound the preset holds
  int32_t type;
};
const Kind kKinds[] = {
    {"sequencer preset on a program-mode instance", 4, 2, img::kCurrentMultiOffset, ft::kMulti},
    {"program preset on a combination-mode instance", 2, 0, img::kCurrentProgramOffset, ft::kProgram},
    {"combination preset on a program-mode instance", 0, 2, img::kCurrentCombinationOffset, ft::kCombination},
};

class PresetModeTest : public WaitingChunkFixture {
 protected:
  static bool Holds(const Bytes& chunk, const std::string& text) {
    return std::search(chunk.begin(), chunk.end(), text.begin(), text.end()) != chunk.end();
  }
};

TEST_F(PresetModeTest, APresetOfAnotherModeBringsItsMode) {
  for (const Kind& k : kKinds)
    for (const bool connected : {true, false}) {
      SCOPED_TRACE(std::string(k.what) + (connected ? ", connected" : ", before the connect"));
      const std::string name = std::string(connected ? "Mode preset, connected  " : "Mode preset, before     ");
      CRemoteSynthImpl& first = Connected(k.mode);
      const Bytes original = ImageOf(first);
      std::memcpy(first.GetImage() + k.editOffset, name.data(), 24);
      const Bytes preset = GetChunk(true);
      std::memcpy(first.GetImage() + k.editOffset, original.data() + k.editOffset, 24);
      ASSERT_EQ(ReadSavedChunk(first, preset, original).fileType, k.type);

      // The instrument is in the other mode when the preset comes back.
      CRemoteSynthImpl& m = connected ? first : Open();
      if (connected) first.SetMode(k.other);
      else sim.WithMemory([&](plimb2sim::SimMemory& memory) { memory.mode = k.other; });
      EXPECT_EQ(SetChunk(preset, true), 1);
      Settle(m);
      EXPECT_EQ(m.GetLinkMode(), k.mode) << "the instance's mode";
      EXPECT_EQ(sim.Memory().mode, k.mode) << "the instrument's mode";
      const Bytes back = GetChunk(true);
      EXPECT_EQ(ReadSavedChunk(m, back, ImageOf(m)).fileType, k.type) << "the kind the host gets back";
      EXPECT_TRUE(Holds(back, name)) << "the preset's sound in what the host gets back";
      EXPECT_TRUE(sim.Violations().empty());
    }
}

// In global mode a preset still brings the mode its sound plays in, whichever mode the instrument
// went to global mode from: the favorite plays, and the preset the host saves next holds it (a
// preset saved in global mode is empty).
TEST_F(PresetModeTest, AFavoritePresetTakesTheInstrumentOutOfGlobalMode) {
  constexpr uint8_t kGlobalMode = 6;
  constexpr int32_t kFavorite = 5;
  struct Case {
    const char* what;
    std::vector<uint8_t> panel;  // the modes the musician chooses on the panel
  };
  const Case cases[] = {
      {"from favorites mode", {kGlobalMode}},
      {"from favorites mode chosen again", {kFavoritesMode, kFavoritesMode, kGlobalMode}},
      {"from program mode", {2, kGlobalMode}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NumberFavorites();
    CRemoteSynthImpl& m = Connected(kFavoritesMode);
    Bytes changed;
    const Bytes preset = FavoritePreset(m, kFavorite, changed);
    for (const uint8_t mode : c.panel) {
      sim.SendModeChange(mode);
      ASSERT_TRUE(Eventually([&] {
        loop.Pump(5);
        return m.GetMode() == mode;
      }));
    }
    ASSERT_TRUE(GetChunk(true).empty()) << "a preset saved in global mode";

    EXPECT_EQ(SetChunk(preset, true), 1);
    Settle(m);
    EXPECT_EQ(m.GetMode(), kFavoritesMode) << "the instance's mode";
    EXPECT_EQ(m.GetLinkMode(), kFavoritesMode);
    EXPECT_EQ(sim.Memory().mode, kFavoritesMode) << "the instrument's mode";
    EXPECT_EQ(CurrentFavorite(ImageOf(m)), kFavorite);
    EXPECT_EQ(FavoriteIn(sim.Memory().ToImage(), kFavorite), changed) << "the instrument's favorite";
    const Bytes back = GetChunk(true);
    EXPECT_NE(std::search(back.begin(), back.end(), changed.begin(), changed.end()), back.end())
        << "the preset the host gets back";
    EXPECT_TRUE(sim.Violations().empty());
  }
}

// Saved while the bank of another mode and then the preset wait for the sync: the preset the host
// gets is of the preset's kind, and the bank's mode is the preset's.
TEST_F(PresetModeTest, APresetWaitingAfterABankOfAnotherModeIsSavedInItsKind) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.what);
    gsv::MessageBoxScript script;
    script.Press("OK");  // the retry after bank A's silence
    const std::string name = "Mode preset, waiting    ";
    Names names;
    const Bytes bank = Project(k.other, "Bank", names);
    CRemoteSynthImpl& first = Connected(k.mode);
    const Bytes original = ImageOf(first);
    std::memcpy(first.GetImage() + k.editOffset, name.data(), 24);
    const Bytes preset = GetChunk(true);
    std::memcpy(first.GetImage() + k.editOffset, original.data() + k.editOffset, 24);

    Bytes savedBank, savedPreset;
    CRemoteSynthImpl& next = DuringTheSync([&] {
      EXPECT_EQ(SetChunk(bank, false), 1);
      EXPECT_EQ(SetChunk(preset, true), 1);
      savedBank = GetChunk(false);
      savedPreset = GetChunk(true);
    });
    ASSERT_TRUE(next.StageListRunning() || next.HasWaitingChunk()) << "the chunks did not wait for the sync";
    Settle(next);
    EXPECT_EQ(next.GetLinkMode(), k.mode) << "the instance's mode";
    EXPECT_EQ(sim.Memory().mode, k.mode) << "the instrument's mode";
    const SavedChunk p = ReadSavedChunk(next, savedPreset, ImageOf(next));
    EXPECT_EQ(p.fileType, k.type) << "the preset saved meanwhile";
    EXPECT_TRUE(Holds(savedPreset, name));
    const SavedChunk b = ReadSavedChunk(next, savedBank, Bytes(img::kImageSize, 0));
    ASSERT_TRUE(b.read);
    EXPECT_EQ(b.image[img::kModeByteOffset], k.mode) << "the bank saved meanwhile";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.image.data() + k.editOffset), 24), name);
    EXPECT_TRUE(sim.Violations().empty());
  }
}

}  // namespace
}  // namespace synthtest
