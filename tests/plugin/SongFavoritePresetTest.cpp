// The preset chunks of sequencer and favorites mode: the song or favorite the host gives is what
// the instance holds, what the instrument holds once connected, and what the host gets back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "tests/plugin/WaitingChunkFixture.h"

namespace synthtest {
namespace {

constexpr uint8_t kSequencerMode = 4;
constexpr int32_t kFavorite = 5, kOtherFavorite = 9;

std::string NameAt(const Bytes& image, int32_t at) { return std::string(reinterpret_cast<const char*>(image.data() + at), 24); }
bool Holds(const Bytes& chunk, const char* text) {
  return std::search(chunk.begin(), chunk.end(), text, text + std::strlen(text)) != chunk.end();
}

struct When {
  const char* what;
  bool connected;  // given to a connected instance, else to a new one before its connect
  const char* song;  // the name of the host's song (24 characters), new to the instrument
};
constexpr When kWhen[] = {{"connected", true, "Host song, connected    "},
                          {"before the connect", false, "Host song, not connected"}};

class SongFavoritePresetTest : public WaitingChunkFixture {
 protected:
  static int32_t Song(const Bytes& image) { return image[img::CurrentSoundRecordOffset(2) + 1]; }
  static int32_t SongRecord(const Bytes& image) { return img::MultiRecordOffset(Song(image)); }
};

TEST_F(SongFavoritePresetTest, ASequencerPresetIsKeptSentAndGivenBack) {
  for (const When& when : kWhen) {
    SCOPED_TRACE(when.what);
    CRemoteSynthImpl& first = Connected(kSequencerMode);
    const std::string before = NameAt(ImageOf(first), img::kCurrentMultiOffset);
    ASSERT_NE(before, when.song);
    std::memcpy(first.GetImage() + img::kCurrentMultiOffset, when.song, 24);
    const Bytes preset = GetChunk(true);
    std::memcpy(first.GetImage() + img::kCurrentMultiOffset, before.data(), 24);
    ASSERT_TRUE(Holds(preset, when.song));
    ASSERT_NE(NameAt(sim.Memory().ToImage(), SongRecord(ImageOf(first))), when.song);

    CRemoteSynthImpl& m = when.connected ? first : Open();
    EXPECT_EQ(SetChunk(preset, true), 1);
    if (!when.connected) {
      EXPECT_EQ(NameAt(ImageOf(m), img::kCurrentMultiOffset), when.song) << "before the connect";
      sim.ClearTranscript();
    }
    Settle(m);
    const Bytes image = ImageOf(m);
    EXPECT_EQ(NameAt(image, img::kCurrentMultiOffset), when.song) << "the instance's current multi";
    EXPECT_EQ(NameAt(image, SongRecord(image)), when.song) << "the instance's song";
    EXPECT_EQ(NameAt(sim.Memory().ToImage(), SongRecord(image)), when.song) << "the instrument's song";
    // The instance's own mode is the project's: a sequencer preset is what it gives in that mode.
    if (when.connected) {
      ASSERT_EQ(m.GetLinkMode(), kSequencerMode);
      EXPECT_TRUE(Holds(GetChunk(true), when.song)) << "the preset the host gets back";
    }
    EXPECT_TRUE(sim.Violations().empty());
  }
}

// The preset of favorites mode is the current favorite: it goes back to that favorite, however
// the instance's current favorite has moved meanwhile, and no other favorite changes.
TEST_F(SongFavoritePresetTest, AFavoritePresetLoadsIntoItsOwnFavorite) {
  for (const When& when : kWhen) {
    SCOPED_TRACE(when.what);
    NumberFavorites();
    CRemoteSynthImpl& first = Connected(kFavoritesMode);
    Bytes changed;
    const Bytes preset = FavoritePreset(first, kFavorite, changed);
    const Bytes original = ImageOf(first);
    ASSERT_FALSE(preset.empty());
    ASSERT_NE(FavoriteIn(sim.Memory().ToImage(), kFavorite), changed);

    CRemoteSynthImpl& m = when.connected ? first : Open();
    if (when.connected) m.SelectSound(Q52730::SoundRef{0, kOtherFavorite});
    EXPECT_EQ(SetChunk(preset, true), 1);
    if (!when.connected) {
      EXPECT_EQ(FavoriteIn(ImageOf(m), kFavorite), changed) << "before the connect";
      sim.ClearTranscript();
    }
    Settle(m);
    const Bytes image = ImageOf(m);
    EXPECT_EQ(FavoriteIn(image, kFavorite), changed) << "the instance's favorite";
    EXPECT_EQ(FavoriteIn(sim.Memory().ToImage(), kFavorite), changed) << "the instrument's favorite";
    for (const int32_t other : {0, kOtherFavorite})
      EXPECT_EQ(FavoriteIn(image, other), FavoriteIn(original, other)) << "favorite " << other;
    if (when.connected) {
      EXPECT_EQ(image[img::CurrentSoundRecordOffset(3) + 1], kFavorite) << "the current favorite";
      const Bytes back = GetChunk(true);
      EXPECT_NE(std::search(back.begin(), back.end(), changed.begin(), changed.end()), back.end())
          << "the preset the host gets back";
    }
    EXPECT_TRUE(sim.Violations().empty());
  }
}

}  // namespace
}  // namespace synthtest
