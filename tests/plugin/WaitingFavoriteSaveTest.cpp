// A project saved in favorites mode while a favorite preset and a bank wait for the connect's
// sync: the chunks the host gets hold the favorite the instance ends with, in its own slot.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

#include "files/DataFileTypes.h"
#include "tests/plugin/SavedChunkImage.h"
#include "tests/plugin/WaitingChunkFixture.h"
#include "toolkit/GsvMessageBox.h"

namespace synthtest {
namespace {

using WaitingChunkSaveTest = WaitingChunkFixture;

constexpr int32_t kSaved = 5;

TEST_F(WaitingChunkSaveTest, AFavoriteProjectSavedWhileChunksWaitIsWhatTheyLeave) {
  enum class Given { kBankThenPreset, kPresetThenBank, kPresetAlone };
  const struct {
    const char* what;
    Given given;
  } cases[] = {
      {"favorites mode, bank then preset", Given::kBankThenPreset},
      {"favorites mode, preset then bank", Given::kPresetThenBank},
      {"favorites mode, a preset alone", Given::kPresetAlone},
  };
  for (size_t index = 0; index < std::size(cases); ++index) {
    const auto& c = cases[index];
    SCOPED_TRACE(c.what);
    gsv::MessageBoxScript script;
    script.Press("OK");  // the retry after bank A's silence
    NumberFavorites();
    CRemoteSynthImpl& source = Connected(kFavoritesMode);
    ASSERT_EQ(source.GetLinkMode(), kFavoritesMode);
    source.SelectSound(Q52730::SoundRef{0, kSaved});
    const Bytes bank = GetChunk(false);
    Bytes changed;
    const Bytes preset = FavoritePreset(source, kSaved, changed, static_cast<int32_t>(1 + index));
    const Bytes original = FavoriteIn(ImageOf(source), kSaved);
    ASSERT_FALSE(bank.empty());
    ASSERT_FALSE(preset.empty());
    const int32_t presetType = ReadSavedChunk(source, preset, ImageOf(source)).fileType;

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
    const Bytes favorite = c.given == Given::kPresetThenBank ? original : changed;
    ASSERT_EQ(CurrentFavorite(end), kSaved) << "the instance's current favorite";
    ASSERT_EQ(FavoriteIn(end, kSaved), favorite) << "the instance's end";
    EXPECT_EQ(next.GetLinkMode(), kFavoritesMode);

    const SavedChunk b = ReadSavedChunk(next, savedBank, Bytes(img::kImageSize, 0));
    ASSERT_TRUE(b.read) << "the bank chunk saved meanwhile";
    EXPECT_EQ(b.fileType, Q52730::datafile::kSelectedParts);
    EXPECT_EQ(CurrentFavorite(b.image), kSaved) << "the bank chunk's current favorite";
    EXPECT_EQ(FavoriteIn(b.image, kSaved), favorite) << "the bank chunk's favorite";
    // A favorite preset reads into favorite 0 of the image it is read over; its record names its own.
    const SavedChunk p = ReadSavedChunk(next, savedPreset, end);
    ASSERT_TRUE(p.read) << "the preset chunk saved meanwhile";
    EXPECT_EQ(p.fileType, presetType);
    EXPECT_EQ(CurrentFavorite(p.image), kSaved) << "the favorite the preset chunk names";
    EXPECT_EQ(FavoriteIn(p.image, 0), favorite) << "the preset chunk's favorite";
    EXPECT_TRUE(sim.Violations().empty());
  }
}

}  // namespace
}  // namespace synthtest
