// A favorite preset chunk whose record names no favorite there is, or whose record or data is cut
// short, is refused: the host is told, and neither the instance nor the instrument changes. A
// chunk without the record goes to the current favorite. A bank chunk naming a favorite that
// does not exist is refused the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "files/ByteOrder.h"
#include "files/ChunkWrapping.h"
#include "files/DataFileTypes.h"
#include "tests/plugin/WaitingChunkFixture.h"
#include "tests/support/ErrorLogCapture.h"
#include "toolkit/GsvMessageBox.h"

namespace synthtest {
namespace {

namespace ft = Q52730::datafile;
namespace bytes = Q52730::bytes;

constexpr int32_t kSaved = 5, kCurrent = 9;
// The favorite chunk: the wrapping header, the native header, the favorite, its record.
constexpr size_t kNative = ft::kPresetChunkHeaderSize;
constexpr size_t kFavoriteAt = kNative + ft::kNativeHeaderSize;
constexpr size_t kRecordAt = kFavoriteAt + img::kFavoriteSize;

// Takes count bytes out at position, and both length fields follow.
Bytes Without(Bytes chunk, size_t position, size_t count) {
  chunk.erase(chunk.begin() + static_cast<std::ptrdiff_t>(position),
              chunk.begin() + static_cast<std::ptrdiff_t>(position + count));
  for (const size_t header : {size_t{0}, kNative})
    bytes::PutBE32(chunk.data() + header + 4, bytes::GetBE32(chunk.data() + header + 4) - static_cast<uint32_t>(count));
  return chunk;
}

// Where a bank chunk saved from image holds the favorite record: it follows the current program
// and the combination, multi and program records, uncompressed. 0 when it is not found.
size_t BankFavoriteRecordAt(const Bytes& chunk, const Bytes& image) {
  Bytes raw(image.begin() + img::kCurrentProgramOffset, image.begin() + img::kCurrentProgramOffset + img::kProgramSize);
  for (const int32_t r : {1, 2, 0, 3}) {
    const auto record = image.begin() + img::CurrentSoundRecordOffset(r);
    raw.insert(raw.end(), record, record + img::kCurrentSoundRecordSize);
  }
  const auto at = std::search(chunk.begin(), chunk.end(), raw.begin(), raw.end());
  if (at == chunk.end()) return 0;
  return static_cast<size_t>(at - chunk.begin()) + img::kProgramSize + 3 * img::kCurrentSoundRecordSize;
}

class FavoriteRecordTest : public WaitingChunkFixture {
 protected:
  // The preset of favorite kSaved, changed from what the instrument holds; the instance's
  // favorite is kCurrent afterwards.
  Bytes SavedPreset(Bytes& changed) {
    NumberFavorites();
    CRemoteSynthImpl& m = Connected(kFavoritesMode);
    const Bytes preset = FavoritePreset(m, kSaved, changed);
    EXPECT_GT(preset.size(), kRecordAt + img::kCurrentSoundRecordSize);
    EXPECT_EQ(preset[kRecordAt + 1], kSaved);
    m.SelectSound(Q52730::SoundRef{0, kCurrent});
    return preset;
  }
};

TEST_F(FavoriteRecordTest, ABadFavoriteRecordIsRefused) {
  struct Case {
    const char* what;
    std::function<Bytes(Bytes)> spoil;
  };
  const Case cases[] = {
      {"record naming favorite 128", [](Bytes c) { c[kRecordAt + 1] = 128; return c; }},
      {"record naming favorite 255", [](Bytes c) { c[kRecordAt + 1] = 255; return c; }},
      {"record cut short", [](Bytes c) { c.resize(kRecordAt + 3); return c; }},
      {"record without the favorite's data", [](Bytes c) { return Without(c, kFavoriteAt, img::kFavoriteSize); }},
  };
  for (const Case& c : cases)
    for (const bool connected : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (connected ? ", connected" : ", before the connect"));
      Bytes changed;
      const Bytes preset = c.spoil(SavedPreset(changed));
      CRemoteSynthImpl& m = connected ? Instance() : Open();
      const Bytes before = ImageOf(m);
      const Bytes instrument = sim.Memory().ToImage();
      EXPECT_EQ(SetChunk(preset, true), 0) << "the host is told";
      EXPECT_EQ(ImageOf(m), before) << Differences(ImageOf(m), before);
      Settle(m);
      if (connected) EXPECT_EQ(ImageOf(m), before) << Differences(ImageOf(m), before);
      const Bytes after = sim.Memory().ToImage();
      for (const int32_t f : {0, kSaved, kCurrent})
        EXPECT_EQ(FavoriteIn(after, f), FavoriteIn(instrument, f)) << "the instrument's favorite " << f;
      EXPECT_TRUE(sim.Violations().empty());
    }
}

TEST_F(FavoriteRecordTest, AChunkWithoutTheRecordGoesToTheCurrentFavorite) {
  for (const bool connected : {true, false}) {
    SCOPED_TRACE(connected ? "connected" : "before the connect");
    Bytes changed;
    const Bytes preset = Without(SavedPreset(changed), kRecordAt, img::kCurrentSoundRecordSize);
    const Bytes instrument = sim.Memory().ToImage();
    CRemoteSynthImpl& m = connected ? Instance() : Open();
    EXPECT_EQ(SetChunk(preset, true), 1);
    Settle(m);
    const Bytes image = ImageOf(m);
    const int32_t current = image[img::CurrentSoundRecordOffset(3) + 1];
    if (connected) EXPECT_EQ(current, kCurrent) << "the current favorite";
    EXPECT_EQ(FavoriteIn(image, current), changed) << "the instance's current favorite";
    EXPECT_EQ(FavoriteIn(sim.Memory().ToImage(), current), changed) << "the instrument's current favorite";
    for (const int32_t f : {0, kSaved, kCurrent})
      if (f != current) {
        EXPECT_EQ(FavoriteIn(image, f), FavoriteIn(instrument, f)) << "the instance's favorite " << f;
        EXPECT_EQ(FavoriteIn(sim.Memory().ToImage(), f), FavoriteIn(instrument, f)) << "the instrument's favorite " << f;
      }
    EXPECT_TRUE(sim.Violations().empty());
  }
}


// A bank chunk makes the favorite its record names current, and a project saved after it must
// load again: a bank naming a favorite that does not exist is refused wherever it is given, and
// the favorite the project saves next is one there is.
TEST_F(FavoriteRecordTest, ABankNamingAFavoriteThatDoesNotExistIsRefused) {
  enum class When { kConnected, kBeforeTheConnect, kDuringTheSync };
  const struct {
    const char* what;
    When when;
  } cases[] = {{"connected", When::kConnected},
               {"before the connect", When::kBeforeTheConnect},
               {"during the connect's sync", When::kDuringTheSync}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gsv::MessageBoxScript script;
    script.Press("OK");  // the retry after bank A's silence
    NumberFavorites();
    CRemoteSynthImpl& source = Connected(kFavoritesMode);
    source.SelectSound(Q52730::SoundRef{0, kSaved});
    Bytes bank = GetChunk(false);
    const size_t at = BankFavoriteRecordAt(bank, ImageOf(source));
    ASSERT_GT(at, 0u);
    ASSERT_EQ(bank[at + 1], kSaved);
    bank[at + 1] = 200;
    const Bytes instrument = sim.Memory().ToImage();

    testsupport::ErrorLogCapture log;
    VstIntPtr answer = -1;
    CRemoteSynthImpl* m = &source;
    if (c.when == When::kDuringTheSync) {
      m = &DuringTheSync([&] { answer = SetChunk(bank, false); });
    } else {
      if (c.when == When::kBeforeTheConnect) m = &Open();
      const Bytes before = ImageOf(*m);
      answer = SetChunk(bank, false);
      EXPECT_EQ(ImageOf(*m), before) << Differences(ImageOf(*m), before);
    }
    EXPECT_EQ(answer, 0) << "the host is told";
    EXPECT_EQ(log.Lines("Host chunk refused"),
              std::vector<std::string>{"Host chunk refused: it names favorite 200, which does not exist"});
    Settle(*m);
    const Bytes image = ImageOf(*m);
    EXPECT_LT(CurrentFavorite(image), img::kFavoriteCount);
    const Bytes after = sim.Memory().ToImage();
    for (const int32_t f : {0, kSaved})
      EXPECT_EQ(FavoriteIn(after, f), FavoriteIn(instrument, f)) << "the instrument's favorite " << f;
    // The project as the host saves it now reopens.
    const Bytes savedBank = GetChunk(false), savedPreset = GetChunk(true);
    ASSERT_FALSE(savedPreset.empty());
    EXPECT_EQ(SetChunk(savedBank, false), 1);
    EXPECT_EQ(SetChunk(savedPreset, true), 1);
    Settle(*m);
    EXPECT_EQ(ImageOf(*m), image) << Differences(ImageOf(*m), image);
    EXPECT_EQ(log.Lines("Host chunk refused").size(), 1u) << "the project saved after the refusal";
    EXPECT_TRUE(sim.Violations().empty());
  }
}

}  // namespace
}  // namespace synthtest
